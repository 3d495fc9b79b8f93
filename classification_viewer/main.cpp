// Tesloka: the classification viewer. Any number of copies may run at once.

#include "tesloka_window.h"

#include "common/helpers.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    common::SetBrowserEmulation(11000);
    // The browser panel shares its drawing context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tesloka"));
    if (common::PrintVersionWhenAsked(app.arguments(), QStringLiteral("Tesloka"))) return 0;
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/nl.ramiqo.Tesloka.svg")));
    QApplication::setDesktopFileName(QStringLiteral("nl.ramiqo.Tesloka"));
    tesloka::ClassificationWindow window;
    window.show();
    return app.exec();
}
