#pragma once
// Row ranges of the title rows of the project document: a title of level k at
// row t covers rows t+1 up to one before the next title of level k or higher,
// or up to the open end row when none follows.

#include "estimate_viewer/cuf/cuf_document.h"
#include "estimate_viewer/cuf/records.h"

#include <QString>

#include <array>
#include <vector>

namespace ramiqo {

inline constexpr int kLastSheetRow = 65535;
inline constexpr int kFirstItemRow = 3;

// The row open ranges run to: 65535, which every document of ordinary size
// has always carried, or the last row when the document is larger, so no
// row falls outside the project totals and the last titles' sums.
int OpenEndRow(int lastRow);

// 1..5 for "Titel1".."Titel5", 0 for every other kind.
int TitleLevelOf(const QString& kind);

// The ranges of one publication pass, worked out once from the title levels
// of rows 3, 4, ... (0 for a line) in one backward sweep instead of a rescan
// of all rows per title row.
class TitleRanges {
public:
    void Prepare(const std::vector<int>& levels);

    // Last row of the range of a level-`level` title standing at `row`. Rows
    // the table did not cover get the open end.
    int LastRow(int row, int level) const;

    // The open end of this pass (OpenEndRow of its last row).
    int EndRow() const { return OpenEndRow(end_ - 1); }

private:
    int end_ = kFirstItemRow;
    // For each row r from 3: the row of the next title after r whose level is
    // at most k, for k = 1..5 (index k - 1); 0 when none follows.
    std::vector<std::array<int, 5>> next_;
};

// Title level of every row the loading pass will give this BEGROTING, in
// walk order from row 3 (0 for a line), by the pass's own rules: lines inside
// a bundling with an empty description are skipped, and nothing inside a
// level-5 bundling is taken.
std::vector<int> RowLevels(const CufNode& begroting);

}  // namespace ramiqo
