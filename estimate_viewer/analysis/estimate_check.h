#pragma once
// "Controleer begroting": do the totals an estimate states match what its
// lines add up to? Exporters write the totals as control values; they go
// stale when a file is edited by hand, and this says where.

#include "estimate_viewer/analysis/estimate_sums.h"
#include "estimate_viewer/cuf/regional_settings.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace ramiqo {

struct CheckDifference {
    int treeNumber = 0;  // line-tree node (0 the project); -1 for a bundling the tree leaves out
    QString code;
    QString description;
    QString kind;        // a cost caption, or "Aanneemsom" for the contract sum
    bool hours = false;  // a number of hours rather than money
    Decimal stated;      // both rounded to cents
    Decimal computed;
    Decimal Difference() const { return stated - computed; }
};

struct CheckReport {
    enum class Verdict { AddsUp, Differences, NoTotals };
    Verdict verdict = Verdict::AddsUp;
    std::vector<CheckDifference> differences;  // in line-tree order
};

// Compares every stated total (BEGROTING, every bundling, STAARTGEGEVENS'
// AANNEEMSOM) with the computed one, both rounded to cents. A missing or
// unreadable total is not stated and never a difference. When no total at
// all is stated other than zero, the file states no totals.
CheckReport CheckEstimate(const SummedEstimate& sums);

// "De begroting klopt", "1 verschil gevonden", "N verschillen gevonden",
// "De begroting vermeldt geen totalen".
QString VerdictText(const CheckReport& report);

// Stated, computed and difference as shown: money by the regional settings,
// hours as a grouped number with two decimals.
QString FigureText(const CheckDifference& difference, Decimal value, const RegionalSettings& rs);

// The verdict, then one line per difference: node number, code, description,
// kind, stated, computed, difference, tab-separated. "\n" after every line.
QString CheckReportText(const CheckReport& report, const RegionalSettings& rs);

// The report page for the detail panel; every row links to its node through NodeLink.
QByteArray CheckReportPage(const CheckReport& report, const RegionalSettings& rs);

// The tool tip of a marked node: one line per difference of that node.
QString CheckMarkText(const std::vector<const CheckDifference*>& differences, const RegionalSettings& rs);

// Links of the report pages: a click on a row asks the window to select that
// line-tree node. The address is reserved (".invalid" never resolves), so a
// stray click can never reach the network.
QString NodeLink(int treeNumber);
std::optional<int> NodeNumberOfLink(const QString& address);

}  // namespace ramiqo
