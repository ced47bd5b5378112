// Where the program keeps its catalogue, settings and patterns: beside itself when it runs from a
// folder of its own, in the user's data folder when it was installed.

#include "catalogue/catalogue_files.h"
#include "common/program_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvara;
namespace program_folder_test {
namespace {

using files::FileBytes;
using files::PutFileBytes;

// Builds an installed tree in a temporary folder: the program in prefix/bin, its shipped files in
// prefix/share/kelvara, and a user's data folder that is named but not made. A new fixture object
// serves each test, so changes made by one are not seen by another.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running on half a tree.
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("prefix/bin")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("prefix/share/kelvara/mem")));
        ASSERT_TRUE(PutFileBytes(Shipped(QStringLiteral("Myzumei.csv")), "catalogue\r\n"));
        ASSERT_TRUE(PutFileBytes(Shipped(QStringLiteral("kash.csv")), "\"kash.exe\",\"mem\",0,\"Q\"\r\n"));
        ASSERT_TRUE(PutFileBytes(Shipped(QStringLiteral("mem/533805.mem")), "sheet"));
        // Installed files are read-only.
        for (const QString name : {"Myzumei.csv", "kash.csv", "mem/533805.mem"})
            ASSERT_TRUE(QFile::setPermissions(Shipped(name), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    QString Bin() const { return root.filePath(QStringLiteral("prefix/bin")); }
    // The names are relative and may hold a folder, as mem/533805.mem does.
    QString Shipped(const QString &name) const { return root.filePath(QStringLiteral("prefix/share/kelvara/") + name); }
    // Only a path: nothing here creates it, so a test can tell whether the resolver did.
    QString UserData() const { return root.filePath(QStringLiteral("home/.local/share")); }
    // With an empty name this is the folder itself with its closing slash, the form in which the
    // resolver returns it.
    QString User(const QString &name) const { return UserData() + QStringLiteral("/kelvara/") + name; }

    QTemporaryDir root;
};

TEST_F(ProgramFolderTest, InstalledProgramWorksInTheUsersCopyOfTheShippedFiles)
{
    // The last argument says whether the program's own folder can be written. It is true here, yet
    // the user's folder is chosen, because the catalogue lies in share/kelvara and not beside the
    // program.
    const ProgramFolder folder = ResolveProgramFolder(Bin(), UserData(), true);
    EXPECT_TRUE(folder.problem.isEmpty()) << folder.problem.toStdString();
    EXPECT_EQ(folder.folder, QDir::toNativeSeparators(User(QString())));
    EXPECT_EQ(FileBytes(User(QStringLiteral("Myzumei.csv"))), "catalogue\r\n");
    EXPECT_EQ(FileBytes(User(QStringLiteral("mem/533805.mem"))), "sheet");
    // No map folder was shipped; the resolver makes an empty one.
    EXPECT_TRUE(QFileInfo(User(QStringLiteral("map"))).isDir());
    // The copies are the user's to change (the catalogue marks owned sheets).
    EXPECT_TRUE(QFileInfo(User(QStringLiteral("Myzumei.csv"))).isWritable());
    EXPECT_TRUE(QFileInfo(User(QStringLiteral("mem/533805.mem"))).isWritable());
}

TEST_F(ProgramFolderTest, LaterStartsKeepWhatTheUserChanged)
{
    // The first start makes the copies that the next lines change.
    ResolveProgramFolder(Bin(), UserData(), true);
    ASSERT_TRUE(PutFileBytes(User(QStringLiteral("Myzumei.csv")), "owned sheets\r\n"));
    ASSERT_TRUE(QFile::remove(User(QStringLiteral("kash.csv"))));
    // The second start must treat files one by one: the changed catalogue exists and is kept, the
    // removed kash.csv is missing and is copied again.
    const ProgramFolder again = ResolveProgramFolder(Bin(), UserData(), true);
    EXPECT_EQ(again.folder, QDir::toNativeSeparators(User(QString())));
    EXPECT_EQ(FileBytes(User(QStringLiteral("Myzumei.csv"))), "owned sheets\r\n");
    EXPECT_EQ(FileBytes(User(QStringLiteral("kash.csv"))), "\"kash.exe\",\"mem\",0,\"Q\"\r\n") << "a lost file comes back";
}

TEST_F(ProgramFolderTest, AProgramFolderOfItsOwnStaysTheProgramFolder)
{
    // A staged folder (the catalogue beside the program), or a program with nothing installed beside it.
    ASSERT_TRUE(PutFileBytes(Bin() + QStringLiteral("/Myzumei.csv"), "local\r\n"));
    // share/kelvara still holds a catalogue as well, and the one beside the program wins.
    EXPECT_EQ(ResolveProgramFolder(Bin(), UserData(), true).folder, QDir::toNativeSeparators(Bin() + QStringLiteral("/")));
    const QString bare = root.filePath(QStringLiteral("bare"));
    ASSERT_TRUE(QDir().mkpath(bare));
    // No catalogue beside it and no share folder either, so there is nothing to copy and the
    // folder is used as it is.
    EXPECT_EQ(ResolveProgramFolder(bare, UserData(), true).folder, QDir::toNativeSeparators(bare + QStringLiteral("/")));
    EXPECT_FALSE(QFileInfo::exists(UserData())) << "nothing is made in the user's folder";
}

TEST_F(ProgramFolderTest, AProgramFolderTheUserCannotWriteIsCopiedToTheUsersFolder)
{
    // Installed on Windows: the shipped files lie beside the program, in Program Files.
    const QString programs = root.filePath(QStringLiteral("Program Files/Kelvara"));
    ASSERT_TRUE(QDir().mkpath(programs + QStringLiteral("/mem")));
    ASSERT_TRUE(PutFileBytes(programs + QStringLiteral("/Myzumei.csv"), "catalogue\r\n"));
    ASSERT_TRUE(PutFileBytes(programs + QStringLiteral("/mem/533805.mem"), "sheet"));
    // False stands in for the missing write permission. The temporary folder could in fact be
    // written, so the result rests on the argument and does not depend on the account that runs
    // the test.
    const ProgramFolder folder = ResolveProgramFolder(programs, UserData(), false);
    EXPECT_TRUE(folder.problem.isEmpty()) << folder.problem.toStdString();
    EXPECT_EQ(folder.folder, QDir::toNativeSeparators(User(QString())));
    EXPECT_EQ(FileBytes(User(QStringLiteral("Myzumei.csv"))), "catalogue\r\n");
    EXPECT_EQ(FileBytes(User(QStringLiteral("mem/533805.mem"))), "sheet");
    EXPECT_TRUE(QFileInfo(User(QStringLiteral("map"))).isDir());
    // An unzipped copy the user can write stays its own program folder.
    EXPECT_EQ(ResolveProgramFolder(programs, root.filePath(QStringLiteral("other")), true).folder,
              QDir::toNativeSeparators(programs + QStringLiteral("/")));
    // With the argument true the same folder is used in place, and the other data folder is not
    // even created.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("other"))));
}

TEST_F(ProgramFolderTest, AFolderAcceptsFilesOnlyWhenOneCanBeMadeThere)
{
    EXPECT_TRUE(FolderAcceptsFiles(Bin()));
    // The check works by making a file, so it must also remove it.
    EXPECT_TRUE(QDir(Bin()).isEmpty()) << "the probe leaves nothing behind";
    EXPECT_FALSE(FolderAcceptsFiles(root.filePath(QStringLiteral("missing"))));
    ASSERT_TRUE(PutFileBytes(root.filePath(QStringLiteral("plain")), "a file, not a folder"));
    // A path that exists is not enough: nothing can be made below a plain file.
    EXPECT_FALSE(FolderAcceptsFiles(root.filePath(QStringLiteral("plain"))));
}

TEST_F(ProgramFolderTest, AUserFolderThatCannotBeMadeIsReported)
{
    // A plain file where the data folder should be stops the creation of anything below it, even
    // for an account that ignores permissions.
    ASSERT_TRUE(PutFileBytes(root.filePath(QStringLiteral("blocked")), "a file, not a folder"));
    const ProgramFolder folder = ResolveProgramFolder(Bin(), root.filePath(QStringLiteral("blocked")), true);
    EXPECT_FALSE(folder.problem.isEmpty());
    // The problem text has to name the path, so that the user can tell which folder is meant.
    EXPECT_TRUE(folder.problem.contains(QStringLiteral("blocked"))) << folder.problem.toStdString();
}

} // namespace
} // namespace program_folder_test
