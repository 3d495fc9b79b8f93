// Tesloka: the classification viewer. Any number of copies may run at once.

#include "tesloka_window.h"

#include "common/helpers.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    common::SetBrowserEmulation(11000);
    // The browser panel shares its drawing context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tesloka"));
    tesloka::TForm1 form;
    form.show();
    return app.exec();
}
