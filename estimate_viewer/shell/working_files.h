#pragma once
// Names of the files Ramiqo keeps in the temporary folder and of its settings
// file. Fixed for the whole run.

#include <QString>

namespace ramiqo {

struct TWorkingFiles {
    QString _MapTemp;  // with trailing separator
    QString _UserNummer = QStringLiteral("00");
    QString _InfoFile;        // detail document
    QString _ExportHtmlFile;  // project document
    QString _ExportCSVFile;   // project table
    QString _HtmlHeaderFile;  // PDF page header
    QString _HtmlFooterFile;  // PDF page footer
    QString _ExportFile;      // line basket
    QString StopFile;         // written by a calling program: close the viewer
    QString SearchFile;       // written by a calling program: search words
    QString BrowserCacheFolder;
};

TWorkingFiles MakeWorkingFiles(const QString& mapTemp);

// The per-user settings folder (XDG configuration folder + "Ramiqo/"), with
// trailing separator; not created here.
QString RamiqoSettingsFolder();
QString RamiqoIniFile();

}  // namespace ramiqo
