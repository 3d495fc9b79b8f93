#pragma once
// Reading a CUF file: the document, the generic node operations and the typed
// views of the fixed upper elements. Nothing here ever writes a file.

#include <QString>
#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ramiqo {

// The one message for every file that cannot be used as an estimate.
inline constexpr const char* kCufRefusal = "Xml-bestand is geen correct Cuf bestand";

// Name without its namespace prefix ("cuf:BUNDELING" -> "BUNDELING").
std::string_view LocalNameOf(const char* qualifiedName);

// A node of the open document. A null node (IsNull) answers every question
// with "nothing": no name, no children, no attributes.
class CufNode {
public:
    CufNode() = default;
    explicit CufNode(pugi::xml_node node) : node_(node) {}

    bool IsNull() const { return !node_; }
    bool IsElement() const { return node_.type() == pugi::node_element; }
    std::string_view LocalName() const;  // empty for non-elements

    // Children in document order, every node kind included (text, comments...).
    CufNode FirstChild() const { return CufNode(node_.first_child()); }
    CufNode NextSibling() const { return CufNode(node_.next_sibling()); }
    CufNode Parent() const { return CufNode(node_.parent()); }
    int ChildCount() const;
    CufNode Child(int index) const;  // zero-based; null when out of range

    // Attributes are matched on their name without prefix, case included.
    // Absent and empty differ: Attribute() is nullopt only for an absent one.
    bool HasAttribute(std::string_view name) const;
    std::optional<QString> Attribute(std::string_view name) const;
    QString AttributeText(std::string_view name) const;  // empty when absent
    const char* AttributeRaw(std::string_view name) const;  // UTF-8, nullptr when absent
    void SetAttribute(std::string_view name, const QString& value);

    // First child element with this local name; a null node when missing
    // (reading never changes the document).
    CufNode ChildElement(std::string_view name);

    pugi::xml_node Xml() const { return node_; }
    bool operator==(const CufNode& other) const { return node_ == other.node_; }

protected:
    pugi::xml_node node_;
};

