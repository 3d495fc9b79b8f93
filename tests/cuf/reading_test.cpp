#include "cuf/cuf_fixture.h"
#include "estimate_viewer/cuf/cuf_document.h"

#include <gtest/gtest.h>

namespace ramiqo {
namespace {

using testing::ScratchFiles;

struct AcceptCase {
    const char* name;
    std::string bytes;
    bool accepted;
};

void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.name; }

class Acceptance : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(Acceptance, AcceptsOnlyWellFormedCufDocuments) {
    auto doc = CufDocument::FromBytes(GetParam().bytes);
    const bool accepted = doc && GetCufRoot(*doc).has_value();
    EXPECT_EQ(accepted, GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Acceptance,
    ::testing::Values(
        AcceptCase{"minimal", "<CUF/>", true},
        AcceptCase{"declaration_and_comment", "<?xml version=\"1.0\"?><!-- x --><CUF><BEGROTING/></CUF>", true},
        AcceptCase{"default_namespace", "<CUF xmlns=\"urn:cuf\"><BEGROTING/></CUF>", true},
        AcceptCase{"prefixed", "<c:CUF xmlns:c=\"urn:cuf\"><c:BEGROTING/></c:CUF>", true},
        AcceptCase{"other_root", "<BEGROTING><BUNDELING/></BEGROTING>", false},
        AcceptCase{"lower_case_root", "<cuf/>", false},
        AcceptCase{"not_well_formed", "<CUF><BEGROTING></CUF>", false},
        AcceptCase{"unclosed", "<CUF>", false},
        AcceptCase{"empty", "", false},
        AcceptCase{"only_spaces", "   \n", false},
        AcceptCase{"not_xml", "CUF begroting", false},
        AcceptCase{"two_roots", "<CUF/><CUF/>", false},
        AcceptCase{"text_after_root", "<CUF/>tekst", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Acceptance, MissingOrUnreadableFilesAreRefused) {
    ScratchFiles files;
    EXPECT_EQ(CufDocument::Load(files.Path("bestaat-niet.xml")), nullptr);
    EXPECT_EQ(CufDocument::Load(QString()), nullptr);
    EXPECT_EQ(CufDocument::Load(files.Path("")), nullptr);  // a folder
}

// Project name read from a file in each encoding the exporters write.
struct EncodingCase {
    const char* name;
    std::string bytes;
    const char* expectedUtf8;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

std::string Utf16(const std::string& ascii, bool bigEndian, bool bom) {
    std::string out;
    if (bom) out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        if (bigEndian) { out += '\0'; out += c; }
        else { out += c; out += '\0'; }
    }
    return out;
}

std::string Utf16Name(bool bigEndian, bool bom) {
    // <CUF><PROJECTGEGEVENS PROJECTNAAM="€ x"/></CUF> with the euro as U+20AC.
    std::string s = Utf16("<CUF><PROJECTGEGEVENS PROJECTNAAM=\"", bigEndian, bom);
    s += bigEndian ? std::string("\x20\xAC", 2) : std::string("\xAC\x20", 2);
    s += Utf16(" x\"/></CUF>", bigEndian, false);
    return s;
}

class Encodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Encodings, ReadTextsCorrectly) {
    auto doc = CufDocument::FromBytes(GetParam().bytes);
    ASSERT_NE(doc, nullptr);
    auto root = GetCufRoot(*doc);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->PROJECTGEGEVENS().PROJECTNAAM().toStdString(), GetParam().expectedUtf8);
}

const std::string kCp1252Declared = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>";

INSTANTIATE_TEST_SUITE_P(
    Files, Encodings,
    ::testing::Values(
        EncodingCase{"utf8", "<CUF><PROJECTGEGEVENS PROJECTNAAM=\"Eén € huis\"/></CUF>", "Eén € huis"},
        EncodingCase{"utf8_bom", "\xEF\xBB\xBF<CUF><PROJECTGEGEVENS PROJECTNAAM=\"beëindigen\"/></CUF>", "beëindigen"},
        EncodingCase{"utf16le_bom", Utf16Name(false, true), "€ x"},
        EncodingCase{"utf16be_bom", Utf16Name(true, true), "€ x"},
        EncodingCase{"utf16le_no_bom", Utf16Name(false, false), "€ x"},
        EncodingCase{"windows1252",
                     kCp1252Declared + "<CUF><PROJECTGEGEVENS PROJECTNAAM=\"\x80 \x93z\x94 \x96 \x97 \xE9\xEB\"/></CUF>",
                     "€ “z” – — éë"},
        EncodingCase{"iso8859_1",
                     "<?xml version='1.0' encoding='ISO-8859-1'?><CUF><PROJECTGEGEVENS PROJECTNAAM=\"E\xE9n \xA7 \xFF\"/></CUF>",
                     "Eén § ÿ"},
        EncodingCase{"undeclared_8bit_falls_back_to_1252",
                     "<CUF><PROJECTGEGEVENS PROJECTNAAM=\"\x80 5,00 E\xE9n\"/></CUF>", "€ 5,00 Eén"},
        EncodingCase{"declared_utf8_wins_when_valid",
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?><CUF><PROJECTGEGEVENS PROJECTNAAM=\"ë\"/></CUF>", "ë"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostileFiles, EntitiesAreNeverExpandedNorFetched) {
    ScratchFiles files;
    const QString secret = files.Write("GEHEIM", "geheim.txt");
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE CUF [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
        "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
        "<!ENTITY x SYSTEM \"file://" + secret.toStdString() + "\">]>"
        "<CUF><PROJECTGEGEVENS PROJECTNAAM=\"&g;\" VRIJE_TEKST=\"&x;\"/></CUF>";
    auto doc = CufDocument::FromBytes(laughs);
    if (!doc) return;  // refusing is as good as reading
    auto root = GetCufRoot(*doc);
    ASSERT_TRUE(root);
    EXPECT_LT(root->PROJECTGEGEVENS().PROJECTNAAM().size(), 10);
    EXPECT_FALSE(root->PROJECTGEGEVENS().AttributeText("VRIJE_TEKST").contains("GEHEIM"));
}

TEST(HostileFiles, DeepNestingIsReadWithoutTrouble) {
    ScratchFiles files;
    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += "<BUNDELING CODE=\"x\">";
    for (int i = 0; i < 200000; ++i) deep += "</BUNDELING>";
    auto session = testing::Open(files, testing::Cuf(deep));
    ASSERT_FALSE(session->_XMLFile.isEmpty());
    // Every bundling is a row, however deep; the levels stop at five.
    EXPECT_EQ(session->_BouwdeelLevel, 5);
    EXPECT_EQ(session->_MaxNodeLines, 3 + 200000);
}

TEST(CufNode, AbsentAndEmptyAttributesDiffer) {
    auto doc = CufDocument::FromBytes("<CUF a=\"\" p:b=\"x\" xmlns:p=\"urn:p\" lower=\"1\"/>");
    ASSERT_NE(doc, nullptr);
    IXMLCUF root = *GetCufRoot(*doc);
    EXPECT_TRUE(root.HasAttribute("a"));
    EXPECT_EQ(root.Attribute("a"), QString());
    EXPECT_FALSE(root.Attribute("missing").has_value());
    EXPECT_EQ(root.Attribute("b"), QString("x"));  // read by its local name
    EXPECT_FALSE(root.HasAttribute("LOWER"));      // names keep their case
}

TEST(CufNode, MissingUpperElementsReadAsEmptyOnes) {
    auto doc = CufDocument::FromBytes("<CUF/>");
    IXMLCUF root = *GetCufRoot(*doc);
    IXMLCUF_BEGROTING begroting = root.BEGROTING();
    EXPECT_FALSE(begroting.IsNull());
    EXPECT_EQ(begroting.LocalName(), "BEGROTING");
    EXPECT_EQ(begroting.ChildCount(), 0);
    EXPECT_EQ(root.BEGROTING(), begroting);  // created once, then found
    EXPECT_EQ(root.PROJECTGEGEVENS().PROJECTNAAM(), QString());
}

}  // namespace
}  // namespace ramiqo
