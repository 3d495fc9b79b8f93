/*
 * Tests the HTML row-layout reader and the documents it builds. ReadRowLayout reads a file from a
 * temporary folder and either declines it or returns a layout with a row count and a sorted list
 * of sample rows. RowRangeDocument turns a layout into a copy holding one run of rows, and
 * SampleDocument into a copy holding the samples. Both copies keep the shared head and the text
 * after the table. Every file is written through the fixture's Write, so each read goes through a
 * path with spaces in a folder that is removed when the fixture ends.
 */
#include "pdf/row_ranges.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

#include <gtest/gtest.h>

namespace ramiqo::pdf {
namespace {

// The document up to the body's opening tag, each tag on its own CRLF-ended line. It includes a
// three-column header row, which the range test expects to find again in its copy.
constexpr char kBefore[] =
    "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>T</title>\r\n</head>\r\n<body>\r\n<table id=\"CUF\">\r\n"
    "<thead>\r\n<tr><th>A</th><th>B</th><th>C</th></tr>\r\n</thead>\r\n<tbody>\r\n";
// The closing of the body and table, then a paragraph. The tests look for that paragraph to prove
// the text after the table is kept in each generated document.
constexpr char kAfter[] = "</tbody>\r\n</table>\r\n<p>Einde</p>\r\n</body>\r\n</html>\r\n";

// Builds one CRLF-ended row with n in the first cell and b and c in the other two, each wrapped in
// a span. Row(7) gives <tr><td><span>7</span></td><td><span>b</span></td><td><span>
// </span></td></tr>. The default c of a single space leaves the third column unfilled unless a
// test passes text.
QByteArray Row(int n, const QByteArray& b = "b", const QByteArray& c = " ")
{
    return "<tr><td><span>" + QByteArray::number(n) + "</span></td><td><span>" + b + "</span></td><td><span>" + c
        + "</span></td></tr>\r\n";
}

class RowRangesTest : public ::testing::Test {
protected:
    // Writes text to a fixed file name containing spaces and returns its path. A second call in
    // the same test truncates and replaces the first file.
    QString Write(const QByteArray& text)
    {
        const QString path = folder_.filePath(QStringLiteral("map met spatie.html"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    // Holds every file a test writes. Its path also feeds the base address that a range document
    // must carry.
    QTemporaryDir folder_;
};

// Only a table whose rows stand one to a line can be cut between lines; anything else
// must load whole rather than be cut through a row.
struct ShapeCase {
    const char* name;
    const char* rows;  // between the body's opening and closing lines
    int expectedRows;  // -1: not cut
};

// Combines the fixture's Write with one ShapeCase per instantiated test.
class RowShape : public RowRangesTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RowShape, CutsOnlyWholeRowsOnTheirOwnLines)
{
    const ShapeCase& c = GetParam();
    // Each case puts only its row lines between the full head and tail, so the row shape is the
    // one thing that varies.
    const auto layout = ReadRowLayout(Write(QByteArray(kBefore) + c.rows + kAfter));
    // A negative expectation means the reader must decline the file; the test ends there because
    // there is no layout to count.
    if (c.expectedRows < 0) {
        EXPECT_FALSE(layout.has_value());
        return;
    }
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->RowCount(), c.expectedRows);
}

// Mixed-case tags and blank or indented lines between rows still give a layout. Two rows on one
// line, a row split over lines, rowspan, a nested table or no rows at all must each be declined.
// The lambda makes each case's name the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowShape,
    ::testing::Values(
        ShapeCase{"OneRowALine", "<tr><td>1</td></tr>\r\n<tr><td>2</td></tr>\r\n", 2},
        ShapeCase{"UpperCaseTags", "<TR><TD>1</TD></TR>\r\n<Tr><td>2</td></tR>\r\n", 2},
        ShapeCase{"BlankLinesBetweenRows", "<tr><td>1</td></tr>\r\n\r\n  <tr><td>2</td></tr>\r\n", 2},
        ShapeCase{"TwoRowsOnALine", "<tr><td>1</td></tr><tr><td>2</td></tr>\r\n", -1},
        ShapeCase{"RowOverTwoLines", "<tr><td>1</td>\r\n</tr>\r\n", -1},
        ShapeCase{"RowSpanningRows", "<tr><td rowspan=\"2\">1</td></tr>\r\n<tr><td>2</td></tr>\r\n", -1},
        ShapeCase{"TableInACell", "<tr><td><table><tr><td>1</td></tr></table></td></tr>\r\n", -1},
        ShapeCase{"NoRows", "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Both files hold a proper row. The first has no head, and the second puts head, body and tbody on
// one line; either shape is declined.
TEST_F(RowRangesTest, DocumentWithoutHeadOrBodyLineIsNotCut)
{
    EXPECT_FALSE(ReadRowLayout(Write("<html><body><table>\r\n<tbody>\r\n" + Row(1) + kAfter)).has_value());
    EXPECT_FALSE(ReadRowLayout(Write("<html><head></head><body><table><tbody>" + Row(1) + kAfter)).has_value());
}

TEST_F(RowRangesTest, RangeHoldsItsRowsWithTheSharedHeadAndEnd)
{
    QByteArray text = kBefore;
    for (int n = 0; n < 30; ++n)
        text += Row(n);
    text += kAfter;
    const auto layout = ReadRowLayout(Write(text));
    ASSERT_TRUE(layout.has_value());
    ASSERT_EQ(layout->RowCount(), 30);

    // Rows 14 up to but not including 17, so only 14, 15 and 16 may appear, which the loop checks
    // for each number from 0 to 29.
    const QByteArray range = RowRangeDocument(*layout, 14, 17);
    for (int n = 0; n < 30; ++n)
        EXPECT_EQ(range.contains("<span>" + QByteArray::number(n) + "</span>"), n >= 14 && n < 17) << n;
    EXPECT_TRUE(range.contains("<th>A</th>"));
    EXPECT_TRUE(range.contains("<p>Einde</p>"));
    // Row 14 keeps its place among its siblings modulo 12 (stripes): two stand-ins.
    EXPECT_EQ(range.count("data-ramiqo-filler"), 2);
    // The copy's tbody opening tag must carry the data attribute the range builder adds.
    EXPECT_TRUE(range.contains("<tbody data-ramiqo-rows=\"\">"));
    // The copy lives elsewhere; relative addresses still resolve beside the original.
    const QByteArray base = "<head><base href=\"" + QUrl::fromLocalFile(folder_.path() + "/").toEncoded() + "\">";
    // On failure the first 200 bytes are printed, which is where the head and its base tag should
    // sit.
    EXPECT_TRUE(range.contains(base)) << range.left(200).toStdString();
}

// The sample rows must give every column its widest content and keep shown every column
// that is filled anywhere, whichever run of rows it lies in.
TEST_F(RowRangesTest, SamplesHoldTheWidestCellsAndEveryFilledColumn)
{
    // 500 rows that are alike except three. Row 321 has the longest text in column two, row 77 a
    // long word without spaces, and row 450 the only filled third column.
    QByteArray text = kBefore;
    for (int n = 0; n < 500; ++n) {
        QByteArray b = "kort";
        if (n == 321)
            b = "een veel langere omschrijving dan de andere";
        if (n == 77)
            b = "Onafgebrokenwoordzonderspaties";
        text += Row(n, b, n == 450 ? "gevuld" : " ");
    }
    text += kAfter;
    const auto layout = ReadRowLayout(Write(text));
    ASSERT_TRUE(layout.has_value());
    const std::vector<int>& samples = layout->samples;
    // Each of the three odd rows must be among the samples, wherever it lies among the 500.
    for (const int row : {321, 77, 450})
        EXPECT_NE(std::find(samples.begin(), samples.end(), row), samples.end()) << row;
    // The samples must stay a small ascending subset, fewer than 20 of the 500 rows.
    EXPECT_LT(samples.size(), 20u);
    EXPECT_TRUE(std::is_sorted(samples.begin(), samples.end()));
    // The sample document must carry the single filled third-column cell and keep the text after
    // the table.
    const QByteArray document = SampleDocument(*layout);
    EXPECT_TRUE(document.contains("gevuld"));
    EXPECT_TRUE(document.contains("<p>Einde</p>"));
}

}  // namespace
}  // namespace ramiqo::pdf
