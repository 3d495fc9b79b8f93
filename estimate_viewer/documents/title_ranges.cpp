#include "estimate_viewer/documents/title_ranges.h"

#include <algorithm>
#include <optional>

namespace ramiqo {

int TitleLevelOf(const QString& kind)
{
    if (kind.size() != 6 || !kind.startsWith(QLatin1StringView("Titel")))
        return 0;
    const char16_t digit = kind[5].unicode();
    return digit >= u'1' && digit <= u'5' ? digit - u'0' : 0;
}

int OpenEndRow(int lastRow)
{
    return std::max(kLastSheetRow, lastRow);
}

void TitleRanges::Prepare(const std::vector<int>& levels)
{
    end_ = kFirstItemRow + static_cast<int>(levels.size());
    next_.assign(static_cast<size_t>(end_ - kFirstItemRow), {0, 0, 0, 0, 0});
    std::array<int, 5> next{0, 0, 0, 0, 0};
    for (int row = end_ - 1; row >= kFirstItemRow; --row) {
        next_[static_cast<size_t>(row - kFirstItemRow)] = next;
        const int level = levels[static_cast<size_t>(row - kFirstItemRow)];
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
        return EndRow();
    const int following = next_[static_cast<size_t>(row - kFirstItemRow)][static_cast<size_t>(level - 1)];
    return following == 0 ? EndRow() : following - 1;
}

namespace {

bool Named(const CufNode& node, std::string_view name)
{
    return node.IsElement() && node.LocalName() == name;
}

void WalkBundling(const CufNode& bundling, int level, std::vector<int>& levels)
{
    for (CufNode child = bundling.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        if (Named(child, "BUNDELING")) {
            levels.push_back(level + 1);
            if (level + 1 < 5)
                WalkBundling(child, level + 1, levels);
        } else if (Named(child, "BEGROTINGSREGEL")) {
            const std::optional<QString> description = child.Attribute("OMSCHRIJVING");
            if (!description || !description->isEmpty())
                levels.push_back(0);
        }
    }
}

}  // namespace

std::vector<int> RowLevels(const CufNode& begroting)
{
    std::vector<int> levels;
    for (CufNode child = begroting.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        if (Named(child, "BEGROTINGSREGEL")) {
            levels.push_back(0);
        } else if (Named(child, "BUNDELING")) {
            levels.push_back(1);
            WalkBundling(child, 1, levels);
        }
    }
    return levels;
}

}  // namespace ramiqo
