// ramiqo-cli basket FILE NODE... [--header]: the clipboard text that collecting
// those line-tree nodes in that order and then "Kopiëren " gives; --header
// ticks "Kopregel exporteren".
#include "estimate_viewer/cli/basket_cli.h"

namespace ramiqo::cli {
namespace {

int RunBasket(const Arguments& args)
{
    const QStringList positional = args.Positional();
    if (positional.size() < 2)
        return UsageError(QStringLiteral("geef een bestand en een of meer knoopnummers"));

    auto session = OpenEstimate(positional[0], args.Settings());
    if (!session)
        return Refuse(QString::fromUtf8(kCufRefusal));
    const std::vector<const TreeNode*> nodes = session->LineTree().DepthFirst();
    std::vector<const TreeNode*> chosen;
    for (qsizetype i = 1; i < positional.size(); ++i) {
        int status = kExitOk;
        const TreeNode* node = NodeByNumber(nodes, positional[i], &status);
        if (!node)
            return status;
        chosen.push_back(node);
    }
    if (session->IsElement())
        return RefuseElement();

    const bool header = args.Flag(QStringLiteral("--header"));
    return PrintBasket(session->Settings(), [&](LineBasket& basket) {
        for (const TreeNode* node : chosen)
            basket.CollectLine(node->Data(), header);
    });
}

const Registration reg{"basket", "basket FILE NODE... [--header]", &RunBasket};

}  // namespace
}  // namespace ramiqo::cli
