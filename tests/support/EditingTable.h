#pragma once
// Tables of editing commands over fixture documents: a row names a document, a selection and
// commands, and gives the whole markup after them; undo, redo and undo again are checked for
// every row. Shared by the editing tests that keep content and places.

#include "core/document/editing/ReplaceSelectionCommand.h"
#include "tests/support/ParagraphEditing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

namespace EditingTable {

using namespace Tessaron;
using namespace ParagraphEditing;

// `"ab"@1` is a place in the first text "ab"; `li@0` one in the first li element;
// `p(body.0.1)@2` one in the node reached from the document by child indices, which must be a p.
inline Position place(EditingFrame& f, const std::string& spec) {
    size_t at = spec.rfind('@');
    int offset = std::atoi(spec.c_str() + at + 1);
    std::string name = spec.substr(0, at);
    if (name.front() == '"')
        return f.at(name.substr(1, name.size() - 2).c_str(), offset);
    size_t open = name.find('(');
    String tag = String::fromUTF8(name.substr(0, open).c_str());
    Node* root = f.document();
    if (open != std::string::npos) {
        Node* node = root;
        const std::string path = name.substr(open + 1, name.size() - open - 2);
        for (size_t dot = path.find('.'); node && dot != std::string::npos;
             dot = path.find('.', dot + 1))
            node = node->childNode(static_cast<unsigned>(std::atoi(path.c_str() + dot + 1)));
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

struct Row {
    const char* fixture;
    const char* start;
    const char* end; // null for a caret at start
    const char* command;
    const char* expected;
};

// Commands by name: "type Q", "replace X", "delete", "format TAG", "remove format", "link URL",
// "move X to PLACE".
inline bool run(EditingFrame& f, const std::string& command) {
    Editor& editor = f.editor();
    auto argument = [&](size_t from) { return command.substr(from); };
    // The composite steps the commands are built on, applied alone as an editor would for a key.
    if (command == "type Q" || command == "delete") {
        editor.applyCommand(CompositeStep::create(
            f.document(), command == "delete" ? CommandKind::Delete : CommandKind::Type));
        return true;
    }
    if (command.rfind("replace ", 0) == 0) {
        std::string fragment = "\"" + argument(8) + "\"";
        editor.applyCommand(ReplaceSelectionCommand::create(
            f.document(), DOMFixture::makeFragment(f.document(), fragment.c_str())));
        return true;
    }
    if (command.rfind("format ", 0) == 0)
        return editor.formatBlock(String::fromUTF8(argument(7).c_str()));
    if (command == "remove format")
        return editor.removeFormat();
    if (command.rfind("link ", 0) == 0)
        return editor.createLink(String::fromUTF8(argument(5).c_str()));
    if (command.rfind("move ", 0) == 0) {
        size_t to = command.find(" to ");
        std::string fragment = "\"" + command.substr(5, to - 5) + "\"";
        Position destination = place(f, command.substr(to + 4));
        EXPECT_FALSE(destination.isNull()) << command;
        return editor.moveSelection(DOMFixture::makeFragment(f.document(), fragment.c_str()),
                                    destination);
    }
    ADD_FAILURE() << "no command " << command;
    return false;
}

// Applies the row's commands (split at "; ") in turn, each on the selection the one before left;
// checks the markup, then undo, redo and undo again of all of them.
inline void check(const Row& row) {
    SCOPED_TRACE(std::string(row.fixture) + ", " + row.start + (row.end ? ".." : "") +
                 (row.end ? row.end : "") + ": " + row.command);
    EditingFrame f(row.fixture);
    Position start = place(f, row.start);
    ASSERT_FALSE(start.isNull());
    if (row.end) {
        Position end = place(f, row.end);
        ASSERT_FALSE(end.isNull());
        f.select(start, end);
    } else {
        f.select(start);
    }
    const std::string before = f.markup();
    std::string commands = row.command;
    int count = 0;
    for (size_t from = 0; from <= commands.size(); ++count) {
        size_t to = commands.find("; ", from);
        if (to == std::string::npos)
            to = commands.size();
        ASSERT_TRUE(run(f, commands.substr(from, to - from)));
        from = to + 2;
    }
    const std::string after = f.markup();
    EXPECT_EQ(after, row.expected);
    auto repeat = [&](void (Editor::*step)()) {
        for (int i = 0; i < count; ++i)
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
        check(row);
}

} // namespace EditingTable
