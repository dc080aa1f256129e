#pragma once
// A frame showing a fixture document with an editor over it, for the paragraph-level editing
// commands: selections named by the text they fall in, and the fixture form of the document; and
// the random-command runner over such frames. Shared by the paragraph editing tests and the
// paragraph editing fuzz target.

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

} // namespace ParagraphEditing

// The random-command runner: a generator of documents, selections and commands; a model of what
// each command must leave in the editable root and must do to it; histories of commands with undo
// and redo among them, each step checked. Deterministic by its choices.
namespace ParagraphEditing {

using EditingScene::Choices;

// Documents: an editable root, sometimes among siblings the user may not edit. A small document
// holds text, br and runs of br, empty blocks and empty inline wrappers, non-editable islands
// (nested, holding blocks and lists, or the root's only child), and wrappers one to three deep;
// a page holds headings, paragraphs of words with inline formatting and br, a blockquote, nested
// lists, a pre and a table. Each text has letters of its own, in document order, so that a place
// named by its text is unambiguous in a small document; typed and moved text is in capitals.
class DocumentGenerator {
public:
    explicit DocumentGenerator(Choices& choices) : m_choices(choices) {}

    // `page` tells which kind was made: a page runs a longer history.
    std::string document(bool& page) {
        page = !m_choices.pick(4);
        const unsigned shape = m_choices.pick(4);
        std::string before = shape & 1 ? outsideSibling() + " " : "";
        std::string inner = page                 ? pageContent()
                            : m_choices.pick(10) ? this->content(0, false, 1 + m_choices.pick(4))
                                                 : island(false);
        std::string root = "div[contenteditable](" + inner + ")";
        std::string after = shape & 2 ? " " + outsideSibling() : "";
        return shape ? "body(" + before + root + after + ")" : root;
    }

private:
    static constexpr int maxDepth = 3;

    std::string letters(unsigned length) {
        static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::string out;
        for (unsigned i = 0; i < length; ++i)
            out += alphabet[m_next++ % (sizeof(alphabet) - 1)];
        return out;
    }

    // Sometimes with a space at an edge: spaces are characters like any other here.
    std::string text() {
        // One letter as often as two or three: a text of one character has one caret stop only.
        static const unsigned lengths[] = {1, 1, 2, 3};
        std::string out = letters(lengths[m_choices.pick(4)]);
        const unsigned space = m_choices.pick(8);
        return "\"" + std::string(space == 0 ? " " : "") + out + (space == 1 ? " " : "") + "\"";
    }

    // Two or three words in one text, sometimes ending in a space.
    std::string words() {
        std::string out;
        for (unsigned i = 0, count = 2 + m_choices.pick(2); i < count; ++i)
            out += (i ? " " : "") + letters(1 + m_choices.pick(3));
        return "\"" + out + (m_choices.pick(4) ? "" : " ") + "\"";
    }

    std::string outsideSibling() {
        switch (m_choices.pick(3)) {
        case 0:
            return "p(" + text() + ")";
        case 1:
            return "a[href=u](" + text() + ")";
        default: {
            std::string first = text();
            return "div(" + first + " br " + text() + ")";
        }
        }
    }

    // Content the user may not edit: inline or block, nested in another island, holding blocks
    // and lists.
    std::string island(bool inlineOnly) {
        const unsigned kind = m_choices.pick(inlineOnly ? 2 : 6);
        if (kind == 0)
            return "span[contenteditable=false](" + text() + ")";
        if (kind == 1) {
            std::string inner = "span[contenteditable=false](" + text() + ")";
            return "span[contenteditable=false](" + inner + " " + text() + ")";
        }
        if (kind == 2)
            return "div[contenteditable=false](p(" + text() + "))";
        if (kind == 3) {
            std::string inner = "div[contenteditable=false](p(" + text() + "))";
            return "div[contenteditable=false](" + inner + " " + text() + ")";
        }
        if (kind == 4) {
            std::string first = text();
            return "div[contenteditable=false](ul(li(" + first + ") li(" + text() + ")))";
        }
        std::string quote = "blockquote(p(" + text() + "))";
        return "div[contenteditable=false](" + quote + " ol(li(" + text() + ")))";
    }

    // `count` nodes; only inline ones inside paragraphs and inline wrappers.
    std::string content(int depth, bool inlineOnly, unsigned count) {
        std::string out;
        for (unsigned i = 0; i < count; ++i)
            out += (i ? " " : "") + node(depth, inlineOnly);
        return out;
    }
    std::string someContent(int depth, bool inlineOnly, unsigned least) {
        return content(depth, inlineOnly, least + m_choices.pick(4 - least));
    }

    std::string node(int depth, bool inlineOnly) {
        static const char* const emptyInlines[] = {"b", "i", "a[href=u]"};
        const unsigned kind = m_choices.pick(16);
        if (kind < 4)
            return text();
        if (kind == 4)
            return "br";
        if (kind == 5)
            return inlineOnly ? text() : m_choices.pick(2) ? "p" : "div";
        if (kind == 6 || kind == 7)
            return island(inlineOnly);
        if (kind == 8)
            return m_choices.pick(2) ? "br br" : "br br br";
        if (kind == 9)
            return emptyInlines[m_choices.pick(3)];
        return depth < maxDepth ? wrapper(depth + 1, inlineOnly) : text();
    }

    static std::string element(const std::string& tag, const std::string& children) {
        return children.empty() ? tag : tag + "(" + children + ")";
    }

