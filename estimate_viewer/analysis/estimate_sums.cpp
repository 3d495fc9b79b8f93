/*
 * Works out the costs of an estimate from its lines in one depth-first walk of BEGROTING, and
 * stores them beside the figures the file states in a flat list of nodes. SumEstimate puts the
 * project at index 0 and hands BEGROTING to Walker, which appends each bundling before its
 * children and each line in document order, numbering tree nodes as it goes. A line's costs come
 * from LineCosts through ReadAttributes and LineQuantity. When a bundling's last child is done,
 * its sum goes up to its parent multiplied by its carry. ResourceAmount applies the same quantity
 * rule to resource lines, which feed no sum.
 */
#include "estimate_viewer/analysis/estimate_sums.h"
#include "estimate_viewer/cuf/records.h"

#include <algorithm>

namespace ramiqo {

namespace {

// Indexed by CostKind, so the order must stay that of the enum; CostAttribute and ReadStated rely
// on it.
constexpr std::array<std::string_view, kCostKindCount> kAttributes{
    "UREN", "LOONKOSTEN", "MATERIAALKOSTEN", "MATERIEELKOSTEN", "ONDERAANNEMING", "OVERIGE_KOSTEN"};
// Same order as kAttributes.
constexpr std::array<const char*, kCostKindCount> kCaptions{
    "Uren", "Loonkosten", "Materiaalkosten", "Materieelkosten", "Onderaanneming", "Overige kosten"};

// A missing attribute and a text that holds no number both give nullopt.
std::optional<Decimal> ReadNumber(const char* text) {
    if (text == nullptr) return std::nullopt;
    return Decimal::Parse(text);
}

Decimal NumberOrZero(const char* text) {
    return ReadNumber(text).value_or(Decimal());
}

bool Is(const CufNode& node, std::string_view name) {
    return node.IsElement() && node.LocalName() == name;
}

// One output and one tree-number counter for the whole walk: numbers run 1, 2, 3 and so on in
// document order over the bundlings and the lines that are taken, while the project keeps 0.
struct Walker {
    SummedEstimate& out;
    int nextTreeNumber = 1;

    int Add(SummedNode node) {
        out.nodes.push_back(std::move(node));
        return static_cast<int>(out.nodes.size()) - 1;
    }

    // Sums the children of `container` (BEGROTING, at out.nodes[index]) and,
    // depth first, of every bundling below it. Walked with a stack of our own:
    // a file may nest bundlings deeper than the call stack would hold.
    void Walk(const CufNode& container, int index) {
        // One entry per open container: the next child to visit, the container's index in
        // out.nodes, its level, and the running sum of the children seen so far.
        struct Open {
            CufNode next;
            int index;
            int level;
            CostFigures sum{};
        };
        std::vector<Open> open{{container.FirstChild(), index, 0}};
        while (!open.empty()) {
            Open& top = open.back();
            // All children are done, so the container's computed figures are final; scaled by its
            // carry, they are added to the parent's running sum, which is on top once this entry
            // is popped. Example: a bundling with carry 3 whose lines cost 10 in material adds 30
            // to its parent. The project closes last and has no parent entry.
            if (top.next.IsNull()) {
                SummedNode& done = out.nodes[static_cast<size_t>(top.index)];
                done.computed = top.sum;
                const CostFigures counted = Scaled(done.computed, done.carry);
                open.pop_back();
                if (!open.empty()) Add(open.back().sum, counted);
                continue;
            }
            const CufNode child = top.next;
            // Advanced before the child is handled, because pushing a bundling below may
            // reallocate `open` and leave `top` dangling.
            top.next = child.NextSibling();
            // Children that are neither lines nor bundlings are skipped and cost nothing.
            if (Is(child, "BEGROTINGSREGEL")) {
                SummedNode line;
                line.kind = SummedNode::Kind::Line;
                line.level = 10;
                line.parent = top.index;
                line.element = child;
                line.computed = LineCosts(child);
                // The line tree leaves out only nested lines with neither a description nor a figure.
                if (top.level == 0 || IsTakenLine(child)) line.treeNumber = nextTreeNumber++;
                // Added to the running sum before the move below empties `line`.
                Add(top.sum, line.computed);
                Add(std::move(line));
            } else if (Is(child, "BUNDELING")) {
                const int level = top.level + 1;
                const int parent = top.index;
                // Tracks the deepest nesting over all bundlings, including those below level 5.
                out.deepestLevel = std::max(out.deepestLevel, level);
                SummedNode node;
                node.kind = SummedNode::Kind::Bundling;
                node.level = level;
                node.parent = parent;
                node.element = child;
                // Bundlings below level 5 are shown as level 5: every one is a tree node.
                node.treeNumber = nextTreeNumber++;
                ReadStated(child, node);
                // A carry of 0, like a missing or unreadable one, leaves the default of 1, so a
                // bundling is never counted zero times.
                if (const auto carry = ReadNumber(child.AttributeRaw("DOORREKEN_HOEVEELHEID")); carry && !carry->IsZero())
                    node.carry = *carry;
                // Appended before its children, so out.nodes is in preorder; the index returned
                // here becomes the parent of those children.
                const int added = Add(std::move(node));
                open.push_back({child.FirstChild(), added, level});  // `top` is not used after this
            }
        }
    }

