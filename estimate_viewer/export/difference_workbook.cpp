/*
 * Builds the difference workbook as a minimal SpreadsheetML package. MakeSheet turns a Comparison
 * into rows on a Sheet, which accumulates the sheetData XML. WriteDifferenceWorkbook then hands
 * the fixed parts and the sheet part to SaveArchive. Style numbers written into cells are indexes
 * into the cellXfs list that Styles produces, so TextStyle, NumberStyle and the font order there
 * must change together. Rows come in order: the header, then changed project totals, then stated
 * project fields, then every node change with one row per changed field.
 */
#include "estimate_viewer/export/difference_workbook.h"

#include "estimate_viewer/export/zip_writer.h"

#include <QDateTime>

#include <string>

namespace ramiqo {

namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Cell formats of the styles part, after the default 0: 1 the header, then
// per row colour a text and a number format.
enum class RowColour { Plain = 0, Added = 1, Removed = 2, Changed = 3 };
// Worked: Removed (2) gives text style 6 and number style 7, both using font 4. Styles writes one
// text/number pair per font 2..5, so index 2+2k and 3+2k use font 2+k.
int TextStyle(RowColour colour) { return 2 + 2 * static_cast<int>(colour); }
int NumberStyle(RowColour colour) { return 3 + 2 * static_cast<int>(colour); }

// Works on the UTF-8 bytes of the text. Bytes of multibyte characters are 0x80 or above, so they
// pass unchanged. A carriage return becomes a space as well.
std::string Escaped(const QString& text) {
    std::string out;
    for (const char c : text.toStdString()) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Control characters other than tab and line feed are not allowed in the part.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') out += ' ';
            else out += c;
        }
    }
    return out;
}

// Single letters only; this sheet uses A to H.
std::string Column(int index) { return std::string(1, static_cast<char>('A' + index)); }

class Sheet {
public:
    // row_ counts from 1, so the header is row 1, which matches the hard-coded H1 and the pane
    // frozen at A2. Columns F and G take the before and after figures as numbers when present,
    // otherwise their text. An empty text writes no cell at all.
    void Row(RowColour colour, const std::vector<QString>& texts, const std::optional<Decimal>& before = std::nullopt,
             const std::optional<Decimal>& after = std::nullopt, bool header = false) {
        ++row_;
        xml_ += "<row r=\"" + std::to_string(row_) + "\">";
        int column = 0;
        for (const QString& text : texts) {
            const bool numberColumn = column == 5 || column == 6;
            // Only meaningful for columns 5 and 6; for other columns it is picked but ignored.
            const std::optional<Decimal>& value = column == 5 ? before : after;
            const std::string ref = Column(column) + std::to_string(row_);
            if (!header && numberColumn && value) {
                xml_ += "<c r=\"" + ref + "\" s=\"" + std::to_string(NumberStyle(colour)) + "\"><v>" + value->ToString() + "</v></c>";
            } else if (!text.isEmpty()) {
                xml_ += "<c r=\"" + ref + "\" s=\"" + std::to_string(header ? 1 : TextStyle(colour)) +
                        "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + Escaped(text) + "</t></is></c>";
            }
            ++column;
        }
        // Column H gets a formula G−F together with its cached result after−before, so the
        // difference shows even where nothing recalculates. It is written only when both figures
        // exist.
        if (!header && before && after) {
            const std::string ref = "H" + std::to_string(row_);
            xml_ += "<c r=\"" + ref + "\" s=\"" + std::to_string(NumberStyle(colour)) + "\"><f>G" + std::to_string(row_) + "-F" +
                    std::to_string(row_) + "</f><v>" + (*after - *before).ToString() + "</v></c>";
        } else if (header) {
            xml_ += "<c r=\"H1\" s=\"1\" t=\"inlineStr\"><is><t>Verschil</t></is></c>";
        }
        xml_ += "</row>";
    }

