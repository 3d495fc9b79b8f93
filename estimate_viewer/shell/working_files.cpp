/*
 * Builds every working-file name from the temporary folder and the two-digit user number, and
 * gives the per-user settings folder and ini path. The names are plain strings; no file or folder
 * is created here.
 */
#include "working_files.h"

#include "common/paths.h"

namespace ramiqo {

WorkingFiles MakeWorkingFiles(const QString& tempFolder)
{
    WorkingFiles f;
    f.tempFolder = tempFolder;
    // The separator is added so names can simply be appended. An empty folder stays empty, and the
    // names then have no folder part.
    if (!f.tempFolder.isEmpty() && !f.tempFolder.endsWith(u'/')) f.tempFolder += u'/';
    const QString& t = f.tempFolder;
    const QString& n = f.userNumber;
    // Example: with "/tmp/r/" and the default number "00", this gives "/tmp/r/CufProject00.csv".
    f.projectTableFile = t + "CufProject" + n + ".csv";
    f.detailFile = t + "CufInfo" + n + ".html";
    f.pdfHeaderFile = t + "CufHeader" + n + ".html";
    f.pdfFooterFile = t + "CufFooter" + n + ".html";
    f.projectHtmlFile = t + "CufProject" + n + ".html";
    f.basketFile = t + "CufArtikel" + n + ".xml";
    // The caller's number follows the extension here, as the calling programs expect.
    f.stopFile = t + "RamiqoStoppen.U" + n;
    f.searchFile = t + "MorvelZoeken.U" + n;
    f.browserCacheFolder = t + "RamiqoCache";
    return f;
}

QString RamiqoSettingsFolder()
{
    // The result always ends in a separator, so the ini name can be appended directly.
    return common::ConfigFolder() + "/Ramiqo/";
}

QString RamiqoIniFile()
{
    return RamiqoSettingsFolder() + "Ramiqo.ini";
}

}  // namespace ramiqo
