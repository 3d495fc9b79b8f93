/*
 * Checks the stated totals of a summed estimate against the computed ones and renders the outcome.
 * CheckEstimate first decides whether anything nonzero is stated at all. It then compares the
 * project and every bundling cost kind by cost kind in cents, and slots a contract-sum difference
 * in after the project's own rows. The text, page and tool-tip functions only format the resulting
 * CheckReport, and NodeNumberOfLink reads back the tree number that NodeLink encodes.
 */
#include "estimate_viewer/analysis/estimate_check.h"

#include "estimate_viewer/analysis/report_page.h"
#include "estimate_viewer/cuf/converters.h"

namespace ramiqo {

namespace {

constexpr char kLinkPrefix[] = "https://ramiqo.invalid/knoop/";
constexpr char kContractSum[] = "Aanneemsom";
constexpr char kProjectDescription[] = "Begroting";

QString Attribute(const CufNode& node, std::string_view name) {
    const char* raw = node.AttributeRaw(name);
    return raw ? QString::fromUtf8(raw) : QString();
}

bool StatesAnything(const SummedEstimate& sums) {
    // Totals that round to zero cents count as not stated, so a file exporting zeros everywhere
    // gets NoTotals rather than a list of differences.
    if (sums.statedContractSum && !sums.statedContractSum->Rounded(2).IsZero()) return true;
    for (const SummedNode& node : sums.nodes)
        for (const auto& stated : node.stated)
            if (stated && !stated->Rounded(2).IsZero()) return true;
    return false;
}

void Compare(const SummedNode& node, std::vector<CheckDifference>& out) {
    for (int k = 0; k < kCostKindCount; ++k) {
        // An absent total gives no difference; a present one is compared even when it is zero.
        const auto& stated = node.stated[static_cast<size_t>(k)];
        if (!stated) continue;
        const Decimal s = stated->Rounded(2);
        const Decimal c = node.computed[static_cast<size_t>(k)].Rounded(2);
        if (s == c) continue;
        CheckDifference d;
        d.treeNumber = node.treeNumber;
        // The project row gets the fixed description instead of CODE and OMSCHRIJVING attributes.
        if (node.kind == SummedNode::Kind::Project) {
            d.description = QString::fromUtf8(kProjectDescription);
        } else {
            d.code = Attribute(node.element, "CODE");
            d.description = Attribute(node.element, "OMSCHRIJVING");
        }
        d.kind = QString::fromUtf8(CostCaption(static_cast<CostKind>(k)));
        // Marks the Uren kind so that FigureText shows it as a number of hours, not as money.
        d.hours = k == static_cast<int>(CostKind::Uren);
        d.stated = s;
        d.computed = c;
        out.push_back(std::move(d));
    }
}

}  // namespace

CheckReport CheckEstimate(const SummedEstimate& sums) {
    CheckReport report;
    if (!StatesAnything(sums)) {
        report.verdict = CheckReport::Verdict::NoTotals;
        return report;
    }
    for (const SummedNode& node : sums.nodes)
        if (node.kind != SummedNode::Kind::Line) Compare(node, report.differences);
    if (sums.statedContractSum && !sums.nodes.empty()) {
        const Decimal s = sums.statedContractSum->Rounded(2);
        // The stated contract sum is compared with the money total of the first node's computed
        // totals.
        const Decimal c = MoneyTotal(sums.nodes.front().computed).Rounded(2);
        if (s != c) {
            CheckDifference d;
            d.description = QString::fromUtf8(kProjectDescription);
            d.kind = QString::fromUtf8(kContractSum);
            d.stated = s;
            d.computed = c;
            // After the project's own totals, as the file writes it after BEGROTING.
            auto at = report.differences.begin();
            while (at != report.differences.end() && at->treeNumber == 0) ++at;
            report.differences.insert(at, std::move(d));
        }
    }
    // AddsUp is reached only once some total is stated and no difference was found.
    report.verdict = report.differences.empty() ? CheckReport::Verdict::AddsUp : CheckReport::Verdict::Differences;
    return report;
}

QString VerdictText(const CheckReport& report) {
    switch (report.verdict) {
    case CheckReport::Verdict::AddsUp:
        return QStringLiteral("De begroting klopt");
    case CheckReport::Verdict::NoTotals:
        return QStringLiteral("De begroting vermeldt geen totalen");
    case CheckReport::Verdict::Differences:
        break;
    }
    const auto n = report.differences.size();
    // The count includes a contract-sum row as well as the cost-kind rows.
    return n == 1 ? QStringLiteral("1 verschil gevonden") : QStringLiteral("%1 verschillen gevonden").arg(n);
}

QString FigureText(const CheckDifference& difference, Decimal value, const RegionalSettings& rs) {
    return difference.hours ? FormatGrouped(value.ToLongDouble(), 2, rs) : FormatMoney(value.ToLongDouble(), rs);
}

QString CheckReportText(const CheckReport& report, const RegionalSettings& rs) {
    QString out = VerdictText(report) + QLatin1Char('\n');
    for (const CheckDifference& d : report.differences) {
        // A tree number of -1 prints as "-".
        const QStringList fields{d.treeNumber < 0 ? QStringLiteral("-") : QString::number(d.treeNumber),
                                 OneLine(d.code), OneLine(d.description), d.kind,
                                 FigureText(d, d.stated, rs), FigureText(d, d.computed, rs),
                                 FigureText(d, d.Difference(), rs)};
        out += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

QByteArray CheckReportPage(const CheckReport& report, const RegionalSettings& rs) {
    ReportPage page(QStringLiteral("Controle van de begroting"));
    // Only Differences gets the "fout" class; NoTotals gets "goed" just as AddsUp does.
    page.Verdict(VerdictText(report), report.verdict == CheckReport::Verdict::Differences ? "fout" : "goed");
    if (!report.differences.empty()) {
        page.TableStart({"Code", "Omschrijving", "Kostensoort", "Vermeld", "Berekend", "Verschil"}, 3);
        for (const CheckDifference& d : report.differences)
            page.Row(d.treeNumber, {}, {d.code, d.description, d.kind, FigureText(d, d.stated, rs),
                                        FigureText(d, d.computed, rs), FigureText(d, d.Difference(), rs)});
        page.TableEnd();
    }
    return page.Finish();
}

QString CheckMarkText(const std::vector<const CheckDifference*>& differences, const RegionalSettings& rs) {
    QStringList lines;
    for (const CheckDifference* d : differences)
        lines << QStringLiteral("%1: vermeld %2, berekend %3")
                     .arg(d->kind, FigureText(*d, d->stated, rs), FigureText(*d, d->computed, rs));
    return lines.join(QLatin1Char('\n'));
}

QString NodeLink(int treeNumber) {
    return QString::fromLatin1(kLinkPrefix) + QString::number(treeNumber);
}

std::optional<int> NodeNumberOfLink(const QString& address) {
    const QLatin1StringView prefix(kLinkPrefix);
    if (!address.startsWith(prefix)) return std::nullopt;
    bool ok = false;
    // toInt fails on an empty or non-numeric rest, so a bare prefix or trailing text gives
    // nullopt; negative numbers are refused as well.
    const int number = address.mid(prefix.size()).toInt(&ok);
    if (!ok || number < 0) return std::nullopt;
    return number;
}

}  // namespace ramiqo
