/*
 * Writes a PublicationTable as a one-sheet .xlsx package: the fixed parts (content types,
 * relationships, properties, workbook, styles) are built whole as strings, while the sheet comes
 * from SheetPart in pieces of kRowsPerPiece rows. WriteProjectWorkbook hands all parts to
 * SaveArchive, whose ZipWriter calls SheetPart::Produce for each piece, on several threads at
 * once, and writes the compressed pieces in order. Piece 0 opens the worksheet and the last piece
 * closes it, so the pieces only form valid XML when joined in index order. Texts become escaped
 * inline strings, numbers keep the file's digits where possible, and formulas carry their result
 * from PublicationValues when options.cacheResults is set.
 */
#include "estimate_viewer/export/workbook_export.h"

#include "estimate_viewer/documents/publication_values.h"
#include "estimate_viewer/export/zip_writer.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace ramiqo {

namespace {

// Zero-based column indices: 27 is AB, so the styled range is 28 columns wide, A to AB.
constexpr int kLastStyledColumn = 27;   // AB
constexpr int kFirstHiddenColumn = 19;  // T
constexpr int kLastHiddenColumn = 25;   // Z
constexpr int kHourNormColumn = 4;      // E
// The most characters (not bytes) a cell can hold; CellText cuts longer texts to this.
constexpr std::size_t kMaxCellChars = 32767;
// Rows per compressed piece of the sheet: about a megabyte and a half of XML
// each. Every thread holds its piece and the piece compressed, so larger
// pieces raise the export's peak memory for no gain in speed.
constexpr std::size_t kRowsPerPiece = 512;

// The order of these values is part of StyleIndex: each row kind owns four consecutive cell
// formats, one per NumberStyle in this order.
enum class NumberStyle { None, Text, TwoDecimals, FiveDecimals };

// Column A is text, E has five decimals, every other column from C to AB has two, and B and
// anything past AB get no number format. For example, col 3 (D) gives TwoDecimals and col 28 gives
// None.
NumberStyle ColumnStyle(int col) {
    if (col == 0) return NumberStyle::Text;
    if (col == kHourNormColumn) return NumberStyle::FiveDecimals;
    if (col >= 2 && col <= kLastStyledColumn) return NumberStyle::TwoDecimals;
    return NumberStyle::None;
}

// Cell format index in the styles part: the default format first, then one
// per row style and column number style, in that order.
int StyleIndex(PublicationRowKind style, int col) { return 1 + int(style) * 4 + int(ColumnStyle(col)); }

constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kMainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRelationshipNamespace[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Lists every part that WriteProjectWorkbook adds; a new part needs its own Override here or
// spreadsheet programs may refuse the package.
std::string ContentTypesPart() {
    std::string x = kXmlDeclaration;
    x += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/docProps/app.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
         "<Override PartName=\"/docProps/core.xml\" "
         "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "</Types>";
    return x;
}

// The package root: rId1 points to the workbook, rId2 and rId3 to the two property parts.
std::string PackageRelationshipsPart() {
    std::string x = kXmlDeclaration;
    x += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "officeDocument\" Target=\"xl/workbook.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
         "core-properties\" Target=\"docProps/core.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "extended-properties\" Target=\"docProps/app.xml\"/>"
         "</Relationships>";
    return x;
}

std::string AppPropertiesPart() {
    std::string x = kXmlDeclaration;
    x += "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
         "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
         "<Application>";
    x += kWorkbookAuthor;
    x += "</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
         "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr>"
         "</vt:variant><vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs>"
         "<TitlesOfParts><vt:vector size=\"1\" baseType=\"lpstr\"><vt:lpstr>";
    x += kWorkbookSheetName;
    x += "</vt:lpstr></vt:vector></TitlesOfParts><LinksUpToDate>false</LinksUpToDate>"
         "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged></Properties>";
    return x;
}

// The same UTC moment serves as both creation and modification time.
std::string CorePropertiesPart() {
    const std::string now =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toStdString();
    std::string x = kXmlDeclaration;
    x += "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
         "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
         "<dc:creator>";
    x += kWorkbookAuthor;
    x += "</dc:creator><cp:lastModifiedBy>";
    x += kWorkbookAuthor;
    x += "</cp:lastModifiedBy><dcterms:created xsi:type=\"dcterms:W3CDTF\">" + now +
         "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + now +
         "</dcterms:modified></cp:coreProperties>";
    return x;
}

// The sheet's r:id must name the worksheet relationship in WorkbookRelationshipsPart.
std::string WorkbookPart() {
    std::string x = kXmlDeclaration;
    x += "<workbook xmlns=\"";
    x += kMainNamespace;
    x += "\" xmlns:r=\"";
    x += kRelationshipNamespace;
    x += "\"><workbookPr/><bookViews><workbookView/></bookViews><sheets><sheet name=\"";
    x += kWorkbookSheetName;
    // Recalculated on opening by programs that do; the stored results serve
    // the others.
    x += "\" sheetId=\"1\" r:id=\"rId1\"/></sheets><calcPr fullCalcOnLoad=\"1\"/></workbook>";
    return x;
}

// rId1 is the one sheet and rId2 the styles; WorkbookPart depends on rId1.
std::string WorkbookRelationshipsPart() {
    std::string x = kXmlDeclaration;
    x += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "styles\" Target=\"styles.xml\"/>"
         "</Relationships>";
    return x;
}

// Fonts: 0 the sheet default, 1 plain Tahoma 8, 2 bold in the document's
// header colour #693, 3 bold in its title colour. Fill 2 is the grey of row 1.
std::string StylesPart() {
    // Number formats 164 to 166 are text, two decimals and five decimals, matching NumberStyle
    // Text, TwoDecimals and FiveDecimals.
    std::string x = kXmlDeclaration;
    x += "<styleSheet xmlns=\"";
    x += kMainNamespace;
    x += "\"><numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"@\"/>"
         "<numFmt numFmtId=\"165\" formatCode=\"#,##0.00\"/><numFmt numFmtId=\"166\" formatCode=\"#,##0.00000\"/>"
         "</numFmts><fonts count=\"4\">"
         "<font><sz val=\"11\"/><color rgb=\"FF000000\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
         "<font><sz val=\"8\"/><color rgb=\"FF000000\"/><name val=\"Tahoma\"/><family val=\"2\"/></font>"
         "<font><b/><sz val=\"8\"/><color rgb=\"FF669933\"/><name val=\"Tahoma\"/><family val=\"2\"/></font>"
         "<font><b/><sz val=\"8\"/><color rgb=\"FF800000\"/><name val=\"Tahoma\"/><family val=\"2\"/></font>"
         "</fonts><fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill>"
         "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFC0C0C0\"/><bgColor indexed=\"64\"/>"
         "</patternFill></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
         "<cellXfs count=\"17\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    // The outer loop over row kinds and the inner one over number styles produce 4 x 4 formats
    // after the default, which is the count of 17 above. StyleIndex finds a format only if this
    // row-kind order matches the kinds' integer values.
    for (PublicationRowKind style : {PublicationRowKind::Heading, PublicationRowKind::Totals, PublicationRowKind::Title,
                                     PublicationRowKind::Line}) {
        for (NumberStyle number :
             {NumberStyle::None, NumberStyle::Text, NumberStyle::TwoDecimals, NumberStyle::FiveDecimals}) {
            const char* format = number == NumberStyle::Text           ? "164"
                                 : number == NumberStyle::TwoDecimals  ? "165"
                                 : number == NumberStyle::FiveDecimals ? "166"
                                                                       : "0";
            // Line rows use the plain font, Title rows the title colour, and Heading and Totals
            // the bold header colour.
            const char* font = style == PublicationRowKind::Line ? "1" : style == PublicationRowKind::Title ? "3" : "2";
            // Only Heading rows get the grey fill, and only Title and Line rows are aligned to the
            // top.
            const bool grey = style == PublicationRowKind::Heading;
            const bool top = style == PublicationRowKind::Title || style == PublicationRowKind::Line;
            x += "<xf numFmtId=\"";
            x += format;
            x += "\" fontId=\"";
            x += font;
            x += grey ? "\" fillId=\"2\"" : "\" fillId=\"0\"";
            x += " borderId=\"0\" xfId=\"0\" applyFont=\"1\"";
            if (number != NumberStyle::None) x += " applyNumberFormat=\"1\"";
            if (grey) x += " applyFill=\"1\"";
            x += top ? " applyAlignment=\"1\"><alignment vertical=\"top\"/></xf>" : "/>";
        }
    }
    x += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
         "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>";
    return x;
}

// 24 bytes hold the 20 digits of the largest uint64 value, so to_chars cannot run out of room.
void AppendNumber(std::string& out, std::uint64_t n) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
}

// The shortest text that reads back as the same double.
void AppendNumber(std::string& out, double v) {
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Column width as a spreadsheet stores it for a width typed in characters
// of the default font (7 pixels a digit, 5 pixels of padding).
void AppendColumnWidth(std::string& out, int characters) {
    // For 14 characters: 14 * 7 + 5 = 103 pixels, 103 / 7 * 256 = 3766.86, floored to 3766, and
    // 3766 / 256 = 14.7109375. For 50 characters the same steps give 50.7109375. The floor to
    // 1/256 keeps the stored width on the grid spreadsheet programs use.
    const double pixels = characters * 7 + 5;
    AppendNumber(out, std::floor(pixels / 7 * 256) / 256);
}

// Which bytes need more than copying in cell text: markup characters,
// control characters (not allowed in XML; stored as _xHHHH_), the
// underscore (a literal "_xHHHH_" must not read back as an escape) and the
// lead bytes of the code points XML forbids (surrogates, U+FFFE, U+FFFF).
constexpr std::array<bool, 256> SpecialBytes() {
    std::array<bool, 256> t{};
    // Tab, line feed and carriage return are allowed in XML and pass unchanged; every other byte
    // below 0x20 is escaped.
    for (int c = 0; c < 0x20; ++c) t[c] = c != '\t' && c != '\n' && c != '\r';
    t['&'] = t['<'] = t['>'] = t['_'] = true;
    // 0xED and 0xEF only mark a candidate: AppendEscaped checks the following bytes before
    // replacing anything.
    t[0xED] = t[0xEF] = true;
    return t;
}
constexpr std::array<bool, 256> kSpecial = SpecialBytes();

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// run is the start of the plain bytes not yet copied; each special byte first flushes text[run, i)
// and then writes its replacement. This keeps ordinary text to one append per run instead of one
// per byte.
void AppendEscaped(std::string& out, std::string_view text) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!kSpecial[c]) continue;
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // An underscore is escaped only where it begins _x, four hex digits and _. For example,
        // the text _x0041_ is written as _x005F_x0041_, which reads back as itself and not as "A";
        // a lone underscore is copied.
        case '_': {
            const std::string_view rest = text.substr(i);
            const bool looksEscaped = rest.size() >= 7 && rest[1] == 'x' && IsHex(rest[2]) && IsHex(rest[3]) &&
                                      IsHex(rest[4]) && IsHex(rest[5]) && rest[6] == '_';
            out += looksEscaped ? "_x005F_" : "_";
            break;
        }
        case 0xED:
        case 0xEF: {
            // ED A0..BF: a surrogate; EF BF BE/BF: U+FFFE, U+FFFF.
            const unsigned char b1 = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            const unsigned char b2 = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
            const bool forbidden = c == 0xED ? b1 >= 0xA0 && b1 <= 0xBF : b1 == 0xBF && (b2 == 0xBE || b2 == 0xBF);
            // A forbidden three-byte sequence becomes U+FFFD and its two trailing bytes are
            // skipped. A lead byte that is not forbidden, or one too near the end to hold three
            // bytes, is copied as it stands.
            if (forbidden && i + 2 < text.size()) {
                out += "\xEF\xBF\xBD";
                i += 2;
                run = i + 1;
            } else {
                out.push_back(char(c));
            }
            break;
        }
        // Remaining control bytes, e.g. 0x01, become _x0001_; the high digit comes from c >> 4 and
        // the low digit from c & 0xF.
        default: {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "_x00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
            out.push_back('_');
        }
        }
    }
    out.append(text.data() + run, text.size() - run);
}

