/*
 * Builds the XHTML detail page for a selected tree node: a bundling, an estimate line or, at the
 * root, the project. BuildDetailDocument picks the kind from the selection's record. It writes the
 * text rows, closes the first table after two spacers, and writes the amounts in a second table. A
 * line then gets its resource lines, and a bundling at the building-part level gets the numbered
 * descriptions of its lines. Rows skips empty or zero fields unless all are to be shown. The page
 * is gathered as one QString and handed over as UTF-8 bytes.
 */
#include "estimate_viewer/documents/detail_document.h"

#include "estimate_viewer/analysis/display_numbers.h"
#include "estimate_viewer/analysis/estimate_sums.h"
#include "estimate_viewer/cuf/converters.h"
#include "estimate_viewer/cuf/text_output.h"

namespace ramiqo {

namespace {

// Wraps an ASCII literal without converting it; labels, which may hold other characters, go
// through fromUtf8 instead.
inline QLatin1StringView L(const char* text)
{
    return QLatin1StringView(text);
}

// Three row forms that differ only in where the class attributes sit; form C right-aligns the
// value with Stijl3 for numbers and amounts.
constexpr char kFormAOpen[] = "<tr><td class=\"Stijl2\"><span>";
constexpr char kFormAMiddle[] = "</span></td><td class=\"Stijl1\"><span>";
constexpr char kFormBOpen[] = "<tr><td><span class=\"Stijl2\">";
constexpr char kFormBMiddle[] = "</span></td><td><span class=\"Stijl1\">";
constexpr char kFormCOpen[] = "<tr><td><span class=\"Stijl2\">";
constexpr char kFormCMiddle[] = "</span></td><td class=\"Stijl3\"><span class=\"Stijl3\">";
constexpr char kRowClose[] = "</span></td></tr>";
// An empty two-cell row; two of them end the text rows before the first table is closed.
constexpr char kSpacer[] = "<tr><td><span class=\"Stijl2\"></span></td><td><span class=\"Stijl2\"></span></td></tr>";

class Page {
public:
    // Every line ends in CR LF, the line end of all written documents.
    void Line(QLatin1StringView line)
    {
        text_ += line;
        text_ += L(kLineEnd);
    }
    void Line(const char* line) { Line(L(line)); }
    void Line(const QString& line)
    {
        text_ += line;
        text_ += L(kLineEnd);
    }
    // A row of one of the three forms; `value` is already escaped.
    void Row(const char* open, const char* label, const char* middle, const QString& value)
    {
        text_ += L(open);
        // Labels are read as UTF-8 and never escaped, so only literals from this file may be
        // passed.
        text_ += QString::fromUtf8(label);
        text_ += L(middle);
        text_ += value;
        text_ += L(kRowClose);
        text_ += L(kLineEnd);
    }
    // A row whose opening, label and middle deviate from its form.
    void RowWithHead(const char* head, const QString& value)
    {
        // The head holds the whole opening markup including the label, so a row whose attributes
        // or spacing differ from its form keeps its exact bytes.
        text_ += QString::fromUtf8(head);
        text_ += value;
        text_ += L(kRowClose);
        text_ += L(kLineEnd);
    }
    // The whole page is converted once, at the end.
    QByteArray Bytes() const { return text_.toUtf8(); }

private:
    QString text_;
};

void WriteHead(Page& page)
{
    page.Line(kXhtmlDoctype);
    page.Line(kXhtmlStart);
    page.Line("<head>");
    page.Line("<title>Weergave van CUF begrotingsregel</title>");
    // A page handler can call loadUrl to move the window to another location.
    page.Line("<script type=\"text/javascript\">function loadUrl(newLocation) {window.location = newLocation;return false;}</script>");
    // One style block per rule, so the head holds three blocks.
    for (const char* rule : {
             ".Stijl1 {font-family: Tahoma, Helvetica, sans-serif;font-size: 8pt; vertical-align: top;}",
             ".Stijl2 {font-family: Tahoma, Helvetica, sans-serif;font-size: 8pt;color: #800000; vertical-align: top;}",
             ".Stijl3 {font-family: Tahoma, Helvetica, sans-serif; font-size: 8pt; text-align: right; vertical-align: top;}",
         }) {
        page.Line("<style type=\"text/css\">");
        page.Line("<!--");
        page.Line(rule);
        page.Line("-->");
        page.Line("</style>");
    }
    page.Line("</head>");
    page.Line("<body topmargin=\"0\" >");
    // This table stays open; BuildDetailDocument closes it after the text rows and the spacers.
    page.Line("<table border=\"0\">");
    page.Line("<tr><td class=\"Stijl2\"><strong>Gegevens</strong></td><td>&nbsp;</td></tr>");
}

struct Rows {
    Page& page;
    bool showAll;
    const RegionalSettings& rs;

