/*
 * Reads and writes the "#>K = value" settings files. Reading decodes the bytes with DecodeText and
 * keeps the lines ParseSettingsText accepts. Writing formats each line with FormatSettingsLine and
 * replaces the file through QSaveFile. SettingsNumber, SettingsYes and SettingsGuardMatches
 * interpret values after parsing.
 */
#include "common/settings_file.h"

#include "common/text_decoding.h"

#include <QFile>
#include <QSaveFile>

namespace common {
namespace {

bool IsKeyLetter(QChar c) { return c >= u'A' && c <= u'Z'; }

}  // namespace

std::vector<SettingsLine> ParseSettingsText(const QString& text) {
    std::vector<SettingsLine> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        // Example: in "#>D = 1920" the key 'D' is at index 2 and the value "1920" starts at index
        // 6; "#>D =" is too short and gives an empty value.
        const QStringView line = QStringView(text).mid(start, end - start);
        if (line.size() >= 3 && line[0] == u'#' && IsKeyLetter(line[2]))
            lines.push_back({line[2], line.size() > 6 ? line.mid(6).toString() : QString()});
        // CR LF is consumed as one line end; a lone CR or LF also ends the line.
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

std::vector<SettingsLine> ReadSettingsFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ParseSettingsText(DecodeText(file.readAll()));
}

QString FormatSettingsLine(const SettingsLine& line) {
    return QStringLiteral("#>") + line.key + QStringLiteral(" = ") + line.value;
}

bool WriteSettingsFile(const QString& path, const std::vector<SettingsLine>& lines) {
    try {
        QByteArray bytes;
        for (const SettingsLine& line : lines) {
            // A value with a line break would turn into a second, foreign line on reading.
            QString value = line.value;
            value.replace(u'\r', u' ').replace(u'\n', u' ');
            bytes += FormatSettingsLine({line.key, value}).toUtf8();
            bytes += "\r\n";
        }
        // QSaveFile writes to a temporary file and only commit replaces the target; cancelWriting
        // discards it and leaves the old file in place.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    } catch (...) {
        return false;
    }
}

std::optional<int> SettingsNumber(const QString& value) {
    if (value.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // Only digits pass, plus one leading minus when more follows: "-", "+5" and " 5" all give
        // nullopt.
        if (!(c >= u'0' && c <= u'9') && !(i == 0 && c == u'-' && value.size() > 1))
            return std::nullopt;
    }
    bool ok = false;
    const int number = value.toInt(&ok, 10);
    // Digits that overflow int, such as "99999999999", pass the loop, but toInt reports failure,
    // so the result is nullopt.
    return ok ? std::optional<int>(number) : std::nullopt;
}

bool SettingsYes(const QString& value) { return value == QStringLiteral("Ja"); }

QString SettingsYesNo(bool yes) { return yes ? QStringLiteral("Ja") : QStringLiteral("Nee"); }

bool SettingsGuardMatches(const std::vector<SettingsLine>& lines, int desktopWidth) {
    for (const SettingsLine& line : lines)
        if (line.key == u'D' && SettingsNumber(line.value) == desktopWidth)
            return true;
    return false;
}

}  // namespace common
