/*
 * Builds the row outline of a BEGROTING by walking its bundlings and lines in document order, and
 * answers row questions against that outline. RowOutline gives each taken row a RowPlace and fills
 * in a bundling's last row once its walk ends. TitleRanges::Prepare stores the vector, and every
 * query maps a sheet row to an outline index by subtracting kFirstItemRow. Rows outside the pass
 * get defaults.
 */
#include "estimate_viewer/documents/title_ranges.h"

#include <algorithm>

namespace ramiqo {

int TitleLevelOf(const QString& kind)
{
    // Only "Titel" followed by exactly one character counts, so "Titel" and "Titel10" both give 0.
    if (kind.size() != 6 || !kind.startsWith(QLatin1StringView("Titel")))
        return 0;
    const char16_t digit = kind[5].unicode();
    return digit >= u'1' && digit <= u'5' ? digit - u'0' : 0;
}

int OpenEndRow(int lastRow)
{
    return std::max(kLastSheetRow, lastRow);
}

void TitleRanges::Prepare(std::vector<RowPlace> outline)
{
    outline_ = std::move(outline);
}

const RowPlace* TitleRanges::At(int row) const
{
    // Rows above row 3 or past the last outline entry give nullptr, and each caller then falls
    // back to its own default.
    if (row < kFirstItemRow || row - kFirstItemRow >= static_cast<int>(outline_.size()))
        return nullptr;
    return &outline_[static_cast<size_t>(row - kFirstItemRow)];
}

int TitleRanges::FirstRow(int row) const
{
    const RowPlace* place = At(row);
    // A row outside the pass, or a title whose bundling holds rows (last beyond its own row),
    // starts its sums at the next row. An empty title, and also a line (last 0), falls through.
    if (!place || place->last > row)
        return row + 1;
    const RowPlace* next = At(row + 1);
    // Example: an empty title at row 7 followed by a line at row 8 gives 7, so its range is 7..7.
    return !next || next->level > 0 ? row + 1 : row;
}

int TitleRanges::LastRow(int row) const
{
    const RowPlace* place = At(row);
    return place ? place->last : EndRow();
}

RowPlace TitleRanges::Place(int row) const
{
    const RowPlace* place = At(row);
    return place ? *place : RowPlace{};
}

int TitleRanges::Parent(int row) const
{
    const RowPlace* place = At(row);
    return place ? place->parent : 0;
}

namespace {

bool Named(const CufNode& node, std::string_view name)
{
    return node.IsElement() && node.LocalName() == name;
}

}  // namespace

std::vector<RowPlace> RowOutline(const CufNode& begroting)
{
    std::vector<RowPlace> rows;
    // An open bundling: where its walk goes on, its row (0 for BEGROTING)
    // and its depth. Kept on a stack of our own, as files may nest deeply.
    struct Open {
        CufNode next;
        int row;
        int depth;
    };
    std::vector<Open> open{{begroting.FirstChild(), 0, 0}};
    const auto close = [&rows](const Open& bundling) {
        // BEGROTING has row 0 and no outline entry, so closing it writes nothing.
        if (bundling.row > 0)
            rows[static_cast<size_t>(bundling.row - kFirstItemRow)].last = kFirstItemRow + static_cast<int>(rows.size()) - 1;
    };
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next.IsNull()) {
            close(top);
            open.pop_back();
            continue;
        }
        const CufNode child = top.next;
        top.next = child.NextSibling();
        // Taken before the push, so this is the row the new entry will get.
        const int row = kFirstItemRow + static_cast<int>(rows.size());
        if (Named(child, "BUNDELING")) {
            const int depth = top.depth + 1;
            // The level is capped at 5 for deeper bundlings. The parent is the enclosing
            // bundling's row. The last row starts as the bundling's own row, so an empty bundling
            // keeps it when close runs with no rows added.
            rows.push_back({std::min(depth, 5), top.row, row});
            open.push_back({child.FirstChild(), row, depth});
        } else if (Named(child, "BEGROTINGSREGEL") && (top.depth == 0 || IsTakenLine(child))) {
            rows.push_back({0, top.row, 0});
        }
    }
    return rows;
}

}  // namespace ramiqo
