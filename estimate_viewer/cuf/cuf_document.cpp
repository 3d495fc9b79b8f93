#include "estimate_viewer/cuf/cuf_document.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>
#include <cstring>

namespace ramiqo {

std::string_view LocalNameOf(const char* qualifiedName) {
    if (!qualifiedName) return {};
    const char* colon = std::strrchr(qualifiedName, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(qualifiedName);
}

std::string_view CufNode::LocalName() const {
    if (node_.type() != pugi::node_element) return {};
    return LocalNameOf(node_.name());
}

int CufNode::ChildCount() const {
    int count = 0;
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) ++count;
    return count;
}

CufNode CufNode::Child(int index) const {
    if (index < 0) return {};
    pugi::xml_node c = node_.first_child();
    for (; c && index > 0; --index) c = c.next_sibling();
    return CufNode(c);
}

// An unprefixed attribute wins over a prefixed one of the same local name:
// exporters add their own attributes under a prefix, and those must never
// hide the standard ones.
static pugi::xml_attribute FindAttribute(pugi::xml_node node, std::string_view name) {
    pugi::xml_attribute prefixed;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* full = a.name();
        if (name == full) return a;
        if (!prefixed && LocalNameOf(full) == name) prefixed = a;
    }
    return prefixed;
}

bool CufNode::HasAttribute(std::string_view name) const {
    return static_cast<bool>(FindAttribute(node_, name));
}

const char* CufNode::AttributeRaw(std::string_view name) const {
    pugi::xml_attribute a = FindAttribute(node_, name);
    return a ? a.value() : nullptr;
}

std::optional<QString> CufNode::Attribute(std::string_view name) const {
    const char* raw = AttributeRaw(name);
    if (!raw) return std::nullopt;
    return QString::fromUtf8(raw);
}

QString CufNode::AttributeText(std::string_view name) const {
    const char* raw = AttributeRaw(name);
    return raw ? QString::fromUtf8(raw) : QString();
}

void CufNode::SetAttribute(std::string_view name, const QString& value) {
    if (!node_) return;
    pugi::xml_attribute a = FindAttribute(node_, name);
    if (!a) a = node_.append_attribute(std::string(name).c_str());
    a.set_value(value.toUtf8().constData());
}

CufNode CufNode::ChildElement(std::string_view name) {
    if (!node_) return {};
    for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && LocalNameOf(c.name()) == name) return CufNode(c);
    return CufNode(node_.append_child(std::string(name).c_str()));
}

// ---------------------------------------------------------------------------
// Encodings. pugixml parses UTF-8 in place; everything else is turned into
// UTF-8 first, inside the one buffer where possible, so a large file is never
// held twice.

void CufDocument::Text::Free::operator()(char* p) const { std::free(p); }

namespace {

using Text = CufDocument::Text;

// Windows-1252 code points of 0x80..0x9F; the five undefined bytes map to the
// C1 control of the same value, as the system code page does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Cp1252(unsigned char c) { return (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : c; }

size_t Utf8Length(char16_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3; }

char* PutUtf8(char* out, char16_t cp) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Index of the first byte with the high bit set at or after `from`; n when none.
size_t NextHighByte(const char* s, size_t n, size_t from) {
    size_t i = from;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, s + i, 8);
        if (w & 0x8080808080808080ull) break;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) & 0x80) return i;
    return n;
}

Text Allocate(size_t size) {
    Text t;
    t.data.reset(static_cast<char*>(std::malloc(size ? size : 1)));
    if (!t.data) throw std::bad_alloc();
    t.size = size;
    return t;
}

Text CopyBytes(const char* p, size_t n) {
    Text t = Allocate(n);
    if (n) std::memcpy(t.data.get(), p, n);
    return t;
}

// Windows-1252 to UTF-8 in place: the buffer grows by what the conversion
// adds and is filled from its end backwards, so each run of plain bytes moves
// once and a large file is never held twice.
void Cp1252InPlace(Text& t, size_t firstHigh) {
    std::vector<size_t> highs;
    size_t growth = 0;
    for (size_t i = firstHigh; i < t.size; i = NextHighByte(t.data.get(), t.size, i + 1)) {
        highs.push_back(i);
        growth += Utf8Length(Cp1252(static_cast<unsigned char>(t.data.get()[i]))) - 1;
    }
    if (growth == 0) return;
    char* grown = static_cast<char*>(std::realloc(t.data.get(), t.size + growth));
    if (!grown) throw std::bad_alloc();
    t.data.release();
    t.data.reset(grown);
    size_t end = t.size;      // end of the part not yet moved
    size_t out = t.size + growth;
    for (auto it = highs.rbegin(); it != highs.rend(); ++it) {
        const size_t run = end - (*it + 1);
        out -= run;
        std::memmove(grown + out, grown + *it + 1, run);
        char utf8[3];
        const size_t len = static_cast<size_t>(PutUtf8(utf8, Cp1252(static_cast<unsigned char>(grown[*it]))) - utf8);
        out -= len;
        std::memcpy(grown + out, utf8, len);
        end = *it;
    }
    t.size += growth;
}

