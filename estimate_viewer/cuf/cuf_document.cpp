#include "estimate_viewer/cuf/cuf_document.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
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

static pugi::xml_attribute FindAttribute(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (LocalNameOf(a.name()) == name) return a;
    return {};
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
// UTF-8 first so the DOM needs no second copy of the text.

namespace {

// Windows-1252 code points of 0x80..0x9F; the five undefined bytes map to the
// C1 control of the same value, as the system code page does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string FromCp1252(const std::string& in) {
    std::string out;
    out.reserve(in.size() + in.size() / 8);
    for (unsigned char c : in) {
        if (c < 0x80) out.push_back(static_cast<char>(c));
        else if (c < 0xA0) AppendUtf8(out, kCp1252High[c - 0x80]);
        else AppendUtf8(out, c);
    }
    return out;
}

size_t FirstHighByte(const std::string& s) {
    const size_t n = s.size();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080ull) break;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) & 0x80) return i;
    return n;
}

bool IsValidUtf8From(const std::string& s, size_t i) {
    const size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { ++i; continue; }
        int extra;
        char32_t cp;
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        if (i + static_cast<size_t>(extra) >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// The encoding named in the XML declaration, lower case; empty when none.
std::string DeclaredEncoding(const std::string& s) {
    if (s.compare(0, 5, "<?xml") != 0) return {};
    const size_t end = s.find("?>");
    if (end == std::string::npos || end > 1024) return {};
    const std::string decl = s.substr(0, end);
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

std::string FromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

std::string FromUtf16(const std::string& bytes, bool bigEndian) {
    QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringConverter::Flag::Stateless);
    return FromQString(decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))));
}

}  // namespace

std::string DecodeToUtf8(std::string bytes) {
    const auto b = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100u; };
    if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
        bytes.erase(0, 3);
        return bytes;
    }
    if (b(0) == 0xFF && b(1) == 0xFE) return FromUtf16(bytes.substr(2), false);
    if (b(0) == 0xFE && b(1) == 0xFF) return FromUtf16(bytes.substr(2), true);
    if (b(0) == 0x00 && b(1) == '<') return FromUtf16(bytes, true);
    if (b(0) == '<' && b(1) == 0x00) return FromUtf16(bytes, false);

    const size_t high = FirstHighByte(bytes);
    if (high == bytes.size()) return bytes;  // plain ASCII reads the same in every 8-bit encoding

    const std::string declared = DeclaredEncoding(bytes);
    if (IsCp1252Family(declared)) return FromCp1252(bytes);
    if (!declared.empty() && declared != "utf-8" && declared != "utf8") {
        QStringDecoder decoder(declared.c_str());
        if (decoder.isValid()) {
            const QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
            if (!decoder.hasError()) return FromQString(text);
        }
    }
    // Declared (or taken as) UTF-8. Exporters that forget the declaration write
    // the Windows code page; such bytes are no valid UTF-8 and read as 1252.
    if (IsValidUtf8From(bytes, high)) return bytes;
    return FromCp1252(bytes);
}

std::shared_ptr<CufDocument> CufDocument::FromBytes(std::string bytes) {
    auto doc = std::make_shared<CufDocument>();
    doc->buffer_ = DecodeToUtf8(std::move(bytes));
    if (doc->buffer_.empty()) return nullptr;
    // The parser passes over text outside the document element; a well-formed
    // file starts and ends with markup.
    const size_t first = doc->buffer_.find_first_not_of(" \t\r\n");
    const size_t last = doc->buffer_.find_last_not_of(" \t\r\n");
    if (first == std::string::npos || doc->buffer_[first] != '<' || doc->buffer_[last] != '>') return nullptr;
    // No DOCTYPE node, no entity expansion (only the five predefined entities
    // and character references are known), nothing is ever fetched.
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    const pugi::xml_parse_result result =
        doc->doc_.load_buffer_inplace(doc->buffer_.data(), doc->buffer_.size(), options, pugi::encoding_utf8);
    if (!result) return nullptr;
    int elements = 0;
    for (pugi::xml_node c = doc->doc_.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) ++elements;
        else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) return nullptr;
    }
    if (elements != 1) return nullptr;
    return doc;
}

std::shared_ptr<CufDocument> CufDocument::Load(const QString& path) {
    if (path.isEmpty()) return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const qint64 size = file.size();
    if (size <= 0) return nullptr;
    std::string bytes;
    bytes.resize(static_cast<size_t>(size));
    if (file.read(bytes.data(), size) != size) return nullptr;
    return FromBytes(std::move(bytes));
}

std::optional<IXMLCUF> GetCufRoot(CufDocument& document) {
    pugi::xml_node root = document.Xml().document_element();
    if (!root || LocalNameOf(root.name()) != "CUF") return std::nullopt;
    return IXMLCUF(root);
}

}  // namespace ramiqo
