#pragma once
// A frame showing a fixture document with an editor over it, for the paragraph-level editing
// commands: selections named by the text they fall in, and the fixture form of the document.
// Shared by the paragraph editing tests and the paragraph editing fuzz target.

#include "core/document/editing/Editor.h"
#include "core/document/editing/VisibleUnits.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "tests/support/DOMFixture.h"
#include "tests/support/EditingScene.h"

#include <algorithm>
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

// `"text"@2` for a place in a text node, `tag@1` (or `#document@0`) for one in another node.
inline std::string describe(const Position& position) {
    Node* node = position.node();
    if (!node)
        return "null";
    std::string name =
        node->isTextNode()
            ? DOMFixture::quoted(node->nodeValue())
            : DOMFixture::utf8(node->isElementNode()
                                   ? static_cast<Element*>(node)->localName().string()
                                   : node->nodeName());
    return name + "@" + std::to_string(position.offset());
}

inline std::string describe(const VisibleSelection& selection) {
    if (selection.isNone())
        return "none";
    if (selection.isCaret())
        return describe(selection.start());
    return describe(selection.start()) + ".." + describe(selection.end());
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

} // namespace ParagraphEditing

namespace ParagraphEditing {

inline const char* const randomFixtures[] = {
    "div[contenteditable](p(\"one\") p(b(\"two\") \" x\") p(\"three\"))",
    "div[contenteditable](\"abc\" br \"def\" br br i(\"ghi\" br \"jkl\") \"mn\")",
    // Long fixtures are one literal split over lines, parenthesised so that reads as intended.
    ("div[contenteditable style=\"color: blue\"](h1(\"title\") ul(li(\"a\") li "
     "li(a[href=u](\"ln\"))) "
     "p#e blockquote(p(\"q\")))"),
    ("body(p(\"out\") div[contenteditable](p(a[href=x](\"ab\" b(\"cd\")) \"ef\") div(\"g\" br)) "
     "p(\"after\"))"),
    "div[contenteditable](ol(li(ul(li))) pre(\"a  b\") \"tail\")",
};
constexpr unsigned randomFixtureCount = sizeof(randomFixtures) / sizeof(randomFixtures[0]);

// Every boundary point of the document: each offset of each text node, each child offset of
// each other container.
inline std::vector<Position> allPositions(Document* document) {
    std::vector<Position> positions;
    for (Node* node = document->firstChild(); node; node = node->traverseNextNode(document)) {
        int count = node->isCharacterDataNode() ? node->maxCharacterOffset()
                                                : static_cast<int>(node->childNodeCount());
        for (int offset = 0; offset <= count; ++offset)
            positions.push_back(Position(node, offset));
    }
    return positions;
}

// The characters of the document's text nodes, in document order.
inline std::string documentText(Document* document) {
    std::string text;
    for (Node* node = document->firstChild(); node; node = node->traverseNextNode(document)) {
        if (node->isTextNode())
            text += DOMFixture::utf8(static_cast<Text*>(node)->data());
    }
    return text;
}

// How many characters of documentText lie before `position`.
inline size_t textBefore(Document* document, const Position& position) {
    size_t count = 0;
    for (Node* node = document->firstChild(); node; node = node->traverseNextNode(document)) {
        if (!node->isTextNode())
            continue;
        const String& data = static_cast<Text*>(node)->data();
        if (node == position.node()) {
            unsigned offset = static_cast<unsigned>(std::max(position.offset(), 0));
            return count + DOMFixture::utf8(data.substring(0, offset)).size();
        }
        if (comparePositions(Position(node, node->maxCharacterOffset()), position) > 0)
            break;
        count += DOMFixture::utf8(data).size();
    }
    return count;
}

// Whether every character of `kept` is in `text`, in the same order.
inline bool keepsInOrder(const std::string& kept, const std::string& text) {
    size_t at = 0;
    for (char c : kept) {
        at = text.find(c, at);
        if (at == std::string::npos)
            return false;
        ++at;
    }
    return true;
}

// One random paragraph-level command over a random fixture and selection, applied through an
// editor, then undone, redone and undone again. Every character outside the selection survives
// in order; a command that does not type (format block, a link over a range) changes no text.
// Empty on success, else what went wrong.
inline std::string runRandomCommand(EditingScene::Choices& choices) {
    EditingFrame f(randomFixtures[choices.pick(randomFixtureCount)]);
    std::vector<Position> positions = allPositions(f.document());
    Position start = positions[choices.pick(static_cast<unsigned>(positions.size()))];
    Position end = positions[choices.pick(static_cast<unsigned>(positions.size()))];
    if (comparePositions(start, end) > 0)
        std::swap(start, end);
    if (choices.pick(4) == 0)
        f.select(start);
    else
        f.select(start, end);

    const std::string before = f.markup();
    const std::string selection = describe(f.selection());
    const std::string textBeforeCommand = documentText(f.document());
    const std::string outside =
        textBeforeCommand.substr(0, textBefore(f.document(), f.selection().start())) +
        textBeforeCommand.substr(textBefore(f.document(), f.selection().end()));
    bool keepsText = false;
    const unsigned command = choices.pick(4);
    switch (command) {
    case 0: {
        static const char* const tags[] = {"h1", "p", "blockquote", "li", "pre", "div", "address"};
        f.editor().formatBlock(tags[choices.pick(7)]);
        keepsText = true;
        break;
    }
    case 1: {
        static const char* const fragments[] = {"\"Q\"", "b(\"x\" br) \"y\"", "p(\"z\")", ""};
        RefPtr<DocumentFragment> fragment =
            DOMFixture::makeFragment(f.document(), fragments[choices.pick(4)]);
        Position destination = positions[choices.pick(static_cast<unsigned>(positions.size()))];
        if (!destination.node()->inDocument())
            destination = Position();
        f.editor().moveSelection(fragment, destination, choices.pick(2));
        break;
    }
    case 2:
        keepsText = f.selection().isRange();
        f.editor().createLink(choices.pick(2) ? "http://example/" : "");
        break;
    default:
        f.editor().removeFormat();
        break;
    }
    if (!EditingScene::linksConsistent(f.document()))
        return "links after apply";
    const std::string after = f.markup();
    const std::string textAfter = documentText(f.document());
    if (keepsText ? textAfter != textBeforeCommand : !keepsInOrder(outside, textAfter))
        return "command " + std::to_string(command) + " over " + selection +
               " lost text: " + after + " from " + before;
    f.editor().undo();
    if (f.markup() != before)
        return "undo: " + f.markup() + " instead of " + before;
    f.editor().redo();
    if (f.markup() != after)
        return "redo: " + f.markup() + " instead of " + after;
    f.editor().undo();
    if (f.markup() != before || !EditingScene::linksConsistent(f.document()))
        return "second undo: " + f.markup();
    return std::string();
}

} // namespace ParagraphEditing
