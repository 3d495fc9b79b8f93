/*
 * Supplies the version numbers fixed by the build, as numbers, as a string and on standard output
 * for "--version". MakeVersionRecord lays down the marker, "a.b.c.d" and a NUL; ReadFileVersion
 * searches a file's bytes for the marker and hands each position after it to ParseRecordNumbers
 * until one parses.
 */
#include "common/version.h"

#include "build_config.h"

#include <QByteArrayView>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace common {
namespace {

// Parses "a.b.c.d" followed by a NUL at `at`; each number 0..65535.
std::optional<VersionNumbers> ParseRecordNumbers(const QByteArray& data, qsizetype at) {
    VersionNumbers numbers{};
    for (int part = 0; part < 4; ++part) {
        std::uint32_t value = 0;
        int digits = 0;
        // At most six digits keep the value within 32 bits; "70000" then fails the 0xFFFF test,
        // and a seventh digit stops the loop and fails the separator check.
        while (at < data.size() && data[at] >= '0' && data[at] <= '9' && digits < 6) {
            value = value * 10 + std::uint32_t(data[at] - '0');
            ++digits;
            ++at;
        }
        if (digits == 0 || value > 0xFFFF || at >= data.size())
            return std::nullopt;
        numbers[part] = std::uint16_t(value);
        const char expected = part < 3 ? '.' : '\0';
        if (data[at] != expected)
            return std::nullopt;
        ++at;
    }
    return numbers;
}

}  // namespace

void GetVersionNumbers(std::uint16_t& major, std::uint16_t& minor, std::uint16_t& release,
                       std::uint16_t& build) {
    major = RAMIQO_VERSION_MAJOR;
    minor = RAMIQO_VERSION_MINOR;
    release = RAMIQO_VERSION_PATCH + 0;
    build = RAMIQO_VERSION_TWEAK + 0;
}

QString GetVersionString() {
    std::uint16_t major = 0, minor = 0, release = 0, build = 0;
    GetVersionNumbers(major, minor, release, build);
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

bool PrintVersionWhenAsked(const QStringList& arguments, const QString& program) {
    // mid(1) skips the program name, so only real arguments are searched.
    if (!arguments.mid(1).contains(QStringLiteral("--version")))
        return false;
    const QByteArray line = (program + u' ' + GetVersionString() + u'\n').toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fflush(stdout);
    return true;
}

QByteArray MakeVersionRecord(const VersionNumbers& n) {
    QByteArray record(kVersionRecordMarker);
    record += QByteArray::number(n[0]) + '.' + QByteArray::number(n[1]) + '.' +
              QByteArray::number(n[2]) + '.' + QByteArray::number(n[3]);
    record += '\0';
    return record;
}

std::optional<VersionNumbers> ReadFileVersion(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    const QByteArrayView marker(kVersionRecordMarker, qsizetype(std::strlen(kVersionRecordMarker)));
    // The marker text also stands in the reading code's own constants, where no numbers
    // follow it; so take the first occurrence that is a whole record.
    for (qsizetype at = data.indexOf(marker); at >= 0; at = data.indexOf(marker, at + 1)) {
        // Searching again from at + 1 finds later and overlapping occurrences after one that is
        // not followed by a whole record.
        if (auto numbers = ParseRecordNumbers(data, at + marker.size()))
            return numbers;
    }
    return std::nullopt;
}

}  // namespace common
