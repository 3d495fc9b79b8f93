#include "navigation.h"

#include "main_window.h"
#include "common/dialogs.h"
#include "estimate_viewer/export/project_export.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace ramiqo {

namespace {

const char* const kNoMoreResults = "Geen verdere resultaten";

bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

QColor TitleColour(int level)
{
    switch (level) {
    case 1: return QColor(0, 128, 0);     // green
    case 2: return QColor(0, 128, 128);   // teal
    case 3: return QColor(128, 0, 128);   // purple
    case 4: return QColor(128, 0, 0);     // maroon
    case 5: return QColor(128, 0, 128);   // purple again, as level 3
    default: return {};
    }
}

}  // namespace

QVariant SetItemColor(const TreeNode& node, int role)
{
    // The roots carry no record: bold navy. Bundlings by level; lines as the tree draws them.
    const bool root = node.NodeKind() == TreeNode::Kind::Root;
    const QColor colour = root ? QColor(0, 0, 128) : TitleColour(node.IsTitel() ? node.Level() : 0);
    if (!colour.isValid())
        return {};
    if (role == Qt::ForegroundRole)
        return colour;
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return {};
}

TNavigation::TNavigation(TMainForm* form)
    : QObject(form), form_(form), basket_(form->basketFile, form->Session.Settings()),
      controlFiles_{form->_StopFile, form->_SearchFile}
{
    form_->Session.LineTreeModel().SetRoleHook(&SetItemColor);
    form_->Session.ChapterTreeModel().SetRoleHook(&SetItemColor);
    // Node pointers of the search index die with the tree they came from.
    connect(&form_->Session.LineTreeModel(), &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { search_.TreeChanged(); });

    connect(form_->TreeView2, &QTreeView::clicked, this, &TNavigation::SetTreeview1);
    connect(form_->TreeView1, &QTreeView::collapsed, form_, &TMainForm::ShowDocument);
    connect(form_->TreeView1, &QTreeView::doubleClicked, this, &TNavigation::SelectRegel);
    form_->TreeView1->installEventFilter(this);
    form_->TreeView2->installEventFilter(this);
    form_->Edit2->installEventFilter(this);

    connect(form_->Edit2, &QLineEdit::textChanged, this, &TNavigation::SetSearch);
    connect(form_->Edit2, &QLineEdit::returnPressed, this, &TNavigation::SearchFromEdit);
    connect(form_->Button2, &QPushButton::clicked, this, &TNavigation::Button2Click);

    connect(form_->Button3, &QPushButton::clicked, this, &TNavigation::SelectRegel);
    connect(form_->Button4, &QPushButton::clicked, this, &TNavigation::Button4Click);
    connect(form_->Button6, &QPushButton::clicked, this, &TNavigation::Button6Click);
}

bool TNavigation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == form_->TreeView2 && IsNavigationKey(key)) {
            // The line tree and the document do not follow the chapter tree's keyboard.
            form_->Button3->setEnabled(false);
            form_->Button6->setEnabled(false);
        } else if (watched == form_->TreeView1 && IsNavigationKey(key)) {
            form_->ShowDocument();
        } else if ((watched == form_->TreeView1 || watched == form_->Edit2) && key == Qt::Key_F3) {
            FindNext();
        }
    }
    return QObject::eventFilter(watched, event);
}

void TNavigation::SetTreeview1()
{
    form_->Button3->setEnabled(false);
    form_->Button6->setEnabled(false);
    SelectTreeView1();
    form_->ShowDocument();
}

void TNavigation::SelectLineNode(const TreeNode* node)
{
    const QModelIndex index = form_->Session.LineTreeModel().IndexOf(node);
    if (!index.isValid())
        return;
    // Open the branch so that the node is visible, also inside collapsed parts.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        form_->TreeView1->expand(p);
    form_->TreeView1->setCurrentIndex(index);
    form_->TreeView1->scrollTo(index);
    form_->TreeView1->setFocus();
}

void TNavigation::SelectTreeView1()
{
    const TreeNode* chapter = form_->Session.ChapterTreeModel().NodeAt(form_->TreeView2->currentIndex());
    if (!chapter)
        return;
    if (const TreeNode* found = search_.FirstContaining(form_->Session.LineTree(), chapter->Text()))
        SelectLineNode(found);
}

