/*
 * Compares two summed versions of an estimate node by node and renders the changes as text or as a
 * report page. Side gives each node its children in file order. CompareEstimates records the
 * project totals, then Comparer::Children walks matched sibling lists from the root; MatchChildren
 * pairs siblings by unique code, then by description, then by position. A matched pair reports its
 * differing attributes and, for bundlings, its totals before recursing, while an unmatched node is
 * reported with its whole subtree as added or removed. The changes follow the new file's order,
 * with removed nodes placed where they stood.
 */
#include "estimate_viewer/analysis/estimate_compare.h"

#include "estimate_viewer/analysis/display_numbers.h"
#include "estimate_viewer/analysis/report_page.h"
#include "estimate_viewer/cuf/converters.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <unordered_map>

namespace ramiqo {

namespace {

// Decides how a field is compared and shown: Text by exact text, Number and Money by value, with
// Money rounded to cents for display.
enum class FieldType { Text, Number, Money };

struct FieldSpec {
    const char* attribute;
    const char* caption;
    FieldType type;
};

// Attributes compared for a line, in the order their changes are reported; this is the longer
// table, and it sizes the attribute arrays in Comparer::Pair.
constexpr FieldSpec kLineFields[] = {
    {"CODE", "Code", FieldType::Text},
    {"OMSCHRIJVING", "Omschrijving", FieldType::Text},
    {"HOEVEELHEID_EENHEID", "Eenheid", FieldType::Text},
    {"HOEVEELHEID", "Hoeveelheid", FieldType::Number},
    {"HOEVEELHEID_FACTOR", "Hoeveelheid factor", FieldType::Number},
    {"UUR_NORM", "Uren norm", FieldType::Number},
    {"UUR_TARIEF", "Uur tarief", FieldType::Money},
    {"MATERIAALPRIJS", "Materiaal prijs", FieldType::Money},
    {"MATERIEELPRIJS", "Materieel prijs", FieldType::Money},
    {"ONDERAANNEMINGSPRIJS", "Onderaannemings prijs", FieldType::Money},
    {"OVERIGE_KOSTEN", "Overige kosten", FieldType::Money},
    {"STELPOST", "Stelpost", FieldType::Money},
    {"COMMENTAAR", "Commentaar", FieldType::Text},
};

// Attributes compared for a bundling; its totals are compared separately by Comparer::Totals.
constexpr FieldSpec kBundlingFields[] = {
    {"CODE", "Code", FieldType::Text},
    {"OMSCHRIJVING", "Omschrijving", FieldType::Text},
    {"EENHEID", "Eenheid", FieldType::Text},
    {"DOORREKEN_HOEVEELHEID", "Doorreken hoeveelheid", FieldType::Number},
    {"COMMENTAAR", "Commentaar", FieldType::Text},
};

QString Text(const CufNode& node, const char* attribute) {
    const char* raw = node.AttributeRaw(attribute);
    return raw ? QString::fromUtf8(raw) : QString();
}

// An absent attribute gives an empty view, so absent and empty texts match alike.
std::string_view Raw(const CufNode& node, const char* attribute) {
    const char* raw = node.AttributeRaw(attribute);
    return raw ? std::string_view(raw) : std::string_view();
}

std::optional<Decimal> Number(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Decimal::Parse(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString Shown(const QString& text, FieldType type, const RegionalSettings& rs) {
    switch (type) {
    case FieldType::Number: return NumberForDisplay(text, rs);
    case FieldType::Money: return MoneyForDisplay(text, rs);
    case FieldType::Text: break;
    }
    return text;
}

// Numbers count as equal by value ("12.50000" is "12.5"); everything else by text.
bool Same(const QString& a, const QString& b, FieldType type) {
    if (type != FieldType::Text) {
        const auto x = Number(a), y = Number(b);
        if (x && y) return *x == *y;
    }
    return a == b;
}

// Hours show as a grouped number with two decimals and every other kind as money, both after
// rounding to cents.
QString FigureText(CostKind kind, Decimal value, const RegionalSettings& rs) {
    return kind == CostKind::Uren ? FormatGrouped(value.Rounded(2).ToLongDouble(), 2, rs)
                                  : FormatMoney(value.Rounded(2).ToLongDouble(), rs);
}

QString StatedText(CostKind kind, const std::optional<Decimal>& value, const RegionalSettings& rs) {
    return value ? FigureText(kind, *value, rs) : QString();
}

bool SameInCents(const std::optional<Decimal>& a, const std::optional<Decimal>& b) {
    // A value present on one side only is a change; both absent counts as equal.
    if (a.has_value() != b.has_value()) return false;
    return !a || a->Rounded(2) == b->Rounded(2);
}

// One version's nodes, with child lists built from each node's parent index; sums is held by
// reference, so it must outlive the Side.
struct Side {
    const SummedEstimate& sums;
    std::vector<std::vector<int>> children;

    explicit Side(const SummedEstimate& s) : sums(s), children(s.nodes.size()) {
        // Node 0 is the root and has no parent; each child list keeps the order of the nodes
        // vector.
        for (size_t i = 1; i < s.nodes.size(); ++i)
            children[static_cast<size_t>(s.nodes[i].parent)].push_back(static_cast<int>(i));
    }
    const SummedNode& Node(int i) const { return sums.nodes[static_cast<size_t>(i)]; }
};

bool IsBundling(const SummedNode& node) { return node.kind == SummedNode::Kind::Bundling; }

// Pairs the children of one matched pair of parents: index into `news` for every entry of `olds`, or -1.
std::vector<int> MatchChildren(const Side& oldSide, const std::vector<int>& olds, const Side& newSide,
                               const std::vector<int>& news) {
    // partner[i] is the index into news (not a node index) of the child paired with olds[i]; taken
    // marks entries of news already used, so each new child pairs at most once.
    std::vector<int> partner(olds.size(), -1);
    std::vector<bool> taken(news.size(), false);

    // A key (bundling or line, then the text) that occurs once among `list`.
    using Key = std::pair<bool, std::string_view>;
    // Combines the text's hash with the bundling flag; keys with the same text but a different
    // kind stay distinct keys.
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<std::string_view>()(k.second) ^ static_cast<size_t>(k.first); }
    };
    // Counts each key among the eligible entries, whether taken or not, to tell unique keys from
    // repeated ones.
    const auto counts = [](const Side& side, const std::vector<int>& list, const std::vector<bool>& eligible,
                           const char* attribute) {
        std::unordered_map<Key, int, KeyHash> count;
        for (size_t i = 0; i < list.size(); ++i)
            if (eligible[i]) ++count[{IsBundling(side.Node(list[i])), Raw(side.Node(list[i]).element, attribute)}];
        return count;
    };
    // A matching pass on one attribute: an old child pairs only when its key is nonempty and
    // occurs exactly once among the eligible siblings on each side. Example: two new lines with
    // code "10" keep both from pairing by code, even if only one old line has that code.
    const auto pass = [&](const std::vector<bool>& oldEligible, const std::vector<bool>& newEligible, const char* attribute) {
        const auto oldCount = counts(oldSide, olds, oldEligible, attribute);
        const auto newCount = counts(newSide, news, newEligible, attribute);
        std::unordered_map<Key, size_t, KeyHash> newAt;
        for (size_t j = 0; j < news.size(); ++j)
            if (newEligible[j] && !taken[j]) newAt[{IsBundling(newSide.Node(news[j])), Raw(newSide.Node(news[j]).element, attribute)}] = j;
        for (size_t i = 0; i < olds.size(); ++i) {
            if (!oldEligible[i] || partner[i] >= 0) continue;
            const Key key{IsBundling(oldSide.Node(olds[i])), Raw(oldSide.Node(olds[i]).element, attribute)};
            // Empty text never matches, so children without that attribute wait for the later
            // passes.
            if (key.second.empty()) continue;
            const auto o = oldCount.find(key), n = newCount.find(key);
            if (o == oldCount.end() || o->second != 1 || n == newCount.end() || n->second != 1) continue;
            const auto at = newAt.find(key);
            if (at == newAt.end() || taken[at->second]) continue;
            partner[i] = static_cast<int>(at->second);
            taken[at->second] = true;
        }
    };

    // 1. By code, where it is filled in and unique on both sides.
    const std::vector<bool> oldAll(olds.size(), true), newAll(news.size(), true);
    // Every child takes part here, so a code repeated on either side keeps that code out of this
    // pass entirely.
    pass(oldAll, newAll, "CODE");

    // The rest: no code, or a code used more than once among the siblings on its side.
    const auto fallback = [&counts](const Side& side, const std::vector<int>& list, const std::vector<bool>& all) {
        // Counted over all children again, so count.at finds every key asked for below.
        const auto count = counts(side, list, all, "CODE");
        std::vector<bool> eligible(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            const SummedNode& node = side.Node(list[i]);
            const std::string_view code = Raw(node.element, "CODE");
            // A child with a unique code that found no partner is not eligible: it stays unpaired
            // and shows as removed or added, rather than being matched by description or position.
            eligible[i] = code.empty() || count.at({IsBundling(node), code}) > 1;
        }
        return eligible;
    };
    std::vector<bool> oldRest = fallback(oldSide, olds, oldAll), newRest = fallback(newSide, news, newAll);
    // Children already paired by code are left out of the later passes.
    for (size_t i = 0; i < olds.size(); ++i)
        if (partner[i] >= 0) oldRest[i] = false;
    for (size_t j = 0; j < news.size(); ++j)
        if (taken[j]) newRest[j] = false;
    // 2. By description among those.
    pass(oldRest, newRest, "OMSCHRIJVING");
    // 3. What is left of those, by position, bundlings with bundlings and lines with lines.
    for (bool bundling : {true, false}) {
        // j only moves forward, so the remaining children pair in their order: the first unpaired
        // old bundling with the first unpaired new bundling, and so on. A bundling never pairs
        // with a line.
        size_t j = 0;
        for (size_t i = 0; i < olds.size(); ++i) {
            if (!oldRest[i] || partner[i] >= 0 || IsBundling(oldSide.Node(olds[i])) != bundling) continue;
            while (j < news.size() && (!newRest[j] || taken[j] || IsBundling(newSide.Node(news[j])) != bundling)) ++j;
            // When one kind has more old children than new ones, the remaining old children of
            // that kind stay unpaired.
            if (j == news.size()) break;
            partner[i] = static_cast<int>(j);
            taken[j] = true;
        }
    }
    return partner;
}

struct Comparer {
    const Side& oldSide;
    const Side& newSide;
    const RegionalSettings& rs;
    Comparison& out;

