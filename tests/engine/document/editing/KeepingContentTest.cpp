// Deleting, merging and moving paragraphs keep every character where it was: what follows the
// selection stays after what is typed in its place, non-editable islands are moved whole or left
// whole, nothing outside the editable root changes, and only empty list items are left. Each row
// gives the whole markup after the command; undo, redo and undo again are checked for every row.
#include "core/document/editing/ReplaceSelectionCommand.h"
#include "tests/support/ParagraphEditing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

using namespace Tessaron;
using namespace ParagraphEditing;

// `"ab"@1` is a place in the first text "ab"; `li@0` one in the first li element.
Position place(EditingFrame& f, const std::string& spec) {
    size_t at = spec.rfind('@');
    int offset = std::atoi(spec.c_str() + at + 1);
    std::string name = spec.substr(0, at);
    if (name.front() == '"')
        return f.at(name.substr(1, name.size() - 2).c_str(), offset);
    Node* root = f.document();
    String tag = String::fromUTF8(name.c_str());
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
bool run(EditingFrame& f, const std::string& command) {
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
        return editor.moveSelection(DOMFixture::makeFragment(f.document(), fragment.c_str()),
                                    destination);
    }
    ADD_FAILURE() << "no command " << command;
    return false;
}

// Applies the row's commands (split at "; ") in turn, each on the selection the one before left;
// checks the markup, then undo, redo and undo again of all of them.
void check(const Row& row) {
    SCOPED_TRACE(std::string(row.fixture) + ", " + row.start + (row.end ? ".." : "") +
                 (row.end ? row.end : "") + ": " + row.command);
    EditingFrame f(row.fixture);
    if (row.end)
        f.select(place(f, row.start), place(f, row.end));
    else
        f.select(place(f, row.start));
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

void checkRows(std::initializer_list<Row> rows) {
    for (const Row& row : rows)
        check(row);
}

TEST(KeepingContent, APlaceAfterTheRootFallsOnItsLastEditableStop) {
    checkRows({
        {"body(div[contenteditable](p(\"ab\") span[contenteditable=false](\"c\")))", "\"ab\"@0",
         "div@2", "format h1",
         "body(div[contenteditable=\"\"](h1(\"ab\" br) span[contenteditable=false](\"c\")))"},
        {"div[contenteditable](br span[contenteditable=false](\"a\"))", "div@0", "div@2",
         "format h1", "div[contenteditable=\"\"](h1(br) span[contenteditable=false](\"a\"))"},
        {"body(div[contenteditable](p(\"ab\") span[contenteditable=false](\"c\")) p(\"d\"))",
         "div@2", nullptr, "format h1",
         "body(div[contenteditable=\"\"](p(h1(\"ab\" br)) span[contenteditable=false](\"c\")) "
         "p(\"d\"))"},
        // Islands of other paragraphs before the place: no stop stands for it, and what is
        // typed back goes to the place itself, not to the empty item before them.
        {"div[contenteditable](ul(li) span[contenteditable=false](\"d\") "
         "div[contenteditable=false](p(\"ef\")) b(\"g\"))",
         "div@3", "div@4", "remove format",
         "div[contenteditable=\"\"](ul(li) span[contenteditable=false](\"d\") "
         "div[contenteditable=false](p(\"ef\")) \"g\")"},
        // An island wholly inside the selection goes with it, as a selected image would.
        {"body(div[contenteditable](p(\"ab\") span[contenteditable=false](\"c\")))", "\"ab\"@1",
         "div@2", "type Q", "body(div[contenteditable=\"\"](p(\"aQ\")))"},
    });
}

TEST(KeepingContent, TypedTextReplacesTheSelectionInPlace) {
    checkRows({
        {"div[contenteditable](p(b \"ab\") p(\"cd\"))", "\"ab\"@0", "\"cd\"@1", "type Q",
         "div[contenteditable=\"\"](p(\"Q\" \"d\" b))"},
        {"div[contenteditable](p(b \"ab\") p(\"cd\"))", "\"ab\"@0", "\"cd\"@1", "replace Q",
         "div[contenteditable=\"\"](p(\"Q\" \"d\" b))"},
        {"div[contenteditable](p(b \"ab\") p(\"cd\"))", "\"ab\"@0", "\"cd\"@1", "remove format",
         "div[contenteditable=\"\"](p(\"ab\" br \"c\" \"d\" b))"},
        {"div[contenteditable](i(\"f\") \"g\" ol(li(\"jk\")) \"no\")", "div@1", "li@0", "type Q",
         "div[contenteditable=\"\"](i(\"f\" \"Q\" \"jk\" br) \"no\")"},
        // The merge takes the destination's text, so the fragment goes where the caret was left.
        {"div[contenteditable](p(b \"ab\") p(\"cd\"))", "\"ab\"@0", "\"cd\"@1",
         "move Q to \"cd\"@2", "div[contenteditable=\"\"](p(\"Q\" \"d\" b))"},
        {"div[contenteditable](ul(li(\"ab\" i) li(\"cd\")))", "\"ab\"@1", "\"cd\"@1", "type Q",
         "div[contenteditable=\"\"](ul(li(\"a\" \"Q\" \"d\")))"},
    });
}

TEST(KeepingContent, OnlyEmptyListItemsAreLeft) {
    checkRows({
        // The list's place after its item falls on "e": the deletion joins "ef" to the caret.
        {"div[contenteditable](ul(li(\"cd\")) \"e\" \"f\")", "div@0", "ul@1", "remove format",
         "div[contenteditable=\"\"](ul(\"cd\" \"e\" \"f\"))"},
        {"div[contenteditable](ul(li(\"cd\")) \"e\" \"f\")", "div@0", "ul@1", "delete",
         "div[contenteditable=\"\"](ul(\"e\" \"f\"))"},
        {"div[contenteditable](p(\"t\" i(\"uv\")))", "\"t\"@0", nullptr, "format ul; remove format",
         "div[contenteditable=\"\"](ul(\"t\" i(\"uv\") br))"},
        {"div[contenteditable](ul(\"e\") p(\"x\"))", "\"e\"@0", nullptr, "remove format",
         "div[contenteditable=\"\"](ul(\"e\") p(\"x\"))"},
        {"div[contenteditable](ul(li(\"a\") b) p(\"x\"))", "b@0", nullptr, "remove format",
         "div[contenteditable=\"\"](ul(li(\"a\") b) p(\"x\"))"},
        // The place after an island that ends the root has the empty item's stop, not the item.
        {"div[contenteditable](ul(li) span[contenteditable=false](\"a\") \"b\")", "\"b\"@0",
         "\"b\"@1", "remove format",
         "div[contenteditable=\"\"](ul(li) span[contenteditable=false](\"a\") \"b\")"},
        {"div[contenteditable](ul(li) div(i(span[contenteditable=false](\"lm\") \"n\")) \"r\")",
         "i@1", "\"r\"@1", "remove format",
         "div[contenteditable=\"\"](ul(li) div(i(span[contenteditable=false](\"lm\")) \"n\" br "
         "\"r\"))"},
        {"div[contenteditable](ul(li(\"a\") li(br)) p(\"x\"))", "br@0", nullptr, "remove format",
         "div[contenteditable=\"\"](ul(li(\"a\")) div(br) p(\"x\"))"},
    });
}

TEST(KeepingContent, NonEditableIslandsMoveWholeOrStay) {
    checkRows({
        {"div[contenteditable](p(\"ab\" span[contenteditable=false](\"c\")))", "\"ab\"@1", nullptr,
         "format h1",
         "div[contenteditable=\"\"](h1(\"ab\" span[contenteditable=false](\"c\") br))"},
        {"div[contenteditable](span[contenteditable=false](\"c\") \"ab\")", "\"ab\"@1", nullptr,
         "format h1",
         "div[contenteditable=\"\"](h1(span[contenteditable=false](\"c\") \"ab\" br))"},
        {"div[contenteditable](p(\"x\") p(\"ab\" span[contenteditable=false](\"c\")))", "\"x\"@1",
         "\"ab\"@1", "delete",
         "div[contenteditable=\"\"](p(\"x\" \"b\" span[contenteditable=false](\"c\")))"},
        {"div[contenteditable](p(\"ab\" span[contenteditable=false](\"c\" b)))", "\"ab\"@1",
         nullptr, "format h1",
         "div[contenteditable=\"\"](h1(\"ab\" span[contenteditable=false](\"c\" b) br))"},
        // Typed text and a link at a caret inside an island go beside it, after it at its end.
        {"div[contenteditable](p(\"a\" span[contenteditable=false](\"cd\")))", "\"cd\"@1", nullptr,
         "type Q", "div[contenteditable=\"\"](p(\"a\" \"Q\" span[contenteditable=false](\"cd\")))"},
        {"div[contenteditable](p(\"a\" span[contenteditable=false](\"cd\")))", "\"cd\"@2", nullptr,
         "type Q", "div[contenteditable=\"\"](p(\"a\" span[contenteditable=false](\"cd\") \"Q\"))"},
        {"div[contenteditable](p(\"a\" span[contenteditable=false](\"cd\")))", "\"cd\"@1", nullptr,
         "link u",
         "div[contenteditable=\"\"](p(\"a\" a[href=u](\"u\") "
         "span[contenteditable=false](\"cd\")))"},
        // Partly selected, the island stays whole and nothing is joined to the caret.
        {"div[contenteditable](p(\"ab\" span[contenteditable=false](\"cd\") \"e\") p(\"f\"))",
         "\"ab\"@1", "\"cd\"@1", "type Q",
         "div[contenteditable=\"\"](p(\"aQ\" span[contenteditable=false](\"cd\") \"e\") p(\"f\"))"},
    });
}

TEST(KeepingContent, NothingOutsideTheRootChanges) {
    checkRows({
        {"body(p(\"ab\") div[contenteditable](\"cd\"))", "\"ab\"@1", "\"cd\"@1", "delete",
         "body(p(\"ab\") div[contenteditable=\"\"](\"d\"))"},
        {"body(p(\"ab\") div[contenteditable](\"cd\"))", "\"ab\"@1", "\"cd\"@1", "type Q",
         "body(p(\"ab\") div[contenteditable=\"\"](\"Q\" \"d\"))"},
        {"body(p(\"ab\") div[contenteditable](\"cd\"))", "\"ab\"@1", "\"cd\"@1",
         "move Q to \"cd\"@2", "body(p(\"ab\") div[contenteditable=\"\"](\"d\" \"Q\"))"},
        {"body(div[contenteditable](\"ab\") a[href=u](\"cd\"))", "\"ab\"@1", "\"cd\"@1", "link v",
         "body(div[contenteditable=\"\"](\"a\" a[href=v](\"b\")) a[href=u](\"cd\"))"},
        {"body(div[contenteditable](\"ab\") p(\"cd\"))", "\"ab\"@1", "\"cd\"@1", "delete",
         "body(div[contenteditable=\"\"](\"a\") p(\"cd\"))"},
        // No character of the root selected: the caret still goes inside it.
        {"body(p(\"ab\") div[contenteditable](\"cd\"))", "\"ab\"@1", "div@0", "type Q",
         "body(p(\"ab\") div[contenteditable=\"\"](\"Q\" \"cd\"))"},
        {"body(p(\"ab\" span[contenteditable=false](\"x\")) div[contenteditable](\"cd\" "
         "span[contenteditable=false](\"ef\")))",
         "\"x\"@0", "\"ef\"@1", "type Q",
         "body(p(\"ab\" span[contenteditable=false](\"x\")) div[contenteditable=\"\"](\"Q\" "
         "span[contenteditable=false](\"ef\")))"},
        // Remove format types back only the text the deletion took, that of the root.
        {"body(div[contenteditable](\"ab\") p(\"cd\"))", "\"ab\"@1", "\"cd\"@1", "remove format",
         "body(div[contenteditable=\"\"](\"a\" \"b\") p(\"cd\"))"},
        // Format block and remove format do nothing for a range that starts outside.
        {"body(p(\"ab\") div[contenteditable](\"cd\"))", "\"ab\"@1", "\"cd\"@1", "format h1",
         "body(p(\"ab\") div[contenteditable=\"\"](\"cd\"))"},
        {"body(p(\"ab\") div[contenteditable](\"cd\"))", "\"ab\"@1", "\"cd\"@1", "remove format",
         "body(p(\"ab\") div[contenteditable=\"\"](\"cd\"))"},
    });
}

} // namespace
