/*
 * Runs one and the same card job twice as a separate process, once with LC_ALL=C and once in a
 * locale with a decimal comma, and compares the exit codes, the standard output and the files left
 * behind. FilesBelow turns each run's folder into a map keyed by relative path, so the two
 * temporary folders can be matched name by name although their absolute paths differ.
 */
#include "support/comma_locale.h"
#include "support/cut_files_read.h"
#include "support/kelvara_process.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelvara::test::any_locale_test {
namespace {

// Every file below the folder by its path there, bytes as written. PDFs are left out: their time,
// id and font subsets differ from run to run in any locale (their captions' numbers are the
// captions' of the SVG).
std::map<QString, QByteArray> FilesBelow(const QString &folder)
{
    std::map<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".pdf"))) continue;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // EXPECT does not end the walk: a file that cannot be opened fails the test but still gets
        // an entry, with empty bytes.
        files[QDir(folder).relativeFilePath(path)] = file.readAll();
    }
    return files;
}

TEST(AnyLocale, ACommaLocaleWritesTheSameFilesByteForByte)
{
    const auto run = [](const QProcessEnvironment &env, const QString &folder) {
        // EXPECT and not ASSERT, since a fatal assertion returns void and this lambda returns a
        // ProcessRun.
        EXPECT_TRUE(QDir(folder).mkpath(QStringLiteral("map")));
        return Kelvara({"cards", "--app", folder, "--kpx", folder + "/map/fuji.kpx", "--kpm", folder + "/map/fuji.kpm",
                        "--thickness", "2.5", "--last", "--name", "富士", "--svg", folder + "/svg", "--dxf",
                        folder + "/dxf", "--board", "300x200", "--stl", folder + "/fuji.stl", "--pdf", folder + "/cards.pdf",
                        "--holes", "2", Fuji()},
                       env);
    };
    QTemporaryDir plain, comma;
    QProcessEnvironment c = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the other LC_ variables, so whatever the machine has set does not
    // matter.
    c.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    ASSERT_FALSE(CommaLocalePath().isNull()) << "no " << kCommaLocale << " locale, nor localedef to make one";
    const ProcessRun inC = run(c, plain.path());
    const ProcessRun inComma = run(CommaEnvironment(), comma.path());
    ASSERT_EQ(inC.exitCode, 0) << inC.err.toStdString();
    ASSERT_EQ(inComma.exitCode, 0) << inComma.err.toStdString();
    EXPECT_EQ(inComma.out, inC.out);
    const std::map<QString, QByteArray> expected = FilesBelow(plain.path()), got = FilesBelow(comma.path());
    // Two runs that wrote nothing would compare equal, so the count is checked first.
    ASSERT_GT(expected.size(), 40u);
    EXPECT_TRUE(expected.count(QStringLiteral("svg/fuji_board1.svg")) && expected.count(QStringLiteral("dxf/fuji_1.dxf")));
    for (const auto &[name, bytes] : expected) {
        const auto other = got.find(name);
        ASSERT_NE(other, got.end()) << name.toStdString();
        EXPECT_TRUE(other->second == bytes) << name.toStdString() << " differs under " << kCommaLocale;
    }
    // Every expected name was found above, so equal sizes rule out extra files in the comma run.
    EXPECT_EQ(got.size(), expected.size());
}

} // namespace
} // namespace kelvara::test::any_locale_test