    std::string wrapper(int depth, bool inlineOnly) {
        static const char* const inlines[] = {"span", "b", "i", "a[href=u]",
                                              "span[style=color:red]"};
        static const char* const blocks[] = {"div",     "blockquote", "h1", "p",     "pre",
                                             "address", "ul",         "ol", "table", "dl"};
        const unsigned kind = m_choices.pick(inlineOnly ? 5 : 15);
        if (kind < 5)
            return element(inlines[kind], someContent(depth, true, 0));
        const std::string tag = blocks[kind - 5];
        if (tag == "ul" || tag == "ol")
            return element(tag, listItems(depth));
        if (tag == "table")
            return table(depth, m_choices.pick(2));
        if (tag == "dl") {
            std::string term = element("dt", someContent(depth, false, 0));
            return "dl(" + term + " " + element("dd", someContent(depth, false, 0)) + ")";
        }
        const bool paragraph = tag != "div" && tag != "blockquote";
        return element(tag, someContent(depth, paragraph, 1));
    }

    std::string table(int depth, bool twoCells) {
        std::string cells = element("td", someContent(depth, false, 0));
        if (twoCells)
            cells += " " + element("td", someContent(depth, false, 0));
        return "table(tr(" + cells + "))";
    }

    // Items, empty items, text straight in the list, a list straight in the list (with text
    // straight in it too), and items holding a table.
    std::string listItems(int depth) {
        std::string out;
        for (unsigned i = 0, count = 1 + m_choices.pick(4); i < count; ++i) {
            const unsigned kind = m_choices.pick(8);
            out += i ? " " : "";
            if (kind < 3)
                out += element("li", someContent(depth, false, 1));
            else if (kind == 3)
                out += text();
            else if (kind < 6)
                out += "li";
            else if (kind == 6 && depth < maxDepth)
                out +=
                    element(m_choices.pick(2) ? "ul" : "ol", text() + " " + listItems(depth + 1));
            else
                out += "li(" + table(depth, true) + ")";
        }
        return out;
    }

    // Four to seven blocks of a page, in any order.
    std::string pageContent() {
        std::string out;
        for (unsigned i = 0, count = 4 + m_choices.pick(4); i < count; ++i)
            out += (i ? " " : "") + pageBlock();
        return out;
    }

    std::string pageBlock() {
        switch (m_choices.pick(8)) {
        case 0:
            return std::string(m_choices.pick(2) ? "h1(" : "h2(") + words() + ")";
        case 1: {
            std::string first = "p(" + line() + ")";
            return "blockquote(" + first + (m_choices.pick(2) ? " p(" + line() + ")" : "") + ")";
        }
        case 2: {
            const char* tag = m_choices.pick(2) ? "ul" : "ol";
            // An empty item among them now and then: leaving it splits the list.
            std::string first = "li(" + line() + ")" + (m_choices.pick(3) ? "" : " li");
            std::string inner = "li(" + words() + " ul(li(" + words() + ") li(" + line() + ")))";
            return std::string(tag) + "(" + first + " " + inner + ")";
        }
        case 3:
            return "pre(" + words() + ")";
        case 4: {
            std::string top = "tr(td(" + words() + ") td(" + words() + "))";
            return "table(" + top + " tr(td(" + words() + ") td(" + line() + ")))";
        }
        default:
            return "p(" + line() + ")";
        }
    }

    // A paragraph's line: words, with b, i, links, styled spans and br among them.
    std::string line() {
        static const char* const inlines[] = {"b", "i", "a[href=u]", "span[style=color:red]"};
        std::string out = words();
        for (unsigned i = 0, count = m_choices.pick(4); i < count; ++i) {
            const unsigned kind = m_choices.pick(5);
            out += " " + (kind == 4 ? std::string("br") : element(inlines[kind], words()));
            if (m_choices.pick(2))
                out += " " + words();
        }
        return out;
    }