    std::string Part() const {
        std::string x = kDeclaration;
        x += "<worksheet xmlns=\"";
        x += kMain;
        // The pane freezes the header row. The column widths cover A..H, with D widest for the
        // description.
        x += "\"><sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" "
             "state=\"frozen\"/></sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"11.25\"/><cols>"
             "<col min=\"1\" max=\"2\" width=\"11\" customWidth=\"1\"/><col min=\"3\" max=\"3\" width=\"18\" customWidth=\"1\"/>"
             "<col min=\"4\" max=\"4\" width=\"45\" customWidth=\"1\"/><col min=\"5\" max=\"5\" width=\"26\" customWidth=\"1\"/>"
             "<col min=\"6\" max=\"8\" width=\"15\" customWidth=\"1\"/></cols><sheetData>";
        x += xml_;
        x += "</sheetData></worksheet>";
        return x;
    }

private:
    std::string xml_;
    int row_ = 0;
};

std::string ContentTypes() {
    return std::string(kDeclaration) +
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
           "<Override PartName=\"/xl/styles.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
           "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>";
}

std::string PackageRelationships() {
    return std::string(kDeclaration) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           "officeDocument\" Target=\"xl/workbook.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
           "core-properties\" Target=\"docProps/core.xml\"/></Relationships>";
}

std::string CoreProperties() {
    // Creation time in UTC, in the W3CDTF form the dcterms:created type expects.
    const std::string now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toStdString();
    return std::string(kDeclaration) +
           "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:creator>" +
           kWorkbookAuthor + "</dc:creator><dcterms:created xsi:type=\"dcterms:W3CDTF\">" + now +
           "</dcterms:created></cp:coreProperties>";
}

