#pragma once
// "Publiceren naar PDF" without widgets. The window (and ramiqo-cli) shows the
// element warning and the save dialog, hands over a way to run the renderer,
// opens the finished PDF and deletes the working files afterwards (CleanTemp).

#include "estimate_viewer/trees/loading_pass.h"
#include "estimate_viewer/documents/project_document.h"

#include <QString>

#include <functional>

namespace ramiqo {

// Save dialog of the publication.
inline constexpr char kPdfFilter[] = "PDF files (*.pdf)|*.pdf";
inline constexpr char kPdfDefaultExtension[] = "pdf";
inline constexpr char kPdfWaitText[] = "Moment, publiceren naar pdf ....";
// The HTML-to-PDF renderer, installed beside the programs.
inline constexpr char kPdfRendererName[] = "ramiqo-pdf";

// Proposed name: the estimate's file name without folder and extension.
QString ProposedPdfName(const QString& xmlFile);
// A chosen name without extension gets the default one; empty stays empty.
QString WithPdfExtension(const QString& chosen);
// The renderer in the program folder (a folder name with or without a trailing separator).
QString PdfRendererPath(const QString& programFolder);
// The renderer's parameter text; each path between double quotes, so spaces pass intact.
// A logo setting ("geen" for none, else an image file) adds the renderer's --logo option.
QString PdfParameterText(const QString& headerFile, const QString& footerFile, const QString& documentFile,
                         const QString& pdfFile, const QString& logoSetting = {});

enum class PdfResult {
    Published,        // the renderer wrote the PDF
    RendererMissing,  // no renderer beside the program: nothing converted
    NotWritten,       // the renderer ran but left no new PDF
    Refused,          // the pass refused the file (or none is open)
    Cancelled,        // the user stopped the renderer; nothing of its PDF is left
};

// How a run of the renderer ended.
struct RendererOutcome {
    enum class End {
        Ended,      // it ended by itself (whether it wrote the PDF is seen from the file)
        Cancelled,  // stopped on request
        Failed,     // it failed, died or stopped answering; message says so in Dutch
    };
    End end = End::Ended;
    QString message;
};

// Runs `program` with the parameter text and returns when it has ended.
using RunRenderer = std::function<RendererOutcome(const QString& program, const QString& parameters)>;

// Runs the renderer and follows it: its progress lines, its stop request, and the signs
// of life it gives every second. A renderer that dies, or gives no sign of life for
// silenceLimitMs, is ended and reported; one asked to stop that has not ended a second
// later is ended too. Needs a running event loop's application object.
class PdfRendererProcess {
public:
    static constexpr int kSilenceLimitMs = 8000;
    static constexpr int kStopGraceMs = 1000;

    // Pages done of pages expected, as the renderer reports them.
    std::function<void(qint64 done, qint64 total)> onProgress;
    int silenceLimitMs = kSilenceLimitMs;

    RendererOutcome Run(const QString& program, const QString& parameters);
    // Asks the running renderer to stop; Run then returns Cancelled.
    void Stop();

private:
    std::function<void()> stop_;
};

// The publication after the save dialog: the publication pass in value mode (forPdf on
// the writers, off again afterwards), the wait text, the renderer when it is present.
// Only a PDF this run wrote counts as published: a file left at pdfPath from before is
// not reported as the result. A run that was cancelled or failed leaves no PDF of its own
// behind (an older file of that name stays); a failure's message goes to *failure. The wait window is closed and the main window enabled
// again before it returns, also when the pass throws (DocumentWriteError); the working
// files are left for CleanTemp(true).
PdfResult PublishPdf(EstimateSession& session, ProjectWriters& writers, const QString& pdfPath,
                     const QString& rendererPath, const RunRenderer& run, LoadingObserver* observer = nullptr,
                     QString* failure = nullptr, const QString& logoSetting = {});

}  // namespace ramiqo