void TNavigation::SetSearch()
{
    search_.SetSearch();
    form_->_ResetSearch = true;
}

void TNavigation::FindNext()
{
    // The window's flag may have been set elsewhere (a new file).
    if (form_->_ResetSearch)
        search_.SetSearch();
    const bool continuing = !form_->_ResetSearch;
    const TreeNode* found =
        search_.FindNext(form_->Session.LineTree(), form_->Edit2->text(), form_->SelectedLine());
    form_->_ResetSearch = search_.ResetSearch();
    if (found) {
        SelectLineNode(found);
        // The user looks for the line's data, not just its place in the tree.
        form_->ShowDocument();
    } else {
        // After earlier hits the search has not failed: it has reached the end.
        common::ShowInformation(form_, QString::fromUtf8(continuing ? kNoMoreResults : kNoResult));
    }
}

void TNavigation::SearchFromEdit()
{
    form_->Button1->setEnabled(false);
    form_->Button3->setEnabled(false);
    form_->Button6->setEnabled(false);
    FindNext();
    form_->Button1->setEnabled(true);
}

void TNavigation::Button2Click()
{
    FindNext();
    form_->update();
}

bool TNavigation::RefuseElement()
{
    if (!form_->Session.IsElement())
        return false;
    common::ShowWarning(form_, form_->Elementinfostring, QString::fromUtf8(kElementWarningCaption));
    return true;
}

void TNavigation::ShowBasketCount()
{
    form_->_BasketCounter = basket_.Counter();
    form_->Button3->setText(CollectCaption(basket_.Counter()));
}

void TNavigation::SelectRegel()
{
    if (RefuseElement())
        return;
    Write2Csv(false);
}

void TNavigation::Button4Click()
{
    if (RefuseElement())
        return;
    Write2Clip();
}

void TNavigation::Button6Click()
{
    if (RefuseElement())
        return;
    Write2Csv(true);
}

void TNavigation::Write2Csv(bool DoBouwdeel)
{
    const TreeNode* node = form_->SelectedLine();
    const PBoomTreeNodeData record = node ? node->Data() : nullptr;
    const bool header = form_->CheckBox2->isChecked();
    try {
        if (!DoBouwdeel) {
            if (!basket_.CollectLine(record, header))
                return;
            ShowBasketCount();
            form_->Button4->setEnabled(true);
            return;
        }
        // _PostRegels: the lines the page of this building part listed when it was rendered.
        if (!basket_.WriteBuildingPart(record, form_->_PostRegels, header))
            return;
        form_->_BasketCounter = basket_.Counter();
    } catch (const BasketError& error) {
        common::ShowError(form_, QString::fromStdString(error.what()));
        return;
    }
    Write2Clip();
}

void TNavigation::Write2Clip()
{
    try {
        const std::optional<QString> text = basket_.ClipboardText();
        if (!text)
            return;
        QApplication::clipboard()->setText(*text);
        basket_.Discard();
    } catch (const BasketError& error) {
        common::ShowError(form_, QString::fromStdString(error.what()));
        return;
    }
    common::ShowInformation(form_, QString::fromUtf8(kBasketOnClipboard));
    form_->Button4->setEnabled(false);
}

void TNavigation::EmptyBasket()
{
    basket_.Discard();
    basket_.ResetWhenGone();
    ShowBasketCount();
    form_->Button4->setEnabled(false);
}

void TNavigation::CheckMorvel()
{
    const ControlPoll poll = PollControlFiles(controlFiles_);
    if (poll.stop) {
        // Closing saves the settings and deletes the working files; the stop file stays.
        form_->close();
        return;
    }
    if (basket_.ResetWhenGone())
        ShowBasketCount();
    if (!poll.searchText)
        return;
    form_->Edit2->setText(*poll.searchText);
    SetSearch();  // also when the text was already there
    form_->Button1->setEnabled(false);
    form_->Button3->setEnabled(false);
    form_->Button6->setEnabled(false);
    form_->repaint();
    form_->Button1->setEnabled(true);
    form_->repaint();
}

}  // namespace ramiqo
