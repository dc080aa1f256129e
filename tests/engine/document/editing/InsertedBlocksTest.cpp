// Blocks that a move or a replacement brings never go inside a paragraph or an inline element:
// the paragraph and the inline elements at the place are split around them, the inline content
// before the first block ending the paragraph before them and that after the last block starting
// the one after. A fragment of inline content only goes in as it is. Each row gives the whole
// markup after; undo, redo and undo again are checked for every row.
#include "tests/support/EditingTable.h"

namespace {

TEST(InsertedBlocks, SplitTheParagraphAndTheInlineElementsAtThePlace) {
    EditingTable::checkRows({
        {"div[contenteditable](p(\"ab\"))", "\"ab\"@0", nullptr, "move p(\"Z\") to \"ab\"@1",
         "div[contenteditable=\"\"](p(\"a\") p(\"Z\") p(\"b\"))"},
        // An empty paragraph is replaced; one that holds a br stays after the block.
        {"div[contenteditable](p(\"ab\") p)", "\"ab\"@0", nullptr, "move p(\"Z\") to p(body.0.1)@0",
         "div[contenteditable=\"\"](p(\"ab\") p(\"Z\"))"},
        {"div[contenteditable](p(\"ab\") p(br))", "\"ab\"@0", nullptr,
         "move p(\"Z\") to p(body.0.1)@0", "div[contenteditable=\"\"](p(\"ab\") p(\"Z\") p(br))"},
        {"div[contenteditable](p(\"ab\" i(\"cde\")))", "\"ab\"@0", nullptr,
         "move p(\"Z\") to \"cde\"@0",
         "div[contenteditable=\"\"](p(\"ab\") p(\"Z\") p(i(\"cde\")))"},
        {"div[contenteditable](p(\"ab\" i(\"cde\")))", "\"ab\"@0", nullptr,
         "move p(\"Z\") to \"cde\"@1",
         "div[contenteditable=\"\"](p(\"ab\" i(\"c\")) p(\"Z\") p(i(\"de\")))"},
        {"div[contenteditable](h1(a[href=u](b(\"ab\"))))", "\"ab\"@0", nullptr,
         "move p(\"Z\") to \"ab\"@1",
         "div[contenteditable=\"\"](h1(a[href=u](b(\"a\"))) p(\"Z\") h1(a[href=u](b(\"b\"))))"},
        // A paragraph inside an inline element (as format block leaves one) is split with it:
        // each half keeps the element, and the blocks go between them, in neither.
        {"div[contenteditable](span[style=color:red](p(\"abc\")))", "\"abc\"@0", nullptr,
         "move p(\"Z\") to \"abc\"@1",
         "div[contenteditable=\"\"](span[style=color:red](p(\"a\")) p(\"Z\") "
         "span[style=color:red](p(\"bc\")))"},
        {"div[contenteditable](b(p(\"abcd\")))", "\"abcd\"@1", "\"abcd\"@3", "replace p(\"Z\")",
         "div[contenteditable=\"\"](b(p(\"a\")) p(\"Z\") b(p(\"d\")))"},
        // At the paragraph's ends no empty half is left.
        {"div[contenteditable](p(\"ab\"))", "\"ab\"@0", nullptr, "move p(\"Z\") to \"ab\"@2",
         "div[contenteditable=\"\"](p(\"ab\") p(\"Z\"))"},
        {"div[contenteditable](p(\"ab\"))", "\"ab\"@1", nullptr, "move p(\"Z\") to \"ab\"@0",
         "div[contenteditable=\"\"](p(\"Z\") p(\"ab\"))"},
        // Inline content around the blocks joins the paragraphs on either side of them.
        {"div[contenteditable](p(\"ab\"))", "\"ab\"@0", nullptr,
         "move \"x\" p(\"Z\") \"m\" hr \"y\" to \"ab\"@1",
         "div[contenteditable=\"\"](p(\"a\" \"x\") p(\"Z\") \"m\" hr p(\"y\" \"b\"))"},
        {"div[contenteditable](p(\"ab\"))", "\"ab\"@0", nullptr,
         "move b(\"x\" p(\"Z\")) to \"ab\"@1",
         "div[contenteditable=\"\"](p(\"a\") b(\"x\" p(\"Z\")) p(\"b\"))"},
        // With a selection that the deletion takes first.
        {"div[contenteditable](p(\"ab\") p(\"cd\"))", "\"cd\"@0", "\"cd\"@1",
         "move p(\"Z\") to \"ab\"@1",
         "div[contenteditable=\"\"](p(\"a\") p(\"Z\") p(\"b\") p(\"d\"))"},
        {"div[contenteditable](p(\"abcd\"))", "\"abcd\"@1", "\"abcd\"@3", "replace p(\"Z\")",
         "div[contenteditable=\"\"](p(\"a\") p(\"Z\") p(\"d\"))"},
    });
}

TEST(InsertedBlocks, BlocksThatMayHoldThemAndInlineFragmentsStayAsTheyAre) {
    EditingTable::checkRows({
        // A list item, and an editable root, may hold blocks: the root is never split.
        {"div[contenteditable](ul(li(\"ab\")))", "\"ab\"@0", nullptr, "move p(\"Z\") to \"ab\"@1",
         "div[contenteditable=\"\"](ul(li(\"a\" p(\"Z\") \"b\")))"},
        {"p[contenteditable](\"ab\")", "\"ab\"@0", nullptr, "move p(\"Z\") to \"ab\"@1",
         "p[contenteditable=\"\"](\"a\" p(\"Z\") \"b\")"},
        // Nor is an island: a place in it stands for the place beside it.
        {"div[contenteditable](p(\"ab\" span[contenteditable=false](\"cd\")))", "\"cd\"@1", nullptr,
         "replace p(\"Z\")",
         "div[contenteditable=\"\"](p(\"ab\") p(\"Z\") p(span[contenteditable=false](\"cd\")))"},
        {"div[contenteditable](p(\"ab\"))", "\"ab\"@0", nullptr,
         "move \"x\" b(\"y\" br) to \"ab\"@1",
         "div[contenteditable=\"\"](p(\"a\" \"x\" b(\"y\" br) \"b\"))"},
    });
}

} // namespace
