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

// The random-command runner: a generator of small documents, selections and commands; a model
// of the text each command must leave in the editable root; a checker of that and of what must
// not change, after every command, with undo and redo. Deterministic by its choices.
namespace ParagraphEditing {

using EditingScene::Choices;

// Documents: an editable root, sometimes among siblings the user may not edit, holding text, br,
// empty blocks, non-editable islands and wrappers one to three deep. Each text has letters of its
// own, in document order, so that a place named by its text is unambiguous; typed and moved text
// is in capitals.
class DocumentGenerator {
public:
    explicit DocumentGenerator(Choices& choices) : m_choices(choices) {}

    std::string document() {
        const unsigned shape = m_choices.pick(4);
        std::string before = shape & 1 ? outsideSibling() + " " : "";
        std::string root = "div[contenteditable](" + content(0, false, 1 + m_choices.pick(4)) + ")";
        std::string after = shape & 2 ? " " + outsideSibling() : "";
        return shape ? "body(" + before + root + after + ")" : root;
    }

private:
    static constexpr int maxDepth = 3;

    std::string text() {
        static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::string out = "\"";
        // One letter as often as two or three: a text of one character has one caret stop only.
        static const unsigned lengths[] = {1, 1, 2, 3};
        for (unsigned i = 0, length = lengths[m_choices.pick(4)]; i < length; ++i)
            out += letters[m_next++ % (sizeof(letters) - 1)];
        return out + "\"";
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
        const unsigned kind = m_choices.pick(12);
        if (kind < 4)
            return text();
        if (kind == 4)
            return "br";
        if (kind == 5)
            return inlineOnly ? text() : m_choices.pick(2) ? "p" : "div";
        if (kind == 6)
            return inlineOnly || m_choices.pick(2)
                       ? "span[contenteditable=false](" + text() + ")"
                       : "div[contenteditable=false](p(" + text() + "))";
        return depth < maxDepth ? wrapper(depth + 1, inlineOnly) : text();
    }

    static std::string element(const std::string& tag, const std::string& children) {
        return children.empty() ? tag : tag + "(" + children + ")";
    }

    std::string wrapper(int depth, bool inlineOnly) {
        static const char* const inlines[] = {"span", "b", "i", "a[href=u]"};
        static const char* const blocks[] = {"div",     "blockquote", "h1", "p",     "pre",
                                             "address", "ul",         "ol", "table", "dl"};
        const unsigned kind = m_choices.pick(inlineOnly ? 4 : 14);
        if (kind < 4)
            return element(inlines[kind], someContent(depth, true, 0));
        const std::string tag = blocks[kind - 4];
        if (tag == "ul" || tag == "ol")
            return element(tag, listItems(depth));
        if (tag == "table") {
            std::string cells = element("td", someContent(depth, false, 0));
            if (m_choices.pick(2))
                cells += " " + element("td", someContent(depth, false, 0));
            return "table(tr(" + cells + "))";
        }
        if (tag == "dl") {
            std::string term = element("dt", someContent(depth, false, 0));
            return "dl(" + term + " " + element("dd", someContent(depth, false, 0)) + ")";
        }
        const bool paragraph = tag != "div" && tag != "blockquote";
        return element(tag, someContent(depth, paragraph, 1));
    }

