// ramiqo-pdf: renders an HTML document with a page header and footer to PDF.
// Exit codes: 0 written, 1 could not render or write, 2 bad command line.

#include "pdf/render_options.h"
#include "pdf/web_printer.h"

#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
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
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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

    // Opened first so that an unwritable destination is told before any rendering; the
    // file only replaces an older one once it is complete.
    QSaveFile output(options.output);
    if (!output.open(QIODevice::WriteOnly))
        return Fail(QStringLiteral("Het PDF-bestand kan niet geschreven worden: %1 (%2)")
                        .arg(options.output, output.errorString()),
                    1);

    const RenderResult result = RenderDocument(options);
    if (!result.pdf)
        return Fail(result.error, 1);
    if (output.write(*result.pdf) != result.pdf->size() || !output.commit())
        return Fail(QStringLiteral("Het PDF-bestand kan niet geschreven worden: %1 (%2)")
                        .arg(options.output, output.errorString()),
                    1);
    return 0;
}
