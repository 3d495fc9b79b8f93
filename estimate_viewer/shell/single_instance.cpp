/*
 * Keeps one Ramiqo per user through a local socket. A starting copy first tries to connect. If
 * that succeeds, it sends one request line and reports success so the caller can exit. If it
 * fails, the copy becomes the server. The server reads requests line by line and turns each into
 * signals that the window connects to.
 */
#include "single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace ramiqo {
namespace {
// Both the connect and the write wait at most this long. A copy that does not answer in time
// counts as absent.
constexpr int kConnectTimeoutMs = 500;
const QByteArray kWakeUp = QByteArrayLiteral("activate\n");
const QByteArray kOpenPrefix = QByteArrayLiteral("open ");

// One request a line: "activate", or "open " and a full path in UTF-8.
QByteArray RequestFor(const QString& file)
{
    // An empty file name only wakes the window.
    if (file.isEmpty()) return kWakeUp;
    return kOpenPrefix + file.toUtf8() + '\n';
}
}  // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), serverName_(std::move(serverName))
{
}

bool SingleInstance::ActivateRunningCopy(const QString& file)
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (socket.waitForConnected(kConnectTimeoutMs)) {
        socket.write(RequestFor(file));
        // Waits for the request to be written before disconnecting.
        socket.waitForBytesWritten(kConnectTimeoutMs);
        socket.disconnectFromServer();
        return true;
    }
    // This copy becomes the running one.
    Listen();
    return false;
}

void SingleInstance::Listen()
{
    server_ = new QLocalServer(this);
    // Only the same user may connect to the socket.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverName_)) {
        // Nobody answered, so the socket is left over from a copy that crashed.
        QLocalServer::removeServer(serverName_);
        server_->listen(serverName_);
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // Handles every connection that is waiting, not only the first.
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            // The request may arrive in pieces; it is complete at its line end.
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                while (s->canReadLine()) TakeRequest(s->readLine());
            });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            // Bytes that arrived before readyRead was connected are read here.
            if (s->canReadLine()) TakeRequest(s->readLine());
        }
    });
}

void SingleInstance::TakeRequest(QByteArray line)
{
    // Any line without the open prefix, "activate" included, only brings the window forward.
    if (line.endsWith('\n')) line.chop(1);
    if (line.startsWith(kOpenPrefix)) {
        const QString file = QString::fromUtf8(line.mid(kOpenPrefix.size()));
        // The window comes to the front before the file is opened. An "open" with an empty path
        // only activates the window.
        emit activationRequested();
        if (!file.isEmpty()) emit openRequested(file);
        return;
    }
    emit activationRequested();
}

void BringToFront(QWidget* window)
{
    if (!window) return;
    // Clearing the minimised flag restores the window before it is raised.
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace ramiqo
