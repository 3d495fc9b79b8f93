// The page header and footer of a published PDF.

#include "fixtures.h"

#include "estimate_viewer/documents/page_header_footer.h"

namespace ramiqo::testing {
namespace {

// The lines of the header page from the first project-data row on.
QStringList DataRows(const QByteArray& page)
{
    const QStringList lines = Lines(page);
    // Starts at the first "<tr>" found from the first "</tr>" on, so every line up to and
    // including the first table row is skipped and the project-data rows begin the result.
    const qsizetype first = lines.indexOf(QStringLiteral("<tr>"), lines.indexOf(QStringLiteral("</tr>")));
    // The count leaves off the last three lines, which LogoPageNumbersAndScript shows to be
    // "</table>", "</body>" and "</html>".
    return lines.mid(first, lines.size() - first - 3);
}

// One expected header. The name becomes the test's suffix, leftValues feed the project-name,
// client and calculator rows, and rightValues feed the creation-date and project-number rows.
struct HeaderCase {
    const char* name;
    ProjectData project;
    std::vector<const char*> leftValues;   // row 2, 3, 4 left value cells
    std::vector<const char*> rightValues;  // row 2, 3 right value cells
};

class PageHeader : public ::testing::TestWithParam<HeaderCase> {};

// Builds the expected label and value cells of a left column. An empty value empties the label
// cell too, and in that branch `close` is not used, so the client row's extra space before
// "</span>" appears only when the row has a value.
QString Left(const char* label, const char* value, const char* close = "</span></td>")
{
    if (*value == '\0')
        return QStringLiteral("  <td valign=\"top\"><span class=\"Stijl2\"></span></td>\n"
                              "  <td valign=\"top\" style=\"width:inherit\"><span class=\"Stijl1\"></span></td>");
    return QStringLiteral("  <td valign=\"top\"><span class=\"Stijl2\">%1</span></td>\n"
                          "  <td valign=\"top\" style=\"width:inherit\"><span class=\"Stijl1\">%2%3")
        .arg(QString::fromUtf8(label), QString::fromUtf8(value), QString::fromUtf8(close));
}

// The right-hand counterpart of Left: no top alignment or width, the value right-aligned, and
// again both cells empty when the value is.
QString Right(const char* label, const char* value)
{
    if (*value == '\0')
        return QStringLiteral("  <td><span class=\"Stijl2\"></span></td>\n"
                              "  <td align=\"right\"><span class=\"Stijl1\"></span></td>");
    return QStringLiteral("  <td><span class=\"Stijl2\">%1</span></td>\n"
                          "  <td align=\"right\"><span class=\"Stijl1\">%2</span></td>")
        .arg(QString::fromUtf8(label), QString::fromUtf8(value));
}

TEST_P(PageHeader, ProjectDataRows)
{
    const HeaderCase& c = GetParam();
    const QString absorbing = QStringLiteral("    <td class=\"absorbing-column\">&nbsp;</td>");
    // Three rows of five cells each: the left pair, the absorbing column and the right pair. The
    // third row has two "&nbsp;" cells where a right pair would stand.
    const QString expected =
        QStringList{QStringLiteral("<tr>"), Left("Projectnaam:", c.leftValues[0]), absorbing,
                    Right("Aanmaakdatum:", c.rightValues[0]), QStringLiteral("</tr>"), QStringLiteral("<tr>"),
                    Left("Opdrachtgever:", c.leftValues[1], " </span></td>"), absorbing,
                    Right("Projectnummer:", c.rightValues[1]), QStringLiteral("</tr>"), QStringLiteral("<tr>"),
                    Left("Calculator:", c.leftValues[2]), absorbing, QStringLiteral("  <td>&nbsp;</td>"),
                    QStringLiteral("  <td align=\"right\">&nbsp;</td>"), QStringLiteral("</tr>")}
            .join(u'\n');
    // Both sides are joined with "\n", so a single mismatch shows the whole block in the failure
    // message.
    EXPECT_EQ(DataRows(PageHeaderDocument(c.project, QStringLiteral("https://example.test"))).join(u'\n'), expected);
}

// Fills the five fields the data rows show, converting each from UTF-8.
ProjectData Project(const char* name, const char* client, const char* number, const char* date, const char* calc)
{
    ProjectData p;
    p.PROJECTNAAM = QString::fromUtf8(name);
    p.OPDRACHTGEVER = QString::fromUtf8(client);
    p.PROJECTNUMMER = QString::fromUtf8(number);
    p.AANMAAKDATUM = QString::fromUtf8(date);
    p.CALCULATOR = QString::fromUtf8(calc);
    return p;
}

// Empty checks that labels vanish with their values, ClientWithoutName checks that one value shows
// without the others, and Escaped checks that "&", "<" and ">" in values are written as entities.
INSTANTIATE_TEST_SUITE_P(
    Projects, PageHeader,
    ::testing::Values(HeaderCase{"Empty", Project("", "", "", "", ""), {"", "", ""}, {"", ""}},
                      HeaderCase{"ClientWithoutName", Project("", "Fam. Eén", "", "", ""), {"", "Fam. Eén", ""}, {"", ""}},
                      HeaderCase{"Full", Project("Villa", "Gemeente", "P-12", "2024-01-31", "J. Jansen"),
                                 {"Villa", "Gemeente", "J. Jansen"}, {"2024-01-31", "P-12"}},
                      HeaderCase{"Escaped", Project("A&B <nieuw>", "", "<1>", "", ""),
                                 {"A&amp;B &lt;nieuw&gt;", "", ""}, {"", "&lt;1&gt;"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The positions are line indices after Lines has split the page on CR LF.
TEST(PageHeader, LogoPageNumbersAndScript)
{
    const QByteArray page = PageHeaderDocument(ProjectData{}, QStringLiteral("https://www.example.test"));
    const QStringList lines = Lines(page);
    EXPECT_EQ(lines[2], QStringLiteral("<head>"));
    EXPECT_EQ(lines[4], QStringLiteral("<script>"));
    // The closing tag at index 24 leaves the 19 lines at indices 5 to 23 as the script's body.
    EXPECT_EQ(lines.indexOf(QStringLiteral("</script>")) - 5, 19);
    EXPECT_TRUE(lines.contains(QStringLiteral(" </head>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("<body topmargin=\"0\" onload=\"subst()\">")));
    // The logo address is the base address passed in, followed by "/images/cuf.png".
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "<td rowspan=\"4\" valign=\"top\"><img src=\"https://www.example.test/images/cuf.png\" width=\"50\" height=\"50\"></td>")));
    // The page numbers are empty spans of the classes page and topage, next to the body's onload
    // call of subst().
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "  <td align=\"right\"><span class=\"page\"></span> / <span class=\"topage\"></span></td>")));
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{"</table>", "</body>", "</html>"}));
    EXPECT_TRUE(page.endsWith("</html>\r\n"));
}

