#pragma once
// The line tree and the chapter tree without widgets: nodes with a text and,
// for bundlings and lines, the record read from the file.

#include "estimate_viewer/cuf/cuf_document.h"
#include "estimate_viewer/cuf/records.h"
#include "estimate_viewer/cuf/regional_settings.h"

#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace ramiqo {

class EstimateTree;

// Root texts of the two trees; the detail page recognises the project node by its text.
inline constexpr const char* kLineTreeRoot = "Begroting - Projectgegevens en totalen";
inline constexpr const char* kChapterTreeRoot = "Zoekboom";

// Text of a bundling in both trees: "CODE OMSCHRIJVING"; the code alone when
// it has no description; without a code its description, or a placeholder.
QString BundlingText(const CufNode& bundling);
inline constexpr const char* kBundlingWithoutName = "(bundeling zonder code en omschrijving)";

class TreeNode {
public:
    enum class Kind { Root, Bundling, Line };

    Kind NodeKind() const { return kind_; }
    bool IsTitel() const { return kind_ == Kind::Bundling; }
    // Bundling level 1..5; 10 for a line; 0 for the root.
    int Level() const { return level_; }
    // Line number within its numbering run (lines only; 0 otherwise).
    int Number() const { return number_; }

    // The node's text as the tree shows it. Built on demand from the file.
    QString Text() const;

    // The record (nullptr for the root). Made on first use and kept by the
    // node: the pointer stays valid as long as the tree is not rebuilt.
    PBoomTreeNodeData Data() const;
    // A fresh copy of the record, without keeping it in the node.
    ItemRecord Record() const;

    // The element this node was read from (null for the root).
    CufNode Element() const { return element_; }

    const TreeNode* Parent() const { return parent_; }
    int Row() const { return row_; }  // index among the parent's children
    int ChildCount() const { return static_cast<int>(children_.size()); }
    const TreeNode* Child(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<TreeNode*>& Children() const { return children_; }

private:
    friend class EstimateTree;
    const EstimateTree* tree_ = nullptr;
    TreeNode* parent_ = nullptr;
    std::vector<TreeNode*> children_;
    CufNode element_;
    mutable std::unique_ptr<ItemRecord> data_;
    Kind kind_ = Kind::Root;
    int level_ = 0;
    int number_ = 0;
    int row_ = 0;
};

// A tree of nodes in document order. Keeps the document alive that its nodes
// were read from. Nodes never move once added.
class EstimateTree {
public:
    EstimateTree() = default;
    EstimateTree(const EstimateTree&) = delete;
    EstimateTree& operator=(const EstimateTree&) = delete;

    void Clear();
    bool IsEmpty() const { return nodes_.empty(); }
    const TreeNode* Root() const { return nodes_.empty() ? nullptr : &nodes_.front(); }
    size_t NodeCount() const { return nodes_.size(); }

    // Building (used by the loading pass and the chapter tree's build).
    void Start(const QString& rootText, std::shared_ptr<CufDocument> document,
               const RegionalSettings& settings);
    TreeNode* AddBundling(TreeNode* parent, const CufNode& element, int level);
    TreeNode* AddLine(TreeNode* parent, const CufNode& element, int number);
    TreeNode* MutableRoot() { return nodes_.empty() ? nullptr : &nodes_.front(); }

    // Depth-first order, root first: the order `ramiqo-cli tree` lists them.
    std::vector<const TreeNode*> DepthFirst() const;

    const RegionalSettings& Settings() const { return settings_; }
    const QString& RootText() const { return rootText_; }

private:
    std::deque<TreeNode> nodes_;
    std::shared_ptr<CufDocument> document_;
    RegionalSettings settings_;
    QString rootText_;
};

}  // namespace ramiqo
