/*
 * Checks how a pattern is stored and read back. The record becomes text, then Shift-JIS bytes in
 * temp.dat and in the map folder, while the picture goes to the chosen path; loading finds the
 * pieces again by that file's base name. The format and name tests touch no disk, and the rest
 * work in a temporary folder made for each test. Save and load report failure as a message, and an
 * empty one means success.
 */
#include "common/sjis_codec.h"
#include "pattern/pattern_files.h"
#include "ui/bitmap_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kelvara;

namespace pattern_files_test {
namespace {

// Magnification and contours keep the record's defaults, which appear as 1 and 0 in the written
// text.
PatternRecord TwoLevels()
{
    PatternRecord r;
    r.name = kUntitledPattern;
    r.levels = {{Rgb(51, 51, 255), -1000}, {Rgb(0, 250, 17), 0}};
    r.contourInterval = 25;
    r.scaleDenominator = 45000;
    return r;
}

// A file that cannot be opened gives the same empty result as an empty file, so comparing two
// files also needs a check on their content.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, and the calling test runs on. The file is closed on
// return, so the bytes can be read back at once.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class PatternFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The closing slash is needed because paths are made by plain joining, as in app +
        // "map/...".
        app = dir.path() + QStringLiteral("/");
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("map")));
        // A new QImage has undefined pixels; the fill gives the later pixel checks a known colour,
        // that of the 0 m level.
        card = QImage(320, 400, QImage::Format_RGB32);
        card.fill(qRgb(0, 250, 17));
    }
    QTemporaryDir dir;
    QString app;
    QImage card;
};

TEST(PatternRecordFormat, TheRecordAsWritten)
{
    // The name in quotes; count, interval, magnification, contours, scale; colour and elevation per level.
    const QString text = PatternRecordText(TwoLevels());
    // Red sits in the lowest byte of a colour number: 51 + 51 x 256 + 255 x 65536 = 16724787, and
    // 250 x 256 + 17 x 65536 = 1178112.
    EXPECT_EQ(text, QStringLiteral("\"無題\"\r\n2,25,1,0,45000\r\n16724787,-1000\r\n1178112,0\r\n"));
}

TEST(PatternRecordFormat, EveryFieldReadsBack)
{
    PatternRecord r = TwoLevels();
    r.name = QStringLiteral("富士山 南面");
    // 16777215 and 0 are the two ends of the colour range; one more, 16777216, is refused in the
    // next test. The -3 shows that a negative elevation other than the sea's survives too.
    r.levels.push_back({16777215, 3775});
    r.levels.push_back({0, -3});
    r.contoursShown = true;
    r.magnification = 2;
    const PatternRecordRead read = ReadPatternRecord(PatternRecordText(r));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.record, r);

    // Commas and line ends separate alike; the magnification is read as a real and rounded.
    const PatternRecordRead loose = ReadPatternRecord(QStringLiteral("\"a\",2\n25\r\n2.5,0,45000,1,2\r3,4"));
    ASSERT_TRUE(loose.ok()) << loose.error.toStdString();
    // 2.5 lies halfway and becomes the even 2; rounding halves up would give 3.
    EXPECT_EQ(loose.record.magnification, 2);
    EXPECT_EQ(loose.record.levels, (std::vector<PatternLevel>{{1, 2}, {3, 4}}));
}

TEST(PatternRecordFormat, DamagedRecordsSayWhatIsWrong)
{
    // NaN needs its own case because every ordered comparison with it is false, so a check for too
    // small or too large alone lets it pass. The bad name comes with a count of 0, so that nothing
    // else in that record is at fault.
    const char *cases[] = {
        "",                                       // nothing
        "\"a\"\r\n2,25,1,0\r\n",                  // second line short
        "\"a\"\r\n301,25,1,0,45000\r\n",          // more levels than the tint table holds
        "\"a\"\r\n-1,25,1,0,45000\r\n",           // negative count
        "\"a\"\r\n2,25,1,0,45000\r\n1,2\r\n",     // a level missing
        "\"a\"\r\n1,x,1,0,45000\r\n1,2\r\n",      // interval not a number
        "\"a\"\r\n1,25,1,0,45000\r\n16777216,2\r\n", // not a colour
        "\"a\"\r\n1,0,1,0,45000\r\n1,2\r\n",      // interval 0
        "\"a/../b\"\r\n0,25,1,0,45000\r\n",       // a name no file may carry
        "\"a\"\r\n1,25,nan,0,45000\r\n1,2\r\n",   // magnification not a number
    };
    for (const char *text : cases) {
        const PatternRecordRead read = ReadPatternRecord(QString::fromUtf8(text));
        EXPECT_FALSE(read.ok()) << text;
    }
}

// A name ends up in quotes inside the record and can also become a file name. The quote would end
// the field early, the other ASCII signs are barred from Windows file names, and ü and the emoji
// have no Shift-JIS code.
TEST(PatternRecordFormat, NamesThatCannotNameFiles)
{
    EXPECT_TRUE(PatternNameProblem(QStringLiteral("富士山")).isEmpty());
    for (const char *name : {"a\"b", "a/b", "a\\b", "a:b", "a*b", "a?b", "a<b", "a>b", "a|b", "Zürich", "a😀"})
        EXPECT_FALSE(PatternNameProblem(QString::fromUtf8(name)).isEmpty()) << name;
}

