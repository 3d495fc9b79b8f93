#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <atomic>
#include <optional>
#include <vector>

namespace ramiqo::pdf {

// A document whose main table has its body rows written one per line, so that it can be
// loaded a run of rows at a time: a long table never has to be in the browser whole.
// Holds the text around the rows and where each row sits in the file, not the rows.
struct RowLayout {
    QString path;
    QByteArray before;  // everything up to the rows, with the base address of the original
    QByteArray after;   // everything from the end of the rows on
    std::vector<qint64> rowStarts;  // offset of each row in the file, plus the end of the last
    // Rows that together give every column the widths and the visibility the whole table
    // gives it: per column the rows with its longest texts and its first filled cell.
    std::vector<int> samples;

    int RowCount() const { return rowStarts.empty() ? 0 : static_cast<int>(rowStarts.size()) - 1; }
};

// Reads the layout of the file at path; nothing when its main table does not have one
// row per line (or it has no head to give the base address in), so it must load whole.
// A long file takes seconds: raising `abandon` (from another thread) ends the reading
// early, with nothing.
std::optional<RowLayout> ReadRowLayout(const QString& path, const std::atomic_bool* abandon = nullptr);

// The document with only the rows first (inclusive) to end (exclusive) of its main table.
// The rows before them are stood in for by as many empty hidden rows as keep the place of
// each row among its siblings modulo 12, for styles that stripe rows. Empty on a read error.
QByteArray RowRangeDocument(const RowLayout& layout, int first, int end);

// The document with only the sample rows.
QByteArray SampleDocument(const RowLayout& layout);

}  // namespace ramiqo::pdf
