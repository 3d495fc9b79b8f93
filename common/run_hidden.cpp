/*
 * Runs an external program without a window and spins a local event loop until it ends, so the
 * caller's window keeps handling events. A WaitBreaker, living in the same scope as the loop,
 * quits the loop when the application quits, the last window closes, or the owner window is
 * destroyed or hidden. A process still running after the loop is killed.
 */
#include "common/run_hidden.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QWidget>

namespace common {
namespace {

// Ends the wait when the application is asked to quit or the owner window goes away.
class WaitBreaker : public QObject {
public:
    WaitBreaker(QEventLoop& loop, QWidget* owner) : loop_(loop), owner_(owner) {
        QCoreApplication::instance()->installEventFilter(this);
        // Visibility at start is remembered so that an owner that was already hidden does not end
        // the wait on a later Hide event.
        if (owner_) {
            ownerWasVisible_ = owner_->isVisible();
            owner_->installEventFilter(this);
            connect(owner_, &QObject::destroyed, this, [this] { Break(); });
        }
        if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            connect(gui, &QGuiApplication::lastWindowClosed, this, [this] { Break(); });
    }
    ~WaitBreaker() override {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
        if (owner_)
            owner_->removeEventFilter(this);
    }
    bool broken() const { return broken_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            Break();
        else if (watched == owner_ && ownerWasVisible_ && event->type() == QEvent::Hide &&
                 !owner_->isVisible())  // minimising hides nothing: the wait goes on
            Break();
        // Returning false passes every event on to its target; the filter only watches.
        return false;
    }

private:
    void Break() {
        broken_ = true;
        loop_.quit();
    }
    QEventLoop& loop_;
    // QPointer turns null when the owner is destroyed, so the destructor does not touch a deleted
    // widget.
    QPointer<QWidget> owner_;
    bool ownerWasVisible_ = false;
    bool broken_ = false;
};

}  // namespace

void RunHiddenAndWait(QWidget* owner, const QString& program, const QString& parameters) {
    if (!QCoreApplication::instance() || program.isEmpty())
        return;
    QProcess process;
    process.setProgram(program);
    process.setArguments(QProcess::splitCommand(parameters));
    // Nobody reads the program's output; keep its complaints visible on our stderr.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    QEventLoop loop;
    WaitBreaker breaker(loop, owner);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only failures that end the process quit the loop; a read or write error leaves the wait
    // running.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart || error == QProcess::Crashed)
            loop.quit();
    });
    process.start();
    // When the process is already NotRunning, the loop is skipped entirely, since nothing would be
    // left to end it.
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart)
        return;
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // The process can still be running here only when the breaker ended the wait. It is killed,
    // then reaped within three seconds before the QProcess is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(3000);
    }
}

}  // namespace common
