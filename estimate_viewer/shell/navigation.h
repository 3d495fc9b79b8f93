#pragma once
// Moving through the estimate in the main window: clicks and keys in both
// trees, the word search, the node colours, the line basket buttons and the
// control-file poll. Kept apart from the window's layout code; the window
// creates one Navigation after its controls exist.

#include "estimate_viewer/export/control_files.h"
#include "estimate_viewer/export/line_basket.h"
#include "estimate_viewer/trees/tree_search.h"

#include <QObject>
#include <QVariant>

class QModelIndex;

namespace ramiqo {

class MainWindow;
class TreeNode;

// NodeAppearance: font and colour of a node in either tree, as model data
// roles (Qt::FontRole, Qt::ForegroundRole). Estimate lines keep the tree's
// normal font and colour (an invalid QVariant).
QVariant NodeAppearance(const TreeNode& node, int role);

class Navigation : public QObject {
    Q_OBJECT
public:
    explicit Navigation(MainWindow* window);

    // Another estimate is opened: the collected lines go.
    void EmptyBasket();
    // One tick of the control-file poll.
    void CheckControlFiles();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Chapter tree.
    void OnChapterClicked();  // click: steer the line tree, then render
    void FollowChapter();
    // Search box and "Zoek".
    void OnSearchTextChanged();
    void OnSearchEntered();  // Enter
    void OnSearchClicked();
    void FindNext();
    // Line basket.
    void CollectLine();                // "Verzamel regel" and a double click in the line tree
    void OnCopyBasketClicked();        // "Kopiëren "
    void OnCopyBuildingPartClicked();  // "Kopiëren bouwdeel"
    void WriteToBasket(bool wholeBuildingPart);
    void CopyBasketToClipboard();
    bool RefuseElement();
    void SelectLineNode(const TreeNode* node);
    void ShowBasketCount();

    MainWindow* window_;
    TreeSearch search_;
    LineBasket basket_;
    ControlFileNames controlFiles_;
};

}  // namespace ramiqo
