/*
 * Runs the batch commands as separate processes and checks what a user sees of them: the exit
 * code, both output streams and the files left behind. The BatchCards fixture gives a test its own
 * temporary folder with a map folder in it; Cards puts the shared arguments before the test's own,
 * and Written lists what a run has left there. From there the tests go through captions and
 * scales, refusals that must leave nothing, the usage text, and the language of messages under
 * different locale variables.
 */
#include "support/kelvara_process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace batch_cards_test {
namespace {

using kelvara::test::Kelvara;
using kelvara::test::ProcessRun;

// KELVARA_SAMPLE_DATA has to be a string literal, because it is joined to the rest of the path at
// compile time.
QString Sheet(const char *code)
{
    return QStringLiteral(KELVARA_SAMPLE_DATA "/mem/%1.mem").arg(QLatin1String(code));
}

// A short write counts as failure. The file closes as it goes out of scope, so a process started
// afterwards finds the bytes on disk.
bool PutBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The framework builds a new object for each test, so no test sees another's files; QTemporaryDir
// deletes the folder and its contents when the object goes.
class BatchCards : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map"))); }
    // The pattern is always map/t.kpx, which is why the tests look for t.cat and t1.bmp and the
    // like beside it.
    QStringList Cards(const QStringList &more) const
    {
        return QStringList{"cards", "--app", dir.path(), "--kpx", dir.filePath("map/t.kpx")} + more;
    }
    // Names only, from the two folders themselves and not from folders below them. Hidden files
    // are included, so a leftover whose name starts with a dot is noticed too. A missing map
    // folder simply adds nothing.
    QStringList Written() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden) +
               QDir(dir.filePath("map")).entryList(QDir::Files | QDir::Hidden);
    }
    QTemporaryDir dir;
};

