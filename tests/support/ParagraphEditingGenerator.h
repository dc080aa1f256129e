#pragma once
// The random runner's generator: documents shaped like small odd trees and like pages, the
// selections and destinations over them, and the commands, each a choice read from bytes so that
// a round is deterministic.

#include "tests/support/ParagraphEditing.h"
#include "tests/support/ParagraphEditingUnits.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ParagraphEditing {

using EditingScene::Choices;

// Documents: an editable root, sometimes among siblings the user may not edit. A small document
// holds text, br and runs of br, images and rules, empty blocks and empty inline wrappers,
// non-editable islands (nested, holding blocks and lists, or the root's only child), and wrappers
// one to three deep; a page holds headings, paragraphs of words with formatting nested up to four
// deep, links inside and around it, images at a line's edges and in its middle, br, a paragraph
// of an image alone, a rule, a paragraph ending in an island and an empty one, blocks inside
// formatting, a blockquote, nested lists, a pre with a line feed and a table, with line feeds and
// comments between blocks; now and then a word beyond ASCII. Each text has letters of its own, in
// document order, so that a place named by its text is unambiguous in a small document; typed and
// moved text is in capitals.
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

    // Two or three words in one text, sometimes ending in a space, now and then one of letters
    // beyond ASCII (two bytes, three, and four, a surrogate pair in the document).
    std::string words() {
        static const char* const foreign[] = {"\u00e9t\u00e9", "stra\u00dfe", "\u4e2d\u6587",
                                              "\u0436\u03bb", "\U0001F600"};
        std::string out;
        for (unsigned i = 0, count = 2 + m_choices.pick(2); i < count; ++i)
            out += (i ? " " : "") + (m_choices.pick(8) ? letters(1 + m_choices.pick(3))
                                                       : std::string(foreign[m_choices.pick(5)]));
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
        if (kind == 10)
            return inlineOnly || m_choices.pick(2) ? image() : "hr";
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

    // Four to seven blocks of a page, in any order, with a line feed (the page's layout, a line
    // of its own to the caret model) or a comment between some of them.
    std::string pageContent() {
        std::string out;
        for (unsigned i = 0, count = 4 + m_choices.pick(4); i < count; ++i) {
            const unsigned between = m_choices.pick(8);
            out += (i ? " " : "") +
                   std::string(between == 0   ? "\"\\n\" "
                               : between == 1 ? "!\"note\" "
                                              : "") +
                   pageBlock();
        }
        return out;
    }

    std::string pageBlock() {
        switch (m_choices.pick(12)) {
        case 0:
            return std::string(m_choices.pick(2) ? "h1(" : "h2(") + words() + ")";
        case 1: {
            std::string first = "p(" + line() + ")";
            return "blockquote(" + first + (m_choices.pick(2) ? " p(" + line() + ")" : "") + ")";
        }
        case 2:
            return list();
        case 3: {
            std::string first = words();
            return "pre(\"" + unquoted(first) + "\\n" + unquoted(words()) + "\")";
        }
        case 4: {
            std::string top = "tr(td(" + words() + ") td(" + line() + "))";
            return "table(" + top + " tr(td(" + words() + ") td(" + line() + ")))";
        }
        case 5:
            return m_choices.pick(2) ? "hr" : "p(" + image() + ")";
        case 6: {
            // Blocks inside inline formatting, as format block leaves them.
            std::string first = "p(" + line() + ")";
            return element(formatting(), first + (m_choices.pick(2) ? " p(" + line() + ")" : ""));
        }
        case 7: {
            // A paragraph that ends in an island, and an empty one.
            std::string first = words();
            return "p(" + first + " span[contenteditable=false](" + text() + "))" +
                   (m_choices.pick(2) ? " p(br)" : "");
        }
        default:
            return "p(" + line() + ")";
        }
    }

    std::string list() {
        const char* tag = m_choices.pick(2) ? "ul" : "ol";
        // An empty item among them now and then: leaving it splits the list.
        std::string first = "li(" + line() + ")" + (m_choices.pick(3) ? "" : " li");
        std::string inner = "li(" + words() + " ul(li(" + words() + ") li(" + line() + ")))";
        return std::string(tag) + "(" + first + " " + inner + ")";
    }

    static std::string unquoted(const std::string& quoted) {
        return quoted.substr(1, quoted.size() - 2);
    }

    std::string image() { return "img[src=i" + std::to_string(++m_images) + "]"; }

    const char* formatting() {
        static const char* const tags[] = {"b",
                                           "i",
                                           "u",
                                           "s",
                                           "em",
                                           "strong",
                                           "font[color=blue]",
                                           "sub",
                                           "sup",
                                           "span[style=color:red]",
                                           "span[style=\"color:red;font-weight:bold\"]"};
        return tags[m_choices.pick(sizeof(tags) / sizeof(tags[0]))];
    }

    // Formatting one to four deep around words, a link among them now and then, holding
    // formatting or held by it.
    std::string formatted(int depth) {
        const unsigned kind = m_choices.pick(6);
        std::string inner = depth > 1 && kind < 4 ? formatted(depth - 1) : words();
        if (kind == 4 && depth > 1)
            inner = "a[href=u](" + formatted(depth - 1) + ")";
        if (m_choices.pick(2))
            inner = words() + " " + inner;
        return element(kind == 5 ? "a[href=u]" : formatting(), inner);
    }

    // A paragraph's line: words, with formatting, links, images and br among them, an image at
    // either edge now and then.
    std::string line() {
        std::string out = m_choices.pick(6) ? words() : image() + " " + words();
        for (unsigned i = 0, count = m_choices.pick(4); i < count; ++i) {
            const unsigned kind = m_choices.pick(6);
            out += " " + (kind == 0   ? std::string("br")
                          : kind == 1 ? image()
                                      : formatted(1 + static_cast<int>(m_choices.pick(4))));
            if (m_choices.pick(2))
                out += " " + words();
        }
        return m_choices.pick(6) ? out : out + " " + image();
    }

    Choices& m_choices;
    unsigned m_next = 0;
    unsigned m_images = 0;
};

