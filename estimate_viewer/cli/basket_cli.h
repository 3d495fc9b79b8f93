#pragma once
// Shared by the `basket` and `bouwdeel` subcommands: node numbers as `tree`
// lists them, and the element-estimate refusal.

#include "estimate_viewer/cli/publication_cli.h"
#include "estimate_viewer/cuf/loading_pass.h"
#include "estimate_viewer/export/line_basket.h"
#include "estimate_viewer/export/project_export.h"

#include <optional>
#include <vector>

namespace ramiqo::cli {

// The line-tree node with this number, for subcommands that open the file first.
inline const TreeNode* NodeByNumber(const std::vector<const TreeNode*>& nodes, const QString& number,
                                    int* status)
{
    const std::optional<size_t> index = NodeNumber(number, status);
    return index ? NodeAt(nodes, *index, status) : nullptr;
}

}  // namespace ramiqo::cli
