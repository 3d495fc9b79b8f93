#pragma once
// "Export naar Excel" without a spreadsheet program to drive: the publication
// model (formula mode) written as an .xlsx workbook with the layout the
// export has always produced: one sheet "Algemeen", author "Ramiqo", A1:AB1
// light grey and bold, rows 1-2 frozen, codes as text, columns C-AB grouped
// with two decimals (E with five), the calculation columns T-Z hidden.

#include "estimate_viewer/documents/publication_table.h"

#include <QString>

#include <cstddef>
#include <stdexcept>

namespace ramiqo {

inline constexpr char kWorkbookAuthor[] = "Ramiqo";
inline constexpr char kWorkbookSheetName[] = "Algemeen";
// What one sheet of the file format holds.
inline constexpr std::size_t kMaxSheetRows = 1048576;
inline constexpr std::size_t kMaxSheetColumns = 16384;

// The workbook or the document it is made from could not be read or
// written. The message is meant for the user.
class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WorkbookOptions {
    // Store the worked-out result of every formula beside it. Off only to
    // prove that a spreadsheet program computes the formulas itself.
    bool cacheResults = true;
};

// Writes the model's rows as the one sheet to `path`: texts as text,
// numbers with the file's own digits, formulas with their worked-out
// values. The new workbook is written beside the target and moved over it
// when complete, so a failed export leaves an existing file as it was.
// Throws WorkbookError.
void WriteProjectWorkbook(const PublicationTable& table, const QString& path, const WorkbookOptions& options = {});

}  // namespace ramiqo
