#pragma once
// One Ramiqo per user: a second start wakes the running window and ends.

#include <QObject>
#include <QString>

class QLocalServer;

namespace ramiqo {

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // serverName: a full socket path inside the user's private folder, so no
    // other user can take or answer it.
    explicit TSingleInstance(QString serverName, QObject* parent = nullptr);

    // True when a running copy answered and was asked to come to the front;
    // otherwise this copy starts listening and becomes the running one.
    bool ActivateRunningCopy();

signals:
    void activationRequested();

private:
    void Listen();

    QString serverName_;
    QLocalServer* server_ = nullptr;
};

// Brings window to the front, restoring it when minimised.
void BringToFront(class QWidget* window);

}  // namespace ramiqo
