#include "ramiqo_app.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The browser engine shares its graphics context with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return ramiqo::RunRamiqo(app);
}
