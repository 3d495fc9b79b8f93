#include "estimate_viewer/analysis/estimate_sums.h"

#include <algorithm>

namespace ramiqo {

namespace {

constexpr std::array<std::string_view, kCostKindCount> kAttributes{
    "UREN", "LOONKOSTEN", "MATERIAALKOSTEN", "MATERIEELKOSTEN", "ONDERAANNEMING", "OVERIGE_KOSTEN"};
constexpr std::array<const char*, kCostKindCount> kCaptions{
    "Uren", "Loonkosten", "Materiaalkosten", "Materieelkosten", "Onderaanneming", "Overige kosten"};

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

struct Walker {
    SummedEstimate& out;
    int nextTreeNumber = 1;

    int Add(SummedNode node) {
        out.nodes.push_back(std::move(node));
        return static_cast<int>(out.nodes.size()) - 1;
    }

    // `inTree`: the line tree shows this node's children (it stops below level 5).
    void Children(const CufNode& parent, int parentIndex, int level, bool inTree) {
        CostFigures sum{};
        for (CufNode child = parent.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
            if (Is(child, "BEGROTINGSREGEL")) {
                SummedNode line;
                line.kind = SummedNode::Kind::Line;
                line.level = 10;
                line.parent = parentIndex;
                line.element = child;
                line.computed = LineCosts(child);
                // Nested lines whose description is present but empty are no tree nodes.
                const char* description = child.AttributeRaw("OMSCHRIJVING");
                const bool shown = inTree && !(level > 0 && description && !*description);
                if (shown) line.treeNumber = nextTreeNumber++;
                for (int k = 0; k < kCostKindCount; ++k) sum[static_cast<size_t>(k)] += line.computed[static_cast<size_t>(k)];
                Add(std::move(line));
            } else if (Is(child, "BUNDELING")) {
                const int index = Bundling(child, parentIndex, level + 1, inTree);
                const SummedNode& bundling = out.nodes[static_cast<size_t>(index)];
                for (int k = 0; k < kCostKindCount; ++k)
                    sum[static_cast<size_t>(k)] += bundling.computed[static_cast<size_t>(k)] * bundling.carry;
            }
        }
        out.nodes[static_cast<size_t>(parentIndex)].computed = sum;
    }

    int Bundling(const CufNode& element, int parentIndex, int level, bool parentInTree) {
        SummedNode node;
        node.kind = SummedNode::Kind::Bundling;
        node.level = level;
        node.parent = parentIndex;
        node.element = element;
        const bool inTree = parentInTree && level <= 5;
        if (inTree) node.treeNumber = nextTreeNumber++;
        ReadStated(element, node);
        if (const auto carry = ReadNumber(element.AttributeRaw("DOORREKEN_HOEVEELHEID")); carry && !carry->IsZero())
            node.carry = *carry;
        const int index = Add(std::move(node));
        Children(element, index, level, inTree && level < 5);
        return index;
    }

    static void ReadStated(const CufNode& element, SummedNode& node) {
        std::array<const char*, kCostKindCount> texts{};
        ReadAttributes(element, kAttributes, texts);
        for (size_t k = 0; k < texts.size(); ++k) node.stated[k] = ReadNumber(texts[k]);
    }
};

}  // namespace

void ReadAttributes(const CufNode& element, std::span<const std::string_view> names, std::span<const char*> out) {
    std::fill(out.begin(), out.end(), nullptr);
    std::array<bool, 32> exact{};  // out[i] came from an attribute without prefix
    for (pugi::xml_attribute a = element.Xml().first_attribute(); a; a = a.next_attribute()) {
        const char* full = a.name();
        const std::string_view local = LocalNameOf(full);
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
    for (int k = 1; k < kCostKindCount; ++k) total += figures[static_cast<size_t>(k)];
    return total;
}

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
    const Decimal q = LineQuantity(texts[0], texts[1]);
    CostFigures costs{};
    const Decimal hours = q * NumberOrZero(texts[2]);
    At(costs, CostKind::Uren) = hours;
    At(costs, CostKind::Loonkosten) = hours * NumberOrZero(texts[3]);
    At(costs, CostKind::Materiaalkosten) = q * NumberOrZero(texts[4]);
    At(costs, CostKind::Materieelkosten) = q * NumberOrZero(texts[5]);
    At(costs, CostKind::Onderaanneming) = q * NumberOrZero(texts[6]);
    At(costs, CostKind::OverigeKosten) = q * NumberOrZero(texts[7]);
    return costs;
}

bool IsLabourResource(const stResourceLine& resource) {
    return resource.Value("KOSTENSOORT").trimmed().compare(QLatin1String("LOON"), Qt::CaseInsensitive) == 0;
}

Decimal ResourceAmount(const stResourceLine& resource) {
    // Absent stays absent (nullptr), so the quantity rule can tell it from an empty text.
    const auto utf8 = [&resource](std::string_view name) -> std::optional<std::string> {
        const QString* value = resource.Find(name);
        if (!value) return std::nullopt;
        return value->toStdString();
    };
    const auto raw = [](const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; };
    const auto number = [&utf8](std::string_view name) {
        const auto text = utf8(name);
        return text ? Decimal::Parse(*text) : std::nullopt;
    };
    const auto quantityText = utf8("HOEVEELHEID"), factorText = utf8("HOEVEELHEID_FACTOR");
    const Decimal q = LineQuantity(raw(quantityText), raw(factorText));
    Decimal priceFactor = number("PRIJS_FACTOR").value_or(Decimal::FromInteger(1));
    if (priceFactor.IsZero()) priceFactor = Decimal::FromInteger(1);
    const Decimal unit = IsLabourResource(resource)
                             ? number("UUR_NORM").value_or(Decimal()) * number("UUR_TARIEF").value_or(Decimal())
                             : number("PRIJS").value_or(Decimal());
    return q * unit * priceFactor;
}

SummedEstimate SumEstimate(CufDocument& document) {
    SummedEstimate out;
    std::optional<IXMLCUF> root = GetCufRoot(document);
    if (!root) return out;
    // Read without the typed accessors: they would add missing elements to the document.
    CufNode begroting, staart;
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
    walker.Children(begroting, 0, 0, true);
    out.statedContractSum = ReadNumber(staart.AttributeRaw("AANNEEMSOM"));
    return out;
}

}  // namespace ramiqo
