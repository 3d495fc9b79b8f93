/*
 * Writes the project publication: an XHTML document with a sticky-headed table, and a
 * tab-separated table file. Both are drawn from one PublicationTable model built row by row.
 * WriteCsvHeader lays out the row ranges, checks the size limit and adds the heading and totals
 * rows, and WriteHtmlHeader opens the document. Each item row then goes through ItemRow from
 * WriteCsvLine or WriteHtmlLine, and WriteHtmlEnd closes both files. Formulas are interned into
 * the table once per table and referenced by number. In formula mode the document shows Dutch
 * spreadsheet formulas; in PDF mode it shows the stated values. A small hashed memo reuses number
 * conversions across cells.
 */
#include "estimate_viewer/documents/project_document.h"

#include "estimate_viewer/cuf/exact_decimal.h"
#include "estimate_viewer/cuf/converters.h"
#include "estimate_viewer/documents/page_header_footer.h"
#include "common/paths.h"

#include "build_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace ramiqo {

namespace {

// Hides every column of table "CUF" whose data cells all hold exactly one
// space; the converters write " " for empty and zero values for this reason.
constexpr const char* kColumnScript[] = {
    "$(document).ready(function() {",
    "    hideEmptyCols($(\"#CUF\"));",
    "});",
    "function hideEmptyCols(table) {",
    "    var numCols = $(\"th\", table).length;",
    "    for ( var i=1; i<=numCols; i++ ) {",
    "        var empty = true;",
    "        $(\"td:nth-child(\" + i + \")\", table).each(function(index, el) {",
    "            if ( $(\"span\", el).text() != \" \" ) {",
    "                empty = false;",
    "                return false;",
    "            }",
    "        });",
    "        if ( empty ) {",
    "            $(\"td:nth-child(\" + i + \")\", table).hide();",
    "            $(\"th:nth-child(\" + i + \")\", table).hide();",
    "        }",
    "    }",
    "}",
};

// th1 and th4 header cells stick at the top, and th2 and th3 stick 15px lower, so the totals row
// stays under the header row while scrolling. Stijl1 and Stijl3 style line text and numbers;
// Stijl2 and Stijl4 style title text and numbers in bold dark red.
constexpr const char* kDocumentStyles[] = {
    "table, th, td { border: 1px solid #F5F5F5; border-collapse: collapse; }",
    ".th1 { position: sticky; top: 0px; text-align:left; background:lightgray; color:#693;font-family: Tahoma, Helvetica, sans-serif;font-size: 8pt;}",
    ".th2 { position: sticky; top: 15px; text-align:right; background:white; color:#693;font-family: Tahoma, Helvetica, sans-serif;font-size: 8pt;}",
    ".th3 { position: sticky; top: 15px; text-align:left; background:white; color:#693;font-family: Tahoma, Helvetica, sans-serif;font-size: 8pt;}",
    ".th4 { position: sticky; top: 0px; text-align:right; background:lightgray; color:#693;font-family: Tahoma, Helvetica, sans-serif;font-size: 8pt;}",
    ".Stijl1 {font-family: Tahoma, Helvetica, sans-serif;font-size: 8pt;}",
    ".Stijl2 {font-family: Tahoma, Helvetica, sans-serif;font-size: 8pt;color: #800000; font-weight:bold; vertical-align:top}",
    ".Stijl3 {font-family: Tahoma, Helvetica, sans-serif;font-size: 8pt; text-align: right;}",
    ".Stijl4 {font-family: Tahoma, Helvetica, sans-serif;font-size: 8pt;color: #800000; text-align: right; font-weight:bold; vertical-align:top}",
};

// Holds 28 headers, one for each Column value below. Estimates that are not elements use only the
// first 27 and leave out Hoev/eenh.
constexpr const char* kColumnHeaders[] = {
    "Code", "Omschrijving", "Hoeveelheid", "Eenheid", "Urennorm", "Uurtarief", "Urentotaal",
    "Loontotaal", "Materiaalnorm", "Materiaaltotaal", "Materieelnorm", "Materieeltotaal",
    "Onderaannemingsnorm", "Onderaannemingstotaal", "Stelpostnorm", "Stelposttotaal",
    "Overigenorm", "Overigetotaal", "Totaal", "Reken Uren", "Reken Loon", "Reken Materia",
    "Reken Materie", "Reken OA", "Reken Stelpost", "Reken Overig", "Normtotaal", "Hoev/eenh",
};

// %1: the open end row.
constexpr char kTotalsRowFormulas[] =
    "<tr><th class=\"th3\"><span> </span></th><th class=\"th3\"><span>Project totalen</span></th>"
    "<th class=\"th2\"><span> </span></th><th class=\"th3\"><span> </span></th>"
    "<th class=\"th2\"><span> </span></th><th class=\"th2\"><span> </span></th>"
    "<th class=\"th2\"><span>=SOM(T3:T%1)</span></th><th class=\"th2\"><span>=SOM(U3:U%1)</span></th>"
    "<th class=\"th2\"><span> </span><th class=\"th2\"><span>=SOM(V3:V%1)</span></th>"
    "<th class=\"th2\"><span> </span><th class=\"th2\"><span>=SOM(W3:W%1)</span></th>"
    "<th class=\"th2\"><span> </span><th class=\"th2\"><span>=SOM(X3:X%1)</span></th>"
    "<th class=\"th2\"><span> </span><th class=\"th2\"><span>=SOM(Y3:Y%1) </span>"
    "<th class=\"th2\"><span> </span><th class=\"th2\"><span>=SOM(Z3:Z%1)</span></th>"
    "<th class=\"th2\"><span>=SOM(H2;J2;L2;N2;R2)</span></th></tr>";

// Start of the PDF totals row, up to the span of the hours column; WriteHtmlHeader appends the
// project values after it.
constexpr char kTotalsRowValuesStart[] =
    "<tr><th class=\"th3\"><span> </span></th><th class=\"th3\"><span>Project totalen</span></th>"
    "<th class=\"th2\"><span> </span></th><th class=\"th3\"><span> </span></th>"
    "<th class=\"th2\"><span> </span></th><th class=\"th2\"><span> </span></th>"
    "<th class=\"th2\"><span>";
// In the comment layout the totals row has only the code, description and comment columns.
constexpr char kTotalsRowComments[] =
    "<tr><th class=\"th3\"><span> </span></th><th class=\"th3\"><span>Project totalen</span></th>"
    "<th class=\"th2\"><span> </span></th></tr>";
constexpr char kHeaderRowComments[] =
    "<tr><th class=\"th1\"><span>Code</span></th><th class=\"th1\"><span>Omschrijving</span></th>"
    "<th class=\"th1\"><span>Commentaar</span></th></tr>";

// The table file has only the first 19 headers, one for each field of a title row, separated by
// tabs.
constexpr char kCsvHeader[] =
    "Code\tOmschrijving\tHoeveelheid\tEenheid\tUrennorm\tUurtarief\tUrentotaal\tLoontotaal\t"
    "Materiaalnorm\tMateriaaltotaal\tMaterieelnorm\tMaterieeltotaal\tOnderaannemingsnorm\t"
    "Onderaannemingstotaal\tStelpostnorm\tStelposttotaal\tOverigenorm\tOverigetotaal\tTotaal";

inline QLatin1StringView L(const char* text)
{
    return QLatin1StringView(text);
}

// Sum of the five cost totals of the project, each read point-decimal; a
// text that does not read adds nothing.
long double ProjectTotal(const ProjectData& p)
{
    // UREN is not added; only the five cost fields are. Example: wages "100.50" and material "20"
    // with the other three unreadable give 120.5.
    long double total = 0;
    for (const QString* field : {&p.LOONKOSTEN, &p.MATERIAALKOSTEN, &p.MATERIEELKOSTEN, &p.ONDERAANNEMING,
                                 &p.OVERIGE_KOSTEN}) {
        if (const auto value = ReadPointDecimal(*field))
            total += *value;
    }
    return total;
}

// "0.####": at most four decimals, none for a whole number, no grouping.
QString ShortNumber(long double value, const RegionalSettings& rs)
{
    // Example: 1234.5 becomes "1234.5000", trailing zeros and then the dot are cut to "1234.5",
    // and the point becomes the regional separator, such as "1234,5". A small negative value that
    // rounds to "-0" is written as "0".
    QString text = QString::number(static_cast<double>(value), 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text == QLatin1StringView("-0"))
        text = QStringLiteral("0");
    text.replace(u'.', rs.decimalSeparator);
    return text;
}

// How the document writes one cell of an item row.
struct CellForm {
    std::string_view opening;       // the cell's start, up to its text
    std::string_view empty = " ";   // the text of a cell without any
    // Read only in formula mode, where a space then follows the formula text.
    bool spaceAfterFormula = false;
};

// Cell openings. The Top variants align their text to the top of the cell.
constexpr char kStijl1Top[] = "<td class=\"Stijl1\" valign=\"top\"><span>";
constexpr char kStijl2[] = "<td class=\"Stijl2\"><span>";
constexpr char kStijl3[] = "<td class=\"Stijl3\"><span>";
constexpr char kStijl3Top[] = "<td class=\"Stijl3\" valign=\"top\"><span>";
constexpr char kStijl4[] = "<td class=\"Stijl4\"><span>";
constexpr char kStijl4Top[] = "<td class=\"Stijl4\" valign=\"top\"><span>";
constexpr char kComment[] = "<td class=\"Stijl1\"><span>";

// One form per column, indexed by Column value. Code and description write nothing instead of one
// space when empty. The hide script checks for exactly one space, so it never hides those two
// columns.
constexpr CellForm kTitleFormulaForms[] = {
    {kStijl2, ""}, {kStijl2, ""}, {kStijl4}, {kStijl2}, {kStijl4}, {kStijl4},
    {kStijl4Top, " ", true}, {kStijl4Top, " ", true}, {kStijl4}, {kStijl4Top, " ", true}, {kStijl4},
    {kStijl4Top, " ", true}, {kStijl4}, {kStijl4Top, " ", true}, {kStijl4}, {kStijl4Top, " ", true}, {kStijl4},
    {kStijl4Top, " ", true}, {kStijl4}, {kStijl4}, {kStijl4}, {kStijl4}, {kStijl4}, {kStijl4}, {kStijl4},
    {kStijl4}, {kStijl4, " ", true}, {kStijl4},
};
// Line counterpart of the title forms. Only the total column (S) lacks top alignment.
constexpr CellForm kLineFormulaForms[] = {
    {kStijl1Top, ""}, {kStijl1Top, ""}, {kStijl3Top}, {kStijl1Top}, {kStijl3Top}, {kStijl3Top},
    {kStijl3Top, " ", true}, {kStijl3Top, " ", true}, {kStijl3Top}, {kStijl3Top, " ", true}, {kStijl3Top},
    {kStijl3Top, " ", true}, {kStijl3Top}, {kStijl3Top, " ", true}, {kStijl3Top}, {kStijl3Top, " ", true},
    {kStijl3Top}, {kStijl3Top, " ", true}, {kStijl3}, {kStijl3Top, " ", true}, {kStijl3Top, " ", true},
    {kStijl3Top, " ", true}, {kStijl3Top, " ", true}, {kStijl3Top, " ", true}, {kStijl3Top, " ", true},
    {kStijl3Top, " ", true}, {kStijl3Top, " ", true}, {kStijl3Top},
};
// The value document (PDF) shows the first 19 columns.
constexpr CellForm kTitleValueForms[] = {
    {kStijl2, ""}, {kStijl2, ""}, {kStijl4}, {kStijl2}, {kStijl4}, {kStijl4}, {kStijl4}, {kStijl4}, {kStijl4},
    {kStijl4}, {kStijl4}, {kStijl4}, {kStijl4}, {kStijl4}, {kStijl4}, {kStijl4}, {kStijl4}, {kStijl4}, {kStijl4},
};
// Here the provisional total writes nothing instead of a space when it has no shown value. A line
// like that makes the hide script keep the column.
constexpr CellForm kLineValueForms[] = {
    {kStijl1Top, ""}, {kStijl1Top, ""}, {kStijl3Top}, {kStijl1Top}, {kStijl3Top}, {kStijl3Top}, {kStijl3Top},
    {kStijl3Top}, {kStijl3Top}, {kStijl3Top}, {kStijl3Top}, {kStijl3Top}, {kStijl3Top}, {kStijl3Top},
    {kStijl3Top}, {kStijl3Top, ""}, {kStijl3Top}, {kStijl3Top}, {kStijl3Top},
};
// The form tables must match the model's widths: 28 columns for the formula document and 19 for
// the value document.
static_assert(std::size(kTitleFormulaForms) == 28 && std::size(kLineFormulaForms) == 28);
static_assert(std::size(kTitleValueForms) == 19 && std::size(kLineValueForms) == 19);

// The project table shows the stated figures: 19 fields of a title, 17 of a line.
constexpr std::size_t kTableTitleFields = 19;
// The 17 fields stop at Overigenorm, so a line row in the table file has no Overigetotaal or
// Totaal field, while the 19 fields of a title row reach Totaal.
constexpr std::size_t kTableLineFields = 17;

// Columns of the model (zero-based: A = 0).
enum Column : int {
    kCode = 0, kDescription = 1, kQuantity = 2, kUnit = 3, kHourNorm = 4, kHourRate = 5, kHours = 6,
    kWages = 7, kMaterialPrice = 8, kMaterial = 9, kEquipmentPrice = 10, kEquipment = 11,
    kSubcontractPrice = 12, kSubcontract = 13, kProvisionalPrice = 14, kProvisional = 15, kOtherPrice = 16,
    kOther = 17, kTotal = 18, kCalcHours = 19, kCalcWages = 20, kCalcMaterial = 21, kCalcEquipment = 22,
    kCalcSubcontract = 23, kCalcProvisional = 24, kCalcOther = 25, kPerUnit = 26, kShare = 27,
};

}  // namespace

