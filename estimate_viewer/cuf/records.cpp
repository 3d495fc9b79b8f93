#include "estimate_viewer/cuf/records.h"

#include "estimate_viewer/cuf/cuf_document.h"
#include "estimate_viewer/cuf/exact_decimal.h"
#include "estimate_viewer/cuf/converters.h"

#include <string_view>
#include <unordered_map>

namespace ramiqo {

namespace {

using Field = QString stClassInfo::*;
struct Slot {
    Field field;
    int index;  // position in the table, to let the first of a duplicated name win
};
using FieldMap = std::unordered_map<std::string_view, Slot>;

FieldMap MakeMap(std::initializer_list<std::pair<std::string_view, Field>> entries) {
    FieldMap map;
    int index = 0;
    for (const auto& [name, field] : entries) map.emplace(name, Slot{field, index++});
    return map;
}

const FieldMap& LineFields() {
    static const FieldMap map = MakeMap({
        {"CODE", &stClassInfo::CODE},
        {"OMSCHRIJVING", &stClassInfo::OMSCHRIJVING},
        {"HOEVEELHEID_EENHEID", &stClassInfo::HOEVEELHEID_EENHEID},
        {"HOEVEELHEID", &stClassInfo::HOEVEELHEID},
        {"AANTAL_EENHEID", &stClassInfo::AANTAL_EENHEID},
        {"AANTAL", &stClassInfo::AANTAL},
        {"INZET_EENHEID", &stClassInfo::INZET_EENHEID},
        {"INZET", &stClassInfo::INZET},
        {"PRODUCTIE_EENHEID", &stClassInfo::PRODUCTIE_EENHEID},
        {"PRODUCTIE", &stClassInfo::PRODUCTIE},
        {"HOEVEELHEID_FACTOR", &stClassInfo::HOEVEELHEID_FACTOR},
        {"FACTORCODE", &stClassInfo::FACTORCODE},
        {"UUR_NORM", &stClassInfo::UUR_NORM},
        {"UUR_TARIEF", &stClassInfo::UUR_TARIEF},
        {"UUR_TARIEFCODE", &stClassInfo::UUR_TARIEFCODE},
        {"MATERIAALPRIJS", &stClassInfo::MATERIAALPRIJS},
        {"MATERIEELPRIJS", &stClassInfo::MATERIEELPRIJS},
        {"ONDERAANNEMINGSPRIJS", &stClassInfo::ONDERAANNEMINGSPRIJS},
        {"OVERIGE_KOSTEN", &stClassInfo::OVERIGE_KOSTEN},
        {"STELPOST", &stClassInfo::STELPOST},
        {"BTW", &stClassInfo::BTW},
        {"EAN_CODE", &stClassInfo::EAN_CODE},
        {"ARTIKELGROEP", &stClassInfo::ARTIKELGROEP},
        {"BESTELEENHEID", &stClassInfo::BESTELEENHEID},
        {"HOEVEELHEIDPEREENHEID", &stClassInfo::HOEVEELHEIDPEREENHEID},
        {"LEVERANCIERSCODE", &stClassInfo::LEVERANCIERSCODE},
        {"COMMENTAAR", &stClassInfo::COMMENTAAR},
    });
    return map;
}

const FieldMap& TitleFields() {
    static const FieldMap map = MakeMap({
        {"CODE", &stClassInfo::TITEL_CODE},
        {"CODERING_METHODE", &stClassInfo::TITEL_CODERING_METHODE},
        {"OMSCHRIJVING", &stClassInfo::TITEL_OMSCHRIJVING},
        {"EENHEID", &stClassInfo::TITEL_EENHEID},
        {"TERUGDEEL_HOEVEELHEID", &stClassInfo::TITEL_TERUGDEEL_HOEVEELHEID},
        {"DOORREKEN_HOEVEELHEID", &stClassInfo::TITEL_DOORREKEN_HOEVEELHEID},
        {"UREN", &stClassInfo::TITEL_UREN},
        {"LOONKOSTEN", &stClassInfo::TITEL_LOONKOSTEN},
        {"MATERIAALKOSTEN", &stClassInfo::TITEL_MATERIAALKOSTEN},
        {"MATERIEELKOSTEN", &stClassInfo::TITEL_MATERIEELKOSTEN},
        {"ONDERAANNEMING", &stClassInfo::TITEL_ONDERAANNEMING},
        {"OVERIGE_KOSTEN", &stClassInfo::TITEL_OVERIGE_KOSTEN},
        {"COMMENTAAR", &stClassInfo::TITEL_COMMENTAAR},
    });
    return map;
}

}  // namespace

stClassInfo GetArtikelInfo(const CufNode& node, bool IsTitel, int Level,
                           const RegionalSettings& settings, bool* IsElement) {
    stClassInfo record;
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
        if (seen & bit) continue;
        const bool isPrefixed = name.data() != a.name();
        if (isPrefixed) {
            if (seenPrefixed & bit) continue;
            seenPrefixed |= bit;
        } else {
            seen |= bit;
        }
        record.*(it->second.field) = QString::fromUtf8(a.value());
        if (IsTitel && name == "DOORREKEN_HOEVEELHEID") carriedThrough = true;
    }
    if (IsTitel) {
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
        if (value && !value->IsZero()) return true;
    }
    return false;
}

bool IsTakenLine(const CufNode& line) {
    const char* description = line.AttributeRaw("OMSCHRIJVING");
    return !description || *description || LineHasFigures(line);
}

QString LineCaption(const QString& code, const QString& description) {
    if (!description.isEmpty()) return description;
    return code.isEmpty() ? QString::fromLatin1(kLineWithoutDescription) : code;
}

std::unique_ptr<stClassInfo> GetArtikelData(const stClassInfo& record) {
    return std::make_unique<stClassInfo>(record);
}

const QString* stResourceLine::Find(std::string_view name) const {
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (const auto& [key, value] : attributes) {
        const qsizetype colon = key.lastIndexOf(QLatin1Char(':'));
        if (QStringView(key).mid(colon + 1) == wanted) return &value;
    }
    return nullptr;
}

QString stResourceLine::Value(std::string_view name) const {
    const QString* value = Find(name);
    return value ? *value : QString();
}

std::vector<stResourceLine> GetResourceLines(const CufNode& line) {
    std::vector<stResourceLine> out;
    for (const pugi::xml_node child : line.Xml().children()) {
        const CufNode node(child);
        if (!node.IsElement() || node.LocalName() != "MAMO_REGEL") continue;
        stResourceLine resource;
        for (const pugi::xml_attribute attribute : child.attributes())
            resource.attributes.emplace_back(QString::fromUtf8(attribute.name()), QString::fromUtf8(attribute.value()));
        out.push_back(std::move(resource));
    }
    return out;
}

}  // namespace ramiqo
