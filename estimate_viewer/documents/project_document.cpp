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

constexpr char kTotalsRowValuesStart[] =
    "<tr><th class=\"th3\"><span> </span></th><th class=\"th3\"><span>Project totalen</span></th>"
    "<th class=\"th2\"><span> </span></th><th class=\"th3\"><span> </span></th>"
    "<th class=\"th2\"><span> </span></th><th class=\"th2\"><span> </span></th>"
    "<th class=\"th2\"><span>";
constexpr char kTotalsRowComments[] =
    "<tr><th class=\"th3\"><span> </span></th><th class=\"th3\"><span>Project totalen</span></th>"
    "<th class=\"th2\"><span> </span></th></tr>";
constexpr char kHeaderRowComments[] =
    "<tr><th class=\"th1\"><span>Code</span></th><th class=\"th1\"><span>Omschrijving</span></th>"
    "<th class=\"th1\"><span>Commentaar</span></th></tr>";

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
long double ProjectTotal(const stProjectInfo& p)
{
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

QString Unit(const QString& unit)
{
    return unit.isEmpty() ? QStringLiteral(" ") : unit;
}

QString CommentText(const QString& comment)
{
    QString text = EscapeHtml(comment);
    text.replace(QLatin1StringView("\n\r"), QLatin1StringView("<BR>"));
    return text;
}

// Cell forms of the document rows.
void TitleFirst(QString& row, QStringView v)
{
    row += L("<tr><td class=\"Stijl2\"><span>");
    AppendEscapedHtml(row, v);
    row += L("</span></td>");
}
void TitleText(QString& row, QStringView v)
{
    row += L("<td class=\"Stijl2\"><span>");
    AppendEscapedHtml(row, v);
    row += L("</span></td>");
}
void TitleNumber(QString& row, QStringView v)
{
    row += L("<td class=\"Stijl4\"><span>");
    AppendEscapedHtml(row, v);
    row += L("</span></td>");
}
void TitleBlank(QString& row)
{
    row += L("<td class=\"Stijl4\"><span> </span></td>");
}
void TitleRangeSum(QString& row, char column, const QString& first, const QString& last)
{
    row += L("<td class=\"Stijl4\" valign=\"top\"><span>=SOM(");
    row += QLatin1Char(column);
    row += first;
    row += QLatin1Char(':');
    row += QLatin1Char(column);
    row += last;
    row += L(") </span></td>");
}
void Total(QString& row, const char* opening, const QString& r)
{
    row += L(opening);
    row += L("=SOM(H");
    row += r;
    row += L(";J");
    row += r;
    row += L(";L");
    row += r;
    row += L(";N");
    row += r;
    row += L(";R");
    row += r;
    row += L(")</span></td>");
}
void PerUnit(QString& row, const char* opening, const QString& r)
{
    row += L(opening);
    row += L("=ALS(C");
    row += r;
    row += L(">0;S");
    row += r;
    row += L("/C");
    row += r;
    row += L(";0) </span></td>");
}
void LineFirst(QString& row, QStringView v)
{
    row += L("<tr><td class=\"Stijl1\" valign=\"top\"><span>");
    AppendEscapedHtml(row, v);
    row += L("</span></td>");
}
void LineText(QString& row, QStringView v)
{
    row += L("<td class=\"Stijl1\" valign=\"top\"><span>");
    AppendEscapedHtml(row, v);
    row += L("</span></td>");
}
void LineNumber(QString& row, QStringView v)
{
    row += L("<td class=\"Stijl3\" valign=\"top\"><span>");
    AppendEscapedHtml(row, v);
    row += L("</span></td>");
}
void LineBlank(QString& row)
{
    row += L("<td class=\"Stijl3\" valign=\"top\"><span> </span></td>");
}
void LineVoid(QString& row)
{
    row += L("<td class=\"Stijl3\" valign=\"top\"><span></span></td>");
}
void LineProduct(QString& row, const char* x, const char* y, const QString& r)
{
    row += L("<td class=\"Stijl3\" valign=\"top\"><span>=");
    row += L(x);
    row += r;
    row += QLatin1Char('*');
    row += L(y);
    row += r;
    row += L(" </span></td>");
}
void ElementQuantity(QString& row, const QString& t, const QString& r)
{
    row += L("<td class=\"Stijl3\" valign=\"top\"><span>=C");
    row += t;
    row += L("*AB");
    row += r;
    row += L("</span></td>");
}
constexpr char kTitleOpening[] = "<td class=\"Stijl4\"><span>";
constexpr char kLineTotalOpening[] = "<td class=\"Stijl3\"><span>";
constexpr char kLinePerUnitOpening[] = "<td class=\"Stijl3\" valign=\"top\"><span>";

const QString& KindOf(const EstimateSession& session, int row)
{
    static const QString none;
    return row >= 0 && static_cast<size_t>(row) < session._NodeLines.size()
               ? session._NodeLines[static_cast<size_t>(row)].Kind
               : none;
}

void AppendCsvField(QString& line, const QString& field)
{
    AppendTableField(line, field);
    line += QLatin1Char('\t');
}

}  // namespace

