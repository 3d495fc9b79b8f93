#pragma once
// Row ranges of the title rows of the project document: a title of level k at
// row t covers rows t+1 up to one before the next title of level k or higher,
// or up to row 65535 when none follows.

#include "estimate_viewer/cuf/records.h"

#include <QString>

#include <array>
#include <vector>

namespace ramiqo {

inline constexpr int kLastSheetRow = 65535;
inline constexpr int kFirstItemRow = 3;

// 1..5 for "Titel1".."Titel5", 0 for every other kind.
int TitleLevelOf(const QString& kind);

// The ranges of one publication pass, worked out once from the row table as
// the previous pass over the same file left it (rows 3 to maxNodeLines - 1),
// in one backward sweep instead of a rescan per title row.
class TitleRanges {
public:
    void Prepare(const std::vector<stNodeInfo>& nodeLines, int maxNodeLines);

    // Last row of the range of a level-`level` title standing at `row`. Rows
    // the table did not cover get the open end.
    int LastRow(int row, int level) const;

private:
    int end_ = kFirstItemRow;
    // For each row r from 3: the row of the next title after r whose level is
    // at most k, for k = 1..5 (index k - 1); 0 when none follows.
    std::vector<std::array<int, 5>> next_;
};

}  // namespace ramiqo
