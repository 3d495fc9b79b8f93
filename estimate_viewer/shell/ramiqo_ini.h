#pragma once
// Ramiqo.ini: window placement, left column width and the last file.

#include <QString>

namespace ramiqo {

struct TRamiqoIni {
    int Top = 60;
    int Left = 100;
    int Width = 1280;
    int Height = 748;
    int LeftColumn = 321;
    QString XMLFile;
    // P: the image in the PDF page header: a file, "geen" for none, empty for the
    // header's own (the program's logo where that cannot be loaded).
    QString PdfLogo;
};

// Defaults, overridden by the file only when one of its D lines equals the
// current desktop width (the placement would make no sense on another desktop).
TRamiqoIni LoadIni(const QString& iniFile, int desktopWidth);

// Writes every key; false when the file could not be written.
bool SaveIni(const QString& iniFile, int desktopWidth, const TRamiqoIni& values);

}  // namespace ramiqo
