/*
 * Checks that a second platform object sees the first through the program folder alone.
 */
#include "ui/platform.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvara;

namespace platform_test {
namespace {

TEST(SingleInstance, OneCopyPerProgramFolderWhateverTheTemporaryFolder)
{
    QTemporaryDir first, second;
    QtPlatform running;
    // The first question also claims the folder: nothing else is done before the next object is
    // told of a running copy.
    ASSERT_FALSE(running.AnotherInstanceRunning(first.path()));
    qputenv("TMPDIR", second.path().toLocal8Bit()); // another user's or session's temporary folder
    QtPlatform again;
    EXPECT_TRUE(again.AnotherInstanceRunning(first.path())) << "the same program folder";
    QtPlatform elsewhere;
    EXPECT_FALSE(elsewhere.AnotherInstanceRunning(second.path())) << "another program folder";
    // Restored for later tests in this process.
    qunsetenv("TMPDIR");
}

} // namespace
} // namespace platform_test
