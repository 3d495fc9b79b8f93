// Long work in the window: the wait window's progress and "Annuleren", and
// the answer at the end of every export.

#include "main_window.h"

#include "common/dialogs.h"
#include "wait_form.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QUrl>

namespace ramiqo {
namespace {

// Pending events (repaints, the "Annuleren" click) are handled this often
// while a pass runs; more often only costs time.
constexpr qint64 kPumpIntervalMs = 50;

}  // namespace

void MainWindow::BeginWork(const QString& text)
{
    busy_ = true;
    cancelRequested_ = false;
    workText_ = text;
    lastPump_ = 0;  // the first progress of every work is shown at once
    EnableEstimateFunctions(false);
    if (openAction_) openAction_->setEnabled(false);
}

void MainWindow::EndWork()
{
    busy_ = false;
    workText_.clear();
    if (openAction_) openAction_->setEnabled(true);
    EnableEstimateFunctions(session_.Document() != nullptr && !session_.CurrentFile().isEmpty());
}

void MainWindow::RequestCancel()
{
    if (busy_) cancelRequested_ = true;
}

void MainWindow::Progress(qint64 done, qint64 total)
{
    if (waitWindow_) waitWindow_->SetProgress(done, total);
    // Events are let through only for work begun with BeginWork, which shuts
    // everything else the window could start meanwhile.
    if (!busy_) return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - lastPump_ < kPumpIntervalMs) return;
    lastPump_ = now;
    // The window's own work is shut while busy_ is set (see BeginWork), so
    // handling events here only repaints and lets "Annuleren" be pressed.
    QCoreApplication::processEvents();
}

bool MainWindow::CancelRequested()
{
    return cancelRequested_;
}

void MainWindow::AnswerExport(const QString& file, const QString& doneText)
{
    SetStatusText(0, doneText + QDir::toNativeSeparators(file));
    if (common::OpenWithDefaultProgram(QUrl::fromLocalFile(file))) return;

    common::MessageRequest message;
    message.caption = QStringLiteral("Ramiqo");
    message.icon = QMessageBox::Information;
    message.text = doneText + QDir::toNativeSeparators(file)
                 + QStringLiteral("\r\n\r\nEr is geen programma gevonden dat dit bestand opent.");
    message.buttons = {{QMessageBox::Open, QStringLiteral("Map openen")}, {QMessageBox::Ok, QStringLiteral("OK")}};
    message.defaultButton = QMessageBox::Ok;
    if (common::ShowMessage(this, message) == QMessageBox::Open)
        common::OpenWithDefaultProgram(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
}

}  // namespace ramiqo
