// The saved workbook file itself: its layout is in the file (not only in an
// open spreadsheet), and a failed export leaves an existing file alone.

#include "estimate_viewer/export/workbook_export.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ramiqo {
namespace {

// One part of the .xlsx package as text.
QString Part(const QString& xlsx, const QString& part) {
    // Runs python3 to read one member of the zip package and print it decoded as UTF-8. The result
    // is whatever the process wrote to stdout within 30 seconds.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode())"),
                  xlsx, part});
    python.waitForFinished(30000);
    return QString::fromUtf8(python.readAllStandardOutput());
}

// Three rows: the headings in row 1, the project totals in row 2 and one item line in row 3. The
// interned formula sums the third column over the item rows up to 65535; the layout test expects
// it to reach the file as SUM(C3:C65535). The line's quantity is handed over as the text "2.5".
PublicationTable SmallSheet() {
    PublicationTable s;
    s.SetItemsEnd(65535);
    const std::uint32_t sum =
        s.Intern({formula::Range(2, RowAnchor::ItemsFirst, RowAnchor::ItemsEnd), formula::Op(FormulaStep::Sum, 1)});
    s.BeginRow(PublicationRowKind::Heading, 1);
    for (const char16_t* h : {u"Code", u"Omschrijving", u"Hoeveelheid"}) s.AddText(h);
    s.BeginRow(PublicationRowKind::Totals, 2);
    s.AddText(u" ");
    s.AddText(u"Project totalen");
    s.AddFormula(sum);
    s.BeginRow(PublicationRowKind::Line, 3);
    s.AddText(u"0012");
    s.AddText(u"Regel");
    s.AddNumber(u"2.5");
    return s;
}

// Reads the saved package back through python3 and checks the layout in the file itself. It checks
// the sheet name and creator, the frozen first two rows, hidden columns 20 to 26 (T to Z), the
// formula with its result, the code kept as text, row 1 filled up to AB, and the number formats,
// grey fill and bold font in the styles.
TEST(WorkbookFileTest, LayoutIsSavedInTheFile) {
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) GTEST_SKIP() << "python3 missing";
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("p.xlsx"));
    WriteProjectWorkbook(SmallSheet(), xlsx);

    EXPECT_TRUE(Part(xlsx, "xl/workbook.xml").contains(R"(<sheet name="Algemeen")"));
    EXPECT_TRUE(Part(xlsx, "docProps/core.xml").contains("<dc:creator>Ramiqo</dc:creator>"));
    const QString sheet = Part(xlsx, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains(R"(ySplit="2")") && sheet.contains(R"(state="frozen")")) << "rows 1 and 2 frozen";
    for (int col = 1; col <= 28; ++col) {
        const QString tag = QStringLiteral("<col min=\"%1\" max=\"%1\"").arg(col);
        const qsizetype at = sheet.indexOf(tag);
        // Only the text up to the closing '>' of this column's own tag is searched, so a hidden
        // attribute on a later col element does not count. A column without any tag counts as
        // shown.
        const bool hidden = at >= 0 && sheet.mid(at, sheet.indexOf('>', at) - at).contains(R"(hidden="1")");
        EXPECT_EQ(hidden, col >= 20 && col <= 26) << "column " << col;
    }
    // The formula is stored together with its result, 2.5 from the single line. A reader that does
    // not recalculate still shows the total.
    EXPECT_TRUE(sheet.contains("<f>SUM(C3:C65535)</f><v>2.5</v>")) << "formula with its result";
    // An inline string cell, so the leading zeros of "0012" survive.
    EXPECT_TRUE(sheet.contains("<is><t>0012</t></is>")) << "code kept as text";
    // Row 1 filled from A to AB, also beyond the document's own headers.
    EXPECT_TRUE(sheet.contains(R"(<c r="AB1" s=")"));
    const QString styles = Part(xlsx, "xl/styles.xml");
    for (const char* expected : {R"(formatCode="#,##0.00")", R"(formatCode="#,##0.00000")", R"(formatCode="@")",
                                 R"(rgb="FFC0C0C0")", "<b/>"})
        EXPECT_TRUE(styles.contains(expected)) << expected;
}

// What a reader of the file makes of a text cell: the sheet must be
// well-formed XML, and the reader's unescaping of "_xHHHH_" must give the
// text back.
struct CellTextCase {
    const char* name;
    std::u16string text;
    std::string read;  // as a reader of the file gets it back
};

void PrintTo(const CellTextCase& c, std::ostream* os) { *os << c.name; }

class WorkbookCellTextTest : public testing::TestWithParam<CellTextCase> {};

