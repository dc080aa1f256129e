// Images and rules are content: a deletion's join carries them with the rest of the paragraph it
// joins, and one beside the selection stays where it was. Each row gives the whole markup after
// the command; undo, redo and undo again are checked for every row.
#include "tests/support/EditingTable.h"

namespace {

TEST(ImagesAndRules, TheJoinCarriesTheImagesOfTheParagraphItJoins) {
    EditingTable::checkRows({
        {"div[contenteditable](p(\"ab\") p(\"cd\" img))", "\"ab\"@1", "\"cd\"@1", "delete",
         "div[contenteditable=\"\"](p(\"a\" \"d\" img))"},
        {"div[contenteditable](p(\"ab\") p(\"cd\" img))", "\"ab\"@1", "\"cd\"@1", "type Q",
         "div[contenteditable=\"\"](p(\"a\" \"Q\" \"d\" img))"},
        {"div[contenteditable](p(\"ab\") p(\"cd\" img))", "\"ab\"@1", "\"cd\"@1", "remove format",
         "div[contenteditable=\"\"](p(\"a\" \"b\" br \"c\" \"d\" img))"},
        {"div[contenteditable](p(\"ab\") p(\"cd\" img))", "\"ab\"@1", "\"cd\"@1",
         "move \"Q\" to \"ab\"@0", "div[contenteditable=\"\"](p(\"Q\" \"a\" \"d\" img))"},
        {"div[contenteditable](p(\"ab\" img \"cd\") p(\"ef\"))", "\"cd\"@0", "\"ef\"@1", "delete",
         "div[contenteditable=\"\"](p(\"ab\" img \"f\"))"},
        {"div[contenteditable](p(\"ab\") p(\"cd\") hr p(\"ef\"))", "\"ab\"@1", "\"cd\"@1", "delete",
         "div[contenteditable=\"\"](p(\"a\" \"d\") hr p(\"ef\"))"},
    });
}

} // namespace
