/*
 * These tests cover what the PDF band pages are built from. BandQuery packs page numbers and
 * document facts into a query string that the header and footer pages read back, and every value
 * must decode to what went in. BandSheetsHtml writes one sheet per page from a first to a last
 * page, each sheet with a header and a footer that carry the total page count. MakeSheetLayout
 * must leave the body a minimum height even for oversized header and footer values.
 */
#include "pdf/band_sheets.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace ramiqo::pdf {
namespace {

// The header page reads its values back from the query string; whatever we encode must
// come back unchanged, also for texts with the query's own separators in them.
TEST(BandQuery, CarriesPageNumbersAndDocumentFactsIntact)
{
    // The title holds &, =, % and +, and the path holds spaces, so any encoding slip shows.
    const DocumentFacts facts{QStringLiteral("Kosten & baten = 50% + meer"),
                              QStringLiteral("/tmp/map met spatie/CufProject00.html"),
                              QDateTime(QDate(2024, 3, 9), QTime(14, 5))};
    // Page 3 of 12.
    const QUrlQuery query(BandQuery(3, 12, facts));

    // frompage is 1, sitepage and sitepages repeat page and topage, title and doctitle both carry
    // the title, and section and subsection are present but empty.
    const std::pair<const char*, QString> expected[] = {
        {"page", "3"},      {"frompage", "1"},          {"topage", "12"},
        {"sitepage", "3"},  {"sitepages", "12"},        {"isodate", "2024-03-09"},
        {"title", facts.title}, {"doctitle", facts.title}, {"webpage", facts.webpage},
        {"section", ""},    {"subsection", ""},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded), value) << name;
    // Only the presence of date and time is checked, not their values.
    EXPECT_TRUE(query.hasQueryItem("date"));
    EXPECT_TRUE(query.hasQueryItem("time"));
}

TEST(BandSheetsHtml, OneSheetPerPageWithItsOwnNumber)
{
    const SheetLayout layout = MakeSheetLayout(Orientation::Landscape, 80, 20);
    // Pages 4 to 6 of 9 give three sheets. The first page number is inclusive, so page 3 must not
    // appear.
    const QString html = BandSheetsHtml(layout, QUrl::fromLocalFile("/tmp/a b/head.html"),
                                        QUrl::fromLocalFile("/tmp/a b/foot.html"), 4, 6, 9, DocumentFacts{});
    EXPECT_EQ(html.count(QStringLiteral("class=\"sheet\"")), 3);
    for (const char* page : {"page=4&amp;", "page=5&amp;", "page=6&amp;"})
        EXPECT_TRUE(html.contains(QString::fromLatin1(page))) << page;
    EXPECT_FALSE(html.contains(QStringLiteral("page=3&amp;")));
    // Two bands per sheet times three sheets makes six, and the & between items is written as
    // &amp; inside the HTML.
    EXPECT_EQ(html.count(QStringLiteral("topage=9&amp;")), 6);  // header and footer of each sheet
    // The space in the band path is percent-encoded as %20 in the file URL.
    EXPECT_TRUE(html.contains(QStringLiteral("file:///tmp/a%20b/head.html?")));
}

TEST(SheetLayout, RunawayHeaderStillLeavesRoomForTheDocument)
{
    // Header and footer values far larger than the paper.
    const SheetLayout layout = MakeSheetLayout(Orientation::Landscape, 5000, 5000);
    const QMarginsF margins = layout.BodyMarginsMm();
    // Paper height minus the top and bottom body margins must stay above 80.
    EXPECT_GT(layout.paperMm.height() - margins.top() - margins.bottom(), 80.0);
}

}  // namespace
}  // namespace ramiqo::pdf
