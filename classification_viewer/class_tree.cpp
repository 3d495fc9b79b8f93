#include "class_tree.h"

#include <algorithm>
#include <array>

namespace tesloka {

namespace {

struct TableName {
    const char* chooser;
    const char* resource;
};

// Index 0 is the placeholder; the order is the chooser's.
const std::array<TableName, kChoiceCount> kTables{{
    {"Selecteer een classificatie", ""},
    {"NL-SfB tabel 0 - Ruimtelijke voorzieningen", "NLSfB0"},
    {"NL-SfB tabel 1 - Functionele gebouwelementen", "NLSfB1"},
    {"NL-SfB tabel 2 - Constructiemethoden", "NLSfB2"},
    {"NL-SfB tabel 3 - Constructiemiddelen", "NLSfB3"},
    {"NL-SfB tabel 4 - Activiteiten, kenmerken en eigenschappen", "NLSfB4"},
    {"Stabu2            - Werksoorten", "STABU2"},
    {"NEN 2699", "NEN2699"},
}};

const QString kReserved = QStringLiteral("-gereserveerd-");
const QString kCaptionGap = QStringLiteral("   ");

bool IsNLSfB(int choice) { return choice >= kNLSfB0 && choice <= kNLSfB4; }

// Sentence case without the upper-case option: the form the reserved test reads.
// Accented capitals are lowered as well, or a table in capitals would read
// "industriËle".
QString SentenceCase(const QString& title)
{
    QString out = title;
    for (QChar& c : out)
        c = c.toLower();
    if (!out.isEmpty())
        out[0] = out[0].toUpper();
    return out;
}

// Capitals for every letter that has a single capital, accented ones included:
// "Alles in hoofdletters" must not leave "ééN" behind. A letter whose capital
// takes two characters (ß) stays as it is, so a description keeps its length.
QString AllCapitals(QString text)
{
    for (QChar& c : text)
        c = c.toUpper();
    return text;
}

struct CodeAndDescription {
    QString code;
    QString description;
};

// Cuts one table line into its first two fields (code and description), each
// the text before the next TAB, with every double quote removed. The title line
// decides how many fields a line has, but only the first two are used, so the
// rest of the line is never cut: a title with many TABs must not make every
// line cost as much.
CodeAndDescription CutCodeAndDescription(const QString& line, int fieldCount)
{
    CodeAndDescription out;
    const qsizetype firstTab = line.indexOf(QLatin1Char('\t'));
    out.code = line.left(firstTab < 0 ? line.size() : firstTab);
    if (fieldCount >= 2 && firstTab >= 0) {
        const qsizetype secondTab = line.indexOf(QLatin1Char('\t'), firstTab + 1);
        out.description = line.mid(firstTab + 1, secondTab < 0 ? -1 : secondTab - firstTab - 1);
    }
    out.code.remove(QLatin1Char('"'));
    out.description.remove(QLatin1Char('"'));
    return out;
}

bool NeedsPaddingSpace(int choice, qsizetype codeLength)
{
    return (choice == kNLSfB0 && codeLength == 3) || (choice == kNLSfB1 && codeLength == 4) ||
           (choice == kNLSfB4 && codeLength == 3);
}

struct Placement {
    int underCursor;  // 0: top level; k: under the node last placed at level k
    const char* level;
};

Placement Place(int choice, qsizetype length, qsizetype previousLength)
{
    if (IsNLSfB(choice)) {
        if (previousLength > length)
            return {0, (length == 1 || length == 2) ? "1" : ""};
        // A one-character code is a main group of its own; without this, a letter
        // following a reserved letter without subgroups (NL-SfB 4: "C", "D")
        // would be filed under that unrelated reserved letter.
        if (length == 1)
            return {0, "1"};
    }
    switch (choice) {
    case kNLSfB0:
    case kNLSfB1:
        return length == 2 ? Placement{0, "1"} : Placement{1, "2"};
    case kStabu2:
    case kNEN2699:
        if (length == 2)
            return {0, "1"};
        if (length == 5)
            return {1, "2"};
        if (length == 8)
            return {2, "3"};
        return {3, "4"};
    case kNLSfB2:
        return {0, "1"};
    case kNLSfB3:
        return length == 1 ? Placement{0, "1"} : Placement{1, "2"};
    case kNLSfB4:
        return length == 2 ? Placement{0, "1"} : Placement{1, "2"};
    default:
        return {0, ""};
    }
}

}  // namespace

QString ChooserText(int choice)
{
    if (choice < 0 || choice >= kChoiceCount)
        return {};
    return QString::fromUtf8(kTables[static_cast<size_t>(choice)].chooser);
}

QString ResourceName(int choice)
{
    if (choice <= kPlaceholder || choice >= kChoiceCount)
        return {};
    return QString::fromLatin1(kTables[static_cast<size_t>(choice)].resource);
}

int ChoiceOfResource(const QString& name)
{
    for (int i = kNLSfB0; i < kChoiceCount; ++i) {
        if (name.compare(QLatin1String(kTables[static_cast<size_t>(i)].resource), Qt::CaseInsensitive) == 0)
            return i;
    }
    return kPlaceholder;
}

QString ApplyCaseRule(const QString& title, bool upperCase)
{
    const QString sentence = SentenceCase(title);
    return upperCase ? AllCapitals(sentence) : sentence;
}

QStringList SplitTableLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // The last line ends in CR LF too, which leaves one empty piece behind it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void ClassTree::Clear()
{
    nodes_.clear();
    topLevel_.clear();
    checkedCount_ = 0;
    searchKeys_.clear();
}

int ClassTree::Append(int parent, ClassEntry entry, QString caption)
{
    const int index = size();
    Node node;
    node.entry = std::move(entry);
    node.caption = std::move(caption);
    node.parent = parent;
    std::vector<int>& siblings = parent < 0 ? topLevel_ : nodes_[static_cast<size_t>(parent)].children;
    node.row = static_cast<int>(siblings.size());
    siblings.push_back(index);
    nodes_.push_back(std::move(node));
    return index;
}

void ClassTree::Load(const QStringList& lines, const LoadOptions& options)
{
    Clear();
    if (lines.size() < 2)
        return;
    nodes_.reserve(static_cast<size_t>(lines.size()));

    QString previousCode(21, QLatin1Char('x'));
    std::array<int, 5> cursor{-1, -1, -1, -1, -1};  // [1..4]: node last placed at that level

    const int fieldCount = static_cast<int>(lines[1].count(QLatin1Char('\t'))) + 1;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // A blank line carries no entry; it would only show up as an empty node.
        if (lines[i].isEmpty())
            continue;
        auto [code, description] = CutCodeAndDescription(lines[i], fieldCount);

        const QString sentence = SentenceCase(description);
        if (!options.showReserved && sentence == kReserved)
            continue;
        const QString converted = options.upperCase ? AllCapitals(sentence) : sentence;

        if (NeedsPaddingSpace(options.choice, code.size()))
            code.append(QLatin1Char(' '));

        const Placement placement = Place(options.choice, code.size(), previousCode.size());
        const int parent = placement.underCursor == 0 ? -1 : cursor[static_cast<size_t>(placement.underCursor)];
        QString caption = code + kCaptionGap + converted;
        const int index = Append(parent, {converted, QString::fromLatin1(placement.level), code}, std::move(caption));
        const size_t level = static_cast<size_t>(placement.underCursor + 1);
        cursor[level] = index;
        // Deeper cursors belong to the previous group; a later code that skips a
        // level must not be filed under an entry of that unrelated group.
        for (size_t deeper = level + 1; deeper < cursor.size(); ++deeper)
            cursor[deeper] = -1;
        previousCode = std::move(code);
    }
}

