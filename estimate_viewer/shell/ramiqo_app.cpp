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
    TBrowserLoader loader(files.BrowserCacheFolder);

    // A file named on the command line goes to the running copy, which opens it.
    TSingleInstance instance(files.tempFolder + QStringLiteral("RamiqoInstance"));
    if (instance.ActivateRunningCopy(ReadCommandLine(app.arguments().mid(1)).StartFile)) return 0;
    common::InstallToolkitTranslations();

    app.setApplicationDisplayName(QStringLiteral("Ramiqo"));
    TStartEnvironment env;
    env.Parameters = app.arguments().mid(1);
    env.ProgramFolder = common::ProgramFolder();
    env.TempFolder = files.tempFolder;
    env.IniFile = RamiqoIniFile();
    env.Loader = &loader;

    TMainForm form(env);
    form.WaitForm = new TWaitForm(&form);
    QObject::connect(&instance, &TSingleInstance::activationRequested, &form, [&form] { BringToFront(&form); });
    QObject::connect(&instance, &TSingleInstance::openRequested, &form, &TMainForm::OpenFile);
    form.show();
    return app.exec();
}

}  // namespace ramiqo
