#include "estimate_viewer/documents/title_ranges.h"

#include <algorithm>

namespace ramiqo {

int TitleLevelOf(const QString& kind)
{
    if (kind.size() != 6 || !kind.startsWith(QLatin1StringView("Titel")))
        return 0;
    const char16_t digit = kind[5].unicode();
    return digit >= u'1' && digit <= u'5' ? digit - u'0' : 0;
}

void TitleRanges::Prepare(const std::vector<stNodeInfo>& nodeLines, int maxNodeLines)
{
    end_ = std::clamp(maxNodeLines, kFirstItemRow, static_cast<int>(std::max<size_t>(nodeLines.size(), kFirstItemRow)));
    next_.assign(static_cast<size_t>(end_ - kFirstItemRow), {0, 0, 0, 0, 0});
    std::array<int, 5> next{0, 0, 0, 0, 0};
    for (int row = end_ - 1; row >= kFirstItemRow; --row) {
        next_[static_cast<size_t>(row - kFirstItemRow)] = next;
        const int level = TitleLevelOf(nodeLines[static_cast<size_t>(row)].Kind);
        if (level > 0) {
            // This title ends the ranges of every title of its level or deeper before it.
            for (int k = level; k <= 5; ++k)
                next[static_cast<size_t>(k - 1)] = row;
        }
    }
}

int TitleRanges::LastRow(int row, int level) const
{
    if (row < kFirstItemRow || row >= end_ || level < 1 || level > 5)
        return kLastSheetRow;
    const int following = next_[static_cast<size_t>(row - kFirstItemRow)][static_cast<size_t>(level - 1)];
    return following == 0 ? kLastSheetRow : following - 1;
}

}  // namespace ramiqo
