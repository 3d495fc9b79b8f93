/*
 * Shows the number and money texts of the file by the regional settings, parsing them as Decimal
 * and leaving unreadable texts unchanged.
 */
#include "estimate_viewer/analysis/display_numbers.h"

#include "estimate_viewer/analysis/decimal.h"
#include "estimate_viewer/cuf/converters.h"

namespace ramiqo {

namespace {

std::optional<Decimal> Read(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Decimal::Parse(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace

QString NumberForDisplay(const QString& text, const RegionalSettings& rs) {
    const auto value = Read(text);
    if (!value) return text;
    int decimals = 5;
    while (decimals > 0 && value->Rounded(decimals - 1) == value->Rounded(5)) --decimals;
    return FormatGrouped(value->Rounded(5).ToLongDouble(), decimals, rs);
}

QString MoneyForDisplay(const QString& text, const RegionalSettings& rs) {
    const auto value = Read(text);
    return value ? FormatMoney(value->Rounded(2).ToLongDouble(), rs) : text;
}

}  // namespace ramiqo
