#pragma once
// A private folder for the files a fuzz target writes, removed when the run ends.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace fuzzing {

inline QTemporaryDir& ScratchFolder() {
    static QTemporaryDir folder;
    return folder;
}

// Writes the input under `name` in the scratch folder and returns its path.
inline QString WriteInput(const uint8_t* data, size_t size, const QString& name) {
    const QString path = ScratchFolder().filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return path;
}

}  // namespace fuzzing