// The jQuery copy beside the program, as a fully encoded file URL; the document falls back to it
// when the CDN copy does not load.
QString DefaultJqueryFallbackUrl()
{
    return QUrl::fromLocalFile(common::CompanionFile(QString::fromLatin1(kJqueryFileName))).toString(QUrl::FullyEncoded);
}

// The scheme and the host come from build_config.h and are joined as string literals.
QString DefaultBaseUrl()
{
    return QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST);
}


// The formulas of the project document, each relative to the row it stands in.
struct ProjectWriters::Formulas {
    std::uint32_t rangeSum[7];     // title: SOM(T..Z over its own rows)
    std::uint32_t itemsSum[7];     // totals row: SOM(T..Z over every item row)
    std::uint32_t rowTotal;        // SOM(H;J;L;N;R) of the row
    std::uint32_t perUnit;         // ALS(C>0;S/C;0)
    std::uint32_t parentShare;     // C of the parent times AB
    std::uint32_t product[7];      // a line's C*E, G*F, C*I, C*K, C*M, C*O, C*Q

    // Each formula is a postfix step list: the operands come first, then an Op with its operand
    // count. Intern returns a number that cells store in place of the formula. rangeSum and
    // itemsSum share the kCalcHours..kCalcOther order, so index i means the same column in both.
    explicit Formulas(PublicationTable& table)
    {
        using formula::Cell;
        using formula::Op;
        const int calcColumns[7] = {kCalcHours, kCalcWages, kCalcMaterial, kCalcEquipment,
                                    kCalcSubcontract, kCalcProvisional, kCalcOther};
        for (int i = 0; i < 7; ++i) {
            rangeSum[i] = table.Intern({formula::Range(calcColumns[i], RowAnchor::OwnFirst, RowAnchor::OwnLast),
                                        Op(FormulaStep::Sum, 1)});
            itemsSum[i] = table.Intern({formula::Range(calcColumns[i], RowAnchor::ItemsFirst, RowAnchor::ItemsEnd),
                                        Op(FormulaStep::Sum, 1)});
        }
        rowTotal = table.Intern({Cell(kWages), Cell(kMaterial), Cell(kEquipment), Cell(kSubcontract), Cell(kOther),
                                 Op(FormulaStep::Sum, 5)});
        // Postfix form of ALS(C>0;S/C;0): C and 0 give C>0, S and C give S/C, then comes 0, and If
        // takes those three operands. A quantity of zero or below yields 0, so there is no
        // division by zero.
        perUnit = table.Intern({Cell(kQuantity), formula::Number(0), Op(FormulaStep::Greater), Cell(kTotal),
                                Cell(kQuantity), Op(FormulaStep::Divide), formula::Number(0), Op(FormulaStep::If, 3)});
        parentShare = table.Intern({Cell(kQuantity, RowAnchor::ParentRow), Cell(kShare), Op(FormulaStep::Multiply)});
        // product[0] is hours (C*E), product[1] is wages (G*F, hours times rate), and
        // product[2..6] are the five price columns. AddLineRow writes them in this order in G..R,
        // between the prices, and again in T..Z.
        const int factors[7][2] = {{kQuantity, kHourNorm},          {kHours, kHourRate},
                                   {kQuantity, kMaterialPrice},     {kQuantity, kEquipmentPrice},
                                   {kQuantity, kSubcontractPrice},  {kQuantity, kProvisionalPrice},
                                   {kQuantity, kOtherPrice}};
        for (int i = 0; i < 7; ++i)
            product[i] = table.Intern({Cell(factors[i][0]), Cell(factors[i][1]), Op(FormulaStep::Multiply)});
    }
};

