#pragma once
// The two project exports of the publication menu, without widgets: the
// window (and ramiqo-cli) shows the dialogs and messages, puts the text on
// the clipboard and deletes the working files afterwards (CleanTemp).

#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/documents/project_document.h"
#include "estimate_viewer/export/workbook_export.h"

#include <QString>

namespace ramiqo {

// The warning shown when an element estimate is refused.
inline constexpr char kElementinfostring[] =
    "Het gekozen CUF bevat een elementen begroting.\r\n\r\nHet doorrekenen van de hoeveelheden is niet "
    "voorzien.\r\nDe functie wordt afgebroken.\r\n\r\nDe export naar Excel toont wel de correcte hoeveelheden.";
inline constexpr char kElementWarningCaption[] = "Waarschuwing";
inline constexpr char kProjectCopiedMessage[] = "Project geplaatst op het klembord";

// Save dialog of "Export naar Excel".
inline constexpr char kExcelFilter[] = "Excel files (*.xlsx)|*.xlsx";
inline constexpr char kExcelDefaultExtension[] = "xlsx";
// Proposed name: the current file's name without folder and extension.
QString ProposedWorkbookName(const QString& xmlFile);

enum class ExportResult {
    Done,
    Refused,     // the file was refused by the pass (or none is open)
    NoDocument,  // the pass left no project document / project table
};

// "Export naar Excel" after the save dialog: the publication pass (the
// caller has set writers.elementShares before the dialog), then the
// workbook from the model the pass filled. The wait window is closed and the
// main window enabled again after the pass, also when it fails. Throws
// DocumentWriteError or WorkbookError; the working files are left for
// CleanTemp.
ExportResult ExportToExcel(EstimateSession& session, ProjectWriters& writers, const QString& xlsxPath,
                           LoadingObserver* observer = nullptr, const WorkbookOptions& options = {});

// "Kopiëren project" after the element check: the publication pass, with
// the project table as clipboard text in `text` (each line followed by CR LF).
ExportResult CopyProject(EstimateSession& session, ProjectWriters& writers, QString& text,
                         LoadingObserver* observer = nullptr);


}  // namespace ramiqo
