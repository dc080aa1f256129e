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

} // namespace
