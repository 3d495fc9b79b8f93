#pragma once
// The cost sums of an estimate worked out from its lines, beside the totals the
// file states. The estimate check and the comparison of two versions both
// build on this one walk, so they can never disagree about what a bundling
// costs.

#include "estimate_viewer/analysis/decimal.h"
#include "estimate_viewer/cuf/cuf_document.h"
#include "estimate_viewer/cuf/records.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ramiqo {

// The six cost figures a bundling and BEGROTING state, in the file's order.
enum class CostKind { Uren, Loonkosten, Materiaalkosten, Materieelkosten, Onderaanneming, OverigeKosten };
inline constexpr int kCostKindCount = 6;
// The attribute of BUNDELING and BEGROTING that states the figure.
std::string_view CostAttribute(CostKind kind);
// The Dutch caption: "Uren", "Loonkosten", ..., "Overige kosten".
const char* CostCaption(CostKind kind);

using CostFigures = std::array<Decimal, kCostKindCount>;
Decimal& At(CostFigures& figures, CostKind kind);
Decimal At(const CostFigures& figures, CostKind kind);
// The five money figures together (hours left out): the contract sum.
Decimal MoneyTotal(const CostFigures& figures);

// Looks up several attributes in one pass over the element: out[i] is the
// value of names[i], or nullptr when absent. As CufNode::AttributeRaw, an
// attribute without prefix wins over one with a prefix and the same local name.
void ReadAttributes(const CufNode& element, std::span<const std::string_view> names, std::span<const char*> out);

// Quantity of a line: HOEVEELHEID times HOEVEELHEID_FACTOR. A missing factor or
// a factor of 0 counts as 1; a missing or unreadable quantity counts as 1, an
// explicit 0 is 0. Both texts may use a single decimal comma ("12,5").
Decimal LineQuantity(const char* quantity, const char* factor);
// The costs of one BEGROTINGSREGEL: hours = Q x UUR_NORM, labour = hours x
// UUR_TARIEF, the other kinds Q x the line's price of that kind. Prices that
// are missing or unreadable count as 0.
CostFigures LineCosts(const CufNode& line);

// The amount of one resource line (MAMO_REGEL): quantity (the line quantity
// rule on its HOEVEELHEID and HOEVEELHEID_FACTOR) x UUR_NORM x UUR_TARIEF for
// KOSTENSOORT LOON, quantity x PRIJS otherwise, times PRIJS_FACTOR (missing
// or 0: 1). Resource lines explain a price; they never count in a total.
Decimal ResourceAmount(const ResourceLine& resource);
bool IsLabourResource(const ResourceLine& resource);

// One node of the walk, in the line tree's order.
struct SummedNode {
    enum class Kind { Project, Bundling, Line };
    Kind kind = Kind::Line;
    int level = 0;      // 0 project, 1..5 bundling, 10 line
    int parent = -1;    // index in SummedEstimate::nodes; -1 for the project
    int treeNumber = -1;  // the node's number in the line tree (0 the root); -1 when the tree leaves it out
    CufNode element;      // BEGROTING for the project
    // Lines: their own costs. Bundlings and the project: the sum of their
    // direct children, a child bundling counted `carry` times.
    CostFigures computed{};
    // Bundlings and the project: the figures the file states; nullopt when an
    // attribute is missing or holds no number.
    std::array<std::optional<Decimal>, kCostKindCount> stated{};
    // How often a bundling counts in its parent: DOORREKEN_HOEVEELHEID where
    // the file gives one (missing, empty, unreadable or 0: once).
    Decimal carry = Decimal::FromInteger(1);
};

struct SummedEstimate {
    std::vector<SummedNode> nodes;  // nodes[0] is the project
    int deepestLevel = 0;           // of the bundlings; 0 when there are none
    // STAARTGEGEVENS' AANNEEMSOM when present and a number.
    std::optional<Decimal> statedContractSum;
};

// Walks BEGROTING in document order. Every bundling and line of the file is
// summed, also those the line tree leaves out (inside a level-5 bundling, or
// nested lines with an empty description): they still cost money.
SummedEstimate SumEstimate(CufDocument& document);

}  // namespace ramiqo
