/*
 * Builds the two small XHTML pages the PDF renderer lays above and below every page: a header with
 * a logo, three project fields per side and page-number placeholders, and a footer with one credit
 * line. Both pages are assembled through the local Lines helper, which ends every added line with
 * kLineEnd and converts the whole text to UTF-8 only once. The header's script runs when the body
 * loads and copies the renderer's query parameters into the elements whose class names match, so
 * the page and topage spans show the current and last page number. Project values and the credit
 * text pass through EscapeHtml before they enter the markup.
 */
#include "estimate_viewer/documents/page_header_footer.h"

#include "estimate_viewer/cuf/text_output.h"

#include "build_config.h"

#include <QStringList>

namespace ramiqo {

namespace {

// Reads the name=value pairs the renderer appends to the page address and
// puts each value into the elements of the class of that name.
constexpr const char* kPageNumberScript[] = {
    "function subst() {",
    "    var vars = {};",
    "    var pairs = document.location.search.substring(1).split('&');",
    "    for (var i = 0; i < pairs.length; i++) {",
    "        var eq = pairs[i].indexOf('=');",
    "        if (eq < 0) continue;",
    "        var value = pairs[i].substring(eq + 1);",
    "        try { value = decodeURIComponent(value); } catch (e) {}",
    "        vars[pairs[i].substring(0, eq)] = value;",
    "    }",
    "    var names = ['page', 'frompage', 'topage', 'webpage', 'section', 'subsection',",
    "                 'date', 'isodate', 'time', 'title', 'doctitle', 'sitepage', 'sitepages'];",
    "    for (var n = 0; n < names.length; n++) {",
    "        if (!vars.hasOwnProperty(names[n])) continue;",
    "        var elements = document.getElementsByClassName(names[n]);",
    "        for (var j = 0; j < elements.length; j++)",
    "            elements[j].textContent = vars[names[n]];",
    "    }",
    "}",
};
// Compilation fails unless the script array holds exactly 19 lines, so any change to the script
// must also change this count.
static_assert(std::size(kPageNumberScript) == 19);

// Stijl2 is the dark red label style and Stijl1 the value style; page and topage style the spans
// the script fills. The absorbing-column cell takes all spare table width while nowrap keeps every
// other cell as narrow as its text, which pushes the left pairs to the left edge and the right
// pairs to the right edge.
constexpr const char* kHeaderStyles[] = {
    ".Stijl1 {",
    "\tfont-family: Verdana, Geneva, sans-serif;",
    "\tfont-size: 10pt;",
    "}",
    ".Stijl2 {",
    "\tfont-family: Verdana, Geneva, sans-serif;",
    "\tfont-size: 10pt;",
    "\tcolor: #800000;",
    "}",
    ".page {",
    "\tfont-family: Verdana, Geneva, sans-serif;",
    "\tfont-size: 10pt;",
    "}",
    ".topage {",
    "\tfont-family: Verdana, Geneva, sans-serif;",
    "\tfont-size: 10pt;",
    "}",
    "table {",
    "    width:100%;",
    "}",
    "table td {",
    "    white-space: nowrap;",
    "}",
    "table td.absorbing-column {",
    "    width:100%;",
    "}",
};

// Collects the page as one QString and converts it to UTF-8 only in Bytes; a const char* line is
// read as UTF-8, so non-ASCII text in labels and values comes through unchanged.
class Lines {
public:
    void Add(const char* line) { Add(QString::fromUtf8(line)); }
    void Add(const QString& line)
    {
        text_ += line;
        // Every line ends with kLineEnd, the last one included.
        text_ += QLatin1StringView(kLineEnd);
    }
    QByteArray Bytes() const { return text_.toUtf8(); }

private:
    QString text_;
};

// Writes a label cell and a value cell for the left block of a row. An empty value still writes
// both cells with empty spans, so every row keeps the same column count and the absorbing column
// stays aligned. valueClose is appended verbatim after the escaped value and must close the span
// and the cell.
void AddLeftPair(Lines& lines, const char* label, const QString& value, const char* valueClose)
{
    if (value.isEmpty()) {
        lines.Add("  <td valign=\"top\"><span class=\"Stijl2\"></span></td>");
        lines.Add("  <td valign=\"top\" style=\"width:inherit\"><span class=\"Stijl1\"></span></td>");
        return;
    }
    lines.Add(QStringLiteral("  <td valign=\"top\"><span class=\"Stijl2\">%1</span></td>")
                  .arg(QString::fromUtf8(label)));
    lines.Add(QStringLiteral("  <td valign=\"top\" style=\"width:inherit\"><span class=\"Stijl1\">") +
              EscapeHtml(value) + QString::fromUtf8(valueClose));
}

// Right-block counterpart of AddLeftPair: the value cell is right-aligned and always closes with
// span and td. An empty value again gives two empty cells rather than none.
void AddRightPair(Lines& lines, const char* label, const QString& value)
{
    if (value.isEmpty()) {
        lines.Add("  <td><span class=\"Stijl2\"></span></td>");
        lines.Add("  <td align=\"right\"><span class=\"Stijl1\"></span></td>");
        return;
    }
    lines.Add(QStringLiteral("  <td><span class=\"Stijl2\">%1</span></td>").arg(QString::fromUtf8(label)));
    lines.Add(QStringLiteral("  <td align=\"right\"><span class=\"Stijl1\">") + EscapeHtml(value) +
              QStringLiteral("</span></td>"));
}

constexpr char kAbsorbingCell[] = "    <td class=\"absorbing-column\">&nbsp;</td>";

}  // namespace

// Writes the head first (script, then styles), then a four-row table. The logo cell spans all four
// rows and its address is the escaped baseUrl followed by /images/cuf.png, so baseUrl must come
// without a trailing slash.
QByteArray PageHeaderDocument(const ProjectData& project, const QString& baseUrl)
{
    Lines lines;
    lines.Add(kXhtmlDoctype);
    lines.Add(kXhtmlStart);
    lines.Add("<head>");
    lines.Add("<title></title>");
    lines.Add("<script>");
    for (const char* line : kPageNumberScript)
        lines.Add(line);
    lines.Add("</script>");
    lines.Add("<style type=\"text/css\">");
    lines.Add("<!--");
    for (const char* line : kHeaderStyles)
        lines.Add(line);
    lines.Add("-->");
    lines.Add("</style>");
    lines.Add(" </head>");
    // subst runs only after the body has loaded, so the number spans below already exist when the
    // script looks them up by class name.
    lines.Add("<body topmargin=\"0\" onload=\"subst()\">");
    lines.Add("<table>");

    lines.Add("<tr>");
    lines.Add(QStringLiteral("<td rowspan=\"4\" valign=\"top\"><img src=\"") + EscapeHtml(baseUrl) +
              QStringLiteral("/images/cuf.png\" width=\"50\" height=\"50\"></td>"));
    lines.Add("  <td valign=\"bottom\" class=\"Stijl2\" width=\"100px\"><strong>Projectgegevens</strong></td>");
    lines.Add("  <td>&nbsp;</td>");
    lines.Add(kAbsorbingCell);
    lines.Add("  <td><span class=\"Stijl2\" width=\"100px\">Pagina:</span></td>");
    // These empty spans receive the page and topage parameters. When the page is opened without
    // them, the script skips the missing names and the spans stay empty.
    lines.Add("  <td align=\"right\"><span class=\"page\"></span> / <span class=\"topage\"></span></td>");
    lines.Add("</tr>");

    lines.Add("<tr>");
    AddLeftPair(lines, "Projectnaam:", project.PROJECTNAAM, "</span></td>");
    lines.Add(kAbsorbingCell);
    AddRightPair(lines, "Aanmaakdatum:", project.AANMAAKDATUM);
    lines.Add("</tr>");

    lines.Add("<tr>");
    AddLeftPair(lines, "Opdrachtgever:", project.OPDRACHTGEVER, " </span></td>");
    lines.Add(kAbsorbingCell);
    AddRightPair(lines, "Projectnummer:", project.PROJECTNUMMER);
    lines.Add("</tr>");

    // The fourth row has a single pair; the two trailing cells keep its column count equal to that
    // of the rows above.
    lines.Add("<tr>");
    AddLeftPair(lines, "Calculator:", project.CALCULATOR, "</span></td>");
    lines.Add(kAbsorbingCell);
    lines.Add("  <td>&nbsp;</td>");
    lines.Add("  <td align=\"right\">&nbsp;</td>");
    lines.Add("</tr>");

    lines.Add("</table>");
    lines.Add("</body>");
    lines.Add("</html>");
    return lines.Bytes();
}

// The footer is a one-cell table with a smaller 8pt style. The escaped credit text and all the
// closing tags are written as a single last line.
QByteArray PageFooterDocument(const QString& creditText)
{
    Lines lines;
    lines.Add(kXhtmlDoctype);
    lines.Add(kXhtmlStart);
    lines.Add("<head>");
    lines.Add("<title></title>");
    lines.Add("<style type=\"text/css\">");
    lines.Add("<!--");
    lines.Add(".Stijl1 {");
    lines.Add("\tfont-family: Verdana, Geneva, sans-serif;");
    lines.Add("\tfont-size: 8pt;");
    lines.Add("}");
    lines.Add("-->");
    lines.Add("</style>");
    lines.Add("</head>");
    lines.Add("<body topmargin=\"0\">");
    lines.Add("<table border=\"0\" style=\"width:100%\">");
    lines.Add(QStringLiteral("<tr><td align=\"center\" class=\"Stijl1\">") + EscapeHtml(creditText) +
              QStringLiteral("</td></tr></table></body></html>"));
    return lines.Bytes();
}

// VENDOR_HOST comes from build_config.h and is joined to the literal by string-literal
// concatenation, so it must expand to a string literal.
QString DefaultCreditText()
{
    return QStringLiteral("Gemaakt met Ramiqo - " VENDOR_HOST);
}

}  // namespace ramiqo
