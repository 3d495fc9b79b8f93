#pragma once
// The word search over the line tree (the search box, "Zoek", F3) and the way the
// chapter tree steers the line tree: both look for the first node, in
// depth-first order over every node (collapsed ones too), whose text contains
// the words once both sides are in upper case by the user's locale.

#include "estimate_viewer/trees/estimate_tree.h"

#include <QLocale>
#include <QString>

#include <memory>
#include <vector>

namespace ramiqo {

// Only this many characters of the search box take part in a search.
inline constexpr int kSearchTextLimit = 200;
inline constexpr const char* kNoResult = "Geen resultaat";

// One or two words: the first is everything before the first space; the second
// what follows up to the next space. An empty second word makes a one-word
// search. Both are kept as typed.
struct SearchWords {
    QString first;
    QString second;
    bool operator==(const SearchWords&) const = default;
};
SearchWords SplitSearchWords(const QString& searchText);

// Upper case as the locale writes it (accented letters included), so that
// matching ignores case.
QString SearchKey(const QString& text, const QLocale& locale);

// The upper-case texts of one tree in depth-first order, made once: node texts
// are built from the file on demand, and a search over 100,000 nodes must not
// rebuild and convert them on every step.
class TreeSearchIndex {
public:
    TreeSearchIndex(const EstimateTree& tree, const QLocale& locale);

    size_t Size() const { return nodes_.size(); }
    const TreeNode* NodeAt(size_t position) const { return nodes_[position]; }
    // Depth-first position of a node of this tree; -1 for a node it does not hold.
    qsizetype PositionOf(const TreeNode* node) const;
    // The upper-case text of the node at a position.
    QStringView KeyAt(size_t position) const;
    // The first position at or after `from` whose text contains the upper-case
    // key `first` and, when not empty, also `second`; -1 when none does. An
    // empty `first` never matches.
    qsizetype FindFrom(size_t from, const QString& first, const QString& second = {}) const;

private:
    std::vector<const TreeNode*> nodes_;
    // All upper-case texts in one string, each followed by a NUL (which no
    // node text and no search word holds), so one scan covers the whole tree;
    // starts_[i] is where the text of node i begins, plus one end entry.
    QString keys_;
    std::vector<qsizetype> starts_;
};

// The search of the main window with its restart state. The index over
// the line tree is made on the first search after the tree was (re)built;
// whoever rebuilds the tree calls TreeChanged.
class TreeSearch {
public:
    explicit TreeSearch(QLocale locale = QLocale());

    // The tree was cleared or rebuilt: forget the index. Restarts at the top.
    void TreeChanged();
    // SetSearch: the search text changed, so the next search starts at the top.
    void SetSearch() { resetSearch_ = true; }
    bool ResetSearch() const { return resetSearch_; }

    // FindNext over the line tree: the node to select, or nullptr for "Geen
    // resultaat". Starts at the first node when ResetSearch() is set or nothing
    // is selected, otherwise after `selected`.
    const TreeNode* FindNext(const EstimateTree& tree, const QString& searchText,
                              const TreeNode* selected);

    // A chapter clicked: the first node of the line tree whose text contains
    // `chapterText`; nullptr when none does.
    const TreeNode* FirstContaining(const EstimateTree& tree, const QString& chapterText);

    const QLocale& Locale() const { return locale_; }

private:
    const TreeSearchIndex& IndexFor(const EstimateTree& tree);

    QLocale locale_;
    bool resetSearch_ = true;
    const EstimateTree* indexedTree_ = nullptr;
    std::unique_ptr<TreeSearchIndex> index_;
};

}  // namespace ramiqo
