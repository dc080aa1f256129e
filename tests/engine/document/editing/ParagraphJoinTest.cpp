// The deletion joins what is left of the paragraph its range ends in to the paragraph it starts
// in: nothing when nothing is left of it, with the formatting that wrapped what it moves, and
// the caret stays in the paragraph whose rest it keeps. Each row gives the whole markup after
// the command; undo, redo and undo again are checked for every row.
#include "tests/support/EditingTable.h"

namespace {

TEST(ParagraphJoin, ARangeToAParagraphsEndJoinsNothingAfterIt) {
    EditingTable::checkRows({
        {"div[contenteditable](p(\"ab\") p(\"cd\") p(\"ef\"))", "\"ab\"@1", "\"cd\"@2", "type Q",
         "div[contenteditable=\"\"](p(\"aQ\") p(\"ef\"))"},
        {"div[contenteditable](p(\"ab\") p(\"cd\") p(\"ef\"))", "\"ab\"@1", "\"cd\"@2", "delete",
         "div[contenteditable=\"\"](p(\"a\") p(\"ef\"))"},
        {"div[contenteditable](p(\"ab\") p(\"cd\") p(\"ef\"))", "\"ab\"@1", "\"cd\"@2",
         "remove format", "div[contenteditable=\"\"](p(\"a\" \"b\" br \"cd\") p(\"ef\"))"},
        {"div[contenteditable](p(\"ab\") p(\"cd\") p(\"ef\"))", "\"ab\"@1", "\"cd\"@2",
         "move \"Q\" to \"ef\"@1", "div[contenteditable=\"\"](p(\"a\") p(\"e\" \"Q\" \"f\"))"},
        {"div[contenteditable](h1(\"ab\") h2(\"cd\") p(\"ef\"))", "\"ab\"@1", "\"cd\"@2", "type Q",
         "div[contenteditable=\"\"](h1(\"aQ\") p(\"ef\"))"},
        {"div[contenteditable](ul(li(\"ab\") li(\"cd\") li(\"ef\")))", "\"ab\"@1", "\"cd\"@2",
         "type Q", "div[contenteditable=\"\"](ul(li(\"aQ\") li(\"ef\")))"},
        {"div[contenteditable](p(\"ab\") p(\"cd\") hr p(\"ef\"))", "\"ab\"@1", "\"cd\"@2", "delete",
         "div[contenteditable=\"\"](p(\"a\") hr p(\"ef\"))"},
        {"div[contenteditable](p(\"ab\") p(\"cd\") p(img) p(\"ef\"))", "\"ab\"@1", "\"cd\"@2",
         "delete", "div[contenteditable=\"\"](p(\"a\") p(img) p(\"ef\"))"},
        // An image at the range's end is what is left of its paragraph, and is joined.
        {"div[contenteditable](p(\"ab\") p(\"cd\" img) p(\"ef\"))", "\"ab\"@1", "\"cd\"@2",
         "type Q", "div[contenteditable=\"\"](p(\"a\" \"Q\" img) p(\"ef\"))"},
        {"div[contenteditable](p(\"ab\") p(\"cd\") p(img))", "\"ab\"@1", "\"cd\"@2",
         "remove format", "div[contenteditable=\"\"](p(\"a\" \"b\" br \"cd\") p(img))"},
        {"div[contenteditable](ul(li(\"ab\") li(\"cd\") li(img)))", "\"ab\"@1", "\"cd\"@2",
         "move \"Q\" to \"ab\"@0", "div[contenteditable=\"\"](ul(li(\"Q\" \"a\") li(img)))"},
        // The line break that ended the paragraph goes with it.
        {"div[contenteditable](p(\"ab\") \"cd\" br \"ef\")", "\"ab\"@1", "\"cd\"@2", "type Q",
         "div[contenteditable=\"\"](p(\"aQ\") \"ef\")"},
        {"div[contenteditable](p(\"ab\") p(\"cd\" br) p(\"ef\"))", "\"ab\"@1", "\"cd\"@2", "type Q",
         "div[contenteditable=\"\"](p(\"aQ\") p(\"ef\"))"},
        // An item that holds more than the emptied paragraph stays.
        {"div[contenteditable](ul(li(\"ab\") li(\"cd\" ul(li(\"ef\")))))", "\"ab\"@1", "\"cd\"@2",
         "type Q", "div[contenteditable=\"\"](ul(li(\"aQ\") li(ul(li(\"ef\")))))"},
        // A caret left after empty inline elements that end its paragraph: what is joined there
        // stays apart from what followed the paragraph it came from.
        {"div[contenteditable](b(\"ab\" i) p(\"R\") p(\"cd\") \"ef\")", "div@1", "div@2", "delete",
         "div[contenteditable=\"\"](b(\"ab\" i) \"cd\" br \"ef\")"},
        // A block island or a rule that ends its block ends the range's paragraph there: the
        // block after it is not joined.
        {"div[contenteditable](\"def\" dl(dt(div[contenteditable=false](\"gh\")) dd(\"kl\")) "
         "\"mno\")",
         "div@1", "dt@1", "delete", "div[contenteditable=\"\"](\"def\" dl(dd(\"kl\")) \"mno\")"},
        {"div[contenteditable](\"def\" dl(dt(b(hr)) dd(\"kl\")) \"mno\")", "div@1", "dt@1",
         "type Q", "div[contenteditable=\"\"](\"def\" \"Q\" dl(dd(\"kl\")) \"mno\")"},
        // What is left of the last paragraph is still joined.
        {"div[contenteditable](p(\"ab\") p(\"cd\") p(\"ef\"))", "\"ab\"@1", "\"cd\"@1", "type Q",
         "div[contenteditable=\"\"](p(\"a\" \"Q\" \"d\") p(\"ef\"))"},
    });
}

TEST(ParagraphJoin, TheJoinKeepsTheFormattingOfWhatItMoves) {
    EditingTable::checkRows({
        {"div[contenteditable](p(\"ab\") b(p(\"cd\")))", "\"ab\"@1", "\"cd\"@1", "delete",
         "div[contenteditable=\"\"](p(\"a\" b(\"d\")))"},
        {"div[contenteditable](b(p(\"ab\")) p(\"cd\"))", "\"ab\"@1", "\"cd\"@1", "delete",
         "div[contenteditable=\"\"](p(b(\"a\") \"d\"))"},
        {"div[contenteditable](p(\"ab\") b(p(\"cd\")))", "\"ab\"@1", "\"cd\"@1", "type Q",
         "div[contenteditable=\"\"](p(\"a\" \"Q\" b(\"d\")))"},
        // Links too; formatting both share stays as it is.
        {"div[contenteditable](p(\"ab\") a[href=u](p(\"cd\")))", "\"ab\"@1", "\"cd\"@1", "delete",
         "div[contenteditable=\"\"](p(\"a\" a[href=u](\"d\")))"},
        {"div[contenteditable](a[href=u](p(\"ab\")) p(\"cd\"))", "\"ab\"@1", "\"cd\"@1", "delete",
         "div[contenteditable=\"\"](p(a[href=u](\"a\") \"d\"))"},
        {"div[contenteditable](b(i(div(p(\"ab\")))) p(\"cd\"))", "\"ab\"@1", "\"cd\"@1", "delete",
         "div[contenteditable=\"\"](div(p(b(i(\"a\")) \"d\")))"},
        {"div[contenteditable](b(p(\"ab\") p(\"cd\")))", "\"ab\"@1", "\"cd\"@1", "delete",
         "div[contenteditable=\"\"](b(p(\"a\" \"d\")))"},
        // The rest of a paragraph in the link that also holds the joined paragraph is still in
        // it, once: a link holds no link.
        {"div[contenteditable](a[href=u](s(p(\"ab\")) \"cd\"))", "\"ab\"@1", "\"cd\"@1", "delete",
         "div[contenteditable=\"\"](a[href=u](p(s(\"a\") \"d\")))"},
        {"div[contenteditable](a[href=u](p(\"ab\") \"cd\"))", "\"ab\"@1", "\"cd\"@1", "type Q",
         "div[contenteditable=\"\"](a[href=u](p(\"a\" \"Q\" \"d\")))"},
        {"div[contenteditable](a[href=u](b(p(\"ab\")) i(\"cd\")))", "\"ab\"@1", "\"cd\"@1",
         "line break", "div[contenteditable=\"\"](a[href=u](p(b(\"a\") br i(\"d\"))))"},
        // Joined at the end of a link that also held it, the rest stays inside the link.
        {"div[contenteditable](a[href=u](\"\\n\" sup(p(\"jk\" u(\"hi jk\")))))", "sup@0",
         "\"hi jk\"@4", "delete", "div[contenteditable=\"\"](a[href=u](\"\\n\" sup(u(\"k\"))))"},
        {"div[contenteditable](a[href=u](\"x\" b(p(\"jk\" \"hi\"))))", "\"x\"@1", "\"hi\"@1",
         "type Q", "div[contenteditable=\"\"](a[href=u](\"x\" \"Q\" b(\"i\")))"},
        // A rest that runs on into another link to the same place keeps it, in one copy: the
        // paragraph leaves the first link, which what moves does not wholly lie in.
        {"div[contenteditable](a[href=u](b(p(\"ab\")) \"x\") a[href=u](\"cd\") p(\"y\"))",
         "\"ab\"@1", "a@1", "type Q",
         "div[contenteditable=\"\"](p(a[href=u](b(\"a\")) \"Q\" a[href=u](\"x\" \"cd\")) "
         "p(\"y\"))"},
        // A link inside another in what moves keeps its place there: its text's innermost link.
        {"div[contenteditable](a[href=U](span(p(\"d\" a[href=v](a[href=U](\"U\")) br \"gh\"))))",
         "\"d\"@0", nullptr, "format pre",
         "div[contenteditable=\"\"](a[href=U](span(p(pre(\"d\" a[href=v](a[href=U](\"U\")) br) "
         "\"gh\"))))"},
        {"div[contenteditable](p(\"ab\") span[style=color:red](p(\"cd\") p(\"ef\")))", "\"ab\"@1",
         "\"cd\"@1", "remove format",
         "div[contenteditable=\"\"](p(\"a\" \"b\" br \"c\" span[style=color:red](\"d\")) "
         "span[style=color:red](p(\"ef\")))"},
        // Formatting around both lines stays around the joined line.
        {"div[contenteditable](i(\"Q\" p(\"678\")) pre(\"bc\"))", "\"Q\"@1", "\"678\"@0", "delete",
         "div[contenteditable=\"\"](i(\"Q\" \"678\") pre(\"bc\"))"},
        {"div[contenteditable](b(\"X\" br \"Y\" p(\"gh\" i(\"jk\") \"no\")))", "br@0", "\"jk\"@1",
         "delete", "div[contenteditable=\"\"](b(\"X\" i(\"k\") \"no\"))"},
        {"div[contenteditable](i(b(\"X\" br) \"Y\" p(b(img \"Q\"))))", "br@0", "\"Q\"@0",
         "replace i(\"R\")", "div[contenteditable=\"\"](i(b(\"X\") i(\"R\") b(\"Q\")))"},
        // What moves starts inside an element and ends after it: the element's look is not
        // given to the rest.
        {"div[contenteditable](u(p(\"ab\") \"Q\") \"cd\" p(\"e\"))", "p@1", "u@1", "delete",
         "div[contenteditable=\"\"](p(u(\"ab\") u(\"Q\") \"cd\") p(\"e\"))"},
        // A range from inside a comment starts after it.
        {"div[contenteditable](\"R\" b(!\"note\") hr p(\"w\" \"z\"))", "#comment@1", "\"w\"@1",
         "delete", "div[contenteditable=\"\"](\"R\" b(!\"note\") \"z\")"},
        // A range to a block's end after its last line break reaches the next paragraph's
        // start: the emptied block goes, and the next paragraph joins, keeping its own look.
        {"div[contenteditable](b(p(\"ab\" address(\"cd\" br))) pre(\"ef\"))", "\"ab\"@2",
         "address@2", "type Q", "div[contenteditable=\"\"](p(b(\"ab\") \"Q\" \"ef\"))"},
        {"div[contenteditable](p(\"ab\") address(\"cd\" br) pre(\"ef\"))", "\"ab\"@2", "address@2",
         "delete", "div[contenteditable=\"\"](p(\"ab\" \"ef\"))"},
        // A caret at the end of an inline element (after an island, or after what the deletion
        // emptied): the joined line and the line break that keeps it apart from what follows go
        // after the element, not into it.
        {"div[contenteditable](i(\"bcd\" span[contenteditable=false](\"ef\")) pre(\"ghi\") \"jk "
         "\")",
         "i@2", "pre@0", "delete",
         "div[contenteditable=\"\"](i(\"bcd\" span[contenteditable=false](\"ef\")) \"ghi\" br "
         "\"jk \")"},
        {"div[contenteditable](b(span[style=color:red](\"ab\" a[href=u]) i) p(\"c\") \"d\")", "b@1",
         "\"c\"@0", "type Q",
         "div[contenteditable=\"\"](b(span[style=color:red](\"ab\" a[href=u])) \"Q\" \"c\" br "
         "\"d\")"},
    });
}

// A range that starts just after an island or ends just before one joins the island's paragraph;
// one that ends inside the island joins nothing there.
TEST(ParagraphJoin, ARangeBesideAnIslandJoinsItsParagraph) {
    EditingTable::checkRows({
        {"div[contenteditable](p(span[contenteditable=false](\"b\")) h2(\"cd\"))", "p@1",
         "\"cd\"@1", "type Q",
         "div[contenteditable=\"\"](p(span[contenteditable=false](\"b\") \"Q\" \"d\"))"},
        {"div[contenteditable](p(\"x\") h2(span[contenteditable=false](\"a\") \"b\"))", "\"x\"@0",
         "h2@0", "type Q",
         "div[contenteditable=\"\"](p(\"Q\" span[contenteditable=false](\"a\") \"b\"))"},
        {"div[contenteditable](p(\"xy\") h2(span[contenteditable=false](\"a\")) p(\"z\"))",
         "\"xy\"@1", "h2@0", "delete",
         "div[contenteditable=\"\"](p(\"x\" span[contenteditable=false](\"a\")) p(\"z\"))"},
        {"div[contenteditable](p(\"xy\") h2(span[contenteditable=false](\"a\")) p(\"z\"))",
         "\"xy\"@1", "\"a\"@0", "delete",
         "div[contenteditable=\"\"](p(\"x\") h2(span[contenteditable=false](\"a\")) p(\"z\"))"},
        // A selected line break goes though an end lies inside the island beside it.
        {"div[contenteditable](p(\"ab\" br span[contenteditable=false](\"g\")))", "\"ab\"@2",
         "\"g\"@0", "delete",
         "div[contenteditable=\"\"](p(\"ab\" span[contenteditable=false](\"g\")))"},
        {"div[contenteditable](p(\"x\" span[contenteditable=false](\"f\") br \"h\"))", "\"f\"@1",
         "\"h\"@0", "delete",
         "div[contenteditable=\"\"](p(\"x\" span[contenteditable=false](\"f\") \"h\"))"},
    });
}

TEST(ParagraphJoin, TheCaretStaysInTheParagraphWhoseRestIsKept) {
    EditingTable::checkRows({
        // From the end of a block island, whose content the rest may not join.
        {"div[contenteditable](div[contenteditable=false](\"x\") address(\"hi\" b(\"j\")))",
         "div(body.0.0)@1", "\"hi\"@1", "type Q",
         "div[contenteditable=\"\"](div[contenteditable=false](\"x\") address(\"Qi\" b(\"j\")))"},
        {"div[contenteditable](\"v\" p(\"yz\"))", "\"v\"@0", "\"yz\"@1", "type Q",
         "div[contenteditable=\"\"](p(\"Qz\"))"},
        {"div[contenteditable](ol(li(\"ab\") li(\"cd\")))", "ol@1", "\"cd\"@2", "type Q",
         "div[contenteditable=\"\"](ol(li(\"ab\") li(\"Q\")))"},
        {"div[contenteditable](ol(li(\"ab\") li(\"cd\")))", "ol@1", nullptr, "type Q",
         "div[contenteditable=\"\"](ol(li(\"ab\") li(\"Qcd\")))"},
        {"div[contenteditable](ol(li(\"ab\") li(\"cd\")))", "ol@1", "ol@2", "type Q",
         "div[contenteditable=\"\"](ol(li(\"ab\") li(\"Q\")))"},
        // The item's line is emptied, but the item holds a list after it: the caret stays on
        // that line, not in the list's first item.
        {"div[contenteditable](ul(li(\"ab\") li(\"cd\" ul(li(\"ef\")))))", "ul@1", "\"cd\"@2",
         "type Q", "div[contenteditable=\"\"](ul(li(\"ab\") li(\"Q\" ul(li(\"ef\")))))"},
        // From the list's end, after its last item, to the start of what follows the list.
        {"div[contenteditable](ol(li) \"f \" pre(\"g\"))", "ol@1", "div@1", "type Q",
         "div[contenteditable=\"\"](ol(li) \"Qf \" pre(\"g\"))"},
        {"div[contenteditable](ol(li(\"ab\")) \"f\")", "ol@1", "\"f\"@0", "type Q",
         "div[contenteditable=\"\"](ol(li(\"ab\")) \"Qf\")"},
        // A list that a list format made of the page's white space holds it as a line: the rest
        // joins that line, in no new item.
        {"div[contenteditable](ol(\"\\n\" br) p(\"b\"))", "br@0", "\"b\"@0", "type Q",
         "div[contenteditable=\"\"](ol(\"\\n\" \"Q\" \"b\"))"},
        // Beside an item with no line content of the list's before it, the place stands for the
        // item's first line: the rest is already there, and its line stays apart from the next.
        {"div[contenteditable](ol(!\"c\" br li(\"Q\" br \"d\")))", "br@0", "ol@2", "delete",
         "div[contenteditable=\"\"](ol(!\"c\" li(\"Q\" br \"d\")))"},
        // White space is a line's content: the rest joins its line.
        {"div[contenteditable](ol(\"\\n\" br li(\"Q\" br \"d\")))", "br@0", "ol@2", "delete",
         "div[contenteditable=\"\"](ol(\"\\n\" \"Q\" li(\"d\")))"},
        {"div[contenteditable](p(b span[contenteditable=false](\"r\")) p(\"z\"))", "p@1", "\"z\"@0",
         "move \"Q\" to b@0", "div[contenteditable=\"\"](p(b \"Q\" \"z\"))"},
    });
}

// A range from the start of a line after a line break takes that whole line: the break then
// ends its block and the emptied line has no caret stop of its own, but the rest still joins it.
TEST(ParagraphJoin, TheRestJoinsALineEmptiedAfterALineBreak) {
    EditingTable::checkRows({
        {"div[contenteditable](blockquote(\"b\" br \"cd\") \"ef\")", "\"cd\"@0", "\"ef\"@0",
         "delete", "div[contenteditable=\"\"](blockquote(\"b\" br \"ef\"))"},
        {"div[contenteditable](blockquote(\"b\" br \"cd\") \"e\" \"f\")", "\"cd\"@0", "\"e\"@0",
         "replace i(\"R\")",
         "div[contenteditable=\"\"](blockquote(\"b\" br i(\"R\") \"e\" \"f\"))"},
        // The place after a block stands for the start of what follows it.
        {"div[contenteditable](h1(br br \"ab\") \"Q\")", "br(body.0.0.1)@0", "div@1", "type Q",
         "div[contenteditable=\"\"](h1(br \"Q\" \"Q\"))"},
        {"div[contenteditable](p(\"x\" i(br img[src=i1])) p(\"jk\"))", "i@1", "\"jk\"@0", "type Q",
         "div[contenteditable=\"\"](p(\"x\" i(br) \"Q\" \"jk\"))"},
    });
}

} // namespace
