// Remove format types back exactly the text it deletes: text beyond the editable root is neither
// deleted nor copied in.
// Each row gives the whole markup after; undo, redo and undo again are checked for every row.
#include "tests/support/ParagraphEditing.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace Tessaron;
using namespace ParagraphEditing;

// An end of the selection: in the first text holding `data`, or, for `#id`, in the element
// of that id.
struct FormatEnd {
    const char* data;
    int offset;
};

struct FormatRow {
    const char* fixture;
    FormatEnd start;
    FormatEnd end;
    const char* expected;
};

Position formatPlace(EditingFrame& f, const FormatEnd& end) {
    if (end.data[0] == '#')
        return Position(DOMFixture::byId(f.document(), end.data + 1), end.offset);
    return f.at(end.data, end.offset);
}

// The markups after the command, its undo, redo and undo again.
void checkRemoveFormat(std::initializer_list<FormatRow> rows) {
    for (const FormatRow& row : rows) {
        SCOPED_TRACE(row.fixture);
        EditingFrame f(row.fixture);
        f.select(formatPlace(f, row.start), formatPlace(f, row.end));
        const std::string before = f.markup();
        ASSERT_TRUE(f.editor().removeFormat());
        std::vector<std::string> markups{f.markup()};
        for (void (Editor::*step)() : {&Editor::undo, &Editor::redo, &Editor::undo}) {
            (f.editor().*step)();
            markups.push_back(f.markup());
        }
        EXPECT_EQ(markups, (std::vector<std::string>{row.expected, before, row.expected, before}));
    }
}

TEST(RemoveFormatRange, TextBeyondTheRootIsNotCopiedIn) {
    checkRemoveFormat({
        {"body(div[contenteditable](p(\"ab\")) p(\"cd\"))", {"ab", 1}, {"cd", 1},
         "body(div[contenteditable=\"\"](p(\"a\" \"b\")) p(\"cd\"))"},
        {"body(div[contenteditable](\"ab\") p(\"cd\"))", {"ab", 1}, {"cd", 1},
         "body(div[contenteditable=\"\"](\"a\" \"b\") p(\"cd\"))"},
        // Into another editable root: each root is edited on its own.
        {"body(div[contenteditable](\"ab\") div[contenteditable](\"cd\"))", {"ab", 1}, {"cd", 1},
         "body(div[contenteditable=\"\"](\"a\" \"b\") div[contenteditable=\"\"](\"cd\"))"},
        // The rest of the root is deleted and typed back whole, its paragraphs too.
        {"body(div[contenteditable](p(\"ab\") p(b(\"cd\"))) p(\"ef\"))", {"ab", 1}, {"ef", 1},
         "body(div[contenteditable=\"\"](p(\"a\" \"b\" br \"cd\")) p(\"ef\"))"},
        {"body#b(div[contenteditable](\"ab\") p(\"cd\"))", {"ab", 1}, {"#b", 2},
         "body[id=b](div[contenteditable=\"\"](\"a\" \"b\") p(\"cd\"))"},
        // An island that ends the root lies wholly in the range the root keeps: it goes with the
        // deletion, and its text comes back as the deleted text does.
        {"body(div[contenteditable](p(\"ab\") span[contenteditable=false](\"c\")) p(\"d\"))",
         {"ab", 1}, {"d", 1}, "body(div[contenteditable=\"\"](p(\"a\" \"b\" br \"c\")) p(\"d\"))"},
        // A range that starts outside the root changes nothing.
        {"body(p(\"ab\") div[contenteditable](\"cd\"))", {"ab", 1}, {"cd", 1},
         "body(p(\"ab\") div[contenteditable=\"\"](\"cd\"))"},
    });
}

} // namespace
