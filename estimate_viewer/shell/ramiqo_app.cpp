/*
 * Starts Ramiqo in this order: it names the application and exits early on a version request. It
 * sets the icon and the browser emulation. It makes a private temporary folder and the working
 * file names. It hands the command-line file to a running copy if there is one. Otherwise it
 * builds the main window and runs the event loop. The return value is the process exit code: 0 for
 * a version print or a hand-over, 1 without a temporary folder, and otherwise the result of
 * app.exec().
 */
#include "ramiqo_app.h"

#include "browser_panels.h"
#include "command_line.h"
#include "common/dialogs.h"
#include "common/helpers.h"
#include "common/translations.h"
#include "main_window.h"
#include "single_instance.h"
#include "wait_form.h"
#include "working_files.h"

#include <QApplication>
#include <QIcon>

namespace ramiqo {

int RunRamiqo(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Ramiqo"));
    // Prints the version and returns before any window or folder is made.
    if (common::PrintVersionWhenAsked(app.arguments(), QStringLiteral("Ramiqo"))) return 0;
    app.setWindowIcon(QIcon(QStringLiteral(":/icons/nl.ramiqo.Ramiqo.svg")));
    app.setDesktopFileName(QStringLiteral("nl.ramiqo.Ramiqo"));
    common::SetBrowserEmulation(11011);

    QString error;
    const QString tempFolder = common::GetTempFolder(&error);
    if (tempFolder.isEmpty()) {
        // Without a private folder the documents would be readable, or plantable, by others.
        common::ShowError(nullptr, error, QStringLiteral("Ramiqo"));
        return 1;
    }
    const WorkingFiles files = MakeWorkingFiles(tempFolder);
    BrowserLoader loader(files.browserCacheFolder);

    // A file named on the command line goes to the running copy, which opens it.
    SingleInstance instance(files.tempFolder + QStringLiteral("RamiqoInstance"));
    // The server name lies in the private temporary folder, so this check can only run after that
    // folder exists. On true, another copy took the request and this process ends with 0. On
    // false, this copy is now listening.
    if (instance.ActivateRunningCopy(ReadCommandLine(app.arguments().mid(1)).startFile)) return 0;
    common::InstallToolkitTranslations();

    app.setApplicationDisplayName(QStringLiteral("Ramiqo"));
    StartEnvironment env;
    env.parameters = app.arguments().mid(1);
    env.programFolder = common::ProgramFolder();
    env.tempFolder = files.tempFolder;
    env.settingsFile = RamiqoIniFile();
    // The loader is a local of this function and lives until app.exec() returns, so the pointer
    // stays valid for the window's life.
    env.browserLoader = &loader;

    MainWindow window(env);
    window.ShowStartWaitWindow();
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, [&window] { BringToFront(&window); });
    // Paths sent by later starts are opened in this window.
    QObject::connect(&instance, &SingleInstance::openRequested, &window, &MainWindow::OpenFile);
    window.show();
    return app.exec();
}

}  // namespace ramiqo