namespace {

// A row outside the session's rows gives a static empty string, so callers can compare the result
// without a bounds check.
const QString& KindOf(const EstimateSession& session, int row)
{
    static const QString none;
    return row >= 0 && static_cast<size_t>(row) < session.Rows().size()
               ? session.Rows()[static_cast<size_t>(row)].Kind
               : none;
}

// A line's quantity as the model keeps it: exact, and empty for nothing.
QString ExactQuantityText(const ItemRecord& line)
{
    // A zero quantity gives an empty text, which later shows as a blank cell. Any other quantity
    // gives the exact, unrounded decimal with a point.
    const ExactDecimal q = LineQuantity(line.HOEVEELHEID, line.HOEVEELHEID_FACTOR);
    return q.IsZero() ? QString() : q.Text(u".");
}

// The two-decimal quantity of the documents that show values.
QString QuantityShown(QStringView exact)
{
    // An unreadable text and a result of "0,00" both become one space, the blank that the hide
    // script looks for.
    const auto q = ExactDecimal::Read(exact);
    const QString text = q ? q->Grouped(2, u",", u"") : QString();
    if (text == QLatin1StringView("0,00") || text.isEmpty())
        return QStringLiteral(" ");
    return text;
}

// A title total as the pass has it (regional grouped form, "1.234,50"), for a
// document that shows values (`pdf`) or for a spreadsheet-bound table. For the
// table the grouping goes first: replacing its points as NumberShown does
// would give "1,234,50", which no spreadsheet reads as a number.
QString RegionalTotalShown(QStringView total, const RegionalSettings& rs, bool pdf)
{
    // Example for the table, with point grouping and a comma decimal: "1.234,50" loses its points
    // to become "1234,50", the comma stays, and NumberShown converts that text. A thousands
    // separator equal to the decimal one is not removed, since removing it would also remove the
    // decimal mark.
    if (pdf)
        return NumberShown(total.toString(), rs, true);
    QString plain = total.toString();
    if (!rs.thousandsSeparator.isEmpty() && rs.thousandsSeparator != rs.decimalSeparator)
        plain.remove(rs.thousandsSeparator);
    if (!rs.decimalSeparator.isEmpty())
        plain.replace(rs.decimalSeparator, QStringLiteral(","));
    return NumberShown(plain, rs, false);
}

enum class Flattened { ForHtml, ForTable };

// The comma-decimal form of a plain number text (the formula document's and
// the table's), written straight into `out` without a text of its own: most
// cells of a large estimate are such numbers. False, with `out` unchanged,
// for a text that needs the general path (not ASCII, or a character that the
// document escapes or the table flattens).
bool AppendCommaDecimal(std::string& out, QStringView text, Flattened target)
{
    // The zero test matches only "0.00" and "0,00". "0.000" and "0" fall through and are copied as
    // "0,000" and "0". Each point becomes a comma, so "1234.5" is written "1234,5".
    const bool zero = text.size() == 4 && text[0] == u'0' && (text[1] == u'.' || text[1] == u',') &&
                      text[2] == u'0' && text[3] == u'0';
    if (text.isEmpty() || zero) {
        out += ' ';
        return true;
    }
    char buf[64];
    // A text longer than the 64-character buffer takes the general path.
    if (text.size() > qsizetype(sizeof buf))
        return false;
    std::size_t n = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const bool special = target == Flattened::ForHtml ? c == u'&' || c == u'<' || c == u'>'
                                                          : c == u'\t' || c == u'\r' || c == u'\n';
        // The buffer is copied to out only at the end, so a rejected character leaves out
        // unchanged, as the false result promises.
        if (c >= 0x80 || special)
            return false;
        buf[n++] = c == u'.' ? ',' : char(c);
    }
    out.append(buf, n);
    return true;
}

}  // namespace

