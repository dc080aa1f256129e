#pragma once
// Small DOM trees from a compact text form, and the same form back from a tree, for every DOM
// test and fuzz target. No markup parser: one line says the whole tree.
//
//   form(input#a[name=x] img)      an element with children; #id and .class shorthands
//   p[title="two words" hidden]    attributes; a bare name has the empty value
//   "some text"  !"a comment"  ^"cdata"   text, comment and CDATA nodes (\" \\ \n \t escapes)
//   svg:rect[xlink:href=u]         a prefix puts the name in the namespace "urn:<prefix>";
//                                  names without one are XHTML elements and plain attributes
//
// The serializer writes every attribute in brackets, in map order (`input[id=a name=x]`), and
// quotes values that are empty or hold anything but letters, digits and "-_.:/#".

#include "core/document/dom/Attribute.h"
#include "core/document/dom/CharacterData.h"
#include "core/document/dom/Document.h"
#include "core/document/dom/DocumentFragment.h"
#include "core/document/dom/Element.h"
#include "core/platform/HTMLNames.h"
#include "document/dom/NamedNodeMap.h"
#include "platform/text/CString.h"
#include "zarn/ASCIICType.h"

#include <string>
#include <string_view>

namespace DOMFixture {

using namespace Tessaron;

class Parser {
public:
    Parser(Document* document, std::string_view text) : m_document(document), m_text(text) {}

    // Appends the nodes of the text to `parent`; false (with error()) on malformed text or a
    // tree change the parent refuses.
    bool parseInto(ContainerNode* parent) {
        if (!parseList(parent, 0))
            return false;
        skipSpace();
        if (m_pos != m_text.size())
            return fail("unexpected character");
        return true;
    }
    const std::string& error() const { return m_error; }

private:
    static constexpr int maxDepth = 256;

    bool fail(const char* message) {
        if (m_error.empty())
            m_error = std::string(message) + " at " + std::to_string(m_pos);
        return false;
    }
    void skipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                         m_text[m_pos] == '\t' || m_text[m_pos] == ','))
            ++m_pos;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }
    static bool isNameChar(char c) {
        return isASCIIAlphanumeric(c) || c == '_' || c == '-' || c == ':' ||
               static_cast<unsigned char>(c) >= 0x80;
    }
    static bool isValueChar(char c) { return isNameChar(c) || c == '.' || c == '/' || c == '#'; }

    std::string takeWhile(bool (*accept)(char)) {
        size_t start = m_pos;
        while (!atEnd() && accept(m_text[m_pos]))
            ++m_pos;
        return std::string(m_text.substr(start, m_pos - start));
    }
    bool takeQuoted(std::string& out) {
        if (peek() != '"')
            return fail("expected a quote");
        ++m_pos;
        while (!atEnd() && m_text[m_pos] != '"') {
            char c = m_text[m_pos++];
            if (c == '\\' && !atEnd()) {
                char e = m_text[m_pos++];
                c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
            }
            out.push_back(c);
        }
        if (atEnd())
            return fail("unterminated quote");
        ++m_pos;
        return true;
    }
    static String toString(const std::string& utf8) {
        return String::fromUTF8(utf8.data(), utf8.size());
    }
    static QualifiedName makeName(const std::string& text, const AtomicString& defaultNamespace) {
        size_t colon = text.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
            return QualifiedName(nullAtom, AtomicString(toString(text)), defaultNamespace);
        std::string prefix = text.substr(0, colon);
        return QualifiedName(AtomicString(toString(prefix)),
                             AtomicString(toString(text.substr(colon + 1))),
                             AtomicString(toString("urn:" + prefix)));
    }
    bool append(ContainerNode* parent, PassRefPtr<Node> child) {
        ExceptionCode ec = 0;
        parent->appendChild(child, ec);
        return ec ? fail("the parent refused the child") : true;
    }

    bool parseList(ContainerNode* parent, int depth) {
        while (true) {
            skipSpace();
            if (atEnd() || peek() == ')')
                return true;
            if (!parseItem(parent, depth))
                return false;
        }
    }

    bool parseItem(ContainerNode* parent, int depth) {
        char c = peek();
        if (c == '"' || c == '!' || c == '^') {
            if (c != '"')
                ++m_pos;
            std::string text;
            if (!takeQuoted(text))
                return false;
            String data = toString(text);
            if (c == '!')
                return append(parent, m_document->createComment(data));
            if (c == '^')
                return append(parent, m_document->createCDATASection(data));
            return append(parent, m_document->createTextNode(data));
        }
        std::string name = takeWhile(isNameChar);
        if (name.empty())
            return fail("expected a node");
        RefPtr<Element> element =
            m_document->createElement(makeName(name, HTMLNames::xhtmlNamespaceURI));
        std::string classes;
        while (peek() == '#' || peek() == '.') {
            char kind = m_text[m_pos++];
            std::string value = takeWhile(isNameChar);
            if (value.empty())
                return fail("expected a name after # or .");
            if (kind == '#')
                element->setAttribute(HTMLNames::idAttr, AtomicString(toString(value)));
            else
                classes += (classes.empty() ? "" : " ") + value;
        }
        if (!classes.empty())
            element->setAttribute(HTMLNames::classAttr, AtomicString(toString(classes)));
        if (peek() == '[' && !parseAttributes(element.get()))
            return false;
        if (peek() == '(') {
            if (depth >= maxDepth)
                return fail("too deep");
            ++m_pos;
            if (!parseList(element.get(), depth + 1))
                return false;
            if (peek() != ')')
                return fail("expected )");
            ++m_pos;
        }
        return append(parent, element);
    }

    bool parseAttributes(Element* element) {
        ++m_pos;
        while (true) {
            skipSpace();
            if (peek() == ']') {
                ++m_pos;
                return true;
            }
            std::string name = takeWhile(isNameChar);
            if (name.empty())
                return fail("expected an attribute name");
            std::string value;
            if (peek() == '=') {
                ++m_pos;
                if (peek() == '"') {
                    if (!takeQuoted(value))
                        return false;
                } else {
                    value = takeWhile(isValueChar);
                }
            }
            element->setAttribute(makeName(name, nullAtom), AtomicString(toString(value)));
        }
    }

    Document* m_document;
    std::string_view m_text;
    size_t m_pos = 0;
    std::string m_error;
};

