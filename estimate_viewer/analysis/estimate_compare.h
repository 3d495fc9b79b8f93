#pragma once
// Two versions of an estimate side by side: which bundlings and lines were
// added, removed or changed, and how every cost total moved.
//
// Matching: within a pair of matched parents (the two BEGROTINGs to start
// with), bundlings are paired with bundlings and lines with lines, first by
// code where the code is filled in and unique among its siblings on both
// sides; the rest (no code, or a code used twice) by description where that
// is unique among them on both sides; what is left of those in order of
// position. So a node is found by its path of codes, a line moved to another
// bundling is removed there and added here, and a renumbered chapter is
// removed and added with everything in it.

#include "estimate_viewer/analysis/estimate_sums.h"
#include "estimate_viewer/cuf/regional_settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace ramiqo {

struct FieldChange {
    QString field;  // Dutch caption, e.g. "Hoeveelheid", "Materiaalkosten (berekend)"
    QString before, after;  // as shown
    // The values of numbers, prices and totals, for a workbook to compute with.
    std::optional<Decimal> beforeValue, afterValue;
};

struct NodeChange {
    enum class Status { Added, Removed, Changed };
    Status status = Status::Changed;
    bool bundling = false;
    int oldIndex = -1, newIndex = -1;        // in the SummedEstimate nodes; -1 where absent
    int oldTreeNumber = -1, newTreeNumber = -1;
    QString path;         // codes from the chapter down, " / " between them
    QString description;  // the new one, or the old one for a removed node
    std::vector<FieldChange> fields;  // Changed only
};

struct TotalChange {
    CostKind kind;
    Decimal before, after;  // computed from the lines
    Decimal Difference() const { return after - before; }
};

struct Comparison {
    std::vector<TotalChange> projectTotals;  // all six kinds, computed
    std::vector<FieldChange> projectStated;  // changed stated project totals and contract sum
    std::vector<NodeChange> changes;         // in the new version's order, removed ones where they stood
    bool Equal() const;
};

// Compares `before` (old) with `after` (new), money and numbers shown by `rs`.
Comparison CompareEstimates(const SummedEstimate& before, const SummedEstimate& after, const RegionalSettings& rs);

// Versions are matched bundling by bundling along their paths of codes; a
// file nested deeper than any estimate is (a damaged or hostile one) would
// make that endless. Such a pair is not compared: the Dutch reason, or empty.
inline constexpr int kDeepestComparedLevel = 100;
QString ComparisonRefusal(const SummedEstimate& before, const SummedEstimate& after);

// "De versies zijn gelijk", "1 wijziging", "N wijzigingen".
QString ComparisonVerdict(const Comparison& comparison);
// "toegevoegd", "verwijderd", "gewijzigd".
QString StatusText(NodeChange::Status status);

// The verdict, then one line per change, tab-separated: status, node number
// (new tree; old tree for a removed node), path of codes, description, field,
// old value, new value. The project's totals come first as status "totaal".
QString ComparisonText(const Comparison& comparison, const RegionalSettings& rs);

// The comparison page for the detail panel; rows lead to their node in the new tree.
QByteArray ComparisonPage(const Comparison& comparison, const RegionalSettings& rs, const QString& oldName,
                          const QString& newName);

}  // namespace ramiqo
