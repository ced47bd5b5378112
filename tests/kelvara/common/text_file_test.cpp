/*
 * Checks reading Shift-JIS files and replacing files so that a failure leaves the old one whole.
 * Real files in temporary folders are used, and a full disk is imitated with a process limit on
 * file size. The later test covers a group of files that are written aside and moved into place
 * together by Commit(), or removed again by Discard() or the destructor.
 */
#include "common/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace kelvara;

namespace text_file_test {
namespace {

// Reads the raw bytes without the code under test. A missing file gives a marker text, so it
// cannot be mistaken for an empty one.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return file.readAll();
}

// An assertion in here ends only this helper, not the test that called it. The file is closed, and
// so flushed, when the function returns.
void PutBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Files may grow no larger than the limit while this lives: writes beyond it fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default the system ends the process with this signal when a write passes the limit.
        // Ignored, the write fails with EFBIG and the code under test can report it.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes first and the handler second; the other way round, a write in between
        // could end the process.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(TextFile, WritesShiftJisAndReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Myzumei.csv"));
    const QString text = QStringLiteral("\"533805\",\"富士山\",\"いる\"\r\n");
    // An empty string means success; otherwise the text is the error.
    ASSERT_EQ(WriteSjisFileAtomically(path, text), QString());
    EXPECT_EQ(Bytes(path), QByteArray("\"533805\",\"\x95\x78\x8e\x6d\x8e\x52\",\"\x82\xa2\x82\xe9\"\r\n"));
    const TextFileRead read = ReadSjisFile(path);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.text, text);
}

TEST(TextFile, ReportsTheSystemsTextForAFileThatCannotBeRead)
{
    QTemporaryDir dir;
    PutBytes(dir.filePath(QStringLiteral("plain")), "x");
    // Two ways to fail with different system errors, to show that the real cause is passed on and
    // not one fixed text.
    struct { const char *name; QString path; int error; } cases[] = {
        {"missing", dir.filePath(QStringLiteral("kash.csv")), ENOENT},
        {"folder part is a file", dir.filePath(QStringLiteral("plain/kash.csv")), ENOTDIR},
    };
    for (const auto &c : cases) {
        const TextFileRead read = ReadSjisFile(c.path);
        EXPECT_FALSE(read.ok()) << c.name;
        // The path is expected in the platform's own form, as the user knows it.
        EXPECT_TRUE(read.error.contains(QDir::toNativeSeparators(c.path))) << c.name << ": " << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(QString::fromLocal8Bit(std::strerror(c.error)))) << c.name << ": " << read.error.toStdString();
    }

    const QString garbled = dir.filePath(QStringLiteral("garbled.csv"));
    // The second character ends in a byte that cannot stand there. The file opens and reads well,
    // so this error comes from the decoding.
    PutBytes(garbled, QByteArray("\"533805\",\"\x95\x78\x80\"", 13));
    const TextFileRead read = ReadSjisFile(garbled);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.error.contains(QStringLiteral("Shift-JIS"))) << read.error.toStdString();
}

