#include "ramiqo_ini.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace ramiqo {
namespace {

using Entry = std::pair<QChar, QString>;

std::vector<Entry> ReadEntries(const QString& iniFile)
{
    std::vector<Entry> entries;
    QFile f(iniFile);
    if (!f.open(QIODevice::ReadOnly)) return entries;
    while (!f.atEnd()) {
        QString line = QString::fromUtf8(f.readLine(4096));
        while (line.endsWith(u'\n') || line.endsWith(u'\r')) line.chop(1);
        line.truncate(500);
        if (line.size() < 3 || line[0] != u'#') continue;
        entries.emplace_back(line[2], line.mid(6));
    }
    return entries;
}

std::optional<int> WholeNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace

TRamiqoIni LoadIni(const QString& iniFile, int desktopWidth)
{
    TRamiqoIni ini;
    const auto entries = ReadEntries(iniFile);
    bool guardMatches = false;
    for (const auto& [key, value] : entries)
        if (key == u'D' && WholeNumber(value) == desktopWidth) guardMatches = true;
    if (!guardMatches) return ini;

    for (const auto& [key, value] : entries) {
        if (key == u'X') {
            ini.XMLFile = value;
            continue;
        }
        const auto n = WholeNumber(value);
        if (!n) continue;
        switch (key.unicode()) {
        case u'T': ini.Top = *n; break;
        case u'L': ini.Left = *n; break;
        case u'W': ini.Width = *n; break;
        case u'H': ini.Height = *n; break;
        case u'S': ini.LeftColumn = *n; break;
        default: break;
        }
    }
    return ini;
}

bool SaveIni(const QString& iniFile, int desktopWidth, const TRamiqoIni& v)
{
    QSaveFile f(iniFile);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const auto line = [&f](char key, const QString& value) {
        f.write(QStringLiteral("#>%1 = %2\r\n").arg(QChar(key), value).toUtf8());
    };
    line('D', QString::number(desktopWidth));
    line('T', QString::number(v.Top));
    line('L', QString::number(v.Left));
    line('W', QString::number(v.Width));
    line('H', QString::number(v.Height));
    line('S', QString::number(v.LeftColumn));
    line('X', v.XMLFile);
    return f.commit();
}

}  // namespace ramiqo
