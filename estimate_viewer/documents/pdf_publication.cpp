/*
 * Prepares and runs the HTML-to-PDF step of a publication. PublishPdf first runs the session's
 * publication pass with the writers in PDF mode, which writes the header, footer and document
 * files. It then hands the renderer path and a parameter text built by PdfParameterText to the
 * supplied run function. PdfRendererProcess::Run is one such function: it starts the renderer,
 * waits in a local event loop while it reads progress lines and watches for silence, and turns the
 * way the process ended into a RendererOutcome. PublishPdf compares stamps of the PDF file taken
 * before and after the run to decide whether this run produced it.
 */
#include "estimate_viewer/documents/pdf_publication.h"

#include "common/paths.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace ramiqo {

namespace {

// Puts double quotes around the path without escaping anything inside it, so
// QProcess::splitCommand in Run keeps a path with spaces as one argument.
QString Quoted(const QString& path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

// What is at the PDF path before the renderer runs, to tell a new PDF from an old one.
struct FileStamp {
    bool exists = false;
    QDateTime modified;
    qint64 size = -1;

    // A path that is missing or is not a regular file gives the default stamp: exists false, no
    // time, size -1.
    static FileStamp Of(const QString& path)
    {
        const QFileInfo info(path);
        if (!info.isFile())
            return {};
        return {true, info.lastModified(), info.size()};
    }
    // The defaulted equality compares all three members, so a rewrite with the same size but a new
    // modification time still counts as a change.
    bool operator==(const FileStamp&) const = default;
};

}  // namespace

// completeBaseName drops only the last suffix, so "plan.v2.xml" gives "plan.v2".
QString ProposedPdfName(const QString& xmlFile)
{
    return QFileInfo(xmlFile).completeBaseName();
}

// Any suffix the user typed is kept, even one other than pdf: "report.txt" stays as it is, while
// "report" becomes "report.pdf".
QString WithPdfExtension(const QString& chosen)
{
    if (chosen.isEmpty() || !QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    return chosen + QLatin1Char('.') + QString::fromLatin1(kPdfDefaultExtension);
}

QString PdfRendererPath(const QString& programFolder)
{
    return common::CompanionFile(QString::fromLatin1(kPdfRendererName), programFolder);
}

// The logo setting is trimmed first. "geen" in any letter case gives --logo none, an empty or
// blank setting adds no logo option, and anything else is passed quoted as the image path.
// Example: files h.html, f.html, d.html and out.pdf with no logo give -O Landscape --header-html
// "h.html" --footer-html "f.html" --load-error-handling ignore "d.html" "out.pdf".
QString PdfParameterText(const QString& headerFile, const QString& footerFile, const QString& documentFile,
                         const QString& pdfFile, const QString& logoSetting)
{
    QString logo;
    if (logoSetting.trimmed().compare(u"geen", Qt::CaseInsensitive) == 0)
        logo = QStringLiteral("--logo none ");
    else if (!logoSetting.trimmed().isEmpty())
        logo = QStringLiteral("--logo ") + Quoted(logoSetting.trimmed()) + QLatin1Char(' ');
    return QStringLiteral("-O Landscape --header-html ") + Quoted(headerFile) + QStringLiteral(" --footer-html ")
        + Quoted(footerFile) + QStringLiteral(" --load-error-handling ignore ") + logo + Quoted(documentFile)
        + QLatin1Char(' ') + Quoted(pdfFile);
}

// Blocks in a nested QEventLoop until the renderer finishes or fails to start. Every handler
// captures locals of this call by reference, so stop_ is cleared before those locals go out of
// scope.
RendererOutcome PdfRendererProcess::Run(const QString& program, const QString& parameters)
{
    QProcess renderer;
    renderer.setProgram(program);
    renderer.setArguments(QProcess::splitCommand(parameters));
    QEventLoop loop;
    RendererOutcome outcome;
    bool stopAsked = false;
    bool silent = false;

    // Restarted on every chunk of standard output. If it fires, the renderer counts as hung and is
    // killed, and silent makes the result a failure of its own instead of a crash report.
    QTimer silence;
    silence.setSingleShot(true);
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] {
        silent = true;
        renderer.kill();
    });
    // After a stop request the renderer gets kStopGraceMs to end by itself before it is killed.
    // Either way stopAsked makes the result Cancelled.
    QTimer stopGrace;
    stopGrace.setSingleShot(true);
    QObject::connect(&stopGrace, &QTimer::timeout, &loop, [&] { renderer.kill(); });

