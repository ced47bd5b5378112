#pragma once
// A second start of the program with a file hands the file to the copy already running on the same
// program folder, which opens it; the single-instance rule stays.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace kelvara {

// True when the running copy took the path.
bool HandFileToRunningCopy(const QString &programFolder, const QString &path);

// Listens, for as long as it lives, for paths handed over by later starts; only the same user can.
class FileHandoverListener : public QObject {
public:
    FileHandoverListener(const QString &programFolder, std::function<void(const QString &)> open,
                         QObject *parent = nullptr);
    bool listening() const;

private:
    QLocalServer *server_;
    std::function<void(const QString &)> open_;
};

} // namespace kelvara
