#pragma once
// Ramiqo.ini: window placement, left column width and the last file.

#include <QString>

namespace ramiqo {

struct RamiqoSettings {
    int top = 60;
    int left = 100;
    int width = 1280;
    int height = 748;
    int leftColumn = 321;
    QString xmlFile;
    // P: the image in the PDF page header: a file, "geen" for none, empty for the
    // header's own (the program's logo where that cannot be loaded).
    QString pdfLogo;
};

// Defaults, overridden by the file only when one of its D lines equals the
// current desktop width (the placement would make no sense on another desktop).
RamiqoSettings LoadRamiqoIni(const QString& iniFile, int desktopWidth);

// Writes every key; false when the file could not be written.
bool SaveRamiqoIni(const QString& iniFile, int desktopWidth, const RamiqoSettings& values);

}  // namespace ramiqo
