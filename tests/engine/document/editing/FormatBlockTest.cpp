// Format block over the paragraphs a caret or a range shows: every unit of a paragraph moves with
// it (images and islands at its edges too), a paragraph holding only an image is no empty one, a
// range that starts at a paragraph's end after an island takes that paragraph, and a caret at the
// root's end stands for the last paragraph's end. Each row gives the whole markup after the
// command; undo, redo and undo again are checked for every row.
#include "tests/support/EditingTable.h"

namespace {

TEST(FormatBlock, ImagesAreParagraphContent) {
    EditingTable::checkRows({
        {"div[contenteditable](p(\"ab\" img))", "\"ab\"@1", nullptr, "format h1",
         "div[contenteditable=\"\"](h1(\"ab\" img br))"},
        {"div[contenteditable](p(img \"ab\"))", "\"ab\"@1", nullptr, "format h1",
         "div[contenteditable=\"\"](h1(img \"ab\" br))"},
        {"div[contenteditable](p(\"ab\" b(img)))", "\"ab\"@1", nullptr, "format h1",
         "div[contenteditable=\"\"](h1(\"ab\" b(img) br))"},
        {"div[contenteditable](p(\"ab\") p(img) p(\"cd\"))", "\"ab\"@0", "\"cd\"@2", "format h1",
         "div[contenteditable=\"\"](h1(\"ab\" br) h1(img br) h1(\"cd\" br))"},
    });
}

TEST(FormatBlock, ARangeFromAParagraphsEndAfterAnIslandTakesThatParagraph) {
    EditingTable::checkRows({
        {"div[contenteditable](p(\"c\" span[contenteditable=false](\"ab\")) p(\"m\") p(\"l\"))",
         "p@2", "\"l\"@1", "format h1",
         "div[contenteditable=\"\"](h1(\"c\" span[contenteditable=false](\"ab\") br) h1(\"m\" br) "
         "h1(\"l\" br))"},
        {"div[contenteditable](p(\"c\" span[contenteditable=false](\"ab\")) p(\"m\") p(\"l\"))",
         "p@2", nullptr, "format h1",
         "div[contenteditable=\"\"](h1(\"c\" span[contenteditable=false](\"ab\") br) p(\"m\") "
         "p(\"l\"))"},
        {"div[contenteditable](ul(li(\"c\" span[contenteditable=false](\"ab\")) li(\"m\") "
         "li(\"l\")))",
         "li@2", "\"l\"@1", "format h1",
         "div[contenteditable=\"\"](ul(h1(\"c\" span[contenteditable=false](\"ab\") br) "
         "h1(\"m\" br) h1(\"l\" br)))"},
        // The same after an image.
        {"div[contenteditable](p(\"c\" img) p(\"m\") p(\"l\"))", "p@2", "\"l\"@1", "format h1",
         "div[contenteditable=\"\"](h1(\"c\" img br) h1(\"m\" br) h1(\"l\" br))"},
        {"div[contenteditable](ul(li(\"c\" span[contenteditable=false](\"ab\")) li(\"m\")))",
         "li@2", nullptr, "format h1",
         "div[contenteditable=\"\"](ul(h1(\"c\" span[contenteditable=false](\"ab\") br) "
         "li(\"m\")))"},
    });
}

// A block island and a rule are each a paragraph of their own, and move whole.
TEST(FormatBlock, BlockIslandsAndRulesAreParagraphsOfTheirOwn) {
    EditingTable::checkRows({
        {"div[contenteditable](p(\"ab\") div[contenteditable=false](p(\"d\") p(\"e\")) p(\"cd\"))",
         "\"ab\"@0", "\"cd\"@2", "format h1",
         "div[contenteditable=\"\"](h1(\"ab\" br) "
         "h1(div[contenteditable=false](p(\"d\") p(\"e\")) br) h1(\"cd\" br))"},
        {"div[contenteditable](p(\"ab\") div[contenteditable=false](p(\"d\") p(\"e\")) p(\"cd\"))",
         "div@1", nullptr, "format h1",
         "div[contenteditable=\"\"](p(\"ab\") h1(div[contenteditable=false](p(\"d\") p(\"e\")) br) "
         "p(\"cd\"))"},
        {"div[contenteditable](p(\"ab\") hr p(\"cd\"))", "\"ab\"@0", "\"cd\"@2", "format h1",
         "div[contenteditable=\"\"](h1(\"ab\" br) h1(hr br) h1(\"cd\" br))"},
        // The empty line after one is a paragraph of its own, which stays.
        {"div[contenteditable](div[contenteditable=false](p(\"b\")) br p(\"Z\"))", "div@0", "div@2",
         "format address",
         "div[contenteditable=\"\"](address(div[contenteditable=false](p(\"b\")) br) address(br) "
         "p(\"Z\"))"},
        {"div[contenteditable](hr br p(\"Z\"))", "div@0", nullptr, "format h1",
         "div[contenteditable=\"\"](h1(hr br) br p(\"Z\"))"},
    });
}

// As from inside the last paragraph: the new block takes the place of that paragraph's block.
TEST(FormatBlock, ACaretAtTheRootsEndFormatsTheLastParagraph) {
    EditingTable::checkRows({
        {"div[contenteditable](p(br))", "div@1", nullptr, "format h1",
         "div[contenteditable=\"\"](h1(br))"},
        {"div[contenteditable](p(\"ab\") p(br))", "div@2", nullptr, "format h1",
         "div[contenteditable=\"\"](p(\"ab\") h1(br))"},
        {"div[contenteditable](h1(br))", "div@1", nullptr, "format h2",
         "div[contenteditable=\"\"](h2(br))"},
        {"div[contenteditable](ol(li(br)))", "div@1", nullptr, "format h1",
         "div[contenteditable=\"\"](ol(h1(br)))"},
        // After a line break that ends the paragraph, an image, an island.
        {"div[contenteditable](p(\"ab\" br))", "div@1", nullptr, "format h1",
         "div[contenteditable=\"\"](h1(\"ab\" br))"},
        {"div[contenteditable](p(\"ab\") p(img))", "div@2", nullptr, "format h1",
         "div[contenteditable=\"\"](p(\"ab\") h1(img br))"},
        {"div[contenteditable](p(\"ab\") p(\"c\" span[contenteditable=false](\"d\")))", "div@2",
         nullptr, "format h1",
         "div[contenteditable=\"\"](p(\"ab\") h1(\"c\" span[contenteditable=false](\"d\") br))"},
    });
}

// A paragraph that starts inside a link or formatting (after a br in it, or at an empty element
// first in it) gets its block between the halves of those elements, and keeps its look.
TEST(FormatBlock, TheNewBlockGoesOutsideTheInlineElementsAroundTheParagraph) {
    EditingTable::checkRows({
        {"div[contenteditable](p(img) p(a[href=U](br \"U\")))", "\"U\"@0", nullptr, "format pre",
         "div[contenteditable=\"\"](p(img) p(a[href=U](br) pre(a[href=U](\"U\") br)))"},
        {"div[contenteditable](a[href=u](span span[style=color:red](\"a\")))", "\"a\"@0", nullptr,
         "format ol",
         "div[contenteditable=\"\"](a[href=u](span) ol(a[href=u](span[style=color:red](\"a\")) "
         "br))"},
        {"div[contenteditable](b(span[contenteditable=false](\"abc\")) \" d\" br)", "\" d\"@2",
         "br@0", "format blockquote",
         "div[contenteditable=\"\"](blockquote(b(span[contenteditable=false](\"abc\")) \" d\" "
         "br))"},
        {"div[contenteditable](span[style=color:red](b \"ab\" \"c\") \"def\" br br)", "\"ab\"@0",
         "\"ab\"@1", "format address",
         "div[contenteditable=\"\"](span[style=color:red](b) address(span[style=color:red](\"ab\" "
         "\"c\") \"def\" br) br)"},
        // Two paragraphs of one link, the second formatted: the first keeps the link.
        {"div[contenteditable](p(a[href=u](\"ab\" br \"cd\" b(\"ef\"))))", "\"cd\"@1", nullptr,
         "format h1",
         "div[contenteditable=\"\"](p(a[href=u](\"ab\" br) h1(a[href=u](\"cd\" b(\"ef\")) br)))"},
    });
}

// A rule's paragraph lies in the block around the rule: one already of the tag leaves it alone.
TEST(FormatBlock, ARuleIsInTheBlockAroundIt) {
    EditingTable::checkRows({
        {"body(div[contenteditable](hr) p(\"a\"))", "div@0", nullptr, "format div",
         "body(div[contenteditable=\"\"](hr) p(\"a\"))"},
        {"div[contenteditable](div(hr) p(\"a\"))", "div@0", "div@1", "format div",
         "div[contenteditable=\"\"](div(hr) p(\"a\"))"},
        // Alone in a block of another tag, the rule moves to a new block in its place.
        {"div[contenteditable](blockquote(hr) p(\"a\"))", "div@0", nullptr, "format h1",
         "div[contenteditable=\"\"](h1(hr br) p(\"a\"))"},
    });
}

// A range that ends at the start of the paragraph after one that ends in an island formats
// every paragraph up to that island: the stop before the end lies in the island, which is the
// root's own.
TEST(FormatBlock, ARangeEndingAfterAnIslandFormatsItsParagraph) {
    EditingTable::checkRows({
        {"div[contenteditable](p(\"ab\") p(\"fg\" span[contenteditable=false](\"lm\")) p(br))",
         "\"ab\"@2", "br@0", "format pre",
         "div[contenteditable=\"\"](pre(\"ab\" br) pre(\"fg\" span[contenteditable=false](\"lm\") "
         "br) p(br))"},
        {"div[contenteditable](p(\"ab\") p(\"fg\" span[contenteditable=false](\"lm\")) p(br))",
         "\"ab\"@0", "div@3", "format h1",
         "div[contenteditable=\"\"](h1(\"ab\" br) h1(\"fg\" span[contenteditable=false](\"lm\") "
         "br) p(br))"},
        // A block island is a paragraph of its own: the one after it stays.
        {"div[contenteditable](p(\"bcd\") div[contenteditable=false](p(\"efg\")) address(i "
         "\"ij\"))",
         "\"bcd\"@1", "i@0", "format ol",
         "div[contenteditable=\"\"](ol(\"bcd\" br) ol(div[contenteditable=false](p(\"efg\")) br) "
         "address(i \"ij\"))"},
    });
}

// A range that runs out of the root formats every paragraph of the root from its start on, also
// when it ends at the start of a paragraph outside, and an empty last one.
TEST(FormatBlock, ARangeRunningOutOfTheRootFormatsToTheRootsEnd) {
    EditingTable::checkRows({
        {"body(div[contenteditable](br \"f\") p(\"k\"))", "br@0", "\"k\"@0", "format ul",
         "body(div[contenteditable=\"\"](ul(br) ul(\"f\" br)) p(\"k\"))"},
        {"body(div[contenteditable](p(\"ab\") p(br)) p(\"k\"))", "\"ab\"@1", "\"k\"@0", "format h1",
         "body(div[contenteditable=\"\"](h1(\"ab\" br) h1(br)) p(\"k\"))"},
    });
}

} // namespace
