/*
 * Answers from settable fields and keeps the requests in lists, so a test can check them without
 * starting a program or opening an address.
 */
#pragma once
// A Platform double that records what the program asked of the system.

#include "ui/platform.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace kelvara::test {

class FakePlatform final : public Platform {
public:
    bool otherInstance = false;
    bool startSucceeds = true;
    std::vector<std::pair<QString, QStringList>> started;
    QStringList opened;

    bool AnotherInstanceRunning(const QString &) override { return otherInstance; }
    bool StartProgram(const QString &program, const QStringList &arguments) override
    {
        // Recorded before the answer, so a start that is made to fail is listed too.
        started.emplace_back(program, arguments);
        return startSucceeds;
    }
    bool OpenAddress(const QString &address) override
    {
        opened << address;
        return true;
    }
    // Not recorded: the window goes on to ApplyTopmost.
    void SetWindowTopmost(QWidget *window, int mode) override { ApplyTopmost(window, mode); }
};

} // namespace kelvara::test
