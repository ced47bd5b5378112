/*
 * Checks that the four settings fields survive loading and saving, and that the loaded settings
 * lead to the right sheet file. Loading accepts the fields on one line or on four, and saving
 * writes one line. The third field chooses between a plain map folder and the disc, where loading
 * replaces the map folder with the disc's data folder. Load results carry their own error text,
 * while SaveSettings returns a message that is empty on success.
 */
#include "catalogue/folder_settings.h"
#include "catalogue_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

using namespace kelvara;
using namespace kelvara::files;

namespace folder_settings_test {
namespace {

QByteArray SettingsBytes(const char *utf8)
{
    return QString::fromUtf8(utf8).toLocal8Bit(); // only ASCII in these
}

TEST(FolderSettings, FourLinesReadLikeOneAndAreSavedAsOne)
{
    const SettingsLoad oneLine = LoadSettings(FixturePath(QStringLiteral("kash_one_line.csv")));
    const SettingsLoad fourLines = LoadSettings(FixturePath(QStringLiteral("kash_four_lines.csv")));
    ASSERT_TRUE(oneLine.ok()) << oneLine.error.toStdString();
    ASSERT_TRUE(fourLines.ok()) << fourLines.error.toStdString();
    EXPECT_EQ(fourLines.settings.ViewerPath, QStringLiteral("C:\\Program Files\\Kashmir\\kash.exe"));
    EXPECT_EQ(fourLines.settings.MapFolder, QStringLiteral("D:\\地図\\mem"));
    EXPECT_EQ(fourLines.settings.ReadFromCdRom, 0);
    EXPECT_EQ(fourLines.settings.CdDrive, QStringLiteral("Q"));
    EXPECT_EQ(oneLine.settings.ViewerPath, fourLines.settings.ViewerPath);
    EXPECT_EQ(oneLine.settings.MapFolder, fourLines.settings.MapFolder);

    QTemporaryDir dir;
    const QString path = dir.filePath(kSettingsFileName);
    ASSERT_EQ(SaveSettings(fourLines.settings, path), QString());
    // Both fixtures hold the same values, so saving what came from four lines must give the bytes
    // of the one-line file.
    EXPECT_EQ(FileBytes(path), FileBytes(FixturePath(QStringLiteral("kash_one_line.csv"))));

    const SettingsLoad sample = LoadSettings(SamplePath(kSettingsFileName));
    ASSERT_TRUE(sample.ok()) << sample.error.toStdString();
    // Loading leaves a relative folder as written. It is joined to the program folder only when a
    // sheet path is built.
    EXPECT_EQ(sample.settings.MapFolder, QStringLiteral("mem"));
}

TEST(FolderSettings, ReadingFromTheDiscFindsItsDataFolderInAnyCase)
{
    QTemporaryDir disc;
    ASSERT_TRUE(QDir(disc.path()).mkpath(QStringLiteral("DATA/5338")));
    QTemporaryDir dir;
    const QString path = dir.filePath(kSettingsFileName);
    // The 1 in the third field selects the disc named in the fourth. The map folder in the second
    // field is there to show that it is not used in that case.
    const QString line = QStringLiteral("\"kash.exe\",\"/home/me/mem\",1,\"%1/\"\r\n").arg(disc.path());
    ASSERT_TRUE(PutFileBytes(path, line.toUtf8()));

    const SettingsLoad load = LoadSettings(path);
    ASSERT_TRUE(load.ok()) << load.error.toStdString();
    // The disc path ends in a slash in the file, yet the joined path must not have a doubled one.
    EXPECT_EQ(load.settings.MapFolder, disc.filePath(QStringLiteral("DATA")));
    // On the disc each sheet lies in a subfolder named after the first four digits of its code, so
    // 533805.mem is under 5338.
    EXPECT_EQ(SheetFilePath(load.settings, QStringLiteral("533805.mem")), disc.filePath(QStringLiteral("DATA/5338/533805.mem")));

    // No data folder on the disc: the usual name, so the open fails with the folder message later.
    QTemporaryDir empty;
    EXPECT_EQ(CdDataFolder(empty.path(), QStringLiteral("Data")), empty.filePath(QStringLiteral("Data")));
    // The folder is returned as spelled on the disc, not as asked for, since a file system that
    // tells case apart would not open data for DATA.
    EXPECT_EQ(CdDataFolder(disc.path(), QStringLiteral("data")), disc.filePath(QStringLiteral("DATA")));
}

TEST(FolderSettings, BadFilesAreErrors)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kSettingsFileName);
    // The last column is text the message must contain: the number of fields found, or the field
    // that could not be read as a number.
    struct { const char *name; const char *text; const char *expected; } cases[] = {
        {"three fields", "\"kash.exe\",\"mem\",0\r\n", "3"},
        {"empty", "", "0"},
        {"third field not a number", "\"kash.exe\",\"mem\",\"no\",\"Q\"\r\n", "no"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(PutFileBytes(path, SettingsBytes(c.text)));
        const SettingsLoad load = LoadSettings(path);
        EXPECT_FALSE(load.ok()) << c.name;
        EXPECT_TRUE(load.error.contains(QString::fromLatin1(c.expected))) << c.name << ": " << load.error.toStdString();
    }
    const SettingsLoad missing = LoadSettings(dir.filePath(QStringLiteral("none.csv")));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error.contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << missing.error.toStdString();

