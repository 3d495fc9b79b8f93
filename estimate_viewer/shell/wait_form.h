#pragma once
// The small "please wait" window shown while an estimate is read, exported or
// published: what is happening, how far it is, and a way to stop it.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ramiqo {

class WaitWindow : public QWidget {
    Q_OBJECT
public:
    // Shows itself at once, centred on owner (not modal: the owner is
    // disabled by whoever runs the long operation).
    explicit WaitWindow(QWidget* owner);

    void SetText(const QString& text);
    QString Text() const;
    void CentreOnOwner();

    // done of total steps; total 0 shows a busy bar for work of unknown length.
    void SetProgress(qint64 done, qint64 total);
    // Hides the bar again (plain message, as while a file is opened by a
    // program that gives no figures).
    void ClearProgress();
    // Shows or hides "Annuleren". Showing it also forgets an earlier request,
    // so every long operation starts uncancelled.
    void SetCancellable(bool cancellable);
    // True once "Annuleren" was pressed (or Escape) since SetCancellable(true).
    bool IsCancelRequested() const { return cancelRequested_; }

signals:
    // "Annuleren" was pressed; the running work should stop within a second.
    void CancelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RequestCancel();

    QWidget* owner_;
    QLabel* messageLabel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    bool cancelRequested_ = false;
};

}  // namespace ramiqo
