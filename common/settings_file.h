#pragma once
// The line syntax of both programs' small settings files: "#>" + key letter + " = " + value,
// CR LF line ends. Each program decides which letters it uses and what they mean.

#include <QChar>
#include <QString>

#include <optional>
#include <vector>

namespace common {

struct SettingsLine {
    QChar key;      // an upper-case letter
    QString value;  // everything from the seventh character on
};

// The lines of a settings file that count: first character "#", an upper-case letter third.
// The second, fourth, fifth and sixth characters are not looked at, so hand-edited files
// with other spacing still read. A missing or unreadable file gives no lines.
std::vector<SettingsLine> ReadSettingsFile(const QString& path);

// Same rules over text already in memory (CR LF, LF or CR line ends).
std::vector<SettingsLine> ParseSettingsText(const QString& text);

// Writes the lines in the given order as "#>K = value" with CR LF, UTF-8 without BOM.
// The old file is replaced only once the new one is complete. Never throws: a settings
// file that cannot be written must not keep a window from closing, so failure is false.
bool WriteSettingsFile(const QString& path, const std::vector<SettingsLine>& lines);

// One written line, without its line end.
QString FormatSettingsLine(const SettingsLine& line);

// A whole decimal number (optional minus sign, no grouping, no blanks); anything else is
// nullopt so the caller can skip the line instead of applying a nonsense value.
std::optional<int> SettingsNumber(const QString& value);

// Only exactly "Ja" counts as yes.
bool SettingsYes(const QString& value);
QString SettingsYesNo(bool yes);

// The file is applied only when at least one "D" line holds the current desktop width.
bool SettingsGuardMatches(const std::vector<SettingsLine>& lines, int desktopWidth);

}  // namespace common
