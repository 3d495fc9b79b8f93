#include "working_files.h"

#include "common/paths.h"

namespace ramiqo {

TWorkingFiles MakeWorkingFiles(const QString& mapTemp)
{
    TWorkingFiles f;
    f._MapTemp = mapTemp;
    if (!f._MapTemp.isEmpty() && !f._MapTemp.endsWith(u'/')) f._MapTemp += u'/';
    const QString& t = f._MapTemp;
    const QString& n = f._UserNummer;
    f._ExportCSVFile = t + "CufProject" + n + ".csv";
    f._InfoFile = t + "CufInfo" + n + ".html";
    f._HtmlHeaderFile = t + "CufHeader" + n + ".html";
    f._HtmlFooterFile = t + "CufFooter" + n + ".html";
    f._ExportHtmlFile = t + "CufProject" + n + ".html";
    f._ExportFile = t + "CufArtikel" + n + ".xml";
    // The caller's number follows the extension here, as the calling programs expect.
    f.StopFile = t + "RamiqoStoppen.U" + n;
    f.SearchFile = t + "MorvelZoeken.U" + n;
    f.BrowserCacheFolder = t + "RamiqoCache";
    return f;
}

QString RamiqoSettingsFolder()
{
    return common::ConfigFolder() + "/Ramiqo/";
}

QString RamiqoIniFile()
{
    return RamiqoSettingsFolder() + "Ramiqo.ini";
}

}  // namespace ramiqo