    // Items, empty items, and text straight in the list.
    std::string listItems(int depth) {
        std::string out;
        for (unsigned i = 0, count = 1 + m_choices.pick(3); i < count; ++i) {
            const unsigned kind = m_choices.pick(5);
            out += i ? " " : "";
            out += kind < 3    ? element("li", someContent(depth, false, 1))
                   : kind == 3 ? text()
                               : "li";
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

// Places a selection may start or end at: every boundary point in the root but inside islands
// (no editor puts a caret in content the user may not edit), and, for the few ranges that reach
// outside the root, every point outside it.
struct Places {
    std::vector<Position> inside;
    std::vector<Position> outside;
};

inline bool isSelectableInside(Node* node, Element* root) {
    return node == root || (node->isContentEditable() && node->rootEditableElement() == root);
}

inline Places selectablePlaces(Document* document, Element* root) {
    Places places;
    for (Node* node = document->firstChild(); node; node = node->traverseNextNode(document)) {
        const bool inside = root->contains(node);
        if (inside && !isSelectableInside(node, root))
            continue;
        const int count = node->isCharacterDataNode() ? node->maxCharacterOffset()
                                                      : static_cast<int>(node->childNodeCount());
        for (int offset = 0; offset <= count; ++offset)
            (inside ? places.inside : places.outside).push_back(Position(node, offset));
    }
    return places;
}

// A place in the root, its own edges more often than the rest.
inline Position chooseInside(Choices& choices, const Places& places, Element* root) {
    switch (choices.pick(8)) {
    case 0:
        return Position(root, 0);
    case 1:
        return Position(root, static_cast<int>(root->childNodeCount()));
    default:
        return places.inside[choices.pick(static_cast<unsigned>(places.inside.size()))];
    }
}

inline void chooseSelection(Choices& choices, EditingFrame& f, Element* root) {
    const Places places = selectablePlaces(f.document(), root);
    Position start = chooseInside(choices, places, root);
    Position end = start;
    const unsigned kind = choices.pick(8);
    if (kind == 0 && !places.outside.empty())
        end = places.outside[choices.pick(static_cast<unsigned>(places.outside.size()))];
    else if (kind > 3)
        end = chooseInside(choices, places, root);
    if (comparePositions(start, end) > 0)
        std::swap(start, end);
    if (start == end)
        f.select(start);
    else
        f.select(start, end);
}

// Whether a command may go on from the selection the last one left: one the generator could
// have made.
inline bool selectionCanStay(const VisibleSelection& selection, Element* root) {
    if (selection.isNone() || !selection.start().node()->inDocument() ||
        !selection.end().node()->inDocument())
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

inline Command chooseCommand(Choices& choices, EditingFrame& f, Element* root) {
    static const char* const tags[] = {"h1",      "p",  "blockquote", "li", "pre", "div",
                                       "address", "ul", "ol",         "dl", "dd",  "h2"};
    static const char* const replacements[] = {"\"R\"", "i(\"R\")", "p(\"R\")", "\"R\" br \"S\""};
    static const char* const fragments[] = {"\"X\"", "b(\"X\" br) \"Y\"", "p(\"Z\")", ""};
    Command command{
        static_cast<CommandKind>(choices.pick(static_cast<unsigned>(CommandKind::Count))), "",
        Position()};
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
    case CommandKind::MoveSelection:
        command.argument = fragments[choices.pick(4)];
        if (choices.pick(8))
            command.destination = chooseInside(choices, selectablePlaces(f.document(), root), root);
        break;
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
    bool island;
};
using Units = std::vector<Unit>;

inline Units rootUnits(Element* root) {
    Units units;
    for (Node* node = root->firstChild(); node;) {
        if (node->isElementNode() && !node->isContentEditable()) {
            units.push_back({"{" + EditingScene::canonical(node) + "}", positionBeforeNode(node),
                             positionAfterNode(node), true});
            node = node->traverseNextSibling(root);
            continue;
        }
        if (node->isTextNode()) {
            const String& data = static_cast<Text*>(node)->data();
            for (unsigned i = 0; i < data.length(); ++i)
                units.push_back({DOMFixture::utf8(data.substring(i, 1)),
                                 Position(node, static_cast<int>(i)),
                                 Position(node, static_cast<int>(i) + 1), false});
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

// The root's text split by the selection. A unit lies in it when it lies wholly between its ends;
// an island that an end falls in stays on the side it starts.
struct Split {
    std::vector<std::string> before;
    std::vector<std::string> selected;
    std::vector<std::string> after;
};

inline Split splitBySelection(const Units& units, const VisibleSelection& selection) {
    Split split;
    for (const Unit& unit : units) {
        if (comparePositions(selection.start(), unit.start) <= 0 &&
            comparePositions(unit.end, selection.end()) <= 0)
            split.selected.push_back(unit.text);
        else if (comparePositions(unit.start, selection.start()) < 0)
            split.before.push_back(unit.text);
        else
            split.after.push_back(unit.text);
    }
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

inline std::vector<std::string> concat(std::vector<std::string> a,
                                       const std::vector<std::string>& b,
                                       const std::vector<std::string>& c = {}) {
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

// What a command must leave. Deletes: before + after; typing and a replace step: before + what
// they insert + after; remove format: before + the plain text of the selection inside the root
// + after; format block, a link over a range, bold and break-out: the text whole; a move:
// before + after with the fragment's text once, wherever the move put it. Format block and remove
// format do nothing for a selection that does not start in editable content, and so does a move
// without a destination or bold without a range.
struct Expectation {
    bool unchanged = false;
    std::vector<std::string> text;
    std::vector<std::string> fragment; // inserted once somewhere into `text` (a move)
    bool islandsMayGo = false;         // wholly selected islands are deleted with the selection
    std::vector<std::string> selectedIslands;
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

inline Expectation expect(EditingFrame& f, const Command& command, const Units& units) {
    const VisibleSelection& selection = f.selection();
    const Split split = splitBySelection(units, selection);
    const bool inEditable = selection.rootEditableElement();
    Expectation e;
    for (const Unit& unit : units) {
        if (unit.island && std::find(split.selected.begin(), split.selected.end(), unit.text) !=
                               split.selected.end())
            e.selectedIslands.push_back(unit.text);
    }
    e.islandsMayGo = true;
    switch (command.kind) {
    case CommandKind::Type:
        e.text = concat(split.before, {"Q"}, split.after);
        break;
    case CommandKind::Replace:
        e.text = concat(split.before, fragmentText(f, command.argument), split.after);
        break;
    case CommandKind::Delete:
    case CommandKind::ForwardDelete:
    case CommandKind::LineBreak:
        e.unchanged = command.kind != CommandKind::LineBreak && !selection.isRange();
        e.text = concat(split.before, split.after);
        break;
    case CommandKind::RemoveFormat: {
        // The text typed back is that of the range cut to the root, as the deletion cuts it.
        RefPtr<Range> range = selection.toNormalizedRange();
        if (Element* root = selection.rootEditableElement();
            range && root && !root->contains(range->endPosition().node()))
            range = Range::create(f.document(), range->startPosition(),
                                  Position(root, static_cast<int>(root->childNodeCount())));
        std::string plain = range ? DOMFixture::utf8(plainText(range.get())) : "";
        e.unchanged = !inEditable;
        e.text = concat(split.before, characters(plain), split.after);
        break;
    }
    case CommandKind::MoveSelection:
        e.unchanged = !command.destination.node();
        e.text = concat(split.before, split.after);
        e.fragment = fragmentText(f, command.argument);
        break;
    case CommandKind::CreateLink:
        if (!selection.isRange()) {
            e.text = concat(split.before, characters(command.argument), split.after);
            break;
        }
        [[fallthrough]];
    default:
        e.unchanged = (command.kind == CommandKind::FormatBlock && !inEditable) ||
                      (command.kind == CommandKind::BoldWrap && !selection.isRange());
        e.islandsMayGo = false;
        e.text = texts(units);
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

// Whether `text` is `base` with `fragment` inserted once, at some place.
inline bool holdsOnceInserted(const std::vector<std::string>& text,
                              const std::vector<std::string>& base,
                              const std::vector<std::string>& fragment) {
    if (text.size() != base.size() + fragment.size())
        return false;
    for (size_t at = 0; at <= base.size(); ++at) {
        if (std::equal(base.begin(), base.begin() + static_cast<long>(at), text.begin()) &&
            std::equal(fragment.begin(), fragment.end(), text.begin() + static_cast<long>(at)) &&
            std::equal(base.begin() + static_cast<long>(at), base.end(),
                       text.begin() + static_cast<long>(at + fragment.size())))
            return true;
    }
    return false;
}

// One command applied and checked: (d) the tree holds together, (b) nothing outside the root and
// no island changes, (a) the root's text is what the model expects, (c) undo, redo and undo
// again give the markup before, after and before, byte for byte. Empty on success, else which
// property failed and how; the editor is left after the command.
inline std::string applyAndCheck(EditingFrame& f, Element* root, const Command& command,
                                 std::string& after) {
    const std::string before = f.markup();
    const std::string outside = EditingScene::canonical(f.document(), root);
    const Units unitsBefore = rootUnits(root);
    const Expectation e = expect(f, command, unitsBefore);

    const bool applied = applyCommand(f, command);
    after = f.markup();
    if (!EditingScene::linksConsistent(f.document()))
        return "(d) tree links broken";
    if (!root->inDocument())
        return "(a) the editable root left the document";
    if (EditingScene::canonical(f.document(), root) != outside)
        return "(b) outside the root: " + EditingScene::canonical(f.document(), root);
    const Units unitsAfter = rootUnits(root);
    const std::vector<std::string> text = texts(unitsAfter);
    if (std::string island = checkIslands(e, unitsBefore, unitsAfter); !island.empty())
        return "(b) island " + island;
    if (e.unchanged || !applied) {
        if (after != before)
            return "(a) changed what it must leave alone";
    } else if (!e.fragment.empty() && !holdsOnceInserted(text, e.text, e.fragment)) {
        return "(a) text " + spell(text) + " where " + spell(e.text) + " with " +
               spell(e.fragment) + " once inserted was due";
    } else if (e.fragment.empty() && text != e.text) {
        return "(a) text " + spell(text) + " where " + spell(e.text) + " was due";
    }
    if (!applied)
        return std::string();

    f.editor().undo();
    if (f.markup() != before)
        return "(c) undo gave " + f.markup();
    f.editor().redo();
    if (f.markup() != after)
        return "(c) redo gave " + f.markup();
    f.editor().undo();
    if (f.markup() != before)
        return "(c) second undo gave " + f.markup();
    f.editor().redo();
    if (f.markup() != after || !EditingScene::linksConsistent(f.document()))
        return "(c) second redo gave " + f.markup();
    return std::string();
}

// One to three commands over a generated document, each from a new selection or the one the
// command before left. Empty on success; else the failure with its case in fixture form: the
// document, each step's selection and command, and the markup before and after the failing one.
// `trace`, when given, holds the case up to the command being applied, for a crash to print.
inline std::string runRandomCommands(Choices& choices, std::string* trace = nullptr) {
    const std::string fixture = DocumentGenerator(choices).document();
    EditingFrame f(fixture.c_str());
    RefPtr<Element> root = f.document() ? editableRoot(f.document()) : nullptr;
    if (!root)
        return "generated a document without an editable root: " + fixture;
    std::string steps;
    const unsigned count = 1 + choices.pick(3);
    for (unsigned i = 0; i < count; ++i) {
        if (!i || choices.pick(2) || !selectionCanStay(f.selection(), root.get()))
            chooseSelection(choices, f, root.get());
        const Command command = chooseCommand(choices, f, root.get());
        extendCaretForDeletion(f, command);
        const std::string before = f.markup();
        const std::string step =
            "select " + describe(f.selection(), true) + "; " + describe(command);
        steps += "\n  " + std::to_string(i + 1) + ". " + step;
        const std::string repro =
            "case: " + fixture + steps + "\nbefore step " + std::to_string(i + 1) + ": " + before;
        if (trace)
            *trace = repro;
        std::string after;
        std::string failure = applyAndCheck(f, root.get(), command, after);
        if (!failure.empty())
            return failure + "\n" + repro + "\nafter: " + after;
    }
    return std::string();
}

// The bytes of round `round` of a seeded run: each round stands alone, so a failing one can be
// run again by its number.
inline std::vector<uint8_t> roundBytes(uint32_t seed, uint32_t round) {
    std::vector<uint8_t> bytes(96);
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
