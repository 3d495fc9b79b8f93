#pragma once
// Qt model/view adapter over an EstimateTree: one column, the node text as
// display role, the node itself under NodeRole. Texts are made only for the
// rows a view asks for, so 100,000 nodes cost nothing until shown.

#include "estimate_viewer/trees/estimate_tree.h"

#include <QAbstractItemModel>

#include <functional>

namespace ramiqo {

class EstimateTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // Qt::UserRole + 1: a `const TreeNode*` in a QVariant (via quintptr).
    static constexpr int NodeRole = Qt::UserRole + 1;

    explicit EstimateTreeModel(QObject* parent = nullptr) : QAbstractItemModel(parent) {}

    // The tree shown; nullptr shows nothing. Call BeginRebuild before the tree is
    // cleared or rebuilt and EndRebuild after, so views never see stale nodes.
    void SetTree(const EstimateTree* tree);
    void BeginRebuild();
    void EndRebuild();

    // Extra roles (colours, fonts) answered by the window without subclassing.
    using RoleHook = std::function<QVariant(const TreeNode& node, int role)>;
    void SetRoleHook(RoleHook hook) { hook_ = std::move(hook); }
    // Marks laid over those answers (the estimate check, a comparison): asked
    // first, the role hook only where the mark hook answers nothing.
    void SetMarkHook(RoleHook hook) { markHook_ = std::move(hook); }
    // Tells the views that the hook's answers changed (e.g. new colours).
    void RefreshAll();

    const TreeNode* NodeAt(const QModelIndex& index) const;
    QModelIndex IndexOf(const TreeNode* node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;

private:
    const EstimateTree* tree_ = nullptr;
    bool rebuilding_ = false;
    RoleHook hook_;
    RoleHook markHook_;
};

}  // namespace ramiqo