QString SpreadsheetTitleTotal(const ItemRecord& title, const RegionalSettings& rs, bool forPdf)
{
    return RegionalTotalShown(title.TITEL_TOTAAL_KOSTEN, rs, forPdf);
}

ProjectWriters::ProjectWriters(PublicationOptions options) : options_(std::move(options)) {}

ProjectWriters::NumberMemo& ProjectWriters::Memo(QStringView text, NumberForm form, const RegionalSettings& rs,
                                                 bool pdf)
{
    // Estimates repeat their rates and prices, and the table and the document
    // show every value of a row in turn: remember recent conversions.
    NumberMemo& memo = numbers_[(qHash(text) + std::size_t(form) * 7 + (pdf ? 31 : 0)) % numbers_.size()];
    if (!memo.filled || memo.form != form || memo.pdf != pdf || memo.source != text) {
        memo.source = text.toString();
        memo.form = form;
        memo.pdf = pdf;
        switch (form) {
        case NumberForm::Plain:
            memo.result = NumberShown(memo.source, rs, pdf);
            break;
        case NumberForm::Quantity:
            memo.result = QuantityShown(text);
            break;
        case NumberForm::RegionalTotal:
            memo.result = RegionalTotalShown(text, rs, pdf);
            break;
        }
        // The escaped and flattened forms came from the previous result, so they are dropped and
        // rebuilt on first use.
        memo.html.clear();
        memo.field.clear();
        memo.filled = true;
    }
    return memo;
}

void ProjectWriters::AppendShownHtml(std::string& out, QStringView text, NumberForm form, const RegionalSettings& rs,
                                     bool pdf)
{
    // Plain numbers in formula mode take the fast path. Every other value is converted through the
    // memo, and its escaped form is kept in the slot for reuse.
    if (form == NumberForm::Plain && !pdf && AppendCommaDecimal(out, text, Flattened::ForHtml))
        return;
    NumberMemo& memo = Memo(text, form, rs, pdf);
    if (memo.html.empty())  // a shown form is never empty: at least " "
        AppendEscapedHtml(memo.html, memo.result);
    out += memo.html;
}

void ProjectWriters::AppendShownField(std::string& out, QStringView text, NumberForm form, const RegionalSettings& rs,
                                      bool pdf)
{
    // Same path as AppendShownHtml, but it produces a table field instead of escaped HTML.
    if (form == NumberForm::Plain && !pdf && AppendCommaDecimal(out, text, Flattened::ForTable))
        return;
    NumberMemo& memo = Memo(text, form, rs, pdf);
    if (memo.field.empty())
        AppendTableField(memo.field, memo.result);
    out += memo.field;
}