inline Position pickFrom(Choices& choices, const std::vector<Position>& places) {
    return places.empty() ? Position() : places[choices.pick(static_cast<unsigned>(places.size()))];
}

// Container places beside a block: between blocks, between list items, before the first and
// after the last.
inline std::vector<Position> besideBlocks(const Places& places) {
    std::vector<Position> out;
    for (const Position& place : places.elements) {
        Node* node = place.node();
        Node* after = node->childNode(static_cast<unsigned>(place.offset()));
        Node* before =
            place.offset() ? node->childNode(static_cast<unsigned>(place.offset() - 1)) : nullptr;
        if ((after && isBlock(after)) || (before && isBlock(before)))
            out.push_back(place);
    }
    return out;
}

// A place in the root, its own edges, element places, places beside blocks and empty elements
// more often than the rest.
inline Position chooseInside(Choices& choices, const Places& places, Element* root) {
    switch (choices.pick(10)) {
    case 0:
        return Position(root, 0);
    case 1:
        return Position(root, static_cast<int>(root->childNodeCount()));
    case 2:
        return pickFrom(choices, places.elements);
    case 3:
        return pickFrom(choices, places.empty.empty() ? places.elements : places.empty);
    case 4: {
        const std::vector<Position> beside = besideBlocks(places);
        return pickFrom(choices, beside.empty() ? places.elements : beside);
    }
    default:
        return pickFrom(choices, places.inside);
    }
}

// The caret stop before the first unit of a line, or after its last (after an island, that is
// a container place): where a line's start and its end lie.
inline Position lineEdge(Choices& choices, const Units& units, bool end) {
    if (units.empty())
        return Position();
    size_t at = choices.pick(static_cast<unsigned>(units.size()));
    const int line = units[at].line;
    while (end && at + 1 < units.size() && units[at + 1].line == line)
        ++at;
    while (!end && at > 0 && units[at - 1].line == line)
        --at;
    return end ? units[at].end : units[at].start;
}

// Whole lines: from a line's start to the start of the line one or two lines on (or the root's
// end), as selecting lines gives.
inline std::pair<Position, Position> wholeLines(Choices& choices, const Units& units,
                                                Element* root) {
    const Position start = lineEdge(choices, units, false);
    if (start.isNull())
        return {Position(root, 0), Position(root, static_cast<int>(root->childNodeCount()))};
    size_t at = 0;
    while (units[at].start != start)
        ++at;
    for (unsigned lines = 1 + choices.pick(2); lines && at < units.size(); --lines) {
        const int line = units[at].line;
        while (at < units.size() && units[at].line == line)
            ++at;
    }
    return {start, at < units.size() ? units[at].start
                                     : Position(root, static_cast<int>(root->childNodeCount()))};
}

// A selection that holds the root whole, from outside it.
inline std::pair<Position, Position> aroundRoot(Choices& choices, const Places& places,
                                                Element* root) {
    std::vector<Position> before;
    std::vector<Position> after;
    for (const Position& place : places.outside)
        (comparePositions(place, positionBeforeNode(root)) <= 0 ? before : after).push_back(place);
    Position start = choices.pick(2) ? pickFrom(choices, before) : Position();
    Position end = choices.pick(2) ? pickFrom(choices, after) : Position();
    return {start.isNull() ? positionBeforeNode(root) : start,
            end.isNull() ? positionAfterNode(root) : end};
}

// A place the user may not edit: in an island of the root or outside the root; null when the
// document has none.
inline Position chooseNotEditable(Choices& choices, const Places& places) {
    const bool island = choices.pick(2) ? !places.islands.empty() : places.outside.empty();
    return pickFrom(choices, island ? places.islands : places.outside);
}

// Mostly a range or a caret in the root: ranges ending at a line's end with more after it, or
// starting at a line's start, whole lines, ends beside blocks; sometimes a range that reaches
// outside the root or holds it whole from outside, or a caret where the user may not edit.
inline void chooseSelection(Choices& choices, EditingFrame& f, Element* root) {
    const Places places = selectablePlaces(f.document(), root);
    const Units units = rootUnits(root);
    Position start = chooseInside(choices, places, root);
    Position end = start;
    const unsigned kind = choices.pick(24);
    if (kind < 2 && !places.outside.empty())
        end = pickFrom(choices, places.outside);
    else if (kind == 2)
        start = end = chooseNotEditable(choices, places);
    else if (kind == 3)
        std::tie(start, end) = aroundRoot(choices, places, root);
    else if (kind < 6)
        end = lineEdge(choices, units, true);
    else if (kind == 6)
        std::tie(start, end) = wholeLines(choices, units, root);
    else if (kind == 7)
        end = lineEdge(choices, units, false);
    else if (kind == 8)
        start = lineEdge(choices, units, false);
    else if (kind > 12)
        end = chooseInside(choices, places, root);
    if (start.isNull() || end.isNull())
        start = end = Position(root, 0);
    if (comparePositions(start, end) > 0)
        std::swap(start, end);
    if (start == end)
        f.select(start);
    else
        f.select(start, end);
}

// Whether a command may go on from the selection the last step left: one the generator could
// have made (a command may leave its ends crossed). An end inside an image or a rule is one a
// generated selection's canonical form has too: the model reads it beside the element.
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
} // namespace ParagraphEditing
