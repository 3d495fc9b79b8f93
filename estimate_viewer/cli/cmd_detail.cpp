// ramiqo-cli detail FILE NODE [--all]: the detail page of line-tree node NODE
// (0 is the root, then depth-first as `tree` lists them); --all ticks
// "Toon alle velden".
#include "estimate_viewer/cli/cli.h"
#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/documents/detail_document.h"

#include <limits>

namespace ramiqo::cli {
namespace {

int RunDetail(const Arguments& args)
{
    const QStringList positional = args.Positional();
    if (positional.size() != 2)
        return UsageError(QStringLiteral("geef een bestand en een knoopnummer"));
    const std::optional<long long> number = WholeNumber(positional[1]);
    if (!number)
        return UsageError(QStringLiteral("het knoopnummer is geen getal vanaf 0: %1").arg(positional[1]));
    if (*number < 0 || *number > std::numeric_limits<int>::max())
        return Refuse(QStringLiteral("het knoopnummer moet een getal vanaf 0 zijn, niet %1").arg(positional[1]));
    const auto index = static_cast<size_t>(*number);

    auto session = OpenEstimate(positional[0], args.Settings());
    if (!session)
        return Refuse(QString::fromUtf8(kCufRefusal));
    const std::vector<const TreeNode*> nodes = session->LineTree().DepthFirst();
    if (index >= nodes.size())
        return UsageError(QStringLiteral("de boom heeft knopen 0 tot en met %1").arg(nodes.size() - 1));

    const DetailSelection selection = SelectionOf(*nodes[index]);
    const DetailDocument page = BuildDetailDocument(*session, &selection, args.Flag(QStringLiteral("--all")));
    if (page.outcome != DetailDocument::Outcome::Document) {
        Err(QStringLiteral("deze knoop heeft geen detailpagina\n"));
        return kExitUsage;
    }
    Out(std::string_view(page.bytes.constData(), static_cast<size_t>(page.bytes.size())));
    return kExitOk;
}

const Registration reg{"detail", "detail FILE NODE [--all]", &RunDetail};

}  // namespace
}  // namespace ramiqo::cli
