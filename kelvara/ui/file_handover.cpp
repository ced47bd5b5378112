#include "ui/file_handover.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

namespace kelvara {

namespace {

constexpr int kWaitMs = 3000;

QString ChannelName(const QString &programFolder)
{
    const QByteArray folder = QDir::cleanPath(QDir(programFolder).absolutePath()).toUtf8();
    return QStringLiteral("kelvara-") +
           QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(24));
}

} // namespace

bool HandFileToRunningCopy(const QString &programFolder, const QString &path)
{
    QLocalSocket socket;
    socket.connectToServer(ChannelName(programFolder));
    if (!socket.waitForConnected(kWaitMs)) return false;
    socket.write(path.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(kWaitMs)) return false;
    // The running copy answers once it has the whole line.
    const bool taken = socket.waitForReadyRead(kWaitMs) && socket.readAll().startsWith("ok");
    socket.disconnectFromServer();
    return taken;
}

FileHandoverListener::FileHandoverListener(const QString &programFolder, std::function<void(const QString &)> open,
                                           QObject *parent)
    : QObject(parent), server_(new QLocalServer(this)), open_(std::move(open))
{
    const QString name = ChannelName(programFolder);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // The program folder's lock is ours, so a channel left by a crashed copy is stale.
    QLocalServer::removeServer(name);
    server_->listen(name);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > 64 * 1024) socket->abort();
                    return;
                }
                const QString path = QString::fromUtf8(socket->readLine()).trimmed();
                socket->write("ok\n");
                socket->flush();
                // Opened from the event loop, not from inside this socket's signal: a question the
                // opening asks runs its own loop, in which the finished connection is deleted.
                if (!path.isEmpty() && open_) QTimer::singleShot(0, this, [this, path] { open_(path); });
            });
        }
    });
}

bool FileHandoverListener::listening() const
{
    return server_->isListening();
}

} // namespace kelvara