// At most the characters a workbook cell holds, cut on a character boundary.
std::string_view CellText(std::string_view text) {
    // A text of no more bytes than the limit cannot have more characters than that, so the count
    // is skipped.
    if (text.size() <= kMaxCellChars) return text;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so only lead bytes are counted.
        // The cut falls before the lead byte of the first character over the limit, never inside a
        // character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (++chars > kMaxCellChars) return std::string_view(text).substr(0, i);
    }
    return text;
}

// Leading or trailing whitespace needs xml:space="preserve" in the cell, or readers may strip it.
bool HasOuterSpace(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return !text.empty() && (space(text.front()) || space(text.back()));
}

// UTF-8 of a text; a lone surrogate, which no file may hold, becomes U+FFFD.
void AppendUtf8(std::string& out, QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c >= 0xD800 && c <= 0xDFFF) {
            // Only a high surrogate followed by a low one forms a pair; e.g. D83D DE00 gives
            // U+1F600, written as four bytes F0 9F 98 80. A high surrogate alone, or a low one
            // that comes first, becomes U+FFFD.
            const bool pair = c <= 0xDBFF && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            c = pair ? QChar::surrogateToUcs4(char16_t(c), text[++i].unicode()) : 0xFFFD;
        }
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
}

// A number of the file as the workbook stores it: the file's own digits
// when they are plain, else the nearest double.
void AppendCellNumber(std::string& out, QStringView source, double value) {
    // The digits of the source are copied unchanged only when IsPlainDecimal accepts them; any
    // other spelling is written as the shortest form of value.
    if (!IsPlainDecimal(source)) {
        AppendNumber(out, value);
        return;
    }
    // Each UTF-16 unit is narrowed to one byte, so this branch relies on IsPlainDecimal passing
    // only ASCII characters.
    for (const QChar c : source) out.push_back(char(c.unicode()));
}

