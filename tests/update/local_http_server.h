/*
 * Serves canned answers to the update tests over HTTP on a system-chosen loopback port, driven by
 * the test's own event loop. Each accepted connection is counted. Its bytes are gathered until the
 * blank line that ends the headers. The request path then selects a response from `routes`, or
 * 404. The reply carries the status, a Content-Length (declared or real) and `Connection: close`,
 * and the socket is then closed. A silent response leaves the connection open without a reply.
 */
#pragma once
// A tiny HTTP server for the tests, on 127.0.0.1, served by the test's own event loop.

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>

struct TestResponse {
    TestResponse() = default;
    TestResponse(int s, QByteArray b, qint64 declared = -1, bool quiet = false)
        : status(s), body(std::move(b)), declaredLength(declared), silent(quiet) {}
    int status = 200;
    QByteArray body;
    qint64 declaredLength = -1;  // -1: the body's length
    bool silent = false;         // accept the connection and never answer
};

class TestHttpServer : public QTcpServer {
public:
    TestHttpServer() {
        listen(QHostAddress(QHostAddress::LocalHost), 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Serve(socket); });
            }
        });
    }

    QString Url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }

    // Keyed by the request line's target exactly as sent.
    std::map<QByteArray, TestResponse> routes;
    int connections = 0;
    QByteArray lastRequest;

private:
    void Serve(QTcpSocket* socket) {
        QByteArray& buffer = pending_[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        lastRequest = buffer;
        // The second space-separated word of the request line is the path.
        const QByteArray path = buffer.split(' ').value(1);
        const auto it = routes.find(path);
        const TestResponse response = it == routes.end() ? TestResponse{404, "not here"} : it->second;
        if (response.silent)
            return;
        // A declared length larger than the body makes the client see a truncated reply.
        const qint64 length = response.declaredLength >= 0 ? response.declaredLength : response.body.size();
        QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
        out += "Content-Length: " + QByteArray::number(length) + "\r\nConnection: close\r\n\r\n";
        out += response.body;
        socket->write(out);
        socket->flush();
        socket->disconnectFromHost();
    }
    // Bytes received so far, per socket, until the headers are complete.
    std::map<QTcpSocket*, QByteArray> pending_;
};