int ClassTree::depth(int index) const
{
    int d = 0;
    for (int p = node(index).parent; p >= 0; p = node(p).parent)
        ++d;
    return d;
}

std::vector<int> ClassTree::TreeOrder() const
{
    std::vector<int> order;
    order.reserve(nodes_.size());
    std::vector<int> stack(topLevel_.rbegin(), topLevel_.rend());
    while (!stack.empty()) {
        const int current = stack.back();
        stack.pop_back();
        order.push_back(current);
        const auto& kids = node(current).children;
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
    return order;
}

std::vector<int> ClassTree::SetChecked(int index, bool checked)
{
    std::vector<int> changed;
    if (index < 0 || index >= size())
        return changed;
    int current = index;
    while (current >= 0) {
        Node& n = nodes_[static_cast<size_t>(current)];
        if (n.checked == checked)
            break;
        n.checked = checked;
        checkedCount_ += checked ? 1 : -1;
        changed.push_back(current);
        const int parent = n.parent;
        if (parent < 0)
            break;
        if (!checked) {
            const auto& siblings = node(parent).children;
            const bool siblingChecked =
                std::any_of(siblings.begin(), siblings.end(), [this](int s) { return node(s).checked; });
            if (siblingChecked)
                break;
        }
        current = parent;
    }
    return changed;
}

bool ClassTree::AnyChecked() const { return checkedCount_ > 0; }

std::vector<int> ClassTree::ClearChecks()
{
    std::vector<int> changed;
    for (int index : TreeOrder()) {
        if (node(index).checked) {
            const auto c = SetChecked(index, false);
            changed.insert(changed.end(), c.begin(), c.end());
        }
    }
    return changed;
}

QString ClassTree::CopyLine(int index, bool ibis) const
{
    const ClassEntry& entry = node(index).entry;
    QString line = entry.code + QLatin1Char('\t');
    if (ibis)
        line += entry.level + QLatin1Char('\t');
    return line + entry.description + QStringLiteral("\r\n");
}

QString ClassTree::CopySelection(bool ibis, std::vector<int>* changed)
{
    QString text;
    if (!AnyChecked())
        return text;
    for (int index : TreeOrder()) {
        if (!node(index).checked)
            continue;
        text += CopyLine(index, ibis);
        const auto c = SetChecked(index, false);
        if (changed)
            changed->insert(changed->end(), c.begin(), c.end());
    }
    return text;
}

int ClassTree::FindCode(const QString& code) const
{
    const QString wanted = code.trimmed();
    for (int index : TreeOrder()) {
        if (node(index).entry.code.trimmed() == wanted)
            return index;
    }
    return -1;
}

QString FoldForSearch(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        folded.append(c.isSpace() ? QLatin1Char(' ') : c.toCaseFolded());
    }
    return folded;
}