void ProjectWriters::WriteHeader(const EstimateSession& session)
{
    // With no header file configured, no header page is written. An empty base URL falls back to
    // DefaultBaseUrl.
    if (options_.headerFile.isEmpty())
        return;
    const QString base = options_.baseUrl.isEmpty() ? DefaultBaseUrl() : options_.baseUrl;
    WriteWholeFile(options_.headerFile, PageHeaderDocument(session.ProjectInfo(), base));
}

void ProjectWriters::WriteFooter()
{
    if (options_.footerFile.isEmpty())
        return;
    // An empty credit text falls back to the program's own credit line.
    const QString credit = options_.creditText.isEmpty() ? DefaultCreditText() : options_.creditText;
    WriteWholeFile(options_.footerFile, PageFooterDocument(credit));
}

// Drops both the model and the formulas. With formulas_ empty, the next ItemRow or WriteHtmlHeader
// rebuilds the heading rows.
void ProjectWriters::ReleaseTable()
{
    table_ = PublicationTable();
    formulas_.reset();
}

void ProjectWriters::WriteTableLine(const QString& line)
{
    WriteTableLine(line.toStdString());
}

void ProjectWriters::WriteTableLine(std::string_view line)
{
    // A line goes to the table file when files are written, and also to tableText_ with CRLF line
    // ends when that is set. With neither, the line is dropped.
    if (options_.writeFiles)
        csv_.WriteUtf8Line(line);
    if (tableText_) {
        *tableText_ += QString::fromUtf8(line.data(), qsizetype(line.size()));
        *tableText_ += QLatin1StringView("\r\n");
    }
}

void ProjectWriters::AddHeadingRows(const EstimateSession& session)
{
    table_ = PublicationTable();
    // The formula numbers belong to this table_, so the table and formulas_ are always replaced
    // together.
    formulas_ = std::make_shared<const Formulas>(table_);
    const Formulas& f = *formulas_;
    // Rows are summed up to the open end of this pass: its rows are laid out
    // already, so a document beyond the usual end still adds up.
    table_.SetItemsEnd(ranges_.EndRow());
    // Room for the heading rows plus every item row is reserved only when the whole table is kept.
    if (options_.keepTable)
        table_.Reserve(ranges_.RowCount() + kFirstItemRow - 1);

    table_.BeginRow(PublicationRowKind::Heading, 1);
    // Element estimates get the 28th column, Hoev/eenh; other estimates stop at 27.
    const int columns = session.IsElement() ? 28 : 27;
    for (int i = 0; i < columns; ++i)
        table_.AddText(QString::fromLatin1(kColumnHeaders[i]));

    table_.BeginRow(PublicationRowKind::Totals, 2);
    table_.AddText(u" ");
    table_.AddText(u"Project totalen");
    // Columns C..F of the totals row stay empty. From G on, the seven sums go to G, H, J, L, N, P
    // and R, the row total goes to S, and the columns between them stay empty.
    for (int col = kQuantity; col < kHours; ++col)
        table_.AddEmpty();
    const int sums[] = {kHours, kWages, kMaterial, kEquipment, kSubcontract, kProvisional, kOther};
    for (int i = 0, col = kHours; col <= kTotal; ++col) {
        if (i < 7 && col == sums[i])
            table_.AddFormula(f.itemsSum[i++]);
        else if (col == kTotal)
            table_.AddFormula(f.rowTotal);
        else
            table_.AddEmpty();
    }
}

void ProjectWriters::WriteCsvHeader(const EstimateSession& session)
{
    // Laid out from the document this pass has just opened, not from the rows
    // the previous pass left behind (the file may have changed on disk since),
    // and before anything is written: the ranges look ahead of the row being
    // written, and an estimate too large for its destination is refused
    // before a single file is made.
    ranges_.Prepare(RowOutline(session.EstimateElement()));
    // The sheet's row count is the item rows plus the rows above the first item row. A maxRows of
    // zero means no limit.
    const std::size_t rows = ranges_.RowCount() + kFirstItemRow - 1;
    if (options_.maxRows > 0 && rows > options_.maxRows)
        throw DocumentWriteError(QStringLiteral("Het project heeft %1 rijen; een werkblad kan er niet meer dan %2 bevatten.")
                                     .arg(rows)
                                     .arg(options_.maxRows)
                                     .toStdString());
    AddHeadingRows(session);
    // The model rows are already built at this point, so later ItemRow calls work even when
    // nothing is written.
    if (!options_.writeFiles && !tableText_)
        return;
    const ProjectData& p = session.ProjectInfo();
    const RegionalSettings& rs = session.Settings();
    const bool pdf = options_.forPdf;
    // Clears the number memo, whose keys leave out the regional settings of this session.
    numbers_.fill({});
    if (options_.writeFiles)
        csv_.Create(options_.csvFile);
    WriteTableLine(L(kCsvHeader));
    // Puts the project values in their columns: wages in H, material in J, equipment in L,
    // subcontract in N, other in R, and the total of those five in S. G (hours) and P
    // (provisional) stay empty.
    QString line = QStringLiteral("\tProject totalen\t\t\t\t\t\t");
    AppendTableField(line, Shown(p.LOONKOSTEN, NumberForm::Plain, rs, pdf));
    line += L("\t\t");
    AppendTableField(line, Shown(p.MATERIAALKOSTEN, NumberForm::Plain, rs, pdf));
    line += L("\t\t");
    AppendTableField(line, Shown(p.MATERIEELKOSTEN, NumberForm::Plain, rs, pdf));
    line += L("\t\t");
    AppendTableField(line, Shown(p.ONDERAANNEMING, NumberForm::Plain, rs, pdf));
    line += L("\t\t\t\t");
    AppendTableField(line, Shown(p.OVERIGE_KOSTEN, NumberForm::Plain, rs, pdf));
    line += L("\t");
    // The total is written with at most four decimals and no grouping, unlike the other fields,
    // which go through Shown.
    line += ShortNumber(ProjectTotal(p), rs);
    WriteTableLine(line);
}

