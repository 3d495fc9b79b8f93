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
    void Load(const QStringList& lines, const LoadOptions& options);
    void Clear();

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

    ClassTree tree_;
};

}  // namespace tesloka
