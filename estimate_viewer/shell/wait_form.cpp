/*
 * A small dialog that shows a message, an optional progress bar and an optional cancel button. The
 * layout has a fixed size, so the window resizes whenever the bar or the button is shown or
 * hidden, and each such change recentres it on the owner. A cancel request sets a flag that the
 * running work polls, and it also emits CancelRequested. The flag is cleared again by
 * SetCancellable(true).
 */
#include "wait_form.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ramiqo {

// The customise hint with only a title hint gives a title bar without a close button.
WaitWindow::WaitWindow(QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), owner_(owner)
{
    setObjectName(QStringLiteral("waitWindow"));
    setWindowTitle(QStringLiteral("Ramiqo"));
    setMinimumWidth(318);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    messageLabel_ = new QLabel(QStringLiteral("Moment, inlezen CUF ...."), this);
    messageLabel_->setObjectName(QStringLiteral("waitMessage"));
    messageLabel_->setAlignment(Qt::AlignCenter);
    messageLabel_->setWordWrap(true);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("waitProgress"));
    progress_->setTextVisible(true);
    progress_->hide();

    cancelButton_ = new QPushButton(QStringLiteral("Annuleren"), this);
    cancelButton_->setObjectName(QStringLiteral("waitCancelButton"));
    cancelButton_->hide();
    connect(cancelButton_, &QPushButton::clicked, this, &WaitWindow::RequestCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(messageLabel_);
    layout->addWidget(progress_);
    layout->addWidget(cancelButton_, 0, Qt::AlignHCenter);
    // Makes the window follow its contents' size when the bar or the button is shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Placed before it is shown, so it does not first appear in the wrong spot.
    CentreOnOwner();
    show();
}

void WaitWindow::SetText(const QString& text)
{
    messageLabel_->setText(text);
}

QString WaitWindow::Text() const
{
    return messageLabel_->text();
}

void WaitWindow::CentreOnOwner()
{
    // Without an owner, the window stays where it is.
    if (!owner_) return;
    adjustSize();
    const QRect o = owner_->frameGeometry();
    // Example: an owner frame centred at (700, 400) and a window of 318 by 100 put the window's
    // corner at (541, 350).
    move(o.center() - QPoint(width() / 2, height() / 2));
}

void WaitWindow::SetProgress(qint64 done, qint64 total)
{
    if (total <= 0) {
        // A range of 0 to 0 makes the bar a busy indicator.
        progress_->setRange(0, 0);
    } else {
        // A bar counts in int: scale large totals down to per mille.
        const bool scaled = total > 1'000'000;
        const int maximum = scaled ? 1000 : static_cast<int>(total);
        // A done value below 0 or above the total is pulled into range.
        const qint64 clamped = std::clamp<qint64>(done, 0, total);
        progress_->setRange(0, maximum);
        progress_->setValue(scaled ? static_cast<int>(clamped * 1000 / total) : static_cast<int>(clamped));
    }
    // The window is recentred only when the bar first appears, because only then does the size
    // change.
    if (progress_->isHidden()) {
        progress_->show();
        CentreOnOwner();
    }
}

void WaitWindow::ClearProgress()
{
    if (progress_->isHidden()) return;
    progress_->hide();
    CentreOnOwner();
}

void WaitWindow::SetCancellable(bool cancellable)
{
    // Only turning cancelling on clears an earlier request; hiding the button keeps the flag.
    if (cancellable) {
        cancelRequested_ = false;
        cancelButton_->setEnabled(true);
    }
    // Without a change in visibility, the size stays the same and no recentring is needed.
    if (cancelButton_->isVisible() == cancellable) return;
    cancelButton_->setVisible(cancellable);
    CentreOnOwner();
}

void WaitWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape cancels only while "Annuleren" is shown. Otherwise it goes to normal handling.
    if (event->key() == Qt::Key_Escape && cancelButton_->isVisible()) {
        RequestCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WaitWindow::RequestCancel()
{
    // Repeated presses emit the signal only once until SetCancellable(true) clears the flag.
    if (cancelRequested_) return;
    cancelRequested_ = true;
    cancelButton_->setEnabled(false);
    SetText(QStringLiteral("Moment, bezig met annuleren ...."));
    emit CancelRequested();
}

}  // namespace ramiqo
