// Places that a command keeps while it changes the tree stay where they were among the content
// around them: a move's destination through the deletion, a link's selection through the
// push-down of the links it cuts, format block's ends through the paragraphs it moves. Each row
// gives the whole markup after the command; undo, redo and undo again are checked for every row.
#include "tests/support/EditingTable.h"

namespace {

TEST(KeptPlaces, AMovedFragmentLandsBetweenWhatWasBeforeAndAfterTheDestination) {
    EditingTable::checkRows({
        // The deletion joins "d" to the place after the empty b, where the selection began.
        {"div[contenteditable](p(b \"ab\") p(\"cd\"))", "\"ab\"@0", "\"cd\"@1",
         "move \"Q\" to p(body.0.0)@1", "div[contenteditable=\"\"](p(b \"Q\" \"d\"))"},
        {"div[contenteditable](p(b \"ab\") p(\"cd\"))", "\"ab\"@0", "\"cd\"@1", "move \"Q\" to b@0",
         "div[contenteditable=\"\"](p(b \"Q\" \"d\"))"},
        // Children before an element's place go with the selection.
        {"div[contenteditable](b \"K\")", "b@0", "\"K\"@0", "move \"Q\" to div@1",
         "div[contenteditable=\"\"](\"Q\" \"K\")"},
        {"div[contenteditable](i div[contenteditable=false](\"a\") "
         "div[contenteditable=false](\"b\"))",
         "i@0", "div@2", "move \"Q\" to div@1",
         "div[contenteditable=\"\"](\"Q\" div[contenteditable=false](\"b\"))"},
        {"div[contenteditable](p(\"ab\") p(\"cd\") p(\"ef\"))", "\"ab\"@1", "\"cd\"@1",
         "move \"Q\" to div@2", "div[contenteditable=\"\"](p(\"a\" \"d\") \"Q\" p(\"ef\"))"},
        {"div[contenteditable](p(\"abcd\"))", "\"abcd\"@1", "\"abcd\"@2",
         "move \"Q\" to \"abcd\"@2", "div[contenteditable=\"\"](p(\"a\" \"Q\" \"cd\"))"},
        {"div[contenteditable](p(\"abcd\"))", "\"abcd\"@1", "\"abcd\"@3",
         "move \"Q\" to \"abcd\"@2", "div[contenteditable=\"\"](p(\"a\" \"Q\" \"d\"))"},
        {"div[contenteditable](p(\"abcd\") p(\"ef\"))", "\"abcd\"@1", "\"abcd\"@2",
         "move \"Q\" to p(body.0.1)@0", "div[contenteditable=\"\"](p(\"acd\") p(\"Q\" \"ef\"))"},
        // The destination's node goes with the deletion's merge: the fragment goes where the
        // deletion left the caret.
        {"div[contenteditable](p(b \"ab\") p(\"cd\"))", "\"ab\"@0", "\"cd\"@1",
         "move \"Q\" to \"cd\"@2", "div[contenteditable=\"\"](p(b \"Q\" \"d\"))"},
        // After the selection, with an island between: kept, after the island.
        {"div[contenteditable](br b(span[contenteditable=false](\"ab\")))", "div@1", "b@0",
         "move \"Q\" to div@2",
         "div[contenteditable=\"\"](br b(span[contenteditable=false](\"ab\")) \"Q\")"},
        // Just after the selection, which ends in an empty item: the item goes, the next is not
        // joined, and the fragment goes to its start.
        {"div[contenteditable](ul(li(\"ab\") li li(\"cd\" ul(li(\"ef\")))))", "\"ab\"@1",
         "li(body.0.0.1)@0", "move \"Q\" to li(body.0.0.2)@0",
         "div[contenteditable=\"\"](ul(li(\"a\") li(\"Q\" \"cd\" ul(li(\"ef\")))))"},
        // After the selection, past an island that shares its caret stop: kept, after it.
        {"div[contenteditable](br div[contenteditable=false](p(\"bcd\")))", "br@0", "div@1",
         "move b(\"X\" br) \"Y\" to div@2",
         "div[contenteditable=\"\"](div[contenteditable=false](p(\"bcd\")) b(\"X\" br) \"Y\")"},
        // After the selection, past an image: a place in the br after it is the place before the
        // br, after the image, so it is kept there.
        {"div[contenteditable](blockquote(img[src=i1] br))", "div@0", "blockquote@0",
         "move \"X\" to br@0", "div[contenteditable=\"\"](blockquote(img[src=i1] \"X\" br))"},
        {"div[contenteditable](p(\"ab\") p(img[src=i1] br))", "\"ab\"@1", "\"ab\"@2",
         "move \"X\" to br@0", "div[contenteditable=\"\"](p(\"a\") p(img[src=i1] \"X\" br))"},
        // After the selection: the text the deletion joins back in front of it stays in front.
        {"div[contenteditable](b(\"X\") h2(\"cde\"))", "div@1", "\"cde\"@1", "move \"Q\" to div@2",
         "div[contenteditable=\"\"](b(\"X\") \"de\" \"Q\")"},
        // After the paragraph the selection ends in, which goes whole: nothing is joined, a br
        // keeps the next line apart, and the fragment stays before the island.
        {"div[contenteditable](\"bc\" ol(li(\"de\")) \"o\" span[contenteditable=false](\"p\"))",
         "div@1", "\"de\"@2", "move \"Q\" to div@3",
         "div[contenteditable=\"\"](\"bc\" br \"o\" \"Q\" span[contenteditable=false](\"p\"))"},
        // After the selection, in what the deletion joins to it: the join copies that content,
        // and the fragment goes to the same place among the copy.
        {"div[contenteditable](p(\"ab\") p(b(\"cd\" \"ef\" br \"gh\")))", "\"ab\"@1", "\"cd\"@1",
         "move \"Q\" to b@1",
         "div[contenteditable=\"\"](p(\"a\" b(\"d\" \"Q\" \"ef\")) p(b(\"gh\")))"},
        {"div[contenteditable](p(\"ab\") p(b(\"cd\" a[href=u](\"ef\") \"gh\" br \"ij\")))",
         "\"ab\"@1", "b@1", "move \"Q\" to b@2",
         "div[contenteditable=\"\"](p(\"a\" b(a[href=u](\"ef\") \"Q\" \"gh\")) p(b(\"ij\")))"},
        {"div[contenteditable](p(\"ab\") p(i(\"cd\" span[contenteditable=false](\"x\") \"ef\" br "
         "\"gh\")))",
         "\"ab\"@1", "\"cd\"@1", "move \"Q\" to i@2",
         "div[contenteditable=\"\"](p(\"a\" i(\"d\" span[contenteditable=false](\"x\") \"Q\" "
         "\"ef\")) p(i(\"gh\")))"},
        // Before the selection, in a paragraph that the join takes out of the formatting around
        // it: the paragraph's children move into that formatting, the place among them with them.
        {"div[contenteditable](i(p(\"ab\" \"cd\")) p(\"e\" b(\"f\")))", "\"cd\"@2", "\"e\"@1",
         "move \"X\" to p@1", "div[contenteditable=\"\"](p(i(\"ab\" \"X\" \"cd\") b(\"f\")))"},
        // Before the selection, among what the split of that formatting puts in a copy in front.
        {"div[contenteditable](i(\"ab\" p(\"cd\")) p(\"ef\"))", "\"cd\"@1", "\"ef\"@1",
         "move \"X\" to i@0", "div[contenteditable=\"\"](i(\"X\" \"ab\") p(i(\"c\") \"f\"))"},
    });
}

TEST(KeptPlaces, ALinkCoversExactlyTheSelectedCharacters) {
    EditingTable::checkRows({
        {"div[contenteditable](p(a[href=o](\"cd\") \" ef\"))", "a(body.0.0.0)@1", "\" ef\"@2",
         "link u", "div[contenteditable=\"\"](p(a[href=o](\"cd\") a[href=u](\" e\") \"f\"))"},
        {"div[contenteditable](p(a[href=o](\"cd\") \" ef\"))", "\"cd\"@2", "\" ef\"@2", "link u",
         "div[contenteditable=\"\"](p(a[href=o](\"cd\") a[href=u](\" e\") \"f\"))"},
        {"div[contenteditable](p(\"ab\" a[href=o](\"cd\" \"ef\")))", "\"ab\"@1", "a@1", "link u",
         "div[contenteditable=\"\"](p(\"a\" a[href=u](\"b\" \"cd\") a[href=o](\"ef\")))"},
        {"div[contenteditable](a[href=o](div(\"ab\") div(\"cd\")) \"efg\")", "\"cd\"@0", "div@2",
         "link u",
         "div[contenteditable=\"\"](div(a[href=o](\"ab\")) div(a[href=u](\"cd\")) "
         "a[href=u](\"efg\"))"},
        {"div[contenteditable](a[href=o](div(\"ab\") div(\"cd\")) \"efg\")", "\"cd\"@0",
         "\"efg\"@3", "link u",
         "div[contenteditable=\"\"](div(a[href=o](\"ab\")) div(a[href=u](\"cd\")) "
         "a[href=u](\"efg\"))"},
        // An end after a link's content, ending in an island: the island goes with what it ends.
        {"div[contenteditable](a[href=o](\"ab\" span(\" e\" span[contenteditable=false](\"fg\"))))",
         "a@1", "a@2", "link u",
         "div[contenteditable=\"\"](a[href=o](\"ab\") a[href=u](span(\" e\" "
         "span[contenteditable=false](\"fg\"))))"},
        {"div[contenteditable](b(\"k\" span[contenteditable=false](\"l\")) a[href=o])", "\"k\"@0",
         "a@0", "link u",
         "div[contenteditable=\"\"](b(a[href=u](\"k\" span[contenteditable=false](\"l\"))))"},
        // An end between a pushed link's children goes with the child before it.
        {"div[contenteditable](a[href=o](i(\"ab\" \"cd\") span[contenteditable=false](\"jk\") "
         "\" l\"))",
         "i@1", "a@1", "link u",
         "div[contenteditable=\"\"](i(a[href=o](\"ab\") a[href=u](\"cd\")) "
         "a[href=o](span[contenteditable=false](\"jk\") \" l\"))"},
        // Ends at a link's edges, next to an island (the link is selected whole) or a link pushed
        // down too.
        {"div[contenteditable](span(a[href=o](span[contenteditable=false](\"ef\") \"g\") br) "
         "\"h\")",
         "a@0", "\"g\"@1", "link u",
         "div[contenteditable=\"\"](span(a[href=u](a[href=o](span[contenteditable=false](\"ef\") "
         "\"g\")) br) \"h\")"},
        {"div[contenteditable](p(a[href=o](span[contenteditable=false](\"i\") \"lm\") \"n\"))",
         "p@0", "a@0", "link u",
         "div[contenteditable=\"\"](p(a[href=o](span[contenteditable=false](\"i\") \"lm\") "
         "\"n\"))"},
        {"div[contenteditable](p a[href=o](a[href=o](\"f\" \"ghi\" \"j\")))", "a@0",
         "a(body.0.1.0)@2", "link u",
         "div[contenteditable=\"\"](p a[href=u](\"f\" \"ghi\") a[href=o](a[href=o](\"j\")))"},
        // From inside an empty link to just after it: nothing selected, nothing linked.
        {"div[contenteditable](i(a[href=o](i(a[href=o]) span(\"de\"))))", "a(body.0.0.0.0.0)@0",
         "a@1", "link u", "div[contenteditable=\"\"](i(i a[href=o](span(\"de\"))))"},
        // An end at a link's start, where an empty link comes first: kept past the empty link.
        {"div[contenteditable](br br a[href=o](a[href=o] span[contenteditable=false](\"cd\") "
         "\"efg\"))",
         "br@0", "a@0", "link u",
         "div[contenteditable=\"\"](a[href=u](br br) a[href=o](a[href=o] "
         "span[contenteditable=false](\"cd\") \"efg\"))"},
    });
}

// A link made over part of another is never made inside it: the old link's content outside the
// selection stays in copies of it, and the selection's content leaves it. A link whose whole
// content the selection holds goes inside the new one.
TEST(CreateLink, NoLinkIsMadeInsideAnother) {
    EditingTable::checkRows({
        {"div[contenteditable](p(a[href=o](\"abcd\")))", "\"abcd\"@1", "\"abcd\"@3", "link u",
         "div[contenteditable=\"\"](p(a[href=o](\"a\") a[href=u](\"bc\") a[href=o](\"d\")))"},
        // Formatting inside and around the old link stays where it was.
        {"div[contenteditable](p(a[href=o](b(\"abcd\"))))", "\"abcd\"@1", "\"abcd\"@3", "link u",
         "div[contenteditable=\"\"](p(b(a[href=o](\"a\") a[href=u](\"bc\") a[href=o](\"d\"))))"},
        {"div[contenteditable](p(b(a[href=o](\"abcd\"))))", "\"abcd\"@1", "\"abcd\"@3", "link u",
         "div[contenteditable=\"\"](p(b(a[href=o](\"a\") a[href=u](\"bc\") a[href=o](\"d\"))))"},
        {"div[contenteditable](p(a[href=o](b(\"ab\") i(\"cd\"))))", "\"ab\"@1", "\"cd\"@1",
         "link u",
         "div[contenteditable=\"\"](p(b(a[href=o](\"a\") a[href=u](\"b\")) i(a[href=u](\"c\") "
         "a[href=o](\"d\"))))"},
        {"div[contenteditable](p(a[href=o](b(i(u(\"abcd\"))))))", "\"abcd\"@1", "\"abcd\"@3",
         "link u",
         "div[contenteditable=\"\"](p(b(i(u(a[href=o](\"a\") a[href=u](\"bc\") "
         "a[href=o](\"d\"))))))"},
        // From the link's start to before its last character, where its paragraph goes on.
        {"div[contenteditable](p(a[href=o](\"abcd\") b(\"e\")))", "\"abcd\"@0", "\"abcd\"@3",
         "link u", "div[contenteditable=\"\"](p(a[href=u](\"abc\") a[href=o](\"d\") b(\"e\")))"},
        {"div[contenteditable](p(a[href=o](i(a[href=u](\"x\") \"y\"))))", "i@0", "i@1", "link u",
         "div[contenteditable=\"\"](p(i(a[href=u](a[href=u](\"x\")) a[href=o](\"y\"))))"},
        // An end inside an empty link, which goes with the push-down: beside it.
        {"div[contenteditable](h1(a[href=o](b(a[href=o] \"h\" \" i\") \"jk\")))",
         "a(body.0.0.0.0.0)@0", "b@2", "link u",
         "div[contenteditable=\"\"](h1(b(a[href=u](\"h\") a[href=o](\" i\")) a[href=o](\"jk\")))"},
        {"div[contenteditable](p(\"c\" a[href=o](a[href=o] \"d\")))", "p@1", "a(body.0.0.1.0)@0",
         "link u", "div[contenteditable=\"\"](p(\"c\" a[href=o](\"d\")))"},
        // From before the link into it, and from inside it past it.
        {"div[contenteditable](p(b(\"x\") a[href=o](i(\"abcd\"))))", "\"x\"@0", "\"abcd\"@2",
         "link u",
         "div[contenteditable=\"\"](p(b(a[href=u](\"x\")) i(a[href=u](\"ab\") "
         "a[href=o](\"cd\"))))"},
        {"div[contenteditable](p(\"x\" a[href=o](\"abcd\")))", "\"x\"@0", "\"abcd\"@2", "link u",
         "div[contenteditable=\"\"](p(a[href=u](\"x\" \"ab\") a[href=o](\"cd\")))"},
        {"div[contenteditable](p(a[href=o](\"abcd\") \"ef\"))", "\"abcd\"@2", "\"ef\"@1", "link u",
         "div[contenteditable=\"\"](p(a[href=o](\"ab\") a[href=u](\"cd\" \"e\") \"f\"))"},
        // An island at an end stays whole in the old link, on the side not selected.
        {"div[contenteditable](p(a[href=o](\"ab\" span[contenteditable=false](\"cd\") \"ef\")))",
         "\"ab\"@1", "\"cd\"@1", "link u",
         "div[contenteditable=\"\"](p(a[href=o](\"a\") a[href=u](\"b\") "
         "a[href=o](span[contenteditable=false](\"cd\") \"ef\")))"},
        {"div[contenteditable](p(a[href=o](\"ab\" span[contenteditable=false](\"cd\") \"ef\")))",
         "\"cd\"@1", "\"ef\"@1", "link u",
         "div[contenteditable=\"\"](p(a[href=o](\"ab\" span[contenteditable=false](\"cd\")) "
         "a[href=u](\"e\") a[href=o](\"f\")))"},
        // A whole old link goes inside the new one, also when the range starts or ends at the
        // edges of its text.
        {"div[contenteditable](p(\"x\" a[href=o](\"ab\") \"y\"))", "\"x\"@0", "\"y\"@1", "link u",
         "div[contenteditable=\"\"](p(a[href=u](\"x\" a[href=o](\"ab\") \"y\")))"},
        {"div[contenteditable](p(a[href=o](\"ab\") \"y\"))", "\"ab\"@0", "\"y\"@1", "link u",
         "div[contenteditable=\"\"](p(a[href=u](a[href=o](\"ab\") \"y\")))"},
        {"div[contenteditable](p(a[href=o](\"abcd\")))", "\"abcd\"@0", "\"abcd\"@4", "link u",
         "div[contenteditable=\"\"](p(a[href=u](a[href=o](\"abcd\"))))"},
        // Links nested in the document: each one partly selected is pushed down.
        {"div[contenteditable](p(a[href=o](\"ab\" a[href=v](\"cd\"))))", "\"ab\"@1", "\"cd\"@1",
         "link u",
         "div[contenteditable=\"\"](p(a[href=o](\"a\") a[href=u](\"b\" \"c\") "
         "a[href=o](a[href=v](\"d\"))))"},
        // They stay nested as they were, also with an end at a br or an image: beside it.
        {"div[contenteditable](p(a[href=o](\"ij\" a[href=v](\"xy\" br \"S\"))))", "\"xy\"@1",
         "br@0", "link u",
         "div[contenteditable=\"\"](p(a[href=o](\"ij\" a[href=v](\"x\")) a[href=u](\"y\") "
         "a[href=o](a[href=v](br \"S\"))))"},
        {"div[contenteditable](p(a[href=o](\"ij\" a[href=v](\"xy\" img[src=i] \"S\"))))", "img@1",
         "\"S\"@1", "link u",
         "div[contenteditable=\"\"](p(a[href=o](\"ij\" a[href=v](\"xy\" img[src=i])) "
         "a[href=u](\"S\")))"},
        // An end at the edge of a third link inside them: what is not selected keeps its order of
        // links, the innermost one too.
        {"div[contenteditable](div(a[href=o](a[href=v](\"jk\" a[href=w](\"56\") \"z\"))) "
         "p(\"x\"))",
         "\"56\"@2", "\"x\"@1", "link u",
         "div[contenteditable=\"\"](div(a[href=o](a[href=v](\"jk\" a[href=w](\"56\"))) "
         "a[href=u](\"z\")) p(a[href=u](\"x\")))"},
        {"div[contenteditable](p(a[href=o](a[href=v](b(\"wx\" a[href=w](\"ab\"))))) p(\"cd\"))",
         "\"ab\"@2", "\"cd\"@1", "link u",
         "div[contenteditable=\"\"](p(a[href=o](a[href=v](b(\"wx\" a[href=w](\"ab\"))))) "
         "p(a[href=u](\"c\") \"d\"))"},
        {"div[contenteditable](p(\"x\") p(a[href=o](a[href=v](a[href=w](\"ab\") \"wx\"))))",
         "\"x\"@0", "\"ab\"@0", "link u",
         "div[contenteditable=\"\"](p(a[href=u](\"x\")) "
         "p(a[href=o](a[href=v](a[href=w](\"ab\") \"wx\"))))"},
    });
}

// A link made at a caret inside another goes between two copies of it, or beside it at its
// edges: never inside it.
TEST(CreateLink, NoLinkIsMadeInsideAnotherAtACaret) {
    EditingTable::checkRows({
        {"div[contenteditable](p(a[href=o](\"abcd\")))", "\"abcd\"@2", nullptr, "link u",
         "div[contenteditable=\"\"](p(a[href=o](\"ab\") a[href=u](\"u\") a[href=o](\"cd\")))"},
        // At the link's edges, in its text or at its own places: beside it.
        {"div[contenteditable](p(\"x\" a[href=o](\"abcd\") \"y\"))", "\"abcd\"@0", nullptr,
         "link u",
         "div[contenteditable=\"\"](p(\"x\" a[href=u](\"u\") a[href=o](\"abcd\") \"y\"))"},
        {"div[contenteditable](p(\"x\" a[href=o](\"abcd\") \"y\"))", "a@1", nullptr, "link u",
         "div[contenteditable=\"\"](p(\"x\" a[href=o](\"abcd\") a[href=u](\"u\") \"y\"))"},
        // Formatting inside and around the old link stays around the content it held.
        {"div[contenteditable](p(a[href=o](b(\"abcd\"))))", "\"abcd\"@2", nullptr, "link u",
         "div[contenteditable=\"\"](p(b(a[href=o](\"ab\") a[href=u](\"u\") a[href=o](\"cd\"))))"},
        {"div[contenteditable](p(b(a[href=o](\"ab\" i(\"cd\")))))", "\"cd\"@1", nullptr, "link u",
         "div[contenteditable=\"\"](p(b(a[href=o](\"ab\") i(a[href=o](\"c\") a[href=u](\"u\") "
         "a[href=o](\"d\")))))"},
        // Links nested in the document: each is pushed down.
        {"div[contenteditable](p(a[href=o](\"ab\" a[href=v](\"cd\"))))", "\"cd\"@1", nullptr,
         "link u",
         "div[contenteditable=\"\"](p(a[href=o](\"ab\" a[href=v](\"c\")) a[href=u](\"u\") "
         "a[href=o](a[href=v](\"d\"))))"},
        // In an island of the link: before the island, which stays whole.
        {"div[contenteditable](p(a[href=o](\"ab\" span[contenteditable=false](\"cd\") \"ef\")))",
         "\"cd\"@1", nullptr, "link u",
         "div[contenteditable=\"\"](p(a[href=o](\"ab\") a[href=u](\"u\") "
         "a[href=o](span[contenteditable=false](\"cd\") \"ef\")))"},
        {"div[contenteditable](p(a[href=o](\"ab\" br \"cd\")))", "br@0", nullptr, "link u",
         "div[contenteditable=\"\"](p(a[href=o](\"ab\") a[href=u](\"u\") a[href=o](br \"cd\")))"},
        {"div[contenteditable](a[href=o](p(\"ab\") p(\"cd\")))", "\"cd\"@1", nullptr, "link u",
         "div[contenteditable=\"\"](p(a[href=o](\"ab\")) p(a[href=o](\"c\") a[href=u](\"u\") "
         "a[href=o](\"d\")))"},
        // A link that holds nothing is passed by; one the user may not edit stays around.
        {"div[contenteditable](p(a[href=o]))", "a@0", nullptr, "link u",
         "div[contenteditable=\"\"](p(a[href=u](\"u\") a[href=o]))"},
        {"a[href=o](div[contenteditable](p(\"ab\")))", "\"ab\"@1", nullptr, "link u",
         "a[href=o](div[contenteditable=\"\"](p(\"a\" a[href=u](\"u\") \"b\")))"},
    });
}

TEST(KeptPlaces, FormatBlockFormatsExactlyTheSelectedParagraphs) {
    EditingTable::checkRows({
        {"div[contenteditable](\"cd\" br \"ef\" p(\"gh\"))", "\"cd\"@0", "div@3", "format h1",
         "div[contenteditable=\"\"](h1(\"cd\" br) h1(\"ef\" br) p(\"gh\"))"},
        {"div[contenteditable](\"cd\" br \"ef\" p(\"gh\"))", "\"cd\"@0", "\"ef\"@2", "format h1",
         "div[contenteditable=\"\"](h1(\"cd\" br) h1(\"ef\" br) p(\"gh\"))"},
        {"div[contenteditable](blockquote(p(\"ab\")) p(\"cd\"))", "blockquote@1", "\"cd\"@1",
         "format blockquote",
         "div[contenteditable=\"\"](blockquote(p(\"ab\")) blockquote(\"cd\" br))"},
        {"div[contenteditable](blockquote(p(\"ab\")) p(\"cd\"))", "blockquote@1", nullptr,
         "format blockquote",
         "div[contenteditable=\"\"](blockquote(p(\"ab\")) blockquote(\"cd\" br))"},
        {"div[contenteditable](blockquote(p(\"ab\")) p(\"cd\"))", "\"cd\"@0", nullptr,
         "format blockquote",
         "div[contenteditable=\"\"](blockquote(p(\"ab\")) blockquote(\"cd\" br))"},
        // A paragraph that starts with an island is formatted from its first editable stop.
        {"div[contenteditable](p(\"ab\") p(span[contenteditable=false](\"n\") \"o\") p(\"cd\"))",
         "\"ab\"@0", "\"cd\"@1", "format h1",
         "div[contenteditable=\"\"](h1(\"ab\" br) h1(span[contenteditable=false](\"n\") \"o\" br) "
         "h1(\"cd\" br))"},
        // The root's end stands for the last paragraph's end, not for the root (a div here).
        {"div[contenteditable](p(\"ab\") p(\"cd\" b(\"ef\")))", "\"ab\"@0", "div@2", "format div",
         "div[contenteditable=\"\"](div(\"ab\" br) div(\"cd\" b(\"ef\") br))"},
        // Moving a paragraph leaves the empty item after it.
        {"div[contenteditable](ol(li(\"ab\" br \"cd\") li li(\"ef\")))", "\"ab\"@0", "ol@2",
         "format ul",
         "div[contenteditable=\"\"](ol(li(ul(\"ab\" br) ul(\"cd\" br)) ul(br) li li(\"ef\")))"},
        {"div[contenteditable](ol(li(\"ab\" br \"cd\") li li(\"ef\")))", "\"cd\"@0", nullptr,
         "format ul", "div[contenteditable=\"\"](ol(li(\"ab\" br ul(\"cd\" br)) li li(\"ef\")))"},
        // A place after an island stands for the stop after it, in the island's paragraph.
        {"div[contenteditable](\"c\" address(span[contenteditable=false](\"d\") b))", "b@0",
         "div@2", "format div",
         "div[contenteditable=\"\"](\"c\" div(span[contenteditable=false](\"d\") br))"},
        {"div[contenteditable](pre(\"de\") span[contenteditable=false](\"j\"))", "div@2", nullptr,
         "format div", nullptr},
        // The walk goes on from the start of the next paragraph taken before each move.
        {"div[contenteditable](pre(span[contenteditable=false](\"b\") \"ef\") "
         "address(span[contenteditable=false](\"i\") \"mn\") p(\"w\"))",
         "\"ef\"@0", "\"w\"@1", "format ul",
         "div[contenteditable=\"\"](ul(span[contenteditable=false](\"b\") \"ef\" br) "
         "ul(span[contenteditable=false](\"i\") \"mn\" br) ul(\"w\" br))"},
        // Nor the br after the block it leaves.
        {"div[contenteditable](p(br \"e\") br dl(dt dd(\"fg\")))", "\"e\"@0", nullptr, "format h2",
         "div[contenteditable=\"\"](p(br h2(\"e\" br)) br dl(dt dd(\"fg\")))"},
        {"div[contenteditable](p(br \"e\") br dl(dt dd(\"fg\")))", "p@0", "dl@1", "format h2",
         "div[contenteditable=\"\"](p(h2(br) h2(\"e\" br)) h2(br) dl(h2(br) dt dd(\"fg\")))"},
        // A caret after a block's content, past an island: its caret stop's paragraph.
        {"div[contenteditable](dl(dt dd(i pre(\"lmn\" span[contenteditable=false](\"qr\")))))",
         "dd@2", nullptr, "format dd",
         "div[contenteditable=\"\"](dl(dt dd(i dd(\"lmn\" span[contenteditable=false](\"qr\") "
         "br))))"},
    });
}

} // namespace
