#pragma once

#include <QString>
#include <QVariantMap>

namespace ramiqo::pdf {

// Scripts run in the loaded document to ready it for print layout. Each evaluates to a
// value the caller reads through the browser's script bridge.

// Readies the document for paper of the given printable size in CSS pixels: drops the
// cells its scripts hid, scales a document wider than the paper down as a whole, and
// walks its rows the way print layout breaks pages. Evaluates to an object with "pages",
// the expected page count (0 when unknown). With planSplit, and a document of at least
// minimumPages pages that is one long table, it also holds "plan": where the document
// can be cut so that two browser processes print one part each; else
// "why" says why not.
QString FitToPaperScript(double widthPx, double heightPx, bool planSplit, int minimumPages);

// Cuts the document down to the plan's pages before its cut. Evaluates to an object with
// "pages", the pages the part is expected to print to, or to a text saying why it would
// not print as its pages of the whole document; the document is then left as it was.
QString HeadPartScript(const QVariantMap& plan);

// Undoes what HeadPartScript did to the document.
QString WholeAgainScript();

// Evaluates to the plan's pages from its cut on as markup of a document of their own,
// which loads with scripts off and shows as those pages show here; empty when it cannot.
QString TailMarkupScript(const QVariantMap& plan);

// Run in that markup once loaded: places its first page as a later page of the whole, and
// evaluates to an object with "pages" when it lays out as the plan's pages from the cut
// on, else to a text saying why not.
QString LoadedTailScript(const QVariantMap& plan);

}  // namespace ramiqo::pdf
