#include "estimate_viewer/export/control_files.h"

#include "common/text_decoding.h"

#include <QFile>

namespace ramiqo {

ControlFileNames MakeControlFileNames(const QString& mapTemp, const QString& userNummer)
{
    return {mapTemp + QStringLiteral("RamiqoStoppen.U") + userNummer,
            mapTemp + QStringLiteral("MorvelZoeken.U") + userNummer};
}

namespace {

QString FirstCharacters(const QString& line, int limit)
{
    if (line.size() <= limit)
        return line;
    int cut = limit;
    // Never keep half of a surrogate pair.
    if (line.at(cut - 1).isHighSurrogate())
        --cut;
    return line.left(cut);
}

}  // namespace

std::optional<QString> ReadSearchRequest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;

    const QString text = common::DecodeText(bytes);
    // Line by line as a text reader sees it: a final line end does not start
    // another (empty) line.
    QStringView rest(text);
    QString last;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf(u'\n');
        QStringView line = end < 0 ? rest : rest.left(end);
        if (line.endsWith(u'\r'))
            line.chop(1);
        last = FirstCharacters(line.toString(), kSearchRequestLineLimit);
        if (end < 0)
            break;
        rest = rest.mid(end + 1);
    }
    return last;
}

QString SearchBoxTextForRequest(const QString& request)
{
    return request == QStringLiteral("xxx") ? QString() : request;
}

ControlPoll PollControlFiles(const ControlFileNames& names)
{
    ControlPoll poll;
    if (QFile::exists(names.stopFile)) {
        poll.stop = true;
        return poll;
    }
    if (!QFile::exists(names.searchRequestFile))
        return poll;
    const std::optional<QString> request = ReadSearchRequest(names.searchRequestFile);
    if (!request)
        return poll;  // perhaps still locked by its writer: try again next tick
    poll.searchText = SearchBoxTextForRequest(*request);
    QFile::remove(names.searchRequestFile);
    return poll;
}

}  // namespace ramiqo
