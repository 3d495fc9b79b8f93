#pragma once

#include "pdf/render_options.h"

#include <QDateTime>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QUrl>

namespace ramiqo::pdf {

// Where the header band, the document body and the footer band go on the paper.
// All lengths in millimetres.
struct SheetLayout {
    QSizeF paperMm;
    double sideMm = 10.0;   // left and right margin of bands and body
    double edgeMm = 5.0;    // paper edge to band
    double gapMm = 2.0;     // band to body
    double headerMm = 0.0;  // 0 when there is no header
    double footerMm = 0.0;  // 0 when there is no footer

    double BandWidthMm() const { return paperMm.width() - 2 * sideMm; }
    QMarginsF BodyMarginsMm() const;
};

// Builds the layout from the natural heights of the header and footer pages, measured in
// CSS pixels at the band width; a height of 0 means that band is absent. Heights are kept
// within bounds so that a runaway header cannot leave no room for the document.
SheetLayout MakeSheetLayout(Orientation orientation, double headerPx, double footerPx);

double MmToCssPx(double mm);
double CssPxToMm(double px);

// The values handed to the header and footer pages through their query string.
struct DocumentFacts {
    QString title;    // title of the document
    QString webpage;  // address of the document
    QDateTime printedAt;
};

// The query string (without "?") the header and footer pages get for one page.
QString BandQuery(int page, int pageCount, const DocumentFacts& facts);

// One HTML document whose printed pages, one per paper sheet, carry the header and footer
// of the pages firstPage to lastPage, each loaded with its own query string. It is printed
// with zero margins on the paper size of the layout and laid over the document's pages.
// An empty address leaves that band out.
QString BandSheetsHtml(const SheetLayout& layout, const QUrl& header, const QUrl& footer,
                       int firstPage, int lastPage, int pageCount, const DocumentFacts& facts);

}  // namespace ramiqo::pdf
