// Remove format types back exactly the text it deletes, with none of the formatting that held it:
// text beyond the editable root is neither deleted nor copied in, and the typed text ends up
// outside every formatting element around the selection (split around it), but inside a link it
// lies in.
// Each row gives the whole markup after; undo, redo and undo again are checked for every row.
#include "tests/support/EditingTable.h"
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
        {"body(div[contenteditable](p(\"ab\")) p(\"cd\"))",
         {"ab", 1},
         {"cd", 1},
         "body(div[contenteditable=\"\"](p(\"a\" \"b\")) p(\"cd\"))"},
        {"body(div[contenteditable](\"ab\") p(\"cd\"))",
         {"ab", 1},
         {"cd", 1},
         "body(div[contenteditable=\"\"](\"a\" \"b\") p(\"cd\"))"},
        // Into another editable root: each root is edited on its own.
        {"body(div[contenteditable](\"ab\") div[contenteditable](\"cd\"))",
         {"ab", 1},
         {"cd", 1},
         "body(div[contenteditable=\"\"](\"a\" \"b\") div[contenteditable=\"\"](\"cd\"))"},
        // The rest of the root is deleted and typed back whole, its paragraphs too.
        {"body(div[contenteditable](p(\"ab\") p(b(\"cd\"))) p(\"ef\"))",
         {"ab", 1},
         {"ef", 1},
         "body(div[contenteditable=\"\"](p(\"a\" \"b\" br \"cd\")) p(\"ef\"))"},
        {"body#b(div[contenteditable](\"ab\") p(\"cd\"))",
         {"ab", 1},
         {"#b", 2},
         "body[id=b](div[contenteditable=\"\"](\"a\" \"b\") p(\"cd\"))"},
        // An island that ends the root lies wholly in the range the root keeps: it goes with the
        // deletion, and its text comes back as the deleted text does.
        {"body(div[contenteditable](p(\"ab\") span[contenteditable=false](\"c\")) p(\"d\"))",
         {"ab", 1},
         {"d", 1},
         "body(div[contenteditable=\"\"](p(\"a\" \"b\" br \"c\")) p(\"d\"))"},
        // A range that starts outside the root changes nothing.
        {"body(p(\"ab\") div[contenteditable](\"cd\"))",
         {"ab", 1},
         {"cd", 1},
         "body(p(\"ab\") div[contenteditable=\"\"](\"cd\"))"},
    });
}

