#pragma once
// A frame showing a fixture document with an editor over it, for the paragraph-level editing
// commands: selections named by the text they fall in, places described in fixture form, the
// fixture form of the document, and the places of a document a selection may use. The random
// runner over such frames is ParagraphEditingRunner.h.

#include "core/document/dom/Range.h"
#include "core/document/editing/CompositeEditCommand.h"
#include "core/document/editing/EditingHelpers.h"
#include "core/document/editing/Editor.h"
#include "core/document/editing/ReplaceSelectionCommand.h"
#include "core/document/editing/VisibleUnits.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "tests/support/DOMFixture.h"
#include "tests/support/EditingScene.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ParagraphEditing {

using namespace Tessaron;

// The first text node below `root` whose data is `data`.
inline Text* findText(Node* root, const char* data) {
    String wanted = String::fromUTF8(data);
    for (Node* node = root; node; node = node->traverseNextNode(root)) {
        if (node->isTextNode() && static_cast<Text*>(node)->data() == wanted)
            return static_cast<Text*>(node);
    }
    return nullptr;
}

// `"text"` for a text node, the tag of an element, the name of another node.
inline std::string nodeLabel(const Node* node) {
    return node->isTextNode()
               ? DOMFixture::quoted(node->nodeValue())
               : DOMFixture::utf8(node->isElementNode()
                                      ? static_cast<const Element*>(node)->localName().string()
                                      : node->nodeName());
}

// `"text"@2` for a place in a text node, `tag@1` (or `#document@0`) for one in another node.
// `numbered` adds `~k` to the k-th of several nodes of the same label in document order, so that
// every place of a generated document can be found again.
inline std::string describe(const Position& position, bool numbered = false) {
    Node* node = position.node();
    if (!node)
        return "null";
    std::string label = nodeLabel(node);
    if (numbered && node->inDocument()) {
        int index = 0;
        int count = 0;
        for (Node* n = node->document(); n; n = n->traverseNextNode()) {
            if (n->nodeType() != node->nodeType() || nodeLabel(n) != label)
                continue;
            ++count;
            if (n == node)
                index = count;
        }
        if (count > 1)
            label += "~" + std::to_string(index);
    }
    return label + "@" + std::to_string(position.offset());
}

inline std::string describe(const VisibleSelection& selection, bool numbered = false) {
    if (selection.isNone())
        return "none";
    if (selection.isCaret())
        return describe(selection.start(), numbered);
    return describe(selection.start(), numbered) + ".." + describe(selection.end(), numbered);
}

// Every caret position of the document in order, paragraphs separated by " | ".
inline std::string caretPositions(Document* document) {
    std::string out;
    VisiblePosition position = canonicalPosition(Position(document, 0));
    VisiblePosition paragraph;
    while (!position.isNull()) {
        VisiblePosition start = startOfParagraph(position);
        if (!out.empty())
            out += start == paragraph ? " " : " | ";
        paragraph = start;
        out += describe(position.deepEquivalent());
        position = position.next();
    }
    return out;
}

class EditingFrame {
public:
    explicit EditingFrame(const char* fixture)
        : m_frame(Frame::create(&m_page)), m_editor(m_frame.get()) {
        m_document = DOMFixture::makeDocument(fixture);
        if (m_document)
            m_frame->setDocument(m_document);
    }
    ~EditingFrame() { m_frame->setDocument(nullptr); }

    Document* document() const { return m_document.get(); }
    Frame* frame() const { return m_frame.get(); }
    Editor& editor() { return m_editor; }
    const VisibleSelection& selection() const { return m_frame->selection()->selection(); }

    Text* text(const char* data) const { return findText(m_document.get(), data); }
    Position at(const char* data, int offset) const { return Position(text(data), offset); }

    void select(const Position& position) {
        m_frame->selection()->setSelection(VisibleSelection(position, DOWNSTREAM));
    }
    void select(const Position& start, const Position& end) {
        m_frame->selection()->setSelection(VisibleSelection(start, end, DOWNSTREAM));
    }

    // The document in fixture form, attributes sorted.
    std::string markup() const { return EditingScene::canonical(m_document.get()); }

private:
    Page m_page;
    RefPtr<Frame> m_frame;
    RefPtr<Document> m_document;
    Editor m_editor;
};

// The editable root the generator made: the first editable element.
inline Element* editableRoot(Document* document) {
    for (Node* node = document; node; node = node->traverseNextNode()) {
        if (node->isElementNode() && node->isContentEditable())
            return static_cast<Element*>(node);
    }
    return nullptr;
}

// Places a selection may start or end at, or a move go to: every boundary point in the root but
// inside islands, where an editor puts its carets; among them those in an element, where ends
// at the edges of links, wrappers and blocks lie, which shift when the tree changes around them,
// and those in empty elements, where list items are left and nodes are split;
// and, for the few carets, ranges and destinations that must leave the document alone or be cut
// to the root, every point inside the root's islands and outside the root.
struct Places {
    std::vector<Position> inside;
    std::vector<Position> elements;
    std::vector<Position> empty; // in empty elements: items, blocks and wrappers
    std::vector<Position> islands;
    std::vector<Position> outside;
};

inline bool isSelectableInside(Node* node, Element* root) {
    return node == root || (node->isContentEditable() && node->rootEditableElement() == root);
}

// An image or a rule holds nothing: a place inside one is before it or after it, as a reader
// likes; selections use the places beside it.
inline bool holdsNoPlace(const Node* node) {
    if (!node->isElementNode())
        return false;
    const String& tag = static_cast<const Element*>(node)->localName().string();
    return tag == "img" || tag == "hr";
}

// A page's layout between blocks (whitespace with a line feed): selections use the places at its
// edges only, as a reader would.
inline bool isIndentationText(const Node* node) {
    if (!node->isTextNode())
        return false;
    const String& data = static_cast<const Text*>(node)->data();
    bool lineFeed = false;
    for (unsigned i = 0; i < data.length(); ++i) {
        if (data[i] != ' ' && data[i] != '\n' && data[i] != '\t')
            return false;
        lineFeed |= data[i] == '\n';
    }
    return lineFeed;
}

// A place between the two halves of a character beyond the 16-bit range is no place a caret
// stops.
inline bool splitsPair(const Node* node, int offset) {
    if (!node->isTextNode())
        return false;
    const UChar c = static_cast<const Text*>(node)->data()[static_cast<unsigned>(offset)];
    return (c & 0xFC00) == 0xDC00;
}

inline Places selectablePlaces(Document* document, Element* root) {
    Places places;
    for (Node* node = document->firstChild(); node; node = node->traverseNextNode(document)) {
        if (holdsNoPlace(node))
            continue;
        const bool inside = root->contains(node);
        const bool editable = inside && isSelectableInside(node, root);
        const int count = node->isCharacterDataNode() ? node->maxCharacterOffset()
                                                      : static_cast<int>(node->childNodeCount());
        for (int offset = 0; offset <= count; ++offset) {
            if (offset > 0 && offset < count &&
                (isIndentationText(node) || splitsPair(node, offset)))
                continue;
            const Position place(node, offset);
            (editable ? places.inside : inside ? places.islands : places.outside).push_back(place);
            if (editable && !node->isCharacterDataNode())
                places.elements.push_back(place);
            if (editable && node->isElementNode() && !count)
                places.empty.push_back(place);
        }
    }
    return places;
}

} // namespace ParagraphEditing
