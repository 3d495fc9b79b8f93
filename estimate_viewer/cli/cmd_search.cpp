// ramiqo-cli search FILE WORDS: the texts of the nodes that repeated searches
// for WORDS select, one per line, then "Geen resultaat". Upper case follows
// the system locale (LANG), as the window's search does.
#include "estimate_viewer/cli/cli.h"
#include "estimate_viewer/analysis/report_page.h"
#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/trees/tree_search.h"

namespace ramiqo::cli {
namespace {

int RunSearch(const Arguments& args)
{
    const QStringList positional = args.Positional();
    if (positional.size() < 2)
        return UsageError(QStringLiteral("geef een bestand en de zoekwoorden"));
    // Several arguments read as the words typed with one space between them.
    const QString words = positional.mid(1).join(QLatin1Char(' '));

    auto session = OpenEstimate(positional[0], args.Settings());
    if (!session)
        return Refuse(QString::fromUtf8(kCufRefusal));

    TreeSearch search;
    const EstimateTree& tree = session->LineTree();
    const TreeNode* selected = tree.Root();  // the display pass selects the root
    QString out;
    // Each step starts after the previous match, so the walk ends at the
    // bottom of the tree at the latest.
    while (const TreeNode* found = search.FindNext(tree, words, selected)) {
        out += OneLine(found->Text()) + QLatin1Char('\n');
        selected = found;
    }
    out += QString::fromUtf8(kNoResult) + QLatin1Char('\n');
    Out(out);
    return kExitOk;
}

const Registration reg{"search", "search FILE WORDS", &RunSearch};

}  // namespace
}  // namespace ramiqo::cli
