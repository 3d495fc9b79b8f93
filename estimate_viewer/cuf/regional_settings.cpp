#include "estimate_viewer/cuf/regional_settings.h"

namespace ramiqo {

RegionalSettings RegionalSettings::Dutch() { return RegionalSettings{}; }

namespace {

// Spaces that locales put between symbol and amount are written as a plain
// space: the documents are read by people and spreadsheets, not typesetters.
QString PlainSpaces(QString text) {
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.replace(QChar(0x202F), QLatin1Char(' '));
    return text;
}

QString CurrencyPattern(const QLocale& locale, double one) {
    QString text = locale.toCurrencyString(one, QStringLiteral("\u00A4"), 0);
    text.replace(QChar(0x00A4), QStringLiteral("%s"));
    const QString digit = locale.toString(1);
    const qsizetype at = text.lastIndexOf(digit);
    if (at >= 0) text.replace(at, digit.size(), QStringLiteral("%n"));
    return PlainSpaces(text);
}

int CurrencyDecimals(const QLocale& locale) {
    const QString text = locale.toCurrencyString(1.0, QStringLiteral("\u00A4"));
    const qsizetype dot = text.lastIndexOf(locale.decimalPoint());
    if (dot < 0) return 0;
    int n = 0;
    for (qsizetype i = dot + locale.decimalPoint().size(); i < text.size() && text[i].isDigit(); ++i) ++n;
    return n;
}

}  // namespace

RegionalSettings RegionalSettings::FromLocale(const QLocale& locale) {
    // A C/POSIX locale is no user's choice; the programs are Dutch.
    if (locale.language() == QLocale::C || locale.language() == QLocale::Dutch) return Dutch();
    RegionalSettings rs;
    rs.decimalSeparator = locale.decimalPoint();
    rs.thousandsSeparator = locale.groupSeparator();
    // The amounts are the estimate's, in its own currency: a desktop set to
    // another country chooses how digits are grouped, never the money sign.
    rs.currencyDecimals = CurrencyDecimals(locale);
    rs.positiveCurrencyFormat = CurrencyPattern(locale, 1.0);
    rs.negativeCurrencyFormat = CurrencyPattern(locale, -1.0);
    return rs;
}

RegionalSettings RegionalSettings::FromName(const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty() || n == QLatin1String("C") || n == QLatin1String("POSIX")) return Dutch();
    return FromLocale(QLocale(n));
}

RegionalSettings RegionalSettings::System() { return FromLocale(QLocale::system()); }

QString CurrencySymbolOf(const QString& valuta)
{
    const QString code = valuta.trimmed();
    if (code.isEmpty() || code.compare(QLatin1String("EUR"), Qt::CaseInsensitive) == 0 ||
        code.compare(QLatin1String("EURO"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\u20AC");
    return code;
}

}  // namespace ramiqo
