#pragma once
// Operating-system services of the map program, behind one small interface.

#include <QString>
#include <QStringList>

class QWidget;

namespace kelvara {

class Platform {
public:
    virtual ~Platform() = default;
    // True when another copy of the program runs already; the first call claims the program for this copy.
    virtual bool AnotherInstanceRunning(const QString &programFolder) = 0;
    // Starts a program without waiting; each argument reaches it whole, no shell sees it.
    virtual bool StartProgram(const QString &program, const QStringList &arguments) = 0;
    // Opens a web address in the user's browser; failures are silent.
    virtual bool OpenAddress(const QString &address) = 0;
    // Mode 1 shows the window above all others, mode 0 shows it and releases it; the window keeps its place.
    virtual void SetWindowTopmost(QWidget *window, int mode) = 0;
};

class QtPlatform final : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;
    bool AnotherInstanceRunning(const QString &programFolder) override;
    bool StartProgram(const QString &program, const QStringList &arguments) override;
    bool OpenAddress(const QString &address) override;
    void SetWindowTopmost(QWidget *window, int mode) override;

private:
    struct Lock;
    Lock *lock_ = nullptr;
};

// The topmost rule itself, shared by every implementation.
void ApplyTopmost(QWidget *window, int mode);

} // namespace kelvara