    QByteArray pending;
    QObject::connect(&renderer, &QProcess::readyReadStandardOutput, &loop, [&] {
        silence.start(silenceLimitMs);
        pending += renderer.readAllStandardOutput();
        // Only complete lines are handled; a partial line stays in pending until its newline
        // arrives. A line of exactly three space-separated words starting with progress, such as
        // "progress 3 12", calls onProgress(3, 12), and every other line is dropped.
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            const QList<QByteArray> words = pending.left(end).trimmed().split(' ');
            if (words.size() == 3 && words[0] == "progress" && onProgress)
                onProgress(words[1].toLongLong(), words[2].toLongLong());
        }
    });
    QObject::connect(&renderer, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only FailedToStart ends the loop from this signal; other errors are left to the finished
    // signal.
    QObject::connect(&renderer, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    // A second request, or one made after the process has ended, does nothing. The stop request is
    // the text "stop" and a newline written to the renderer's standard input.
    stop_ = [&] {
        if (stopAsked || renderer.state() == QProcess::NotRunning)
            return;
        stopAsked = true;
        renderer.write("stop\n");
        stopGrace.start(kStopGraceMs);
    };

    renderer.start();
    // waitForStarted(-1) waits with no time limit. If the start fails, the loop is never entered
    // and the error checks below report the failure.
    if (renderer.waitForStarted(-1)) {
        silence.start(silenceLimitMs);
        loop.exec();
    }
    stop_ = nullptr;
    if (renderer.state() != QProcess::NotRunning) {
        // The event loop was left otherwise (the application quits): the renderer must
        // not outlive the window.
        renderer.kill();
        renderer.waitForFinished(kStopGraceMs);
    }

    // Standard error is decoded in the local 8-bit encoding and becomes the message only for a
    // nonzero exit code.
    const QString said = QString::fromLocal8Bit(renderer.readAllStandardError()).trimmed();
    // The checks run in priority order. A requested stop outranks every failure, including the
    // kill the grace timer may have caused, and a silence kill is reported as not answering rather
    // than as a crash.
    if (stopAsked)
        return {RendererOutcome::End::Cancelled, {}};
    if (renderer.error() == QProcess::FailedToStart)
        return {RendererOutcome::End::Failed, QStringLiteral("Het programma %1 kon niet gestart worden.").arg(program)};
    if (silent)
        return {RendererOutcome::End::Failed,
                QStringLiteral("Het programma %1 reageerde niet meer en is gestopt.").arg(QFileInfo(program).fileName())};
    if (renderer.exitStatus() == QProcess::CrashExit)
        return {RendererOutcome::End::Failed,
                QStringLiteral("Het programma %1 is onverwacht gestopt.").arg(QFileInfo(program).fileName())};
    if (renderer.exitCode() != 0)
        return {RendererOutcome::End::Failed,
                said.isEmpty() ? QStringLiteral("Het programma %1 is gestopt met foutcode %2.")
                                     .arg(QFileInfo(program).fileName())
                                     .arg(renderer.exitCode())
                               : said};
    // outcome still holds its defaults here, End::Ended with no message. Whether a PDF was written
    // is left to the caller to find out.
    return outcome;
}

// Works only between the start of Run and its return; at any other time stop_ is empty and nothing
// happens.
void PdfRendererProcess::Stop()
{
    if (stop_)
        stop_();
}

// The order of steps matters. The pass runs first, so the header, footer and document files exist
// before the renderer reads them. The stamp of pdfPath is taken just before the run, so only a
// change made during the run counts.
PdfResult PublishPdf(EstimateSession& session, ProjectWriters& writers, const QString& pdfPath,
                     const QString& rendererPath, const RunRenderer& run, LoadingObserver* observer,
                     QString* failure, const QString& logoSetting)
{
    // Whatever happens, value mode ends and the window is usable again.
    struct Restore {
        ProjectWriters& writers;
        LoadingObserver* observer;
        ~Restore()
        {
            writers.Options().DoPdf = false;
            if (observer) {
                observer->WorkEnded();
                observer->InputAllowed(true);
            }
        }
    } restore{writers, observer};

    writers.Options().DoPdf = true;
    bool passed = false;
    try {
        passed = session.RunPass(true, &writers, observer);
    } catch (...) {
        writers.Abandon();
        throw;
    }
    if (!passed)
        return PdfResult::Refused;

    if (observer) {
        observer->WorkStarted(QString::fromUtf8(kPdfWaitText));
        observer->InputAllowed(false);
    }
    // The renderer is checked only after the pass, so the working files are already written when
    // it is missing. The wait text shown just above is undone by Restore.
    if (!QFileInfo(rendererPath).isFile())
        return PdfResult::RendererMissing;

    const FileStamp before = FileStamp::Of(pdfPath);
    const PublicationOptions& files = writers.Options();
    const RendererOutcome outcome =
        run(rendererPath, PdfParameterText(files.headerFile, files.footerFile, files.htmlFile, pdfPath, logoSetting));
    const FileStamp after = FileStamp::Of(pdfPath);
    // A file counts as written when it exists after the run and its stamp changed, whether it is
    // new or an earlier file was overwritten.
    const bool written = after.exists && !(after == before);
    if (outcome.end == RendererOutcome::End::Ended)
        return written ? PdfResult::Published : PdfResult::NotWritten;
    // Whatever this run left at the path is not a PDF the user asked for.
    if (written)
        QFile::remove(pdfPath);
    if (outcome.end == RendererOutcome::End::Cancelled)
        return PdfResult::Cancelled;
    // A cancel gives no message. Only a failure writes to *failure, and only when a pointer was
    // passed.
    if (failure)
        *failure = outcome.message;
    return PdfResult::NotWritten;
}

}  // namespace ramiqo