bool IsValidUtf8From(const char* s, size_t n, size_t i) {
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            i = NextHighByte(s, n, i);
            continue;
        }
        size_t extra;
        char32_t cp;
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        if (i + extra >= n) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// The encoding named in the XML declaration, lower case; empty when none.
std::string DeclaredEncoding(const char* s, size_t n) {
    const std::string head(s, std::min<size_t>(n, 1024));
    if (head.compare(0, 5, "<?xml") != 0) return {};
    const size_t end = head.find("?>");
    if (end == std::string::npos) return {};
    const std::string decl = head.substr(0, end);
    size_t p = decl.find("encoding");
    if (p == std::string::npos) return {};
    p = decl.find_first_of("\"'", p);
    if (p == std::string::npos) return {};
    const size_t q = decl.find(decl[p], p + 1);
    if (q == std::string::npos) return {};
    std::string name = decl.substr(p + 1, q - p - 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

bool IsCp1252Family(const std::string& name) {
    // Files labelled Latin-1 are written by the same Windows exporters and hold
    // the euro sign and curly quotes at 0x80..0x9F, where Latin-1 has only
    // unprintable controls; reading them as Windows-1252 loses nothing.
    static const char* const names[] = {"windows-1252", "cp1252", "x-cp1252", "iso-8859-1", "iso8859-1",
                                        "iso_8859-1", "latin1", "latin-1", "l1", "us-ascii", "ascii"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

Text FromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return CopyBytes(utf8.constData(), static_cast<size_t>(utf8.size()));
}

Text FromUtf16(const char* p, size_t n, bool bigEndian) {
    QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringConverter::Flag::Stateless);
    return FromQString(decoder(QByteArrayView(p, static_cast<qsizetype>(n))));
}

// Turns the file's bytes into UTF-8 without byte-order mark.
void Decode(Text& t) {
    const char* s = t.data.get();
    const size_t n = t.size;
    const auto b = [&](size_t i) { return i < n ? static_cast<unsigned char>(s[i]) : 0x100u; };
    if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
        std::memmove(t.data.get(), s + 3, n - 3);
        t.size -= 3;
        return;
    }
    if (b(0) == 0xFF && b(1) == 0xFE) { t = FromUtf16(s + 2, n - 2, false); return; }
    if (b(0) == 0xFE && b(1) == 0xFF) { t = FromUtf16(s + 2, n - 2, true); return; }
    if (b(0) == 0x00 && b(1) == '<') { t = FromUtf16(s, n, true); return; }
    if (b(0) == '<' && b(1) == 0x00) { t = FromUtf16(s, n, false); return; }

    const size_t high = NextHighByte(s, n, 0);
    if (high == n) return;  // plain ASCII reads the same in every 8-bit encoding

    const std::string declared = DeclaredEncoding(s, n);
    if (IsCp1252Family(declared)) return Cp1252InPlace(t, high);
    if (!declared.empty() && declared != "utf-8" && declared != "utf8") {
        QStringDecoder decoder(declared.c_str());
        if (decoder.isValid()) {
            const QString text = decoder(QByteArrayView(s, static_cast<qsizetype>(n)));
            if (!decoder.hasError()) { t = FromQString(text); return; }
        }
    }
    // Declared (or taken as) UTF-8. Exporters that forget the declaration write
    // the Windows code page; such bytes are no valid UTF-8 and read as 1252.
    if (!IsValidUtf8From(s, n, high)) Cp1252InPlace(t, high);
}

}  // namespace

std::string DecodeToUtf8(std::string bytes) {
    Text t = CopyBytes(bytes.data(), bytes.size());
    Decode(t);
    return std::string(t.data.get(), t.size);
}

std::shared_ptr<CufDocument> CufDocument::Parse(Text text) {
    Decode(text);
    auto doc = std::make_shared<CufDocument>();
    doc->text_ = std::move(text);
    char* s = doc->text_.data.get();
    const size_t n = doc->text_.size;
    // The parser passes over text outside the document element; a well-formed
    // file starts and ends with markup.
    size_t first = 0, last = n;
    while (first < n && std::strchr(" \t\r\n", s[first]) && s[first]) ++first;
    while (last > first && std::strchr(" \t\r\n", s[last - 1]) && s[last - 1]) --last;
    if (first == last || s[first] != '<' || s[last - 1] != '>') return nullptr;
    // No DOCTYPE node, no entity expansion (only the five predefined entities
    // and character references are known), nothing is ever fetched.
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    const pugi::xml_parse_result result = doc->doc_.load_buffer_inplace(s, n, options, pugi::encoding_utf8);
    if (!result) return nullptr;
    int elements = 0;
    for (pugi::xml_node c = doc->doc_.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) ++elements;
        else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) return nullptr;
    }
    if (elements != 1) return nullptr;
    return doc;
}

std::shared_ptr<CufDocument> CufDocument::FromBytes(std::string bytes) {
    return Parse(CopyBytes(bytes.data(), bytes.size()));
}

std::shared_ptr<CufDocument> CufDocument::Load(const QString& path) {
    if (path.isEmpty()) return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const qint64 size = file.size();
    if (size <= 0) return nullptr;
    Text text = Allocate(static_cast<size_t>(size));
    if (file.read(text.data.get(), size) != size) return nullptr;
    return Parse(std::move(text));
}

std::optional<IXMLCUF> GetCufRoot(CufDocument& document) {
    pugi::xml_node root = document.Xml().document_element();
    if (!root || LocalNameOf(root.name()) != "CUF") return std::nullopt;
    return IXMLCUF(root);
}

}  // namespace ramiqo
