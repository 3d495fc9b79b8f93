#pragma once
// Row ranges of the title rows of the project document: a title covers
// exactly the rows of its own bundling, however deep, so its sums take in
// its own lines and those of its sub-bundlings and nothing after them. A
// parent's line written after its last sub-bundling belongs to the parent;
// a line directly in the estimate belongs to no title.

#include "estimate_viewer/cuf/cuf_document.h"
#include "estimate_viewer/cuf/records.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace ramiqo {

inline constexpr int kLastSheetRow = 65535;
inline constexpr int kFirstItemRow = 3;

// The row open ranges run to: 65535, which every document of ordinary size
// has always carried, or the last row when the document is larger, so no
// row falls outside the project totals.
int OpenEndRow(int lastRow);

// 1..5 for "Titel1".."Titel5", 0 for every other kind.
int TitleLevelOf(const QString& kind);

// Where one row of the project document stands in the estimate.
struct RowPlace {
    int level = 0;   // title level as shown (1..5, deeper bundlings 5); 0 for a line
    int parent = 0;  // row of the title whose bundling holds it; 0 directly in the estimate
    int last = 0;    // titles: the last row of its bundling (its own row when empty)
};

// Every row the loading pass will give this BEGROTING, in walk order from
// row 3, by the pass's own rules (IsTakenLine, bundlings at any depth).
std::vector<RowPlace> RowOutline(const CufNode& begroting);

// The outline of one publication pass, asked by row.
class TitleRanges {
public:
    void Prepare(std::vector<RowPlace> outline);

    // The rows a title's sums run over. A title without rows gets a range
    // that sums to nothing: the row after it when that is a title or past
    // the end (both blank in the summed columns), else its own row.
    int FirstRow(int row) const;
    int LastRow(int row) const;
    // The title row enclosing `row`, 0 when none.
    int Parent(int row) const;
    // Where `row` stands; a default place outside the pass.
    RowPlace Place(int row) const;

    std::size_t RowCount() const { return outline_.size(); }
    // The open end of this pass (OpenEndRow of its last row).
    int EndRow() const { return OpenEndRow(kFirstItemRow + static_cast<int>(outline_.size()) - 1); }

private:
    const RowPlace* At(int row) const;
    std::vector<RowPlace> outline_;
};

}  // namespace ramiqo
