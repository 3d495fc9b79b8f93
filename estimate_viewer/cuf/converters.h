#pragma once
// Number texts of the estimate ("1234.5": point decimal, no grouping) turned
// into the forms people and spreadsheets read. Pure functions, no errors.

#include "estimate_viewer/cuf/regional_settings.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace ramiqo {

// Reads a number written with "." as decimal separator and no grouping,
// independent of any locale: optional spaces, sign, digits, ".digits",
// exponent, trailing spaces. Anything else (a "," or tab included) fails,
// and so does a value that is not finite or not below 1e15 in magnitude:
// beyond what the program computes with, it is shown as stored.
std::optional<long double> ReadPointDecimal(QStringView text);

// The value rounded to `decimals` places, grouped by the regional settings
// ("1.234,50"), with every digit however large; negative values carry a
// leading "-".
QString FormatGrouped(long double value, int decimals, const RegionalSettings& rs);
// The value as a money amount by the regional settings ("€ 1.234,50").
QString FormatMoney(long double value, const RegionalSettings& rs);

// Money form of a number text, or the text unchanged when it is not a number.
QString MoneyShown(const QString& Bedrag, const RegionalSettings& rs);
// Comma-decimal text (DoPdf false: "." replaced by ",") or grouped form
// (DoPdf true); "0,00" and empty give " ".
QString NumberShown(const QString& Bedrag, const RegionalSettings& rs, bool DoPdf);
// The line quantity (LineQuantity: an unreadable quantity and a missing or
// zero factor count as 1, a quantity of 0 costs nothing) rounded to two
// decimals, "," as decimal separator, never grouped; "0,00" gives " ".
QString LineQuantityShown(const QString& Hoev1, const QString& Hoev2);
// True for "" and the zero texts "0", "0.0", "0.00", "0.000", "0.0000".
bool IsZeroText(const QString& Text);
// A leading "-" becomes "*", so no table cell starts with a minus sign.
QString CellSafeText(const QString& Text);

}  // namespace ramiqo
