#pragma once
// The user's and the program's folders on this platform. All without a trailing "/".

#include <QString>

namespace common {

// Folder of the running executable.
QString ProgramFolder();

// A file the programs carry with them (the PDF renderer, the demo estimate, the offline
// script library), looked up relative to the program folder so that the build tree and
// any installed tree work without a path fixed at build time: beside the program first
// (the build tree), then the installed companion folders (libexec/ramiqo, share/ramiqo).
// When it is nowhere, the path beside the program, so a message can name it.
QString CompanionFile(const QString& name, const QString& programFolder = ProgramFolder());

// The user's documents folder; the private temporary folder (without its "/") when the
// documents folder does not exist.
QString DocumentsFolder();

// Per-user configuration folder (~/.config by the XDG rules); the programs' settings
// folders ("Ramiqo", "Tesloka") lie in it.
QString ConfigFolder();

// Per-user local data folder (~/.local/share by the XDG rules).
QString LocalDataFolder();

}  // namespace common
