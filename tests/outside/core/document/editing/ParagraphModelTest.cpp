// The render-less paragraph model the paragraph-level editing commands run on: caret positions,
// paragraph and block ends, steps with the editable boundary, upstream and downstream, plain text.
#include "core/document/dom/Range.h"
#include "tests/support/ParagraphEditing.h"

#include <gtest/gtest.h>

namespace {

using namespace Tessaron;
using namespace ParagraphEditing;

TEST(ParagraphModel, CaretPositionsAndParagraphs) {
    struct Case {
        const char* fixture;
        const char* positions;
    };
    const Case cases[] = {
        {"div(\"ab\" b(\"c\") br \"d\")", "\"ab\"@0 \"ab\"@1 \"c\"@0 \"c\"@1 | \"d\"@0 \"d\"@1"},
        // A br closing a block opens no empty paragraph; two brs in a row do.
        {"div(p(\"a\" br) p(\"b\" br br))", "\"a\"@0 \"a\"@1 | \"b\"@0 \"b\"@1 | br@0"},
        // Empty blocks hold one position; text after a block is a paragraph of its own.
        {"div(p p(br) div(p(\"x\") \"y\"))", "p@0 | br@0 | \"x\"@0 \"x\"@1 | \"y\"@0 \"y\"@1"},
        // No position inside a surrogate pair; comments are not content.
        {"p(\"a\xF0\x9F\x98\x80\" !\"note\")", "\"a😀\"@0 \"a😀\"@1 \"a😀\"@3"},
        {"div(ul(li(\"one\") li) h1(i(\"t\")))",
         "\"one\"@0 \"one\"@1 \"one\"@2 \"one\"@3 | li@0 | \"t\"@0 \"t\"@1"},
        // An image is one unit, with a stop before and after it; a rule is a paragraph of its own;
        // what a form control holds is none of the paragraph's.
        {"div(p(\"a\" img) p(img) hr p(b(img) button(\"x\") \"y\"))",
         "\"a\"@0 img@0 img@1 | img@0 img@1 | hr@0 hr@1 | img@0 button@0 \"y\"@0 \"y\"@1"},
    };
    for (const Case& c : cases) {
        RefPtr<Document> document = DOMFixture::makeDocument(c.fixture);
        ASSERT_TRUE(document) << c.fixture;
        EXPECT_EQ(caretPositions(document.get()), c.positions) << c.fixture;
    }
}

TEST(ParagraphModel, PositionsBetweenCaretPositionsStandForTheNextOne) {
    EditingFrame f("div#r(p#a(\"ab\") p#b(b(\"cd\")))");
    Element* r = DOMFixture::byId(f.document(), "r");
    Element* b = DOMFixture::byId(f.document(), "b");
    EXPECT_EQ(describe(canonicalPosition(Position(r, 1)).deepEquivalent()), "\"cd\"@0");
    EXPECT_EQ(describe(canonicalPosition(Position(b, 0)).deepEquivalent()), "\"cd\"@0");
    EXPECT_EQ(describe(canonicalPosition(Position(r, 2)).deepEquivalent()), "\"cd\"@2");
    EXPECT_TRUE(canonicalPosition(Position(Text::create(f.document(), "x"), 0)).isNull());

    VisiblePosition middle(f.at("ab", 1));
    EXPECT_EQ(describe(startOfParagraph(middle).deepEquivalent()), "\"ab\"@0");
    EXPECT_EQ(describe(endOfParagraph(middle).deepEquivalent()), "\"ab\"@2");
    EXPECT_EQ(describe(endOfParagraph(middle).next().deepEquivalent()), "\"cd\"@0");
    EXPECT_EQ(describe(VisiblePosition(f.at("cd", 0)).previous().deepEquivalent()), "\"ab\"@2");
    EXPECT_TRUE(isStartOfParagraph(VisiblePosition(f.at("cd", 0))));
    EXPECT_FALSE(isStartOfParagraph(middle));
    EXPECT_EQ(enclosingBlockFlowElement(middle), DOMFixture::byId(f.document(), "a"));
    EXPECT_EQ(describe(startOfBlock(VisiblePosition(f.at("cd", 1))).deepEquivalent()), "\"cd\"@0");
}

TEST(ParagraphModel, AnIslandsStopsStandForThePlacesBesideIt) {
    EditingFrame f("div[contenteditable](p(\"ab\" span[contenteditable=false](\"cd\")) "
                   "p(span[contenteditable=false](\"ef\") \"g\"))");
    Element* root = f.document()->documentElement();
    Node* first = root->firstChild();
    Node* second = root->lastChild();
    auto stop = [](const Position& place) {
        return describe(canonicalPosition(place).deepEquivalent());
    };
    auto kept = [](const Position& place) {
        VisiblePosition position = caretStopAt(place);
        return position.isNull() ? std::string("none") : describe(position.deepEquivalent());
    };
    // Before the island and after it, at a paragraph's end and at its start.
    EXPECT_EQ(stop(f.at("ab", 2)), "\"cd\"@0");
    EXPECT_EQ(stop(Position(first, 2)), "\"cd\"@2");
    EXPECT_EQ(stop(Position(second, 0)), "\"ef\"@0");
    EXPECT_EQ(kept(f.at("ab", 2)), "p@1");
    EXPECT_EQ(kept(Position(first, 2)), "p@2");
    EXPECT_EQ(kept(Position(second, 0)), "p@0");
    EXPECT_EQ(kept(f.at("g", 0)), "\"g\"@0");
    EXPECT_EQ(kept(Position(root, 2)), "\"g\"@1");

    // After the root's last stop: its own line break, or nothing, stands for the place; a br or
    // an island after it does not.
    EditingFrame g("div[contenteditable](p(br))");
    EXPECT_EQ(kept(Position(g.document()->documentElement(), 1)), "br@0");
    EditingFrame h("div[contenteditable](\"ab\" br)");
    EXPECT_EQ(kept(Position(h.document()->documentElement(), 2)), "none");
    EditingFrame i("div[contenteditable](\"ab\" span[contenteditable=false])");
    EXPECT_EQ(kept(Position(i.document()->documentElement(), 2)), "none");
}

TEST(ParagraphModel, StepsStayInEditableContentWhenAsked) {
    EditingFrame f("body(p(\"out\") div[contenteditable](p(\"in\")) p(\"after\"))");
    VisiblePosition first(f.at("in", 0));
    EXPECT_TRUE(first.previous(true).isNull());
    EXPECT_EQ(describe(first.previous(false).deepEquivalent()), "\"out\"@3");
    VisiblePosition last(f.at("in", 2));
    EXPECT_TRUE(last.next(true).isNull());
    EXPECT_EQ(describe(last.next().deepEquivalent()), "\"after\"@0");
    EXPECT_TRUE(VisiblePosition(f.at("after", 5)).next().isNull());
}

TEST(ParagraphModel, UpstreamAndDownstreamLeaveInlineWrappersOnly) {
    EditingFrame f("div[contenteditable](p(b(i(\"ab\")) \"cd\" br))");
    EXPECT_EQ(describe(f.at("ab", 0).upstream()), "p@0");
    EXPECT_EQ(describe(f.at("ab", 2).downstream()), "p@1");
    EXPECT_EQ(describe(f.at("ab", 1).upstream()), "\"ab\"@1");
    EXPECT_EQ(describe(f.at("cd", 2).downstream()), "p@2");
    // The editable root is never left.
    EditingFrame g("div[contenteditable](\"x\")");
    EXPECT_EQ(describe(g.at("x", 0).upstream()), "div@0");
}

TEST(ParagraphModel, PlainTextBreaksLinesAtBrAndBetweenBlocks) {
    EditingFrame f("div(p(\"ab\" b(\"cd\")) p(\"ef\" br \"gh\") \"ij\")");
    RefPtr<Range> range = Range::create(f.document(), f.at("ab", 1), f.at("ij", 1));
    EXPECT_EQ(DOMFixture::utf8(plainText(range.get())), "bcd\nef\ngh\ni");
    RefPtr<Range> inside = Range::create(f.document(), f.at("cd", 0), f.at("cd", 1));
    EXPECT_EQ(DOMFixture::utf8(plainText(inside.get())), "c");
    EXPECT_TRUE(
        plainText(Range::create(f.document(), f.at("cd", 1), f.at("cd", 1)).get()).isEmpty());
}

TEST(ParagraphModel, RangeCopiesKeepTheElementsAroundTheEnds) {
    EditingFrame f("div(p(\"ab\" b(\"cd\")) p(i(\"ef\")))");
    RefPtr<Range> range = Range::create(f.document(), f.at("ab", 1), f.at("ef", 1));
    EXPECT_EQ(DOMFixture::serialize(range->cloneContents().get()),
              "p(\"b\" b(\"cd\")) p(i(\"e\"))");
}

TEST(ParagraphModel, ValidBlockTags) {
    for (const char* tag : {"address", "blockquote", "dd", "div", "dl", "dt", "h1", "h2", "h3",
                            "h4", "h5", "h6", "li", "ol", "p", "pre", "ul"})
        EXPECT_TRUE(validBlockTag(tag)) << tag;
    for (const char* tag : {"span", "H1", "table", "", "h7", "body"})
        EXPECT_FALSE(validBlockTag(tag)) << tag;
}

} // namespace
