// Commands that put content at a place do nothing when the place lies in no editable content: a
// move to a destination outside the editable root or inside a non-editable island (not even the
// deletion), a link and typing where no editable root holds the selection. Each row gives the
// whole markup after (none when nothing may change); undo, redo and undo again are checked.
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
