#pragma once
// Tesloka.ini: the window's place and size, the chosen table and the three
// options, kept between runs. Applied only on a desktop of the width it was
// written on; otherwise the defaults stay.

#include <QString>

namespace tesloka {

struct TeslokaSettings {
    int top = 60;
    int left = 100;
    int width = 1280;
    int height = 800;
    int chooserIndex = 0;  // as stored: a value outside 0 to 7 leaves the chooser empty
    bool showReserved = false;
    bool upperCase = false;
    bool ibis = false;

    bool operator==(const TeslokaSettings&) const = default;
};

// <configuration folder>/Tesloka/Tesloka.ini, creating the folder when missing.
QString SettingsFilePath();

// The defaults, overlaid with the file's values when one of its D lines equals
// `desktopWidth`. Numbers that are not whole numbers are skipped.
TeslokaSettings ReadTeslokaSettings(const QString& path, int desktopWidth);

// Writes all keys in their fixed order with CR LF. False when it could not be
// written; the caller closes its window all the same.
bool WriteTeslokaSettings(const QString& path, const TeslokaSettings& settings, int desktopWidth);

}  // namespace tesloka
