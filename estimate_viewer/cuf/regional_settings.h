#pragma once
// The user's regional number and money format, read once at start and passed
// to every formatting call (tests and `--locale` inject their own).

#include <QLocale>
#include <QString>

namespace ramiqo {

struct RegionalSettings {
    QString decimalSeparator = QStringLiteral(",");
    QString thousandsSeparator = QStringLiteral(".");
    QString currencySymbol = QStringLiteral("\u20AC");
    int currencyDecimals = 2;
    // Placement of symbol and amount: "%s" stands for the symbol, "%n" for the
    // grouped absolute amount. The negative form carries its own minus sign.
    QString positiveCurrencyFormat = QStringLiteral("%s %n");
    QString negativeCurrencyFormat = QStringLiteral("%s -%n");

    // Dutch settings: "€ 1.234,50" and "€ -1.234,50".
    static RegionalSettings Dutch();
    // From a locale; the C/POSIX locale and every Dutch locale give Dutch().
    // The money sign stays the euro's: see CurrencySymbolOf.
    static RegionalSettings FromLocale(const QLocale& locale);
    // From a name such as "nl_NL" or "en_US".
    static RegionalSettings FromName(const QString& name);
    // The system's settings (QLocale::system()).
    static RegionalSettings System();

    bool operator==(const RegionalSettings&) const = default;
};

// The money sign of an estimate's currency (VALUTA): "€" for "EUR" and for a
// file that names none; any other currency is shown by its own code.
QString CurrencySymbolOf(const QString& valuta);

}  // namespace ramiqo
