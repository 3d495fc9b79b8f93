/*
 * Presents an EstimateTree to Qt views as a single top-level root row, each index carrying its
 * TreeNode as the internal pointer. While rebuilding_ is set the model reports no rows and no
 * indexes, so views never reach nodes of a tree being cleared or rebuilt. BeginRebuild and
 * EndRebuild wrap one model reset and ignore repeated calls. data serves the node text for
 * display, the node's address for NodeRole, then the mark hook, then the general hook.
 */
#include "estimate_viewer/trees/tree_model.h"

namespace ramiqo {

void EstimateTreeModel::SetTree(const EstimateTree* tree) {
    beginResetModel();
    tree_ = tree;
    endResetModel();
}

void EstimateTreeModel::BeginRebuild() {
    // A second BeginRebuild is ignored, so each beginResetModel is matched by exactly one
    // endResetModel.
    if (rebuilding_) return;
    beginResetModel();
    rebuilding_ = true;
}

void EstimateTreeModel::EndRebuild() {
    if (!rebuilding_) return;
    // The flag is cleared first, so views querying during endResetModel already see the rows.
    rebuilding_ = false;
    endResetModel();
}

void EstimateTreeModel::RefreshAll() {
    // Views repaint what they show; no node moves, so persistent indexes stay.
    if (rowCount() == 0) return;
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

const TreeNode* EstimateTreeModel::NodeAt(const QModelIndex& index) const {
    if (!index.isValid() || rebuilding_) return nullptr;
    return static_cast<const TreeNode*>(index.internalPointer());
}

QModelIndex EstimateTreeModel::IndexOf(const TreeNode* node) const {
    if (!node || rebuilding_) return {};
    // The row comes from the node itself, so no search among the parent's children is needed.
    return createIndex(node->Row(), 0, const_cast<TreeNode*>(node));
}

QModelIndex EstimateTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0 || rebuilding_ || !tree_ || tree_->IsEmpty()) return {};
    // The root is the only top-level row.
    if (!parent.isValid()) return row == 0 ? IndexOf(tree_->Root()) : QModelIndex();
    const TreeNode* p = NodeAt(parent);
    if (!p || row >= p->ChildCount()) return {};
    return IndexOf(p->Child(row));
}

QModelIndex EstimateTreeModel::parent(const QModelIndex& child) const {
    const TreeNode* node = NodeAt(child);
    if (!node || !node->Parent()) return {};
    return IndexOf(node->Parent());
}

int EstimateTreeModel::rowCount(const QModelIndex& parent) const {
    if (rebuilding_ || !tree_ || tree_->IsEmpty()) return 0;
    if (!parent.isValid()) return 1;
    if (parent.column() != 0) return 0;
    const TreeNode* node = NodeAt(parent);
    return node ? node->ChildCount() : 0;
}

int EstimateTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool EstimateTreeModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant EstimateTreeModel::data(const QModelIndex& index, int role) const {
    const TreeNode* node = NodeAt(index);
    if (!node) return {};
    if (role == Qt::DisplayRole) return node->Text();
    // NodeRole hands out the node's address as an integer.
    if (role == NodeRole) return QVariant::fromValue(reinterpret_cast<quintptr>(node));
    if (markHook_) {
        // An invalid mark falls through to the general hook.
        QVariant mark = markHook_(*node, role);
        if (mark.isValid()) return mark;
    }
    if (hook_) return hook_(*node, role);
    return {};
}

}  // namespace ramiqo
