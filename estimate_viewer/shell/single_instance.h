#pragma once
// One Ramiqo per user: a second start wakes the running window, hands it the
// file named on its command line, and ends.

#include <QObject>
#include <QString>

class QLocalServer;

namespace ramiqo {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // serverName: a full socket path inside the user's private folder, so no
    // other user can take or answer it.
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);

    // True when a running copy answered and was asked to come to the front
    // (and to open `file`, when one is given); otherwise this copy starts
    // listening and becomes the running one.
    bool ActivateRunningCopy(const QString& file = QString());

signals:
    void activationRequested();
    void openRequested(const QString& file);

private:
    void Listen();
    void TakeRequest(QByteArray line);

    QString serverName_;
    QLocalServer* server_ = nullptr;
};

// Brings window to the front, restoring it when minimised.
void BringToFront(class QWidget* window);

}  // namespace ramiqo
