#pragma once
// The records an estimate is read into: one ItemRecord per bundling or line,
// the project data, and one RowInfo per row of the project document.

#include <QString>

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace ramiqo {

class CufNode;
struct RegionalSettings;

// One bundling (title record, IsTitel true, TITEL_NIVO 1..5) or one estimate
// line (line record, IsTitel false, TITEL_NIVO 10). Every text is the file's
// attribute text unchanged; only the two total-cost fields are computed.
struct ItemRecord {
    QString PostNummer;
    QString Mamos;
    // Line fields (BEGROTINGSREGEL attributes of the same name).
    QString CODE;
    QString OMSCHRIJVING;
    QString HOEVEELHEID_EENHEID;
    QString HOEVEELHEID;
    QString AANTAL_EENHEID;
    QString AANTAL;
    QString INZET_EENHEID;
    QString INZET;
    QString PRODUCTIE_EENHEID;
    QString PRODUCTIE;
    QString HOEVEELHEID_FACTOR;
    QString FACTORCODE;
    QString UUR_NORM;
    QString UUR_TARIEF;
    QString UUR_TARIEFCODE;
    QString MATERIAALPRIJS;
    QString MATERIEELPRIJS;
    QString ONDERAANNEMINGSPRIJS;
    QString OVERIGE_KOSTEN;
    QString STELPOST;
    QString BTW;
    QString EAN_CODE;
    QString ARTIKELGROEP;
    QString BESTELEENHEID;
    QString HOEVEELHEIDPEREENHEID;
    QString LEVERANCIERSCODE;
    QString COMMENTAAR;
    // Title fields (BUNDELING attributes without the TITEL_ prefix).
    QString TITEL_CODE;
    QString TITEL_CODERING_METHODE;
    QString TITEL_OMSCHRIJVING;
    QString TITEL_EENHEID;
    QString TITEL_TERUGDEEL_HOEVEELHEID;
    QString TITEL_DOORREKEN_HOEVEELHEID;
    QString TITEL_UREN;
    QString TITEL_LOONKOSTEN;
    QString TITEL_MATERIAALKOSTEN;
    QString TITEL_MATERIEELKOSTEN;
    QString TITEL_ONDERAANNEMING;
    QString TITEL_OVERIGE_KOSTEN;
    QString TITEL_TOTAAL_KOSTEN;         // sum of the five costs, grouped form, two decimals
    QString TITEL_TOTAAL_KOSTEN_STRING;  // the same sum as a money amount
    QString TITEL_COMMENTAAR;
    bool IsTitel = false;
    int TITEL_NIVO = 10;

    bool operator==(const ItemRecord&) const = default;
};

// A record as a tree node carries it. The node owns the record; this pointer
// never outlives the node (trees are rebuilt on every load).
using PBoomTreeNodeData = const ItemRecord*;

// Project data of PROJECTGEGEVENS and the grand totals of BEGROTING.
struct ProjectData {
    QString CUF_VERSIE;
    QString SYSTEEMHUIS;
    QString AANMAAKDATUM;
    QString PROJECTNUMMER;
    QString PROJECTNAAM;
    QString CALCULATOR;
    QString OPDRACHTGEVER;
    QString ADRESGEGEVENS;
    QString PROJECTSTARTDATUM;
    QString VALUTA;
    QString EURO_KOERS;
    QString VRIJE_TEKST;
    QString UREN;
    QString LOONKOSTEN;
    QString MATERIAALKOSTEN;
    QString MATERIEELKOSTEN;
    QString ONDERAANNEMING;
    QString OVERIGE_KOSTEN;

    bool operator==(const ProjectData&) const = default;
};

// One row of the project document. The loading pass writes Kind ("Titel1".."Titel5",
// "Regel0", "Regel2".."Regel5"); the project document writes FirstRow and LastRow.
struct RowInfo {
    QString Kind;
    QString FirstRow;
    QString LastRow;
};

// Reads a BUNDELING (IsTitel true, Level 1..5) or BEGROTINGSREGEL (IsTitel false,
// Level 10) into a record. Attributes are matched by local name. When a title
// carries DOORREKEN_HOEVEELHEID, *IsElement is set to true (never back to false).
// The total-cost texts use the given regional settings.
ItemRecord ReadItemRecord(const CufNode& node, bool IsTitel, int Level,
                           const RegionalSettings& settings, bool* IsElement = nullptr);

// One MAMO_REGEL of a line: a labour, material, equipment, subcontract or
// other resource its price is built up from. Every attribute is kept, in the
// file's order, as text; they never count in any total.
struct stResourceLine {
    std::vector<std::pair<QString, QString>> attributes;  // name as written, value
    // The attribute's text, matched on the name without prefix; empty when absent.
    QString Value(std::string_view name) const;
    const QString* Find(std::string_view name) const;  // nullptr when absent
    bool operator==(const stResourceLine&) const = default;
};

// The MAMO_REGEL children of a BEGROTINGSREGEL, in document order.
std::vector<stResourceLine> GetResourceLines(const CufNode& line);

// Whether an estimate line inside a bundling is taken. A line whose
// description is present but empty used to be dropped; it is dropped now
// only when it carries no figure either (no quantity, norm, rate or price
// other than zero), so no amount of the estimate goes missing.
bool IsTakenLine(const CufNode& line);
// True when the line holds a quantity or an amount that reads as a number
// other than zero.
bool LineHasFigures(const CufNode& line);

// What a line is called where its description is empty: its code, or a
// placeholder when it has none either.
inline constexpr char kLineWithoutDescription[] = "(regel zonder omschrijving)";
QString LineCaption(const QString& code, const QString& description);

// A heap copy of a record, for a tree node or a document writer.
std::unique_ptr<ItemRecord> GetArtikelData(const ItemRecord& record);

}  // namespace ramiqo
