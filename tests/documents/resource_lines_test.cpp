// The "Opbouw" of a line's detail page: its resource lines (MAMO_REGEL).

#include "fixtures.h"

#include "estimate_viewer/analysis/estimate_sums.h"
#include "estimate_viewer/documents/detail_document.h"

namespace ramiqo::testing {
namespace {

// Builds the detail page for the node at position index in the depth-first list of the session's
// line tree and returns the page's bytes split into lines. The showAll flag goes straight to
// BuildDetailDocument. With it set, the page also lists every attribute of each resource line.
QStringList PageLines(Estimate& estimate, int index, bool showAll)
{
    const TreeNode* node = estimate.Session().LineTree().DepthFirst()[static_cast<size_t>(index)];
    // The selection is a local that BuildDetailDocument receives by address, so it lives until the
    // page has been built.
    const DetailSelection selection = SelectionOf(*node);
    return Lines(BuildDetailDocument(estimate.Session(), &selection, showAll).bytes);
}

// The %1 placeholder sits inside the line element, so arg() places the resource lines as its
// children. arg(QString()) gives the same line with none. Quantity 10 times material price 55
// gives the 550.00 that the totals test expects.
const char* const kLine = "<BEGROTINGSREGEL CODE=\"M1\" OMSCHRIJVING=\"Metselwerk\" HOEVEELHEID=\"10\" MATERIAALPRIJS=\"55\">%1"
                          "</BEGROTINGSREGEL>";
// Three resource lines, one per cost kind. The second holds XML-escaped code and description and a
// comma-decimal quantity. The third has no code, description or quantity and a factor of 0, which
// tests the fallbacks.
const char* const kResources =
    "<MAMO_REGEL KOSTENSOORT=\"LOON\" CODE=\"L1\" OMSCHRIJVING=\"Metselaar\" HOEVEELHEID=\"2\" HOEVEELHEID_EENHEID=\"u\""
    " UUR_NORM=\"0.5\" UUR_TARIEF=\"45\"/>"
    "<MAMO_REGEL KOSTENSOORT=\"MATERIAAL\" CODE=\"S&amp;1\" OMSCHRIJVING=\"Steen &lt;waal&gt;\" HOEVEELHEID=\"12,5\""
    " PRIJS=\"3.20\" PRIJS_FACTOR=\"1.1\" EAN_CODE=\"871\"/>"
    "<MAMO_REGEL KOSTENSOORT=\"OVERIG\" PRIJS=\"7.5\" PRIJS_FACTOR=\"0\"/>";

// Builds one expected row: text cells in Stijl1 spans, then figure cells in Stijl3 cells and
// spans. Arguments are inserted unchanged, so any HTML escaping the page produces must already be
// written in them.
QString Row(std::initializer_list<const char*> texts, std::initializer_list<const char*> figures)
{
    QString row = QStringLiteral("<tr>");
    for (const char* text : texts)
        row += QStringLiteral("<td><span class=\"Stijl1\">%1</span></td>").arg(QString::fromUtf8(text));
    for (const char* figure : figures)
        row += QStringLiteral("<td class=\"Stijl3\"><span class=\"Stijl3\">%1</span></td>").arg(QString::fromUtf8(figure));
    return row + QStringLiteral("</tr>");
}

// Adding resource lines must only insert the Opbouw table before the closing tags. The rest of the
// line's page must stay as it was.
TEST(ResourceLines, OpbouwFollowsTheLinesOwnPage)
{
    Estimate without(QString::fromUtf8(kLine).arg(QString()));
    Estimate with(QString::fromUtf8(kLine).arg(QString::fromUtf8(kResources)));
    const QStringList plain = PageLines(without, 1, false);
    const QStringList page = PageLines(with, 1, false);

    // Everything before the closing tags is the page of the same line without resource lines.
    ASSERT_GT(page.size(), plain.size());
    // The last two lines of the plain page are taken as its closing tags. Every line before them
    // must match in both pages.
    EXPECT_EQ(page.mid(0, plain.size() - 2), plain.mid(0, plain.size() - 2));
    // Starts where the plain page's closing tags started, so the slice holds the whole Opbouw
    // table plus the closing tags.
    const QStringList opbouw = page.mid(plain.size() - 2);
    const QStringList expected{
        QStringLiteral("<table border=\"0\">"),
        QStringLiteral("<tr><td colspan=\"7\" class=\"Stijl2\">&nbsp;</td></tr>"),
        QStringLiteral("<tr><td colspan=\"7\" class=\"Stijl2\"><strong>Opbouw</strong></td></tr>"),
        QStringLiteral("<tr><td><span class=\"Stijl2\">Soort</span></td><td><span class=\"Stijl2\">Code</span></td>"
                       "<td><span class=\"Stijl2\">Omschrijving</span></td><td><span class=\"Stijl2\">Hoeveelheid</span></td>"
                       "<td><span class=\"Stijl2\">Norm x tarief / prijs</span></td><td><span class=\"Stijl2\">Factor</span></td>"
                       "<td><span class=\"Stijl2\">Bedrag</span></td></tr>"),
        // 2 x 0.5 h x 45; 12.5 x 3.20 x 1.1; a missing quantity and a factor 0 count as 1.
        Row({"LOON", "L1", "Metselaar"}, {"2 u", "0,5 u x € 45,00", "", "€ 45,00"}),
        Row({"MATERIAAL", "S&amp;1", "Steen &lt;waal&gt;"}, {"12,5", "€ 3,20", "1,1", "€ 44,00"}),
        Row({"OVERIG", "", ""}, {"", "€ 7,50", "0", "€ 7,50"}),
        QStringLiteral("</table>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    EXPECT_EQ(opbouw, expected);
}

// With showAll set, each resource row is followed by one field row per attribute, in document
// order. These rows hold the raw attribute values: PRIJS stays "3.20" here, while the row above
// shows "€ 3,20".
TEST(ResourceLines, ShowAllListsEveryAttribute)
{
    Estimate with(QString::fromUtf8(kLine).arg(QString::fromUtf8(kResources)));
    const QStringList page = PageLines(with, 1, true);
    // indexOf gives -1 when the row is absent. The ASSERT stops the test before mid() is called
    // with that value.
    const qsizetype material = page.indexOf(Row({"MATERIAAL", "S&amp;1", "Steen &lt;waal&gt;"}, {"12,5", "€ 3,20", "1,1", "€ 44,00"}));
    ASSERT_GE(material, 0);
    const auto field = [](const char* name, const char* value) {
        return QStringLiteral("<tr><td></td><td><span class=\"Stijl2\">%1:</span></td><td colspan=\"5\"><span class=\"Stijl1\">%2</span></td></tr>")
            .arg(QString::fromUtf8(name), QString::fromUtf8(value));
    };
    EXPECT_EQ(page.mid(material + 1, 7),
              (QStringList{field("KOSTENSOORT", "MATERIAAL"), field("CODE", "S&amp;1"), field("OMSCHRIJVING", "Steen &lt;waal&gt;"),
                           field("HOEVEELHEID", "12,5"), field("PRIJS", "3.20"), field("PRIJS_FACTOR", "1.1"), field("EAN_CODE", "871")}));
}

// The line is wrapped in a bundling, and node 1 is looked at with showAll set. Its page must show
// no Opbouw section.
TEST(ResourceLines, BundlingsAndTotalsIgnoreThem)
{
    Estimate with(QStringLiteral("<BUNDELING CODE=\"1\" OMSCHRIJVING=\"a\">") + QString::fromUtf8(kLine).arg(QString::fromUtf8(kResources)) +
                  QStringLiteral("</BUNDELING>"));
    for (const QString& line : PageLines(with, 1, true)) EXPECT_FALSE(line.contains(QStringLiteral("Opbouw")));
    const SummedEstimate sums = SumEstimate(*with.Session().Document());
    // 550.00 is the line's own 10 x 55. Labour stays zero, so the LOON resource line's 45.00 is
    // not counted in the sums.
    EXPECT_EQ(At(sums.nodes.front().computed, CostKind::Materiaalkosten).ToString(), "550.00");
    EXPECT_TRUE(At(sums.nodes.front().computed, CostKind::Loonkosten).IsZero());
}

}  // namespace
}  // namespace ramiqo::testing
