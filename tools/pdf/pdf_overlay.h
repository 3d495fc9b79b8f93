#pragma once

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace ramiqo::pdf {

// Number of pages of a PDF held in memory. Throws std::exception when it is no PDF.
int CountPdfPages(const QByteArray& pdf);

// The pages of the PDF files one after the other, as one PDF. Reads the files as it
// needs them, so the pieces of a long document are never all in memory at once. Throws
// std::exception on a missing or malformed file.
QByteArray JoinPdfFiles(const QStringList& files);

// Lays the pages of the band batches, taken in order as one run of pages, over the pages
// of body: band page i goes on body page i, at the same place on the paper. The run must
// have exactly as many pages as body, or be empty. The single page of everyPage, when
// given, goes on every page as one shared object. Returns the merged PDF; throws
// std::exception on malformed input or a page-count mismatch.
QByteArray LayBandsOverPages(const QByteArray& body, const std::vector<QByteArray>& bandBatches,
                             const QByteArray& everyPage = {});

}  // namespace ramiqo::pdf