// A document holding the nodes of `text` (null when the text is malformed).
inline RefPtr<Document> makeDocument(std::string_view text, bool isHTML = true,
                                     Document::CompatibilityMode mode = Document::NoQuirksMode) {
    RefPtr<Document> document = Document::create(isHTML);
    document->setCompatibilityMode(mode);
    Parser parser(document.get(), text);
    if (!parser.parseInto(document.get()))
        return nullptr;
    return document;
}

// A fragment of `document` holding the nodes of `text` (null when the text is malformed).
inline RefPtr<DocumentFragment> makeFragment(Document* document, std::string_view text) {
    RefPtr<DocumentFragment> fragment = document->createDocumentFragment();
    Parser parser(document, text);
    if (!parser.parseInto(fragment.get()))
        return nullptr;
    return fragment;
}

inline std::string utf8(const String& text) {
    if (text.isEmpty())
        return std::string();
    CString bytes = text.utf8();
    return std::string(bytes.data(), bytes.length());
}

inline std::string quoted(const String& text) {
    std::string out = "\"";
    for (char c : utf8(text)) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out.push_back(c);
    }
    return out + "\"";
}

inline std::string attributeValue(const AtomicString& value) {
    std::string text = utf8(value.string());
    bool bare = !text.empty();
    for (char c : text) {
        bool plain = isASCIIAlphanumeric(c) || c == '-' || c == '_' || c == '.' || c == ':' ||
                     c == '/' || c == '#';
        bare = bare && plain;
    }
    return bare ? text : quoted(value.string());
}

std::string serialize(const Node*);

// The children of `node`, separated by spaces.
inline std::string serializeChildren(const Node* node) {
    std::string out;
    for (Node* child = node->firstChild(); child; child = child->nextSibling()) {
        if (!out.empty())
            out.push_back(' ');
        out += serialize(child);
    }
    return out;
}

// A node and its subtree; a document or fragment gives its children.
inline std::string serialize(const Node* node) {
    if (!node)
        return "<null>";
    switch (node->nodeType()) {
    case Node::TEXT_NODE:
        return quoted(node->nodeValue());
    case Node::COMMENT_NODE:
        return "!" + quoted(node->nodeValue());
    case Node::CDATA_SECTION_NODE:
        return "^" + quoted(node->nodeValue());
    case Node::DOCUMENT_NODE:
    case Node::DOCUMENT_FRAGMENT_NODE:
        return serializeChildren(node);
    case Node::ELEMENT_NODE:
        break;
    default:
        return "?" + utf8(const_cast<Node*>(node)->nodeName());
    }
    const Element* element = static_cast<const Element*>(node);
    std::string out = utf8(element->tagName().toString());
    if (NamedNodeMap* map = element->attributes(true); map && map->length()) {
        out.push_back('[');
        for (unsigned i = 0; i < map->length(); ++i) {
            Attribute* attribute = map->attributeItem(i);
            if (i)
                out.push_back(' ');
            out += utf8(attribute->name().toString()) + "=" + attributeValue(attribute->value());
        }
        out.push_back(']');
    }
    if (node->firstChild())
        out += "(" + serializeChildren(node) + ")";
    return out;
}

// The root of a shadow tree: its shadow parent is the element that hosts it.
class ShadowRoot final : public HTMLElement {
public:
    static PassRefPtr<ShadowRoot> create(Document* document, Node* host) {
        return adoptRef(new ShadowRoot(document, host));
    }
    bool isShadowNode() const override { return true; }
    Node* shadowParentNode() override { return m_host; }

private:
    ShadowRoot(Document* document, Node* host)
        : HTMLElement(HTMLNames::divTag, document), m_host(host) {}
    Node* m_host;
};

// The element of `document` with the id, for tests that name their nodes.
inline Element* byId(Document* document, const char* id) {
    return document->getElementById(AtomicString(id));
}

// The nodes a call steps through, by the count the traversal helpers keep.
template <typename F> uint64_t stepsOf(F&& call) {
    uint64_t before = Node::traversalSteps();
    call();
    return Node::traversalSteps() - before;
}

} // namespace DOMFixture
