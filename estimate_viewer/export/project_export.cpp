#include "estimate_viewer/export/project_export.h"

#include <QFile>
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
                observer->CloseWaitWindow();
                observer->SetMainWindowEnabled(true);
            }
        }
    } restore{observer};
    try {
        return session.LoadXML(true, &writers, observer);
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
    // before it writes anything.
    struct RowLimit {
        PublicationOptions& options;
        std::size_t before = options.maxRows;
        ~RowLimit() { options.maxRows = before; }
    } limit{writers.Options()};
    writers.Options().maxRows = kMaxSheetRows;
    if (!RunPublicationPass(session, writers, observer)) return ExportResult::Refused;
    const QString html = writers.Options().htmlFile;
    if (!QFileInfo::exists(html)) return ExportResult::NoDocument;
    ExportProjectDocument(html, xlsxPath, options);
    return ExportResult::Done;
}

ExportResult CopyProject(EstimateSession& session, ProjectWriters& writers, QString& text,
                         LoadingObserver* observer) {
    if (!RunPublicationPass(session, writers, observer)) return ExportResult::Refused;
    return ReadProjectTableText(writers.Options().csvFile, text) ? ExportResult::Done : ExportResult::NoDocument;
}

bool ReadProjectTableText(const QString& csvPath, QString& text) {
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    text.clear();
    text.reserve(bytes.size() + bytes.size() / 16);
    // Line by line as the table was written, each line ending in CR LF on
    // the clipboard, the last one too; a lone CR or LF also ends a line.
    const QString content = QString::fromUtf8(bytes);
    qsizetype start = 0;
    const qsizetype n = content.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && content[end] != u'\r' && content[end] != u'\n') ++end;
        text += QStringView(content).mid(start, end - start);
        text += QLatin1StringView("\r\n");
        if (end < n && content[end] == u'\r' && end + 1 < n && content[end + 1] == u'\n') ++end;
        start = end + 1;
    }
    return true;
}

}  // namespace ramiqo
