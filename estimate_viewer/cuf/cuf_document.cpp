#include "estimate_viewer/cuf/cuf_document.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>
#include <cstring>
#include <tuple>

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
    // Reading never changes the document: a missing element reads as empty.
    return {};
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

// Length of the valid UTF-8 sequence that starts with the high byte s[i];
// 0 when the byte starts none (overlong forms and surrogates included).
size_t ValidSequenceLength(const char* s, size_t n, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else return 0;
    if (i + extra >= n) return 0;
    for (size_t k = 1; k <= extra; ++k) {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return extra + 1;
}

struct Utf8Survey {
    size_t invalidBytes = 0;
    bool multiByte = false;  // at least one valid sequence of two or more bytes
};

// Walks the text from `i` as UTF-8: a byte that starts no valid sequence is
// one invalid byte, and reading goes on at the next byte.
Utf8Survey SurveyUtf8(const char* s, size_t n, size_t i) {
    Utf8Survey survey;
    while (i < n) {
        if (!(static_cast<unsigned char>(s[i]) & 0x80)) {
            i = NextHighByte(s, n, i);
            continue;
        }
        if (const size_t length = ValidSequenceLength(s, n, i)) {
            survey.multiByte = true;
            i += length;
        } else {
            ++survey.invalidBytes;
            ++i;
        }
    }
    return survey;
}

// Each invalid byte becomes U+FFFD, walking exactly as SurveyUtf8 does. The
// text is first moved to the end of the grown buffer and then written forwards
// from its start: a replacement adds two bytes, so the writing never overtakes
// the reading and a large file is never held twice.
void ReplaceInvalidUtf8(Text& t, size_t firstHigh, size_t invalidBytes) {
    const size_t growth = 2 * invalidBytes;
    const size_t end = t.size + growth;
    char* buffer = static_cast<char*>(std::realloc(t.data.get(), end));
    if (!buffer) throw std::bad_alloc();
    t.data.release();
    t.data.reset(buffer);
    std::memmove(buffer + firstHigh + growth, buffer + firstHigh, t.size - firstHigh);
    size_t in = firstHigh + growth;
    size_t out = firstHigh;
    while (in < end) {
        size_t length;
        if (!(static_cast<unsigned char>(buffer[in]) & 0x80)) length = NextHighByte(buffer, end, in) - in;
        else length = ValidSequenceLength(buffer, end, in);
        if (length) {
            std::memmove(buffer + out, buffer + in, length);
            out += length;
            in += length;
        } else {
            buffer[out++] = '\xEF';
            buffer[out++] = '\xBF';
            buffer[out++] = '\xBD';
            ++in;
        }
    }
    t.size = end;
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

// Turns the file's bytes into UTF-8 without byte-order mark. Returns how many
// invalid UTF-8 bytes became U+FFFD.
size_t Decode(Text& t) {
    const char* s = t.data.get();
    const size_t n = t.size;
    const auto b = [&](size_t i) { return i < n ? static_cast<unsigned char>(s[i]) : 0x100u; };
    if (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
        std::memmove(t.data.get(), s + 3, n - 3);
        t.size -= 3;
        return 0;
    }
    if (b(0) == 0xFF && b(1) == 0xFE) { t = FromUtf16(s + 2, n - 2, false); return 0; }
    if (b(0) == 0xFE && b(1) == 0xFF) { t = FromUtf16(s + 2, n - 2, true); return 0; }
    if (b(0) == 0x00 && b(1) == '<') { t = FromUtf16(s, n, true); return 0; }
    if (b(0) == '<' && b(1) == 0x00) { t = FromUtf16(s, n, false); return 0; }

    const size_t high = NextHighByte(s, n, 0);
    if (high == n) return 0;  // plain ASCII reads the same in every 8-bit encoding

    const std::string declared = DeclaredEncoding(s, n);
    if (IsCp1252Family(declared)) {
        Cp1252InPlace(t, high);
        return 0;
    }
    if (!declared.empty() && declared != "utf-8" && declared != "utf8") {
        QStringDecoder decoder(declared.c_str());
        if (decoder.isValid()) {
            const QString text = decoder(QByteArrayView(s, static_cast<qsizetype>(n)));
            if (!decoder.hasError()) { t = FromQString(text); return 0; }
        }
    }
    // Declared (or taken as) UTF-8. Exporters that forget the declaration write
    // the Windows code page: without a single valid multi-byte sequence the
    // file reads as 1252. A UTF-8 file with a few damaged bytes stays UTF-8,
    // or one bad byte would garble every accent in it.
    const Utf8Survey survey = SurveyUtf8(s, n, high);
    if (survey.invalidBytes == 0) return 0;
    if (!survey.multiByte) {
        Cp1252InPlace(t, high);
        return 0;
    }
    ReplaceInvalidUtf8(t, high, survey.invalidBytes);
    return survey.invalidBytes;
}

// ---------------------------------------------------------------------------
// Characters XML never allows. The parser turns "&#0;" into a string end and
// lets raw control characters through, so the text is looked over first.

bool IsXmlCharacter(uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

bool IsForbiddenControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// Offset of the first raw control character other than TAB, LF and CR; n when none.
size_t FirstForbiddenControl(const char* s, size_t n) {
    // Eight bytes at a time: this runs over every byte of files of hundreds of
    // megabytes. The test is true for any word holding a byte below 0x20 (and
    // now and then for one that does not); those words are looked at bytewise.
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, s + i, 8);
        if (!((w - 0x2020202020202020ull) & ~w & 0x8080808080808080ull)) continue;
        for (size_t k = i; k < i + 8; ++k)
            if (IsForbiddenControl(static_cast<unsigned char>(s[k]))) return k;
    }
    for (; i < n; ++i)
        if (IsForbiddenControl(static_cast<unsigned char>(s[i]))) return i;
    return n;
}

// The code point of the reference "&#...;" at s[at], read as the parser reads
// it; nullopt when the parser keeps the text as it stands (no digits, no ';').
// Values past Unicode are held at 0x110000, which is no character either.
std::optional<uint32_t> CharacterReference(const char* s, size_t n, size_t at) {
    size_t i = at + 2;
    const bool hex = i < n && s[i] == 'x';
    if (hex) ++i;
    uint32_t value = 0;
    bool digits = false;
    for (; i < n; ++i) {
        const char c = s[i];
        const char lower = static_cast<char>(c | 0x20);
        uint32_t digit;
        if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
        else if (hex && lower >= 'a' && lower <= 'f') digit = static_cast<uint32_t>(lower - 'a' + 10);
        else if (c == ';' && digits) return value;
        else return std::nullopt;
        digits = true;
        value = std::min<uint32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
    }
    return std::nullopt;
}

// Whether offsets, asked in rising order, lie inside a comment, a CDATA
// section or a processing instruction, where "&#0;" is plain text.
class LiteralSections {
public:
    explicit LiteralSections(std::string_view text) : text_(text) {}

    bool Contains(size_t at) {
        for (;;) {
            if (at < sectionEnd_) return at >= sectionStart_;
            const size_t open = text_.find('<', std::max(next_, sectionEnd_));
            if (open == std::string_view::npos || open > at) return false;
            const std::string_view rest = text_.substr(open);
            std::string_view close;
            if (rest.starts_with("<!--")) close = "-->";
            else if (rest.starts_with("<![CDATA[")) close = "]]>";
            else if (rest.starts_with("<?")) close = "?>";
            next_ = open + 1;
            if (close.empty()) continue;
            const size_t end = text_.find(close, open + 2);
            sectionStart_ = open;
            sectionEnd_ = end == std::string_view::npos ? text_.size() : end + close.size();
        }
    }

private:
    std::string_view text_;
    size_t next_ = 0;  // where to look for the next '<'
    size_t sectionStart_ = 0, sectionEnd_ = 0;
};

// Line and column (in characters) of a byte offset, both from 1. CR LF, LF
// and a lone CR each end a line, as XML reads them.
std::pair<long long, long long> LineAndColumn(const char* s, size_t n, size_t offset) {
    offset = std::min(offset, n);
    long long line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (s[i] == '\n' || (s[i] == '\r' && (i + 1 >= n || s[i + 1] != '\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    long long column = 1;
    for (size_t i = lineStart; i < offset; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++column;
    return {line, column};
}

CufReading Refused(CufProblem problem) {
    CufReading reading;
    reading.problem = problem;
    return reading;
}

CufReading NotWellFormedAt(const char* s, size_t n, size_t offset) {
    CufReading reading = Refused(CufProblem::NotWellFormed);
    std::tie(reading.line, reading.column) = LineAndColumn(s, n, offset);
    return reading;
}

// Where text after the document element starts: just past the last '>'.
size_t TrailingTextStart(const char* s, size_t first, size_t last) {
    for (size_t i = last; i > first; --i)
        if (s[i - 1] == '>') return i;
    return first;
}

// The whole file, or nullopt with what kept it from being read.
std::optional<Text> ReadWholeFile(const QString& path, CufProblem* problem) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        *problem = CufProblem::Missing;
        return std::nullopt;
    }
    // A pipe or a device could keep the window waiting for ever.
    if (!info.isFile()) {
        *problem = CufProblem::NotAFile;
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = info.isReadable() ? CufProblem::Unreadable : CufProblem::NoAccess;
        return std::nullopt;
    }
    const qint64 size = file.size();
    if (size <= 0) {
        *problem = CufProblem::Empty;
        return std::nullopt;
    }
    Text text = Allocate(static_cast<size_t>(size));
    if (file.read(text.data.get(), size) != size) {
        *problem = CufProblem::Unreadable;
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::string DecodeToUtf8(std::string bytes, size_t* replacedBytes) {
    Text t = CopyBytes(bytes.data(), bytes.size());
    const size_t replaced = Decode(t);
    if (replacedBytes) *replacedBytes = replaced;
    return std::string(t.data.get(), t.size);
}

std::optional<size_t> FindForbiddenCharacter(std::string_view utf8) {
    const char* s = utf8.data();
    const size_t n = utf8.size();
    const size_t control = FirstForbiddenControl(s, n);
    LiteralSections literal(utf8);
    for (const void* hit = std::memchr(s, '&', control); hit;) {
        const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - s);
        if (at + 1 < n && s[at + 1] == '#') {
            const std::optional<uint32_t> cp = CharacterReference(s, n, at);
            if (cp && !IsXmlCharacter(*cp) && !literal.Contains(at)) return at;
        }
        hit = std::memchr(s + at + 1, '&', control - at - 1);
    }
    if (control < n) return control;
    return std::nullopt;
}

CufReading CufDocument::Parse(Text text, const std::function<std::optional<Text>()>& again) {
    const size_t replaced = Decode(text);
    const char* s = text.data.get();
    const size_t n = text.size;
    // The parser passes over text outside the document element; a well-formed
    // file starts and ends with markup.
    size_t first = 0, last = n;
    while (first < n && std::strchr(" \t\r\n", s[first]) && s[first]) ++first;
    while (last > first && std::strchr(" \t\r\n", s[last - 1]) && s[last - 1]) --last;
    if (first == last) return Refused(CufProblem::Empty);
    if (s[first] != '<') return NotWellFormedAt(s, n, first);
    if (const std::optional<size_t> bad = FindForbiddenCharacter(std::string_view(s, n)))
        return NotWellFormedAt(s, n, *bad);
    if (s[last - 1] != '>') return NotWellFormedAt(s, n, TrailingTextStart(s, first, last));

    auto doc = std::make_shared<CufDocument>();
    doc->text_ = std::move(text);
    doc->replacedBytes_ = replaced;
    // No DOCTYPE node, no entity expansion (only the five predefined entities
    // and character references are known), nothing is ever fetched.
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    const pugi::xml_parse_result result =
        doc->doc_.load_buffer_inplace(doc->text_.data.get(), n, options, pugi::encoding_utf8);
    std::optional<size_t> fault;
    if (!result) {
        fault = static_cast<size_t>(std::max<ptrdiff_t>(result.offset, 0));
    } else {
        int elements = 0;
        for (pugi::xml_node c = doc->doc_.first_child(); c && !fault; c = c.next_sibling()) {
            const bool element = c.type() == pugi::node_element;
            if (element) ++elements;
            if ((element && elements > 1) || c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                // An element's offset is that of its name, just past the '<'.
                const ptrdiff_t at = c.offset_debug() - (element ? 1 : 0);
                fault = at >= 0 ? static_cast<size_t>(at) : last;
            }
        }
        if (!fault && elements == 0) fault = last;
    }
    if (!fault) return CufReading{doc, CufProblem::None, 0, 0, {}};

    // The parser has written into the text; the place is counted on a fresh copy.
    doc.reset();
    std::optional<Text> fresh = again ? again() : std::nullopt;
    if (!fresh) return Refused(CufProblem::NotWellFormed);
    Decode(*fresh);
    return NotWellFormedAt(fresh->data.get(), fresh->size, *fault);
}

CufReading CufDocument::ReadBytes(std::string bytes) {
    return Parse(CopyBytes(bytes.data(), bytes.size()),
                 [&bytes]() -> std::optional<Text> { return CopyBytes(bytes.data(), bytes.size()); });
}

namespace {
// Pieces of the fingerprint's hash: the file is hashed the same whether it
// is in memory or read a piece at a time.
constexpr size_t kFingerprintPiece = size_t(1) << 20;
}  // namespace

FileFingerprint FingerprintOf(const char* bytes, size_t size) {
    FileFingerprint f;
    f.size = static_cast<long long>(size);
    size_t seed = 0x43554621;
    for (size_t at = 0; at < size; at += kFingerprintPiece)
        seed = qHashBits(bytes + at, std::min(kFingerprintPiece, size - at), seed);
    f.hash = seed;
    return f;
}

FileFingerprint FingerprintOfFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return FileFingerprint{-2, 0};
    FileFingerprint f;
    f.size = file.size();
    size_t seed = 0x43554621;
    std::vector<char> piece(kFingerprintPiece);
    long long total = 0;
    for (;;) {
        // Each piece filled completely, as in memory.
        qint64 got = 0;
        while (got < qint64(piece.size())) {
            const qint64 n = file.read(piece.data() + got, qint64(piece.size()) - got);
            if (n < 0) return FileFingerprint{-2, 0};
            if (n == 0) break;
            got += n;
        }
        if (got == 0) break;
        seed = qHashBits(piece.data(), size_t(got), seed);
        total += got;
        if (got < qint64(piece.size())) break;
    }
    f.size = total;
    f.hash = seed;
    return f;
}

CufReading CufDocument::Read(const QString& path) {
    CufProblem problem = CufProblem::None;
    std::optional<Text> text = ReadWholeFile(path, &problem);
    if (!text) return Refused(problem);
    const FileFingerprint fingerprint = FingerprintOf(text->data.get(), text->size);
    CufReading reading = Parse(std::move(*text), [&path]() {
        CufProblem ignored;
        return ReadWholeFile(path, &ignored);
    });
    if (reading.document) reading.document->fingerprint_ = fingerprint;
    return reading;
}

std::shared_ptr<CufDocument> CufDocument::FromBytes(std::string bytes) {
    return ReadBytes(std::move(bytes)).document;
}

std::shared_ptr<CufDocument> CufDocument::Load(const QString& path) {
    return Read(path).document;
}

CufReading ReadCufFile(const QString& path) {
    CufReading reading = CufDocument::Read(path);
    if (reading.document && !CufRootOf(*reading.document)) {
        reading.problem = CufProblem::NotCuf;
        reading.rootName = reading.document->Xml().document_element().name();
        reading.document.reset();
    }
    return reading;
}

QString RefusalReason(const CufReading& reading) {
    switch (reading.problem) {
    case CufProblem::None: return {};
    case CufProblem::Missing: return QStringLiteral("Het bestand bestaat niet.");
    case CufProblem::NoAccess: return QStringLiteral("Het bestand kan niet worden gelezen: geen toegang.");
    case CufProblem::NotAFile: return QStringLiteral("Het bestand kan niet worden gelezen: het is geen gewoon bestand.");
    case CufProblem::Unreadable: return QStringLiteral("Het bestand kan niet worden gelezen.");
    case CufProblem::Empty: return QStringLiteral("Het bestand is leeg.");
    case CufProblem::NotWellFormed:
        if (reading.line <= 0) return QStringLiteral("Het bestand is geen geldige XML.");
        return QStringLiteral("Het bestand is geen geldige XML: regel %1, kolom %2.").arg(reading.line).arg(reading.column);
    case CufProblem::NotCuf: {
        // A name of any length may stand in a file; the message stays one line.
        constexpr qsizetype kLongest = 60;
        QString name = QString::fromUtf8(reading.rootName);
        if (name.size() > kLongest) name = name.left(kLongest) + QStringLiteral("…");
        return QStringLiteral("Het hoofdelement heet %1 in plaats van CUF.").arg(name);
    }
    }
    return {};
}

QString RefusalMessage(const CufReading& reading) {
    const QString reason = RefusalReason(reading);
    const QString message = QString::fromUtf8(kCufRefusal);
    return reason.isEmpty() ? message : message + QLatin1Char('\n') + reason;
}

QString ReplacedBytesNote(size_t replacedBytes) {
    if (replacedBytes == 0) return {};
    if (replacedBytes == 1) return QStringLiteral("Let op: 1 ongeldig teken in het bestand is vervangen door \uFFFD.");
    return QStringLiteral("Let op: %1 ongeldige tekens in het bestand zijn vervangen door \uFFFD.")
        .arg(static_cast<qulonglong>(replacedBytes));
}

std::optional<CufElement> CufRootOf(CufDocument& document) {
    pugi::xml_node root = document.Xml().document_element();
    if (!root || LocalNameOf(root.name()) != "CUF") return std::nullopt;
    return CufElement(root);
}

}  // namespace ramiqo