    // Codes are joined from the root with " / "; a node without a code adds nothing and shows its
    // parent's path.
    static QString Path(const QString& parentPath, const SummedNode& node) {
        const QString code = Text(node.element, "CODE");
        if (code.isEmpty()) return parentPath;
        return parentPath.isEmpty() ? code : parentPath + QStringLiteral(" / ") + code;
    }

    // A node present on one side only, with everything below it.
    void OneSided(const Side& side, int index, const QString& parentPath, NodeChange::Status status) {
        const SummedNode& node = side.Node(index);
        NodeChange change;
        change.status = status;
        change.bundling = IsBundling(node);
        const bool added = status == NodeChange::Status::Added;
        (added ? change.newIndex : change.oldIndex) = index;
        (added ? change.newTreeNumber : change.oldTreeNumber) = node.treeNumber;
        change.path = Path(parentPath, node);
        change.description = Text(node.element, "OMSCHRIJVING");
        // Copied before the move so the children still receive the path.
        const QString path = change.path;
        out.changes.push_back(std::move(change));
        // Depth first, so descendants follow their ancestor in the changes list.
        for (int child : side.children[static_cast<size_t>(index)]) OneSided(side, child, path, status);
    }

    void Pair(int oldIndex, int newIndex, const QString& parentPath) {
        const SummedNode& before = oldSide.Node(oldIndex);
        const SummedNode& after = newSide.Node(newIndex);
        NodeChange change;
        // Both nodes have the same kind, because every matching step keys or groups by it.
        change.bundling = IsBundling(after);
        change.oldIndex = oldIndex;
        change.newIndex = newIndex;
        change.oldTreeNumber = before.treeNumber;
        change.newTreeNumber = after.treeNumber;
        const std::span<const FieldSpec> specs = change.bundling ? std::span<const FieldSpec>(kBundlingFields)
                                                                 : std::span<const FieldSpec>(kLineFields);
        // Sized for the longer line table; only the first specs.size() entries are used.
        std::array<std::string_view, std::size(kLineFields)> names{};
        for (size_t i = 0; i < specs.size(); ++i) names[i] = specs[i].attribute;
        std::array<const char*, std::size(kLineFields)> oldTexts{}, newTexts{};
        // Fills both text arrays in spec order; a null entry compares as an empty text below.
        ReadAttributes(before.element, std::span(names).first(specs.size()), oldTexts);
        ReadAttributes(after.element, std::span(names).first(specs.size()), newTexts);
        for (size_t i = 0; i < specs.size(); ++i) {
            const FieldSpec& field = specs[i];
            // The same bytes are the same value; only texts that differ are read as numbers.
            if (std::string_view(oldTexts[i] ? oldTexts[i] : "") == std::string_view(newTexts[i] ? newTexts[i] : "")) continue;
            // fromUtf8 of a null pointer gives an empty QString, so an absent attribute reads as
            // empty.
            const QString a = QString::fromUtf8(oldTexts[i]), b = QString::fromUtf8(newTexts[i]);
            // "12.50000" against "12.5" differs in bytes but is Same by value, so it is not
            // reported.
            if (!Same(a, b, field.type))
                change.fields.push_back({QString::fromUtf8(field.caption), Shown(a, field.type, rs), Shown(b, field.type, rs),
                                         field.type == FieldType::Text ? std::nullopt : Number(a),
                                         field.type == FieldType::Text ? std::nullopt : Number(b)});
        }
        // Only bundlings compare totals; lines do not.
        if (change.bundling) Totals(before, after, change.fields);
        // Texts only for what is reported or has children to report.
        if (change.bundling || !change.fields.empty()) {
            change.path = Path(parentPath, after);
            change.description = Text(after.element, "OMSCHRIJVING");
        }
        // Taken before the move: a bundling's path is needed for its children even when the
        // bundling itself is not reported.
        const QString path = change.path;
        const bool bundling = change.bundling;
        // An unchanged pair adds no entry, yet a bundling's children are still compared.
        if (!change.fields.empty()) out.changes.push_back(std::move(change));
        if (bundling) Children(oldIndex, newIndex, path);
    }

