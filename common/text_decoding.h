#pragma once
// Small text files that other programs or older installations write: settings files, update
// control files, search requests.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

namespace common {

// UTF-8 when the bytes are valid UTF-8, without a leading byte-order mark (editors add one,
// and it would hide the first line's key or section); otherwise Latin-1, because such files
// may still be written in the old 8-bit code page and an accented path must not turn into
// replacement characters. The decoder is stateless so that a file ending in an 8-bit letter
// counts as invalid UTF-8 instead of losing that letter as the start of an unfinished one.
inline QString DecodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

}  // namespace common