    ASSERT_TRUE(PutFileBytes(path, "\"kash.exe\",\"mem\",0,\"Q\"\r\n"));
    // Fields are delimited by quotes, so a quote inside a path could not be read back. The save
    // has to refuse before it touches the file, because the old settings must still be there
    // afterwards.
    FolderSettings quoted{QStringLiteral("/opt/\"k\"/kash"), QStringLiteral("mem"), 0, QStringLiteral("Q")};
    EXPECT_FALSE(SaveSettings(quoted, path).isEmpty());
    EXPECT_EQ(FileBytes(path), QByteArray("\"kash.exe\",\"mem\",0,\"Q\"\r\n"));
}

TEST(FolderSettings, SheetFilePaths)
{
    // The two settings differ in the third field, which decides the layout: 0 puts all sheets
    // directly in the map folder, 1 adds the four-digit subfolder.
    const FolderSettings folder{QStringLiteral("kash"), QStringLiteral("/data/mem"), 0, QStringLiteral("Q")};
    const FolderSettings disc{QStringLiteral("kash"), QStringLiteral("/media/cd/Data"), 1, QStringLiteral("/media/cd")};
    EXPECT_EQ(SheetFilePath(folder, QStringLiteral("533805.mem")), QStringLiteral("/data/mem/533805.mem"));
    // Blanks around the file name are dropped before the path is joined.
    EXPECT_EQ(SheetFilePath(folder, QStringLiteral(" 533805.mem ")), QStringLiteral("/data/mem/533805.mem"));
    EXPECT_EQ(SheetFilePath(disc, QStringLiteral("533805.mem")), QStringLiteral("/media/cd/Data/5338/533805.mem"));
    // A relative map folder lies in the program folder, wherever that has been moved.
    const FolderSettings relative{QStringLiteral("kash"), QStringLiteral("mem"), 0, QStringLiteral("Q"), QStringLiteral("/opt/app")};
    EXPECT_EQ(SheetFilePath(relative, QStringLiteral("533805.mem")), QStringLiteral("/opt/app/mem/533805.mem"));

    // A path without a folder part gives no value rather than an empty folder. A file in the root
    // keeps its slash, since cutting it off would leave an empty text.
    struct { const char *picked; std::optional<QString> folder; } cases[] = {
        {"/home/me/mem/533805.mem", QStringLiteral("/home/me/mem")},
        {"/home/me/mem/fuji.mem", QStringLiteral("/home/me/mem")},
        {"/533805.mem", QStringLiteral("/")},
        {"533805.mem", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) EXPECT_EQ(FolderOfPickedFile(QString::fromUtf8(c.picked)), c.folder) << c.picked;
}

} // namespace
} // namespace folder_settings_test
