// ramiqo-cli compare OLD NEW [--xlsx OUT]: what changed between two versions
// of an estimate. The verdict, then one change per line (tab-separated:
// status, node number, path of codes, description, field, old, new); with
// --xlsx also the workbook with the sheet "Verschillen". Exit 0 when the
// versions are equal, 1 when they differ, 2 when a file is refused, 4 when
// the workbook cannot be written.
#include "estimate_viewer/analysis/estimate_compare.h"
#include "estimate_viewer/cli/cli.h"
#include "estimate_viewer/cuf/cuf_document.h"
#include "estimate_viewer/export/difference_workbook.h"

namespace ramiqo::cli {
namespace {

// The money sign of the new version's currency, as the window shows its amounts.
RegionalSettings SettingsFor(CufDocument& document, RegionalSettings settings)
{
    for (CufNode child = CufNode(document.Xml().document_element()).FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        if (child.IsElement() && child.LocalName() == "PROJECTGEGEVENS") {
            settings.currencySymbol = CurrencySymbolOf(child.AttributeText("VALUTA"));
            break;
        }
    }
    return settings;
}

int RunCompare(const Arguments& args)
{
    const QStringList positional = args.Positional({QStringLiteral("--xlsx")});
    if (positional.size() != 2)
        return UsageError(QStringLiteral("geef het oude en het nieuwe bestand"));
    if (args.HasOption(QStringLiteral("--xlsx")) && args.Option(QStringLiteral("--xlsx")).isEmpty())
        return UsageError(QStringLiteral("--xlsx vraagt een bestandsnaam"));
    std::shared_ptr<CufDocument> documents[2];
    for (int i = 0; i < 2; ++i) {
        documents[i] = CufDocument::Load(positional[i]);
        if (!documents[i] || !CufRootOf(*documents[i]))
            return Refuse(QString::fromUtf8(kCufRefusal));
    }
    const RegionalSettings settings = SettingsFor(*documents[1], args.Settings());
    const SummedEstimate before = SumEstimate(*documents[0]), after = SumEstimate(*documents[1]);
    if (const QString refusal = ComparisonRefusal(before, after); !refusal.isEmpty()) return Refuse(refusal);
    const Comparison comparison = CompareEstimates(before, after, settings);
    Out(ComparisonText(comparison, settings));
    if (args.HasOption(QStringLiteral("--xlsx"))) {
        try {
            WriteDifferenceWorkbook(comparison, args.Option(QStringLiteral("--xlsx")));
        } catch (const WorkbookError& error) {
            return NotWritten(error);
        }
    }
    return comparison.Equal() ? kExitOk : 1;
}

const Registration reg{"compare", "compare OLD NEW [--xlsx OUT]", &RunCompare};

}  // namespace
}  // namespace ramiqo::cli
