/*
 * Adapts a ClassTree to Qt's item model for one tree view, and the tree stays the only owner of
 * entries and check marks. Each index carries its node number as internal id, so index, parent and
 * data map straight back to tree nodes. Without a search the model uses the tree's own children
 * and rows. With one, ApplySearch rebuilds per-node lists of shown children and rows from the
 * tree's filter, and every load, clear or new query resets the views around that rebuild. Check
 * changes go through the tree, and NotifyChanged repaints each changed node that is shown before
 * emitting checksChanged.
 */
#include "class_tree_model.h"

namespace tesloka {

ClassTreeModel::ClassTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void ClassTreeModel::Load(const QStringList& lines, const LoadOptions& options)
{
    // The reset encloses both the tree's reload and the filter rebuild, so a view never asks for
    // rows while the nodes and the shown lists disagree.
    beginResetModel();
    tree_.Load(lines, options);
    ApplySearch();
    endResetModel();
}

void ClassTreeModel::Clear()
{
    beginResetModel();
    tree_.Clear();
    ApplySearch();
    endResetModel();
}

void ClassTreeModel::SetSearch(const QString& query)
{
    beginResetModel();
    query_ = query;
    ApplySearch();
    endResetModel();
}

void ClassTreeModel::ApplySearch()
{
    // An inactive filter means the query had no words: the shown lists are emptied, and
    // ShownChildren and IndexOf fall back to the tree's own children and rows.
    filter_ = tree_.Search(query_);
    if (!filter_.active) {
        shownChildren_.clear();
        shownTopLevel_.clear();
        shownRow_.clear();
        return;
    }
    const size_t count = static_cast<size_t>(tree_.size());
    shownChildren_.resize(count);
    for (auto& kids : shownChildren_)
        kids.clear();
    shownTopLevel_.clear();
    // Rows of hidden nodes stay -1; IsShown keeps IndexOf from ever reading them.
    shownRow_.assign(count, -1);
    // Each visible node is appended to its parent's list, so its shown row counts the visible
    // siblings with a lower node number; e.g. visible nodes 4 and 9 under parent 2 get rows 0 and
    // 1, and hidden node 7 is skipped.
    for (size_t i = 0; i < count; ++i) {
        if (!filter_.visible[i])
            continue;
        const int parent = tree_.node(static_cast<int>(i)).parent;
        std::vector<int>& siblings = parent < 0 ? shownTopLevel_ : shownChildren_[static_cast<size_t>(parent)];
        shownRow_[i] = static_cast<int>(siblings.size());
        siblings.push_back(static_cast<int>(i));
    }
}

bool ClassTreeModel::IsShown(int node) const
{
    if (node < 0 || node >= tree_.size())
        return false;
    // Without a search every node in range is shown.
    return !filter_.active || filter_.visible[static_cast<size_t>(node)];
}

const std::vector<int>& ClassTreeModel::ShownChildren(int node) const
{
    // -1 (the invalid index) stands for the invisible root, whose children are the top level.
    if (!filter_.active)
        return node < 0 ? tree_.topLevel() : tree_.node(node).children;
    return node < 0 ? shownTopLevel_ : shownChildren_[static_cast<size_t>(node)];
}

void ClassTreeModel::NotifyChanged(const std::vector<int>& nodes)
{
    // An empty list means no mark changed, so there is no repaint and no checksChanged.
    if (nodes.empty())
        return;
    for (int node : nodes) {
        // A node the search hides has no index to repaint.
        const QModelIndex i = IndexOf(node);
        if (i.isValid())
            emit dataChanged(i, i, {Qt::CheckStateRole});
    }
    // Emitted once per batch, after all repaints, so listeners such as the window's buttons read
    // the final marks.
    emit checksChanged();
}

void ClassTreeModel::SetChecked(int node, bool checked) { NotifyChanged(tree_.SetChecked(node, checked)); }

void ClassTreeModel::ClearChecks() { NotifyChanged(tree_.ClearChecks()); }

QString ClassTreeModel::CopySelection(bool ibis)
{
    std::vector<int> changed;
    QString text = tree_.CopySelection(ibis, &changed);
    NotifyChanged(changed);
    return text;
}

int ClassTreeModel::NodeOf(const QModelIndex& index) const
{
    // createIndex stored the node number as the internal id; -1 means the root.
    return index.isValid() ? static_cast<int>(index.internalId()) : -1;
}

QModelIndex ClassTreeModel::IndexOf(int node) const
{
    if (!IsShown(node))
        return {};
    const int row = filter_.active ? shownRow_[static_cast<size_t>(node)] : tree_.node(node).row;
    return createIndex(row, 0, static_cast<quintptr>(node));
}

QModelIndex ClassTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const std::vector<int>& siblings = ShownChildren(NodeOf(parent));
    if (row >= static_cast<int>(siblings.size()))
        return {};
    return createIndex(row, 0, static_cast<quintptr>(siblings[static_cast<size_t>(row)]));
}

QModelIndex ClassTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    // A top-level node's parent is -1, which IsShown rejects, so IndexOf yields the invalid root
    // index.
    return IndexOf(tree_.node(NodeOf(child)).parent);
}

int ClassTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children in this one-column model.
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(ShownChildren(NodeOf(parent)).size());
}

int ClassTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant ClassTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ClassTree::Node& n = tree_.node(NodeOf(index));
    switch (role) {
    case Qt::DisplayRole:
        return n.caption;
    case Qt::CheckStateRole:
        return n.checked ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool ClassTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    // Any value other than Qt::Checked unchecks; the tree then carries the change to the
    // ancestors.
    SetChecked(NodeOf(index), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags ClassTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No ItemIsEditable: the check mark is the only thing a view can change.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

}  // namespace tesloka
