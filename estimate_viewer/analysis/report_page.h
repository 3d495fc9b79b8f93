#pragma once
// The report pages of the estimate check and the comparison, shown in the
// detail panel: a verdict line and tables whose rows lead to their node.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace ramiqo {

// A text on one line: a line feed becomes the two characters "\n" and a
// carriage return "\r", as the tree listing writes them.
QString OneLine(const QString& text);

class ReportPage {
public:
    explicit ReportPage(const QString& title);
    // `style`: "goed", "fout" or "" (plain).
    void Verdict(const QString& text, const char* style);
    void Heading(const QString& text);
    // Columns from `firstNumberColumn` on are right-aligned figures.
    void TableStart(std::initializer_list<const char*> headers, int firstNumberColumn);
    // A row; `rowClass` ("toegevoegd", "verwijderd", "gewijzigd" or empty)
    // colours it. A tree number of 0 or more makes the row lead to that node.
    void Row(int treeNumber, const char* rowClass, const QStringList& cells);
    void TableEnd();
    QByteArray Finish();

private:
    void Line(const QString& line);
    QString text_;
    int firstNumberColumn_ = 0;
};

}  // namespace ramiqo
