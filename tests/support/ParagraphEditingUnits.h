#pragma once
// What the random runner's model counts in an editable root, read from the tree alone (never from
// the editor's own caret model, whose faults the model is there to find): the units of content a
// reader sees, and the lines they stand on.
//
// A unit is a character of an editable text node, an image, a rule, or a non-editable island
// (counted whole, its markup its text: an island is moved or left whole, never split, copied or
// entered). Every character of a text is one, white space and line feeds too: the caret model
// collapses no white space and ends paragraphs at blocks and br elements only, so a pre's line
// feed is a character of its line, and a page's layout between blocks (white space with a line
// feed) is a line of its own. Line breaks are no units but what separates lines: a br, and the
// start and end of every block (a paragraph, a heading, a list item, a cell, a rule, a block
// island).
// Two units share a line when no such separator lies between them.

#include "tests/support/ParagraphEditing.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace ParagraphEditing {

inline std::string tagOf(const Element* element) {
    return DOMFixture::utf8(element->localName().string());
}

inline std::string tagOf(const Node* node) {
    return node && node->isElementNode() ? tagOf(static_cast<const Element*>(node)) : "";
}

inline bool isBlockTag(const std::string& tag) {
    static const char* const blocks[] = {
        "address", "blockquote", "body",  "caption", "center", "dd", "div",   "dl", "dt",
        "h1",      "h2",         "h3",    "h4",      "h5",     "h6", "hr",    "li", "ol",
        "p",       "pre",        "table", "tbody",   "td",     "th", "thead", "tr", "ul"};
    return std::find(std::begin(blocks), std::end(blocks), tag) != std::end(blocks);
}

inline bool isBlock(const Node* node) {
    return isBlockTag(tagOf(node));
}

// A block that holds lines and no blocks.
inline bool isParagraphBlock(const Node* node) {
    static const char* const tags[] = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "pre"};
    return std::find(std::begin(tags), std::end(tags), tagOf(node)) != std::end(tags);
}

inline bool isInlineElement(const Node* node) {
    const std::string tag = tagOf(node);
    return !tag.empty() && !isBlockTag(tag) && tag != "br" && tag != "img";
}

inline bool isList(const Node* node) {
    const std::string tag = tagOf(node);
    return tag == "ul" || tag == "ol";
}

inline bool insidePre(const Node* node, const Element* root) {
    for (const Node* n = node; n && n != root->parentNode(); n = n->parentNode()) {
        if (tagOf(n) == "pre")
            return true;
    }
    return false;
}

enum class UnitKind { Character, Image, Rule, Island };

struct Unit {
    std::string text;
    Position start;
    Position end;
    Node* node; // the text node, or the element
    bool island;
    UnitKind kind;
    int line; // units of one line have one number, and the numbers grow through the root
};
using Units = std::vector<Unit>;

inline bool sameLine(const Unit& a, const Unit& b) {
    return a.line == b.line;
}

// The edges of a unit as its line sees them: a block unit (a rule, a block island) is its own
// line, so its edges are inside it.
inline Position lineStart(const Unit& unit) {
    return isBlock(unit.node) ? Position(unit.node, 0) : unit.start;
}
inline Position lineEnd(const Unit& unit) {
    return isBlock(unit.node) ? Position(unit.node, static_cast<int>(unit.node->childNodeCount()))
                              : unit.end;
}

// The units of `root` in document order, each with its line.
class UnitWalk {
public:
    explicit UnitWalk(Element* root) : m_root(root) {}

    Units run() {
        children(m_root);
        return std::move(m_units);
    }

private:
    void children(Node* parent) {
        for (Node* child = parent->firstChild(); child; child = child->nextSibling())
            visit(child);
    }

    void element(Node* node, const std::string& text, UnitKind kind) {
        m_units.push_back({text, positionBeforeNode(node), positionAfterNode(node), node,
                           kind == UnitKind::Island, kind, m_line});
    }

