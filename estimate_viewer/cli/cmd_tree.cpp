// ramiqo-cli tree FILE [--chapters N]: the line tree, or the chapter tree to depth N.
#include "estimate_viewer/cli/cli.h"
#include "estimate_viewer/analysis/report_page.h"
#include "estimate_viewer/trees/loading_pass.h"

namespace ramiqo::cli {
namespace {

// Counts ancestors: the root has depth 0 and its children depth 1, giving two spaces of
// indentation per level.
int Depth(const TreeNode* node) {
    int depth = 0;
    for (const TreeNode* p = node->Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

int RunTree(const Arguments& args) {
    const QStringList files = args.Positional({QStringLiteral("--chapters")});
    if (files.size() != 1) return UsageError(QStringLiteral("geef precies één bestand"));
    const bool chapters = args.HasOption(QStringLiteral("--chapters"));
    // Stays unused for the line tree; it matters only with --chapters.
    int depth = 1;
    if (chapters) {
        const QString text = args.Option(QStringLiteral("--chapters"));
        const std::optional<long long> number = WholeNumber(text);
        // Text that is not a number is a usage error (status 1), while a number outside 1 to 5 is
        // a refusal (status 2).
        if (!number) return UsageError(QStringLiteral("--chapters verwacht een getal"));
        // The chapter tree has five levels.
        if (*number < 1 || *number > 5)
            return Refuse(QStringLiteral("--chapters verwacht een getal van 1 tot en met 5, niet %1").arg(text));
        depth = static_cast<int>(*number);
    }
    auto session = OpenEstimate(files.front(), args.Settings());
    if (!session) return Refuse(QString::fromUtf8(kCufRefusal));
    // ChooseChapterDepth takes a zero-based depth, so "--chapters 1" passes 0.
    if (chapters) session->ChooseChapterDepth(depth - 1);

    const EstimateTree& tree = chapters ? session->ChapterTree() : session->LineTree();
    QString out;
    for (const TreeNode* node : tree.DepthFirst()) {
        // One node per output line, whatever the text holds.
        out += QString(2 * Depth(node), QLatin1Char(' '));
        out += OneLine(node->Text());
        out += QLatin1Char('\n');
    }
    Out(out);
    return kExitOk;
}

const Registration reg{"tree", "tree FILE [--chapters N]", &RunTree};

}  // namespace
}  // namespace ramiqo::cli