    Choices& m_choices;
    unsigned m_next = 0;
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

inline Places selectablePlaces(Document* document, Element* root) {
    Places places;
    for (Node* node = document->firstChild(); node; node = node->traverseNextNode(document)) {
        const bool inside = root->contains(node);
        const bool editable = inside && isSelectableInside(node, root);
        const int count = node->isCharacterDataNode() ? node->maxCharacterOffset()
                                                      : static_cast<int>(node->childNodeCount());
        for (int offset = 0; offset <= count; ++offset) {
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

inline Position pickFrom(Choices& choices, const std::vector<Position>& places) {
    return places.empty() ? Position() : places[choices.pick(static_cast<unsigned>(places.size()))];
}

// A place in the root, its own edges, element places and empty elements more often than the
// rest.
inline Position chooseInside(Choices& choices, const Places& places, Element* root) {
    switch (choices.pick(8)) {
    case 0:
        return Position(root, 0);
    case 1:
        return Position(root, static_cast<int>(root->childNodeCount()));
    case 2:
        return pickFrom(choices, places.elements);
    case 3:
        return pickFrom(choices, places.empty.empty() ? places.elements : places.empty);
    default:
        return pickFrom(choices, places.inside);
    }
}

// A place the user may not edit: in an island of the root or outside the root; null when the
// document has none.
inline Position chooseNotEditable(Choices& choices, const Places& places) {
    const bool island = choices.pick(2) ? !places.islands.empty() : places.outside.empty();
    return pickFrom(choices, island ? places.islands : places.outside);
}

// Mostly a range or a caret in the root; sometimes a range that reaches outside it, or a caret
// where the user may not edit.
inline void chooseSelection(Choices& choices, EditingFrame& f, Element* root) {
    const Places places = selectablePlaces(f.document(), root);
    Position start = chooseInside(choices, places, root);
    Position end = start;
    const unsigned kind = choices.pick(16);
    if (kind < 2 && !places.outside.empty())
        end = pickFrom(choices, places.outside);
    else if (kind == 2)
        start = end = chooseNotEditable(choices, places);
    else if (kind > 7)
        end = chooseInside(choices, places, root);
    if (start.isNull())
        start = end = Position(root, 0);
    if (comparePositions(start, end) > 0)
        std::swap(start, end);
    if (start == end)
        f.select(start);
    else
        f.select(start, end);
}

// Whether a command may go on from the selection the last step left: one the generator could
// have made (a command may leave its ends crossed).
inline bool selectionCanStay(const VisibleSelection& selection, Element* root) {
    if (selection.isNone() || !selection.start().node()->inDocument() ||
        !selection.end().node()->inDocument())
        return false;
    if (comparePositions(selection.start(), selection.end()) > 0)
        return false;
    const bool startInside = root->contains(selection.start().node());
    const bool endInside = root->contains(selection.end().node());
    return (startInside || endInside) &&
           (!startInside || isSelectableInside(selection.start().node(), root)) &&
           (!endInside || isSelectableInside(selection.end().node(), root));
}

// The commands: the editor's four paragraph commands and the composite steps they are built on.
enum class CommandKind {
    Type,
    Replace,
    Delete,
    ForwardDelete,
    LineBreak,
    FormatBlock,
    CreateLink,
    RemoveFormat,
    MoveSelection,
    BoldWrap,
    BreakOut,
    Count,
};

struct Command {
    CommandKind kind;
    std::string argument; // the tag, the URL, or the fragment in fixture form
    Position destination;
};

inline std::string describe(const Command& command) {
    switch (command.kind) {
    case CommandKind::Type:
        return "type \"Q\"";
    case CommandKind::Replace:
        return "replace by " + command.argument;
    case CommandKind::Delete:
        return "delete";
    case CommandKind::ForwardDelete:
        return "forward delete";
    case CommandKind::LineBreak:
        return "line break";
    case CommandKind::FormatBlock:
        return "format block " + command.argument;
    case CommandKind::CreateLink:
        return "create link \"" + command.argument + "\"";
    case CommandKind::RemoveFormat:
        return "remove format";
    case CommandKind::MoveSelection:
        return "move selection " +
               (command.argument.empty() ? std::string("(empty fragment)") : command.argument) +
               " to " + describe(command.destination, true);
    case CommandKind::BoldWrap:
        return "bold";
    default:
        return "break out of an empty list item";
    }
}

// Any command over a selection in editable content. A caret where the user may not edit gets
// one of those that must then leave the document alone (typing and a link beside an island of
// the root aside).
inline Command chooseCommand(Choices& choices, EditingFrame& f, Element* root) {
    static const char* const tags[] = {"h1",      "p",  "blockquote", "li", "pre", "div",
                                       "address", "ul", "ol",         "dl", "dd",  "h2"};
    static const char* const replacements[] = {"\"R\"", "i(\"R\")", "p(\"R\")", "\"R\" br \"S\""};
    static const char* const fragments[] = {"\"X\"", "b(\"X\" br) \"Y\"", "p(\"Z\")", ""};
    static const CommandKind whereNotEditable[] = {
        CommandKind::Type, CommandKind::LineBreak, CommandKind::FormatBlock,
        CommandKind::CreateLink, CommandKind::RemoveFormat};
    Command command{CommandKind::Count, "", Position()};
    if (f.selection().isCaret() && !f.selection().rootEditableElement())
        command.kind = whereNotEditable[choices.pick(5)];
    else
        command.kind =
            static_cast<CommandKind>(choices.pick(static_cast<unsigned>(CommandKind::Count)));
    switch (command.kind) {
    case CommandKind::FormatBlock:
        command.argument = tags[choices.pick(sizeof(tags) / sizeof(tags[0]))];
        break;
    case CommandKind::CreateLink:
        command.argument = choices.pick(4) ? "U" : "";
        break;
    case CommandKind::Replace:
        command.argument = replacements[choices.pick(4)];
        break;
    case CommandKind::MoveSelection: {
        command.argument = fragments[choices.pick(4)];
        const Places places = selectablePlaces(f.document(), root);
        const unsigned where = choices.pick(8);
        if (where == 1)
            command.destination = chooseNotEditable(choices, places);
        else if (where > 1)
            command.destination = chooseInside(choices, places, root);
        break;
    }
    default:
        break;
    }
    return command;
}

// Delete and forward delete at a caret take the caret stop before or after it with them.
inline void extendCaretForDeletion(EditingFrame& f, const Command& command) {
    if ((command.kind != CommandKind::Delete && command.kind != CommandKind::ForwardDelete) ||
        !f.selection().isCaret())
        return;
    VisiblePosition caret = canonicalPosition(f.selection().start());
    if (caret.isNull())
        return;
    VisiblePosition other =
        command.kind == CommandKind::Delete ? caret.previous(true) : caret.next(true);
    if (other.isNull())
        return;
    if (command.kind == CommandKind::Delete)
        f.select(other.deepEquivalent(), caret.deepEquivalent());
    else
        f.select(caret.deepEquivalent(), other.deepEquivalent());
}

// The composite steps that no editor command runs alone, each as a command of its own.
class CompositeStep final : public CompositeEditCommand {
public:
    static PassRefPtr<CompositeStep> create(Document* document, CommandKind kind) {
        return adoptRef(new CompositeStep(document, kind));
    }

private:
    CompositeStep(Document* document, CommandKind kind)
        : CompositeEditCommand(document), m_kind(kind) {}

    void doApply() override {
        switch (m_kind) {
        case CommandKind::Type:
            inputText(String("Q"));
            break;
        case CommandKind::LineBreak:
            inputText(String("\n"));
            break;
        case CommandKind::BoldWrap:
            applyStyledElement(createHTMLElement(document(), HTMLNames::bTag));
            break;
        case CommandKind::BreakOut:
            breakOutOfEmptyListItem();
            break;
        default:
            deleteSelection(false, true, false, true);
            break;
        }
    }

    CommandKind m_kind;
};

inline bool applyCommand(EditingFrame& f, const Command& command) {
    Editor& editor = f.editor();
    switch (command.kind) {
    case CommandKind::Replace:
        editor.applyCommand(ReplaceSelectionCommand::create(
            f.document(), DOMFixture::makeFragment(f.document(), command.argument.c_str())));
        return true;
    case CommandKind::FormatBlock:
        return editor.formatBlock(String::fromUTF8(command.argument.c_str()));
    case CommandKind::CreateLink:
        return editor.createLink(String::fromUTF8(command.argument.c_str()));
    case CommandKind::RemoveFormat:
        return editor.removeFormat();
    case CommandKind::MoveSelection:
        return editor.moveSelection(
            DOMFixture::makeFragment(f.document(), command.argument.c_str()), command.destination);
    default:
        editor.applyCommand(CompositeStep::create(f.document(), command.kind));
        return true;
    }
}

// What counts as the root's text: each character of an editable text node, and each
// non-editable island as one unit, its whole markup, since an island is moved or left whole and
// never split, copied or entered. br elements and block boundaries do not count: commands add and
// remove them as they make and join paragraphs.
struct Unit {
    std::string text;
    Position start;
    Position end;
    Node* node; // the text node, or the island
    bool island;
};
using Units = std::vector<Unit>;

inline Units rootUnits(Element* root) {
    Units units;
    for (Node* node = root->firstChild(); node;) {
        if (node->isElementNode() && !node->isContentEditable()) {
            units.push_back({"{" + EditingScene::canonical(node) + "}", positionBeforeNode(node),
                             positionAfterNode(node), node, true});
            node = node->traverseNextSibling(root);
            continue;
        }
        if (node->isTextNode()) {
            const String& data = static_cast<Text*>(node)->data();
            for (unsigned i = 0; i < data.length(); ++i)
                units.push_back({DOMFixture::utf8(data.substring(i, 1)),
                                 Position(node, static_cast<int>(i)),
                                 Position(node, static_cast<int>(i) + 1), node, false});
        }
        node = node->traverseNextNode(root);
    }
    return units;
}

inline std::string spell(const std::vector<std::string>& text) {
    std::string out;
    for (const std::string& unit : text)
        out += unit;
    return "\"" + out + "\"";
}

inline std::vector<std::string> texts(const Units& units) {
    std::vector<std::string> out;
    for (const Unit& unit : units)
        out.push_back(unit.text);
    return out;
}

// Where each unit lies against the selection. A unit is selected when it lies wholly between its
// ends; an island that an end falls in stays on the side it starts.
enum class Side { Before, Selected, After };

inline std::vector<Side> sides(const Units& units, const VisibleSelection& selection) {
    std::vector<Side> out;
    for (const Unit& unit : units) {
        if (comparePositions(selection.start(), unit.start) <= 0 &&
            comparePositions(unit.end, selection.end()) <= 0)
            out.push_back(Side::Selected);
        else
            out.push_back(comparePositions(unit.start, selection.start()) < 0 ? Side::Before
                                                                              : Side::After);
    }
    return out;
}

// The root's text split by the selection.
struct Split {
    std::vector<std::string> before;
    std::vector<std::string> selected;
    std::vector<std::string> after;
};

inline Split splitBySelection(const Units& units, const std::vector<Side>& side) {
    Split split;
    for (size_t i = 0; i < units.size(); ++i)
        (side[i] == Side::Selected ? split.selected
         : side[i] == Side::Before ? split.before
                                   : split.after)
            .push_back(units[i].text);
    return split;
}

inline std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (char c : text) {
        if (c != '\n')
            out.push_back(std::string(1, c));
    }
    return out;
}

template <typename T>
std::vector<T> concat(std::vector<T> a, const std::vector<T>& b, const std::vector<T>& c = {}) {
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

// The innermost element around `node` (itself included), below `root`, that `matches` accepts,
// and how many there are.
template <typename Matches> Element* innermostAround(Node* node, Element* root, Matches matches) {
    for (Node* n = node; n && n != root; n = n->parentNode()) {
        if (n->isElementNode() && matches(static_cast<Element*>(n)))
            return static_cast<Element*>(n);
    }
    return nullptr;
}
template <typename Matches> int countAround(Node* node, Element* root, Matches matches) {
    int count = 0;
    for (Node* n = node; n && n != root; n = n->parentNode())
        count += n->isElementNode() && matches(static_cast<Element*>(n));
    return count;
}

inline std::string tagOf(const Element* element) {
    return DOMFixture::utf8(element->localName().string());
}

// A link to `url`.
inline bool linksTo(const Element* element, const std::string& url) {
    return tagOf(element) == "a" && element->hasAttribute(HTMLNames::hrefAttr) &&
           DOMFixture::utf8(element->getAttribute(HTMLNames::hrefAttr).string()) == url;
}

// What remove format takes away: bold, italic and styled spans (the documents' only style is
// red); a link is not formatting.
inline bool isFormatting(const Element* element) {
    const std::string tag = tagOf(element);
    return tag == "b" || tag == "i" ||
           (tag == "span" &&
            DOMFixture::utf8(element->getAttribute(HTMLNames::styleAttr).string()).find("red") !=
                std::string::npos);
}

// What format block must do to each character of the root: leave it in as many blocks of the
// tag as before (its paragraph is not selected, or already in such a block), put it in one more
// (the block made for its paragraph alone), or nothing the model can tell (an island, or a
// character of a paragraph that starts in one, which stands for the place before it).
enum class FormatDuty { Keep, Format, Free };

struct FormatPlan {
    std::string tag;
    std::vector<FormatDuty> duty;
    std::vector<int> paragraph; // an index into the paragraphs' starts, per character
    std::vector<int> depth;     // blocks of the tag around it before
};

// Whether the caret stop that `place` stands for lies before a character that lies before the
// place: a place after the characters before an island that ends the root falls back on the
// stop before the last of them, as the paragraph's stop after it is the island's.
inline bool stopFallsShort(const VisiblePosition& stop, const Position& place, const Units& units) {
    for (const Unit& unit : units) {
        if (!unit.island && comparePositions(stop.deepEquivalent(), unit.start) <= 0 &&
            comparePositions(unit.end, place) <= 0)
            return true;
    }
    return false;
}

// The paragraphs of the selection as the command takes them: from the one of its start to the
// one of its end, less the last when the range only touches its start. Each end stands for its
// caret stop, also at an element's place; an end without one formats the first paragraph alone.
// False when the model cannot tell: an end's stop falls short of it, or the range touches the
// start of a paragraph with no editable stop before it.
inline bool planFormatBlock(FormatPlan& plan, const std::string& tag, const Units& units,
                            const VisibleSelection& selection, Element* root) {
    plan.tag = tag;
    const VisiblePosition start = canonicalPosition(selection.start());
    VisiblePosition end = selection.isRange() ? canonicalPosition(selection.end()) : start;
    if (end.isNull())
        end = start;
    if (stopFallsShort(start, selection.start(), units) ||
        stopFallsShort(end, selection.end(), units))
        return false;
    if (end != start && isStartOfParagraph(end))
        end = end.previous(true);
    if (end.isNull())
        return false;
    const Position first = startOfParagraph(start).deepEquivalent();
    const Position last = startOfParagraph(end).deepEquivalent();
    auto hasTag = [&](Element* element) { return tagOf(element) == tag; };
    std::vector<Position> starts;
    Node* lastNode = nullptr;
    Position own;
    FormatDuty duty = FormatDuty::Free;
    for (const Unit& unit : units) {
        plan.depth.push_back(countAround(unit.node, root, hasTag));
        // A text node holds no br and no block: one paragraph for all its characters (and each
        // query walks the whole document).
        if (!unit.island && unit.node != lastNode) {
            own = startOfParagraph(VisiblePosition(unit.start)).deepEquivalent();
            const bool selected =
                comparePositions(first, own) <= 0 && comparePositions(own, last) <= 0;
            Element* block = enclosingBlockFlowElement(VisiblePosition(own));
            duty = own.isNull() || !own.node()->isContentEditable() ? FormatDuty::Free
                   : selected && !(block && hasTag(block))          ? FormatDuty::Format
                                                                    : FormatDuty::Keep;
            if (std::find(starts.begin(), starts.end(), own) == starts.end())
                starts.push_back(own);
        }
        lastNode = unit.node;
        plan.duty.push_back(unit.island ? FormatDuty::Free : duty);
        plan.paragraph.push_back(
            unit.island
                ? -1
                : static_cast<int>(std::find(starts.begin(), starts.end(), own) - starts.begin()));
    }
    return true;
}

// Each paragraph formatted is whole in a block of the tag of its own, one deeper than before;
// every other character the model can tell of is in as many blocks of the tag as before.
inline std::string checkFormatBlock(const FormatPlan& plan, const Units& units, Element* root) {
    auto hasTag = [&](Element* element) { return tagOf(element) == plan.tag; };
    auto which = [&](size_t i) {
        return "\"" + units[i].text + "\" (character " + std::to_string(i) + ")";
    };
    for (size_t i = 0; i < units.size(); ++i) {
        const int depth = countAround(units[i].node, root, hasTag);
        if (plan.duty[i] == FormatDuty::Keep && depth != plan.depth[i])
            return "format block paragraphs: " + which(i) + " of a paragraph not to format is in " +
                   std::to_string(depth) + " " + plan.tag + " where " +
                   std::to_string(plan.depth[i]) + " was";
        if (plan.duty[i] != FormatDuty::Format)
            continue;
        if (depth != plan.depth[i] + 1)
            return "format block paragraphs: " + which(i) + " of a selected paragraph is in " +
                   std::to_string(depth) + " " + plan.tag + " where " +
                   std::to_string(plan.depth[i] + 1) + " was due";
        Element* block = innermostAround(units[i].node, root, hasTag);
        for (size_t j = 0; j < units.size(); ++j) {
            if (plan.duty[j] == FormatDuty::Free)
                continue;
            const bool own = plan.paragraph[j] == plan.paragraph[i];
            if (own ? innermostAround(units[j].node, root, hasTag) != block
                    : block->contains(units[j].node))
                return "format block paragraphs: " + which(i) + " and " + which(j) +
                       (own ? " of one paragraph are in different blocks"
                            : " of two paragraphs are in one new block");
        }
    }
    return std::string();
}

// What a command must leave. Deletes: before + after; typing and a replace step: before + what
// they insert + after; remove format: before + the plain text of the selection cut to the root +
// after; format block, a link over a range, bold and break-out: the text whole; a move: before
// + after with the fragment's text at the destination, between the characters that were before
// and after it, or once anywhere when the deletion took the destination's node. Nothing at all
// where the user may not edit: format block, remove format, a link or typing whose selection does
// not start in editable content, a move to such a place or to none; typing or a link at a caret
// in an island of the root may instead go beside the island, before or after it.
struct Expectation {
    bool unchanged = false;
    bool mayBeUnchanged = false;
    std::vector<std::string> text;
    const char* textFailure = "text not kept";
    // A move: the fragment's text, and the text with it at the destination.
    std::vector<std::string> fragment;
    std::vector<std::string> exactText;
    Position destination;
    // Typing or a link at a caret in the island at this index of `text`: what goes beside it.
    int besideIsland = -1;
    std::vector<std::string> inserted;
    bool islandsMayGo = false; // wholly selected islands are deleted with the selection
    std::vector<std::string> selectedIslands;
    // What the command must do beyond the text, by unit of `text` (empty when not checked): for a
    // link, whether each is in a link to the URL after; for remove format, the units typed back,
    // which no formatting may hold; for format block, its plan.
    std::string url;
    std::vector<char> linked;
    size_t typedFrom = 0;
    size_t typedTo = 0;
    bool checkFormat = false;
    FormatPlan format;
};

inline std::vector<std::string> fragmentText(EditingFrame& f, const std::string& fixture) {
    RefPtr<DocumentFragment> fragment = DOMFixture::makeFragment(f.document(), fixture.c_str());
    std::string text;
    for (Node* node = fragment.get(); node; node = node->traverseNextNode(fragment.get())) {
        if (node->isTextNode())
            text += DOMFixture::utf8(static_cast<Text*>(node)->data());
    }
    return characters(text);
}

// The index of the island that holds `position`, or -1.
inline int islandHolding(const Units& units, const Position& position) {
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i].island && units[i].node->contains(position.node()))
            return static_cast<int>(i);
    }
    return -1;
}

// Typing or a link at a caret where the user may not edit.
inline void expectNothingOrBeside(Expectation& e, const Units& units, const Position& caret,
                                  std::vector<std::string> inserted) {
    e.text = texts(units);
    e.besideIsland = islandHolding(units, caret);
    e.inserted = std::move(inserted);
    e.unchanged = e.besideIsland < 0;
    e.mayBeUnchanged = true;
}

// The plain text remove format types back: that of the selection cut to the root.
inline std::vector<std::string> plainTextInRoot(const VisibleSelection& selection, Element* root) {
    Position end = selection.end();
    if (!root->contains(end.node()))
        end = Position(root, static_cast<int>(root->childNodeCount()));
    RefPtr<Range> range = Range::create(root->document(), selection.start(), end);
    return characters(DOMFixture::utf8(plainText(range.get())));
}

inline void expectMove(Expectation& e, EditingFrame& f, const Command& command, const Units& units,
                       const std::vector<Side>& side) {
    Node* node = command.destination.node();
    e.unchanged = !node || !node->isContentEditable();
    e.fragment = fragmentText(f, command.argument);
    e.destination = command.destination;
    std::vector<std::string> beforeDestination;
    std::vector<std::string> afterDestination;
    for (size_t i = 0; i < units.size() && !e.unchanged; ++i) {
        if (side[i] != Side::Selected)
            (comparePositions(units[i].end, command.destination) <= 0 ? beforeDestination
                                                                      : afterDestination)
                .push_back(units[i].text);
    }
    e.exactText = concat(beforeDestination, e.fragment, afterDestination);
}

inline Expectation expect(EditingFrame& f, const Command& command, const Units& units,
                          Element* root) {
    const VisibleSelection& selection = f.selection();
    const std::vector<Side> side = sides(units, selection);
    const Split split = splitBySelection(units, side);
    const bool inEditable = selection.rootEditableElement();
    Expectation e;
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i].island && side[i] == Side::Selected)
            e.selectedIslands.push_back(units[i].text);
    }
    e.islandsMayGo = true;
    auto linkedNow = [&](size_t from, size_t to) {
        std::vector<char> out;
        for (size_t i = from; i < to; ++i)
            out.push_back(innermostAround(units[i].node, root, [&](Element* element) {
                              return linksTo(element, command.argument);
                          }) != nullptr);
        return out;
    };
    switch (command.kind) {
    case CommandKind::Type:
    case CommandKind::LineBreak: {
        const std::vector<std::string> typed = command.kind == CommandKind::Type
                                                   ? std::vector<std::string>{"Q"}
                                                   : std::vector<std::string>();
        if (!inEditable && selection.isCaret()) {
            expectNothingOrBeside(e, units, selection.start(), typed);
            break;
        }
        e.mayBeUnchanged = !inEditable;
        e.text = concat(split.before, typed, split.after);
        break;
    }
    case CommandKind::Replace:
        e.text = concat(split.before, fragmentText(f, command.argument), split.after);
        break;
    case CommandKind::Delete:
    case CommandKind::ForwardDelete:
        e.unchanged = !selection.isRange();
        e.text = concat(split.before, split.after);
        break;
    case CommandKind::RemoveFormat: {
        const std::vector<std::string> plain =
            inEditable ? plainTextInRoot(selection, root) : std::vector<std::string>();
        e.unchanged = !inEditable;
        e.text = concat(split.before, plain, split.after);
        e.typedFrom = split.before.size();
        e.typedTo = e.typedFrom + plain.size();
        if (!root->contains(selection.end().node()))
            e.textFailure = "outside text copied in";
        break;
    }
    case CommandKind::MoveSelection:
        e.text = concat(split.before, split.after);
        expectMove(e, f, command, units, side);
        break;
    case CommandKind::CreateLink: {
        e.url = command.argument;
        if (!inEditable && selection.isCaret()) {
            expectNothingOrBeside(e, units, selection.start(), characters(command.argument));
            break;
        }
        e.unchanged = !inEditable;
        e.islandsMayGo = selection.isCaret();
        if (selection.isCaret()) {
            const std::vector<std::string> url = characters(command.argument);
            e.text = concat(split.before, url, split.after);
            e.linked = concat(linkedNow(0, split.before.size()), std::vector<char>(url.size(), 1),
                              linkedNow(split.before.size(), units.size()));
            break;
        }
        e.text = texts(units);
        e.linked = linkedNow(0, units.size());
        for (size_t i = 0; i < units.size(); ++i)
            e.linked[i] |= side[i] == Side::Selected;
        break;
    }
    default:
        e.unchanged = (command.kind == CommandKind::FormatBlock && !inEditable) ||
                      (command.kind == CommandKind::BoldWrap && !selection.isRange());
        e.islandsMayGo = false;
        e.text = texts(units);
        if (command.kind != CommandKind::FormatBlock || !inEditable)
            break;
        // A start without a caret stop formats nothing at a caret; over a range the paragraphs
        // after it are left to the command.
        if (canonicalPosition(selection.start()).isNull()) {
            e.unchanged = selection.isCaret();
            break;
        }
        e.checkFormat = root->contains(selection.end().node()) &&
                        planFormatBlock(e.format, command.argument, units, selection, root);
        break;
    }
    return e;
}