// The sheet part, made a block of rows at a time. Read-only over the model,
// so blocks can be made on several threads at once.
class SheetPart {
public:
    // The sheet is at least 28 columns wide (A to AB) so the styled columns always have names, and
    // at most kMaxSheetColumns; cells past that limit are not written. letters_ holds
    // ColumnLetters for every column index up to the width, computed once here and shared
    // read-only by all threads.
    SheetPart(const PublicationTable& table, const PublicationValues* values) : table_(table), values_(values) {
        std::size_t width = kLastStyledColumn + 1;
        for (std::size_t row = 0; row < table.RowCount(); ++row) width = std::max(width, table.Cells(row).size());
        width_ = std::min(width, kMaxSheetColumns);
        for (std::size_t col = 0; col < width_; ++col) letters_.push_back(ColumnLetters(int(col)));
    }

    // Rounds up, e.g. 1300 rows make 3 pieces (0-511, 512-1023, 1024-1299). A table with no rows
    // still makes one piece, so the head and tail of the sheet are always written.
    std::size_t Pieces() const { return std::max<std::size_t>(1, (table_.RowCount() + kRowsPerPiece - 1) / kRowsPerPiece); }

    void Produce(std::size_t piece, std::string& out) const {
        const std::size_t first = piece * kRowsPerPiece;
        const std::size_t last = std::min(table_.RowCount(), first + kRowsPerPiece);
        // About 1 KB per row plus room for the head, reserved so the buffer seldom grows while
        // rows are appended.
        out.reserve((last - first) * 1024 + 4096);
        if (piece == 0) AppendHead(out);
        for (std::size_t row = first; row < last; ++row) AppendRow(out, row);
        // Only the last piece closes sheetData and the worksheet; with one piece, the same call
        // writes both head and tail.
        if (piece + 1 == Pieces())
            out += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                   "header=\"0.3\" footer=\"0.3\"/></worksheet>";
    }

private:
    void AppendHead(std::string& out) const {
        out += kXmlDeclaration;
        out += "<worksheet xmlns=\"";
        out += kMainNamespace;
        out += "\" xmlns:r=\"";
        out += kRelationshipNamespace;
        out += "\"><dimension ref=\"A1";
        // An empty table gives the dimension A1. Otherwise the range runs to the widest column and
        // the last row, e.g. A1:AB1300.
        if (table_.RowCount() > 0) {
            out += ':';
            out += letters_.back();
            AppendNumber(out, std::uint64_t(table_.RowCount()));
        }
        // Rows 1 and 2 frozen.
        out += "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">"
               "<pane ySplit=\"2\" topLeftCell=\"A3\" activePane=\"bottomLeft\" state=\"frozen\"/>"
               "<selection pane=\"bottomLeft\"/></sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/><cols>";
        // Defines all 28 columns: B is 50 characters wide with no column style, the rest are 14
        // wide and carry the Line row format for their number style, and T to Z are hidden.
        for (int col = 0; col <= kLastStyledColumn; ++col) {
            out += "<col min=\"";
            AppendNumber(out, std::uint64_t(col + 1));
            out += "\" max=\"";
            AppendNumber(out, std::uint64_t(col + 1));
            out += "\" width=\"";
            AppendColumnWidth(out, col == 1 ? 50 : 14);
            out += '"';
            if (col != 1) {
                out += " style=\"";
                AppendNumber(out, std::uint64_t(StyleIndex(PublicationRowKind::Line, col)));
                out += '"';
            }
            if (col >= kFirstHiddenColumn && col <= kLastHiddenColumn) out += " hidden=\"1\"";
            out += " customWidth=\"1\"/>";
        }
        out += "</cols><sheetData>";
    }

