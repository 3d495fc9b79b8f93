/*
 * Reads and writes the window's settings file as lines with one-letter keys, through the common
 * settings helpers. Reading starts from the defaults and overlays values only when the file's
 * guard matches the current desktop width. Writing puts that width under D first and then every
 * field.
 */
#include "tesloka_settings.h"

#include "common/paths.h"
#include "common/settings_file.h"

#include <QDir>

namespace tesloka {

QString SettingsFilePath()
{
    const QString folder = common::ConfigFolder() + QStringLiteral("/Tesloka");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/Tesloka.ini");
}

TeslokaSettings ReadTeslokaSettings(const QString& path, int desktopWidth)
{
    TeslokaSettings s;
    const auto lines = common::ReadSettingsFile(path);
    // A file written on a desktop of another width leaves every default in place.
    if (!common::SettingsGuardMatches(lines, desktopWidth))
        return s;
    for (const auto& line : lines) {
        const char key = line.key.toLatin1();
        int* number = key == 'T' ? &s.top
                      : key == 'L' ? &s.left
                      : key == 'W' ? &s.width
                      : key == 'H' ? &s.height
                      : key == 'I' ? &s.chooserIndex
                                   : nullptr;
        if (number) {
            if (const auto value = common::SettingsNumber(line.value))
                *number = *value;
        } else if (key == 'S') {
            s.showReserved = common::SettingsYes(line.value);
        } else if (key == 'U') {
            s.upperCase = common::SettingsYes(line.value);
        } else if (key == 'B') {
            s.ibis = common::SettingsYes(line.value);
        }
    }
    return s;
}

bool WriteTeslokaSettings(const QString& path, const TeslokaSettings& s, int desktopWidth)
{
    const auto number = [](char key, int value) {
        return common::SettingsLine{QLatin1Char(key), QString::number(value)};
    };
    const auto yesNo = [](char key, bool value) {
        return common::SettingsLine{QLatin1Char(key), common::SettingsYesNo(value)};
    };
    // D comes first and carries the desktop width that the guard compares when the file is read
    // back.
    return common::WriteSettingsFile(path, {number('D', desktopWidth), number('T', s.top), number('L', s.left),
                                            number('W', s.width), number('H', s.height),
                                            number('I', s.chooserIndex), yesNo('S', s.showReserved),
                                            yesNo('U', s.upperCase), yesNo('B', s.ibis)});
}

}  // namespace tesloka
