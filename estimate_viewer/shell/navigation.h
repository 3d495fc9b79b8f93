#pragma once
// Moving through the estimate in the main window: clicks and keys in both
// trees, the word search, the node colours, the line basket buttons and the
// control-file poll. Kept apart from the window's layout code; the window
// creates one TNavigation after its controls exist.

#include "estimate_viewer/export/control_files.h"
#include "estimate_viewer/export/line_basket.h"
#include "estimate_viewer/trees/tree_search.h"

#include <QObject>
#include <QVariant>

class QModelIndex;

namespace ramiqo {

class TMainForm;
class TreeNode;

// SetItemColor: font and colour of a node in either tree, as model data
// roles (Qt::FontRole, Qt::ForegroundRole). Estimate lines keep the tree's
// normal font and colour (an invalid QVariant).
QVariant SetItemColor(const TreeNode& node, int role);

class TNavigation : public QObject {
    Q_OBJECT
public:
    explicit TNavigation(TMainForm* form);

    TreeSearch& Search() { return search_; }
    LineBasket& Basket() { return basket_; }

public slots:
    // Chapter tree.
    void SetTreeview1();    // click: steer the line tree, then render
    void SelectTreeView1();
    // Search box and "Zoek".
    void SetSearch();       // text changed
    void SearchFromEdit();  // Enter
    void Button2Click();
    void FindNext();
    // Line basket.
    void SelectRegel();     // Button3 and double click in the line tree
    void Button4Click();    // copy the basket
    void Button6Click();    // copy the building part
    // Another estimate is opened: the collected lines go.
    void EmptyBasket();
    // One tick of the control-file poll.
    void CheckMorvel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Write2Csv(bool DoBouwdeel);
    void Write2Clip();
    bool RefuseElement();
    void SelectLineNode(const TreeNode* node);
    void ShowBasketCount();

    TMainForm* form_;
    TreeSearch search_;
    LineBasket basket_;
    ControlFileNames controlFiles_;
};

}  // namespace ramiqo