QString DefaultJqueryFallbackUrl()
{
    return QUrl::fromLocalFile(common::CompanionFile(QString::fromLatin1(kJqueryFileName))).toString(QUrl::FullyEncoded);
}

QString DefaultBaseUrl()
{
    return QStringLiteral(VENDOR_SCHEME "://" VENDOR_HOST);
}

QString SpreadsheetTitleTotal(const stClassInfo& title, const RegionalSettings& rs, bool DoPdf)
{
    if (DoPdf)
        return SetNumber(title.TITEL_TOTAAL_KOSTEN, rs, true);
    QString plain = title.TITEL_TOTAAL_KOSTEN;
    if (!rs.thousandsSeparator.isEmpty() && rs.thousandsSeparator != rs.decimalSeparator)
        plain.remove(rs.thousandsSeparator);
    if (!rs.decimalSeparator.isEmpty())
        plain.replace(rs.decimalSeparator, QStringLiteral(","));
    return SetNumber(plain, rs, false);
}

ProjectWriters::ProjectWriters(PublicationOptions options) : options_(std::move(options)) {}

QString ProjectWriters::Number(const EstimateSession& session, const QString& text)
{
    // Estimates repeat their rates and prices, and the table and the document
    // convert every value of a row in turn: remember recent conversions.
    NumberMemo& memo = numbers_[qHash(text) % numbers_.size()];
    if (!memo.filled || memo.source != text) {
        memo.source = text;
        memo.result = SetNumber(text, session.Settings, options_.DoPdf);
        memo.filled = true;
    }
    return memo.result;
}

void ProjectWriters::WriteHeader(const EstimateSession& session)
{
    if (options_.headerFile.isEmpty())
        return;
    const QString base = options_.baseUrl.isEmpty() ? DefaultBaseUrl() : options_.baseUrl;
    WriteWholeFile(options_.headerFile, PageHeaderDocument(session._ProjectInfo, base));
}

void ProjectWriters::WriteFooter()
{
    if (options_.footerFile.isEmpty())
        return;
    const QString credit = options_.creditText.isEmpty() ? DefaultCreditText() : options_.creditText;
    WriteWholeFile(options_.footerFile, PageFooterDocument(credit));
}

