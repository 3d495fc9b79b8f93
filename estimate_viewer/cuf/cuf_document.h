#pragma once
// Reading a CUF file: the document, the generic node operations and the typed
// views of the fixed upper elements. Nothing here ever writes a file.

#include <QString>
#include <pugixml.hpp>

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

    // First child element with this local name; created empty when missing.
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

class IXMLCUF_PROJECTGEGEVENS : public CufNode {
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

class IXMLCUF_BEGROTING_BUNDELING : public CufNode {
public:
    using CufNode::CufNode;
    RAMIQO_CUF_ATTR(CODE)
    RAMIQO_CUF_ATTR(CODERING_METHODE)
    RAMIQO_CUF_ATTR(LOONKOSTEN)
    RAMIQO_CUF_ATTR(MATERIAALKOSTEN)
    RAMIQO_CUF_ATTR(OMSCHRIJVING)
    RAMIQO_CUF_ATTR(ONDERAANNEMING)
    RAMIQO_CUF_ATTR(UREN)
    // The first child BUNDELING (created when missing).
    IXMLCUF_BEGROTING_BUNDELING BUNDELING() { return IXMLCUF_BEGROTING_BUNDELING(ChildElement("BUNDELING").Xml()); }
};

class IXMLCUF_BEGROTING : public CufNode {
public:
    using CufNode::CufNode;
    RAMIQO_CUF_ATTR(LOONKOSTEN)
    RAMIQO_CUF_ATTR(MATERIAALKOSTEN)
    RAMIQO_CUF_ATTR(MATERIEELKOSTEN)
    RAMIQO_CUF_ATTR(ONDERAANNEMING)
    RAMIQO_CUF_ATTR(OVERIGE_KOSTEN)
    RAMIQO_CUF_ATTR(UREN)
    IXMLCUF_BEGROTING_BUNDELING BUNDELING() { return IXMLCUF_BEGROTING_BUNDELING(ChildElement("BUNDELING").Xml()); }
};

class IXMLCUF_STAARTGEGEVENS : public CufNode {
public:
    using CufNode::CufNode;
    RAMIQO_CUF_ATTR(AANNEEMSOM)
};

class IXMLCUF : public CufNode {
public:
    using CufNode::CufNode;
    RAMIQO_CUF_ATTR(AANMAAKDATUMTIJD)
    IXMLCUF_PROJECTGEGEVENS PROJECTGEGEVENS() { return IXMLCUF_PROJECTGEGEVENS(ChildElement("PROJECTGEGEVENS").Xml()); }
    IXMLCUF_BEGROTING BEGROTING() { return IXMLCUF_BEGROTING(ChildElement("BEGROTING").Xml()); }
    IXMLCUF_STAARTGEGEVENS STAARTGEGEVENS() { return IXMLCUF_STAARTGEGEVENS(ChildElement("STAARTGEGEVENS").Xml()); }
};

#undef RAMIQO_CUF_ATTR

// An open, well-formed XML document. Text is held as UTF-8 whatever the file's
// encoding; DTDs are skipped and no entity is ever expanded or fetched.
class CufDocument {
public:
    // nullptr when the file is missing, unreadable, empty or not well-formed.
    static std::shared_ptr<CufDocument> Load(const QString& path);
    static std::shared_ptr<CufDocument> FromBytes(std::string bytes);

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
    static std::shared_ptr<CufDocument> Parse(Text text);

    Text text_;
    pugi::xml_document doc_;
};

// The document element as the typed root; nullopt unless its local name is CUF.
std::optional<IXMLCUF> GetCufRoot(CufDocument& document);

// The file's bytes as UTF-8: byte-order marks, UTF-16 and the declared 8-bit
// encodings (Windows-1252, ISO-8859-1, ...) are converted. Exposed for tests.
std::string DecodeToUtf8(std::string bytes);

}  // namespace ramiqo