    static void Add(CostFigures& sum, const CostFigures& more) {
        for (int k = 0; k < kCostKindCount; ++k) sum[static_cast<size_t>(k)] += more[static_cast<size_t>(k)];
    }

    static CostFigures Scaled(const CostFigures& figures, const Decimal& times) {
        CostFigures out{};
        for (int k = 0; k < kCostKindCount; ++k) out[static_cast<size_t>(k)] = figures[static_cast<size_t>(k)] * times;
        return out;
    }

    // Static, so SumEstimate can read the project's stated totals with it before the walk starts.
    static void ReadStated(const CufNode& element, SummedNode& node) {
        std::array<const char*, kCostKindCount> texts{};
        ReadAttributes(element, kAttributes, texts);
        for (size_t k = 0; k < texts.size(); ++k) node.stated[k] = ReadNumber(texts[k]);
    }
};

}  // namespace

// Each attribute is matched against the names once, and the search stops at the first matching
// name, so a name listed twice fills only its first slot. An attribute without prefix replaces an
// earlier prefixed value, and the first one without prefix is kept. A prefixed attribute only
// fills a slot that is still empty. Example: p:UREN="2" followed by UREN="3" gives "3". The
// pointers written to out point into the element's own attribute values.
void ReadAttributes(const CufNode& element, std::span<const std::string_view> names, std::span<const char*> out) {
    std::fill(out.begin(), out.end(), nullptr);
    std::array<bool, 32> exact{};  // out[i] came from an attribute without prefix
    for (pugi::xml_attribute a = element.Xml().first_attribute(); a; a = a.next_attribute()) {
        const char* full = a.name();
        const std::string_view local = LocalNameOf(full);
        // The local name starts later in the same text only when a prefix precedes it.
        const bool prefixed = local.data() != full;
        for (size_t i = 0; i < names.size() && i < out.size(); ++i) {
            if (names[i] != local) continue;
            if (!prefixed && !exact[i % exact.size()]) {
                out[i] = a.value();
                exact[i % exact.size()] = true;
            } else if (prefixed && !out[i]) {
                out[i] = a.value();
            }
            break;
        }
    }
}

std::string_view CostAttribute(CostKind kind) { return kAttributes[static_cast<size_t>(kind)]; }
const char* CostCaption(CostKind kind) { return kCaptions[static_cast<size_t>(kind)]; }
Decimal& At(CostFigures& figures, CostKind kind) { return figures[static_cast<size_t>(kind)]; }
Decimal At(const CostFigures& figures, CostKind kind) { return figures[static_cast<size_t>(kind)]; }

Decimal MoneyTotal(const CostFigures& figures) {
    Decimal total;
    // Starts at 1 to leave out Uren, which is index 0.
    for (int k = 1; k < kCostKindCount; ++k) total += figures[static_cast<size_t>(k)];
    return total;
}

// Example: "12,5" with "2" gives 25; "0" with a missing factor gives 0; a missing quantity with
// factor "0" gives 1.
Decimal LineQuantity(const char* quantity, const char* factor) {
    const Decimal one = Decimal::FromInteger(1);
    const Decimal q = ReadNumber(quantity).value_or(one);
    Decimal f = ReadNumber(factor).value_or(one);
    if (f.IsZero()) f = one;
    return q * f;
}

CostFigures LineCosts(const CufNode& line) {
    static constexpr std::array<std::string_view, 8> kNames{"HOEVEELHEID", "HOEVEELHEID_FACTOR", "UUR_NORM",
                                                            "UUR_TARIEF", "MATERIAALPRIJS", "MATERIEELPRIJS",
                                                            "ONDERAANNEMINGSPRIJS", "OVERIGE_KOSTEN"};
    std::array<const char*, kNames.size()> texts{};
    ReadAttributes(line, kNames, texts);
    // texts follows the order of kNames: 0 quantity, 1 factor, 2 hour norm, 3 hour rate, 4 to 7
    // the prices of the other four kinds.
    const Decimal q = LineQuantity(texts[0], texts[1]);
    CostFigures costs{};
    const Decimal hours = q * NumberOrZero(texts[2]);
    At(costs, CostKind::Uren) = hours;
    // Labour is priced per hour, not per unit of quantity: Q 2, UUR_NORM 1,5 and UUR_TARIEF 40
    // give 3 hours and 120 in labour.
    At(costs, CostKind::Loonkosten) = hours * NumberOrZero(texts[3]);
    At(costs, CostKind::Materiaalkosten) = q * NumberOrZero(texts[4]);
    At(costs, CostKind::Materieelkosten) = q * NumberOrZero(texts[5]);
    At(costs, CostKind::Onderaanneming) = q * NumberOrZero(texts[6]);
    At(costs, CostKind::OverigeKosten) = q * NumberOrZero(texts[7]);
    return costs;
}

bool IsLabourResource(const stResourceLine& resource) {
    // Surrounding spaces and case are ignored, so " loon" counts as labour.
    return resource.Value("KOSTENSOORT").trimmed().compare(QLatin1String("LOON"), Qt::CaseInsensitive) == 0;
}

Decimal ResourceAmount(const stResourceLine& resource) {
    // Absent stays absent (nullptr), so the quantity rule can tell it from an empty text.
    const auto utf8 = [&resource](std::string_view name) -> std::optional<std::string> {
        const QString* value = resource.Find(name);
        if (!value) return std::nullopt;
        return value->toStdString();
    };
    // The c_str pointers stay valid because quantityText and factorText live until the function
    // returns.
    const auto raw = [](const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; };
    const auto number = [&utf8](std::string_view name) {
        const auto text = utf8(name);
        return text ? Decimal::Parse(*text) : std::nullopt;
    };
    const auto quantityText = utf8("HOEVEELHEID"), factorText = utf8("HOEVEELHEID_FACTOR");
    const Decimal q = LineQuantity(raw(quantityText), raw(factorText));
    Decimal priceFactor = number("PRIJS_FACTOR").value_or(Decimal::FromInteger(1));
    if (priceFactor.IsZero()) priceFactor = Decimal::FromInteger(1);
    // Example: a resource that is not labour, with quantity 4, PRIJS 2,5 and no PRIJS_FACTOR,
    // amounts to 10.
    const Decimal unit = IsLabourResource(resource)
                             ? number("UUR_NORM").value_or(Decimal()) * number("UUR_TARIEF").value_or(Decimal())
                             : number("PRIJS").value_or(Decimal());
    return q * unit * priceFactor;
}

SummedEstimate SumEstimate(CufDocument& document) {
    SummedEstimate out;
    std::optional<CufElement> root = CufRootOf(document);
    // Without a root the result has no nodes at all, not even the project.
    if (!root) return out;
    // Read without the typed accessors: they would add missing elements to the document.
    CufNode begroting, staart;
    // Only the first BEGROTING and the first STAARTGEGEVENS count; any later ones are passed over.
    for (CufNode child = root->FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        if (begroting.IsNull() && Is(child, "BEGROTING")) begroting = child;
        if (staart.IsNull() && Is(child, "STAARTGEGEVENS")) staart = child;
    }
    SummedNode project;
    project.kind = SummedNode::Kind::Project;
    project.treeNumber = 0;
    project.element = begroting;
    Walker::ReadStated(begroting, project);
    out.nodes.push_back(std::move(project));
    Walker walker{out};
    // The project's index, 0, becomes the parent of the top-level children, and their tree numbers
    // start at 1.
    walker.Walk(begroting, 0);
    out.statedContractSum = ReadNumber(staart.AttributeRaw("AANNEEMSOM"));
    return out;
}

}  // namespace ramiqo
