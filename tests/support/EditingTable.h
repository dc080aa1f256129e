#pragma once
// Tables of editing commands over fixture documents, by whole markup: places and commands named
// in text. A row names a document, a selection and commands, and gives the whole markup after
// them, checked with undo, redo and undo again; a history row gives two commands, each from its
// own selection, checked through the editor's history (both undone, both redone).

#include "core/document/editing/ReplaceSelectionCommand.h"
#include "document/editing/SplitElementCommand.h"
#include "document/editing/SplitTextNodeCommand.h"
#include "document/editing/SplitTextNodeContainingElementCommand.h"
#include "tests/support/ParagraphEditingGenerator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

namespace EditingTable {

using namespace Tessaron;
using ParagraphEditing::EditingFrame;

// A place: `"ab"@1` in the first text "ab", `li@0` in the first li element, `li(body.0.2)@1` in
// the node reached from the document by child indexes (the label names the document), which
// must be an li, `#comment@1` in the first comment. Null for a place not found.
inline Position namedPlace(EditingFrame& f, const std::string& spec) {
    const size_t at = spec.rfind('@');
    if (at == std::string::npos || at == 0)
        return Position();
    const int offset = std::atoi(spec.c_str() + at + 1);
    const std::string name = spec.substr(0, at);
    if (name.front() == '"')
        return f.at(name.substr(1, name.size() - 2).c_str(), offset);
    const size_t open = name.find('(');
    const String tag = String::fromUTF8(name.substr(0, open).c_str());
    Node* root = f.document();
    if (name == "#comment") {
        for (Node* node = root; node; node = node->traverseNextNode(root)) {
            if (node->nodeType() == Node::COMMENT_NODE)
                return Position(node, offset);
        }
        return Position();
    }
    if (open != std::string::npos) {
        Node* node = root;
        for (size_t dot = name.find('.', open); node && dot != std::string::npos;
             dot = name.find('.', dot + 1))
            node = node->childNode(static_cast<unsigned>(std::atoi(name.c_str() + dot + 1)));
        if (!node || !node->isElementNode() || static_cast<Element*>(node)->localName() != tag)
            return Position();
        return Position(node, offset);
    }
    for (Node* node = root; node; node = node->traverseNextNode(root)) {
        if (node->isElementNode() && static_cast<Element*>(node)->localName() == tag)
            return Position(node, offset);
    }
    return Position();
}

// A selection by its places; `end` null for a caret at `start`. False when a place is not found.
inline bool selectNamed(EditingFrame& f, const char* start, const char* end) {
    const Position from = namedPlace(f, start);
    const Position to = end ? namedPlace(f, end) : from;
    if (from.isNull() || to.isNull())
        return false;
    if (end)
        f.select(from, to);
    else
        f.select(from);
    return true;
}

// Commands by name: "type Q", "line break", "delete", "break out" (of an empty list item),
// "replace FRAGMENT", "format TAG", "remove format", "link URL", "move FRAGMENT to PLACE"
// (fragments in fixture form, `"Q"` or `p("Z")`), and the node-making steps alone: "split text
// PLACE", "split element PLACE" (the element before its child at the offset), "split containing
// PLACE". False for a command the editor refuses or one not known.
inline bool runNamed(EditingFrame& f, const std::string& command) {
    using ParagraphEditing::CommandKind;
    using ParagraphEditing::CompositeStep;
    Editor& editor = f.editor();
    Document* document = f.document();
    auto after = [&](const char* prefix) {
        const std::string head(prefix);
        return command.rfind(head, 0) == 0 ? command.substr(head.size()) : std::string();
    };
    // The composite steps the commands are built on, applied alone as an editor would for a key.
    if (command == "type Q" || command == "line break" || command == "delete" ||
        command == "break out") {
        editor.applyCommand(
            CompositeStep::create(document, command == "delete"      ? CommandKind::Delete
                                            : command == "type Q"    ? CommandKind::Type
                                            : command == "break out" ? CommandKind::BreakOut
                                                                     : CommandKind::LineBreak));
        return true;
    }
    if (command == "remove format")
        return editor.removeFormat();
    if (std::string tag = after("format "); !tag.empty())
        return editor.formatBlock(String::fromUTF8(tag.c_str()));
    if (std::string url = after("link "); !url.empty())
        return editor.createLink(String::fromUTF8(url.c_str()));
    if (std::string fragment = after("replace "); !fragment.empty()) {
        editor.applyCommand(ReplaceSelectionCommand::create(
            document, DOMFixture::makeFragment(document, fragment.c_str())));
        return true;
    }
    if (std::string move = after("move "); !move.empty()) {
        const size_t to = move.rfind(" to ");
        const Position destination =
            to == std::string::npos ? Position() : namedPlace(f, move.substr(to + 4));
        if (destination.isNull()) {
            ADD_FAILURE() << "no destination in " << command;
            return false;
        }
        return editor.moveSelection(DOMFixture::makeFragment(document, move.substr(0, to).c_str()),
                                    destination);
    }
    const std::string text = after("split text ");
    const std::string containing = after("split containing ");
    if (!text.empty() || !containing.empty()) {
        const Position place = namedPlace(f, text.empty() ? containing : text);
        if (place.isNull() || !place.node()->isTextNode()) {
            ADD_FAILURE() << "no text at " << command;
            return false;
        }
        Text* node = static_cast<Text*>(place.node());
        if (text.empty())
            editor.applyCommand(
                SplitTextNodeContainingElementCommand::create(node, place.offset()));
        else
            editor.applyCommand(SplitTextNodeCommand::create(node, place.offset()));
        return true;
    }
    if (std::string spec = after("split element "); !spec.empty()) {
        const Position place = namedPlace(f, spec);
        Node* child = place.isNull()
                          ? nullptr
                          : place.node()->childNode(static_cast<unsigned>(place.offset()));
        if (!child || !place.node()->isElementNode()) {
            ADD_FAILURE() << "no child at " << command;
            return false;
        }
        editor.applyCommand(
            SplitElementCommand::create(static_cast<Element*>(place.node()), child));
        return true;
    }
    ADD_FAILURE() << "no command " << command;
    return false;
}

// Commands (several split at "; ", each on the selection the one before left) from a selection,
// and the whole markup after them; `expected` null when they must change nothing, and only then
// may the editor refuse one.
struct Row {
    const char* fixture;
    const char* start;
    const char* end; // null for a caret at start
    const char* command;
    const char* expected;
};

// Applies the row's commands, checks the markup, then undo, redo and undo again of all of them.
inline void checkRow(const Row& row) {
    SCOPED_TRACE(std::string(row.fixture) + ", " + row.start + (row.end ? ".." : "") +
                 (row.end ? row.end : "") + ": " + row.command);
    EditingFrame f(row.fixture);
    ASSERT_TRUE(f.document());
    ASSERT_TRUE(selectNamed(f, row.start, row.end));
    const std::string before = f.markup();
    const std::string commands = row.command;
    int applied = 0;
    for (size_t from = 0; from <= commands.size();) {
        size_t to = commands.find("; ", from);
        if (to == std::string::npos)
            to = commands.size();
        if (!runNamed(f, commands.substr(from, to - from))) {
            ASSERT_EQ(row.expected, nullptr) << "refused";
            break;
        }
        ++applied;
        from = to + 2;
    }
    const std::string after = f.markup();
    EXPECT_EQ(after, row.expected ? row.expected : before);
    auto repeat = [&](void (Editor::*step)()) {
        for (int i = 0; i < applied; ++i)
            (f.editor().*step)();
    };
    repeat(&Editor::undo);
    EXPECT_EQ(f.markup(), before) << "undo";
    repeat(&Editor::redo);
    EXPECT_EQ(f.markup(), after) << "redo";
    repeat(&Editor::undo);
    EXPECT_EQ(f.markup(), before) << "second undo";
}

inline void checkRows(std::initializer_list<Row> rows) {
    for (const Row& row : rows)
        checkRow(row);
}

// Two commands, each from its own selection (the second's places named in the markup the first
// left): the markup after each, then twice undo, undo, redo, redo through the editor, each
// compared with the markup it must return to.
struct HistoryRow {
    const char* fixture;
    const char* firstStart;
    const char* firstEnd; // null for a caret
    const char* firstCommand;
    const char* afterFirst;
    const char* secondStart;
    const char* secondEnd;
    const char* secondCommand;
    const char* afterSecond;
};

inline void checkHistoryRow(const HistoryRow& row) {
    SCOPED_TRACE(std::string(row.fixture) + ": " + row.firstCommand + ", then " +
                 row.secondCommand);
    EditingFrame f(row.fixture);
    ASSERT_TRUE(f.document());
    const std::string before = f.markup();
    ASSERT_TRUE(selectNamed(f, row.firstStart, row.firstEnd));
    ASSERT_TRUE(runNamed(f, row.firstCommand));
    ASSERT_EQ(f.markup(), row.afterFirst);
    ASSERT_TRUE(selectNamed(f, row.secondStart, row.secondEnd));
    ASSERT_TRUE(runNamed(f, row.secondCommand));
    ASSERT_EQ(f.markup(), row.afterSecond);
    Editor& editor = f.editor();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "second round" : "first round");
        editor.undo();
        EXPECT_EQ(f.markup(), row.afterFirst) << "undo of the second";
        editor.undo();
        EXPECT_EQ(f.markup(), before) << "undo of the first";
        editor.redo();
        EXPECT_EQ(f.markup(), row.afterFirst) << "redo of the first";
        editor.redo();
        EXPECT_EQ(f.markup(), row.afterSecond) << "redo of the second";
        EXPECT_TRUE(EditingScene::linksConsistent(f.document()));
    }
}

inline void checkHistoryRows(std::initializer_list<HistoryRow> rows) {
    for (const HistoryRow& row : rows)
        checkHistoryRow(row);
}

} // namespace EditingTable