TEST_F(BatchCards, TheLastSheetAsItIs)
{
    const ProcessRun run = Kelvara(Cards({"--interval", "100", "--last", "--name", "富士", "0:" + Sheet("533805")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // Three caption lines, at least one level and the closing scale line make five; the indexing
    // below relies on it.
    ASSERT_GE(lines.size(), 5);
    // The number of levels is taken from the output itself and then has to agree with the card
    // count, the number of lines and the last bitmap's number.
    const int levels = kelvara::test::CardsLevelLines(run.out);
    // The caption keeps the scale of 50 m a pixel; a card's thickness is one interval at the true
    // scale, printed last: the sheet's 7′30″ at 35°22′30″ N are 11,359 m on 2000/9 mm.
    EXPECT_EQ(lines[0], QStringLiteral("約　1/45000"));
    // 100,000 mm divided by 51,114 is 1.956; the caption has 1.95, so the third decimal is cut off
    // and not rounded.
    EXPECT_EQ(lines[1], QStringLiteral("約　1.95mm")) << "100 m at 1/51,114";
    EXPECT_EQ(lines[2], QStringLiteral("%1枚").arg(levels)) << "every level from the lowest one a card";
    EXPECT_EQ(lines.size(), 3 + levels + 1);
    EXPECT_EQ(lines.back(), QStringLiteral("実寸 約 1/51,100"));
    // Splitting keeps empty parts, so a doubled space between the fields would also break the
    // count of five.
    const QStringList first = lines[3].split(' ');
    ASSERT_EQ(first.size(), 5);
    EXPECT_EQ(first[0], QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(dir.filePath("map/t.cat")));
    // The bitmaps are numbered from the cards, so the one with the highest number shows that the
    // run got to the last level.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("map/t%1.bmp").arg(levels))));
}

TEST_F(BatchCards, ABoardThicknessStandsForTheIntervalAtTheFramesTrueScale)
{
    // The sheet at 35°22′30″ N is 11,359 m across on 2000/9 mm, 1/51,114: 2.2 mm stand for 112.45 m,
    // the same pattern as --interval 112, and a line that says so (at 1/45000 it would be 99 m).
    const ProcessRun byInterval = Kelvara(Cards({"--interval", "112", "--last", "0:" + Sheet("533805")}));
    const ProcessRun byThickness = Kelvara(Cards({"--thickness", "2.2", "--last", "0:" + Sheet("533805")}));
    ASSERT_EQ(byThickness.exitCode, 0) << byThickness.err.toStdString();
    const QString said = QStringLiteral("interval 112 m for 2.2 mm boards at 1/51,114, heights x1\n");
    // Fatal, because the next comparison cuts this text's length off the end and means something
    // only if the text is really there.
    ASSERT_TRUE(byThickness.out.endsWith(said)) << byThickness.out.toStdString();
    // Apart from that one added line, both ways of asking must print the same, character for
    // character.
    EXPECT_EQ(byThickness.out.chopped(said.size()), byInterval.out);
    // The caption follows the whole-metre interval: 112 m at 1/51,114 are 2.191 mm, not the 2.2 mm
    // asked for.
    EXPECT_TRUE(byThickness.out.contains(QStringLiteral("約　2.19mm")));
    // A frame 100 pixels wide centred on row 300 (35°20′37.5″ N) is at 1/25,567; exaggerated twice,
    // 3 mm boards stand for 38.35 m.
    const ProcessRun framed = Kelvara(Cards({"--thickness", "3", "--exaggeration", "2", "--frame", "5:100@300,300",
                                             "0:" + Sheet("533805"), "7:" + Sheet("523875")}));
    ASSERT_EQ(framed.exitCode, 0) << framed.err.toStdString();
    // 3 mm at 1/25,567 are 76.70 m. With heights doubled a board covers only half of that, 38.35
    // m, reported as 38.
    EXPECT_TRUE(framed.out.contains(QStringLiteral("interval 38 m for 3 mm boards at 1/25,567, heights x2")))
        << framed.out.toStdString();
    // Sheets whose file names are no sheet codes say nothing of where they lie: the caption's scale.
    ASSERT_TRUE(QFile::copy(Sheet("533805"), dir.filePath("fuji.mem")));
    // The data is the same sheet as before, so only the file name can account for the different
    // scale: 2.2 mm times 45,000 is exactly 99 m.
    const ProcessRun unplaced = Kelvara(Cards({"--thickness", "2.2", "--last", "0:" + dir.filePath("fuji.mem")}));
    ASSERT_EQ(unplaced.exitCode, 0) << unplaced.err.toStdString();
    EXPECT_TRUE(unplaced.out.endsWith(QStringLiteral("interval 99 m for 2.2 mm boards at 1/45,000, heights x1\n")))
        << unplaced.out.toStdString();
    // With no position known there is no true scale to state, so the line that closed the first
    // test's output must be absent.
    EXPECT_FALSE(unplaced.out.contains(QStringLiteral("実寸")));
}

TEST_F(BatchCards, RefusalsWriteNothing)
{
    // The text in says must appear in the error output, so a run refused for some reason other
    // than the row's own does not pass. The rows with /dev/null in a path rely on it being a
    // device: no folder can be made below it, whoever runs the test.
    struct {
        const char *name;
        QStringList arguments;
        int exitCode;
        const char *says;
    } cases[] = {
        {"no range", {"--interval", "50", "0:" + Sheet("533805")}, 2, "--last or --frame"},
        {"both ranges", {"--interval", "50", "--last", "--frame", "1@300,240", "0:" + Sheet("533805")}, 2, "--last or --frame"},
        {"bad frame", {"--interval", "50", "--frame", "7@300,240", "0:" + Sheet("533805")}, 2, "MODE@X,Y"},
        {"drop beside the canvas", {"--interval", "50", "--frame", "1@600,10", "0:" + Sheet("533805")}, 2, "canvas"},
        {"quote in the name", {"--interval", "50", "--last", "--name", "a\"b", "0:" + Sheet("533805")}, 2, "pattern name"},
        {"name outside Shift-JIS", {"--interval", "50", "--last", "--name", "Zürich", "0:" + Sheet("533805")}, 2, "\"ü\""},
        {"PDF folder that cannot be made", {"--interval", "50", "--last", "--pdf", "/dev/null/pdf/x.pdf", "0:" + Sheet("533805")}, 1, "pdf"},
        {"SVG folder that cannot be made", {"--interval", "50", "--last", "--svg", "/dev/null/cuts", "0:" + Sheet("533805")}, 1, "cuts"},
        {"contrast not a number", {"--interval", "50", "--wide", "nan", "--last", "0:" + Sheet("533805")}, 2, "1.0 to 2.0"},
        {"sheet frame on one sheet", {"--interval", "50", "--frame", "1@300,240", "0:" + Sheet("533805")}, 1, "--last"},
        {"typed size 0", {"--interval", "50", "--frame", "5:0@300,240", "0:" + Sheet("533805"), "5:" + Sheet("533806")}, 1, "in pixels"},
        {"frame on empty canvas", {"--interval", "50", "--frame", "1@100,80", "0:" + Sheet("533805"), "5:" + Sheet("533806")}, 1, "no map"},
        {"interval and thickness", {"--interval", "50", "--thickness", "2", "--last", "0:" + Sheet("533805")}, 2, "not both"},
        {"exaggeration alone", {"--interval", "50", "--exaggeration", "2", "--last", "0:" + Sheet("533805")}, 2, "needs --thickness"},
        {"thickness 0", {"--thickness", "0", "--last", "0:" + Sheet("533805")}, 2, "--thickness must be a number"},
        {"neither", {"--last", "0:" + Sheet("533805")}, 2, "--interval or --thickness is missing"},
        {"unreadable sheet", {"--interval", "50", "--last", "0:/nonexistent/533805.mem"}, 1, "cannot read"},
    };
    // All rows share the fixture's folder, so a file left by one row also fails those after it;
    // the first row reported is the one to look at.
    for (const auto &c : cases) {
        const ProcessRun run = Kelvara(Cards(c.arguments));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err.toStdString();
        // Decoded as UTF-8 because one of the expected texts contains ü.
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(Written().isEmpty()) << c.name << ": " << Written().join(' ').toStdString();
    }
    // A file in the way that cannot be replaced, after the master was made: nothing stays.
    ASSERT_TRUE(QFile(dir.filePath("map/t.cat")).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("map/t.cat"), QFileDevice::ReadOwner));
    const QStringList before = Written();
    // The .kpm goes to the outer folder, which Written lists as well, so it would show up in the
    // comparison below if it stayed.
    const ProcessRun readOnly =
        Kelvara(Cards({"--interval", "50", "--last", "--kpm", dir.filePath("t.kpm"), "0:" + Sheet("533805")}));
    EXPECT_EQ(readOnly.exitCode, 1);
    EXPECT_TRUE(readOnly.err.contains(QStringLiteral("t.cat"))) << readOnly.err.toStdString();
    EXPECT_EQ(Written(), before);
    // Now the folder for the pattern is gone altogether: the run must fail and name it rather than
    // create it.
    ASSERT_TRUE(QDir(dir.filePath("map")).removeRecursively());
    const ProcessRun noMap = Kelvara(Cards({"--interval", "50", "--last", "0:" + Sheet("533805")}));
    EXPECT_EQ(noMap.exitCode, 1);
    EXPECT_TRUE(noMap.err.contains(QStringLiteral("map"))) << noMap.err.toStdString();
    EXPECT_TRUE(Written().isEmpty());
}

TEST(CommandLine, HelpAndUnknownWordsPrintTheUsage)
{
    // Asked for, the usage is the answer; after a word it does not know, it is the complaint.
    const ProcessRun help = Kelvara({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("usage"))) << help.out.toStdString();
    // A bare word, an option and a file name are all refused in the same way, with the usage on
    // the error stream and exit code 2.
    for (const char *word : {"paint", "--paint", "notes.txt"}) {
        const ProcessRun run = Kelvara({QString::fromLatin1(word)});
        EXPECT_EQ(run.exitCode, 2) << word;
        EXPECT_TRUE(run.err.contains(QStringLiteral("usage"))) << word;
    }
}

TEST_F(BatchCards, BatchCommandsSayNothingOfTheToolkit)
{
    // A machine without a desktop session: no runtime folder.
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    // Qt warns on standard error when it looks for the runtime folder and this variable is unset.
    // The checks for an entirely empty error stream below would catch that warning.
    bare.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    for (const char *command : {"render", "cards", "stack", "view3d", "import-dem"}) {
        const ProcessRun help = Kelvara({command, "--help"}, bare);
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_EQ(help.err, QString()) << command;
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: kelvara %1").arg(QLatin1String(command)))) << command;
    }
    // Help is answered without making anything, so a full run that reads a sheet and writes SVG
    // and PDF is checked in the same bare environment.
    const ProcessRun run =
        Kelvara(Cards({"--interval", "100", "--last", "--svg", dir.filePath("svg"), "--pdf", dir.filePath("t.pdf"),
                       "0:" + Sheet("533805")}),
                bare);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, QString());
}

TEST_F(BatchCards, EveryMessageOfARunIsInTheLanguageOfTheSystem)
{
    // Refusals from the command's own options, the pattern name's rules and the cut kit's packing.
    const QList<QStringList> refusals{
        {"--interval", "50", "--last", "--name", "Zürich", "0:" + Sheet("533805")},
        {"--interval", "50", "--last", "--holes", "99", "0:" + Sheet("533805")},
        {"--interval", "50", "--frame", "5:0@300,240", "0:" + Sheet("533805"), "5:" + Sheet("533806")},
        {"--interval", "100", "--last", "--svg", dir.filePath("svg"), "--board", "50x50", "0:" + Sheet("533805")},
    };
    // The ranges are hiragana with katakana, and the common CJK ideographs; one such character is
    // enough to match.
    static const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"));
    // Words that would betray an untranslated message. Without the Unicode option, \b knows only
    // ASCII word characters, so an English word directly beside kana is still found.
    static const QRegularExpression englishWords(QStringLiteral("\\b(must|cannot|needs|does not|is missing|Give|pattern)\\b"));
    // German stands for a language that is neither of the two: it must not fall back to Japanese.
    for (const char *lang : {"ja_JP.UTF-8", "C.UTF-8", "de_DE.UTF-8"}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL outranks LC_MESSAGES, and that outranks LANG. With either left over from the
        // machine, the LANG set below would have no effect.
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LANG"), QLatin1String(lang));
        const bool inJapanese = QByteArray(lang).startsWith("ja");
        for (const QStringList &arguments : refusals) {
            const ProcessRun run = Kelvara(Cards(arguments), env);
            SCOPED_TRACE(std::string(lang) + ": " + run.err.toStdString());
            // Where no usage follows, section returns the whole text, so this works for both kinds
            // of refusal.
            EXPECT_NE(run.exitCode, 0);
            // The usage that follows a refused option is the command's syntax, in English anywhere.
            const QString message = run.err.section(QStringLiteral("\nusage:"), 0, 0);
            // An empty message contains no Japanese and would pass the check for the other
            // languages unnoticed.
            ASSERT_FALSE(message.isEmpty());
            if (inJapanese) {
                EXPECT_TRUE(message.contains(japanese));
                EXPECT_FALSE(message.contains(englishWords));
            } else {
                EXPECT_FALSE(message.contains(japanese));
            }
        }
    }
}

TEST_F(BatchCards, View3dAndImportDemSpeakOneLanguageToo)
{
    // A pattern with a damaged record, a file that is no elevation data and a map folder for sheets.
    ASSERT_TRUE(PutBytes(dir.filePath("map/bad.dat"), "x\r\n"));
    ASSERT_TRUE(PutBytes(dir.filePath("map/bad.kpm"), "BM"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELVARA_SAMPLE_DATA "/Myzumei.csv"), dir.filePath("Myzumei.csv")));
    ASSERT_TRUE(PutBytes(dir.filePath("notes.xml"), "not elevation data"));
    ASSERT_TRUE(PutBytes(dir.filePath("notes.zip"), "not an archive"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sheets")));
    const QString dem = QStringLiteral(KELVARA_FIXTURES "/gsi-dem/FG-GML-5238-74-00-DEM5A-20161001.xml");
    const QString out = dir.filePath("view.bmp");
    const QString app = dir.path();
    const QString sheets = dir.filePath("sheets");
    // The order matters at the end: the last two entries are identical, and the second is meant to
    // find the sheet that the first one wrote.
    const QList<QStringList> runs{
        {"view3d", "--angle", "0", "--out", out, "a.kpm"},
        {"view3d", "--out", out, "a.kpm", "b.kpm"},
        {"view3d", "--out", out, "a.bmp"},
        {"view3d", "--app", app, "--out", out, dir.filePath("map/none.kpm")},
        {"view3d", "--app", app, "--out", out, dir.filePath("map/bad.kpm")},
        {"import-dem", "--colour", dem},
        {"import-dem", "--app", app, "--map", dir.filePath("none"), dem},
        {"import-dem", "--app", dir.filePath("map"), "--map", sheets, dem},
        {"import-dem", "--app", app, dem},
        {"import-dem", "--app", app, "--map", sheets, dir.filePath("notes.xml"), dir.filePath("notes.zip"),
         dir.filePath("none.xml"), dir.filePath("none.zip")},
        // Written the first time (though not marked owned), already there the second.
        {"import-dem", "--app", app, "--map", sheets, dem},
        {"import-dem", "--app", app, "--map", sheets, dem},
    };
    static const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"));
    // Wider than the list in the test before and blind to case, so ordinary words such as file or
    // no count as English here.
    static const QRegularExpression englishWords(
        QStringLiteral("\\b(must|cannot|needs|not|no|unknown|exists|is missing|give|pattern|file|folder|cells)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // File names stay in Latin letters in any language and could match the word list, so each
    // unbroken run of characters with a slash in it is taken out first. Text that touches a path
    // without a space goes with it.
    static const QRegularExpression paths(QStringLiteral("\\S*/\\S*"));
    for (const char *lang : {"ja_JP.UTF-8", "C.UTF-8"}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LANG"), QLatin1String(lang));
        const bool inJapanese = QByteArray(lang).startsWith("ja");
        // Emptied for each language; otherwise the sheet imported under the first one would make
        // the first import under the second find it already there.
        QDir(sheets).removeRecursively();
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sheets")));
        for (const QStringList &arguments : runs) {
            const ProcessRun run = Kelvara(arguments, env);
            SCOPED_TRACE(std::string(lang) + ": " + arguments.join(' ').toStdString() + "\n" + run.out.toStdString() +
                         run.err.toStdString());
            // The usage after a refused option is the command's syntax, in English anywhere.
            QString message = run.out + run.err.section(QStringLiteral("\nusage:"), 0, 0);
            // Holds for every entry, including the import that writes its sheet: each has
            // something to say on the error stream.
            ASSERT_FALSE(run.err.isEmpty());
            message.remove(paths);
            if (inJapanese) {
                EXPECT_TRUE(message.contains(japanese));
                EXPECT_FALSE(message.contains(englishWords));
            } else {
                EXPECT_FALSE(message.contains(japanese));
            }
        }
    }
}

} // namespace
} // namespace batch_cards_test