// Builds a model row only when the table's last row does not already have this row number, so a
// second writer asking for the same row reuses it. The heading rows are built first if no header
// has done so. Without keepTable, the earlier rows are cleared before a new one is added.
const PublicationTable::Row& ProjectWriters::ItemRow(const EstimateSession& session, const ItemRecord& data,
                                                     bool isTitle, int row)
{
    if (!formulas_)
        AddHeadingRows(session);
    if (table_.RowCount() == 0 || table_.RowAt(table_.RowCount() - 1).number != row) {
        if (!options_.keepTable)
            table_.Clear();
        if (isTitle)
            AddTitleRow(session, data, row);
        else
            AddLineRow(session, data, row);
    }
    return table_.RowAt(table_.RowCount() - 1);
}

void ProjectWriters::AddTitleRow(const EstimateSession& session, const ItemRecord& d, int r)
{
    const Formulas& f = *formulas_;
    const RowPlace place = ranges_.Place(r);
    const int first = ranges_.FirstRow(r);
    const int last = ranges_.LastRow(r);
    const bool element = session.IsElement();
    // parent > 0 is read below as having an enclosing title whose quantity can be multiplied.
    const int parent = ranges_.Parent(r);
    table_.BeginRow(PublicationRowKind::Title, r, place.level, first, last, parent);
    table_.AddText(CellSafeText(d.TITEL_CODE));
    table_.AddText(CellSafeText(d.TITEL_OMSCHRIJVING));

    // A deeper element multiplies its parent's quantity: the title whose
    // bundling holds it, not merely the title before it, which may be an
    // elder sister or one of her children.
    if (!element || KindOf(session, r) == L("Titel1"))
        table_.AddNumber(d.TITEL_TERUGDEEL_HOEVEELHEID);
    else if (elementShares && parent > 0)
        table_.AddFormulaShown(f.parentShare, d.TITEL_TERUGDEEL_HOEVEELHEID);
    else if (elementShares)
        table_.AddNumber(d.TITEL_TERUGDEEL_HOEVEELHEID);
    else
        table_.AddNumberShown(d.TITEL_DOORREKEN_HOEVEELHEID, d.TITEL_TERUGDEEL_HOEVEELHEID);

    table_.AddText(d.TITEL_EENHEID);
    table_.AddEmpty();
    table_.AddEmpty();
    // The stated totals for hours, wages, material, equipment, subcontract and other. The
    // provisional slot is null, so its sum has no shown value and writes its empty form in PDF
    // mode.
    const QString* stated[7] = {&d.TITEL_UREN, &d.TITEL_LOONKOSTEN, &d.TITEL_MATERIAALKOSTEN,
                                &d.TITEL_MATERIEELKOSTEN, &d.TITEL_ONDERAANNEMING, nullptr, &d.TITEL_OVERIGE_KOSTEN};
    for (int i = 0; i < 7; ++i) {
        // From material on, an empty price column comes before each sum, which puts the sums in G,
        // H, J, L, N, P and R, as in the totals row.
        if (i > 1)
            table_.AddEmpty();
        if (stated[i])
            table_.AddFormulaShown(f.rangeSum[i], *stated[i]);
        else
            table_.AddFormula(f.rangeSum[i]);
    }
    // The total column S shows the title's regional total text, converted as a regional total.
    table_.AddFormulaShown(f.rowTotal, d.TITEL_TOTAAL_KOSTEN, NumberForm::RegionalTotal);
    for (int col = kCalcHours; col <= kCalcOther; ++col)
        table_.AddEmpty();
    table_.AddFormula(f.perUnit);
    // The last column holds the divide quantity for elements and the pass-through quantity
    // otherwise.
    table_.AddNumber(element ? d.TITEL_TERUGDEEL_HOEVEELHEID : d.TITEL_DOORREKEN_HOEVEELHEID);
    table_.SetComment(d.TITEL_COMMENTAAR);

    // Only a formula pass records title ranges and element state; a PDF pass leaves written_,
    // lastElementTitleRow and elementShares as they were.
    if (!options_.forPdf) {
        if (written_.size() <= static_cast<size_t>(r))
            written_.resize(static_cast<size_t>(r) + 1);
        written_[static_cast<size_t>(r)] = Range{first, last};
        if (element) {
            lastElementTitleRow = r;
            QString divide = d.TITEL_TERUGDEEL_HOEVEELHEID;
            // A divide quantity of exactly zero, written "0.00000" or "0,00000", turns shares off
            // for the titles that follow.
            if (divide.replace(u'.', u',') == L("0,00000"))
                elementShares = false;
        }
    }
}

void ProjectWriters::AddLineRow(const EstimateSession& session, const ItemRecord& d, int r)
{
    const Formulas& f = *formulas_;
    const bool element = session.IsElement();
    // A line multiplies the quantity of the title it stands in; a line
    // outside every title of this pass has nothing to multiply and keeps
    // its own quantity.
    const int parent = ranges_.Parent(r);
    // Line rows have level 0 and no range of their own; only the parent row is recorded.
    table_.BeginRow(PublicationRowKind::Line, r, 0, 0, 0, parent);
    table_.AddText(CellSafeText(d.CODE));
    table_.AddText(CellSafeText(d.OMSCHRIJVING));
    // The workbook computes with the exact quantity; the documents that show
    // values round it.
    const QString exact = ExactQuantityText(d);
    // An element line inside a title gets C as the parent's C times its AB, and shows its exact
    // quantity. The same exact quantity fills AB at the end of the row.
    if (element && parent > 0)
        table_.AddFormulaShown(f.parentShare, exact, NumberForm::Quantity);
    else
        table_.AddNumber(exact, NumberForm::Quantity);
    table_.AddText(d.HOEVEELHEID_EENHEID);
    table_.AddNumber(d.UUR_NORM);
    table_.AddNumber(d.UUR_TARIEF);
    // G is hours (C*E) and H is wages (G*F). Price and product pairs follow in I..R.
    table_.AddFormula(f.product[0]);
    table_.AddFormula(f.product[1]);
    const QString* prices[5] = {&d.MATERIAALPRIJS, &d.MATERIEELPRIJS, &d.ONDERAANNEMINGSPRIJS, &d.STELPOST,
                                &d.OVERIGE_KOSTEN};
    for (int i = 0; i < 5; ++i) {
        table_.AddNumber(*prices[i]);
        table_.AddFormula(f.product[2 + i]);
    }
    // S sums H, J, L, N and R; the provisional total in P is not part of the row total.
    table_.AddFormula(f.rowTotal);
    // T..Z repeat the seven products, so the sums over T..Z in the title and totals rows add up
    // the line values.
    for (int i = 0; i < 7; ++i)
        table_.AddFormula(f.product[i]);
    table_.AddFormula(f.perUnit);
    // Only element estimates get the AB column; other line rows end after AA.
    if (element)
        table_.AddNumber(exact, NumberForm::Quantity);
}

