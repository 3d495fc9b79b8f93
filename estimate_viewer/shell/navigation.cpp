/*
 * Navigation connects the main window's two trees, search box and basket buttons to what they do.
 * A click or a key in the chapter tree steers the line tree by searching its text, and moves in
 * the line tree render the document. The search keeps its position in search_, and the window's
 * searchFromTop_ flag is shared with the rest of the window. Basket actions go through basket_;
 * any BasketError is caught here and shown as an error dialog. CheckControlFiles handles one poll
 * of the files that calling programs write.
 */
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

// Shown when a search that has already found lines finds nothing further.
const char* const kNoMoreResults = "Geen verdere resultaten";

// Keys that move a tree's current item without any click signal, so they are handled on key
// release.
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

// Bundling levels 1 to 5 get a colour. Any other level gives an invalid QColor, which
// NodeAppearance turns into an empty QVariant.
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

QVariant NodeAppearance(const TreeNode& node, int role)
{
    // The roots carry no record: bold navy. Bundlings by level; lines as the tree draws them.
    const bool root = node.NodeKind() == TreeNode::Kind::Root;
    // Anything that is not a title is passed as level 0 and so gets an invalid colour. Example: a
    // title at level 2 gives teal text in bold, while a line gives an empty QVariant for every
    // role.
    const QColor colour = root ? QColor(0, 0, 128) : TitleColour(node.IsTitel() ? node.Level() : 0);
    if (!colour.isValid())
        return {};
    if (role == Qt::ForegroundRole)
        return colour;
    // Every node with a colour is also bold.
    if (role == Qt::FontRole) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    // Other roles, such as the display text, are left to the model.
    return {};
}

// Needs the window's files_, session_ and controls to exist already, since both are read and
// connected here.
Navigation::Navigation(MainWindow* window)
    : QObject(window), window_(window), basket_(window->files_.basketFile, window->session_.Settings()),
      controlFiles_{window->files_.stopFile, window->files_.searchFile}
{
    // The same hook serves both models, so a bundling looks the same in either tree.
    window_->session_.LineTreeModel().SetRoleHook(&NodeAppearance);
    window_->session_.ChapterTreeModel().SetRoleHook(&NodeAppearance);
    // Node pointers of the search index die with the tree they came from.
    connect(&window_->session_.LineTreeModel(), &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { search_.TreeChanged(); });

    connect(window_->chapterTree_, &QTreeView::clicked, this, &Navigation::OnChapterClicked);
    // Collapsing a branch in the line tree renders the document again.
    connect(window_->lineTree_, &QTreeView::collapsed, window_, &MainWindow::ShowDocument);
    connect(window_->lineTree_, &QTreeView::doubleClicked, this, &Navigation::CollectLine);
    // All three filters end in eventFilter, which tells the widgets apart by `watched`.
    window_->lineTree_->installEventFilter(this);
    window_->chapterTree_->installEventFilter(this);
    window_->searchEdit_->installEventFilter(this);

    connect(window_->searchEdit_, &QLineEdit::textChanged, this, &Navigation::OnSearchTextChanged);
    connect(window_->searchEdit_, &QLineEdit::returnPressed, this, &Navigation::OnSearchEntered);
    connect(window_->searchButton_, &QPushButton::clicked, this, &Navigation::OnSearchClicked);

    connect(window_->collectLineButton_, &QPushButton::clicked, this, &Navigation::CollectLine);
    connect(window_->copyBasketButton_, &QPushButton::clicked, this, &Navigation::OnCopyBasketClicked);
    connect(window_->copyBuildingPartButton_, &QPushButton::clicked, this, &Navigation::OnCopyBuildingPartClicked);
}

