// Deleting, merging and moving paragraphs keep every character where it was: what follows the
// selection stays after what is typed in its place, non-editable islands are moved whole or left
// whole, nothing outside the editable root changes, and only empty list items are left. Each row
// gives the whole markup after the command; undo, redo and undo again are checked for every row.
#include "tests/support/EditingTable.h"

namespace {

TEST(KeepingContent, APlaceAfterTheRootFallsOnItsLastEditableStop) {
    EditingTable::checkRows({
        // The last stop is the one after the island that ends the root: its paragraph is the
        // last one, and the island moves whole.
        {"body(div[contenteditable](p(\"ab\") span[contenteditable=false](\"c\")))", "\"ab\"@0",
         "div@2", "format h1",
         "body(div[contenteditable=\"\"](h1(\"ab\" br) h1(span[contenteditable=false](\"c\") "
         "br)))"},
        {"div[contenteditable](br span[contenteditable=false](\"a\"))", "div@0", "div@2",
         "format h1",
         "div[contenteditable=\"\"](h1(br) h1(span[contenteditable=false](\"a\") br))"},
        {"body(div[contenteditable](p(\"ab\") span[contenteditable=false](\"c\")) p(\"d\"))",
         "div@2", nullptr, "format h1",
         "body(div[contenteditable=\"\"](p(\"ab\") h1(span[contenteditable=false](\"c\") br)) "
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
    EditingTable::checkRows({
        {"div[contenteditable](p(b \"ab\") p(\"cd\"))", "\"ab\"@0", "\"cd\"@1", "type Q",
         "div[contenteditable=\"\"](p(b \"Q\" \"d\"))"},
        {"div[contenteditable](p(b \"ab\") p(\"cd\"))", "\"ab\"@0", "\"cd\"@1", "replace \"Q\"",
         "div[contenteditable=\"\"](p(b \"Q\" \"d\"))"},
        {"div[contenteditable](p(b \"ab\") p(\"cd\"))", "\"ab\"@0", "\"cd\"@1", "remove format",
         "div[contenteditable=\"\"](p(b \"ab\" br \"c\" \"d\"))"},
        {"div[contenteditable](i(\"f\") \"g\" ol(li(\"jk\")) \"no\")", "div@1", "li@0", "type Q",
         "div[contenteditable=\"\"](i(\"f\") \"Q\" \"jk\" br \"no\")"},
        // The merge takes the destination's text, so the fragment goes where the caret was left.
        {"div[contenteditable](p(b \"ab\") p(\"cd\"))", "\"ab\"@0", "\"cd\"@1",
         "move \"Q\" to \"cd\"@2", "div[contenteditable=\"\"](p(b \"Q\" \"d\"))"},
        {"div[contenteditable](ul(li(\"ab\" i) li(\"cd\")))", "\"ab\"@1", "\"cd\"@1", "type Q",
         "div[contenteditable=\"\"](ul(li(\"a\" \"Q\" \"d\")))"},
    });
}

// A place straight in a list takes inline content into an item: the first caret stop of the item
// after it, or a new item; beside inline content the list already holds, that content's line.
TEST(KeepingContent, InlineContentNeverGoesStraightInAList) {
    EditingTable::checkRows({
        {"div[contenteditable](p(\"z\") ul(li(br)))", "\"z\"@0", nullptr,
         "move b(\"X\" br) \"Y\" to ul@0",
         "div[contenteditable=\"\"](p(\"z\") ul(li(b(\"X\" br) \"Y\" br)))"},
        {"div[contenteditable](ol(li(\"ab\") li(\"cd\")))", "ol@1", nullptr,
         "replace \"R\" br \"S\"",
         "div[contenteditable=\"\"](ol(li(\"ab\") li(\"R\" br \"S\" \"cd\")))"},
        {"div[contenteditable](ul(li(\"a\")) p(\"b\"))", "\"b\"@0", nullptr, "move \"X\" to ul@1",
         "div[contenteditable=\"\"](ul(li(\"a\") li(\"X\")) p(\"b\"))"},
        {"div[contenteditable](ol(li) \"def\" p(\"x\"))", "ol@0", "\"def\"@0", "delete",
         "div[contenteditable=\"\"](ol(li(\"def\")) p(\"x\"))"},
        // A list formatted from paragraphs holds their text straight in it: a place after such
        // text is on its line.
        {"div[contenteditable](ol(\"ab \" a[href=u](\"cd\" br)))", "\"cd\"@0", "div@1", "type Q",
         "div[contenteditable=\"\"](ol(\"ab \" \"Q\"))"},
        {"div[contenteditable](ul(\"ab\" i(\"R\")))", "ul@1", "ul@2", "replace \"S\"",
         "div[contenteditable=\"\"](ul(\"ab\" \"S\"))"},
        {"div[contenteditable](ul(\"g \" li))", "ul@1", nullptr, "type Q",
         "div[contenteditable=\"\"](ul(\"g \" \"Q\" li))"},
        // An item whose first stop lies straight in a nested empty list takes the content into
        // an item of that list; a caret in an island straight in a list puts it beside the island.
        {"div[contenteditable](ol(li(ul)))", "ol@0", nullptr, "replace \"R\" br \"S\"",
         "div[contenteditable=\"\"](ol(li(ul(li(\"R\" br \"S\")))))"},
        {"div[contenteditable](ul(ul li(\"a\")))", "ul@0", nullptr, "type Q",
         "div[contenteditable=\"\"](ul(ul(li(\"Q\")) li(\"a\")))"},
        {"div[contenteditable](ol(div[contenteditable=false](p(\"ab\")) li(\"c\")))", "\"ab\"@1",
         nullptr, "type Q",
         "div[contenteditable=\"\"](ol(li(\"Q\") div[contenteditable=false](p(\"ab\")) "
         "li(\"c\")))"},
        // The join's place in a list emptied whole, under formatting around the list.
        {"div[contenteditable](u(ul(li(\"R\"))) p(\"67\"))", "ul@0", "ul@1", "delete",
         "div[contenteditable=\"\"](ul(li(u \"67\")))"},
        // White space with a line feed is a character of its line too, also beside a block.
        {"div[contenteditable](ol(img[src=i1] \"st\" p(\"R\") \"\\n\"))", "ol@4", nullptr, "type Q",
         "div[contenteditable=\"\"](ol(img[src=i1] \"st\" p(\"R\") \"\\n\" \"Q\"))"},
    });
}

TEST(KeepingContent, OnlyEmptyListItemsAreLeft) {
    EditingTable::checkRows({
        // The list's place after its item falls on "e": the deletion joins "ef" to the caret, in
        // an item of its own, since text never goes straight in a list; the text typed back ends
        // with the line break the range crossed.
        {"div[contenteditable](ul(li(\"cd\")) \"e\" \"f\")", "div@0", "ul@1", "remove format",
         "div[contenteditable=\"\"](ul(li(\"cd\" br \"e\" \"f\")))"},
        {"div[contenteditable](ul(li(\"cd\")) \"e\" \"f\")", "div@0", "ul@1", "delete",
         "div[contenteditable=\"\"](ul(li(\"e\" \"f\")))"},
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

// A list that formatting left inside a paragraph's block: the block that takes the empty item's
// place may not go inside the paragraph, so it goes beside it, the paragraph split around it.
TEST(KeepingContent, LeavingAListInAParagraphLeavesTheParagraph) {
    EditingTable::checkRows({
        {"div[contenteditable](p(ol(li(\"a\") li(br))))", "br@0", nullptr, "break out",
         "div[contenteditable=\"\"](p(ol(li(\"a\"))) div(br))"},
        {"div[contenteditable](p(ol(li(br) li(\"b\"))))", "br@0", nullptr, "break out",
         "div[contenteditable=\"\"](div(br) p(ol(li(\"b\"))))"},
        {"div[contenteditable](p(\"a\" ol(li(\"x\") li(br) li(\"y\")) \"b\"))", "br@0", nullptr,
         "break out",
         "div[contenteditable=\"\"](p(\"a\" ol(li(\"x\"))) div(br) p(ol(li(\"y\")) \"b\"))"},
        {"div[contenteditable](p(\"a\" b(ol(li(br)))))", "br@0", nullptr, "break out",
         "div[contenteditable=\"\"](p(\"a\") div(br))"},
        {"div[contenteditable](pre(ul(li(br)) \"S\"))", "br@0", nullptr, "break out",
         "div[contenteditable=\"\"](div(br) pre(\"S\"))"},
        {"div[contenteditable](ol(p(ol(li(\"a\") li(br)))))", "br@0", nullptr, "break out",
         "div[contenteditable=\"\"](ol(p(ol(li(\"a\"))) li(br)))"},
        // The text typed back goes into the new block, outside the paragraph.
        {"div[contenteditable](p(ol(li(\"a\") li(b(\"R\")))))", "\"R\"@0", "\"R\"@1",
         "remove format", "div[contenteditable=\"\"](p(ol(li(\"a\"))) div(\"R\" br))"},
        // A list in a div keeps the new block beside it, in the div.
        {"div[contenteditable](div(ol(li(\"a\") li(br))))", "br@0", nullptr, "break out",
         "div[contenteditable=\"\"](div(ol(li(\"a\")) div(br)))"},
    });
}

TEST(KeepingContent, NonEditableIslandsMoveWholeOrStay) {
    EditingTable::checkRows({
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
    EditingTable::checkRows({
        {"body(p(\"ab\") div[contenteditable](\"cd\"))", "\"ab\"@1", "\"cd\"@1", "delete",
         "body(p(\"ab\") div[contenteditable=\"\"](\"d\"))"},
        {"body(p(\"ab\") div[contenteditable](\"cd\"))", "\"ab\"@1", "\"cd\"@1", "type Q",
         "body(p(\"ab\") div[contenteditable=\"\"](\"Q\" \"d\"))"},
        {"body(p(\"ab\") div[contenteditable](\"cd\"))", "\"ab\"@1", "\"cd\"@1",
         "move \"Q\" to \"cd\"@2", "body(p(\"ab\") div[contenteditable=\"\"](\"d\" \"Q\"))"},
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
