/*
 * Builds one XHTML page as text, one line at a time, and returns it as UTF-8 bytes. The
 * constructor writes the head with a style sheet whose classes Verdict, TableStart and Row refer
 * to, then opens the body. Callers then add a verdict, headings and tables (TableStart, any number
 * of Row calls, TableEnd) and end with Finish, which closes the page. TableStart records which
 * columns hold figures, and every Row uses that until the next TableStart.
 */
#include "estimate_viewer/analysis/report_page.h"

#include "estimate_viewer/analysis/estimate_check.h"
#include "estimate_viewer/cuf/text_output.h"

namespace ramiqo {

namespace {

// The documents' own escaping lives in a library that builds on this one.
QString EscapeHtml(const QString& text) {
    // Escapes only &, < and >, which is enough for text between tags.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&') out += QLatin1String("&amp;");
        else if (c == u'<') out += QLatin1String("&lt;");
        else if (c == u'>') out += QLatin1String("&gt;");
        else out += c;
    }
    return out;
}

}  // namespace

// Example: a carriage return and line feed between "a" and "b" come out as the six characters
// a\r\nb.
QString OneLine(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    out.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return out;
}

ReportPage::ReportPage(const QString& title) {
    Line(QString::fromLatin1(kXhtmlDoctype));
    Line(QString::fromLatin1(kXhtmlStart));
    Line(QStringLiteral("<head>"));
    Line(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"));
    Line(QStringLiteral("<title>") + EscapeHtml(title) + QStringLiteral("</title>"));
    Line(QStringLiteral("<style type=\"text/css\">"));
    // The class names goed, fout, getal, knoop, toegevoegd, verwijderd and gewijzigd are the ones
    // that Verdict, TableStart and Row write into the page.
    for (const char* rule : {
             "body {font-family: Tahoma, Helvetica, sans-serif; font-size: 8pt;}",
             "h1 {font-size: 10pt; color: #800000;}",
             "h2 {font-size: 9pt; color: #800000; margin-top: 14px;}",
             ".goed {color: #006400;}",
             ".fout {color: #b00000;}",
             "table {border-collapse: collapse;}",
             "th {text-align: left; color: #800000; border-bottom: 1px solid #800000; padding: 2px 6px;}",
             "td {vertical-align: top; padding: 2px 6px;}",
             "td.getal, th.getal {text-align: right; white-space: nowrap;}",
             "tr.knoop {cursor: pointer;}",
             "tr.knoop:hover {background-color: #eef3fb;}",
             "tr.toegevoegd {color: #006400;}",
             "tr.verwijderd {color: #b00000; text-decoration: line-through;}",
             "tr.gewijzigd {color: #a06000;}",
             "a {color: inherit; text-decoration: none;}",
         })
        Line(QString::fromLatin1(rule));
    Line(QStringLiteral("</style>"));
    Line(QStringLiteral("</head>"));
    Line(QStringLiteral("<body>"));
}

void ReportPage::Verdict(const QString& text, const char* style) {
    // `style` is inserted as given, so an empty one produces an empty class attribute.
    Line(QStringLiteral("<h1 class=\"%1\">").arg(QLatin1String(style)) + EscapeHtml(text) + QStringLiteral("</h1>"));
}

void ReportPage::Heading(const QString& text) {
    Line(QStringLiteral("<h2>") + EscapeHtml(text) + QStringLiteral("</h2>"));
}

// Example: headers Status, Pad, Voor, Na with firstNumberColumn 2 right-align Voor and Na; the
// stored value also applies to every Row until the next TableStart.
void ReportPage::TableStart(std::initializer_list<const char*> headers, int firstNumberColumn) {
    firstNumberColumn_ = firstNumberColumn;
    Line(QStringLiteral("<table>"));
    QString row = QStringLiteral("<tr>");
    int column = 0;
    for (const char* header : headers) {
        row += column++ >= firstNumberColumn ? QStringLiteral("<th class=\"getal\">") : QStringLiteral("<th>");
        row += EscapeHtml(QString::fromUtf8(header)) + QStringLiteral("</th>");
    }
    Line(row + QStringLiteral("</tr>"));
}

void ReportPage::Row(int treeNumber, const char* rowClass, const QStringList& cells) {
    QStringList classes;
    if (rowClass && *rowClass) classes << QString::fromLatin1(rowClass);
    // A negative tree number leaves the row without the knoop class and without a click handler.
    const bool linked = treeNumber >= 0;
    if (linked) classes << QStringLiteral("knoop");
    QString row = QStringLiteral("<tr");
    if (!classes.isEmpty()) row += QStringLiteral(" class=\"") + classes.join(QLatin1Char(' ')) + QLatin1Char('"');
    const QString link = linked ? NodeLink(treeNumber) : QString();
    if (linked) row += QStringLiteral(" onclick=\"window.location='") + link + QStringLiteral("'\"");
    row += QLatin1Char('>');
    for (int i = 0; i < cells.size(); ++i) {
        // The number of cells need not match the headers; every cell at or after the stored column
        // is right-aligned.
        row += i >= firstNumberColumn_ ? QStringLiteral("<td class=\"getal\">") : QStringLiteral("<td>");
        const QString cell = EscapeHtml(cells[i]);
        // The first cell also carries a plain link, for keyboards and for pages without scripts.
        if (i == 0 && linked)
            row += QStringLiteral("<a href=\"") + link + QStringLiteral("\">") + (cell.isEmpty() ? QStringLiteral("&nbsp;") : cell) +
                   QStringLiteral("</a>");
        else
            row += cell;
        row += QStringLiteral("</td>");
    }
    Line(row + QStringLiteral("</tr>"));
}

void ReportPage::TableEnd() { Line(QStringLiteral("</table>")); }

QByteArray ReportPage::Finish() {
    Line(QStringLiteral("</body>"));
    Line(QStringLiteral("</html>"));
    // The bytes are UTF-8, as the meta tag written by the constructor declares.
    return text_.toUtf8();
}

// Every piece of output passes through here, so each one ends with kLineEnd.
void ReportPage::Line(const QString& line) {
    text_ += line;
    text_ += QLatin1String(kLineEnd);
}

}  // namespace ramiqo
