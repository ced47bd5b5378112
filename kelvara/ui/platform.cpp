#include "ui/platform.h"

#include <QDesktopServices>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QUrl>
#include <QWidget>

namespace kelvara {

struct QtPlatform::Lock {
    QLockFile file;
    explicit Lock(const QString &path) : file(path) {}
};

QtPlatform::QtPlatform() = default;

QtPlatform::~QtPlatform()
{
    delete lock_;
}

bool QtPlatform::AnotherInstanceRunning(const QString &programFolder)
{
    if (lock_ != nullptr) return false;
    // The lock lives in the program folder, whose catalogue two copies would both rewrite; whoever
    // runs them and whatever their temporary folder. A lock left by a crashed copy is stale and
    // taken over; a living copy's lock is not.
    lock_ = new Lock(QDir(programFolder).filePath(QStringLiteral("kelvara.lock")));
    lock_->file.setStaleLockTime(0);
    if (lock_->file.tryLock(0)) return false;
    // A folder where no lock can be made at all does not keep the program from starting.
    if (lock_->file.error() != QLockFile::LockFailedError) return false;
    delete lock_;
    lock_ = nullptr;
    return true;
}

bool QtPlatform::StartProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool QtPlatform::OpenAddress(const QString &address)
{
    return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

void QtPlatform::SetWindowTopmost(QWidget *window, int mode)
{
    ApplyTopmost(window, mode);
}

void ApplyTopmost(QWidget *window, int mode)
{
    if (window == nullptr || (mode != 0 && mode != 1)) return;
    const QRect place = window->geometry();
    const bool wasVisible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, mode == 1); // hides the window
    if (wasVisible) window->setGeometry(place);
    if (window->isMinimized()) window->showNormal(); // a minimised window is brought back, not left hidden
    else window->show();
    window->raise();
}

} // namespace kelvara