// Typed views. Each is a node plus getters and setters of its declared attributes.
#define RAMIQO_CUF_ATTR(NAME) \
    QString NAME() const { return AttributeText(#NAME); } \
    void Set##NAME(const QString& v) { SetAttribute(#NAME, v); }

class ProjectgegevensElement : public CufNode {
public:
    using CufNode::CufNode;
    RAMIQO_CUF_ATTR(AANMAAKDATUM)
    RAMIQO_CUF_ATTR(ADRESGEGEVENS)
    RAMIQO_CUF_ATTR(CUF_VERSIE)
    RAMIQO_CUF_ATTR(EURO_KOERS)
    RAMIQO_CUF_ATTR(OPDRACHTGEVER)
    RAMIQO_CUF_ATTR(PROJECTNAAM)
    RAMIQO_CUF_ATTR(PROJECTNUMMER)
    RAMIQO_CUF_ATTR(SYSTEEMHUIS)
    RAMIQO_CUF_ATTR(VALUTA)
};

class BundelingElement : public CufNode {
public:
    using CufNode::CufNode;
    RAMIQO_CUF_ATTR(CODE)
    RAMIQO_CUF_ATTR(CODERING_METHODE)
    RAMIQO_CUF_ATTR(LOONKOSTEN)
    RAMIQO_CUF_ATTR(MATERIAALKOSTEN)
    RAMIQO_CUF_ATTR(OMSCHRIJVING)
    RAMIQO_CUF_ATTR(ONDERAANNEMING)
    RAMIQO_CUF_ATTR(UREN)
    // The first child BUNDELING (a null node when there is none).
    BundelingElement BUNDELING() { return BundelingElement(ChildElement("BUNDELING").Xml()); }
};

class BegrotingElement : public CufNode {
public:
    using CufNode::CufNode;
    RAMIQO_CUF_ATTR(LOONKOSTEN)
    RAMIQO_CUF_ATTR(MATERIAALKOSTEN)
    RAMIQO_CUF_ATTR(MATERIEELKOSTEN)
    RAMIQO_CUF_ATTR(ONDERAANNEMING)
    RAMIQO_CUF_ATTR(OVERIGE_KOSTEN)
    RAMIQO_CUF_ATTR(UREN)
    BundelingElement BUNDELING() { return BundelingElement(ChildElement("BUNDELING").Xml()); }
};

class StaartgegevensElement : public CufNode {
public:
    using CufNode::CufNode;
    RAMIQO_CUF_ATTR(AANNEEMSOM)
};

class CufElement : public CufNode {
public:
    using CufNode::CufNode;
    RAMIQO_CUF_ATTR(AANMAAKDATUMTIJD)
    ProjectgegevensElement PROJECTGEGEVENS() { return ProjectgegevensElement(ChildElement("PROJECTGEGEVENS").Xml()); }
    BegrotingElement BEGROTING() { return BegrotingElement(ChildElement("BEGROTING").Xml()); }
    StaartgegevensElement STAARTGEGEVENS() { return StaartgegevensElement(ChildElement("STAARTGEGEVENS").Xml()); }
};

#undef RAMIQO_CUF_ATTR

class CufDocument;

// Why a file cannot be used as an estimate.
enum class CufProblem {
    None,
    Missing,        // no such file
    NoAccess,       // not allowed to read it
    NotAFile,       // a folder, a device, a pipe...
    Unreadable,     // reading failed half-way
    Empty,          // nothing but white space
    NotWellFormed,  // not XML; line and column say where
    NotCuf,         // well-formed, but the document element is not CUF
};

// The outcome of reading a file: the document, or what is wrong with it.
struct CufReading {
    std::shared_ptr<CufDocument> document;  // null unless problem is None
    CufProblem problem = CufProblem::None;
    long long line = 0;    // NotWellFormed: where the fault lies, both counted from 1,
    long long column = 0;  // the column in characters
    std::string rootName;  // NotCuf: the document element's name as written (UTF-8)
};

// The file as an estimate: well-formed XML whose document element is CUF.
CufReading ReadCufFile(const QString& path);

// The Dutch sentence that tells the user why the file was refused.
QString RefusalReason(const CufReading& reading);

// What a refused file shows: the one message of every refusal, then the reason.
QString RefusalMessage(const CufReading& reading);

// The note for the status bar when invalid UTF-8 bytes were replaced; empty when none.
QString ReplacedBytesNote(size_t replacedBytes);

// What a file held when it was read: enough to tell, without keeping its
// bytes, whether it still holds the same.
struct FileFingerprint {
    long long size = -1;
    unsigned long long hash = 0;
    bool operator==(const FileFingerprint&) const = default;
};
FileFingerprint FingerprintOf(const char* bytes, size_t size);
// The fingerprint of the file as it is now, read a piece at a time; a
// fingerprint that matches nothing when it cannot be read.
FileFingerprint FingerprintOfFile(const QString& path);

// An open, well-formed XML document. Text is held as UTF-8 whatever the file's
// encoding; DTDs are skipped and no entity is ever expanded or fetched.
class CufDocument {
public:
    // nullptr when the file is missing, unreadable, empty or not well-formed.
    static std::shared_ptr<CufDocument> Load(const QString& path);
    static std::shared_ptr<CufDocument> FromBytes(std::string bytes);
    // As Load and FromBytes, saying what is wrong when there is no document.
    // The document element is not looked at here.
    static CufReading Read(const QString& path);
    static CufReading ReadBytes(std::string bytes);

    // How many bytes of a UTF-8 file were no valid UTF-8 and now read as U+FFFD.
    size_t ReplacedBytes() const { return replacedBytes_; }
    // The file's bytes as they were read (Read only; an unset fingerprint otherwise).
    const FileFingerprint& Fingerprint() const { return fingerprint_; }

    pugi::xml_document& Xml() { return doc_; }
    const pugi::xml_document& Xml() const { return doc_; }

    CufDocument(const CufDocument&) = delete;
    CufDocument& operator=(const CufDocument&) = delete;
    CufDocument() = default;

    // The file's text, owned by the document: parsed in place, the DOM points into it.
    struct Text {
        struct Free {
            void operator()(char* p) const;
        };
        std::unique_ptr<char, Free> data;
        size_t size = 0;
    };

private:
    // `again` gives the file's bytes once more: the parser writes into the text,
    // so the place of a fault is counted on a fresh copy.
    static CufReading Parse(Text text, const std::function<std::optional<Text>()>& again);

    Text text_;
    pugi::xml_document doc_;
    size_t replacedBytes_ = 0;
    FileFingerprint fingerprint_;
};

// The document element as the typed root; nullopt unless its local name is CUF.
std::optional<CufElement> CufRootOf(CufDocument& document);

// The file's bytes as UTF-8: byte-order marks, UTF-16 and the declared 8-bit
// encodings (Windows-1252, ISO-8859-1, ...) are converted. A file taken as
// UTF-8 that holds valid multi-byte sequences keeps them, and each invalid
// byte becomes U+FFFD (counted in *replacedBytes); one without any is read as
// Windows-1252. Exposed for tests.
std::string DecodeToUtf8(std::string bytes, size_t* replacedBytes = nullptr);

// The first character that is never allowed in an XML document: a raw control
// character other than TAB, LF and CR, or a character reference to one (such
// as &#0;) outside comments, CDATA sections and processing instructions.
// Returns its byte offset in the UTF-8 text, or nullopt when there is none.
std::optional<size_t> FindForbiddenCharacter(std::string_view utf8);

}  // namespace ramiqo
