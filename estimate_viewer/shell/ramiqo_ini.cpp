#include "ramiqo_ini.h"

#include "common/settings_file.h"

namespace ramiqo {

TRamiqoIni LoadIni(const QString& iniFile, int desktopWidth)
{
    TRamiqoIni ini;
    const auto lines = common::ReadSettingsFile(iniFile);
    // The logo is no placement: it holds on any desktop.
    for (const auto& [key, value] : lines)
        if (key == u'P') ini.PdfLogo = value;
    if (!common::SettingsGuardMatches(lines, desktopWidth)) return ini;

    for (const auto& [key, value] : lines) {
        if (key == u'X') {
            ini.XMLFile = value;
            continue;
        }
        // A hand-edited number that does not read leaves the value as it was.
        const auto n = common::SettingsNumber(value);
        if (!n) continue;
        switch (key.unicode()) {
        case u'T': ini.Top = *n; break;
        case u'L': ini.Left = *n; break;
        case u'W': ini.Width = *n; break;
        case u'H': ini.Height = *n; break;
        case u'S': ini.LeftColumn = *n; break;
        default: break;
        }
    }
    return ini;
}

bool SaveIni(const QString& iniFile, int desktopWidth, const TRamiqoIni& v)
{
    std::vector<common::SettingsLine> keys{{u'D', QString::number(desktopWidth)},
                                                  {u'T', QString::number(v.Top)},
                                                 {u'L', QString::number(v.Left)},
                                                 {u'W', QString::number(v.Width)},
                                                 {u'H', QString::number(v.Height)},
                                                 {u'S', QString::number(v.LeftColumn)},
                                                 {u'X', v.XMLFile}};
    if (!v.PdfLogo.isEmpty()) keys.push_back({u'P', v.PdfLogo});
    return common::WriteSettingsFile(iniFile, keys);
}

}  // namespace ramiqo
