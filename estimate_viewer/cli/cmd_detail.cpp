// ramiqo-cli detail FILE NODE [--all]: the detail page of line-tree node NODE
// (0 is the root, then depth-first as `tree` lists them); --all ticks
// "Toon alle velden".
#include "estimate_viewer/cli/cli.h"
#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/documents/detail_document.h"

namespace ramiqo::cli {
namespace {

int RunDetail(const Arguments& args)
{
    const QStringList positional = args.Positional();
    if (positional.size() != 2)
        return UsageError(QStringLiteral("geef een bestand en een knoopnummer"));
    int status = kExitOk;
    const std::optional<size_t> index = NodeNumber(positional[1], &status);
    if (!index)
        return status;

    auto session = OpenEstimate(positional[0], args.Settings());
    if (!session)
        return Refuse(QString::fromUtf8(kCufRefusal));
    const TreeNode* node = NodeAt(session->LineTree().DepthFirst(), *index, &status);
    if (!node)
        return status;

    const DetailSelection selection = SelectionOf(*node);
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