    void Totals(const SummedNode& before, const SummedNode& after, std::vector<FieldChange>& fields) {
        for (int k = 0; k < kCostKindCount; ++k) {
            const auto kind = static_cast<CostKind>(k);
            const Decimal a = before.computed[static_cast<size_t>(k)], b = after.computed[static_cast<size_t>(k)];
            // Computed totals are compared in cents, so differences below half a cent do not
            // count.
            if (a.Rounded(2) != b.Rounded(2))
                fields.push_back({QString::fromUtf8(CostCaption(kind)) + QStringLiteral(" (berekend)"), FigureText(kind, a, rs),
                                  FigureText(kind, b, rs), a.Rounded(2), b.Rounded(2)});
        }
        for (int k = 0; k < kCostKindCount; ++k) {
            const auto kind = static_cast<CostKind>(k);
            const auto& a = before.stated[static_cast<size_t>(k)];
            const auto& b = after.stated[static_cast<size_t>(k)];
            // Stated totals use SameInCents, so a total that appears or disappears is a change
            // even when it is zero.
            if (!SameInCents(a, b))
                fields.push_back({QString::fromUtf8(CostCaption(kind)) + QStringLiteral(" (vermeld)"), StatedText(kind, a, rs),
                                  StatedText(kind, b, rs), a, b});
        }
    }