    // Whether a cell is written at all: empty texts and numbers are not.
    bool HasContent(const PublicationTable::Cell& cell) const {
        // Text and number cells with blank text are left out, while formula cells are always
        // written.
        switch (cell.kind) {
        case CellKind::Empty: return false;
        case CellKind::Text:
        case CellKind::Number: return !IsBlankCellText(table_.Text(cell.value));
        case CellKind::Formula: return true;
        }
        return false;
    }

    void AppendRow(std::string& out, std::size_t row) const {
        const auto cells = table_.Cells(row);
        const PublicationRowKind style = table_.RowAt(row).kind;
        std::size_t width = std::min(cells.size(), width_);
        // Row 1 is grey over A to AB also where the document has no header.
        if (row == 0) width = std::max<std::size_t>(width, kLastStyledColumn + 1);
        const std::size_t start = out.size();
        out += "<row r=\"";
        AppendNumber(out, std::uint64_t(row + 1));
        out += "\">";
        bool any = false;
        for (std::size_t col = 0; col < width; ++col) {
            const PublicationTable::Cell cell = col < cells.size() ? cells[col] : PublicationTable::Cell{};
            const bool content = HasContent(cell);
            // Empty cells are skipped except in row 1, where they are written as style-only cells.
            if (!content && row != 0) continue;
            any = true;
            out += "<c r=\"";
            out += letters_[col];
            AppendNumber(out, std::uint64_t(row + 1));
            out += "\" s=\"";
            AppendNumber(out, std::uint64_t(StyleIndex(style, int(col))));
            if (content)
                AppendCellValue(out, row, col, cell);
            else
                out += "\"/>";
        }
        // A row with no written cell is removed by cutting the output back to where the row began,
        // so no empty row element remains. Row 1 never takes this path, because its 28 columns are
        // all written.
        if (!any) {
            out.resize(start);
            return;
        }
        out += "</row>";
    }

