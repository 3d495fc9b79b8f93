#pragma once
// The user's and the program's folders on this platform. All without a trailing "/".

#include <QString>

namespace common {

// Folder of the running executable.
QString ProgramFolder();

// The user's documents folder; the private temporary folder (without its "/") when the
// documents folder does not exist.
QString DocumentsFolder();

// Per-user configuration folder (~/.config by the XDG rules); the programs' settings
// folders ("Ramiqo", "Tesloka") lie in it.
QString ConfigFolder();

// Per-user local data folder (~/.local/share by the XDG rules).
QString LocalDataFolder();

}  // namespace common