    void Children(int oldParent, int newParent, const QString& path) {
        const std::vector<int>& olds = oldSide.children[static_cast<size_t>(oldParent)];
        const std::vector<int>& news = newSide.children[static_cast<size_t>(newParent)];
        const std::vector<int> partner = MatchChildren(oldSide, olds, newSide, news);
        // The inverse of partner: for each new child, the index into olds of its partner, or -1.
        std::vector<int> oldOf(news.size(), -1);
        for (size_t i = 0; i < olds.size(); ++i)
            if (partner[i] >= 0) oldOf[static_cast<size_t>(partner[i])] = static_cast<int>(i);
        // New order; a removed node shows where it stood, before the next node that stayed.
        size_t nextOld = 0;
        // Reports every still-unreported unpaired old child before position end, advancing
        // nextOld.
        const auto removedUpTo = [&](size_t end) {
            for (; nextOld < end; ++nextOld)
                if (partner[nextOld] < 0) OneSided(oldSide, olds[nextOld], path, NodeChange::Status::Removed);
        };
        for (size_t j = 0; j < news.size(); ++j) {
            if (oldOf[j] < 0) {
                OneSided(newSide, news[j], path, NodeChange::Status::Added);
                continue;
            }
            const auto i = static_cast<size_t>(oldOf[j]);
            // When pairs cross, i is below nextOld and no removed nodes are emitted here. Example:
            // olds A, B, C and news C', A' with B unpaired give B removed, then C, then A.
            if (i >= nextOld) {
                removedUpTo(i);
                nextOld = i + 1;
            }
            Pair(olds[i], news[j], path);
        }
        // Removed children after the last paired one come at the end.
        removedUpTo(olds.size());
    }
};

}  // namespace

// The computed project totals are not consulted; projectTotals always holds every cost kind.
bool Comparison::Equal() const {
    return changes.empty() && projectStated.empty();
}

Comparison CompareEstimates(const SummedEstimate& before, const SummedEstimate& after, const RegionalSettings& rs) {
    Comparison out;
    // When either version has no nodes, the result is an empty Comparison, which counts as Equal.
    if (before.nodes.empty() || after.nodes.empty()) return out;
    const Side oldSide(before), newSide(after);
    const SummedNode& a = before.nodes.front();
    const SummedNode& b = after.nodes.front();
    // Every cost kind is recorded, changed or not; the text and the page decide which ones to
    // mark.
    for (int k = 0; k < kCostKindCount; ++k)
        out.projectTotals.push_back({static_cast<CostKind>(k), a.computed[static_cast<size_t>(k)], b.computed[static_cast<size_t>(k)]});
    Comparer comparer{oldSide, newSide, rs, out};
    // Totals appends both computed and stated rows; the computed rows are removed next by their
    // caption suffix, which must match the text Totals writes.
    comparer.Totals(a, b, out.projectStated);
    // The computed totals are reported on their own; only the stated ones count here.
    std::erase_if(out.projectStated, [](const FieldChange& f) { return f.field.endsWith(QStringLiteral("(berekend)")); });
    if (!SameInCents(before.statedContractSum, after.statedContractSum))
        out.projectStated.push_back({QStringLiteral("Aanneemsom (vermeld)"), StatedText(CostKind::Loonkosten, before.statedContractSum, rs),
                                     StatedText(CostKind::Loonkosten, after.statedContractSum, rs), before.statedContractSum,
                                     after.statedContractSum});
    // The roots of both versions are index 0 and are treated as matched.
    comparer.Children(0, 0, QString());
    return out;
}

QString ComparisonRefusal(const SummedEstimate& before, const SummedEstimate& after) {
    // An empty string means the versions may be compared.
    if (std::max(before.deepestLevel, after.deepestLevel) <= kDeepestComparedLevel) return {};
    return QStringLiteral("De bundelingen zijn dieper genest dan %1 niveaus; deze versies worden niet vergeleken.")
        .arg(kDeepestComparedLevel);
}

QString ComparisonVerdict(const Comparison& comparison) {
    if (comparison.Equal()) return QStringLiteral("De versies zijn gelijk");
    // Counts reported nodes and stated project rows, not individual fields or computed totals.
    const size_t n = comparison.changes.size() + comparison.projectStated.size();
    return n == 1 ? QStringLiteral("1 wijziging") : QStringLiteral("%1 wijzigingen").arg(n);
}

QString StatusText(NodeChange::Status status) {
    switch (status) {
    case NodeChange::Status::Added: return QStringLiteral("toegevoegd");
    case NodeChange::Status::Removed: return QStringLiteral("verwijderd");
    case NodeChange::Status::Changed: break;
    }
    return QStringLiteral("gewijzigd");
}

QString ComparisonText(const Comparison& comparison, const RegionalSettings& rs) {
    QString out = ComparisonVerdict(comparison) + QLatin1Char('\n');
    const auto line = [&out](const QStringList& fields) { out += fields.join(QLatin1Char('\t')) + QLatin1Char('\n'); };
    const QString project = QStringLiteral("Begroting");
    // A computed total produces a line only when it differs in cents.
    for (const TotalChange& total : comparison.projectTotals)
        if (total.before.Rounded(2) != total.after.Rounded(2))
            line({QStringLiteral("totaal"), QStringLiteral("0"), QString(), project,
                  QString::fromUtf8(CostCaption(total.kind)) + QStringLiteral(" (berekend)"), FigureText(total.kind, total.before, rs),
                  FigureText(total.kind, total.after, rs)});
    for (const FieldChange& field : comparison.projectStated)
        line({QStringLiteral("totaal"), QStringLiteral("0"), QString(), project, field.field, field.before, field.after});
    for (const NodeChange& change : comparison.changes) {
        // A removed node is numbered by the old version's tree, and every other node by the new
        // one.
        const int number = change.status == NodeChange::Status::Removed ? change.oldTreeNumber : change.newTreeNumber;
        const QStringList head{StatusText(change.status), number < 0 ? QStringLiteral("-") : QString::number(number),
                               OneLine(change.path), OneLine(change.description)};
        // Added and removed nodes carry no fields, so each gets one line with empty field columns.
        if (change.fields.empty()) {
            line(head + QStringList{QString(), QString(), QString()});
            continue;
        }
        // A changed node repeats its head on each of its field lines.
        for (const FieldChange& field : change.fields) line(head + QStringList{field.field, OneLine(field.before), OneLine(field.after)});
    }
    return out;
}

QByteArray ComparisonPage(const Comparison& comparison, const RegionalSettings& rs, const QString& oldName,
                          const QString& newName) {
    ReportPage page(QStringLiteral("Vergelijking van twee versies"));
    page.Verdict(ComparisonVerdict(comparison), comparison.Equal() ? "goed" : "");
    page.Heading(QStringLiteral("Oud: %1 — nieuw: %2").arg(oldName, newName));

    page.Heading(QStringLiteral("Totalen"));
    page.TableStart({"Kostensoort", "Voor", "Na", "Verschil"}, 1);
    for (const TotalChange& total : comparison.projectTotals)
        page.Row(-1, total.before.Rounded(2) != total.after.Rounded(2) ? "gewijzigd" : "",
                 {QString::fromUtf8(CostCaption(total.kind)), FigureText(total.kind, total.before, rs),
                  FigureText(total.kind, total.after, rs), FigureText(total.kind, total.Difference(), rs)});
    for (const FieldChange& field : comparison.projectStated)
        page.Row(-1, "gewijzigd", {field.field, field.before, field.after, QString()});
    page.TableEnd();

    const auto rowClass = [](NodeChange::Status status) {
        switch (status) {
        case NodeChange::Status::Added: return "toegevoegd";
        case NodeChange::Status::Removed: return "verwijderd";
        case NodeChange::Status::Changed: break;
        }
        return "gewijzigd";
    };
    // Bundlings come first, then lines, each group in its own table; a heading and table appear
    // only when the group has a change.
    for (const bool bundlings : {true, false}) {
        bool any = false;
        for (const NodeChange& change : comparison.changes) {
            if (change.bundling != bundlings) continue;
            if (!any) {
                page.Heading(bundlings ? QStringLiteral("Gewijzigde bundelingen") : QStringLiteral("Gewijzigde regels"));
                page.TableStart({"Code", "Omschrijving", "Wijziging", "Veld", "Oud", "Nieuw"}, 4);
                any = true;
            }
            // Removed nodes get -1 instead of a tree number, since their number belongs to the old
            // version.
            const int link = change.status == NodeChange::Status::Removed ? -1 : change.newTreeNumber;
            if (change.fields.empty()) {
                page.Row(link, rowClass(change.status), {change.path, change.description, StatusText(change.status), QString(), QString(), QString()});
                continue;
            }
            // Path, description and status appear only on a node's first row.
            bool first = true;
            for (const FieldChange& field : change.fields) {
                page.Row(link, rowClass(change.status),
                         {first ? change.path : QString(), first ? change.description : QString(), first ? StatusText(change.status) : QString(),
                          field.field, field.before, field.after});
                first = false;
            }
        }
        if (any) page.TableEnd();
    }
    return page.Finish();
}

}  // namespace ramiqo