    void AppendText(std::string& out, QStringView text) const {
        // One scratch buffer per thread, reused across cells: each thread producing pieces at the
        // same time keeps its own, and nothing is allocated per cell once the buffer has grown.
        thread_local std::string utf8;
        utf8.clear();
        AppendUtf8(utf8, text);
        const std::string_view cut = CellText(utf8);
        // The text is cut to the cell limit before the whitespace check, so the check looks at the
        // characters actually stored.
        out += HasOuterSpace(cut) ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" : "\" t=\"inlineStr\"><is><t>";
        AppendEscaped(out, cut);
        out += "</t></is></c>";
    }

    // Everything after the style attribute, up to the end of the cell.
    void AppendCellValue(std::string& out, std::size_t row, std::size_t col, const PublicationTable::Cell& cell) const {
        switch (cell.kind) {
        case CellKind::Empty:
            out += "\"/>";
            return;
        case CellKind::Text:
            AppendText(out, table_.Text(cell.value));
            return;
        // The source text is read through CellNumber; only a value it accepts is stored as a
        // number.
        case CellKind::Number: {
            const QStringView source = table_.Text(cell.value);
            const auto number = CellNumber(source);
            if (!number) {
                // Not a number the program computes with: kept as the
                // document shows it.
                QString shown = source.toString();
                // Points become commas, so a rejected source such as 1.2.3 is stored as the text
                // 1,2,3.
                shown.replace(u'.', u',');
                AppendText(out, shown);
                return;
            }
            out += "\"><v>";
            AppendCellNumber(out, source, *number);
            out += "</v></c>";
            return;
        }
        case CellKind::Formula: {
            // Without PublicationValues (cacheResults off), every formula counts as Unknown and is
            // written with no stored result.
            const CellValue r = values_ ? values_->Value(row, int(col)) : CellValue{CellValue::Unknown};
            // Error results mark the cell t="e" so the error text in v reads as an error value and
            // not as a string.
            out += r.kind == CellValue::Error ? "\" t=\"e\"><f>" : "\"><f>";
            std::string formula;
            // The formula is rendered in the notation of the file and escaped like cell text, so
            // signs such as < and & stay valid XML.
            table_.AppendFormulaText(formula, table_.RowAt(row), cell.value, FormulaNotation::File);
            AppendEscaped(out, formula);
            out += "</f>";
            if (r.kind == CellValue::Number) {
                out += "<v>";
                AppendNumber(out, r.number);
                out += "</v>";
            } else if (r.kind == CellValue::Error) {
                out += "<v>";
                out += r.error;
                out += "</v>";
            }
            out += "</c>";
            return;
        }
        }
    }

