// ramiqo-cli check FILE: "Controleer begroting" as text. The verdict, then one
// difference per line: node number as `tree` lists it, code, description,
// cost kind, stated, computed, difference (tab-separated). Exit 0 when the
// estimate adds up or states no totals, 1 when totals differ, 2 for a refused file.
#include "estimate_viewer/analysis/estimate_check.h"
#include "estimate_viewer/cli/cli.h"
#include "estimate_viewer/trees/loading_pass.h"

namespace ramiqo::cli {
namespace {

int RunCheck(const Arguments& args)
{
    const QStringList positional = args.Positional();
    if (positional.size() != 1)
        return UsageError(QStringLiteral("geef één bestand"));
    auto session = OpenEstimate(positional[0], args.Settings());
    if (!session || !session->Document())
        return Refuse(QString::fromUtf8(kCufRefusal));
    const CheckReport report = CheckEstimate(SumEstimate(*session->Document()));
    // The session's settings carry the estimate's own money sign.
    Out(CheckReportText(report, session->Settings()));
    return report.verdict == CheckReport::Verdict::Differences ? 1 : kExitOk;
}

const Registration reg{"check", "check FILE", &RunCheck};

}  // namespace
}  // namespace ramiqo::cli
