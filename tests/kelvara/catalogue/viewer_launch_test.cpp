/*
 * Checks the command that opens a sheet in the external viewer, without starting a program.
 * LaunchViewer builds the program and its arguments from the settings and hands them to a start
 * function, which the tests replace with a recorder.
 */
#include "catalogue/viewer_launch.h"

#include <gtest/gtest.h>

using namespace kelvara;

namespace viewer_launch_test {
namespace {

// Stands in for the real start function and keeps the last call. The returned function holds a
// pointer to this object, so the recorder must outlive it and stay in place.
struct Recorder {
    bool startResult = true;
    int calls = 0;
    QString program;
    QStringList arguments;
    StartProgramFunction Function()
    {
        return [this](const QString &p, const QStringList &a) {
            ++calls;
            program = p;
            arguments = a;
            return startResult;
        };
    }
};

TEST(ViewerLaunch, PathWithBlanksAndShellCharactersStaysOneArgument)
{
    const FolderSettings settings{QStringLiteral("/opt/my viewer/kash.exe"), QStringLiteral("/home/me/地図 $(rm -rf ~); x"), 0,
                                  QStringLiteral("Q")};
    Recorder recorder;
    EXPECT_TRUE(LaunchViewer(settings, QStringLiteral("533805.mem"), recorder.Function()));
    EXPECT_EQ(recorder.program, QStringLiteral("/opt/my viewer/kash.exe"));
    // The path is passed as one list element with no quoting added, so blanks and shell characters
    // reach the viewer unchanged.
    EXPECT_EQ(recorder.arguments, QStringList{QStringLiteral("/home/me/地図 $(rm -rf ~); x/533805.mem")});
}

TEST(ViewerLaunch, DiscLayoutAndFailures)
{
    const FolderSettings disc{QStringLiteral("kash"), QStringLiteral("/media/cd/Data"), 1, QStringLiteral("/media/cd")};
    EXPECT_EQ(BuildViewerCommand(disc, QStringLiteral("523874.mem")).arguments,
              QStringList{QStringLiteral("/media/cd/Data/5238/523874.mem")});

    Recorder refusing;
    refusing.startResult = false;
    EXPECT_FALSE(LaunchViewer(disc, QStringLiteral("523874.mem"), refusing.Function()));
    // A failed start is reported to the caller and not tried again.
    EXPECT_EQ(refusing.calls, 1);

    Recorder unused;
    // A viewer path of blanks counts as none, so the start function is not called at all.
    const FolderSettings noViewer{QStringLiteral("  "), QStringLiteral("/m"), 0, QString()};
    EXPECT_FALSE(LaunchViewer(noViewer, QStringLiteral("523874.mem"), unused.Function()));
    EXPECT_EQ(unused.calls, 0);
}

} // namespace
} // namespace viewer_launch_test