TEST(PatternNames, BaseOfTheChosenFile)
{
    // The extension goes only if it belongs to the given kind, in either case: sea.kpm taken as
    // Expanded stays whole. A bare .kpm is kept, since cutting it would leave an empty base.
    struct {
        const char *path;
        PatternKind kind;
        const char *base;
    } cases[] = {
        {"/x/富士.kpm", PatternKind::Master, "富士"},
        {"/x/富士.KPX", PatternKind::Expanded, "富士"},
        {"/x/a.b.kpx", PatternKind::Expanded, "a.b"},
        {"/x/abc", PatternKind::Master, "abc"},
        {"/x/.kpm", PatternKind::Master, ".kpm"},
        {"/x/sea.kpm", PatternKind::Expanded, "sea.kpm"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PatternBase(QString::fromUtf8(c.path), c.kind), QString::fromUtf8(c.base)) << c.path;
    EXPECT_EQ(WithPatternExtension(QStringLiteral("/x/a"), PatternKind::Master), QStringLiteral("/x/a.kpm"));
    EXPECT_EQ(WithPatternExtension(QStringLiteral("/x/a.KPM"), PatternKind::Master), QStringLiteral("/x/a.KPM"));
}

TEST_F(PatternFilesTest, SaveWritesTheBitmapAndTheRecordCopiedIntoTheMapFolder)
{
    const QString kpm = dir.filePath(QStringLiteral("富士.kpm"));
    ASSERT_EQ(SavePatternFiles(app, kpm, PatternKind::Master, card, TwoLevels()), QString());
    // The record file takes its name from the chosen picture, 富士, and not from the pattern's own
    // name, 無題.
    const QByteArray record = FileBytes(app + QStringLiteral("map/富士.dat"));
    EXPECT_EQ(record, FileBytes(app + QStringLiteral("temp.dat")));
    EXPECT_EQ(DecodeSjis(record).text, PatternRecordText(TwoLevels()));
    EXPECT_TRUE(record.startsWith(QByteArray("\"\x96\xb3\x91\xe8\""))) << "the name in Shift-JIS";
    EXPECT_EQ(LoadBitmap(kpm)->pixel(5, 5), qRgb(0, 250, 17));

    const LoadedPattern loaded = LoadPatternFiles(app, kpm, PatternKind::Master);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.record, TwoLevels());
    EXPECT_EQ(loaded.master.size(), QSize(320, 400));
}