void ProjectWriters::WriteCsvLine(const EstimateSession& session, const ItemRecord& d, bool isTitle)
{
    // Uses rowNumber_ + 1 without advancing it. WriteHtmlLine advances rowNumber_ and then asks
    // for that same number, so writing a record to the table file first and then to the document
    // shares one model row.
    const PublicationTable::Row& row = ItemRow(session, d, isTitle, rowNumber_ + 1);
    if (!options_.writeFiles && !tableText_)
        return;
    const RegionalSettings& rs = session.Settings();
    const bool pdf = options_.forPdf;
    const auto cells = table_.Cells(table_.RowCount() - 1);
    const std::size_t fields = std::min(cells.size(), row.kind == PublicationRowKind::Title ? kTableTitleFields
                                                                                               : kTableLineFields);
    std::string& line = tableLine_;
    line.clear();
    for (std::size_t col = 0; col < fields; ++col) {
        if (col > 0)
            line += '\t';
        const PublicationTable::Cell& cell = cells[col];
        switch (cell.kind) {
        case CellKind::Empty:
            break;
        case CellKind::Text:
            AppendTableField(line, table_.Text(cell.value));
            break;
        case CellKind::Number:
        case CellKind::Formula:
            if (cell.shown != PublicationTable::kNoText)
                AppendShownField(line, table_.Text(cell.shown), cell.form, rs, pdf);
            break;
        }
    }
    WriteTableLine(line);
}

void ProjectWriters::WriteHtmlHeader(const EstimateSession& session)
{
    // Resets the row numbering, the title ranges and the memo for a new pass. Without writeFiles,
    // only the counters are set, so the next row is still 3.
    rowNumber_ = 0;
    written_.clear();
    numbers_.fill({});
    if (!formulas_)
        AddHeadingRows(session);
    if (!options_.writeFiles) {
        rowNumber_ = 2;
        return;
    }
    WriteHeader(session);
    WriteFooter();

    html_.Create(options_.htmlFile);
    html_.WriteLine(kXhtmlDoctype);
    html_.WriteLine(kXhtmlStart);
    html_.WriteLine("<head>");
    html_.WriteLine("<title>Weergave van CUF bestand</title>");
    html_.WriteLine(QStringLiteral("<script type=\"text/javascript\" src=\"%1\"></script>").arg(L(kJqueryCdnUrl)));
    // Offline the CDN copy does not load; the copy shipped with the program does.
    QString fallback = options_.jqueryFallbackUrl.isEmpty() ? DefaultJqueryFallbackUrl() : options_.jqueryFallbackUrl;
    // Backslashes and single quotes are percent-encoded because the address sits inside a
    // single-quoted JavaScript string passed to document.write; EscapeHtml then prepares it for
    // the attribute.
    fallback.replace(u'\\', QLatin1StringView("%5C")).replace(u'\'', QLatin1StringView("%27"));
    html_.WriteLine(QStringLiteral("<script type=\"text/javascript\">window.jQuery || document.write('<script "
                                   "type=\"text/javascript\" src=\"%1\"><\\/script>');</script>")
                        .arg(EscapeHtml(fallback)));
    html_.WriteLine("<script type=\"text/javascript\">");
    for (const char* line : kColumnScript)
        html_.WriteLine(line);
    html_.WriteLine("</script>");
    html_.WriteLine("<style type=\"text/css\">");
    html_.WriteLine("<!--");
    for (const char* line : kDocumentStyles)
        html_.WriteLine(line);
    html_.WriteLine("-->");
    html_.WriteLine("</style>");
    html_.WriteLine("</head>");
    html_.WriteLine("<body topmargin=\"0\" >");
    html_.WriteLine("<table id=\"CUF\">");
    html_.WriteLine("<thead>");

    // Row 1: the column headers.
    if (options_.commentLayout) {
        // The comment layout has just three columns: code, description and comment.
        html_.WriteLine(kHeaderRowComments);
    } else {
        QString row = QStringLiteral("<tr>");
        const int columns = session.IsElement() ? 28 : 27;
        for (int i = 0; i < columns; ++i) {
            const QLatin1StringView header(kColumnHeaders[i]);
            // Code, description and unit get left-aligned headers; every other column gets a
            // right-aligned one.
            const bool left = i == 0 || i == 1 || i == 3;
            row += L("<th class=\"");
            row += L(left ? "th1" : "th4");
            row += L("\"><span>");
            row += header;
            row += L("</span></th>");
        }
        row += L("</tr>");
        html_.WriteLine(row);
    }

    // Row 2: the project totals.
    if (options_.commentLayout) {
        html_.WriteLine(kTotalsRowComments);
    } else if (!options_.forPdf) {
        // In formula mode the totals row sums from row 3 to ItemsEnd, the open end row set in
        // AddHeadingRows.
        html_.WriteLine(QString::fromLatin1(kTotalsRowFormulas).arg(table_.ItemsEnd()));
    } else {
        // PDF mode shows the stated project values: hours in G; wages, material and equipment each
        // followed by an empty cell; subcontract; three empty cells; other; and the grouped total
        // of the five costs. A zero total shows as one space.
        const ProjectData& p = session.ProjectInfo();
        const RegionalSettings& rs = session.Settings();
        QString row = L(kTotalsRowValuesStart);
        AppendEscapedHtml(row, Shown(p.UREN, NumberForm::Plain, rs, true));
        row += L("</span></th>");
        const QString* costs[] = {&p.LOONKOSTEN, &p.MATERIAALKOSTEN, &p.MATERIEELKOSTEN};
        for (const QString* cost : costs) {
            row += L("<th class=\"th2\"><span>");
            AppendEscapedHtml(row, Shown(*cost, NumberForm::Plain, rs, true));
            row += L("</span></th>");
            row += L("<th class=\"th2\"><span> </span>");
        }
        row += L("<th class=\"th2\"><span>");
        AppendEscapedHtml(row, Shown(p.ONDERAANNEMING, NumberForm::Plain, rs, true));
        row += L("</span></th>");
        for (int i = 0; i < 3; ++i)
            row += L("<th class=\"th2\"><span> </span>");
        row += L("<th class=\"th2\"><span>");
        AppendEscapedHtml(row, Shown(p.OVERIGE_KOSTEN, NumberForm::Plain, rs, true));
        row += L("</span></th>");
        QString total = FormatGrouped(ProjectTotal(p), 2, session.Settings());
        if (total == L("0,00") || total.isEmpty())
            total = QStringLiteral(" ");
        row += L("<th class=\"th2\"><span>") + EscapeHtml(total) + L("</span></th>");
        for (int i = 0; i < 6; ++i)
            row += L("<th class=\"th4\"><span></span>");
        row += L("</tr>");
        html_.WriteLine(row);
    }
    // The next row written is row 3, just below the totals row.
    rowNumber_ = 2;

    html_.WriteLine("</thead>");
    html_.WriteLine("<tbody>");
}

