#pragma once
// Tables of editing commands over fixture documents, by whole markup: places and commands named
// in text, one command checked with undo, redo and undo again, and two commands checked through
// the editor's history (both undone, both redone).

#include "core/document/editing/ReplaceSelectionCommand.h"
#include "document/editing/SplitElementCommand.h"
#include "document/editing/SplitTextNodeCommand.h"
#include "document/editing/SplitTextNodeContainingElementCommand.h"
#include "tests/support/ParagraphEditing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace EditingRows {

using namespace Tessaron;

// A place: `"ab"@1` in the first text "ab", `li@0` in the first li element, `li(body.0.2)@1` in
// the node reached from the document by child indexes (the label names the document).
inline Position namedPlace(ParagraphEditing::EditingFrame& f, const std::string& spec) {
    const size_t at = spec.rfind('@');
    if (at == std::string::npos)
        return Position();
    const int offset = std::atoi(spec.c_str() + at + 1);
    std::string name = spec.substr(0, at);
    if (name.front() == '"')
        return f.at(name.substr(1, name.size() - 2).c_str(), offset);
    if (const size_t open = name.find('('); open != std::string::npos) {
        Node* node = f.document();
        size_t from = name.find('.', open);
        while (node && from != std::string::npos) {
            node = node->childNode(static_cast<unsigned>(std::atoi(name.c_str() + from + 1)));
            from = name.find('.', from + 1);
        }
        return node ? Position(node, offset) : Position();
    }
    Node* root = f.document();
    const String tag = String::fromUTF8(name.c_str());
    for (Node* node = root; node; node = node->traverseNextNode(root)) {
        if (node->isElementNode() && static_cast<Element*>(node)->localName() == tag)
            return Position(node, offset);
    }
    return Position();
}

// Commands by name: "type Q", "line break", "delete", "replace FRAGMENT", "format TAG", "remove
// format", "link URL", "move FRAGMENT to PLACE" (fragments in fixture form), and the node-making
// steps alone: "split text PLACE", "split element PLACE" (the element before its child at the
// offset), "split containing PLACE". False for a command the editor refuses or one not known.
inline bool runNamed(ParagraphEditing::EditingFrame& f, const std::string& command) {
    using ParagraphEditing::CommandKind;
    using ParagraphEditing::CompositeStep;
    Editor& editor = f.editor();
    Document* document = f.document();
    auto after = [&](const char* prefix) {
        const std::string head(prefix);
        return command.rfind(head, 0) == 0 ? command.substr(head.size()) : std::string();
    };
    if (command == "type Q" || command == "line break" || command == "delete") {
        editor.applyCommand(
            CompositeStep::create(document, command == "delete"   ? CommandKind::Delete
                                            : command == "type Q" ? CommandKind::Type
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
        return editor.moveSelection(DOMFixture::makeFragment(document, move.substr(0, to).c_str()),
                                    namedPlace(f, move.substr(to + 4)));
    }
    Position place;
    if (std::string spec = after("split text "); !spec.empty()) {
        place = namedPlace(f, spec);
        editor.applyCommand(
            SplitTextNodeCommand::create(static_cast<Text*>(place.node()), place.offset()));
        return true;
    }
    if (std::string spec = after("split element "); !spec.empty()) {
        place = namedPlace(f, spec);
        editor.applyCommand(SplitElementCommand::create(
            static_cast<Element*>(place.node()),
            place.node()->childNode(static_cast<unsigned>(place.offset()))));
        return true;
    }
    if (std::string spec = after("split containing "); !spec.empty()) {
        place = namedPlace(f, spec);
        editor.applyCommand(SplitTextNodeContainingElementCommand::create(
            static_cast<Text*>(place.node()), place.offset()));
        return true;
    }
    ADD_FAILURE() << "no command " << command;
    return false;
}

// A selection by its places; `end` null for a caret at `start`.
inline void selectNamed(ParagraphEditing::EditingFrame& f, const char* start, const char* end) {
    if (end)
        f.select(namedPlace(f, start), namedPlace(f, end));
    else
        f.select(namedPlace(f, start));
}

// One command from a selection: the whole markup after it (`expected` null when the command
// must change nothing), then undo, redo and undo again.
struct CommandRow {
    const char* fixture;
    const char* start;
    const char* end; // null for a caret
    const char* command;
    const char* expected;
};

inline void checkCommandRow(const CommandRow& row) {
    SCOPED_TRACE(std::string(row.fixture) + ", " + row.start + (row.end ? ".." : "") +
                 (row.end ? row.end : "") + ": " + row.command);
    ParagraphEditing::EditingFrame f(row.fixture);
    ASSERT_TRUE(f.document());
    selectNamed(f, row.start, row.end);
    const std::string before = f.markup();
    const bool applied = runNamed(f, row.command);
    const std::string after = f.markup();
    EXPECT_EQ(after, row.expected ? row.expected : before);
    if (!applied)
        return;
    f.editor().undo();
    EXPECT_EQ(f.markup(), before) << "undo";
    f.editor().redo();
    EXPECT_EQ(f.markup(), after) << "redo";
    f.editor().undo();
    EXPECT_EQ(f.markup(), before) << "second undo";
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
    ParagraphEditing::EditingFrame f(row.fixture);
    ASSERT_TRUE(f.document());
    const std::string before = f.markup();
    selectNamed(f, row.firstStart, row.firstEnd);
    ASSERT_TRUE(runNamed(f, row.firstCommand));
    ASSERT_EQ(f.markup(), row.afterFirst);
    selectNamed(f, row.secondStart, row.secondEnd);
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

} // namespace EditingRows
