// Commands that put content at a place do nothing when the place lies in no editable content: a
// move to a destination outside the editable root or inside a non-editable island (not even the
// deletion), a link, typing and a replacement where no editable root holds the selection. Each row
// gives the whole markup after (none when nothing may change); undo, redo and undo again are
// checked.
#include "tests/support/EditingTable.h"

#include <gtest/gtest.h>

namespace {

TEST(EditableRoot, AMoveToAPlaceOutsideEditableContentDoesNothing) {
    EditingTable::checkRows({
        {"body(p(\"ab\") div[contenteditable](p(\"cd\")))", "\"cd\"@0", "\"cd\"@1",
         "move \"Q\" to \"ab\"@1", nullptr},
        {"body(p(\"ab\") div[contenteditable](p(\"cd\")))", "\"cd\"@0", "\"cd\"@1",
         "move p(\"Z\") to body@0", nullptr},
        {"body(div[contenteditable](p(\"cd\")) p(\"ab\"))", "\"cd\"@0", "\"cd\"@1",
         "move \"Q\" to body@2", nullptr},
        // An island inside the root is no place to edit either, in its text or at its own places.
        {"div[contenteditable](p(\"cd\" span[contenteditable=false](\"xy\")))", "\"cd\"@0",
         "\"cd\"@1", "move \"Q\" to \"xy\"@1", nullptr},
        {"div[contenteditable](p(\"cd\" span[contenteditable=false](\"xy\" b)))", "\"cd\"@0",
         "\"cd\"@1", "move \"Q\" to span@1", nullptr},
        // Beside the island, and anywhere in the root, the move goes on.
        {"div[contenteditable](p(\"cd\" span[contenteditable=false](\"xy\")))", "\"cd\"@0",
         "\"cd\"@1", "move \"Q\" to p@2",
         "div[contenteditable=\"\"](p(\"d\" span[contenteditable=false](\"xy\") \"Q\"))"},
    });
}

// A selection that no editable root holds at either end (one that covers a root from outside)
// deletes nothing, as the deletion takes nothing outside a root: the fragment still goes to its
// destination in the root, and nothing outside the root changes.
TEST(EditableRoot, AMoveOfASelectionAroundTheRootGoesToItsDestination) {
    EditingTable::checkRows({
        {"body(div[contenteditable](p(\"ab\")))", "body@0", "body@1", "move \"X\" to \"ab\"@1",
         "body(div[contenteditable=\"\"](p(\"a\" \"X\" \"b\")))"},
        {"body(p(\"outA\") div[contenteditable](p(\"ab\")) p(\"outB\"))", "\"outA\"@1", "body@2",
         "move p(\"Z\") to \"ab\"@1",
         "body(p(\"outA\") div[contenteditable=\"\"](p(\"a\") p(\"Z\") p(\"b\")) p(\"outB\"))"},
        {"body(p(\"outA\") div[contenteditable](p(\"ab\")) p(\"outB\"))", "\"outA\"@1",
         "\"outB\"@1", "move \"X\" to div@1",
         "body(p(\"outA\") div[contenteditable=\"\"](p(\"ab\") \"X\") p(\"outB\"))"},
        // The deletion keeps to the root of the selection's start; a destination in another root
        // it does not reach stays where it is.
        {"body(div[contenteditable](p(\"ab\")) div[contenteditable](p(\"cd\")))", "\"ab\"@1",
         "\"cd\"@1", "move \"X\" to \"cd\"@0",
         "body(div[contenteditable=\"\"](p(\"a\")) div[contenteditable=\"\"](p(\"X\" \"cd\")))"},
        // The replace step puts nothing where no root holds the caret the deletion leaves.
        {"body(p(\"outA\") div[contenteditable](p(\"ab\")) p(\"outB\"))", "\"outA\"@1",
         "\"outB\"@1", "replace \"Z\"", nullptr},
        {"body(p(\"outA\") div[contenteditable](p(\"ab\")) p(\"outB\"))", "\"outA\"@1",
         "\"outB\"@1", "replace p(\"Z\")", nullptr},
    });
}

TEST(EditableRoot, ALinkWithoutAnEditableRootDoesNothing) {
    EditingTable::checkRows({
        {"body(p(\"ab\") div[contenteditable](p(\"cd\")))", "\"ab\"@1", nullptr, "link URL",
         nullptr},
        {"body(p(\"ab\") div[contenteditable](p(\"cd\")))", "body@0", nullptr, "link URL", nullptr},
        {"body(p(\"ab\") div[contenteditable](p(\"cd\")))", "\"ab\"@0", "\"ab\"@2", "link URL",
         nullptr},
        {"body(p(\"ab\") div[contenteditable](p(\"cd\")))", "\"ab\"@1", "\"cd\"@1", "link URL",
         nullptr},
        // A range that starts in the root links what of it lies in the root.
        {"body(div[contenteditable](p(\"cd\")) p(\"ab\"))", "\"cd\"@1", "\"ab\"@1", "link URL",
         "body(div[contenteditable=\"\"](p(\"c\" a[href=URL](\"d\"))) p(\"ab\"))"},
    });
}

TEST(EditableRoot, TypingWithoutAnEditableRootDoesNothing) {
    EditingTable::checkRows({
        {"body(p(\"ab\") div[contenteditable](p(\"cd\")))", "\"ab\"@1", nullptr, "type Q", nullptr},
        {"body(p(\"ab\") div[contenteditable](p(\"cd\")))", "body@1", nullptr, "type Q", nullptr},
        {"body(p(\"ab\") div[contenteditable](p(\"cd\")))", "\"ab\"@0", "\"ab\"@2", "type Q",
         nullptr},
        {"body(p(\"ab\") div[contenteditable](p(\"cd\")))", "\"ab\"@1", nullptr, "line break",
         nullptr},
        // A range that reaches into the root deletes that part and types there.
        {"body(div[contenteditable](p(\"cd\")) p(\"ab\"))", "\"cd\"@1", "\"ab\"@1", "type Q",
         "body(div[contenteditable=\"\"](p(\"cQ\")) p(\"ab\"))"},
    });
}

} // namespace