void ProjectWriters::WriteHtmlLine(const EstimateSession& session, const ItemRecord& record, bool isTitle)
{
    ++rowNumber_;
    // The model row is built even when no files are written, so the title ranges in written_ stay
    // complete.
    const PublicationTable::Row& row = ItemRow(session, record, isTitle, rowNumber_);
    if (!options_.writeFiles)
        return;
    const auto cells = table_.Cells(table_.RowCount() - 1);
    const bool title = row.kind == PublicationRowKind::Title;
    const RegionalSettings& rs = session.Settings();
    std::string& out = row_;
    out.clear();
    out += "<tr>";

    // Writes only code, description and, for a title, its escaped comment; a line gets a single
    // right-aligned space in the third cell.
    if (options_.commentLayout) {
        // Code, description and the title's comment.
        const CellForm& textForm = title ? kTitleFormulaForms[0] : kLineFormulaForms[0];
        for (int col : {kCode, kDescription}) {
            out += textForm.opening;
            AppendEscapedHtml(out, table_.Text(cells[std::size_t(col)].value));
            out += "</span></td>";
        }
        if (title) {
            out += kComment;
            QString comment = EscapeHtml(table_.Text(row.comment));
            comment.replace(QLatin1StringView("\n\r"), QLatin1StringView("<BR>"));
            AppendUtf8(out, comment);
        } else {
            out += kStijl3Top;
            out += ' ';
        }
        out += "</span></td></tr>";
        html_.WriteUtf8Line(out);
        return;
    }

    // PDF mode uses the 19 value forms, so only columns A..S appear; formula mode uses the 28
    // formula forms.
    const bool values = options_.forPdf;
    const std::span<const CellForm> forms =
        values ? std::span<const CellForm>(title ? kTitleValueForms : kLineValueForms)
               : std::span<const CellForm>(title ? kTitleFormulaForms : kLineFormulaForms);
    // The width is the shorter of forms and cells. A line row of a non-element estimate has 27
    // cells, so it writes 27 cells in formula mode.
    const std::size_t width = std::min(forms.size(), cells.size());
    for (std::size_t col = 0; col < width; ++col) {
        const CellForm& form = forms[col];
        const PublicationTable::Cell& cell = cells[col];
        out += form.opening;
        switch (cell.kind) {
        case CellKind::Empty:
            out += form.empty;
            break;
        case CellKind::Text: {
            const QStringView text = table_.Text(cell.value);
            if (text.isEmpty())
                out += form.empty;
            else
                AppendEscapedHtml(out, text);
            break;
        }
        // Value mode writes the shown text in the cell's own form; formula mode writes the stored
        // value as a plain number.
        case CellKind::Number:
            if (values)
                AppendShownHtml(out, table_.Text(cell.shown), cell.form, rs, true);
            else
                AppendShownHtml(out, table_.Text(cell.value), NumberForm::Plain, rs, false);
            break;
        case CellKind::Formula:
            if (values) {
                // A formula without a shown value writes the form's empty text.
                if (cell.shown == PublicationTable::kNoText)
                    out += form.empty;
                else
                    AppendShownHtml(out, table_.Text(cell.shown), cell.form, rs, true);
            } else {
                // Formula mode writes '=' followed by the formula in Dutch notation, worked out
                // for this row.
                out += '=';
                table_.AppendFormulaText(out, row, cell.value, FormulaNotation::Dutch);
                if (form.spaceAfterFormula)
                    out += ' ';
            }
            break;
        }
        out += "</span></td>";
    }
    out += "</tr>";
    html_.WriteUtf8Line(out);
}

ProjectWriters::Range ProjectWriters::TitleRange(int row) const
{
    // A row outside written_, or a title never written by a formula pass, gives a default Range.
    return row >= 0 && static_cast<size_t>(row) < written_.size() ? written_[static_cast<size_t>(row)] : Range{};
}

void ProjectWriters::WriteHtmlEnd(const EstimateSession&)
{
    // Without writeFiles nothing was opened, so nothing is closed.
    if (!options_.writeFiles)
        return;
    html_.WriteLine("</tbody>");
    html_.WriteLine("</table>");
    html_.WriteLine("</body>");
    html_.WriteLine("</html>");
    html_.Close();
    // The table has no end call of its own; the pass is over here.
    csv_.Close();
}

// Gives up both output files, used when a pass throws before they are closed.
void ProjectWriters::Abandon()
{
    html_.Abandon();
    csv_.Abandon();
}

}  // namespace ramiqo
