/*
 * Reads CUF bytes and files into CufDocument and checks what is accepted, how texts come out and
 * how refusals are reported. FromBytes and Load give a document or null. ReadBytes and ReadCufFile
 * give a CufReading holding either the document or a CufProblem with the line and column of a
 * fault. RefusalMessage and RefusalReason turn a reading into Dutch text. CufRootOf gives the root
 * element, whose PROJECTGEGEVENS and BEGROTING accessors and attribute reads are checked at the
 * end, while DecodeToUtf8 is tested on its own for how it repairs bytes and counts replacements.
 */
#include "cuf/cuf_fixture.h"
#include "estimate_viewer/cuf/cuf_document.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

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
    // A file counts as accepted only when it parses and its root is CUF by local name in exact
    // case; a namespace or prefix on the root is allowed.
    const bool accepted = doc && CufRootOf(*doc).has_value();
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
    // An empty path and the scratch folder itself are refused just like a missing file.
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

// Widens each ASCII character to two bytes, with a zero byte before it for big-endian and after it
// for little-endian, and an optional byte-order mark. It is right only for ASCII input.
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
    // The euro sign's two UTF-16 bytes in the chosen order; only the first part carries the mark.
    s += bigEndian ? std::string("\x20\xAC", 2) : std::string("\xAC\x20", 2);
    s += Utf16(" x\"/></CUF>", bigEndian, false);
    return s;
}

class Encodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Encodings, ReadTextsCorrectly) {
    auto doc = CufDocument::FromBytes(GetParam().bytes);
    ASSERT_NE(doc, nullptr);
    auto root = CufRootOf(*doc);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->PROJECTGEGEVENS().PROJECTNAAM().toStdString(), GetParam().expectedUtf8);
}

const std::string kCp1252Declared = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>";

// Little-endian UTF-16 without a mark is still recognised. An 8-bit file that declares nothing is
// read as Windows-1252, and a declared UTF-8 is used when the bytes are valid UTF-8.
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
    // a holds 10 characters and each next entity holds ten of the one before, so g would grow to
    // 10^7 characters; x names the scratch file by its path.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE CUF [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
        "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
        "<!ENTITY x SYSTEM \"file://" + secret.toStdString() + "\">]>"
        "<CUF><PROJECTGEGEVENS PROJECTNAAM=\"&g;\" VRIJE_TEKST=\"&x;\"/></CUF>";
    auto doc = CufDocument::FromBytes(laughs);
    if (!doc) return;  // refusing is as good as reading
    auto root = CufRootOf(*doc);
    ASSERT_TRUE(root);
    // Accepting passes only if nothing was expanded: the name stays under ten characters and
    // VRIJE_TEKST lacks the scratch file's text.
    EXPECT_LT(root->PROJECTGEGEVENS().PROJECTNAAM().size(), 10);
    EXPECT_FALSE(root->PROJECTGEGEVENS().AttributeText("VRIJE_TEKST").contains("GEHEIM"));
}

TEST(HostileFiles, DeepNestingIsReadWithoutTrouble) {
    ScratchFiles files;
    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += "<BUNDELING CODE=\"x\">";
    for (int i = 0; i < 200000; ++i) deep += "</BUNDELING>";
    auto session = testing::Open(files, testing::Cuf(deep));
    ASSERT_FALSE(session->CurrentFile().isEmpty());
    // Every bundling is a row, however deep; the levels stop at five.
    EXPECT_EQ(session->BuildingPartLevel(), 5);
    EXPECT_EQ(session->RowsEnd(), 3 + 200000);
}

