#include "estimate_viewer/cuf/converters.h"

#include "estimate_viewer/cuf/exact_decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace ramiqo {

namespace {

constexpr long double kLargestReadable = 1e15L;

// For a number text that overflowed or underflowed: whether it was too large
// (a positive or absent exponent) rather than too small.
bool IsOverflowRatherThanUnderflow(const std::string& ascii)
{
    const auto e = ascii.find_first_of("eE");
    return e == std::string::npos || ascii[e + 1] != '-';
}

}  // namespace

std::optional<long double> ReadPointDecimal(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ') ++i;
    std::string ascii;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ascii += static_cast<char>(text[i++].unicode());
    bool digits = false;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') { ascii += static_cast<char>(text[i++].unicode()); digits = true; }
    bool point = false;
    if (i < n && text[i] == u'.') {
        point = true;
        ascii += '.';
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') { ascii += static_cast<char>(text[i++].unicode()); digits = true; }
    }
    if (!digits && !point) return std::nullopt;
    if (digits && i < n && (text[i] == u'E' || text[i] == u'e')) {
        std::string exponent = "e";
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) exponent += static_cast<char>(text[j++].unicode());
        bool expDigits = false;
        while (j < n && text[j] >= u'0' && text[j] <= u'9') { exponent += static_cast<char>(text[j++].unicode()); expDigits = true; }
        if (!expDigits) return std::nullopt;
        ascii += exponent;
        i = j;
    }
    while (i < n && text[i] == u' ') ++i;
    if (i != n) return std::nullopt;
    if (!digits) return 0.0L;  // a lone "." (with or without sign) reads as zero
    // from_chars never looks at the process locale, which the toolkit sets to
    // the desktop's (a Dutch C library stops reading at the ".").
    const char* first = ascii.data();
    if (*first == '+') ++first;  // from_chars takes a minus sign only
    long double value = 0;
    const auto [end, error] = std::from_chars(first, ascii.data() + ascii.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Beyond long double: unreadable when huge (below), zero when tiny.
        if (IsOverflowRatherThanUnderflow(ascii)) return std::nullopt;
        return 0.0L;
    }
    if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    // Beyond what the program computes with: the text is shown as stored and
    // counts as unreadable, rather than as a number cut short or "inf".
    if (!std::isfinite(value) || std::fabs(value) >= kLargestReadable) return std::nullopt;
    return value;
}

QString FormatGrouped(long double value, int decimals, const RegionalSettings& rs) {
    // Every digit, however large the value: its shortest decimal, rounded
    // the way that decimal rounds (324.425 gives 324,43, not 324,42).
    const std::optional<ExactDecimal> exact = ExactDecimal::FromBinary(value);
    if (!exact) return QString::number(static_cast<double>(value));
    return exact->Grouped(decimals, rs.decimalSeparator, rs.thousandsSeparator);
}

QString FormatMoney(long double value, const RegionalSettings& rs) {
    QString amount = FormatGrouped(std::fabs(value), rs.currencyDecimals, rs);
    const bool negative = value < 0 && FormatGrouped(value, rs.currencyDecimals, rs).startsWith(QLatin1Char('-'));
    const QString& pattern = negative ? rs.negativeCurrencyFormat : rs.positiveCurrencyFormat;
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size() && (pattern[i + 1] == u's' || pattern[i + 1] == u'n')) {
            out += pattern[i + 1] == u's' ? rs.currencySymbol : amount;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

QString MoneyShown(const QString& Bedrag, const RegionalSettings& rs) {
    const auto value = ReadPointDecimal(Bedrag);
    return value ? FormatMoney(*value, rs) : Bedrag;
}

QString NumberShown(const QString& Bedrag, const RegionalSettings& rs, bool DoPdf) {
    QString result;
    if (DoPdf) {
        const auto value = ReadPointDecimal(Bedrag);
        result = value ? FormatGrouped(*value, 2, rs) : Bedrag;
    } else {
        result = Bedrag;
        result.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    if (result == QLatin1String("0,00") || result.isEmpty()) return QStringLiteral(" ");
    return result;
}

QString LineQuantityShown(const QString& Hoev1, const QString& Hoev2) {
    // Spreadsheet cell: comma decimal and no grouping, like every other number
    // cell of the table; a grouped "1.234,50" would turn into "1,234,50".
    // Rounded from the exact product, so 324.425 gives "324,43".
    const QString text = LineQuantity(Hoev1, Hoev2).Grouped(2, u",", u"");
    if (text == QLatin1String("0,00") || text.isEmpty()) return QStringLiteral(" ");
    return text;
}

bool IsZeroText(const QString& Text) {
    return Text.isEmpty() || Text == QLatin1String("0") || Text == QLatin1String("0.0") ||
           Text == QLatin1String("0.00") || Text == QLatin1String("0.000") || Text == QLatin1String("0.0000");
}

QString CellSafeText(const QString& Text) {
    if (!Text.startsWith(QLatin1Char('-'))) return Text;
    QString out = Text;
    out[0] = QLatin1Char('*');
    return out;
}

}  // namespace ramiqo