// The footer is 16 lines. Its last line holds the credit table and every closing tag, and the "&"
// in the credit is escaped.
TEST(PageFooter, CreditLine)
{
    const QStringList lines = Lines(PageFooterDocument(QStringLiteral("Gemaakt door A & B")));
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[8], QStringLiteral("\tfont-size: 8pt;"));
    EXPECT_EQ(lines[14], QStringLiteral("<table border=\"0\" style=\"width:100%\">"));
    EXPECT_EQ(lines[15], QStringLiteral(
                             "<tr><td align=\"center\" class=\"Stijl1\">Gemaakt door A &amp; B</td></tr></table></body></html>"));
}

// Runs a full publication pass. Publish points the header and footer files into the scratch
// folder, the header picks up PROJECTNAAM from PROJECTGEGEVENS, and the footer picks up the credit
// text.
TEST(PageHeaderAndFooter, WrittenAtTheStartOfEveryPass)
{
    Estimate estimate({}, QStringLiteral("PROJECTNAAM=\"Villa\""));
    ProjectWriters writers;
    writers.Options().creditText = QStringLiteral("Met dank");
    estimate.Publish(writers);
    EXPECT_TRUE(ReadAll(writers.Options().headerFile).contains("<span class=\"Stijl1\">Villa</span>"));
    EXPECT_TRUE(ReadAll(writers.Options().footerFile).contains(">Met dank</td>"));
}

}  // namespace
}  // namespace ramiqo::testing
