#pragma once
// Works out the value of every formula of the sheet, so that the workbook
// carries its results: a spreadsheet program that does not recalculate on
// opening (and file previews) then shows the numbers rather than zeros.

#include "estimate_viewer/export/project_sheet.h"

#include <cstdint>
#include <vector>

namespace ramiqo {

struct FormulaResult {
    enum Kind : std::uint8_t {
        Unknown,  // not worked out (too much work, or nested too deep)
        Number,
        Error,
    };
    Kind kind = Unknown;
    double number = 0;
    const char* error = "";  // "#VALUE!", "#DIV/0!" or "#REF!"
};

// One result per formula of the sheet (ProjectSheet::FormulaAt order).
// References to cells outside the table read as empty. Text takes no part in
// a SUM and makes arithmetic fail with #VALUE!, as in the spreadsheet.
// Work is bounded: past a budget proportional to the sheet the rest stays
// Unknown rather than letting a hostile file hang the export.
std::vector<FormulaResult> EvaluateSheet(const ProjectSheet& sheet);

}  // namespace ramiqo
