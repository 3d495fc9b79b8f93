#pragma once
// What the command-line programs print on standard output and standard error.

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace common {

// UTF-8, whatever the locale, with the line ends exactly as given: scripts and the
// tests compare the bytes.
inline void WriteText(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

}  // namespace common