TEST_F(PatternFilesTest, WithoutTheMapFolderNothingIsWritten)
{
    // SetUp made this folder, so it has to go first. The save must then fail without leaving a
    // picture that has no record.
    ASSERT_TRUE(QDir(app + QStringLiteral("map")).removeRecursively());
    const QString kpm = dir.filePath(QStringLiteral("a.kpm"));
    const QString error = SavePatternFiles(app, kpm, PatternKind::Master, card, TwoLevels());
    EXPECT_TRUE(error.contains(QStringLiteral("map"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(kpm));
    EXPECT_FALSE(QFile::exists(app + QStringLiteral("temp.dat")));
}

TEST_F(PatternFilesTest, LoadingSaysWhichPieceIsMissingOrDamaged)
{
    const QString kpx = dir.filePath(QStringLiteral("other.kpx"));
    PatternRecord record = TwoLevels();
    ASSERT_EQ(SavePatternFiles(app, kpx, PatternKind::Expanded, card, record), QString());
    // Saved under another name than the pattern's: its cards carry the file's name, and another
    // pattern's cards under the pattern's name are no stand-in for them.
    QImage foreign = card;
    // Filling detaches this copy, so card keeps its green. Magenta would show up if the wrong
    // pattern's card were ever loaded.
    foreign.fill(qRgb(255, 0, 255));
    ASSERT_TRUE(SaveBitmap(foreign, app + QStringLiteral("map/無題1.bmp")));
    LoadedPattern loaded = LoadPatternFiles(app, kpx, PatternKind::Expanded);
    EXPECT_TRUE(loaded.error.contains(QStringLiteral("other1.bmp"))) << loaded.error.toStdString();
    ASSERT_TRUE(SaveBitmap(card, app + QStringLiteral("map/other1.bmp")));
    loaded = LoadPatternFiles(app, kpx, PatternKind::Expanded);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    // Of the two levels only the one at 0 m has a card, other1.bmp.
    ASSERT_EQ(loaded.cards.size(), 1u) << "the sea has no card";
    EXPECT_EQ(loaded.cards[0].pixel(5, 5), qRgb(0, 250, 17));

    record.name = QStringLiteral("p");
    // With the plain name p, Latin-1 and Shift-JIS give the same bytes; 無題 would be lost in
    // Latin-1.
    const QByteArray readable = PatternRecordText(record).toLatin1();
    // The save above left a good temp.dat behind, so a message naming it would mean that loading
    // had looked there instead of in the map folder. In the Shift-JIS case 0x82 opens a two-byte
    // character, and the quote after it cannot be its second byte. The last case has a file that
    // exists, so "not found" would be untrue.
    struct {
        const char *name;
        const char *recordFile;
        QByteArray recordBytes; // none: no record
        bool kpmIsBitmap;
        const char *says;
        const char *neverSays;
    } cases[] = {
        {"no record", nullptr, {}, true, "none.dat", "temp.dat"},
        {"too many levels", "map/broken.dat", "\"x\"\r\n400,25,1,0,45000\r\n", true, "broken.dat", "temp.dat"},
        {"not Shift-JIS", "map/dmg2.dat", "\"\x82\"\r\n0,25,1,0,45000\r\n", true, "dmg2.dat", "temp.dat"},
        {"no picture", "map/nopic.dat", readable, false, "nopic.kpm", "temp.dat"},
        {"picture not a bitmap", "map/text.dat", readable, false, "text.kpm", "見つかりません"},
    };
    for (const auto &c : cases) {
        const QString base = c.recordFile ? QFileInfo(QString::fromUtf8(c.recordFile)).completeBaseName()
                                          : QStringLiteral("none");
        if (c.recordFile) WriteBytes(app + QString::fromUtf8(c.recordFile), c.recordBytes);
        // Picture and record share a base name, which is how loading pairs them.
        const QString kpm = dir.filePath(base + QStringLiteral(".kpm"));
        if (c.kpmIsBitmap) ASSERT_TRUE(SaveBitmap(card, kpm));
        // Only this case gets a file that is no bitmap; nopic gets none at all.
        if (base == QStringLiteral("text")) WriteBytes(kpm, "not a picture");
        const QString error = LoadPatternFiles(app, kpm, PatternKind::Master).error;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.name << ": " << error.toStdString();
        EXPECT_FALSE(error.contains(QString::fromUtf8(c.neverSays))) << c.name << ": " << error.toStdString();
    }
}

TEST_F(PatternFilesTest, ASaveThatCannotWriteEveryFileLeavesTheFoldersAsTheyWere)
{
    // A record that cannot be replaced (read-only holds for every user, root too).
    const QString kept = app + QStringLiteral("map/ro.dat");
    // The picture's name ro leads the save to this record. The old temp.dat must also come through
    // unchanged, so a failed save may not leave its own transfer copy there.
    WriteBytes(kept, "kept");
    ASSERT_TRUE(QFile::setPermissions(kept, QFileDevice::ReadOwner));
    WriteBytes(app + QStringLiteral("temp.dat"), "old transfer");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
    // Each entry is a name with the first eight bytes of its content, so added, lost and
    // overwritten files all show. Eight are enough here, because a new record starts with a quote
    // and the old contents do not. Hidden files are listed to catch leftovers of a broken-off
    // save.
    const auto listing = [this] {
        QStringList names;
        for (const QString &folder : {QStringLiteral(""), QStringLiteral("map/"), QStringLiteral("out/")})
            for (const QString &name : QDir(app + folder).entryList(QDir::Files | QDir::Hidden))
                names << folder + name + QLatin1Char('=') + QString::fromLatin1(FileBytes(app + folder + name).toHex().left(16));
        return names;
    };
    const QStringList before = listing();
    const QString error = SavePatternFiles(app, dir.filePath(QStringLiteral("out/ro.kpm")), PatternKind::Master, card, TwoLevels());
    EXPECT_TRUE(error.contains(QStringLiteral("ro.dat"))) << error.toStdString();
    EXPECT_EQ(listing(), before);

    // A map folder that cannot be written (a user other than root is held to its permissions).
    if (::geteuid() != 0) {
        const QString map = app + QStringLiteral("map");
        const QFileDevice::Permissions was = QFile::permissions(map);
        // Read and enter rights stay, so files can still be found; only creating or removing
        // entries in the folder is refused.
        ASSERT_TRUE(QFile::setPermissions(map, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const QString refused =
            SavePatternFiles(app, dir.filePath(QStringLiteral("out/rw.kpm")), PatternKind::Master, card, TwoLevels());
        // Restored before the checks, so the temporary folder can be emptied at the end whatever
        // they find.
        QFile::setPermissions(map, was);
        EXPECT_TRUE(refused.contains(QStringLiteral("rw.dat"))) << refused.toStdString();
        EXPECT_EQ(listing(), before);
    }

    // A name the Shift-JIS record cannot hold is refused before anything is written.
    PatternRecord record = TwoLevels();
    // The file name z is fine; the pattern's name alone causes the refusal, and the message must
    // show the letter at fault.
    record.name = QStringLiteral("Zürich");
    EXPECT_TRUE(SavePatternFiles(app, dir.filePath(QStringLiteral("out/z.kpm")), PatternKind::Master, card, record)
                    .contains(QStringLiteral("ü")));
    EXPECT_EQ(listing(), before);
}

} // namespace
} // namespace pattern_files_test
