// Redo through the editor's history puts back the very nodes the first apply made, so that a
// later command's recorded steps find them again: two commands, both undone, both redone, each
// state compared by whole markup.
#include "tests/support/EditingTable.h"

#include <gtest/gtest.h>

namespace {

TEST(RedoHistory, SecondCommandRedoesOntoTheNodesTheFirstMade) {
    EditingTable::checkHistoryRows({
        // Leaving the empty item splits the list; the second command empties both parts, and the
        // text typed back goes where the last item was, out of its list.
        {"div[contenteditable](ul(li(\"p\") li li(\"z\")))", "li(body.0.0.1)@0", nullptr,
         "remove format", "div[contenteditable=\"\"](ul(li(\"p\")) div(br) ul(li(\"z\")))", "div@0",
         "li(body.0.2.0)@1", "remove format",
         "div[contenteditable=\"\"](div(\"p\" br br \"z\" br))"},
        {"div[contenteditable](ol(\"fg\" ol(li(\"j\") \"k\" \"l\")))", "ol(body.0.0.1)@0",
         "\"j\"@1", "remove format",
         "div[contenteditable=\"\"](ol(\"fg\") div(\"j\" br) ol(ol(\"k\" \"l\")))",
         "ol(body.0.0)@0", "\"l\"@1", "type Q", "div[contenteditable=\"\"](ol(li(\"Q\")))"},
        // The node-making steps alone: the new text node, the clone, and both through the step
        // that splits a text node and the element holding it.
        {"div[contenteditable](p(\"abcd\"))", "\"abcd\"@2", nullptr, "split text \"abcd\"@2",
         "div[contenteditable=\"\"](p(\"ab\" \"cd\"))", "\"ab\"@0", "\"ab\"@1", "delete",
         "div[contenteditable=\"\"](p(\"b\" \"cd\"))"},
        {"div[contenteditable](p(\"ab\" b(\"cd\")))", "\"ab\"@0", nullptr, "split element p@1",
         "div[contenteditable=\"\"](p(\"ab\") p(b(\"cd\")))", "p@1", nullptr, "type Q",
         "div[contenteditable=\"\"](p(\"ab\" \"Q\") p(b(\"cd\")))"},
        {"div[contenteditable](p(\"abcd\"))", "\"abcd\"@2", nullptr, "split containing \"abcd\"@2",
         "div[contenteditable=\"\"](p(span(\"ab\") span(\"cd\")))", "span@1", nullptr, "type Q",
         "div[contenteditable=\"\"](p(span(\"ab\" \"Q\") span(\"cd\")))"},
    });
}

} // namespace