std::string Workbook() {
    return std::string(kDeclaration) + "<workbook xmlns=\"" + kMain +
           "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets><sheet name=\"" +
           kDifferenceSheetName + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

std::string WorkbookRelationships() {
    return std::string(kDeclaration) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           "styles\" Target=\"styles.xml\"/></Relationships>";
}

// Fonts: 0 default, 1 header (bold), then plain, added, removed (struck through), changed.
std::string Styles() {
    std::string x = std::string(kDeclaration) + "<styleSheet xmlns=\"" + kMain +
                    "\"><numFmts count=\"1\"><numFmt numFmtId=\"165\" formatCode=\"#,##0.00\"/></numFmts><fonts count=\"6\">"
                    "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
                    "<font><b/><sz val=\"8\"/><color rgb=\"FF000000\"/><name val=\"Tahoma\"/><family val=\"2\"/></font>"
                    "<font><sz val=\"8\"/><color rgb=\"FF000000\"/><name val=\"Tahoma\"/><family val=\"2\"/></font>"
                    "<font><sz val=\"8\"/><color rgb=\"FF006400\"/><name val=\"Tahoma\"/><family val=\"2\"/></font>"
                    "<font><strike/><sz val=\"8\"/><color rgb=\"FFB00000\"/><name val=\"Tahoma\"/><family val=\"2\"/></font>"
                    "<font><sz val=\"8\"/><color rgb=\"FFA06000\"/><name val=\"Tahoma\"/><family val=\"2\"/></font>"
                    "</fonts><fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill>"
                    "<fill><patternFill patternType=\"gray125\"/></fill>"
                    "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFC0C0C0\"/><bgColor indexed=\"64\"/></patternFill></fill>"
                    "</fills><borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                    "<cellXfs count=\"10\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\"/>";
    // Fonts 2..5 (plain, added, removed, changed) each get a text xf (built-in format 49) followed
    // by a number xf (format 165), giving cellXfs 2..9. This matches the count of 10 declared
    // above.
    for (int font = 2; font <= 5; ++font) {
        x += "<xf numFmtId=\"49\" fontId=\"" + std::to_string(font) +
             "\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyNumberFormat=\"1\"/>";
        x += "<xf numFmtId=\"165\" fontId=\"" + std::to_string(font) +
             "\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyNumberFormat=\"1\"/>";
    }
    x += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
    return x;
}

// Changed, and any value the switch does not list, maps to amber.
RowColour ColourOf(NodeChange::Status status) {
    switch (status) {
    case NodeChange::Status::Added: return RowColour::Added;
    case NodeChange::Status::Removed: return RowColour::Removed;
    case NodeChange::Status::Changed: break;
    }
    return RowColour::Changed;
}

Sheet MakeSheet(const Comparison& comparison) {
    Sheet sheet;
    sheet.Row(RowColour::Plain, {QStringLiteral("Wijziging"), QStringLiteral("Knoop"), QStringLiteral("Code"), QStringLiteral("Omschrijving"),
                                 QStringLiteral("Veld"), QStringLiteral("Oud"), QStringLiteral("Nieuw")},
              std::nullopt, std::nullopt, true);
    const QString project = QStringLiteral("Begroting");
    // Totals are compared at two decimals, so differences below a cent produce no row. F and G
    // stay empty as text because the rounded figures fill them as numbers.
    for (const TotalChange& total : comparison.projectTotals)
        if (total.before.Rounded(2) != total.after.Rounded(2))
            sheet.Row(RowColour::Changed, {QStringLiteral("totaal"), QStringLiteral("0"), QString(), project,
                                           QString::fromUtf8(CostCaption(total.kind)) + QStringLiteral(" (berekend)"), QString(), QString()},
                      total.before.Rounded(2), total.after.Rounded(2));
    // Stated project fields are written whether or not their figures differ; the comparison
    // decides which ones appear.
    for (const FieldChange& field : comparison.projectStated)
        sheet.Row(RowColour::Changed, {QStringLiteral("totaal"), QStringLiteral("0"), QString(), project, field.field, field.before, field.after},
                  field.beforeValue, field.afterValue);
    for (const NodeChange& change : comparison.changes) {
        // A removed node is identified by its old tree number, others by the new one. A negative
        // number shows as "-".
        const int number = change.status == NodeChange::Status::Removed ? change.oldTreeNumber : change.newTreeNumber;
        const std::vector<QString> head{StatusText(change.status), number < 0 ? QStringLiteral("-") : QString::number(number), change.path,
                                        change.description};
        // A change without fields gets a single row with only columns A..D and no figures.
        if (change.fields.empty()) {
            sheet.Row(ColourOf(change.status), head);
            continue;
        }
        for (const FieldChange& field : change.fields) {
            std::vector<QString> cells = head;
            // The field name, old and new texts become columns E, F and G after the four head
            // cells.
            cells.insert(cells.end(), {field.field, field.before, field.after});
            sheet.Row(ColourOf(change.status), cells, field.beforeValue, field.afterValue);
        }
    }
    return sheet;
}

[[noreturn]] void Fail(const QString& path, const QString& why) {
    // The message names the workbook path and the reason SaveArchive gave.
    throw WorkbookError(QStringLiteral("Het werkboek %1 kan niet worden geschreven (%2).").arg(path, why).toStdString());
}

}  // namespace

void WriteDifferenceWorkbook(const Comparison& comparison, const QString& path) {
    const Sheet sheet = MakeSheet(comparison);
    // SaveArchive returns a failure text when the archive could not be written, and nothing on
    // success. Parts are added in the order listed.
    const auto failure = SaveArchive(path, [&sheet](ZipWriter& zip) {
        zip.Add("[Content_Types].xml", ContentTypes());
        zip.Add("_rels/.rels", PackageRelationships());
        zip.Add("docProps/core.xml", CoreProperties());
        zip.Add("xl/workbook.xml", Workbook());
        zip.Add("xl/_rels/workbook.xml.rels", WorkbookRelationships());
        zip.Add("xl/styles.xml", Styles());
        zip.Add("xl/worksheets/sheet1.xml", sheet.Part());
    });
    if (failure) Fail(path, *failure);
}

}  // namespace ramiqo
