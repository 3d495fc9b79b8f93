/*
 * Lays out A4 paper in millimetres for a document with header and footer bands, and builds one
 * HTML document with a sheet for each page. On each sheet, iframes load the header and footer
 * pages with a query string of page facts. Heights measured in CSS pixels are converted at 96 px
 * per 25.4 mm, rounded up with some slack and capped. `BodyMarginsMm` then leaves room for the
 * bands plus the edge and the gap.
 */
#include "pdf/band_sheets.h"

#include <QLocale>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace ramiqo::pdf {

namespace {

// A4 in millimetres; landscape swaps the two.
constexpr double kA4ShortMm = 210.0;
constexpr double kA4LongMm = 297.0;
// The body never gets less than this at top or bottom.
constexpr double kMinBodyMarginMm = 10.0;
// Caps on the band heights, so the document body always keeps space on the page.
constexpr double kMaxHeaderMm = 60.0;
constexpr double kMaxFooterMm = 40.0;
// Slack added to a measured band: fonts in print may round up a little.
constexpr double kBandSlackMm = 1.0;

// 100 px is 26.46 mm; adding the 1 mm slack gives 27.46, which rounds up to 28 mm, well under the
// 60 mm cap for a header. A height of 0 or less means the band is absent.
double BandHeightMm(double px, double maximumMm)
{
    if (px <= 0.0)
        return 0.0;
    return std::min(std::ceil(CssPxToMm(px) + kBandSlackMm), maximumMm);
}

// "," is kept too; characters such as "&", "=" and spaces are encoded, so a value cannot split or
// end its pair.
QString Encoded(const QString& value)
{
    // "/" and ":" stay readable so that a page decoding with decodeURI shows paths intact.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "/:,"));
}

// Two decimals for CSS, e.g. 190 becomes "190.00mm".
QString Mm(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral("mm");
}

// The URL is fully encoded and then HTML-escaped, so the "&" between pairs becomes "&amp;" inside
// the `src` attribute.
QString FrameSource(const QUrl& page, const QString& query)
{
    QUrl url = page;
    url.setQuery(query, QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded).toHtmlEscaped();
}

}  // namespace

double MmToCssPx(double mm) { return mm * 96.0 / 25.4; }
double CssPxToMm(double px) { return px * 25.4 / 96.0; }

// With a 28 mm header and the defaults, the top margin is 5 + 28 + 2 = 35 mm. Without a footer,
// the bottom margin is the 10 mm minimum.
QMarginsF SheetLayout::BodyMarginsMm() const
{
    const double top = headerMm > 0 ? edgeMm + headerMm + gapMm : kMinBodyMarginMm;
    const double bottom = footerMm > 0 ? edgeMm + footerMm + gapMm : kMinBodyMarginMm;
    return {sideMm, std::max(top, kMinBodyMarginMm), sideMm, std::max(bottom, kMinBodyMarginMm)};
}

// Only the paper and band heights are set; the margins, edge and gap keep their defaults.
SheetLayout MakeSheetLayout(Orientation orientation, double headerPx, double footerPx)
{
    SheetLayout layout;
    layout.paperMm = orientation == Orientation::Landscape ? QSizeF(kA4LongMm, kA4ShortMm)
                                                           : QSizeF(kA4ShortMm, kA4LongMm);
    layout.headerMm = BandHeightMm(headerPx, kMaxHeaderMm);
    layout.footerMm = BandHeightMm(footerPx, kMaxFooterMm);
    return layout;
}

// Date and time follow the system locale's short format, with an ISO date alongside. `frompage` is
// always 1, and the section values are always empty.
QString BandQuery(int page, int pageCount, const DocumentFacts& facts)
{
    const QDateTime at = facts.printedAt;
    const QLocale locale = QLocale::system();
    const QString pageText = QString::number(page);
    const QString countText = QString::number(pageCount);
    const std::pair<const char*, QString> values[] = {
        {"page", pageText},
        {"frompage", QStringLiteral("1")},
        {"topage", countText},
        {"webpage", facts.webpage},
        {"section", QString()},
        {"subsection", QString()},
        {"date", locale.toString(at.date(), QLocale::ShortFormat)},
        {"isodate", at.date().toString(Qt::ISODate)},
        {"time", locale.toString(at.time(), QLocale::ShortFormat)},
        {"title", facts.title},
        {"doctitle", facts.title},
        // One input document: its pages are the site's pages.
        {"sitepage", pageText},
        {"sitepages", countText},
    };
    QStringList pairs;
    for (const auto& [name, value] : values)
        pairs << QString::fromLatin1(name) + u'=' + Encoded(value);
    return pairs.join(u'&');
}

QString BandSheetsHtml(const SheetLayout& layout, const QUrl& header, const QUrl& footer,
                       int firstPage, int lastPage, int pageCount, const DocumentFacts& facts)
{
    // A sheet a hair shorter than the paper, so rounding never spills it onto a second page.
    const double sheetHeightMm = layout.paperMm.height() - 0.5;
    QString html;
    html += QStringLiteral(
                "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>\n"
                "html, body { margin: 0; padding: 0; background: transparent; }\n"
                ".sheet { position: relative; overflow: hidden; width: %1; height: %2; break-after: page; }\n"
                ".sheet:last-child { break-after: auto; }\n"
                "iframe { position: absolute; border: 0; left: %3; width: %4; background: transparent; }\n"
                ".head { top: %5; height: %6; }\n"
                ".foot { bottom: %5; height: %7; }\n"
                "</style></head><body>\n")
                .arg(Mm(layout.paperMm.width()), Mm(sheetHeightMm), Mm(layout.sideMm),
                     Mm(layout.BandWidthMm()), Mm(layout.edgeMm), Mm(layout.headerMm),
                     Mm(layout.footerMm));
    // One sheet per page, each with its own query, so every band shows its own page number.
    for (int page = firstPage; page <= lastPage; ++page) {
        const QString query = BandQuery(page, pageCount, facts);
        html += QStringLiteral("<div class=\"sheet\">");
        // A band is left out when its address is empty or its measured height was 0.
        if (!header.isEmpty() && layout.headerMm > 0)
            html += QStringLiteral("<iframe class=\"head\" scrolling=\"no\" src=\"%1\"></iframe>")
                        .arg(FrameSource(header, query));
        if (!footer.isEmpty() && layout.footerMm > 0)
            html += QStringLiteral("<iframe class=\"foot\" scrolling=\"no\" src=\"%1\"></iframe>")
                        .arg(FrameSource(footer, query));
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body></html>\n");
    return html;
}

}  // namespace ramiqo::pdf
