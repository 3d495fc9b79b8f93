/*
 * Checks how ReadItemRecord turns one CUF element into an ItemRecord, and two helpers built on it.
 * Every test goes through Read, which parses the element text into a CufDocument, wraps its root
 * element in a CufNode and reads it with Dutch regional settings. Because of those settings,
 * expected totals use a comma decimal and a point thousands separator. Title reads (isTitel true)
 * fill the TITEL_ fields and a cost total. Line reads fill the plain fields and leave the title
 * fields empty. The optional isElement flag reports a carry-through quantity.
 */
#include "cuf/cuf_fixture.h"
#include "estimate_viewer/trees/estimate_tree.h"

#include <gtest/gtest.h>

namespace ramiqo {
namespace {

// The element text must be a complete XML fragment, since its root element is the node that gets
// read. Tests that do not look at the element flag leave isElement at its default.
ItemRecord Read(const std::string& element, bool isTitel, int level, bool* isElement = nullptr) {
    auto doc = CufDocument::FromBytes(element);
    // Fixing the regional settings here keeps every expected number text in this file independent
    // of the machine's locale.
    return ReadItemRecord(CufNode(doc->Xml().document_element()), isTitel, level, RegionalSettings::Dutch(), isElement);
}

// name labels the instance, attributes is spliced into a self-closing BUNDELING element, total is
// the expected TITEL_TOTAAL_KOSTEN, and money is the same total as TITEL_TOTAAL_KOSTEN_STRING with
// the euro sign.
struct TotalCase {
    const char* name;
    const char* attributes;
    const char* total;
    const char* money;
};

// gtest calls this to print a parameter in failure messages, so a failing case shows its name
// instead of a raw byte dump.
void PrintTo(const TotalCase& c, std::ostream* os) { *os << c.name; }

class TitleTotals : public ::testing::TestWithParam<TotalCase> {};

// Only the five cost attributes that parse as plain point-decimal numbers are added. For example,
// 100.50 and 20 give 120,50, and 1+2+3+4+1000 gives 1.010,00 with UREN left out. Grouped text such
// as 1.234,50 or a comma decimal such as 12,50 adds nothing. A negative sum keeps its sign after
// the euro sign, as in € -1.500,00.
TEST_P(TitleTotals, AddTheFiveCostsThatReadAsNumbers) {
    const ItemRecord r = Read(std::string("<BUNDELING ") + GetParam().attributes + "/>", true, 1);
    EXPECT_EQ(r.TITEL_TOTAAL_KOSTEN.toStdString(), GetParam().total);
    EXPECT_EQ(r.TITEL_TOTAAL_KOSTEN_STRING.toStdString(), GetParam().money);
}

// The lambda names each instance after its case. gtest accepts only letters, digits and
// underscores in these names, which is why the case names use underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleTotals,
    ::testing::Values(
        TotalCase{"labour_and_material", "LOONKOSTEN=\"100.50\" MATERIAALKOSTEN=\"20\"", "120,50", "€ 120,50"},
        TotalCase{"no_costs", "CODE=\"1\"", "0,00", "€ 0,00"},
        TotalCase{"all_five_hours_excluded",
                  "UREN=\"99\" LOONKOSTEN=\"1\" MATERIAALKOSTEN=\"2\" MATERIEELKOSTEN=\"3\" ONDERAANNEMING=\"4\" "
                  "OVERIGE_KOSTEN=\"1000\"",
                  "1.010,00", "€ 1.010,00"},
        TotalCase{"grouped_text_adds_nothing", "LOONKOSTEN=\"1.234,50\" MATERIAALKOSTEN=\"10\"", "10,00", "€ 10,00"},
        TotalCase{"comma_decimal_adds_nothing", "LOONKOSTEN=\"12,50\"", "0,00", "€ 0,00"},
        TotalCase{"negative_total", "LOONKOSTEN=\"-1500\"", "-1.500,00", "€ -1.500,00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Title texts are stored exactly as written: LOONKOSTEN keeps its grouped form even though it adds
// nothing to the total. The &#10; entity arrives as a newline through XML parsing. Without
// DOORREKEN_HOEVEELHEID the element flag stays false, and the line fields CODE and OMSCHRIJVING
// stay empty.
TEST(ReadItemRecord, TitleKeepsTextsUnchanged) {
    bool isElement = false;
    const ItemRecord r = Read("<BUNDELING CODE=\"21\" CODERING_METHODE=\"NL-SfB\" OMSCHRIJVING=\"Funderingen\" "
                               "EENHEID=\"m2\" TERUGDEEL_HOEVEELHEID=\"1\" LOONKOSTEN=\"1.234,50\" "
                               "COMMENTAAR=\"r1&#10;r2\"/>",
                               true, 2, &isElement);
    EXPECT_TRUE(r.IsTitel);
    EXPECT_EQ(r.TITEL_NIVO, 2);
    EXPECT_EQ(r.TITEL_CODE, "21");
    EXPECT_EQ(r.TITEL_CODERING_METHODE, "NL-SfB");
    EXPECT_EQ(r.TITEL_OMSCHRIJVING, "Funderingen");
    EXPECT_EQ(r.TITEL_EENHEID, "m2");
    EXPECT_EQ(r.TITEL_LOONKOSTEN, "1.234,50");
    EXPECT_EQ(r.TITEL_COMMENTAAR, "r1\nr2");
    EXPECT_EQ(r.CODE, "");
    EXPECT_EQ(r.OMSCHRIJVING, "");
    EXPECT_FALSE(isElement);
}

// The mere presence of DOORREKEN_HOEVEELHEID raises the flag, even with an empty value. Because
// the flag is only ever raised, a caller reading several elements must reset it itself before each
// one.
TEST(ReadItemRecord, CarryThroughQuantityMarksAnElementEstimate) {
    bool isElement = false;
    const ItemRecord r = Read("<BUNDELING DOORREKEN_HOEVEELHEID=\"\"/>", true, 1, &isElement);
    EXPECT_TRUE(isElement);
    EXPECT_EQ(r.TITEL_DOORREKEN_HOEVEELHEID, "");
    Read("<BUNDELING/>", true, 1, &isElement);
    EXPECT_TRUE(isElement);  // never set back
}

// Each line attribute gets the value "v" plus its own name, so every field can be matched to its
// source. UREN, LOONKOSTEN and the lowercase omschrijving are extras that no field may pick up,
// because attribute names are case-sensitive.
TEST(ReadItemRecord, LineReadsEveryAttributeAndNoTitleField) {
    const char* names[] = {"CODE", "OMSCHRIJVING", "HOEVEELHEID_EENHEID", "HOEVEELHEID", "AANTAL_EENHEID", "AANTAL",
                           "INZET_EENHEID", "INZET", "PRODUCTIE_EENHEID", "PRODUCTIE", "HOEVEELHEID_FACTOR",
                           "FACTORCODE", "UUR_NORM", "UUR_TARIEF", "UUR_TARIEFCODE", "MATERIAALPRIJS",
                           "MATERIEELPRIJS", "ONDERAANNEMINGSPRIJS", "OVERIGE_KOSTEN", "STELPOST", "BTW",
                           "EAN_CODE", "ARTIKELGROEP", "BESTELEENHEID", "HOEVEELHEIDPEREENHEID",
                           "LEVERANCIERSCODE", "COMMENTAAR"};
    std::string element = "<BEGROTINGSREGEL";
    for (const char* n : names) element += std::string(" ") + n + "=\"v" + n + "\"";
    element += " UREN=\"5\" LOONKOSTEN=\"9\" omschrijving=\"klein\"/>";
    const ItemRecord r = Read(element, false, 10);
    // This list must stay in the same order as names, because the loop below pairs the two by
    // index.
    const QString fields[] = {r.CODE, r.OMSCHRIJVING, r.HOEVEELHEID_EENHEID, r.HOEVEELHEID, r.AANTAL_EENHEID,
                              r.AANTAL, r.INZET_EENHEID, r.INZET, r.PRODUCTIE_EENHEID, r.PRODUCTIE,
                              r.HOEVEELHEID_FACTOR, r.FACTORCODE, r.UUR_NORM, r.UUR_TARIEF, r.UUR_TARIEFCODE,
                              r.MATERIAALPRIJS, r.MATERIEELPRIJS, r.ONDERAANNEMINGSPRIJS, r.OVERIGE_KOSTEN,
                              r.STELPOST, r.BTW, r.EAN_CODE, r.ARTIKELGROEP, r.BESTELEENHEID,
                              r.HOEVEELHEIDPEREENHEID, r.LEVERANCIERSCODE, r.COMMENTAAR};
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(fields[i].toStdString(), std::string("v") + names[i]);
    // Blanking every line field and comparing the result with a default record shows that the line
    // read filled nothing else, neither a title field nor a field from the extra attributes.
    ItemRecord titleFieldsOnly = r;
    ItemRecord empty;
    // Blank the line fields: what is left must be an empty record.
    for (QString* f : {&titleFieldsOnly.CODE, &titleFieldsOnly.OMSCHRIJVING, &titleFieldsOnly.HOEVEELHEID_EENHEID,
                       &titleFieldsOnly.HOEVEELHEID, &titleFieldsOnly.AANTAL_EENHEID, &titleFieldsOnly.AANTAL,
                       &titleFieldsOnly.INZET_EENHEID, &titleFieldsOnly.INZET, &titleFieldsOnly.PRODUCTIE_EENHEID,
                       &titleFieldsOnly.PRODUCTIE, &titleFieldsOnly.HOEVEELHEID_FACTOR, &titleFieldsOnly.FACTORCODE,
                       &titleFieldsOnly.UUR_NORM, &titleFieldsOnly.UUR_TARIEF, &titleFieldsOnly.UUR_TARIEFCODE,
                       &titleFieldsOnly.MATERIAALPRIJS, &titleFieldsOnly.MATERIEELPRIJS,
                       &titleFieldsOnly.ONDERAANNEMINGSPRIJS, &titleFieldsOnly.OVERIGE_KOSTEN,
                       &titleFieldsOnly.STELPOST, &titleFieldsOnly.BTW, &titleFieldsOnly.EAN_CODE,
                       &titleFieldsOnly.ARTIKELGROEP, &titleFieldsOnly.BESTELEENHEID,
                       &titleFieldsOnly.HOEVEELHEIDPEREENHEID, &titleFieldsOnly.LEVERANCIERSCODE,
                       &titleFieldsOnly.COMMENTAAR})
        *f = QString();
    EXPECT_EQ(titleFieldsOnly, empty);
    EXPECT_FALSE(r.IsTitel);
    // The level argument is stored in TITEL_NIVO for a line as well as for a title.
    EXPECT_EQ(r.TITEL_NIVO, 10);
}

// Values are not normalised. Trailing zeros and surrounding spaces survive, and a namespace prefix
// on the element name does not stop its unprefixed attributes from being read.
TEST(ReadItemRecord, NumbersStayAsWritten) {
    const ItemRecord r = Read("<x:BEGROTINGSREGEL xmlns:x=\"urn:x\" UUR_NORM=\"0.000\" HOEVEELHEID=\" 12.50 \"/>", false, 10);
    EXPECT_EQ(r.UUR_NORM, "0.000");
    EXPECT_EQ(r.HOEVEELHEID, " 12.50 ");
}

// An unprefixed attribute always wins over a prefixed one with the same local name. A prefixed
// attribute is used only when no unprefixed one exists, as e:CODE is here.
TEST(ReadItemRecord, ExporterAttributesUnderAPrefixNeverHideStandardOnes) {
    const ItemRecord r = Read("<BEGROTINGSREGEL xmlns:e=\"urn:e\" e:OMSCHRIJVING=\"eigen\" OMSCHRIJVING=\"standaard\" "
                               "e:CODE=\"alleen met voorvoegsel\"/>",
                               false, 10);
    EXPECT_EQ(r.OMSCHRIJVING, "standaard");
    EXPECT_EQ(r.CODE, QString::fromUtf8("alleen met voorvoegsel"));
    // BundlingText joins CODE and OMSCHRIJVING with one space and takes the unprefixed CODE 21,
    // not e:CODE.
    auto doc = CufDocument::FromBytes("<BUNDELING xmlns:e=\"urn:e\" e:CODE=\"x\" CODE=\"21\" OMSCHRIJVING=\"F\"/>");
    EXPECT_EQ(BundlingText(CufNode(doc->Xml().document_element())), "21 F");
}

// GetArtikelData returns a handle whose pointee compares equal, field for field, to the record it
// was given.
TEST(GetArtikelData, CopiesEveryField) {
    const ItemRecord r = Read("<BUNDELING CODE=\"1\" LOONKOSTEN=\"5\"/>", true, 3);
    const auto copy = GetArtikelData(r);
    EXPECT_EQ(*copy, r);
}

}  // namespace
}  // namespace ramiqo
