#pragma once
// The classification tree of Tesloka without any widget: the loader that turns
// one table into entries placed on their levels, the description conversion,
// the check marks with their propagation to ancestors, and the clipboard texts.

#include <QString>
#include <QStringList>

#include <vector>

namespace tesloka {

// One entry of a classification table as the tree shows and copies it.
struct ClassEntry {
    QString description;  // after ApplyCaseRule
    QString level;        // "1" to "4", or empty for a code that fits no level
    QString code;         // with the padding space some tables need
};

// The chooser's tables, by index: 0 is the placeholder, 1 to 7 the tables.
enum TableChoice : int {
    kPlaceholder = 0,
    kNLSfB0 = 1,
    kNLSfB1 = 2,
    kNLSfB2 = 3,
    kNLSfB3 = 4,
    kNLSfB4 = 5,
    kStabu2 = 6,
    kNEN2699 = 7,
};
constexpr int kChoiceCount = 8;

// Chooser text of index 0 to 7; empty outside that range.
QString ChooserText(int choice);
// Resource name of the table of index 1 to 7 ("NLSfB0" ...); empty otherwise.
QString ResourceName(int choice);
// Index 1 to 7 of a table by its resource name, ignoring case; 0 when unknown.
int ChoiceOfResource(const QString& name);

struct LoadOptions {
    int choice = kPlaceholder;  // 1 to 7: decides the code padding and the placement
    bool showReserved = false;  // "Toon gereserveerde coderingen"
    bool upperCase = false;     // "Alles in hoofdletters"
};

// Case rule of the descriptions: lower case with a capital first letter, or all
// capitals. Accented letters change with the others; a letter whose other case
// takes two characters stays as it is, so the length never changes.
QString ApplyCaseRule(const QString& title, bool upperCase);

class ClassTree {
public:
    struct Node {
        ClassEntry entry;
        QString caption;            // code, three spaces, description
        int parent = -1;            // index into nodes(), -1 at the top level
        std::vector<int> children;  // in the table's order
        int row = 0;                // place among the parent's children
        bool checked = false;
    };

    ClassTree() = default;

    // Empties the tree and fills it from the lines of a table (header and title
    // included) by the placement rules of the chosen table.
    void Load(const QStringList& lines, const LoadOptions& options);
    void Clear();

    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<int>& topLevel() const { return topLevel_; }
    const Node& node(int index) const { return nodes_[static_cast<size_t>(index)]; }
    int size() const { return static_cast<int>(nodes_.size()); }
    int depth(int index) const;

    // Every node, each followed by its descendants.
    std::vector<int> TreeOrder() const;

    // Sets one node's mark as the user would; ancestors follow (a checked node
    // checks its parent, the last checked child unchecked unchecks it),
    // children never do. Returns the nodes whose mark changed, the given one
    // first; empty when the node already had that mark.
    std::vector<int> SetChecked(int index, bool checked);
    bool AnyChecked() const;
    // Unchecks every checked node in tree order; returns the changed nodes.
    std::vector<int> ClearChecks();

    // Clipboard line of one entry: code TAB description, or in the Ibis layout
    // code TAB level TAB description; always ended by CR LF.
    QString CopyLine(int index, bool ibis) const;
    // Collects the lines of all checked nodes in tree order and unchecks them.
    // Empty text when nothing was checked (the clipboard must then stay as it is).
    QString CopySelection(bool ibis, std::vector<int>* changed = nullptr);

    // First node whose code equals `code`, ignoring the padding space; -1 if none.
    int FindCode(const QString& code) const;

    // What a search shows: every entry whose code and description hold all the
    // words of the query (case and accents ignored), the ancestors of those hits
    // and the entries below a hit. An empty query shows everything.
    struct Filter {
        bool active = false;        // false: the query had no words
        std::vector<char> visible;  // per node
        std::vector<int> expanded;  // ancestors of a hit, parents before children
        int hits = 0;
    };
    Filter Search(const QString& query) const;

private:
    int Append(int parent, ClassEntry entry, QString caption);

    std::vector<Node> nodes_;
    std::vector<int> topLevel_;
    int checkedCount_ = 0;
    // Folded "code description" per node, made at the first search after a load.
    mutable std::vector<QString> searchKeys_;
};

// The form a search compares: accents dropped, case folded, non-breaking and
// other spaces made plain spaces.
QString FoldForSearch(const QString& text);

// Splits a table's text into lines. Lines end in CR LF; a bare LF is accepted
// too, so a table saved by a Unix editor still loads.
QStringList SplitTableLines(const QString& text);

}  // namespace tesloka
