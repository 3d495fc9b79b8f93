/*
 * Ramiqo.ini is read and written as lines with single-letter keys through the common settings-file
 * helpers. The PDF logo (P) is always taken. Placement, column width and the last file are taken
 * only when the file's desktop-width guard matches. Saving writes the current width as D, so a
 * later load on the same desktop accepts the values.
 */
#include "ramiqo_ini.h"

#include "common/settings_file.h"

namespace ramiqo {

RamiqoSettings LoadRamiqoIni(const QString& iniFile, int desktopWidth)
{
    RamiqoSettings ini;
    const auto lines = common::ReadSettingsFile(iniFile);
    // The logo is no placement: it holds on any desktop.
    for (const auto& [key, value] : lines)
        if (key == u'P') ini.pdfLogo = value;
    // On another desktop, the defaults are returned with only the logo taken from the file.
    if (!common::SettingsGuardMatches(lines, desktopWidth)) return ini;

    for (const auto& [key, value] : lines) {
        // X is taken as text exactly as it stands, even when empty.
        if (key == u'X') {
            ini.xmlFile = value;
            continue;
        }
        // A hand-edited number that does not read leaves the value as it was.
        const auto n = common::SettingsNumber(value);
        if (!n) continue;
        // Unknown keys, including D itself, are ignored. A repeated key keeps its last value.
        switch (key.unicode()) {
        case u'T': ini.top = *n; break;
        case u'L': ini.left = *n; break;
        case u'W': ini.width = *n; break;
        case u'H': ini.height = *n; break;
        case u'S': ini.leftColumn = *n; break;
        default: break;
        }
    }
    return ini;
}

bool SaveRamiqoIni(const QString& iniFile, int desktopWidth, const RamiqoSettings& v)
{
    std::vector<common::SettingsLine> keys{{u'D', QString::number(desktopWidth)},
                                                  {u'T', QString::number(v.top)},
                                                 {u'L', QString::number(v.left)},
                                                 {u'W', QString::number(v.width)},
                                                 {u'H', QString::number(v.height)},
                                                 {u'S', QString::number(v.leftColumn)},
                                                 {u'X', v.xmlFile}};
    // An empty logo is not written, so a later load leaves it empty.
    if (!v.pdfLogo.isEmpty()) keys.push_back({u'P', v.pdfLogo});
    return common::WriteSettingsFile(iniFile, keys);
}

}  // namespace ramiqo
