// Reading an estimate into the window: the display pass and the two trees.

#include "main_window.h"

#include "common/dialogs.h"
#include "navigation.h"
#include "wait_form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTreeView>

namespace ramiqo {

void MainWindow::ShowStartWaitWindow()
{
    if (!waitWindow_) {
        waitWindow_ = new WaitWindow(this);  // shows itself
        return;
    }
    waitWindow_->CentreOnOwner();
    waitWindow_->show();
}

WaitWindow* MainWindow::EnsureWaitWindow()
{
    if (!waitWindow_) waitWindow_ = new WaitWindow(this);
    if (!waitWindow_->property("cancelConnected").toBool()) {
        connect(waitWindow_, &WaitWindow::CancelRequested, this, &MainWindow::RequestCancel);
        waitWindow_->setProperty("cancelConnected", true);
    }
    return waitWindow_;
}

void MainWindow::ClearTrees()
{
    // The session still holds the old trees until the next pass; the views let go now.
    session_.LineTreeModel().SetTree(nullptr);
    session_.ChapterTreeModel().SetTree(nullptr);
}

void MainWindow::ForgetElement()
{
    session_.ForgetElement();
}

void MainWindow::SelectLevelAfterLoad()
{
    if (session_.ChapterDepth() - 1 < levelList_->count()) levelList_->setCurrentIndex(session_.ChapterDepth() - 1);
}

void MainWindow::LoadDisplayPass()
{
    if (busy_) return;
    // Lines collected from another estimate do not belong with this one.
    if (!shownFile_.isEmpty() && session_.CurrentFile() != shownFile_) navigation_->EmptyBasket();
    session_.LineTreeModel().SetTree(&session_.LineTree());
    session_.ChapterTreeModel().SetTree(&session_.ChapterTree());
    BeginWork(QString());
    const bool shown = session_.RunPass(false, nullptr, this);
    EndWork();
    if (!session_.CurrentFile().isEmpty()) shownFile_ = session_.CurrentFile();
    if (shown) RememberFile(session_.CurrentFile());
}

void MainWindow::BuildChapterTree()
{
    session_.BuildChapterTree(this);
    if (!chapterTree_->model()->hasChildren()) return;
    emit estimateShown();
}

void MainWindow::ChooseChapterDepth(int index)
{
    session_.ChooseChapterDepth(index, this);
}

void MainWindow::ShowWaitWindow(const QString& text)
{
    WaitWindow* wait = EnsureWaitWindow();
    wait->SetText(workText_.isEmpty() ? text : workText_);
    wait->SetProgress(0, 0);
    // Only work started through BeginWork listens for "Annuleren".
    wait->SetCancellable(busy_);
    wait->CentreOnOwner();
    wait->show();
    wait->repaint();
}

void MainWindow::CloseWaitWindow()
{
    if (waitWindow_) waitWindow_->hide();
}

void MainWindow::SetMainWindowEnabled(bool enabled)
{
    // The wait window is a child window: disabling the whole main window would grey it too.
    centralWidget()->setEnabled(enabled);
    statusBar_->setEnabled(enabled);
}

void MainWindow::SetStatusText(const QString& text)
{
    SetStatusText(0, text);
    statusBar_->repaint();
}

void MainWindow::ShowRefusal(const QString& message)
{
    common::ShowInformation(this, message);
}

void MainWindow::ShowReadingNote(const QString& note)
{
    // The middle panel, so the ready text in the first one stays as it is.
    SetStatusText(1, note);
}

void MainWindow::SetExportButtonsEnabled(bool enabled)
{
    EnableEstimateFunctions(enabled);
    SetAnalysisEnabled(enabled);
}

void MainWindow::SetLoadingPanelVisible(bool visible)
{
    loadingLabel_->setVisible(visible);
    auto* stack = static_cast<QStackedLayout*>(linePanel_->layout());
    stack->setCurrentWidget(visible ? static_cast<QWidget*>(loadingLabel_) : lineTree_);
}

void MainWindow::SetFileNameText(const QString& text)
{
    fileEdit_->setText(text);
}

void MainWindow::LevelListChanged(const EstimateSession& session)
{
    const QSignalBlocker quiet(levelList_);
    levelList_->clear();
    levelList_->addItems(session.LevelEntries());
    levelList_->setPlaceholderText(session.LevelListText());
    levelList_->setCurrentIndex(session.LevelIndex());
    levelList_->repaint();
}

void MainWindow::LineTreeReady(const EstimateSession& session)
{
    lineTree_->expandAll();
    const QModelIndex root = session_.LineTreeModel().IndexOf(session.LineTree().Root());
    lineTree_->setCurrentIndex(root);
}

void MainWindow::ChapterTreeReady(const EstimateSession& session)
{
    chapterTree_->expandAll();
    const QModelIndex root = session_.ChapterTreeModel().IndexOf(session.ChapterTree().Root());
    chapterTree_->setCurrentIndex(root);
}

void MainWindow::Repaint()
{
    repaint();
}

}  // namespace ramiqo