    void visit(Node* node) {
        if (node->isTextNode())
            return text(static_cast<Text*>(node));
        if (!node->isElementNode())
            return;
        const std::string tag = tagOf(node);
        const bool block = isBlockTag(tag);
        m_line += block;
        if (!node->isContentEditable())
            element(node, "{" + EditingScene::canonical(node) + "}", UnitKind::Island);
        else if (tag == "img")
            element(node, "<" + EditingScene::canonical(node) + ">", UnitKind::Image);
        else if (tag == "hr")
            element(node, "<hr>", UnitKind::Rule);
        else if (tag == "br")
            ++m_line;
        else
            children(node);
        m_line += block;
    }

    // A character is a code point: a pair of surrogates is one.
    void text(Text* node) {
        const String& data = node->data();
        for (unsigned i = 0; i < data.length();) {
            const unsigned length = (data[i] & 0xFC00) == 0xD800 && i + 1 < data.length() &&
                                            (data[i + 1] & 0xFC00) == 0xDC00
                                        ? 2
                                        : 1;
            m_units.push_back({DOMFixture::utf8(data.substring(i, length)),
                               Position(node, static_cast<int>(i)),
                               Position(node, static_cast<int>(i + length)), node, false,
                               UnitKind::Character, m_line});
            i += length;
        }
    }

    Element* m_root;
    Units m_units;
    int m_line = 0;
};

inline Units rootUnits(Element* root) {
    return UnitWalk(root).run();
}

// Whether a line separator lies between two places of the root, `from` before `to`: a block that
// holds exactly one of them or lies between them, or a br between them. Places between blocks lie
// on no line: every unit is separated from them.
class Separators {
public:
    explicit Separators(Element* root) {
        for (Node* node = root->firstChild(); node; node = node->traverseNextNode(root)) {
            if (isBlock(node) || tagOf(node) == "br")
                m_nodes.push_back(node);
        }
    }

    // The places are boundary points (outOfVoid) or a block unit's line edges, which lie inside it.
    bool between(const Position& from, const Position& to) const {
        for (Node* node : m_nodes) {
            const bool block = isBlock(node);
            if (block && holds(node, from) != holds(node, to))
                return true;
            if (comparePositions(from, positionBeforeNode(node)) <= 0 &&
                comparePositions(positionAfterNode(node), to) <= 0)
                return true;
        }
        return false;
    }

    // The line a caret at `place` stands on: that of the nearest unit after it, else before it,
    // with no separator between; -1 when it lies on none (between blocks, in an empty one).
    int lineAt(const Position& voidPlace, const Units& units) const {
        const Position place = outOfVoid(voidPlace);
        for (const Unit& unit : units) {
            if (comparePositions(place, unit.start) <= 0)
                return between(place, lineStart(unit)) ? lineBefore(place, units) : unit.line;
        }
        return lineBefore(place, units);
    }

    // A place inside a br, an image or a rule, which hold nothing, is a boundary point beside it,
    // as the caret model's convention reads it: offset 0 the point before the element, any other
    // offset the point after it (where the caret stop after a paragraph's last image lies).
    static Position outOfVoid(const Position& place) {
        const std::string tag = tagOf(place.node());
        if (tag != "br" && tag != "img" && tag != "hr")
            return place;
        return place.offset() ? positionAfterNode(place.node()) : positionBeforeNode(place.node());
    }

private:
    static bool holds(Node* block, const Position& place) {
        return place.node() && block->contains(place.node());
    }

    int lineBefore(const Position& place, const Units& units) const {
        for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
            if (comparePositions(unit->end, place) <= 0)
                return between(lineEnd(*unit), place) ? -1 : unit->line;
        }
        return -1;
    }

    std::vector<Node*> m_nodes;
};

inline std::string spell(const std::vector<std::string>& text) {
    std::string out;
    for (const std::string& unit : text)
        out += unit == "\n" ? "\\n" : unit;
    return "\"" + out + "\"";
}

inline std::vector<std::string> texts(const Units& units) {
    std::vector<std::string> out;
    for (const Unit& unit : units)
        out.push_back(unit.text);
    return out;
}

// The characters of typed or plain text, by code point; line feeds are line breaks, no units
// (typing makes a br of each).
inline std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80 && !out.empty())
            out.back() += text[i];
        else if (text[i] != '\n')
            out.push_back(std::string(1, text[i]));
    }
    return out;
}

} // namespace ParagraphEditing
