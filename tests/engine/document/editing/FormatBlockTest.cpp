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
         "div[contenteditable=\"\"](ul(h1(\"c\" span[contenteditable=false](\"ab\") br) h1(\"m\" "
         "br) "
         "h1(\"l\" br)))"},
        {"div[contenteditable](ul(li(\"c\" span[contenteditable=false](\"ab\")) li(\"m\")))",
         "li@2", nullptr, "format h1",
         "div[contenteditable=\"\"](ul(h1(\"c\" span[contenteditable=false](\"ab\") br) "
         "li(\"m\")))"},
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

} // namespace