TEST(RemoveFormatRange, TypedTextLeavesTheFormattingAroundIt) {
    checkRemoveFormat({
        {"div[contenteditable](p(b(\"abcd\")))",
         {"abcd", 1},
         {"abcd", 3},
         "div[contenteditable=\"\"](p(b(\"a\") \"bc\" b(\"d\")))"},
        {"div[contenteditable](p(span[style=\"color: red\"](\"abcd\")))",
         {"abcd", 1},
         {"abcd", 3},
         "div[contenteditable=\"\"](p(span[style=\"color: red\"](\"a\") \"bc\" "
         "span[style=\"color: red\"](\"d\")))"},
        // A link stays a link: remove format takes formatting away, not links.
        {"div[contenteditable](p(a[href=u](b(\"abcd\"))))",
         {"abcd", 1},
         {"abcd", 3},
         "div[contenteditable=\"\"](p(a[href=u](b(\"a\") \"bc\" b(\"d\"))))"},
        // Formatting above a link goes inside it, so that the link stays whole.
        {"div[contenteditable](p(b(a[href=u](\"abcd\"))))",
         {"abcd", 1},
         {"abcd", 3},
         "div[contenteditable=\"\"](p(a[href=u](b(\"a\") \"bc\" b(\"d\"))))"},
        {"div[contenteditable](p(i(\"x\" b(\"y\" a[href=u](\"abcd\") \"z\"))))",
         {"abcd", 1},
         {"abcd", 3},
         "div[contenteditable=\"\"](p(i(\"x\" b(\"y\")) a[href=u](i(b(\"a\")) \"bc\" "
         "i(b(\"d\"))) i(b(\"z\"))))"},
        // Formatting above a block goes inside it too.
        {"div[contenteditable](b(\"x\" h1(\"abcd\")))",
         {"abcd", 1},
         {"abcd", 3},
         "div[contenteditable=\"\"](b(\"x\") h1(b(\"a\") \"bc\" b(\"d\")))"},
        {"div[contenteditable](b(ul(li(\"x\") li(\"abcd\"))))",
         {"abcd", 1},
         {"abcd", 3},
         "div[contenteditable=\"\"](ul(b(li(\"x\")) li(b(\"a\") \"bc\" b(\"d\"))))"},
        // Every formatting element around it is split, and the plain ones between them.
        {"div[contenteditable](p(b(i(\"abcd\") \"ef\")))",
         {"abcd", 1},
         {"abcd", 3},
         "div[contenteditable=\"\"](p(b(i(\"a\")) \"bc\" b(i(\"d\") \"ef\")))"},
        {"div[contenteditable](p(u(span(em(\"abcd\")))))",
         {"abcd", 1},
         {"abcd", 3},
         "div[contenteditable=\"\"](p(u(span(em(\"a\"))) \"bc\" u(span(em(\"d\")))))"},
        // A plain span alone is no formatting and is left alone.
        {"div[contenteditable](p(span(\"abcd\")))",
         {"abcd", 1},
         {"abcd", 3},
         "div[contenteditable=\"\"](p(span(\"a\" \"bc\" \"d\")))"},
        // Nor is a link alone: the text stays in it.
        {"div[contenteditable](p(a[href=u](\"abcd\")))",
         {"abcd", 1},
         {"abcd", 3},
         "div[contenteditable=\"\"](p(a[href=u](\"a\" \"bc\" \"d\")))"},
        // In the root's own inheritable style.
        {"div[contenteditable style=\"color: blue\"](p(font[color=red](\"abcd\")))",
         {"abcd", 1},
         {"abcd", 3},
         "div[contenteditable=\"\" style=\"color: blue\"](p(font[color=red](\"a\") "
         "span[style=\"color: blue;\"](\"bc\") font[color=red](\"d\")))"},
        // An island beside the selection stays whole in its half.
        {"div[contenteditable](p(b(\"ab\" span[contenteditable=false](\"x\") \"cd\")))",
         {"ab", 1},
         {"ab", 2},
         "div[contenteditable=\"\"](p(b(\"a\") \"b\" b(span[contenteditable=false](\"x\") "
         "\"cd\")))"},
        // Over paragraphs: the typed text lands between what is left of the two.
        {"div[contenteditable](p(b(\"ab\")) p(i(\"cd\")))",
         {"ab", 1},
         {"cd", 1},
         "div[contenteditable=\"\"](p(b(\"a\") \"b\" br \"c\" i(\"d\")))"},
    });
}

// At a link's edge the typed text goes beside the link, as it does where text follows it, also
// when an island or the end of another link comes next.
TEST(RemoveFormatRange, TypedTextAtALinksEdgeGoesBesideIt) {
    EditingTable::checkRows({
        {"div[contenteditable](p(\"a\" a[href=u](\"bc\" span[contenteditable=false](\"g\"))))",
         "div@0", "\"bc\"@2", "remove format",
         "div[contenteditable=\"\"](p(\"abc\" a[href=u](span[contenteditable=false](\"g\"))))"},
        {"div[contenteditable](p(\"a\" a[href=u](a[href=v](\"bc\" "
         "span[contenteditable=false](\"g\")))))",
         "div@0", "\"bc\"@2", "remove format",
         "div[contenteditable=\"\"](p(\"abc\" "
         "a[href=u](a[href=v](span[contenteditable=false](\"g\")))))"},
    });
}