ClassTree::Filter ClassTree::Search(const QString& query) const
{
    Filter filter;
    const QStringList words = FoldForSearch(query).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return filter;
    filter.active = true;

    if (searchKeys_.size() != nodes_.size()) {
        searchKeys_.clear();
        searchKeys_.reserve(nodes_.size());
        for (const Node& n : nodes_)
            searchKeys_.push_back(FoldForSearch(n.entry.code.trimmed() + QLatin1Char(' ') + n.entry.description));
    }

    const size_t count = nodes_.size();
    std::vector<char> hit(count, 0);
    std::vector<char> ancestorOfHit(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const QString& key = searchKeys_[i];
        hit[i] = std::all_of(words.begin(), words.end(), [&key](const QString& w) { return key.contains(w); });
        if (!hit[i])
            continue;
        ++filter.hits;
        for (int p = nodes_[i].parent; p >= 0 && !ancestorOfHit[static_cast<size_t>(p)]; p = nodes_[static_cast<size_t>(p)].parent)
            ancestorOfHit[static_cast<size_t>(p)] = 1;
    }

    // A parent always comes before its children in the table, so one pass in
    // node order knows whether some ancestor is a hit.
    std::vector<char> belowHit(count, 0);
    filter.visible.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const int parent = nodes_[i].parent;
        const bool parentCovered = parent >= 0 && (hit[static_cast<size_t>(parent)] || belowHit[static_cast<size_t>(parent)]);
        belowHit[i] = parentCovered;
        filter.visible[i] = hit[i] || ancestorOfHit[i] || parentCovered;
        if (ancestorOfHit[i])
            filter.expanded.push_back(static_cast<int>(i));
    }
    return filter;
}

}  // namespace tesloka
