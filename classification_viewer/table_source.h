#pragma once
// Where Tesloka finds a classification table: built into the program first,
// then in the tables folders the user or the system administrator can fill.

#include <QString>
#include <QStringList>

namespace tesloka {

struct TableText {
    bool found = false;
    QStringList lines;   // the table's lines, header and title included
    QString origin;      // resource or file the table was read from
    QString error;       // Dutch message naming the table and its folder when not found
};

// Folders searched after the built-in tables, in order: the user's own
// (XDG data home)/Tesloka/tabellen and the system-wide /usr/share/tesloka/tabellen.
QStringList TableFolders();

// Reads the table with this resource name (case ignored) as Windows-1252 text.
TableText ReadTable(const QString& resourceName);
// Same, with the folders given (for tests and for callers that know better).
TableText ReadTable(const QString& resourceName, const QStringList& folders);

// Windows-1252 bytes to text. The five bytes the code page leaves undefined
// map to the C1 control of the same value, so no byte is lost.
QString DecodeWindows1252(const QByteArray& bytes);

}  // namespace tesloka
