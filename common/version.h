#pragma once
// The program's own version, fixed by the build, and the version record every executable
// that links the helpers carries so that another program can read it from the file.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace common {

using VersionNumbers = std::array<std::uint16_t, 4>;  // major, minor, release, build

// The numbers of the running program. Outputs are only written, never read.
void GetVersionNumbers(std::uint16_t& major, std::uint16_t& minor, std::uint16_t& release,
                       std::uint16_t& build);

// "major.minor.release.build", plain decimals without leading zeros, e.g. "2.1.0.15".
QString GetVersionString();

// With "--version" among the arguments after the program name, writes "<program> <version>"
// to standard output and returns true: the program then ends without opening a window.
bool PrintVersionWhenAsked(const QStringList& arguments, const QString& program);

// The marker that opens a version record inside an executable; the four numbers follow as
// "major.minor.release.build" and a NUL.
inline constexpr char kVersionRecordMarker[] = "RAMIQO-FILE-VERSION:";

// The version record of a file, or nullopt when the file cannot be read or holds none.
std::optional<VersionNumbers> ReadFileVersion(const QString& path);

// The record as it is laid down in an executable (marker, numbers, NUL); also used by
// tests to make files with a chosen version.
QByteArray MakeVersionRecord(const VersionNumbers& numbers);

}  // namespace common
