#include "estimate_viewer/export/project_export.h"

#include <QFileInfo>

namespace ramiqo {

namespace {

// The pass of both exports; whatever happens, the window is usable again
// afterwards.
bool RunPublicationPass(EstimateSession& session, ProjectWriters& writers, LoadingObserver* observer) {
    struct Restore {
        LoadingObserver* observer;
        ~Restore() {
            if (observer) {
                observer->WorkEnded();
                observer->InputAllowed(true);
            }
        }
    } restore{observer};
    try {
        return session.RunPass(true, &writers, observer);
    } catch (...) {
        writers.Abandon();
        throw;
    }
}

}  // namespace

QString ProposedWorkbookName(const QString& xmlFile) { return QFileInfo(xmlFile).completeBaseName(); }

ExportResult ExportToExcel(EstimateSession& session, ProjectWriters& writers, const QString& xlsxPath,
                           LoadingObserver* observer, const WorkbookOptions& options) {
    // A sheet holds so many rows; a larger estimate is refused by the pass
    // before it writes anything. The workbook is written from the model the
    // pass fills, which is kept whole for it and let go afterwards.
    struct Settings {
        ProjectWriters& writers;
        std::size_t maxRows = writers.Options().maxRows;
        bool keepTable = writers.Options().keepTable;
        bool writeFiles = writers.Options().writeFiles;
        ~Settings() {
            writers.Options().maxRows = maxRows;
            writers.Options().keepTable = keepTable;
            writers.Options().writeFiles = writeFiles;
            writers.ReleaseTable();
        }
    } restore{writers};
    writers.Options().maxRows = kMaxSheetRows;
    writers.Options().keepTable = true;
    // Nobody reads the project document or table of this pass: only the model is made.
    writers.Options().writeFiles = false;
    if (!RunPublicationPass(session, writers, observer)) return ExportResult::Refused;
    if (writers.Table().RowCount() == 0) return ExportResult::NoDocument;
    WriteProjectWorkbook(writers.Table(), xlsxPath, options);
    return ExportResult::Done;
}

ExportResult CopyProject(EstimateSession& session, ProjectWriters& writers, QString& text,
                         LoadingObserver* observer) {
    // The clipboard text is the project table as the pass writes it, each
    // line followed by CR LF.
    text.clear();
    struct Collect {
        ProjectWriters& writers;
        ~Collect() { writers.CollectTableText(nullptr); }
    } collect{writers};
    writers.CollectTableText(&text);
    if (!RunPublicationPass(session, writers, observer)) return ExportResult::Refused;
    return ExportResult::Done;
}

}  // namespace ramiqo