// Writes a sheet whose B2 holds the case's text, then parses the sheet with ElementTree. The parse
// fails, and the exit code is nonzero, unless the XML is well-formed. The text is joined, _xHHHH_
// sequences are turned back into characters, and the result is written as UTF-8. surrogatepass
// lets a lone surrogate come out as bytes instead of raising.
TEST_P(WorkbookCellTextTest, ReadsBackAsWritten) {
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) GTEST_SKIP() << "python3 missing";
    const CellTextCase& c = GetParam();
    PublicationTable sheet;
    sheet.BeginRow(PublicationRowKind::Heading, 1);
    for (const char16_t* h : {u"Code", u"Omschrijving"}) sheet.AddText(h);
    sheet.BeginRow(PublicationRowKind::Line, 2);
    sheet.AddText(u"1");
    // A QStringView over the u16string, so the exact code units, including a lone surrogate, reach
    // AddText.
    sheet.AddText(QStringView(c.text.data(), qsizetype(c.text.size())));
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("p.xlsx"));
    WriteProjectWorkbook(sheet, xlsx);

    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral(
                      "import re, sys, zipfile, xml.etree.ElementTree as ET\n"
                      "ns = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'\n"
                      "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml'))\n"
                      "c = root.find('.//' + ns + \"c[@r='B2']\")\n"
                      "t = ''.join(c.find(ns + 'is').find(ns + 't').itertext())\n"
                      "t = re.sub('_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), t)\n"
                      "sys.stdout.buffer.write(t.encode('utf-8', 'surrogatepass'))\n"),
                  xlsx});
    python.waitForFinished(30000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput().toStdString(), c.read);
}

// Markup characters must come back through XML escaping. Bell and unit separator cannot stand raw
// in XML 1.0, so they can only return through the _xHHHH_ unescaping. A literal "_x0041_" must
// survive that unescaping unchanged instead of turning into "A". Outer spaces must be kept. A lone
// surrogate and U+FFFF each become U+FFFD (bytes EF BF BD). A 40000-character text comes back as
// its first 32767 characters.
INSTANTIATE_TEST_SUITE_P(
    Texts, WorkbookCellTextTest,
    testing::Values(CellTextCase{"Markup", u"a & b <c> \"d\"", "a & b <c> \"d\""},
                    CellTextCase{"ControlCharacters", u"bel\x07 en\x1F", "bel\x07 en\x1F"},
                    CellTextCase{"LineBreakAndTab", u"regel\nnog\tmeer", "regel\nnog\tmeer"},
                    CellTextCase{"LooksLikeAnEscape", u"_x0041_ blijft", "_x0041_ blijft"},
                    CellTextCase{"OuterSpaces", u"  ingesprongen ", "  ingesprongen "},
                    // A lone surrogate and U+FFFF cannot stand in XML.
                    CellTextCase{"ForbiddenCodePoints", u"a\xD800" u"b\xFFFF" u"c",
                                 "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c"},
                    CellTextCase{"NonAscii", u"\u20AC 12 m\u00B2", "\xE2\x82\xAC 12 m\xC2\xB2"},
                    CellTextCase{"LongerThanACellHolds", std::u16string(40000, u'x'), std::string(32767, 'x')}),
    [](const testing::TestParamInfo<CellTextCase>& info) { return std::string(info.param.name); });

// An export that fails must leave a file already at the path untouched and leave no other file
// behind. A target directory that does not exist must also end in WorkbookError.
TEST(WorkbookFileTest, FailedExportKeepsTheExistingFile) {
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("p.xlsx"));
    {
        QFile old(xlsx);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("vorige versie");
    }
    // More rows than a sheet holds: refused as a whole instead of cut short.
    PublicationTable huge;
    huge.BeginRow(PublicationRowKind::Heading, 1);
    huge.AddText(u"Code");
    // One heading plus kMaxSheetRows lines is one row more than kMaxSheetRows.
    for (std::size_t r = 0; r < kMaxSheetRows; ++r) {
        huge.BeginRow(PublicationRowKind::Line, int(r) + 2);
        huge.AddText(u"1");
    }
    EXPECT_THROW(WriteProjectWorkbook(huge, xlsx), WorkbookError);

    QFile kept(xlsx);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "vorige versie");
    // Only the old p.xlsx may be in the directory, so anything the failed export wrote on the way
    // has been removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.xlsx"}) << "no partial file left";

    // The parent directory "geen-map" does not exist.
    EXPECT_THROW(WriteProjectWorkbook(SmallSheet(), dir.filePath("geen-map/p.xlsx")), WorkbookError);
}

}  // namespace
}  // namespace ramiqo
