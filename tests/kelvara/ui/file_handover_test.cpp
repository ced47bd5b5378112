// A second start hands its file to the running copy of the same program folder, and only to it.

#include "ui/file_handover.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace kelvara;

namespace file_handover_test {
namespace {

// The second start blocks on its socket, so it runs beside the event loop of the running copy.
bool HandOverBeside(const QString &folder, const QString &path)
{
    std::atomic<int> result{-1};
    std::thread second([&] { result = HandFileToRunningCopy(folder, path) ? 1 : 0; });
    QElapsedTimer clock;
    clock.start();
    while (result < 0 && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    second.join();
    QCoreApplication::processEvents();
    return result == 1;
}

TEST(FileHandover, TheRunningCopyOfTheSameFolderGetsThePath)
{
    QTemporaryDir one, other;
    QStringList opened;
    FileHandoverListener running(one.path(), [&](const QString &path) { opened << path; });
    ASSERT_TRUE(running.listening());

    EXPECT_TRUE(HandOverBeside(one.path(), QStringLiteral("/data/富士 山.kpx")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("/data/富士 山.kpx")});
    EXPECT_FALSE(HandOverBeside(other.path(), QStringLiteral("/data/x.kpm"))) << "another folder's copy is not this one";
    EXPECT_EQ(opened.size(), 1);
}

TEST(FileHandover, NoRunningCopyTakesNothing)
{
    QTemporaryDir folder;
    EXPECT_FALSE(HandOverBeside(folder.path(), QStringLiteral("/data/x.kpx")));
}

} // namespace
} // namespace file_handover_test
