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

TWaitForm* TMainForm::EnsureWaitForm()
{
    if (!WaitForm) WaitForm = new TWaitForm(this);
    if (!WaitForm->property("cancelConnected").toBool()) {
        connect(WaitForm, &TWaitForm::CancelRequested, this, &TMainForm::RequestCancel);
        WaitForm->setProperty("cancelConnected", true);
    }
    return WaitForm;
}

void TMainForm::ClearTrees()
{
    // The session still holds the old trees until the next pass; the views let go now.
    Session.LineTreeModel().SetTree(nullptr);
    Session.ChapterTreeModel().SetTree(nullptr);
}

void TMainForm::ClearElementFlag()
{
    Session.ForgetElement();
}

void TMainForm::SelectLevelAfterLoad()
{
    if (Session.ChapterDepth() - 1 < ComboBox1->count()) ComboBox1->setCurrentIndex(Session.ChapterDepth() - 1);
}

void TMainForm::LoadDisplayPass()
{
    if (busy_) return;
    // Lines collected from another estimate do not belong with this one.
    if (!shownFile_.isEmpty() && Session.CurrentFile() != shownFile_) Navigation->EmptyBasket();
    Session.LineTreeModel().SetTree(&Session.LineTree());
    Session.ChapterTreeModel().SetTree(&Session.ChapterTree());
    BeginWork(QString());
    const bool shown = Session.RunPass(false, nullptr, this);
    EndWork();
    if (!Session.CurrentFile().isEmpty()) shownFile_ = Session.CurrentFile();
    if (shown) RememberFile(Session.CurrentFile());
}

void TMainForm::LoadXMLBoom()
{
    Session.BuildChapterTree(this);
    if (!TreeView2->model()->hasChildren()) return;
    emit estimateShown();
}

void TMainForm::SetNivo(int index)
{
    Session.ChooseChapterDepth(index, this);
}

void TMainForm::ShowWaitWindow(const QString& text)
{
    TWaitForm* wait = EnsureWaitForm();
    wait->SetText(workText_.isEmpty() ? text : workText_);
    wait->SetProgress(0, 0);
    // Only work started through BeginWork listens for "Annuleren".
    wait->SetCancellable(busy_);
    wait->CentreOnOwner();
    wait->show();
    wait->repaint();
}

void TMainForm::CloseWaitWindow()
{
    if (WaitForm) WaitForm->hide();
}

void TMainForm::SetMainWindowEnabled(bool enabled)
{
    // The wait window is a child window: disabling the whole main window would grey it too.
    centralWidget()->setEnabled(enabled);
    StatusBar1->setEnabled(enabled);
}

void TMainForm::SetStatusText(const QString& text)
{
    SetStatusText(0, text);
    StatusBar1->repaint();
}

void TMainForm::ShowRefusal(const QString& message)
{
    common::ShowInformation(this, message);
}

void TMainForm::ShowReadingNote(const QString& note)
{
    // The middle panel, so the ready text in the first one stays as it is.
    SetStatusText(1, note);
}

void TMainForm::SetExportButtonsEnabled(bool enabled)
{
    EnableEstimateFunctions(enabled);
    SetAnalysisEnabled(enabled);
}

void TMainForm::SetLoadingPanelVisible(bool visible)
{
    Panel3->setVisible(visible);
    auto* stack = static_cast<QStackedLayout*>(Panel6->layout());
    stack->setCurrentWidget(visible ? static_cast<QWidget*>(Panel3) : TreeView1);
}

void TMainForm::SetFileNameText(const QString& text)
{
    Edit1->setText(text);
}

void TMainForm::LevelListChanged(const EstimateSession& session)
{
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(session.LevelEntries());
    ComboBox1->setPlaceholderText(session.LevelListText());
    ComboBox1->setCurrentIndex(session.LevelIndex());
    ComboBox1->repaint();
}

void TMainForm::LineTreeReady(const EstimateSession& session)
{
    TreeView1->expandAll();
    const QModelIndex root = Session.LineTreeModel().IndexOf(session.LineTree().Root());
    TreeView1->setCurrentIndex(root);
}

void TMainForm::ChapterTreeReady(const EstimateSession& session)
{
    TreeView2->expandAll();
    const QModelIndex root = Session.ChapterTreeModel().IndexOf(session.ChapterTree().Root());
    TreeView2->setCurrentIndex(root);
}

void TMainForm::Repaint()
{
    repaint();
}

}  // namespace ramiqo