// Removing formatting never changes the text's lines: the text typed back holds a line feed for
// every paragraph break the range crosses, at its edges too, and for each empty line.
TEST(RemoveFormatRange, TheTextKeepsItsLines) {
    EditingTable::checkRows({
        // A line up to the next line's start.
        {"div[contenteditable](p(b(\"a\")) p(\"b\"))", "\"a\"@0", "\"b\"@0", "remove format",
         "div[contenteditable=\"\"](p(\"a\" br \"b\"))"},
        {"div[contenteditable](p(b(\"a\")) p(\"b\") p(\"c\"))", "\"a\"@0", "\"c\"@0",
         "remove format", "div[contenteditable=\"\"](p(\"a\" br \"b\" br \"c\"))"},
        {"div[contenteditable](p(b(\"a\")) p(\"b\"))", "p@0", "\"b\"@0", "remove format",
         "div[contenteditable=\"\"](p(\"a\" br \"b\"))"},
        {"div[contenteditable](ul(li(i(\"ab\")) li(\"cd\")))", "\"ab\"@0", "\"cd\"@0",
         "remove format", "div[contenteditable=\"\"](ul(li(\"ab\" br \"cd\")))"},
        // A line that ends in a br: its line feed is the br's.
        {"div[contenteditable](p(b(\"a\" br)) p(\"b\"))", "\"a\"@0", "\"b\"@0", "remove format",
         "div[contenteditable=\"\"](p(\"a\" br \"b\"))"},
        // From a paragraph's end.
        {"div[contenteditable](p(b(\"a\")) p(i(\"bc\")))", "\"a\"@1", "\"bc\"@1", "remove format",
         "div[contenteditable=\"\"](p(b(\"a\") br \"b\" i(\"c\")))"},
        {"div[contenteditable](p(b(\"a\")) p(\"b\"))", "\"a\"@1", "\"b\"@0", "remove format",
         "div[contenteditable=\"\"](p(b(\"a\") br \"b\"))"},
        // An item's first line, from a place before the item: the text comes back on that line,
        // not on the first line of the list or paragraph the item holds after it.
        {"div[contenteditable](ol(li(\"ab\") li(\"cd\" ul(li(\"ef\")))))", "ol@0", "\"cd\"@2",
         "remove format", "div[contenteditable=\"\"](ol(li(\"ab\" br \"cd\" ul(li(\"ef\")))))"},
        {"div[contenteditable](ul(li(b(\"ab\") p(\"R\") \"c\")))", "ul@0", "li@1", "remove format",
         "div[contenteditable=\"\"](ul(li(\"ab\" p(\"R\") \"c\")))"},
        // An empty line inside the range stays a line.
        {"div[contenteditable](p(b(\"a\")) p(br) p(\"bc\"))", "\"a\"@0", "\"bc\"@1",
         "remove format", "div[contenteditable=\"\"](p(\"a\" br br \"b\" \"c\"))"},
        // The root's end stands for the last paragraph's end: no line after it.
        {"div[contenteditable](p(b(\"a\")) p(b(\"b\")))", "\"a\"@0", "div@2", "remove format",
         "div[contenteditable=\"\"](p(\"a\" br \"b\"))"},
        // What is left of the last line is an island: it stays on that line.
        {"div[contenteditable](p(\"ab\") p(\"cd\" span[contenteditable=false](\"mn\")))",
         "\"ab\"@1", "\"cd\"@2", "remove format",
         "div[contenteditable=\"\"](p(\"a\" \"b\" br \"cd\" span[contenteditable=false](\"mn\")))"},
        {"div[contenteditable](p(\"ab\") p(\"cd\" span[contenteditable=false](\"mn\") \"e\"))",
         "\"ab\"@1", "\"cd\"@2", "delete",
         "div[contenteditable=\"\"](p(\"a\" span[contenteditable=false](\"mn\") \"e\"))"},
        // The first line ends in an island: the rest still joins it.
        {"div[contenteditable](p(\"ab\" span[contenteditable=false](\"gh\")) "
         "p(i(\"ij\") span[contenteditable=false](\"k\")))",
         "p@2", "\"ij\"@2", "remove format",
         "div[contenteditable=\"\"](p(\"ab\" span[contenteditable=false](\"gh\") br \"ij\" "
         "span[contenteditable=false](\"k\")))"},
    });
}

} // namespace
