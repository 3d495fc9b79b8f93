#include "ramiqo_app.h"

#include "browser_panels.h"
#include "main_window.h"
#include "single_instance.h"
#include "wait_form.h"
#include "working_files.h"

#include <QApplication>
#include <QDir>

namespace ramiqo {

int RunRamiqo(QApplication& app)
{
    const QString tempFolder = QDir::tempPath() + "/";  // replaced by the private folder helper
    const TWorkingFiles files = MakeWorkingFiles(tempFolder);
    TBrowserLoader loader(files.BrowserCacheFolder);

    TSingleInstance instance(files._MapTemp + QStringLiteral("RamiqoInstance"));
    if (instance.ActivateRunningCopy()) return 0;

    app.setApplicationName(QStringLiteral("Ramiqo"));
    app.setApplicationDisplayName(QStringLiteral("Ramiqo"));
    TStartEnvironment env;
    env.Parameters = app.arguments().mid(1);
    env.ProgramFolder = QCoreApplication::applicationDirPath();
    env.TempFolder = files._MapTemp;
    env.IniFile = RamiqoIniFile();
    env.Loader = &loader;

    TMainForm form(env);
    form.WaitForm = new TWaitForm(&form);
    QObject::connect(&instance, &TSingleInstance::activationRequested, &form, [&form] { BringToFront(&form); });
    form.show();
    return app.exec();
}

}  // namespace ramiqo
