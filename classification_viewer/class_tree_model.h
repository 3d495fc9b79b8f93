#pragma once
// Item model over a ClassTree for the window's tree view: one column with the
// caption and a check box per node. Check changes go through the tree, so the
// view shows the propagation to ancestors at once.

#include "class_tree.h"

#include <QAbstractItemModel>

namespace tesloka {

class ClassTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit ClassTreeModel(QObject* parent = nullptr);

    const ClassTree& tree() const { return tree_; }
    // Replaces the whole tree (a reload): views reset, no check mark survives.
    // The search in force applies to the new tree as well.
    void Load(const QStringList& lines, const LoadOptions& options);
    void Clear();

    // Shows only what the search for `query` keeps (all entries for an empty
    // query). Views reset; check marks stay, as they belong to the tree.
    void SetSearch(const QString& query);
    QString search() const { return query_; }
    bool searching() const { return filter_.active; }
    int searchHits() const { return filter_.hits; }
    // The ancestors of the hits, which a view shows expanded; parents first.
    const std::vector<int>& searchExpanded() const { return filter_.expanded; }
    bool IsShown(int node) const;

    void SetChecked(int node, bool checked);
    void ClearChecks();
    // Text of the checked entries in tree order, unchecking them; empty if none.
    QString CopySelection(bool ibis);

    int NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(int node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // Some node's mark changed, by the user or by the program.
    void checksChanged();

private:
    void NotifyChanged(const std::vector<int>& nodes);
    void ApplySearch();
    const std::vector<int>& ShownChildren(int node) const;

    ClassTree tree_;
    QString query_;
    ClassTree::Filter filter_;
    // While searching: the shown children of each node and of the top level,
    // and each shown node's row among them.
    std::vector<std::vector<int>> shownChildren_;
    std::vector<int> shownTopLevel_;
    std::vector<int> shownRow_;
};

}  // namespace tesloka