void ProjectWriters::WriteCsvHeader(const EstimateSession& session)
{
    // Laid out from the document this pass has just opened, not from the rows
    // the previous pass left behind (the file may have changed on disk since),
    // and before anything is written: the ranges look ahead of the row being
    // written, and an estimate too large for its destination is refused
    // before a single file is made.
    ranges_.Prepare(RowOutline(session._Begroting));
    const std::size_t rows = ranges_.RowCount() + kFirstItemRow - 1;
    if (options_.maxRows > 0 && rows > options_.maxRows)
        throw DocumentWriteError(QStringLiteral("Het project heeft %1 rijen; een werkblad kan er niet meer dan %2 bevatten.")
                                     .arg(rows)
                                     .arg(options_.maxRows)
                                     .toStdString());
    const stProjectInfo& p = session._ProjectInfo;
    const RegionalSettings& rs = session.Settings;
    numbers_.fill({});
    csv_.Create(options_.csvFile);
    csv_.WriteLine(L(kCsvHeader));
    QString line = QStringLiteral("\tProject totalen\t\t\t\t\t\t");
    AppendTableField(line, Number(session, p.LOONKOSTEN));
    line += L("\t\t");
    AppendTableField(line, Number(session, p.MATERIAALKOSTEN));
    line += L("\t\t");
    AppendTableField(line, Number(session, p.MATERIEELKOSTEN));
    line += L("\t\t");
    AppendTableField(line, Number(session, p.ONDERAANNEMING));
    line += L("\t\t\t\t");
    AppendTableField(line, Number(session, p.OVERIGE_KOSTEN));
    line += L("\t");
    line += ShortNumber(ProjectTotal(p), rs);
    csv_.WriteLine(line);
}

QString ProjectWriters::ExactQuantity(const stClassInfo& line)
{
    const ExactDecimal q = LineQuantity(line.HOEVEELHEID, line.HOEVEELHEID_FACTOR);
    return q.IsZero() ? QStringLiteral(" ") : q.Text(u",");
}

const QString& ProjectWriters::Quantity(const stClassInfo& line)
{
    // The table and the document ask for the same line's quantity in turn.
    if (!quantityOf_ || quantityOf_->first != line.HOEVEELHEID || quantityOf_->second != line.HOEVEELHEID_FACTOR) {
        quantityOf_.emplace(line.HOEVEELHEID, line.HOEVEELHEID_FACTOR);
        quantity_ = SetHoev(line.HOEVEELHEID, line.HOEVEELHEID_FACTOR);
    }
    return quantity_;
}

void ProjectWriters::WriteCsvLine(const EstimateSession& session, const stClassInfo& d, bool IsTitel)
{
    const RegionalSettings& rs = session.Settings;
    const bool pdf = options_.DoPdf;
    QString line;
    if (IsTitel) {
        AppendCsvField(line, SetText(d.TITEL_CODE));
        AppendCsvField(line, SetText(d.TITEL_OMSCHRIJVING));
        AppendCsvField(line, Number(session, d.TITEL_TERUGDEEL_HOEVEELHEID));
        AppendCsvField(line, d.TITEL_EENHEID);
        line += L("\t\t");
        AppendCsvField(line, Number(session, d.TITEL_UREN));
        AppendCsvField(line, Number(session, d.TITEL_LOONKOSTEN));
        line += QLatin1Char('\t');
        AppendCsvField(line, Number(session, d.TITEL_MATERIAALKOSTEN));
        line += QLatin1Char('\t');
        AppendCsvField(line, Number(session, d.TITEL_MATERIEELKOSTEN));
        line += QLatin1Char('\t');
        AppendCsvField(line, Number(session, d.TITEL_ONDERAANNEMING));
        line += L("\t\t\t");
        AppendCsvField(line, Number(session, d.TITEL_OVERIGE_KOSTEN));
        AppendTableField(line, SpreadsheetTitleTotal(d, rs, pdf));
    } else {
        AppendCsvField(line, SetText(d.CODE));
        AppendCsvField(line, SetText(d.OMSCHRIJVING));
        AppendCsvField(line, Quantity(d));
        AppendCsvField(line, d.HOEVEELHEID_EENHEID);
        AppendCsvField(line, Number(session, d.UUR_NORM));
        AppendCsvField(line, Number(session, d.UUR_TARIEF));
        line += L("\t\t");
        AppendCsvField(line, Number(session, d.MATERIAALPRIJS));
        line += QLatin1Char('\t');
        AppendCsvField(line, Number(session, d.MATERIEELPRIJS));
        line += QLatin1Char('\t');
        AppendCsvField(line, Number(session, d.ONDERAANNEMINGSPRIJS));
        line += QLatin1Char('\t');
        AppendCsvField(line, Number(session, d.STELPOST));
        line += QLatin1Char('\t');
        AppendTableField(line, Number(session, d.OVERIGE_KOSTEN));
    }
    csv_.WriteLine(line);
}

