#include "estimate_viewer/trees/tree_search.h"

#include <QStringMatcher>

#include <algorithm>

namespace ramiqo {

SearchWords SplitSearchWords(const QString& searchText)
{
    const QString text = searchText.left(kSearchTextLimit);
    SearchWords words;
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    if (space < 0) {
        words.first = text;
        return words;
    }
    words.first = text.left(space);
    const QString rest = text.mid(space + 1);
    const qsizetype next = rest.indexOf(QLatin1Char(' '));
    words.second = next < 0 ? rest : rest.left(next);
    return words;
}

QString SearchKey(const QString& text, const QLocale& locale)
{
    return locale.toUpper(text);
}

TreeSearchIndex::TreeSearchIndex(const EstimateTree& tree, const QLocale& locale)
    : nodes_(tree.DepthFirst())
{
    QString all;
    for (const TreeNode* node : nodes_) {
        all += node->Text();
        all += QChar(0);
    }
    // One conversion of the whole text instead of one per node; upper case
    // may change lengths (sharp s), so the starts are found afterwards.
    keys_ = SearchKey(all, locale);
    starts_.reserve(nodes_.size() + 1);
    starts_.push_back(0);
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        if (keys_.at(i).isNull())
            starts_.push_back(i + 1);
    }
    // A conversion that lost or added a NUL would misplace every node after
    // it; fall back to converting node by node.
    if (starts_.size() != nodes_.size() + 1) {
        keys_.clear();
        starts_.assign(1, 0);
        for (const TreeNode* node : nodes_) {
            QString key = SearchKey(node->Text(), locale);
            key.remove(QChar(0));
            keys_ += key;
            keys_ += QChar(0);
            starts_.push_back(keys_.size());
        }
    }
}

qsizetype TreeSearchIndex::PositionOf(const TreeNode* node) const
{
    const auto found = std::find(nodes_.begin(), nodes_.end(), node);
    return found == nodes_.end() ? -1 : found - nodes_.begin();
}

QStringView TreeSearchIndex::KeyAt(size_t position) const
{
    return QStringView(keys_).mid(starts_[position], starts_[position + 1] - starts_[position] - 1);
}

qsizetype TreeSearchIndex::FindFrom(size_t from, const QString& first, const QString& second) const
{
    if (first.isEmpty() || from >= nodes_.size())
        return -1;
    const QStringView all(keys_);
    const QStringMatcher matcher(first);  // skip table made once per step, not per node
    qsizetype at = starts_[from];
    while (true) {
        const qsizetype hit = matcher.indexIn(all, at);
        if (hit < 0)
            return -1;
        // The node whose text holds the hit: the last start at or before it.
        const auto next = std::upper_bound(starts_.begin(), starts_.end(), hit);
        const size_t position = static_cast<size_t>(next - starts_.begin() - 1);
        if (second.isEmpty() || KeyAt(position).contains(second))
            return static_cast<qsizetype>(position);
        at = *next;
    }
}

TreeSearch::TreeSearch(QLocale locale) : locale_(std::move(locale)) {}

void TreeSearch::TreeChanged()
{
    index_.reset();
    indexedTree_ = nullptr;
    resetSearch_ = true;
}

const TreeSearchIndex& TreeSearch::IndexFor(const EstimateTree& tree)
{
    // A different tree object, or one visibly rebuilt without notice, gets a
    // fresh index rather than stale node pointers.
    const bool stale = !index_ || indexedTree_ != &tree || index_->Size() != tree.NodeCount()
                       || (index_->Size() > 0 && index_->NodeAt(0) != tree.Root());
    if (stale) {
        index_ = std::make_unique<TreeSearchIndex>(tree, locale_);
        indexedTree_ = &tree;
    }
    return *index_;
}

const TreeNode* TreeSearch::FindNext(const EstimateTree& tree, const QString& searchText,
                                      const TreeNode* selected)
{
    const TreeSearchIndex& index = IndexFor(tree);
    size_t start = 0;
    if (!resetSearch_ && selected) {
        const qsizetype at = index.PositionOf(selected);
        if (at >= 0)
            start = static_cast<size_t>(at) + 1;
    }
    const SearchWords words = SplitSearchWords(searchText);
    const qsizetype found = index.FindFrom(start, SearchKey(words.first, locale_),
                                           SearchKey(words.second, locale_));
    resetSearch_ = found < 0;
    return found < 0 ? nullptr : index.NodeAt(static_cast<size_t>(found));
}

const TreeNode* TreeSearch::FirstContaining(const EstimateTree& tree, const QString& chapterText)
{
    const TreeSearchIndex& index = IndexFor(tree);
    const qsizetype found = index.FindFrom(0, SearchKey(chapterText, locale_));
    return found < 0 ? nullptr : index.NodeAt(static_cast<size_t>(found));
}

}  // namespace ramiqo
