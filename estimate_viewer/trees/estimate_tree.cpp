#include "estimate_viewer/trees/estimate_tree.h"

namespace ramiqo {

QString BundlingText(const CufNode& bundling) {
    const char* code = bundling.AttributeRaw("CODE");
    const char* description = bundling.AttributeRaw("OMSCHRIJVING");
    if (code) {
        if (!description) return QString::fromUtf8(code);
        return QString::fromUtf8(code) + QLatin1Char(' ') + QString::fromUtf8(description);
    }
    // A bundling without a code still needs a name of its own; taking over the
    // text of the node before it would make the two trees point at the wrong node.
    if (description && *description) return QString::fromUtf8(description);
    return QString::fromUtf8(kBundlingWithoutName);
}

static QString LineText(const CufNode& line, int number) {
    QString text = QString::number(number).rightJustified(3, QLatin1Char('0'));
    const char* description = line.AttributeRaw("OMSCHRIJVING");
    // A line without a description is still a line to find in the tree.
    const QString caption = LineCaption(line.AttributeText("CODE"), description ? QString::fromUtf8(description) : QString());
    text += QLatin1String("   ");
    text += caption;
    return text;
}

QString TreeNode::Text() const {
    switch (kind_) {
        case Kind::Root: return tree_->RootText();
        case Kind::Bundling: return BundlingText(element_);
        case Kind::Line: return LineText(element_, number_);
    }
    return {};
}

ItemRecord TreeNode::Record() const {
    if (kind_ == Kind::Root) return {};
    return ReadItemRecord(element_, kind_ == Kind::Bundling, level_, tree_->Settings());
}

PBoomTreeNodeData TreeNode::Data() const {
    if (kind_ == Kind::Root) return nullptr;
    // Records are made when first asked for: a tree of 100,000 lines would
    // otherwise hold every attribute twice, once in the document and once here.
    if (!data_) data_ = GetArtikelData(Record());
    return data_.get();
}

void EstimateTree::Clear() {
    nodes_.clear();
    document_.reset();
    rootText_.clear();
}

void EstimateTree::Start(const QString& rootText, std::shared_ptr<CufDocument> document,
                         const RegionalSettings& settings) {
    Clear();
    document_ = std::move(document);
    settings_ = settings;
    rootText_ = rootText;
    TreeNode& root = nodes_.emplace_back();
    root.tree_ = this;
}

TreeNode* EstimateTree::AddBundling(TreeNode* parent, const CufNode& element, int level) {
    TreeNode& node = nodes_.emplace_back();
    node.tree_ = this;
    node.parent_ = parent;
    node.element_ = element;
    node.kind_ = TreeNode::Kind::Bundling;
    node.level_ = level;
    node.row_ = parent->ChildCount();
    parent->children_.push_back(&node);
    return &node;
}

TreeNode* EstimateTree::AddLine(TreeNode* parent, const CufNode& element, int number) {
    TreeNode& node = nodes_.emplace_back();
    node.tree_ = this;
    node.parent_ = parent;
    node.element_ = element;
    node.kind_ = TreeNode::Kind::Line;
    node.level_ = 10;
    node.number_ = number;
    node.row_ = parent->ChildCount();
    parent->children_.push_back(&node);
    return &node;
}

std::vector<const TreeNode*> EstimateTree::DepthFirst() const {
    std::vector<const TreeNode*> order;
    if (nodes_.empty()) return order;
    order.reserve(nodes_.size());
    std::vector<const TreeNode*> stack{&nodes_.front()};
    while (!stack.empty()) {
        const TreeNode* node = stack.back();
        stack.pop_back();
        order.push_back(node);
        for (auto it = node->Children().rbegin(); it != node->Children().rend(); ++it) stack.push_back(*it);
    }
    return order;
}

}  // namespace ramiqo
