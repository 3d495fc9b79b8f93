// ramiqo-pdf: renders an HTML document with a page header and footer to PDF.
// Exit codes: 0 written, 1 could not render or write, 2 bad command line, 3 stopped.
//
// The caller can follow the work on standard output: "progress DONE TOTAL" whenever
// pages are finished, and "alive" every second while the renderer is able to answer, so
// a renderer that hangs is noticed. A line "stop" on standard input ends the rendering
// within a second, writing nothing.

#include "pdf/render_options.h"
#include "pdf/web_printer.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Standard error carries our own messages only; the browser engine's notes and the
// document's script messages would bury them.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const bool verbose = qEnvironmentVariableIsSet("RAMIQO_PDF_VERBOSE");
    const bool fromDocument = context.category && qstrcmp(context.category, "js") == 0;
    if (verbose || ((type == QtCriticalMsg || type == QtFatalMsg) && !fromDocument)) {
        std::fputs(qPrintable(message), stderr);
        std::fputs("\n", stderr);
    }
}

int Fail(const QString& message, int code)
{
    std::fputs(qPrintable(message), stderr);
    std::fputs("\n", stderr);
    return code;
}

// The renderer never shows a window, and its caller may run it from a session without a
// display or as root, where the browser engine would otherwise refuse to start.
void PrepareBrowserEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (geteuid() == 0 && !flags.contains("--no-sandbox"))
        flags += " --no-sandbox";
    if (!flags.contains("--disable-logging"))
        flags += " --disable-logging --log-level=3";
    // Its pages are never shown, so the browser engine would take them for pages in the
    // background: it would lower the priority of their processes (a renderer the user
    // waits for would get a third of a core next to other work) and hold their timers to
    // one a second (each load would wait up to a second for its start-up scripts).
    if (!flags.contains("--disable-renderer-backgrounding"))
        flags += " --disable-renderer-backgrounding --disable-background-timer-throttling";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void Tell(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

// Reads standard input for the stop request. At its end (a caller that gives none) it
// stops listening.
void ListenForStop(QSocketNotifier& notifier, ramiqo::pdf::StopRequest& stop)
{
    QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [&notifier, &stop] {
        static QByteArray received;
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            notifier.setEnabled(false);
            return;
        }
        received.append(buffer, count);
        for (qsizetype end; (end = received.indexOf('\n')) >= 0; received.remove(0, end + 1)) {
            if (received.left(end).trimmed() == "stop")
                stop.Raise();
        }
    });
}

bool CanWrite(const QString& path, QString* reason)
{
    // Opened and dropped again: a save file leaves nothing behind until it is committed.
    QSaveFile probe(path);
    if (probe.open(QIODevice::WriteOnly))
        return true;
    *reason = probe.errorString();
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    using namespace ramiqo::pdf;
    qInstallMessageHandler(QuietMessages);
    PrepareBrowserEnvironment();
    QGuiApplication app(argc, argv);

    const ParsedCommandLine parsed = ParseRenderOptions(app.arguments().mid(1));
    if (!parsed.options)
        return Fail(parsed.error, 2);
    const RenderOptions& options = *parsed.options;

    // Checked first so that an unwritable destination is told before any rendering; the
    // file only replaces an older one once it is complete.
    QString reason;
    if (!CanWrite(options.output, &reason))
        return Fail(QStringLiteral("Het PDF-bestand kan niet geschreven worden: %1 (%2)").arg(options.output, reason), 1);

    StopRequest stop;
    QSocketNotifier stdinNotifier(STDIN_FILENO, QSocketNotifier::Read);
    ListenForStop(stdinNotifier, stop);
    QTimer alive;
    QObject::connect(&alive, &QTimer::timeout, [] { Tell("alive\n"); });
    alive.start(1000);
    RenderEvents events;
    events.stop = &stop;
    events.progress = [](int done, int total) { Tell(QByteArray("progress ") + QByteArray::number(done) + ' ' + QByteArray::number(total) + '\n'); };

    const RenderResult result = RenderDocument(options, events);
    alive.stop();
    // Pages given up in the middle of their work must not be cleaned up (see RenderDocument).
    if (!result.pdf) {
        std::fflush(stdout);
        std::_Exit(Fail(result.error, result.stopped ? 3 : 1));
    }
    QSaveFile output(options.output);
    if (!output.open(QIODevice::WriteOnly) || output.write(*result.pdf) != result.pdf->size() || !output.commit())
        return Fail(QStringLiteral("Het PDF-bestand kan niet geschreven worden: %1 (%2)")
                        .arg(options.output, output.errorString()),
                    1);
    return 0;
}
