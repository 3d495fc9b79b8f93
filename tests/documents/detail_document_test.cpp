// The detail page of the line tree's selection and the building-part lines.

#include "fixtures.h"

#include "estimate_viewer/documents/detail_document.h"

namespace ramiqo::testing {
namespace {

// The rows between "Gegevens" and the end of the page, without the fixed head.
QStringList BodyOf(const DetailDocument& page)
{
    // Only the rows after the Gegevens heading are compared. If the heading is missing the result
    // is an empty list, so the comparison fails instead of slicing from a wrong position.
    const QStringList lines = Lines(page.bytes);
    const qsizetype start = lines.indexOf(
        QStringLiteral("<tr><td class=\"Stijl2\"><strong>Gegevens</strong></td><td>&nbsp;</td></tr>"));
    return start < 0 ? QStringList() : lines.mid(start + 1);
}

const TreeNode* NodeAt(Estimate& estimate, int index)
{
    const auto nodes = estimate.Session().LineTree().DepthFirst();
    // The cast to size_t turns a negative index into a huge value, so it yields nullptr just as an
    // index past the end does.
    return static_cast<size_t>(index) < nodes.size() ? nodes[static_cast<size_t>(index)] : nullptr;
}

DetailDocument PageOf(Estimate& estimate, int index, bool showAll)
{
    const TreeNode* node = NodeAt(estimate, index);
    EXPECT_NE(node, nullptr);
    const DetailSelection selection = SelectionOf(*node);
    return BuildDetailDocument(estimate.Session(), &selection, showAll);
}

const char* const kSpacer = "<tr><td><span class=\"Stijl2\"></span></td><td><span class=\"Stijl2\"></span></td></tr>";

// Builds an identification row with the class on the cells, the form used for project and title
// pages. The label and value are inserted as given without escaping, so expected values must
// already be in their escaped form.
QString A(const char* label, const char* value)
{
    return QStringLiteral("<tr><td class=\"Stijl2\"><span>%1</span></td><td class=\"Stijl1\"><span>%2</span></td></tr>")
        .arg(QString::fromUtf8(label), QString::fromUtf8(value));
}
// Builds an identification row with the classes on the spans, the form used for lines.
QString B(const char* label, const char* value)
{
    return QStringLiteral("<tr><td><span class=\"Stijl2\">%1</span></td><td><span class=\"Stijl1\">%2</span></td></tr>")
        .arg(QString::fromUtf8(label), QString::fromUtf8(value));
}
// Builds an amount row, whose value cell carries Stijl3 on both the cell and the span.
QString C(const char* label, const char* value)
{
    return QStringLiteral("<tr><td><span class=\"Stijl2\">%1</span></td><td class=\"Stijl3\"><span class=\"Stijl3\">"
                          "%2</span></td></tr>")
        .arg(QString::fromUtf8(label), QString::fromUtf8(value));
}

// node is a depth-first index, where 0 is the project. The BEGROTING element built from project,
// totals and body decides which rows appear.
struct PageCase {
    const char* name;
    const char* project;  // PROJECTGEGEVENS attributes
    const char* totals;   // BEGROTING attributes
    const char* body;     // BEGROTING content
    int node;
    bool showAll;
    std::vector<QString> expected;  // the body rows of the page, spacers and tables included
};

class DetailPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(DetailPages, RowsOfTheSelection)
{
    const PageCase& c = GetParam();
    Estimate estimate(QString::fromUtf8(c.body), QString::fromUtf8(c.project), QString::fromUtf8(c.totals));
    const DetailDocument page = PageOf(estimate, c.node, c.showAll);
    ASSERT_EQ(page.outcome, DetailDocument::Outcome::Document);
    QStringList expected;
    for (const QString& line : c.expected)
        expected << line;
    // Every page ends with these two lines after its last table, so each case lists only the rows
    // before them.
    expected << QStringLiteral("</body>") << QStringLiteral("</html>");
    EXPECT_EQ(BodyOf(page), expected);
}

const QString kTableBreak[] = {QStringLiteral("</table>"), QStringLiteral("<table border=\"0\">")};

std::vector<QString> Join(std::initializer_list<std::vector<QString>> parts)
{
    std::vector<QString> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Two empty spacer rows and a closed and reopened table separate the identification rows from the
// amount rows on every page. kEnd closes the amount table.
const std::vector<QString> kMiddle{QString::fromUtf8(kSpacer), QString::fromUtf8(kSpacer), kTableBreak[0],
                                   kTableBreak[1]};
const std::vector<QString> kEnd{QStringLiteral("</table>")};

// Without show-all, empty values are left out. Hours are shown as a plain number (12.5 becomes
// 12,5), and costs are shown as euro amounts, including a zero written as 0. With show-all on the
// project, every label appears, and an empty Uren value is shown as a single space. In TitleTotals
// and TitleCommentAndRawValues, node 1 is the outer title. A title comment turns newlines into
// <BR> and escapes markup, while TERUGDEEL_HOEVEELHEID keeps its raw text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DetailPages,
    ::testing::Values(
        PageCase{"ProjectWithOnlyAName", "PROJECTNAAM=\"Villa Eén\"", "", "", 0, false,
                 Join({{A("Projectnaam:", "Villa Eén")}, kMiddle, kEnd})},
        PageCase{"ProjectTotals", "", "UREN=\"12.5\" MATERIAALKOSTEN=\"1234.5\" OVERIGE_KOSTEN=\"0\"", "", 0, false,
                 Join({kMiddle,
                       {C("Uren:", "12,5"),
                        QStringLiteral("<tr><td><span class=\"Stijl2\">Materiaalkosten:</span></td><td class=\"Stijl3\">"
                                       "<span class=\"Stijl3\" >€ 1.234,50</span></td></tr>"),
                        C("Overige kosten:", "€ 0,00")},
                       kEnd})},
        PageCase{"ProjectShowAll", "", "", "", 0, true,
                 Join({{A("Cuf versie:", ""), A("Systeemhuis:", ""), A("Aanmaakdatum:", ""), A("Projectnummer:", ""),
                        A("Projectnaam:", ""), A("Calculator:", ""), A("Opdrachtgever:", ""),
                        A("Adresgegevens:", ""), A("Project startdatum:", ""), A("Valuta:", ""),
                        A("Euro koers:", ""), A("Vrije tekst:", "")},
                       kMiddle,
                       {C("Uren:", " "), C("Loonkosten:", ""),
                        QStringLiteral("<tr><td><span class=\"Stijl2\">Materiaalkosten:</span></td><td class=\"Stijl3\">"
                                       "<span class=\"Stijl3\" ></span></td></tr>"),
                        C("Materieelkosten:", ""), C("Onderaanneming:", ""), C("Overige kosten:", "")},
                       kEnd})},
        // "0.00" counts as zero, "0,00" does not; the total row is tested on
        // the total and shows the money text.
        PageCase{"TitleAmounts", "", "",
                 "<BUNDELING CODE=\"21\" OMSCHRIJVING=\"Funderingen\" UREN=\"0.00\" LOONKOSTEN=\"0,00\""
                 " MATERIAALKOSTEN=\"100.5\"><BUNDELING CODE=\"21.1\" OMSCHRIJVING=\"Diep\"/></BUNDELING>",
                 1, false,
                 Join({{A("Code:", "21"), A("Omschrijving:", "Funderingen")},
                       kMiddle,
                       {C("Loonkosten:", "0,00"), C("Materiaalkosten:", "€ 100,50"),
                        QStringLiteral("<tr><td><span class=\"Stijl2\">Totaal kosten:</span></td ><td class=\"Stijl3\">"
                                       "<span class=\"Stijl3\">€ 100,50</span></td></tr>")},
                       kEnd})},
        PageCase{"TitleCommentAndRawValues", "", "",
                 "<BUNDELING CODE=\"21\" OMSCHRIJVING=\"F\" TERUGDEEL_HOEVEELHEID=\"1.50\""
                 " COMMENTAAR=\"eerste&#10;&lt;i&gt;tweede\" OVERIGE_KOSTEN=\"5\">"
                 "<BUNDELING CODE=\"21.1\" OMSCHRIJVING=\"Diep\"/></BUNDELING>",
                 1, false,
                 Join({{A("Code:", "21"), A("Omschrijving:", "F"), A("Terugdeel hoeveelheid:", "1.50"),
                        A("Commentaar:", "eerste<BR>&lt;i&gt;tweede")},
                       kMiddle,
                       {QStringLiteral("<tr><td><span class=\"Stijl2\">Overige kosten:</span></td ><td class=\"Stijl3\">"
                                       "<span class=\"Stijl3\">€ 5,00</span></td></tr>"),
                        QStringLiteral("<tr><td><span class=\"Stijl2\">Totaal kosten:</span></td ><td class=\"Stijl3\">"
                                       "<span class=\"Stijl3\">€ 5,00</span></td></tr>")},
                       kEnd})},
        // A line: raw norm and tax, money rates, escaped description, comment kept as is.
        PageCase{"Line", "", "",
                 "<BEGROTINGSREGEL CODE=\"A&amp;B\" OMSCHRIJVING=\"&lt;script&gt;x&lt;/script&gt;\""
                 " HOEVEELHEID=\"12.5\" UUR_NORM=\"0.500\" UUR_TARIEF=\"45\" UUR_TARIEFCODE=\"T1\" BTW=\"21.0\""
                 " STELPOST=\"0.0000\" COMMENTAAR=\"a&#10;b\"/>",
                 1, false,
                 Join({{B("Code:", "A&amp;B"),
                        QStringLiteral("<tr><td valign=\"top\" ><span class=\"Stijl2\">Omschrijving:</span></td><td>"
                                       "<span class=\"Stijl1\">&lt;script&gt;x&lt;/script&gt;</span></td></tr>"),
                        B("Hoeveelheid:", "12.5"), QString(B("Commentaar:", "a\nb"))},
                       kMiddle,
                       {C("Uren norm:", "0.500"), C("Uur tarief:", "€ 45,00"), C("Uur tarief code:", "T1"),
                        C("BTW:", "21.0")},
                       kEnd})}),
    [](const auto& info) { return std::string(info.param.name); });

// The counted rows are 18 identification rows, 4 middle rows, 9 amount rows, the closing table and
// the two closing lines. Index 17 is therefore the last identification row, 22 (18 + 4) the first
// amount row, and 30 (22 + 8) the last amount row.
TEST(DetailPage, LineWithEverythingShown)
{
    Estimate estimate(QStringLiteral("<BEGROTINGSREGEL OMSCHRIJVING=\"x\"/>"));
    const QStringList body = BodyOf(PageOf(estimate, 1, true));
    // 18 identification rows, 9 amount rows, all with empty values.
    EXPECT_EQ(body.size(), 18 + 4 + 9 + 1 + 2);
    EXPECT_EQ(body[17], B("Commentaar:", ""));
    EXPECT_EQ(body[22], C("Uren norm:", ""));
    EXPECT_EQ(body[30], C("BTW:", ""));
}

TEST(DetailPage, FileFormAndButtons)
{
    Estimate estimate(QStringLiteral("<BEGROTINGSREGEL OMSCHRIJVING=\"Eén € regel\"/>"
                                     "<BUNDELING CODE=\"1\" OMSCHRIJVING=\"a\"><BUNDELING CODE=\"1.1\" OMSCHRIJVING=\"b\"/>"
                                     "</BUNDELING>"));
    const DetailDocument root = PageOf(estimate, 0, false);
    EXPECT_TRUE(root.collectLineEnabled);
    EXPECT_FALSE(root.copyPartEnabled);

    // The page is UTF-8 without a byte order mark, and every newline is written as CRLF. The CRLF
    // count equals the LF count only when no bare LF occurs.
    const DetailDocument line = PageOf(estimate, 1, false);
    EXPECT_TRUE(line.collectLineEnabled);
    EXPECT_FALSE(line.copyPartEnabled);
    EXPECT_FALSE(line.bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(line.bytes.contains("E\xC3\xA9n \xE2\x82\xAC regel"));
    EXPECT_EQ(line.bytes.count("\r\n"), line.bytes.count('\n'));
    const QStringList lines = Lines(line.bytes);
    EXPECT_EQ(lines[0], QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"));
    EXPECT_EQ(lines[3], QStringLiteral("<title>Weergave van CUF begrotingsregel</title>"));
    EXPECT_EQ(lines[5], QStringLiteral("<style type=\"text/css\">"));

    // The depth-first order is 0 project, 1 line, 2 title "1" and 3 title "1.1". Only the title
    // without child bundlings counts as a building part: it gets the copy button and its lines
    // collected.
    const DetailDocument chapter = PageOf(estimate, 2, false);  // level 1, not the building part
    EXPECT_FALSE(chapter.collectLineEnabled);
    EXPECT_FALSE(chapter.copyPartEnabled);
    EXPECT_FALSE(chapter.linesCollected);
    const DetailDocument part = PageOf(estimate, 3, false);
    EXPECT_FALSE(part.collectLineEnabled);
    EXPECT_TRUE(part.copyPartEnabled);
    EXPECT_TRUE(part.linesCollected);

    // A node without record that is not the project shows the information page.
    const DetailSelection other{QStringLiteral("iets"), nullptr, {}};
    // A selection with text but no record that is not the project gives the information page. No
    // selection at all gives nothing.
    EXPECT_EQ(BuildDetailDocument(estimate.Session(), &other, false).outcome, DetailDocument::Outcome::InfoPage);
    EXPECT_EQ(BuildDetailDocument(estimate.Session(), nullptr, false).outcome, DetailDocument::Outcome::Nothing);
}

// ---- Building-part lines ------------------------------------------------------

QStringList ListedLines(const DetailDocument& page)
{
    // Collects the rows between the Regel onderbouwing heading and the next </table>. The "(geen
    // lijst)" marker separates a page without the heading from a building part that lists no
    // lines.
    const QStringList lines = Lines(page.bytes);
    const qsizetype heading = lines.indexOf(
        QStringLiteral("<tr><td colspan=\"2\" class=\"Stijl2\"><strong>Regel onderbouwing</strong></td></tr>"));
    if (heading < 0)
        return {QStringLiteral("(geen lijst)")};
    QStringList listed;
    for (qsizetype i = heading + 1; i < lines.size() && lines[i] != QLatin1StringView("</table>"); ++i)
        listed << lines[i];
    return listed;
}

// n is the number passed to LineNumberText, so expected rows follow whatever numbering that
// function gives.
QString Listed(int n, const char* description)
{
    return QStringLiteral("<tr><td valign=\"top\" ><span class=\"Stijl2\">%1</span></td><td><span class=\"Stijl1\">"
                          "%2</span></td></tr>")
        .arg(LineNumberText(n), QString::fromUtf8(description));
}

TEST(BuildingPart, ListsItsOwnDirectLinesOnly)
{
    // Two building parts with the same code and name, a bundling without code,
    // a skipped line (description present and empty) and one without description.
    Estimate estimate(QStringLiteral(
        "<BUNDELING CODE=\"1\" OMSCHRIJVING=\"Ruwbouw\">"
        "  <BUNDELING CODE=\"1.1\" OMSCHRIJVING=\"Wanden\">"
        "    <BEGROTINGSREGEL OMSCHRIJVING=\"eerste &lt;a&gt;\"/><BEGROTINGSREGEL OMSCHRIJVING=\"\"/>"
        "    <BEGROTINGSREGEL CODE=\"x\"/>"
        "  </BUNDELING>"
        "  <BUNDELING OMSCHRIJVING=\"Zonder code\"><BEGROTINGSREGEL OMSCHRIJVING=\"eigen\"/></BUNDELING>"
        "  <BUNDELING CODE=\"1.1\" OMSCHRIJVING=\"Wanden\"><BEGROTINGSREGEL OMSCHRIJVING=\"tweede\"/></BUNDELING>"
        "  <BUNDELING CODE=\"1.2\" OMSCHRIJVING=\"Leeg\"/>"
        "</BUNDELING>"));
    // Depth-first: 0 root, 1 Ruwbouw, 2 Wanden, 3-4 its lines, 5 zonder code, 6 its line, 7 Wanden, 8 line, 9 Leeg.
    EXPECT_EQ(ListedLines(PageOf(estimate, 2, false)), (QStringList{Listed(1, "eerste &lt;a&gt;"), Listed(2, "")}));
    // At node 2, the line with an empty description is skipped and numbering stays consecutive.
    // The line with only a CODE is listed with an empty text. A bundling without code and an empty
    // part (node 9) still get the heading. Ruwbouw (node 1) has child bundlings and gets no list.
    EXPECT_EQ(ListedLines(PageOf(estimate, 5, false)), (QStringList{Listed(1, "eigen")}));
    EXPECT_EQ(ListedLines(PageOf(estimate, 7, false)), (QStringList{Listed(1, "tweede")}));
    EXPECT_EQ(ListedLines(PageOf(estimate, 9, false)), QStringList());
    EXPECT_EQ(ListedLines(PageOf(estimate, 1, false)), QStringList{QStringLiteral("(geen lijst)")});

    // By name the first match wins; a bundling without code answers only to its own name.
    const PartLines byName = CollectPartLines(estimate.Session(), QStringLiteral("1.1 Wanden"));
    ASSERT_EQ(byName.lines.size(), 2u);
    EXPECT_EQ(byName.lines[0].OMSCHRIJVING, QStringLiteral("eerste <a>"));
    EXPECT_EQ(byName.lines[1].CODE, QStringLiteral("x"));
    EXPECT_EQ(byName.statusTexts, (QStringList{"Moment.....", " CUF begroting is gereed"}));
    // With an empty code the name starts with a space, so " Zonder code" is the only name that
    // finds this bundling.
    const PartLines noCode = CollectPartLines(estimate.Session(), QStringLiteral(" Zonder code"));
    ASSERT_EQ(noCode.lines.size(), 1u);
    EXPECT_EQ(noCode.lines[0].OMSCHRIJVING, QStringLiteral("eigen"));
    // When no part matches, no lines are returned and only the first status text is reported.
    const PartLines none = CollectPartLines(estimate.Session(), QStringLiteral("9 Onbekend"));
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(none.statusTexts, QStringList{"Moment....."});
}

// 1002 lines check that collection and listing do not stop at 1000 and that numbering runs on past
// it.
TEST(BuildingPart, MoreThanAThousandLines)
{
    QString body = QStringLiteral("<BUNDELING CODE=\"1\" OMSCHRIJVING=\"Veel\">");
    for (int i = 1; i <= 1002; ++i)
        body += QStringLiteral("<BEGROTINGSREGEL OMSCHRIJVING=\"r%1\"/>").arg(i);
    body += QStringLiteral("</BUNDELING>");
    Estimate estimate(body);
    const DetailDocument page = PageOf(estimate, 1, false);
    EXPECT_EQ(page.partLines.lines.size(), 1002u);
    const QStringList listed = ListedLines(page);
    ASSERT_EQ(listed.size(), 1002);
    EXPECT_EQ(listed[0], Listed(1, "r1"));
    EXPECT_EQ(listed[999], Listed(1000, "r1000"));
    EXPECT_EQ(listed[1001], Listed(1002, "r1002"));
}

TEST(DetailPage, WorkingFileIsReplacedAndFailuresReported)
{
    Estimate estimate(QStringLiteral("<BEGROTINGSREGEL OMSCHRIJVING=\"x\"/>"));
    const QString path = estimate.File(QStringLiteral("CufInfo00.html"));
    // Writing a shorter page over a 5000-byte file must leave exactly the new bytes. This shows
    // that the old file is replaced, not overwritten in place.
    WriteDetailDocument(path, QByteArray(5000, 'x'));
    const DetailDocument page = PageOf(estimate, 1, false);
    WriteDetailDocument(path, page.bytes);
    EXPECT_EQ(ReadAll(path), page.bytes);
    // A path inside a missing directory cannot be written, and the failure is reported by throwing
    // DocumentWriteError.
    EXPECT_THROW(WriteDetailDocument(estimate.File(QStringLiteral("geen-map/CufInfo00.html")), page.bytes),
                 DocumentWriteError);
}

}  // namespace
}  // namespace ramiqo::testing