bool Navigation::eventFilter(QObject* watched, QEvent* event)
{
    // Key release is used so that the tree has already moved its current item.
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == window_->chapterTree_ && IsNavigationKey(key)) {
            // The line tree and the document do not follow the chapter tree's keyboard.
            window_->collectLineButton_->setEnabled(false);
            window_->copyBuildingPartButton_->setEnabled(false);
        } else if (watched == window_->lineTree_ && IsNavigationKey(key)) {
            // The current line changed by keyboard, so the document shows that line.
            window_->ShowDocument();
        } else if ((watched == window_->lineTree_ || watched == window_->searchEdit_) && key == Qt::Key_F3) {
            // F3 goes on to the next hit, whether the focus is in the line tree or in the search
            // box.
            FindNext();
        }
    }
    // No event is consumed, so the widgets still get every key.
    return QObject::eventFilter(watched, event);
}

// The buttons that act on the selected line are turned off before the line tree is moved and the
// document is rendered.
void Navigation::OnChapterClicked()
{
    window_->collectLineButton_->setEnabled(false);
    window_->copyBuildingPartButton_->setEnabled(false);
    FollowChapter();
    window_->ShowDocument();
}

void Navigation::SelectLineNode(const TreeNode* node)
{
    // A node the line model does not hold, including null, gives an invalid index, and then
    // nothing is selected.
    const QModelIndex index = window_->session_.LineTreeModel().IndexOf(node);
    if (!index.isValid())
        return;
    // Open the branch so that the node is visible, also inside collapsed parts.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        window_->lineTree_->expand(p);
    // The parents are expanded first so that scrollTo can reach the row.
    window_->lineTree_->setCurrentIndex(index);
    window_->lineTree_->scrollTo(index);
    window_->lineTree_->setFocus();
}

void Navigation::FollowChapter()
{
    // Null when the chapter tree has no current item.
    const TreeNode* chapter = window_->session_.ChapterTreeModel().NodeAt(window_->chapterTree_->currentIndex());
    if (!chapter)
        return;
    // Jumps to the first node of the line tree whose text contains the chapter's text. When no
    // node matches, the line tree stays where it is.
    if (const TreeNode* found = search_.FirstContaining(window_->session_.LineTree(), chapter->Text()))
        SelectLineNode(found);
}

void Navigation::OnSearchTextChanged()
{
    // New text starts the search again from the top of the tree.
    search_.SetSearch();
    window_->searchFromTop_ = true;
}

void Navigation::FindNext()
{
    // The window's flag may have been set elsewhere (a new file).
    if (window_->searchFromTop_)
        search_.SetSearch();
    // Must be read before ResetSearch replaces the flag. Example: the first F3 with the flag true
    // gives continuing false, so a miss shows kNoResult. After a hit, if ResetSearch returned
    // false, a later miss shows kNoMoreResults.
    const bool continuing = !window_->searchFromTop_;
    const TreeNode* found =
        search_.FindNext(window_->session_.LineTree(), window_->searchEdit_->text(), window_->SelectedLine());
    // search_ decides whether the next call starts at the top again.
    window_->searchFromTop_ = search_.ResetSearch();
    if (found) {
        SelectLineNode(found);
        // The user looks for the line's data, not just its place in the tree.
        window_->ShowDocument();
    } else {
        // After earlier hits the search has not failed: it has reached the end.
        common::ShowInformation(window_, QString::fromUtf8(continuing ? kNoMoreResults : kNoResult));
    }
}

void Navigation::OnSearchEntered()
{
    // The open button is off only while the search runs. The collect and copy buttons stay off
    // after it.
    window_->openFileButton_->setEnabled(false);
    window_->collectLineButton_->setEnabled(false);
    window_->copyBuildingPartButton_->setEnabled(false);
    FindNext();
    window_->openFileButton_->setEnabled(true);
}

void Navigation::OnSearchClicked()
{
    FindNext();
    // Schedules a repaint of the window after the search.
    window_->update();
}

// Returns true after showing the warning when the session holds an element. Every basket action
// stops on true.
bool Navigation::RefuseElement()
{
    if (!window_->session_.IsElement())
        return false;
    common::ShowWarning(window_, window_->elementNotice_, QString::fromUtf8(kElementWarningCaption));
    return true;
}

