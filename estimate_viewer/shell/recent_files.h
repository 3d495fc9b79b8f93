#pragma once
// "Recente bestanden": the estimates opened last, newest first, kept in a
// small UTF-8 text file beside Ramiqo.ini (one full path a line).

#include <QString>
#include <QStringList>

namespace ramiqo {

inline constexpr int kRecentFileCount = 8;
inline constexpr char kRecentFilesName[] = "RecenteBestanden.txt";

// The list as stored; empty when the file is missing. Blank lines and
// entries beyond the count are dropped.
QStringList LoadRecentFiles(const QString& listFile);
bool SaveRecentFiles(const QString& listFile, const QStringList& files);

// `path` moved (or added) to the front, without repeats, cut to the count.
QStringList WithRecentFile(QStringList files, const QString& path);

}  // namespace ramiqo
