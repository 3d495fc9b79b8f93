#pragma once
// Names of the files Ramiqo keeps in the temporary folder and of its settings
// file. Fixed for the whole run.

#include <QString>

namespace ramiqo {

struct WorkingFiles {
    QString tempFolder;  // with trailing separator
    QString userNumber = QStringLiteral("00");
    QString detailFile;        // detail document
    QString projectHtmlFile;  // project document
    QString projectTableFile;   // project table
    QString pdfHeaderFile;  // PDF page header
    QString pdfFooterFile;  // PDF page footer
    QString basketFile;      // line basket
    QString stopFile;         // written by a calling program: close the viewer
    QString searchFile;       // written by a calling program: search words
    QString browserCacheFolder;
};

WorkingFiles MakeWorkingFiles(const QString& tempFolder);

// The per-user settings folder (XDG configuration folder + "Ramiqo/"), with
// trailing separator; not created here.
QString RamiqoSettingsFolder();
QString RamiqoIniFile();

}  // namespace ramiqo