void Navigation::ShowBasketCount()
{
    // Keeps the window's count and the collect button's caption in step with the basket.
    window_->basketCount_ = basket_.Counter();
    window_->collectLineButton_->setText(CollectCaption(basket_.Counter()));
}

void Navigation::CollectLine()
{
    if (RefuseElement())
        return;
    WriteToBasket(false);
}

void Navigation::OnCopyBasketClicked()
{
    if (RefuseElement())
        return;
    CopyBasketToClipboard();
}

void Navigation::OnCopyBuildingPartClicked()
{
    if (RefuseElement())
        return;
    WriteToBasket(true);
}

// A single line is added to the basket, and the count and the copy button are updated; the
// clipboard is not touched. A whole building part is written and then copied straight to the
// clipboard, which also empties the basket.
void Navigation::WriteToBasket(bool wholeBuildingPart)
{
    const TreeNode* node = window_->SelectedLine();
    // With no selection, a null record is passed on to the basket.
    const PBoomTreeNodeData record = node ? node->Data() : nullptr;
    const bool header = window_->exportHeaderCheck_->isChecked();
    try {
        if (!wholeBuildingPart) {
            // False means nothing was added, so the count and the buttons stay as they are.
            if (!basket_.CollectLine(record, header))
                return;
            ShowBasketCount();
            window_->copyBasketButton_->setEnabled(true);
            return;
        }
        // partLines_: the lines the page of this building part listed when it was rendered.
        if (!basket_.WriteBuildingPart(record, window_->partLines_, header))
            return;
        window_->basketCount_ = basket_.Counter();
    } catch (const BasketError& error) {
        common::ShowError(window_, QString::fromStdString(error.what()));
        return;
    }
    // Reached only on the building-part path, after a successful write.
    CopyBasketToClipboard();
}

// Nothing happens, and no message is shown, when the basket gives no text. The basket is emptied
// only after the clipboard has been set, so a failure while building the text leaves the collected
// lines in place.
void Navigation::CopyBasketToClipboard()
{
    try {
        const std::optional<QString> text = basket_.ClipboardText();
        if (!text)
            return;
        QApplication::clipboard()->setText(*text);
        basket_.Discard();
    } catch (const BasketError& error) {
        common::ShowError(window_, QString::fromStdString(error.what()));
        return;
    }
    common::ShowInformation(window_, QString::fromUtf8(kBasketOnClipboard));
    // The copy button turns off only after a successful copy.
    window_->copyBasketButton_->setEnabled(false);
}

// Used when another estimate is opened. It resets the basket, the count caption and the copy
// button.
void Navigation::EmptyBasket()
{
    basket_.Discard();
    basket_.ResetWhenGone();
    ShowBasketCount();
    window_->copyBasketButton_->setEnabled(false);
}

// Checks in a fixed order: stop first, then a basket whose file has gone, then the search words. A
// stop closes the window and skips the rest.
void Navigation::CheckControlFiles()
{
    const ControlPoll poll = PollControlFiles(controlFiles_);
    if (poll.stop) {
        // Closing saves the settings and deletes the working files; the stop file stays.
        window_->close();
        return;
    }
    // The caption is refreshed only when the basket actually reset.
    if (basket_.ResetWhenGone())
        ShowBasketCount();
    if (!poll.searchText)
        return;
    window_->searchEdit_->setText(*poll.searchText);
    OnSearchTextChanged();  // also when the text was already there
    window_->openFileButton_->setEnabled(false);
    window_->collectLineButton_->setEnabled(false);
    window_->copyBuildingPartButton_->setEnabled(false);
    // repaint paints at once, so each button state is drawn without waiting for the event loop.
    window_->repaint();
    window_->openFileButton_->setEnabled(true);
    window_->repaint();
}

}  // namespace ramiqo