    // With showAll every row is written, even one whose value is empty or zero.
    bool Filled(const QString& value) const { return showAll || !value.isEmpty(); }
    // IsZeroText decides which texts count as zero; a non-zero test suits amounts, where "0" says
    // nothing.
    bool NonZero(const QString& value) const { return showAll || !IsZeroText(value); }

    void A(const char* label, const QString& value)
    {
        if (Filled(value))
            page.Row(kFormAOpen, label, kFormAMiddle, EscapeHtml(value));
    }
    void B(const char* label, const QString& value)
    {
        if (Filled(value))
            page.Row(kFormBOpen, label, kFormBMiddle, EscapeHtml(value));
    }
    void C(const char* label, bool condition, const QString& shown)
    {
        if (condition)
            page.Row(kFormCOpen, label, kFormCMiddle, EscapeHtml(shown));
    }
    // Money texts follow the session's regional settings.
    QString Money(const QString& value) const { return MoneyShown(value, rs); }
};

void ProjectRows(Rows& rows, const ProjectData& p)
{
    rows.A("Cuf versie:", p.CUF_VERSIE);
    rows.A("Systeemhuis:", p.SYSTEEMHUIS);
    rows.A("Aanmaakdatum:", p.AANMAAKDATUM);
    rows.A("Projectnummer:", p.PROJECTNUMMER);
    rows.A("Projectnaam:", p.PROJECTNAAM);
    rows.A("Calculator:", p.CALCULATOR);
    rows.A("Opdrachtgever:", p.OPDRACHTGEVER);
    rows.A("Adresgegevens:", p.ADRESGEGEVENS);
    rows.A("Project startdatum:", p.PROJECTSTARTDATUM);
    rows.A("Valuta:", p.VALUTA);
    rows.A("Euro koers:", p.EURO_KOERS);
    rows.A("Vrije tekst:", p.VRIJE_TEKST);
}

void ProjectAmounts(Rows& rows, const ProjectData& p)
{
    // Project amounts are tested with Filled, not NonZero, so a grand total of zero is still
    // shown.
    rows.C("Uren:", rows.Filled(p.UREN), NumberShown(p.UREN, rows.rs, false));
    rows.C("Loonkosten:", rows.Filled(p.LOONKOSTEN), rows.Money(p.LOONKOSTEN));
    // Materiaalkosten keeps its own head, whose span has an extra space before the closing
    // bracket.
    if (rows.Filled(p.MATERIAALKOSTEN))
        rows.page.RowWithHead("<tr><td><span class=\"Stijl2\">Materiaalkosten:</span></td><td class=\"Stijl3\"><span class=\"Stijl3\" >",
                              EscapeHtml(rows.Money(p.MATERIAALKOSTEN)));
    rows.C("Materieelkosten:", rows.Filled(p.MATERIEELKOSTEN), rows.Money(p.MATERIEELKOSTEN));
    rows.C("Onderaanneming:", rows.Filled(p.ONDERAANNEMING), rows.Money(p.ONDERAANNEMING));
    rows.C("Overige kosten:", rows.Filled(p.OVERIGE_KOSTEN), rows.Money(p.OVERIGE_KOSTEN));
}

void TitleRows(Rows& rows, const ItemRecord& d)
{
    rows.A("Code:", d.TITEL_CODE);
    rows.A("Omschrijving:", d.TITEL_OMSCHRIJVING);
    rows.A("Codering methode:", d.TITEL_CODERING_METHODE);
    rows.A("Eenheid:", d.TITEL_EENHEID);
    rows.A("Terugdeel hoeveelheid:", d.TITEL_TERUGDEEL_HOEVEELHEID);
    rows.A("Doorreken hoeveelheid:", d.TITEL_DOORREKEN_HOEVEELHEID);
    if (rows.Filled(d.TITEL_COMMENTAAR)) {
        // Escaping must come before the replacement: the other way round, the inserted <BR> would
        // itself be escaped to text.
        QString comment = EscapeHtml(d.TITEL_COMMENTAAR);
        comment.replace(u'\n', L("<BR>"));
        rows.page.Row(kFormAOpen, "Commentaar:", kFormAMiddle, comment);
    }
}

void TitleAmounts(Rows& rows, const ItemRecord& d)
{
    // Title amounts are left out when zero, unless every field is shown.
    rows.C("Uren:", rows.NonZero(d.TITEL_UREN), NumberShown(d.TITEL_UREN, rows.rs, false));
    rows.C("Loonkosten:", rows.NonZero(d.TITEL_LOONKOSTEN), rows.Money(d.TITEL_LOONKOSTEN));
    rows.C("Materiaalkosten:", rows.NonZero(d.TITEL_MATERIAALKOSTEN), rows.Money(d.TITEL_MATERIAALKOSTEN));
    rows.C("Materieelkosten:", rows.NonZero(d.TITEL_MATERIEELKOSTEN), rows.Money(d.TITEL_MATERIEELKOSTEN));
    rows.C("Onderaanneming:", rows.NonZero(d.TITEL_ONDERAANNEMING), rows.Money(d.TITEL_ONDERAANNEMING));
    if (rows.NonZero(d.TITEL_OVERIGE_KOSTEN))
        rows.page.RowWithHead("<tr><td><span class=\"Stijl2\">Overige kosten:</span></td ><td class=\"Stijl3\"><span class=\"Stijl3\">",
                              EscapeHtml(rows.Money(d.TITEL_OVERIGE_KOSTEN)));
    // The row is tested on the grouped sum but shows the money-formatted string of the same sum.
    if (rows.NonZero(d.TITEL_TOTAAL_KOSTEN))
        rows.page.RowWithHead("<tr><td><span class=\"Stijl2\">Totaal kosten:</span></td ><td class=\"Stijl3\"><span class=\"Stijl3\">",
                              EscapeHtml(d.TITEL_TOTAAL_KOSTEN_STRING));
}

void LineRows(Rows& rows, const ItemRecord& d)
{
    rows.B("Code:", d.CODE);
    // The description gets its own head so its label cell aligns to the top beside a long text.
    if (rows.Filled(d.OMSCHRIJVING))
        rows.page.RowWithHead("<tr><td valign=\"top\" ><span class=\"Stijl2\">Omschrijving:</span></td><td><span class=\"Stijl1\">",
                              EscapeHtml(d.OMSCHRIJVING));
    rows.B("Hoeveelheid eenheid:", d.HOEVEELHEID_EENHEID);
    rows.B("Hoeveelheid:", d.HOEVEELHEID);
    rows.B("Aantal eenheid:", d.AANTAL_EENHEID);
    rows.B("Aantal:", d.AANTAL);
    rows.B("Inzet eenheid:", d.INZET_EENHEID);
    rows.B("Inzet:", d.INZET);
    rows.B("Productie eenheid:", d.PRODUCTIE_EENHEID);
    rows.B("Productie:", d.PRODUCTIE);
    rows.B("Hoeveelheid factor:", d.HOEVEELHEID_FACTOR);
    rows.B("Factorcode:", d.FACTORCODE);
    rows.B("EAN code:", d.EAN_CODE);
    rows.B("Artikelgroep:", d.ARTIKELGROEP);
    rows.B("Besteleenheid:", d.BESTELEENHEID);
    rows.B("Hoeveelheid per eenheid:", d.HOEVEELHEIDPEREENHEID);
    rows.B("Leverancierscode:", d.LEVERANCIERSCODE);
    rows.B("Commentaar:", d.COMMENTAAR);
}

void LineAmounts(Rows& rows, const ItemRecord& d)
{
    // The norm and BTW are shown as written in the file, without number or money formatting.
    rows.C("Uren norm:", rows.NonZero(d.UUR_NORM), d.UUR_NORM);
    rows.C("Uur tarief:", rows.NonZero(d.UUR_TARIEF), rows.Money(d.UUR_TARIEF));
    // A rate code is text, so it is tested for being filled rather than for zero.
    rows.C("Uur tarief code:", rows.Filled(d.UUR_TARIEFCODE), d.UUR_TARIEFCODE);
    rows.C("Materiaal prijs:", rows.NonZero(d.MATERIAALPRIJS), rows.Money(d.MATERIAALPRIJS));
    rows.C("Materieel prijs:", rows.NonZero(d.MATERIEELPRIJS), rows.Money(d.MATERIEELPRIJS));
    rows.C("Onderaannemings prijs:", rows.NonZero(d.ONDERAANNEMINGSPRIJS), rows.Money(d.ONDERAANNEMINGSPRIJS));
    rows.C("Overige kosten:", rows.NonZero(d.OVERIGE_KOSTEN), rows.Money(d.OVERIGE_KOSTEN));
    rows.C("Stelpost:", rows.NonZero(d.STELPOST), rows.Money(d.STELPOST));
    rows.C("BTW:", rows.NonZero(d.BTW), d.BTW);
}

QString Cell(const QString& value, bool number)
{
    // A number cell is right-aligned with Stijl3; a text cell uses Stijl1.
    return (number ? L("<td class=\"Stijl3\"><span class=\"Stijl3\">") : L("<td><span class=\"Stijl1\">")) +
           EscapeHtml(value) + L("</span></td>");
}

// "Opbouw": the resource lines a line's price is built from, one row each;
// with "Toon alle velden" every attribute of each follows its row.
void ResourceRows(Page& page, const std::vector<stResourceLine>& resources, bool showAll, const RegionalSettings& rs)
{
    // A third table of seven columns: kind, code, description, quantity, norm times rate or price,
    // factor and amount.
    page.Line("<table border=\"0\">");
    page.Line("<tr><td colspan=\"7\" class=\"Stijl2\">&nbsp;</td></tr>");
    page.Line("<tr><td colspan=\"7\" class=\"Stijl2\"><strong>Opbouw</strong></td></tr>");
    QString head = L("<tr>");
    for (const char* caption : {"Soort", "Code", "Omschrijving", "Hoeveelheid", "Norm x tarief / prijs", "Factor", "Bedrag"})
        head += L("<td><span class=\"Stijl2\">") + QString::fromUtf8(caption) + L("</span></td>");
    page.Line(head + L("</tr>"));
    for (const stResourceLine& resource : resources) {
        // The unit follows the quantity with one space, for example "12" and "m2" give "12 m2";
        // without a unit the number stands alone.
        QString quantity = NumberForDisplay(resource.Value("HOEVEELHEID"), rs);
        if (!resource.Value("HOEVEELHEID_EENHEID").isEmpty())
            quantity += QLatin1Char(' ') + resource.Value("HOEVEELHEID_EENHEID");
        // A labour resource shows "norm u x rate"; any other shows its price.
        const QString unit = IsLabourResource(resource)
                                 ? NumberForDisplay(resource.Value("UUR_NORM"), rs) + L(" u x ") + MoneyForDisplay(resource.Value("UUR_TARIEF"), rs)
                                 : MoneyForDisplay(resource.Value("PRIJS"), rs);
        // The amount is rounded to two decimals before it is formatted as money.
        page.Line(L("<tr>") + Cell(resource.Value("KOSTENSOORT"), false) + Cell(resource.Value("CODE"), false) +
                  Cell(resource.Value("OMSCHRIJVING"), false) + Cell(quantity, true) + Cell(unit, true) +
                  Cell(NumberForDisplay(resource.Value("PRIJS_FACTOR"), rs), true) +
                  Cell(FormatMoney(ResourceAmount(resource).Rounded(2).ToLongDouble(), rs), true) + L("</tr>"));
        if (!showAll)
            continue;
        // With showAll each attribute follows its row, in the file's order and under the name as
        // written, prefix included.
        for (const auto& [name, value] : resource.attributes)
            page.Line(L("<tr><td></td><td><span class=\"Stijl2\">") + EscapeHtml(name) +
                      L(":</span></td><td colspan=\"5\"><span class=\"Stijl1\">") + EscapeHtml(value) + L("</span></td></tr>"));
    }
    page.Line("</table>");
}

bool IsLine(const CufNode& node)
{
    return node.IsElement() && node.LocalName() == "BEGROTINGSREGEL";
}

bool IsBundling(const CufNode& node)
{
    return node.IsElement() && node.LocalName() == "BUNDELING";
}

void CollectLines(const EstimateSession& session, const CufNode& bundling, PartLines& out)
{
    // Only direct children are read; lines inside a nested bundling belong to that bundling, not
    // to this one.
    for (CufNode child = bundling.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        if (!IsLine(child))
            continue;
        // The same lines as the line tree holds.
        if (!IsTakenLine(child))
            continue;
        // Level 10 marks a line record; the session's regional settings make its total-cost texts.
        out.lines.push_back(ReadItemRecord(child, false, 10, session.Settings()));
    }
}

// The walk of CollectPartLines: true once the title has been found.
bool FindAndCollect(const EstimateSession& session, const CufNode& parent, int level, const QString& titel,
                    PartLines& out)
{
    // Depth-first in document order, so the first bundling whose name matches wins.
    for (CufNode child = parent.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        if (!IsBundling(child))
            continue;
        // Every bundling is named by its own code and description, so one
        // without a code never answers to the name of the bundling before it.
        const QString text = child.AttributeText("CODE") + QLatin1Char(' ') + child.AttributeText("OMSCHRIJVING");
        // Only a bundling at the building-part level can match; one at another level with the same
        // text is passed over.
        if (level == session.BuildingPartLevel() && text == titel) {
            CollectLines(session, child, out);
            return true;
        }
        // The search goes no deeper than level 5, the deepest bundling level.
        if (level < 5 && FindAndCollect(session, child, level + 1, titel, out))
            return true;
    }
    return false;
}

}  // namespace

QString LineNumberText(int number)
{
    // Pads to at least three digits: 7 gives "007", while 1234 stays "1234".
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

PartLines CollectPartLines(const EstimateSession& session, const QString& titel)
{
    PartLines out;
    // Without a loaded file the result is empty, status texts included.
    if (session.CurrentFile().isEmpty())
        return out;
    out.statusTexts << QString::fromUtf8(kStatusBusy);
    // The ready status is added only when the title is found, so a miss leaves just the busy text.
    if (FindAndCollect(session, session.EstimateElement(), 1, titel, out))
        out.statusTexts << QString::fromUtf8(kStatusReady);
    return out;
}

PartLines CollectPartLines(const EstimateSession& session, const CufNode& bundling)
{
    PartLines out;
    if (session.CurrentFile().isEmpty())
        return out;
    // Here the bundling is given, so busy and ready are always both added.
    out.statusTexts << QString::fromUtf8(kStatusBusy);
    CollectLines(session, bundling, out);
    out.statusTexts << QString::fromUtf8(kStatusReady);
    return out;
}

DetailSelection SelectionOf(const TreeNode& node)
{
    DetailSelection selection;
    selection.nodeText = node.Text();
    // The record pointer is the node's, so the selection must not outlive the tree.
    selection.record = node.Data();
    // A bundling's element finds its own lines, a line's its resource lines.
    if (node.NodeKind() != TreeNode::Kind::Root)
        selection.element = node.Element();
    return selection;
}

DetailDocument BuildDetailDocument(const EstimateSession& session, const DetailSelection* selection, bool showAll)
{
    DetailDocument result;
    // Without a selection the result is left as default-constructed and no page is built.
    if (selection == nullptr)
        return result;

    const ItemRecord* record = selection->record;
    const bool isTitle = record != nullptr && record->IsTitel;
    const bool isBuildingPart = record != nullptr && record->TITEL_NIVO == session.BuildingPartLevel();
    // The project page is recognised by the root's caption, not by a record.
    const bool isProject = selection->nodeText == QLatin1StringView(kLineTreeRoot);
    // A node that has neither a record nor the root caption gets the info page, with no bytes.
    if (record == nullptr && !isProject) {
        result.outcome = DetailDocument::Outcome::InfoPage;
        return result;
    }
    result.outcome = DetailDocument::Outcome::Document;
    result.collectLineEnabled = !isTitle;
    // Only a title record at the building-part level collects lines; a record is present here,
    // since isBuildingPart needs one.
    if (isBuildingPart) {
        result.copyPartEnabled = true;
        result.linesCollected = true;
        // Without an element the bundling is searched by its code and description, which walks the
        // whole estimate; with one its lines are read at once.
        result.partLines =
            selection->element.IsNull()
                ? CollectPartLines(session, record->TITEL_CODE + QLatin1Char(' ') + record->TITEL_OMSCHRIJVING)
                : CollectPartLines(session, selection->element);
    }

    Page page;
    WriteHead(page);
    Rows rows{page, showAll, session.Settings()};
    // A record decides the kind; the project's own texts only count without one.
    if (record != nullptr) {
        if (isTitle)
            TitleRows(rows, *record);
        else
            LineRows(rows, *record);
    } else {
        ProjectRows(rows, session.ProjectInfo());
    }
    page.Line(kSpacer);
    page.Line(kSpacer);
    page.Line("</table>");
    page.Line("<table border=\"0\">");
    if (record != nullptr) {
        if (isTitle)
            TitleAmounts(rows, *record);
        else
            LineAmounts(rows, *record);
    } else {
        ProjectAmounts(rows, session.ProjectInfo());
    }
    page.Line("</table>");
    // Resource lines are read only for a line record whose element is a BEGROTINGSREGEL; with none
    // the Opbouw table is left out.
    if (record != nullptr && !isTitle && IsLine(selection->element)) {
        const std::vector<stResourceLine> resources = GetResourceLines(selection->element);
        if (!resources.empty())
            ResourceRows(page, resources, showAll, session.Settings());
    }
    if (isBuildingPart) {
        page.Line("<table border=\"0\">");
        page.Line("<tr><td colspan=\"2\" class=\"Stijl2\">&nbsp;</td></tr>");
        page.Line("<tr><td colspan=\"2\" class=\"Stijl2\"><strong>Regel onderbouwing</strong></td></tr>");
        int n = 0;
        for (const ItemRecord& line : result.partLines.lines) {
            page.Line(L("<tr><td valign=\"top\" ><span class=\"Stijl2\">") + LineNumberText(++n) +
                      L("</span></td><td><span class=\"Stijl1\">") + EscapeHtml(line.OMSCHRIJVING) +
                      L("</span></td></tr>"));
        }
        page.Line("</table>");
    }
    page.Line("</body>");
    page.Line("</html>");
    result.bytes = page.Bytes();
    return result;
}

void WriteDetailDocument(const QString& path, const QByteArray& bytes)
{
    // Throws DocumentWriteError when the file cannot be created or written.
    WriteWholeFile(path, bytes);
}

}  // namespace ramiqo