inline std::vector<std::string> islands(const Units& units) {
    std::vector<std::string> out;
    for (const Unit& unit : units) {
        if (unit.island)
            out.push_back(unit.text);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Empty when the islands after are those before, less wholly selected ones a deletion took;
// else what changed.
inline std::string checkIslands(const Expectation& e, const Units& before, const Units& after) {
    const std::vector<std::string> was = islands(before);
    const std::vector<std::string> is = islands(after);
    for (const std::string& island : is) {
        if (std::count(is.begin(), is.end(), island) > std::count(was.begin(), was.end(), island))
            return island + " " +
                   (std::count(was.begin(), was.end(), island) ? "duplicated" : "changed");
    }
    for (const std::string& island : was) {
        long selected = e.islandsMayGo
                            ? std::count(e.selectedIslands.begin(), e.selectedIslands.end(), island)
                            : 0;
        if (std::count(is.begin(), is.end(), island) <
            std::count(was.begin(), was.end(), island) - selected)
            return island + " lost or changed";
    }
    return std::string();
}

// Whether `text` is `base` with `fragment` inserted at `at`.
inline bool insertedAt(const std::vector<std::string>& text, const std::vector<std::string>& base,
                       const std::vector<std::string>& fragment, size_t at) {
    return at <= base.size() && text.size() == base.size() + fragment.size() &&
           std::equal(base.begin(), base.begin() + static_cast<long>(at), text.begin()) &&
           std::equal(fragment.begin(), fragment.end(), text.begin() + static_cast<long>(at)) &&
           std::equal(base.begin() + static_cast<long>(at), base.end(),
                      text.begin() + static_cast<long>(at + fragment.size()));
}

// Whether `text` is `base` with `fragment` inserted once, at some place.
inline bool holdsOnceInserted(const std::vector<std::string>& text,
                              const std::vector<std::string>& base,
                              const std::vector<std::string>& fragment) {
    for (size_t at = 0; at <= base.size(); ++at) {
        if (insertedAt(text, base, fragment, at))
            return true;
    }
    return false;
}

// The root's text against the model; empty when it is what the command must leave.
inline std::string checkText(const Expectation& e, const std::vector<std::string>& text) {
    if (e.besideIsland >= 0) {
        const size_t island = static_cast<size_t>(e.besideIsland);
        if (insertedAt(text, e.text, e.inserted, island) ||
            insertedAt(text, e.text, e.inserted, island + 1))
            return std::string();
        return std::string(e.textFailure) + ": " + spell(text) + " where " + spell(e.text) +
               " with " + spell(e.inserted) + " beside the island was due";
    }
    if (e.destination.node() && e.destination.node()->inDocument()) {
        if (text == e.exactText)
            return std::string();
        return "move fragment misplaced: " + spell(text) + " where " + spell(e.exactText) +
               " was due";
    }
    if (!e.fragment.empty()) {
        if (holdsOnceInserted(text, e.text, e.fragment))
            return std::string();
        return std::string(e.textFailure) + ": " + spell(text) + " where " + spell(e.text) +
               " with " + spell(e.fragment) + " once inserted was due";
    }
    if (text == e.text)
        return std::string();
    return std::string(e.textFailure) + ": " + spell(text) + " where " + spell(e.text) + " was due";
}

// What the command must do beyond the text, once the text is right.
inline std::string checkDuty(const Expectation& e, const Units& units, Element* root) {
    for (size_t i = 0; i < e.linked.size() && i < units.size(); ++i) {
        if (units[i].island)
            continue;
        const bool linked = innermostAround(units[i].node, root, [&](Element* element) {
                                return linksTo(element, e.url);
                            }) != nullptr;
        if (linked != static_cast<bool>(e.linked[i]))
            return "link not exact: \"" + units[i].text + "\" (character " + std::to_string(i) +
                   ") " + (linked ? "is" : "is not") + " in a link to \"" + e.url + "\"";
    }
    for (size_t i = e.typedFrom; i < e.typedTo && i < units.size(); ++i) {
        if (Element* format = innermostAround(units[i].node, root, isFormatting))
            return "format left: \"" + units[i].text + "\" (character " + std::to_string(i) +
                   ") typed back inside " + EditingScene::canonical(format);
    }
    return e.checkFormat ? checkFormatBlock(e.format, units, root) : std::string();
}

// One command applied and checked: the tree holds together, nothing outside the root and no
// island changes, the root's text is what the model expects, and the command did what it must.
// Empty on success, else the class of the failure and how; `after` is the markup after and
// `applied` whether the editor took the command (and so keeps it for undo).
inline std::string applyAndCheck(EditingFrame& f, Element* root, const Command& command,
                                 std::string& after, bool& applied) {
    const std::string before = f.markup();
    const std::string outside = EditingScene::canonical(f.document(), root);
    const Units unitsBefore = rootUnits(root);
    const Expectation e = expect(f, command, unitsBefore, root);

    applied = applyCommand(f, command);
    after = f.markup();
    if (!EditingScene::linksConsistent(f.document()))
        return "tree links broken";
    if (!root->inDocument())
        return "root left the document";
    if (EditingScene::canonical(f.document(), root) != outside)
        return "outside root changed: " + EditingScene::canonical(f.document(), root);
    const Units unitsAfter = rootUnits(root);
    if (std::string island = checkIslands(e, unitsBefore, unitsAfter); !island.empty())
        return "island changed: " + island;
    if (e.unchanged || !applied)
        return after == before ? std::string() : "not left alone";
    if (e.mayBeUnchanged && after == before)
        return std::string();
    if (std::string text = checkText(e, texts(unitsAfter)); !text.empty())
        return text;
    return checkDuty(e, unitsAfter, root);
}

// The markups undo and redo must give back: the editor's two stacks, as markup. A command keeps
// the markup before it for its undo and drops what could have been redone, as the editor does.
class History {
public:
    explicit History(std::string initial) : m_current(std::move(initial)) {}

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }

    void applied(const std::string& before, const std::string& after) {
        m_undo.push_back(before);
        m_redo.clear();
        m_current = after;
    }
    const std::string& undo() { return step(m_undo, m_redo); }
    const std::string& redo() { return step(m_redo, m_undo); }

private:
    const std::string& step(std::vector<std::string>& from, std::vector<std::string>& to) {
        to.push_back(m_current);
        m_current = from.back();
        from.pop_back();
        return m_current;
    }

    std::vector<std::string> m_undo;
    std::vector<std::string> m_redo;
    std::string m_current;
};

// One history over a generated document: one to three commands over a small document, four to
// six over a page, each from a new selection or the one the last step left, with undo and redo
// among them at random; then everything undone and everything redone. Each command is checked
// as it is applied, each undo and redo against the markup it must give back, byte for byte: a
// command's redo must hold after an earlier command's undo and redo too. Empty on success; else
// the failure's class and its case in fixture form: the document, each step, and the markup
// before and after the failing one. `trace`, when given, holds the case up to the step being
// run, for a crash to print.
class HistoryRun {
public:
    HistoryRun(Choices& choices, std::string* trace) : m_choices(choices), m_trace(trace) {}

    std::string run() {
        bool page = false;
        m_fixture = DocumentGenerator(m_choices).document(page);
        EditingFrame f(m_fixture.c_str());
        RefPtr<Element> root = f.document() ? editableRoot(f.document()) : nullptr;
        if (!root)
            return "generated a document without an editable root: " + m_fixture;
        History history(f.markup());
        const unsigned count = page ? 4 + m_choices.pick(3) : 1 + m_choices.pick(3);
        for (unsigned made = 0; made < count;) {
            const unsigned step = m_choices.pick(6);
            std::string failure;
            if (step == 0 && history.canUndo())
                failure = undoOrRedo(f, history, true);
            else if (step == 1 && history.canRedo())
                failure = undoOrRedo(f, history, false);
            else
                failure = command(f, root.get(), history, made++ == 0);
            if (!failure.empty())
                return failure;
        }
        while (history.canUndo()) {
            if (std::string failure = undoOrRedo(f, history, true); !failure.empty())
                return failure;
        }
        while (history.canRedo()) {
            if (std::string failure = undoOrRedo(f, history, false); !failure.empty())
                return failure;
        }
        return std::string();
    }

private:
    // Logs the step; gives the case up to it.
    std::string begin(EditingFrame& f, const std::string& step) {
        m_steps += "\n  " + std::to_string(++m_count) + ". " + step;
        std::string repro = "case: " + m_fixture + m_steps + "\nbefore step " +
                            std::to_string(m_count) + ": " + f.markup();
        if (m_trace)
            *m_trace = repro;
        return repro;
    }

    std::string command(EditingFrame& f, Element* root, History& history, bool first) {
        if (first || m_choices.pick(2) || !selectionCanStay(f.selection(), root))
            chooseSelection(m_choices, f, root);
        const Command command = chooseCommand(m_choices, f, root);
        extendCaretForDeletion(f, command);
        const std::string before = f.markup();
        const std::string repro =
            begin(f, "select " + describe(f.selection(), true) + "; " + describe(command));
        std::string after;
        bool applied = false;
        std::string failure = applyAndCheck(f, root, command, after, applied);
        if (applied)
            history.applied(before, after);
        return failure.empty() ? failure : failure + "\n" + repro + "\nafter: " + after;
    }

    std::string undoOrRedo(EditingFrame& f, History& history, bool undo) {
        const std::string repro = begin(f, undo ? "undo" : "redo");
        if (undo)
            f.editor().undo();
        else
            f.editor().redo();
        const std::string want = undo ? history.undo() : history.redo();
        if (f.markup() == want && EditingScene::linksConsistent(f.document()))
            return std::string();
        return std::string(undo ? "undo not exact" : "redo not exact") + "\n" + repro +
               "\nafter: " + f.markup() + "\nwant:  " + want;
    }

    Choices& m_choices;
    std::string* m_trace;
    std::string m_fixture;
    std::string m_steps;
    unsigned m_count = 0;
};

inline std::string runRandomCommands(Choices& choices, std::string* trace = nullptr) {
    return HistoryRun(choices, trace).run();
}

// The bytes of round `round` of a seeded run: each round stands alone, so a failing one can be
// run again by its number. Enough for a page and a history of six commands.
inline std::vector<uint8_t> roundBytes(uint32_t seed, uint32_t round) {
    std::vector<uint8_t> bytes(512);
    uint64_t state = static_cast<uint64_t>(seed) << 32 | round;
    for (uint8_t& byte : bytes) {
        state += 0x9E3779B97F4A7C15ull;
        uint64_t z = (state ^ (state >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        byte = static_cast<uint8_t>((z ^ (z >> 31)) >> 24);
    }
    return bytes;
}

} // namespace ParagraphEditing
