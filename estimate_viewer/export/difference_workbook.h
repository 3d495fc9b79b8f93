#pragma once
// The comparison of two estimate versions as a workbook with one sheet
// "Verschillen": one row per change as `ramiqo-cli compare` lists them, the
// header row grey and bold and frozen as in the project export, figures as
// numbers in the export's "#,##0.00", added rows green, removed rows red and
// struck through, changed rows amber.

#include "estimate_viewer/analysis/estimate_compare.h"
#include "estimate_viewer/export/workbook_export.h"

#include <QString>

namespace ramiqo {

inline constexpr char kDifferenceSheetName[] = "Verschillen";

// Written beside `path` and moved over it when complete; throws WorkbookError.
void WriteDifferenceWorkbook(const Comparison& comparison, const QString& path);

}  // namespace ramiqo