// A file that is not well-formed is refused with the place of the first fault.
struct FaultCase {
    const char* name;
    std::string bytes;
    // One-based, as text_after_root shows: the t right after <CUF/> is column 7.
    long long line;
    long long column;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class NotWellFormed : public ::testing::TestWithParam<FaultCase> {};

TEST_P(NotWellFormed, IsRefusedAtLineAndColumn) {
    const CufReading reading = CufDocument::ReadBytes(GetParam().bytes);
    EXPECT_EQ(reading.document, nullptr);
    EXPECT_EQ(reading.problem, CufProblem::NotWellFormed);
    EXPECT_EQ(reading.line, GetParam().line);
    EXPECT_EQ(reading.column, GetParam().column);
}

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CUF>\n";

INSTANTIATE_TEST_SUITE_P(
    Files, NotWellFormed,
    ::testing::Values(
        // The parser would cut the text at the reference: "voor" instead of refusing.
        FaultCase{"nul_reference_in_attribute", kHead + "<PROJECTGEGEVENS PROJECTNAAM=\"voor&#0;achter\"/></CUF>", 3, 35},
        FaultCase{"nul_reference_in_text", kHead + "<BEGROTING>voor&#x0;achter</BEGROTING></CUF>", 3, 16},
        FaultCase{"control_reference", kHead + "<PROJECTGEGEVENS PROJECTNAAM=\"&#1;\"/></CUF>", 3, 31},
        FaultCase{"surrogate_reference", kHead + "<PROJECTGEGEVENS PROJECTNAAM=\"&#xD800;\"/></CUF>", 3, 31},
        FaultCase{"noncharacter_reference", kHead + "<PROJECTGEGEVENS PROJECTNAAM=\"&#xFFFE;\"/></CUF>", 3, 31},
        FaultCase{"reference_past_unicode", kHead + "<PROJECTGEGEVENS PROJECTNAAM=\"&#x110000;\"/></CUF>", 3, 31},
        // 2^32 would wrap around to 0 in a 32-bit reading.
        FaultCase{"reference_that_wraps", kHead + "<PROJECTGEGEVENS PROJECTNAAM=\"&#4294967296;\"/></CUF>", 3, 31},
        FaultCase{"raw_control_in_attribute", kHead + "<PROJECTGEGEVENS PROJECTNAAM=\"a\x01z\"/></CUF>", 3, 32},
        FaultCase{"raw_nul_in_text", kHead + "<BEGROTING>a" + std::string(1, '\0') + "z</BEGROTING></CUF>", 3, 13},
        FaultCase{"raw_control_in_comment", kHead + "<!-- \x1B -->\n<BEGROTING/></CUF>", 3, 6},
        // Columns count characters, not bytes; CR LF ends a line once.
        FaultCase{"column_in_characters", kHead + "<PROJECTGEGEVENS PROJECTNAAM=\"\xC3\xA9\xC3\xA9&#0;\"/></CUF>", 3, 33},
        FaultCase{"crlf_lines", "<CUF>\r\n<BEGROTING>\r\n\x02</BEGROTING></CUF>", 3, 1},
        FaultCase{"windows_1252", "<?xml version=\"1.0\" encoding=\"Windows-1252\"?><CUF\n\xE9=\"\x80&#0;\"/>", 2, 5},
        FaultCase{"text_before_root", "\n  CUF begroting", 2, 3},
        FaultCase{"text_after_root", "<CUF/>tekst", 1, 7},
        FaultCase{"second_root", "<CUF/>\n<CUF/>", 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Character references XML allows, and "&#0;" where it is plain text, still read.
struct AllowedCase {
    const char* name;
    std::string bytes;
    const char* projectName;  // PROJECTNAAM as read, UTF-8
};

void PrintTo(const AllowedCase& c, std::ostream* os) { *os << c.name; }

class AllowedCharacters : public ::testing::TestWithParam<AllowedCase> {};

TEST_P(AllowedCharacters, AreRead) {
    const CufReading reading = CufDocument::ReadBytes(GetParam().bytes);
    // The streamed reason shows why a read was refused when it should not have been.
    ASSERT_NE(reading.document, nullptr) << RefusalReason(reading).toStdString();
    EXPECT_EQ(CufRootOf(*reading.document)->PROJECTGEGEVENS().PROJECTNAAM().toStdString(), GetParam().projectName);
}

// A nul reference is refused only where it would become character data. Inside a comment, CDATA
// section or processing instruction it stays text, and the file reads.
INSTANTIATE_TEST_SUITE_P(
    Files, AllowedCharacters,
    ::testing::Values(
        AllowedCase{"tab_lf_cr_references", "<CUF><PROJECTGEGEVENS PROJECTNAAM=\"a&#9;b&#10;c&#xD;d\"/></CUF>",
                    "a\tb\nc\rd"},
        AllowedCase{"euro_and_astral", "<CUF><PROJECTGEGEVENS PROJECTNAAM=\"&#x20AC;&#128512;\"/></CUF>",
                    "\xE2\x82\xAC\xF0\x9F\x98\x80"},
        AllowedCase{"raw_tab_and_line_ends", "<CUF>\r\n\t<PROJECTGEGEVENS PROJECTNAAM=\"x\"/>\n</CUF>", "x"},
        AllowedCase{"nul_reference_in_comment", "<CUF><!-- &#0; --><PROJECTGEGEVENS PROJECTNAAM=\"x\"/></CUF>", "x"},
        AllowedCase{"nul_reference_in_cdata", "<CUF><![CDATA[&#0;]]><PROJECTGEGEVENS PROJECTNAAM=\"x\"/></CUF>", "x"},
        AllowedCase{"nul_reference_in_instruction", "<?pi &#0;?><CUF><PROJECTGEGEVENS PROJECTNAAM=\"x\"/></CUF>", "x"},
        // The parser keeps an incomplete reference as text.
        AllowedCase{"incomplete_reference", "<CUF><PROJECTGEGEVENS PROJECTNAAM=\"&#; &#x;\"/></CUF>", "&#; &#x;"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each way a file can be refused gets its own Dutch reason under the one message.
struct ReasonCase {
    const char* name;
    std::optional<std::string> bytes;  // nullopt: no file at all
    std::string reason;
};

void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }

class RefusalReasons : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(RefusalReasons, FollowTheMessage) {
    ScratchFiles files;
    // A case without bytes points at a path that is never written.
    const QString path = GetParam().bytes ? files.Write(*GetParam().bytes) : files.Path("bestaat-niet.xml");
    const CufReading reading = ReadCufFile(path);
    EXPECT_EQ(reading.document, nullptr);
    EXPECT_EQ(RefusalMessage(reading).toStdString(),
              std::string("Xml-bestand is geen correct Cuf bestand\n") + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusalReasons,
    ::testing::Values(
        ReasonCase{"missing", std::nullopt, "Het bestand bestaat niet."},
        ReasonCase{"empty", "", "Het bestand is leeg."},
        ReasonCase{"only_white_space", " \r\n\t", "Het bestand is leeg."},
        ReasonCase{"broken", "<CUF>\n<BEGROTING>\n</CUF>", "Het bestand is geen geldige XML: regel 3, kolom 3."},
        ReasonCase{"other_root", "<?xml version=\"1.0\"?>\n<PROJECT/>", "Het hoofdelement heet PROJECT in plaats van CUF."},
        ReasonCase{"prefixed_other_root", "<p:cuf xmlns:p=\"urn:p\"/>", "Het hoofdelement heet p:cuf in plaats van CUF."},
        ReasonCase{"long_root_name", "<" + std::string(200, 'X') + "/>",
                   "Het hoofdelement heet " + std::string(60, 'X') + "\xE2\x80\xA6 in plaats van CUF."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RefusalReasons, FoldersAndPipesAreNotReadAsFiles) {
    ScratchFiles files;
    const QString pipe = files.Path("pijp.xml");
    // A named pipe in the scratch folder, readable and writable by the owner only.
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {files.Path(""), pipe}) {
        // Opening a pipe for reading would wait for a writer for ever.
        const CufReading reading = ReadCufFile(path);
        // The folder and the pipe must both come back as NotAFile with the same reason, and the
        // read must return rather than wait.
        EXPECT_EQ(reading.problem, CufProblem::NotAFile) << path.toStdString();
        EXPECT_EQ(RefusalReason(reading), "Het bestand kan niet worden gelezen: het is geen gewoon bestand.");
    }
}

TEST(RefusalReasons, FileWithoutReadPermission) {
    // Skipped for the super-user, whose reads ignore the permission bits.
    if (::geteuid() == 0) GTEST_SKIP() << "the super-user reads every file";
    ScratchFiles files;
    const QString path = files.Write("<CUF/>");
    // Leaves only the owner's write permission, so the file can't be opened for reading.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    EXPECT_EQ(RefusalReason(ReadCufFile(path)), "Het bestand kan niet worden gelezen: geen toegang.");
}

// A UTF-8 file with damaged bytes stays UTF-8; only a file without any valid
// multi-byte sequence is the Windows code page.
struct RepairCase {
    const char* name;
    std::string bytes;
    std::string expected;
    size_t replaced;
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

class Utf8Repair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(Utf8Repair, ReplacesEachInvalidByte) {
    // Starts at a value no case expects, so a call that left the count untouched would fail even
    // in the zero cases.
    size_t replaced = 99;
    EXPECT_EQ(DecodeToUtf8(GetParam().bytes, &replaced), GetParam().expected);
    EXPECT_EQ(replaced, GetParam().replaced);
}

const std::string kFffd = "\xEF\xBF\xBD";

// Every invalid byte gets its own replacement character: an overlong pair gives two, an encoded
// surrogate three, and a sequence cut off at the end two. A text with no valid multi-byte sequence
// at all is read as Windows-1252 instead and counts no replacement, while valid UTF-8 with a
// four-byte character passes untouched.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Repair,
    ::testing::Values(
        RepairCase{"one_bad_byte_among_accents", "<a b=\"caf\xC3\xA9 \xFF na\xC3\xAF" "ef\"/>",
                   "<a b=\"caf\xC3\xA9 " + kFffd + " na\xC3\xAF" "ef\"/>", 1},
        RepairCase{"declared_utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a b=\"\xE2\x82\xAC\x80\x81\"/>",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a b=\"\xE2\x82\xAC" + kFffd + kFffd + "\"/>", 2},
        RepairCase{"overlong_form", "<a b=\"\xC3\xA9\xC0\x80\"/>", "<a b=\"\xC3\xA9" + kFffd + kFffd + "\"/>", 2},
        RepairCase{"encoded_surrogate", "<a b=\"\xC3\xA9\xED\xA0\x80\"/>",
                   "<a b=\"\xC3\xA9" + kFffd + kFffd + kFffd + "\"/>", 3},
        RepairCase{"sequence_cut_at_the_end", "<a b=\"\xC3\xA9\"/>\xE2\x82", "<a b=\"\xC3\xA9\"/>" + kFffd + kFffd, 2},
        RepairCase{"bad_byte_first", "\xFF<a b=\"\xC3\xA9\"/>", kFffd + "<a b=\"\xC3\xA9\"/>", 1},
        RepairCase{"no_valid_sequence_is_1252", "<a b=\"caf\xE9 \x80\"/>", "<a b=\"caf\xC3\xA9 \xE2\x82\xAC\"/>", 0},
        RepairCase{"valid_utf8_untouched", "<a b=\"\xC3\xA9\xF0\x9F\x98\x80\"/>", "<a b=\"\xC3\xA9\xF0\x9F\x98\x80\"/>", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Repair, DocumentCountsTheReplacedBytes) {
    const CufReading reading = CufDocument::ReadBytes("<CUF><PROJECTGEGEVENS PROJECTNAAM=\"caf\xC3\xA9\xFF\"/></CUF>");
    ASSERT_NE(reading.document, nullptr);
    // The document keeps the count of the repair it was read with. The note is singular for one,
    // plural above one, and empty for zero.
    EXPECT_EQ(reading.document->ReplacedBytes(), 1u);
    EXPECT_EQ(CufRootOf(*reading.document)->PROJECTGEGEVENS().PROJECTNAAM(), QString::fromUtf8("café\uFFFD"));
    EXPECT_EQ(ReplacedBytesNote(1), QString::fromUtf8("Let op: 1 ongeldig teken in het bestand is vervangen door \uFFFD."));
    EXPECT_EQ(ReplacedBytesNote(3), QString::fromUtf8("Let op: 3 ongeldige tekens in het bestand zijn vervangen door \uFFFD."));
    EXPECT_EQ(ReplacedBytesNote(0), QString());
}

TEST(CufNode, AbsentAndEmptyAttributesDiffer) {
    auto doc = CufDocument::FromBytes("<CUF a=\"\" p:b=\"x\" xmlns:p=\"urn:p\" lower=\"1\"/>");
    ASSERT_NE(doc, nullptr);
    CufElement root = *CufRootOf(*doc);
    // An attribute written as empty is present with an empty text, while a missing one gives an
    // empty optional.
    EXPECT_TRUE(root.HasAttribute("a"));
    EXPECT_EQ(root.Attribute("a"), QString());
    EXPECT_FALSE(root.Attribute("missing").has_value());
    EXPECT_EQ(root.Attribute("b"), QString("x"));  // read by its local name
    EXPECT_FALSE(root.HasAttribute("LOWER"));      // names keep their case
}

TEST(CufNode, MissingUpperElementsReadAsEmptyOnes) {
    auto doc = CufDocument::FromBytes("<CUF/>");
    CufElement root = *CufRootOf(*doc);
    // BEGROTING is absent, yet the accessor gives an element with no children rather than failing.
    BegrotingElement begroting = root.BEGROTING();
    EXPECT_EQ(begroting.ChildCount(), 0);
    EXPECT_EQ(root.PROJECTGEGEVENS().PROJECTNAAM(), QString());
    // Reading leaves the document as the file has it: a later pass over the
    // same document sees what a fresh read sees.
    EXPECT_TRUE(begroting.IsNull());
    // The root still has no child, so the accessors did not add one.
    EXPECT_EQ(root.ChildCount(), 0);
}

}  // namespace
}  // namespace ramiqo
