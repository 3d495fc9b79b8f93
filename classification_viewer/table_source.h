#pragma once
// Where Tesloka finds a classification table: in the tables folders the user or
// the system administrator can fill, so that a newer or licensed edition there
// wins, and otherwise built into the program.

#include <QString>
#include <QStringList>

namespace tesloka {

struct TableText {
    bool found = false;
    bool builtIn = false;  // read from the program itself, not from a folder
    QStringList lines;     // the table's lines, header and title included
    QString origin;        // resource or file the table was read from
    QString error;         // Dutch message naming the table and its folder when not found
};

// Folders searched before the built-in tables, in order: the user's own
// (XDG data home)/Tesloka/tabellen and the system-wide /usr/share/tesloka/tabellen.
QStringList TableFolders();

// Dutch line for the status bar: which table is shown and from where
// (the edition of a built-in table, or the file's path).
QString TableOriginText(const QString& resourceName, const TableText& table);

// Dutch explanation shown in place of the tree for a table found nowhere:
// which file to put in which folder, and its format.
QString MissingTableExplanation(const QString& resourceName, const QStringList& folders);

// Reads the table with this resource name (case ignored) as Windows-1252 text.
TableText ReadTable(const QString& resourceName);
// Same, with the folders given (for tests and for callers that know better).
TableText ReadTable(const QString& resourceName, const QStringList& folders);

// Windows-1252 bytes to text. The five bytes the code page leaves undefined
// map to the C1 control of the same value, so no byte is lost.
QString DecodeWindows1252(const QByteArray& bytes);

}  // namespace tesloka
