/*
 * Turns the attributes of estimate nodes into ItemRecord fields through two static name tables,
 * one for lines and one for titles, each mapping a local attribute name to a pointer-to-member of
 * ItemRecord. ReadItemRecord fills a record in one pass over the attributes and, for a title, adds
 * the total of its five cost attributes. The other functions answer smaller questions about a line
 * node: whether it carries figures, whether it is taken, its caption, and its MAMO_REGEL children
 * as raw name and value pairs.
 */
#include "estimate_viewer/cuf/records.h"

#include "estimate_viewer/cuf/cuf_document.h"
#include "estimate_viewer/cuf/exact_decimal.h"
#include "estimate_viewer/cuf/converters.h"

#include <string_view>
#include <unordered_map>

namespace ramiqo {

namespace {

using Field = QString ItemRecord::*;
// The index is the entry's bit in the 64-bit masks of ReadItemRecord; the tables hold 27 and 13
// names, within that width.
struct Slot {
    Field field;
    int index;  // position in the table, to let the first of a duplicated name win
};
using FieldMap = std::unordered_map<std::string_view, Slot>;

FieldMap MakeMap(std::initializer_list<std::pair<std::string_view, Field>> entries) {
    FieldMap map;
    int index = 0;
    // emplace leaves an existing key in place, so a name listed twice keeps its first field and
    // index.
    for (const auto& [name, field] : entries) map.emplace(name, Slot{field, index++});
    return map;
}

const FieldMap& LineFields() {
    // Built once, on first use; the keys view string literals, which live as long as the program.
    static const FieldMap map = MakeMap({
        {"CODE", &ItemRecord::CODE},
        {"OMSCHRIJVING", &ItemRecord::OMSCHRIJVING},
        {"HOEVEELHEID_EENHEID", &ItemRecord::HOEVEELHEID_EENHEID},
        {"HOEVEELHEID", &ItemRecord::HOEVEELHEID},
        {"AANTAL_EENHEID", &ItemRecord::AANTAL_EENHEID},
        {"AANTAL", &ItemRecord::AANTAL},
        {"INZET_EENHEID", &ItemRecord::INZET_EENHEID},
        {"INZET", &ItemRecord::INZET},
        {"PRODUCTIE_EENHEID", &ItemRecord::PRODUCTIE_EENHEID},
        {"PRODUCTIE", &ItemRecord::PRODUCTIE},
        {"HOEVEELHEID_FACTOR", &ItemRecord::HOEVEELHEID_FACTOR},
        {"FACTORCODE", &ItemRecord::FACTORCODE},
        {"UUR_NORM", &ItemRecord::UUR_NORM},
        {"UUR_TARIEF", &ItemRecord::UUR_TARIEF},
        {"UUR_TARIEFCODE", &ItemRecord::UUR_TARIEFCODE},
        {"MATERIAALPRIJS", &ItemRecord::MATERIAALPRIJS},
        {"MATERIEELPRIJS", &ItemRecord::MATERIEELPRIJS},
        {"ONDERAANNEMINGSPRIJS", &ItemRecord::ONDERAANNEMINGSPRIJS},
        {"OVERIGE_KOSTEN", &ItemRecord::OVERIGE_KOSTEN},
        {"STELPOST", &ItemRecord::STELPOST},
        {"BTW", &ItemRecord::BTW},
        {"EAN_CODE", &ItemRecord::EAN_CODE},
        {"ARTIKELGROEP", &ItemRecord::ARTIKELGROEP},
        {"BESTELEENHEID", &ItemRecord::BESTELEENHEID},
        {"HOEVEELHEIDPEREENHEID", &ItemRecord::HOEVEELHEIDPEREENHEID},
        {"LEVERANCIERSCODE", &ItemRecord::LEVERANCIERSCODE},
        {"COMMENTAAR", &ItemRecord::COMMENTAAR},
    });
    return map;
}

const FieldMap& TitleFields() {
    // Names shared with lines, such as CODE, land here in the record's TITEL_ fields.
    static const FieldMap map = MakeMap({
        {"CODE", &ItemRecord::TITEL_CODE},
        {"CODERING_METHODE", &ItemRecord::TITEL_CODERING_METHODE},
        {"OMSCHRIJVING", &ItemRecord::TITEL_OMSCHRIJVING},
        {"EENHEID", &ItemRecord::TITEL_EENHEID},
        {"TERUGDEEL_HOEVEELHEID", &ItemRecord::TITEL_TERUGDEEL_HOEVEELHEID},
        {"DOORREKEN_HOEVEELHEID", &ItemRecord::TITEL_DOORREKEN_HOEVEELHEID},
        {"UREN", &ItemRecord::TITEL_UREN},
        {"LOONKOSTEN", &ItemRecord::TITEL_LOONKOSTEN},
        {"MATERIAALKOSTEN", &ItemRecord::TITEL_MATERIAALKOSTEN},
        {"MATERIEELKOSTEN", &ItemRecord::TITEL_MATERIEELKOSTEN},
        {"ONDERAANNEMING", &ItemRecord::TITEL_ONDERAANNEMING},
        {"OVERIGE_KOSTEN", &ItemRecord::TITEL_OVERIGE_KOSTEN},
        {"COMMENTAAR", &ItemRecord::TITEL_COMMENTAAR},
    });
    return map;
}

}  // namespace

ItemRecord ReadItemRecord(const CufNode& node, bool IsTitel, int Level,
                           const RegionalSettings& settings, bool* IsElement) {
    ItemRecord record;
    record.IsTitel = IsTitel;
    record.TITEL_NIVO = Level;
    const FieldMap& fields = IsTitel ? TitleFields() : LineFields();
    // One pass over the attributes, with the outcome of a lookup by name: the
    // first of a name wins, and an unprefixed one wins over a prefixed one.
    unsigned long long seen = 0;
    unsigned long long seenPrefixed = 0;
    bool carriedThrough = false;
    for (pugi::xml_attribute a = node.Xml().first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = LocalNameOf(a.name());
        const auto it = fields.find(name);
        if (it == fields.end()) continue;
        const unsigned long long bit = 1ull << it->second.index;
        // Once an unprefixed attribute of a name has been taken, every later one of that name is
        // ignored. A prefixed one is taken only if no prefixed one came before, so a later
        // unprefixed attribute can still overwrite it. Example: cuf:CODE="a" CODE="b" cuf:CODE="c"
        // leaves CODE as "b".
        if (seen & bit) continue;
        // Compares the view's start with the raw name; the two differ when LocalNameOf skipped a
        // prefix.
        const bool isPrefixed = name.data() != a.name();
        if (isPrefixed) {
            if (seenPrefixed & bit) continue;
            seenPrefixed |= bit;
        } else {
            seen |= bit;
        }
        record.*(it->second.field) = QString::fromUtf8(a.value());
        // Presence alone counts, even with an empty value.
        if (IsTitel && name == "DOORREKEN_HOEVEELHEID") carriedThrough = true;
    }
    if (IsTitel) {
        // *IsElement is only ever set to true here, never cleared, and only when a pointer was
        // given.
        if (carriedThrough && IsElement) *IsElement = true;
        long double total = 0;
        for (const QString* cost : {&record.TITEL_LOONKOSTEN, &record.TITEL_MATERIAALKOSTEN, &record.TITEL_MATERIEELKOSTEN,
                                    &record.TITEL_ONDERAANNEMING, &record.TITEL_OVERIGE_KOSTEN})
            total += ReadPointDecimal(*cost).value_or(0.0L);
        record.TITEL_TOTAAL_KOSTEN_STRING = FormatMoney(total, settings);
        record.TITEL_TOTAAL_KOSTEN = FormatGrouped(total, 2, settings);
    }
    return record;
}

bool LineHasFigures(const CufNode& line) {
    for (std::string_view name : {"HOEVEELHEID", "UUR_NORM", "UUR_TARIEF", "MATERIAALPRIJS", "MATERIEELPRIJS",
                                  "ONDERAANNEMINGSPRIJS", "STELPOST", "OVERIGE_KOSTEN"}) {
        const char* raw = line.AttributeRaw(name);
        if (!raw) continue;
        const std::optional<ExactDecimal> value = ExactDecimal::Read(QString::fromUtf8(raw));
        // Zero and unreadable figures do not count, and that includes those refused by Read's 1e15
        // bound.
        if (value && !value->IsZero()) return true;
    }
    return false;
}

bool IsTakenLine(const CufNode& line) {
    const char* description = line.AttributeRaw("OMSCHRIJVING");
    // Only a line whose OMSCHRIJVING is present but empty, and that has no non-zero figure, is
    // left out; a line with no description at all is kept.
    return !description || *description || LineHasFigures(line);
}

QString LineCaption(const QString& code, const QString& description) {
    if (!description.isEmpty()) return description;
    // Falls back from the description to the code, and to kLineWithoutDescription when both are
    // empty.
    return code.isEmpty() ? QString::fromLatin1(kLineWithoutDescription) : code;
}

std::unique_ptr<ItemRecord> GetArtikelData(const ItemRecord& record) {
    return std::make_unique<ItemRecord>(record);
}

const QString* stResourceLine::Find(std::string_view name) const {
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (const auto& [key, value] : attributes) {
        // lastIndexOf gives -1 when the key has no colon, so mid(0) compares the whole key;
        // otherwise only the part after the last colon is compared. The first match in attribute
        // order wins, and the pointer stays valid only while attributes is unchanged.
        const qsizetype colon = key.lastIndexOf(QLatin1Char(':'));
        if (QStringView(key).mid(colon + 1) == wanted) return &value;
    }
    return nullptr;
}

QString stResourceLine::Value(std::string_view name) const {
    const QString* value = Find(name);
    // An absent attribute and an empty one both give an empty string here; Find tells them apart.
    return value ? *value : QString();
}

std::vector<stResourceLine> GetResourceLines(const CufNode& line) {
    std::vector<stResourceLine> out;
    for (const pugi::xml_node child : line.Xml().children()) {
        const CufNode node(child);
        // Only direct children are looked at, in document order, so text, comments and deeper
        // MAMO_REGEL elements are skipped.
        if (!node.IsElement() || node.LocalName() != "MAMO_REGEL") continue;
        stResourceLine resource;
        for (const pugi::xml_attribute attribute : child.attributes())
            resource.attributes.emplace_back(QString::fromUtf8(attribute.name()), QString::fromUtf8(attribute.value()));
        out.push_back(std::move(resource));
    }
    return out;
}

}  // namespace ramiqo
