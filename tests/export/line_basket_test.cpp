/*
 * Tests how collected estimate records become tab-separated rows for a spreadsheet, and the basket
 * file that gathers them. LineRow, BundlingTitleRow and BundlingLineRow format an ItemRecord's
 * fields with RegionalSettings into 11, 19 and 17 columns, with text control characters turned
 * into spaces so the column count never changes. LineBasket appends line rows to its file in UTF-8
 * with CR LF and counts them, and WriteBuildingPart replaces the file with a title row plus its
 * lines. ClipboardText reads the file back. The order the tests rely on is: collect,
 * ClipboardText, Discard, then ResetWhenGone to zero the counter.
 */
#include "estimate_viewer/export/line_basket.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace ramiqo {
namespace {

const RegionalSettings kDutch = RegionalSettings::Dutch();

// The numeric fields cover each zero form the formatter treats differently: "0.00" and empty
// become a single space, while "0" and "0.000" are kept.
ItemRecord Line(const QString& code, const QString& description)
{
    ItemRecord r;
    r.CODE = code;
    r.OMSCHRIJVING = description;
    r.HOEVEELHEID = QStringLiteral("12.5");
    r.HOEVEELHEID_EENHEID = QStringLiteral("m2");
    r.UUR_NORM = QStringLiteral("0.50");
    r.UUR_TARIEF = QStringLiteral("45");
    r.MATERIAALPRIJS = QStringLiteral("0.00");
    r.MATERIEELPRIJS = QString();
    r.ONDERAANNEMINGSPRIJS = QStringLiteral("0");
    r.STELPOST = QStringLiteral("1.5");
    r.OVERIGE_KOSTEN = QStringLiteral("0.000");
    return r;
}

// A level-2 title record. Its total already carries a thousands point and a decimal comma, and the
// row must print it as "1241,50".
ItemRecord Title()
{
    ItemRecord t;
    t.IsTitel = true;
    t.TITEL_NIVO = 2;
    t.TITEL_CODE = QStringLiteral("21");
    t.TITEL_OMSCHRIJVING = QStringLiteral("-Funderingen");
    t.TITEL_EENHEID = QStringLiteral("st");
    t.TITEL_TERUGDEEL_HOEVEELHEID = QStringLiteral("2.00");
    t.TITEL_UREN = QStringLiteral("10.5");
    t.TITEL_LOONKOSTEN = QStringLiteral("1000.25");
    t.TITEL_MATERIAALKOSTEN = QStringLiteral("234.25");
    t.TITEL_MATERIEELKOSTEN = QStringLiteral("0.00");
    t.TITEL_ONDERAANNEMING = QString();
    t.TITEL_OVERIGE_KOSTEN = QStringLiteral("7");
    t.TITEL_TOTAAL_KOSTEN = QStringLiteral("1.241,50");  // as the loading pass writes it
    // Line fields of a title record stay empty.
    return t;
}

struct RowCase {
    const char* name;
    // Wrapped in a function so each case builds its row when its test runs.
    std::function<QString()> row;
    QString expected;
};

class BasketRows : public testing::TestWithParam<RowCase> {};

TEST_P(BasketRows, CellsAsTheSpreadsheetReadsThem)
{
    EXPECT_EQ(GetParam().row(), GetParam().expected);
}

// 1500 characters, long enough to show that descriptions are not cut.
const QString kLong = QString(1500, QLatin1Char('x'));

// Only a leading dash becomes "*": "-01" gives "*01", "--" gives "*-", and "a-b" is unchanged. A
// title formatted as a line keeps 11 cells, with empty text fields empty and empty numbers a
// single space. A bundling line ends after Overigenorm, column 17, and its total columns are left
// empty. CR LF inside a text gives two spaces.
INSTANTIATE_TEST_SUITE_P(
    Rows, BasketRows,
    testing::Values(
        RowCase{"LineHeader", [] { return LineHeader(); },
                QStringLiteral("Code\tOmschrijving\tHoeveelheid\tEenheid\tUrennorm\tUurtarief\tMateriaalnorm"
                               "\tMaterieelnorm\tOnderaannemingsnorm\tStelpostnorm\tOverigenorm")},
        RowCase{"BundlingHeader", [] { return BundlingHeader(); },
                QStringLiteral("Code\tOmschrijving\tHoeveelheid\tEenheid\tUrennorm\tUurtarief\tUrentotaal"
                               "\tLoontotaal\tMateriaalnorm\tMateriaaltotaal\tMaterieelnorm\tMaterieeltotaal"
                               "\tOnderaannemingsnorm\tOnderaannemingstotaal\tStelpostnorm\tStelposttotaal"
                               "\tOverigenorm\tOverigetotaal\tTotaal")},
        // Comma decimals; "0.00" and empty become one space, "0" and "0.000" stay.
        RowCase{"CollectedLine", [] { return LineRow(Line("-01", "-wand"), kDutch); },
                QStringLiteral("*01\t*wand\t12,5\tm2\t0,50\t45\t \t \t0\t1,5\t0,000")},
        RowCase{"DashOnlyFirstCharacter", [] { return LineRow(Line("a-b", "--"), kDutch).section('\t', 0, 1); },
                QStringLiteral("a-b\t*-")},
        RowCase{"LongDescriptionKeptWhole", [] { return LineRow(Line("1", kLong), kDutch).section('\t', 1, 1); },
                kLong},
        // A double click on a title collects the title's (empty) line fields.
        RowCase{"TitleCollectedAsLine", [] { return LineRow(Title(), kDutch); },
                QStringLiteral("\t\t \t\t \t \t \t \t \t \t ")},
        RowCase{"BundlingTitle", [] { return BundlingTitleRow(Title(), kDutch); },
                QStringLiteral("21\t*Funderingen\t2,00\tst\t\t\t10,5\t1000,25\t\t234,25\t\t \t\t \t\t\t\t7\t1241,50")},
        RowCase{"BundlingTitleZeroTotal",
                [] {
                    ItemRecord t;
                    t.IsTitel = true;
                    t.TITEL_TOTAAL_KOSTEN = QStringLiteral("0,00");
                    // Section 18 is the 19th column, Totaal. A total of "0,00" prints as a single
                    // space.
                    return BundlingTitleRow(t, kDutch).section('\t', 18);
                },
                QStringLiteral(" ")},
        RowCase{"BundlingTitleTotalUnderPointSettings",
                [] {
                    RegionalSettings english = kDutch;
                    // Only the separators change, so the total "1,241.50" is read with a decimal
                    // point and still written with a comma.
                    english.decimalSeparator = QStringLiteral(".");
                    english.thousandsSeparator = QStringLiteral(",");
                    ItemRecord t = Title();
                    t.TITEL_TOTAAL_KOSTEN = QStringLiteral("1,241.50");
                    return BundlingTitleRow(t, english).section('\t', 18);
                },
                QStringLiteral("1241,50")},
        RowCase{"BundlingLineEndsAfterColumn17", [] { return BundlingLineRow(Line("01", "wand"), kDutch); },
                QStringLiteral("01\twand\t12,5\tm2\t0,50\t45\t\t\t \t\t \t\t0\t\t1,5\t\t0,000")},
        // A TAB, CR or LF inside a text is one space: the row neither splits nor shifts.
        RowCase{"ControlCharactersInALine",
                [] {
                    ItemRecord r = Line("a\tb", "regel 1\r\nregel 2\tmet tab");
                    r.HOEVEELHEID_EENHEID = QStringLiteral("m\n2");
                    // Columns 0 to 3 are code, description, quantity and unit, so a tab in the
                    // code must not shift the quantity.
                    return LineRow(r, kDutch).section('\t', 0, 3);
                },
                QStringLiteral("a b\tregel 1  regel 2 met tab\t12,5\tm 2")},
        RowCase{"ControlCharactersInABundlingTitle",
                [] {
                    ItemRecord t = Title();
                    t.TITEL_OMSCHRIJVING = QStringLiteral("Fun\nderingen");
                    t.TITEL_EENHEID = QStringLiteral("\tst");
                    return BundlingTitleRow(t, kDutch).section('\t', 0, 3);
                },
                QStringLiteral("21\tFun deringen\t2,00\t st")},
        RowCase{"ControlCharactersInABundlingLine",
                [] { return BundlingLineRow(Line("01", "\rwand\n"), kDutch).section('\t', 1, 1); },
                QStringLiteral(" wand ")}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// The number of cells is the number of tabs plus one. The tabs record shows that tabs inside texts
// add no cells.
TEST(BasketRows, ColumnCounts)
{
    EXPECT_EQ(LineHeader().count('\t') + 1, 11);
    EXPECT_EQ(LineRow(Line("1", "a"), kDutch).count('\t') + 1, 11);
    EXPECT_EQ(BundlingHeader().count('\t') + 1, 19);
    EXPECT_EQ(BundlingTitleRow(Title(), kDutch).count('\t') + 1, 19);
    EXPECT_EQ(BundlingLineRow(Line("1", "a"), kDutch).count('\t') + 1, 17);
    const ItemRecord tabs = Line("\t1\t", "\ta\tb\r\n");
    EXPECT_EQ(LineRow(tabs, kDutch).count('\t') + 1, 11);
    EXPECT_EQ(BundlingLineRow(tabs, kDutch).count('\t') + 1, 17);
}

TEST(CollectCaption, CountInBrackets)
{
    // A count of zero shows no brackets at all.
    EXPECT_EQ(CollectCaption(0), QStringLiteral("Verzamel regel"));
    EXPECT_EQ(CollectCaption(3), QStringLiteral("Verzamel regel(3)"));
}

class Basket : public testing::Test {
protected:
    QTemporaryDir dir;
    // dir is declared before basket, so the temporary folder exists when the basket's path is
    // built from it.
    LineBasket basket{dir.path() + QStringLiteral("/CufArtikel00.xml"), kDutch};
    const QString crlf = QStringLiteral("\r\n");

    QByteArray FileBytes() const
    {
        QFile file(basket.FilePath());
        // An unopenable or absent file reads as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The header is written only when the first line creates the file. The later true for c adds
// nothing.
TEST_F(Basket, ThreeLinesWithHeaderThenCopy)
{
    const ItemRecord a = Line("1", "een"), b = Line("2", "twee"), c = Line("3", "drie");
    EXPECT_TRUE(basket.CollectLine(&a, true));
    EXPECT_TRUE(basket.CollectLine(&b, false));  // the header choice counts only at creation
    EXPECT_TRUE(basket.CollectLine(&c, true));
    EXPECT_EQ(basket.Counter(), 3);

    const QString expected = LineHeader() + crlf + LineRow(a, kDutch) + crlf + LineRow(b, kDutch) + crlf
                             + LineRow(c, kDutch) + crlf;
    EXPECT_EQ(FileBytes(), expected.toUtf8()) << "UTF-8 with CR LF in the file";
    // ClipboardText gives an optional. The test compares it with the file's text, which still
    // exists afterwards.
    ASSERT_EQ(basket.ClipboardText(), expected);
    EXPECT_TRUE(basket.FileExists()) << "kept until the clipboard holds the text";

    basket.Discard();
    EXPECT_FALSE(basket.FileExists());
    EXPECT_EQ(basket.Counter(), 3) << "the count stays until the next poll";
    // Once the file is gone, ResetWhenGone reports true and sets the counter to 0.
    EXPECT_TRUE(basket.ResetWhenGone());
    EXPECT_EQ(basket.Counter(), 0);
}

TEST_F(Basket, HeaderTickedAfterTheFirstLineIsNotWritten)
{
    const ItemRecord a = Line("1", "een");
    basket.CollectLine(&a, false);
    basket.CollectLine(&a, true);
    EXPECT_EQ(basket.ClipboardText(), LineRow(a, kDutch) + crlf + LineRow(a, kDutch) + crlf);
}

TEST_F(Basket, NoRecordWritesNothing)
{
    EXPECT_FALSE(basket.CollectLine(nullptr, true));
    EXPECT_FALSE(basket.WriteBuildingPart(nullptr, {}, true));
    EXPECT_FALSE(basket.FileExists());
    EXPECT_EQ(basket.Counter(), 0);
    EXPECT_FALSE(basket.ClipboardText().has_value());
}

// Writing a building part throws away the two collected lines. The counter becomes 1 for the whole
// part, and with header false no header row is written.
TEST_F(Basket, BuildingPartReplacesCollectedLines)
{
    const ItemRecord a = Line("1", "een"), title = Title();
    basket.CollectLine(&a, true);
    basket.CollectLine(&a, true);
    const std::vector<ItemRecord> lines{Line("2", "twee"), Line("3", "drie")};

    EXPECT_TRUE(basket.WriteBuildingPart(&title, lines, false));

    EXPECT_EQ(basket.Counter(), 1);
    EXPECT_EQ(basket.ClipboardText(), BundlingTitleRow(title, kDutch) + crlf + BundlingLineRow(lines[0], kDutch)
                                          + crlf + BundlingLineRow(lines[1], kDutch) + crlf);
}

// A title with no lines gives the bundling header and the title row only.
TEST_F(Basket, BuildingPartWithoutLinesIsItsTitleRow)
{
    const ItemRecord title = Title();
    basket.WriteBuildingPart(&title, {}, true);
    EXPECT_EQ(basket.ClipboardText(), BundlingHeader() + crlf + BundlingTitleRow(title, kDutch) + crlf);
}

// A file written by another program, with LF endings and no final line end, is returned with CR LF
// after every line, the last one included.
TEST_F(Basket, LeftoverFileFromOutsideIsCopiedWithCrLf)
{
    QFile file(basket.FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a\tb\nc\r\nd");
    file.close();
    EXPECT_EQ(basket.ClipboardText(), QStringLiteral("a\tb\r\nc\r\nd\r\n"));
}

// The "missing" folder is never created, so the write fails. CollectLine throws BasketError and
// does not count the line.
TEST(BasketFailure, UnwritableFileIsReportedAndNotCounted)
{
    QTemporaryDir dir;
    LineBasket basket(dir.path() + QStringLiteral("/missing/CufArtikel00.xml"), kDutch);
    const ItemRecord a = Line("1", "een");
    EXPECT_THROW(basket.CollectLine(&a, false), BasketError);
    EXPECT_EQ(basket.Counter(), 0);
}

}  // namespace
}  // namespace ramiqo