    const PublicationTable& table_;
    const PublicationValues* values_;
    std::size_t width_ = 0;
    std::vector<std::string> letters_;
};

// Wraps the archive's failure text in a WorkbookError whose message (in Dutch) names the path and
// the reason.
[[noreturn]] void Fail(const QString& path, const QString& reason) {
    throw WorkbookError(
        QStringLiteral("Het Excel-bestand %1 kan niet worden geschreven (%2).").arg(path, reason).toStdString());
}

}  // namespace

// Checks the row limit, works out the formula results if asked for, and then writes every part
// through SaveArchive; any failure arrives as a WorkbookError.
void WriteProjectWorkbook(const PublicationTable& table, const QString& path, const WorkbookOptions& options) {
    // Refused rather than cut short: a workbook that silently misses rows
    // would show wrong totals.
    if (table.RowCount() > kMaxSheetRows)
        throw WorkbookError(QStringLiteral("Het project heeft %1 rijen; een werkblad kan er niet meer dan %2 bevatten.")
                                .arg(table.RowCount())
                                .arg(kMaxSheetRows)
                                .toStdString());
    // The results are worked out once, before any piece is produced, so the threads only read
    // them.
    std::optional<PublicationValues> values;
    if (options.cacheResults) values.emplace(table);

    // part holds references to table and values, so both must outlive the SaveArchive call below.
    const SheetPart part(table, values ? &*values : nullptr);
    // The parts are added in a fixed order, the sheet last, and the sheet's producer is given the
    // piece count so ZipWriter can make the pieces on several threads.
    const auto failure = SaveArchive(path, [&part](ZipWriter& zip) {
        zip.Add("[Content_Types].xml", ContentTypesPart());
        zip.Add("_rels/.rels", PackageRelationshipsPart());
        zip.Add("docProps/app.xml", AppPropertiesPart());
        zip.Add("docProps/core.xml", CorePropertiesPart());
        zip.Add("xl/workbook.xml", WorkbookPart());
        zip.Add("xl/_rels/workbook.xml.rels", WorkbookRelationshipsPart());
        zip.Add("xl/styles.xml", StylesPart());
        zip.Add("xl/worksheets/sheet1.xml", part.Pieces(),
                [&part](std::size_t piece, std::string& out) { part.Produce(piece, out); });
    });
    // SaveArchive reports failure as text instead of throwing; it is turned into a WorkbookError
    // here.
    if (failure) Fail(path, *failure);
}

}  // namespace ramiqo