TEST(TextFile, AFailedReplacementLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Myzumei.csv"));
    const QByteArray old = "\"533805\",\"\x95\x78\x8e\x6d\x8e\x52\",\"\x82\xa2\x82\xe9\"\r\n";
    PutBytes(path, old);

    QString big;
    // A record is 26 bytes in Shift-JIS, so the text comes to 130,000 bytes, far beyond the limit
    // of 4096.
    for (int i = 0; i < 5000; ++i) big += QStringLiteral("\"533805\",\"富士山\",\"ない\"\r\n");
    {
        // The limit holds for the whole process, so the block ends it as soon as the one write is
        // done.
        const FileSizeLimit limit(4096); // the disk fills up part way through the new file
        const QString error = WriteSjisFileAtomically(path, big);
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
    }
    EXPECT_EQ(Bytes(path), old);

    // This fails in the encoding, before any disk error could occur, and must leave the file just
    // as whole.
    const QString unwritable = WriteSjisFileAtomically(path, QStringLiteral("🗻"));
    EXPECT_FALSE(unwritable.isEmpty());
    EXPECT_EQ(Bytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Myzumei.csv")}) << "no temporary file left";
}

TEST(TextFile, AReadOnlyFileStaysAsItIsAndPermissionsSurviveAReplacement)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Myzumei.csv"));
    PutBytes(path, "old\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Replacing by rename needs rights on the folder, not on the file, so the system would allow
    // it here. The refusal has to come from a check of the file itself.
    const QString error = WriteSjisFileAtomically(path, QStringLiteral("new\r\n"));
    EXPECT_TRUE(error.contains(QStringLiteral("読み取り専用"))) << error.toStdString();
    EXPECT_EQ(Bytes(path), QByteArray("old\r\n"));
    // Qt also reports the rights of the current user in the bits 0x0700. They are masked out
    // because they depend on who runs the test.
    constexpr int kModeBits = 0x7077; // owner, group, other
    EXPECT_EQ(QFile::permissions(path) & kModeBits, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    // Group may read and others may not, a mode that a newly made file would hardly have by
    // chance.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    ASSERT_EQ(WriteSjisFileAtomically(path, QStringLiteral("new\r\n")), QString());
    EXPECT_EQ(QFile::permissions(path) & kModeBits, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
}

TEST(TextFile, LeftoversOfAKilledReplacementAreRemovedAndNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Myzumei.csv"));
    // Only the second name is the target's own temporary. The backup shares the beginning and the
    // last one the ending, so a loose match would remove too much.
    for (const char *name : {"Myzumei.csv", "Myzumei.csv.kelvara-new", "Myzumei.csv.backup", "kash.csv.kelvara-new"})
        PutBytes(dir.filePath(QString::fromLatin1(name)), "x");
    RemoveLeftoverTemporaries(path);
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    // Sorted here so that the comparison does not depend on the order of the listing.
    left.sort();
    EXPECT_EQ(left, (QStringList{"Myzumei.csv", "Myzumei.csv.backup", "kash.csv.kelvara-new"}));
}

TEST(StagedFiles, AllAreMovedIntoPlaceTogetherOrNoneIs)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.bmp"));
    const QString b = dir.filePath(QStringLiteral("b.dat"));
    const QString pdf = dir.filePath(QStringLiteral("c.pdf"));
    // Only b exists beforehand, so both a new file and a replacement are covered.
    PutBytes(b, "old b");
    const auto names = [&dir] {
        QStringList left = QDir(dir.path()).entryList(QDir::Files);
        left.sort();
        return left;
    };
    {
        StagedFiles files;
        ASSERT_EQ(files.Write(a, "new a"), QString());
        ASSERT_EQ(files.WriteSjis(b, QStringLiteral("新しい")), QString());
        EXPECT_EQ(Bytes(b), QByteArray("old b")) << "nothing in place before the commit";
        // Destroyed without a commit, as a command that failed half way.
    }
    // Neither a.bmp nor any temporary is left: the destructor removed what was written aside.
    EXPECT_EQ(names(), QStringList{QStringLiteral("b.dat")});
    EXPECT_EQ(Bytes(b), QByteArray("old b"));

    StagedFiles files;
    // Reserve() puts here the path to write to, for a file whose content is produced by other
    // code.
    QString pending;
    ASSERT_EQ(files.Write(a, "new a"), QString());
    ASSERT_EQ(files.Reserve(pdf, pending), QString());
    // The content has to be at the pending path before Commit(), which moves it to c.pdf.
    PutBytes(pending, "%PDF");
    ASSERT_EQ(files.WriteSjis(b, QStringLiteral("新しい")), QString());
    ASSERT_EQ(files.Commit(), QString());
    // The exact list also shows that no temporary name outlived the commit.
    EXPECT_EQ(names(), (QStringList{"a.bmp", "b.dat", "c.pdf"}));
    EXPECT_EQ(Bytes(a), QByteArray("new a"));
    EXPECT_EQ(Bytes(pdf), QByteArray("%PDF"));

    // A read-only target refuses at once and names itself; what was written before goes again.
    ASSERT_TRUE(QFile::setPermissions(b, QFileDevice::ReadOwner));
    StagedFiles refused;
    // Succeeds and leaves a temporary for d.bmp, so that the refusal below has something to clean
    // up.
    ASSERT_EQ(refused.Write(dir.filePath(QStringLiteral("d.bmp")), "d"), QString());
    const QString error = refused.Write(b, "newer");
    EXPECT_TRUE(error.contains(QStringLiteral("b.dat")) && error.contains(QStringLiteral("読み取り専用"))) << error.toStdString();
    // Removes it now; the object is still alive when the names are compared, so the destructor
    // cannot have done it.
    refused.Discard();
    EXPECT_EQ(names(), (QStringList{"a.bmp", "b.dat", "c.pdf"}));
    // Reserve() checks the target as Write() does, before any content is produced.
    EXPECT_FALSE(refused.Reserve(b, pending).isEmpty());
}

} // namespace
} // namespace text_file_test