void ProjectWriters::WriteHtmlHeader(const EstimateSession& session)
{
    WriteHeader(session);
    WriteFooter();

    _ExcelRowNr = 0;
    written_.clear();
    numbers_.fill({});

    html_.Create(options_.htmlFile);
    html_.WriteLine(kXhtmlDoctype);
    html_.WriteLine(kXhtmlStart);
    html_.WriteLine("<head>");
    html_.WriteLine("<title>Weergave van CUF bestand</title>");
    html_.WriteLine(QStringLiteral("<script type=\"text/javascript\" src=\"%1\"></script>").arg(L(kJqueryCdnUrl)));
    // Offline the CDN copy does not load; the copy shipped with the program does.
    QString fallback = options_.jqueryFallbackUrl.isEmpty() ? DefaultJqueryFallbackUrl() : options_.jqueryFallbackUrl;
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
    if (options_.DovUser) {
        html_.WriteLine(kHeaderRowComments);
    } else {
        QString row = QStringLiteral("<tr>");
        const int columns = session.IsElement ? 28 : 27;
        for (int i = 0; i < columns; ++i) {
            const QLatin1StringView header(kColumnHeaders[i]);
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
    if (options_.DovUser) {
        html_.WriteLine(kTotalsRowComments);
    } else if (!options_.DoPdf) {
        // Rows are summed up to the open end of this pass: its rows are laid
        // out already, so a document beyond the usual end still adds up.
        html_.WriteLine(QString::fromLatin1(kTotalsRowFormulas).arg(ranges_.EndRow()));
    } else {
        const stProjectInfo& p = session._ProjectInfo;
        QString row = L(kTotalsRowValuesStart);
        AppendEscapedHtml(row, Number(session, p.UREN));
        row += L("</span></th>");
        const QString* costs[] = {&p.LOONKOSTEN, &p.MATERIAALKOSTEN, &p.MATERIEELKOSTEN};
        for (const QString* cost : costs) {
            row += L("<th class=\"th2\"><span>");
            AppendEscapedHtml(row, Number(session, *cost));
            row += L("</span></th>");
            row += L("<th class=\"th2\"><span> </span>");
        }
        row += L("<th class=\"th2\"><span>");
        AppendEscapedHtml(row, Number(session, p.ONDERAANNEMING));
        row += L("</span></th>");
        for (int i = 0; i < 3; ++i)
            row += L("<th class=\"th2\"><span> </span>");
        row += L("<th class=\"th2\"><span>");
        AppendEscapedHtml(row, Number(session, p.OVERIGE_KOSTEN));
        row += L("</span></th>");
        QString total = FormatGrouped(ProjectTotal(p), 2, session.Settings);
        if (total == L("0,00") || total.isEmpty())
            total = QStringLiteral(" ");
        row += L("<th class=\"th2\"><span>") + EscapeHtml(total) + L("</span></th>");
        for (int i = 0; i < 6; ++i)
            row += L("<th class=\"th4\"><span></span>");
        row += L("</tr>");
        html_.WriteLine(row);
    }
    _ExcelRowNr = 2;

    html_.WriteLine("</thead>");
    html_.WriteLine("<tbody>");
}

void ProjectWriters::WriteHtmlLine(const EstimateSession& session, const stClassInfo& Data, bool IsTitel)
{
    ++_ExcelRowNr;
    if (IsTitel)
        WriteTitleRow(session, Data);
    else
        WriteLineRow(session, Data);
    html_.WriteLine(row_);
}

ProjectWriters::Range ProjectWriters::TitleRange(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < written_.size() ? written_[static_cast<size_t>(row)] : Range{};
}

void ProjectWriters::WriteTitleRow(const EstimateSession& session, const stClassInfo& d)
{
    const int r = _ExcelRowNr;
    const QString rs = QString::number(r);
    const QString code = SetText(d.TITEL_CODE);
    const QString description = SetText(d.TITEL_OMSCHRIJVING);
    const QString unit = Unit(d.TITEL_EENHEID);
    QString& row = row_;
    row.resize(0);

    if (!options_.DoPdf) {
        const Range range{ranges_.FirstRow(r), ranges_.LastRow(r)};
        if (written_.size() <= static_cast<size_t>(r))
            written_.resize(static_cast<size_t>(r) + 1);
        written_[static_cast<size_t>(r)] = range;
        const QString first = QString::number(range.first);
        const QString last = QString::number(range.last);
        const bool element = session.IsElement;

        // A deeper element multiplies its parent's quantity: the title whose
        // bundling holds it, not merely the title before it, which may be an
        // elder sister or one of her children.
        const int parent = element ? ranges_.Parent(r) : 0;
        QString quantity;
        if (!element || KindOf(session, r) == L("Titel1"))
            quantity = Number(session, d.TITEL_TERUGDEEL_HOEVEELHEID);
        else if (_DoTitelReken)
            quantity = parent > 0 ? L("=C") + QString::number(parent) + L("*AB") + rs
                                  : Number(session, d.TITEL_TERUGDEEL_HOEVEELHEID);
        else
            quantity = Number(session, d.TITEL_DOORREKEN_HOEVEELHEID);

        TitleFirst(row, code);
        TitleText(row, description);
        TitleNumber(row, quantity);
        TitleText(row, unit);
        TitleBlank(row);
        TitleBlank(row);
        TitleRangeSum(row, 'T', first, last);
        TitleRangeSum(row, 'U', first, last);
        TitleBlank(row);
        TitleRangeSum(row, 'V', first, last);
        TitleBlank(row);
        TitleRangeSum(row, 'W', first, last);
        TitleBlank(row);
        TitleRangeSum(row, 'X', first, last);
        TitleBlank(row);
        TitleRangeSum(row, 'Y', first, last);
        TitleBlank(row);
        TitleRangeSum(row, 'Z', first, last);
        Total(row, kTitleOpening, rs);
        for (int i = 0; i < 7; ++i)
            TitleBlank(row);
        PerUnit(row, kTitleOpening, rs);
        TitleNumber(row, Number(session, element ? d.TITEL_TERUGDEEL_HOEVEELHEID : d.TITEL_DOORREKEN_HOEVEELHEID));
        row += L("</tr>");

        if (element) {
            _LastTitelRow = r;
            QString divide = d.TITEL_TERUGDEEL_HOEVEELHEID;
            if (divide.replace(u'.', u',') == L("0,00000"))
                _DoTitelReken = false;
        }
    } else {
        TitleFirst(row, code);
        TitleText(row, description);
        TitleNumber(row, Number(session, d.TITEL_TERUGDEEL_HOEVEELHEID));
        TitleText(row, unit);
        TitleBlank(row);
        TitleBlank(row);
        TitleNumber(row, Number(session, d.TITEL_UREN));
        TitleNumber(row, Number(session, d.TITEL_LOONKOSTEN));
        TitleBlank(row);
        TitleNumber(row, Number(session, d.TITEL_MATERIAALKOSTEN));
        TitleBlank(row);
        TitleNumber(row, Number(session, d.TITEL_MATERIEELKOSTEN));
        TitleBlank(row);
        TitleNumber(row, Number(session, d.TITEL_ONDERAANNEMING));
        TitleBlank(row);
        TitleBlank(row);
        TitleBlank(row);
        TitleNumber(row, Number(session, d.TITEL_OVERIGE_KOSTEN));
        TitleNumber(row, SpreadsheetTitleTotal(d, session.Settings, true));
        row += L("</tr>");
    }

    if (options_.DovUser) {
        row.resize(0);
        TitleFirst(row, code);
        TitleText(row, description);
        row += L("<td class=\"Stijl1\"><span>") + CommentText(d.TITEL_COMMENTAAR) + L("</span></td>");
        row += L("</tr>");
    }
}

void ProjectWriters::WriteLineRow(const EstimateSession& session, const stClassInfo& d)
{
    const int r = _ExcelRowNr;
    const QString rs = QString::number(r);
    const QString code = SetText(d.CODE);
    const QString description = SetText(d.OMSCHRIJVING);
    QString& row = row_;
    row.resize(0);

    if (options_.DovUser) {
        LineFirst(row, code);
        LineText(row, description);
        LineBlank(row);
        row += L("</tr>");
        return;
    }

    const QString unit = Unit(d.HOEVEELHEID_EENHEID);
    const QString quantity = Quantity(d);
    LineFirst(row, code);
    LineText(row, description);
    if (!options_.DoPdf) {
        const bool element = session.IsElement;
        // A line multiplies the quantity of the title it stands in; a line
        // outside every title of this pass has nothing to multiply and keeps
        // its own quantity.
        const int parent = element ? ranges_.Parent(r) : 0;
        // The workbook computes with the exact quantity; only the printed
        // document rounds it.
        const QString exact = ExactQuantity(d);
        if (parent > 0)
            ElementQuantity(row, QString::number(parent), rs);
        else
            LineNumber(row, exact);
        LineText(row, unit);
        LineNumber(row, Number(session, d.UUR_NORM));
        LineNumber(row, Number(session, d.UUR_TARIEF));
        LineProduct(row, "C", "E", rs);
        LineProduct(row, "G", "F", rs);
        LineNumber(row, Number(session, d.MATERIAALPRIJS));
        LineProduct(row, "C", "I", rs);
        LineNumber(row, Number(session, d.MATERIEELPRIJS));
        LineProduct(row, "C", "K", rs);
        LineNumber(row, Number(session, d.ONDERAANNEMINGSPRIJS));
        LineProduct(row, "C", "M", rs);
        LineNumber(row, Number(session, d.STELPOST));
        LineProduct(row, "C", "O", rs);
        LineNumber(row, Number(session, d.OVERIGE_KOSTEN));
        LineProduct(row, "C", "Q", rs);
        Total(row, kLineTotalOpening, rs);
        LineProduct(row, "C", "E", rs);
        LineProduct(row, "G", "F", rs);
        LineProduct(row, "C", "I", rs);
        LineProduct(row, "C", "K", rs);
        LineProduct(row, "C", "M", rs);
        LineProduct(row, "C", "O", rs);
        LineProduct(row, "C", "Q", rs);
        PerUnit(row, kLinePerUnitOpening, rs);
        if (element)
            LineNumber(row, exact);
    } else {
        LineNumber(row, quantity);
        LineText(row, unit);
        LineNumber(row, Number(session, d.UUR_NORM));
        LineNumber(row, Number(session, d.UUR_TARIEF));
        LineBlank(row);
        LineBlank(row);
        LineNumber(row, Number(session, d.MATERIAALPRIJS));
        LineBlank(row);
        LineNumber(row, Number(session, d.MATERIEELPRIJS));
        LineBlank(row);
        LineNumber(row, Number(session, d.ONDERAANNEMINGSPRIJS));
        LineBlank(row);
        LineNumber(row, Number(session, d.STELPOST));
        LineVoid(row);
        LineNumber(row, Number(session, d.OVERIGE_KOSTEN));
        LineBlank(row);
        LineBlank(row);
    }
    row += L("</tr>");
}

void ProjectWriters::WriteHtmlEnd(const EstimateSession&)
{
    html_.WriteLine("</tbody>");
    html_.WriteLine("</table>");
    html_.WriteLine("</body>");
    html_.WriteLine("</html>");
    html_.Close();
    // The table has no end call of its own; the pass is over here.
    csv_.Close();
}

void ProjectWriters::Abandon()
{
    html_.Abandon();
    csv_.Abandon();
}

}  // namespace ramiqo
