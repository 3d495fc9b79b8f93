// ramiqo-cli bouwdeel FILE NODE [--header]: the clipboard text of "Kopiëren
// bouwdeel" on line-tree node NODE; --header ticks "Kopregel exporteren".
#include "estimate_viewer/cli/basket_cli.h"
#include "estimate_viewer/documents/detail_document.h"

namespace ramiqo::cli {
namespace {

int RunBouwdeel(const Arguments& args)
{
    const QStringList positional = args.Positional();
    if (positional.size() != 2)
        return UsageError(QStringLiteral("geef een bestand en een knoopnummer"));

    auto session = OpenEstimate(positional[0], args.Settings());
    if (!session)
        return Refuse(QString::fromUtf8(kCufRefusal));
    int status = kExitOk;
    const TreeNode* node = NodeByNumber(session->LineTree().DepthFirst(), positional[1], &status);
    if (!node)
        return status;
    if (session->IsElement())
        return RefuseElement();

    // The same road as the window: rendering the node's page decides whether
    // "Kopiëren bouwdeel" is open and gathers the part's lines.
    const DetailSelection selection = SelectionOf(*node);
    const DetailDocument page = BuildDetailDocument(*session, &selection, false);
    if (!page.copyPartEnabled) {
        Err(QStringLiteral("knoop %1 is geen bouwdeel (bundeling van niveau %2)\n")
                .arg(positional[1])
                .arg(session->BuildingPartLevel()));
        return kExitUsage;
    }

    const bool header = args.Flag(QStringLiteral("--header"));
    return PrintBasket(session->Settings(), [&](LineBasket& basket) {
        basket.WriteBuildingPart(node->Data(), page.partLines.lines, header);
    });
}

const Registration reg{"bouwdeel", "bouwdeel FILE NODE [--header]", &RunBouwdeel};

}  // namespace
}  // namespace ramiqo::cli
