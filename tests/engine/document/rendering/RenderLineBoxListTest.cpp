// Line box lists: extract, attach and remove; dirtying after a child change; painting by phase
// with print truncation and collected outlines; hit testing line by line; the inline box
// defaults.
#include "tests/support/RenderFixture.h"

#include "document/rendering/HitTestResult.h"
#include "document/rendering/RenderLineBoxList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tessaron;
using RenderFixture::Scene;

std::vector<InlineFlowBox*> linesOf(const RenderLineBoxList& list) {
    std::vector<InlineFlowBox*> lines;
    for (InlineFlowBox* box = list.firstLineBox(); box; box = box->nextLineBox())
        lines.push_back(box);
    return lines;
}

// A block in the view with three lines of height 10 at 0, 10 and 20.
struct ThreeLines {
    Scene scene;
    RenderBlock* block;
    RootInlineBox* line[3];

    ThreeLines() {
        block = scene.forElement<RenderBlock>("div");
        scene.view()->addChild(block);
        block->setFrameRect(IntRect(0, 0, 100, 30));
        for (int i = 0; i < 3; ++i)
            line[i] = scene.addLine(block, i * 10, i * 10 + 10);
        block->setLayoutDone();
    }
    RenderLineBoxList& lines() { return *block->lineBoxes(); }

    // Gives the block a text child whose one run lies on the second line.
    void addRunOnSecondLine() {
        text = scene.make<RenderText>(scene.document(), String("abc"));
        block->addChild(text);
        run = new (scene.arena()) InlineTextBox(text);
        text->addTextBox(run);
        line[1]->addToLine(run);
    }
    RenderText* text = nullptr;
    InlineTextBox* run = nullptr;
};

TEST(RenderLineBoxList, ExtractAttachAndRemove) {
    ThreeLines t;
    auto [a, b, c] = t.line;
    t.lines().extractLineBox(b);
    EXPECT_EQ(linesOf(t.lines()), (std::vector<InlineFlowBox*>{a}));
    EXPECT_EQ(t.lines().lastLineBox(), a);
    EXPECT_EQ(a->nextLineBox(), nullptr);
    EXPECT_TRUE(b->extracted() && c->extracted());
    EXPECT_FALSE(a->extracted());

    t.lines().extractLineBox(a);
    EXPECT_FALSE(t.lines().firstLineBox() || t.lines().lastLineBox());
    t.lines().attachLineBox(a);
    t.lines().attachLineBox(b);
    EXPECT_EQ(linesOf(t.lines()), (std::vector<InlineFlowBox*>{a, b, c}));
    EXPECT_EQ(t.lines().lastLineBox(), c);
    EXPECT_FALSE(a->extracted() || b->extracted() || c->extracted());

    t.lines().removeLineBox(b);
    EXPECT_EQ(linesOf(t.lines()), (std::vector<InlineFlowBox*>{a, c}));
    EXPECT_EQ(c->prevLineBox(), a);
    t.lines().removeLineBox(a);
    t.lines().removeLineBox(c);
    EXPECT_FALSE(t.lines().firstLineBox() || t.lines().lastLineBox());
    for (InlineFlowBox* box : {a, b, c})
        box->destroy(t.scene.arena());
}

TEST(RenderLineBoxList, DeletingLinesFreesEveryBox) {
    ThreeLines t;
    t.addRunOnSecondLine();
    int live = t.scene.arena()->liveBlocks();
    t.lines().deleteLineBoxTree(t.scene.arena());
    EXPECT_EQ(t.scene.arena()->liveBlocks(), live - 4);
    EXPECT_FALSE(t.lines().firstLineBox() || t.lines().lastLineBox());
    EXPECT_EQ(t.text->firstTextBox(), nullptr);
}

// Deleting the line boxes frees the list's own boxes and nothing on their lines (what the tree
// deletion above also takes); an empty list has nothing to free.
TEST(RenderLineBoxList, DeletingLineBoxesFreesOnlyTheListsBoxes) {
    ThreeLines t;
    t.addRunOnSecondLine();
    int live = t.scene.arena()->liveBlocks();
    t.lines().deleteLineBoxes(t.scene.arena());
    EXPECT_EQ(t.scene.arena()->liveBlocks(), live - 3);
    EXPECT_FALSE(t.lines().firstLineBox() || t.lines().lastLineBox());
    EXPECT_EQ(t.text->firstTextBox(), t.run);

    t.lines().deleteLineBoxes(t.scene.arena());
    EXPECT_EQ(t.scene.arena()->liveBlocks(), live - 3);
    t.text->removeTextBox(t.run);
    t.run->destroy(t.scene.arena());
}

// Dirtying the line boxes marks every line and what lies on it; an empty list is left alone.
TEST(RenderLineBoxList, DirtyingTheLineBoxesMarksEveryLineAndItsBoxes) {
    ThreeLines t;
    auto* span = t.scene.forElement<RenderInline>("span");
    t.block->addChild(span);
    auto* box = new (t.scene.arena()) InlineFlowBox(span);
    t.line[2]->addToLine(box);
    span->lineBoxes()->appendLineBox(box);
    for (RootInlineBox* line : t.line)
        line->markDirty(false);
    box->markDirty(false);

    span->lineBoxes()->dirtyLineBoxes();
    EXPECT_TRUE(box->isDirty());
    EXPECT_FALSE(t.line[0]->isDirty() || t.line[1]->isDirty() || t.line[2]->isDirty());

    box->markDirty(false);
    t.lines().dirtyLineBoxes();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(t.line[i]->isDirty()) << "line " << i;
    EXPECT_TRUE(box->isDirty());

    RenderLineBoxList empty;
    empty.dirtyLineBoxes();
    EXPECT_FALSE(empty.firstLineBox());
}

TEST(RenderLineBoxList, DirtyingFindsTheLineOfThePreviousSibling) {
    struct Case {
        const char* name;
        int siblingLine; // -1: the changed child has no previous sibling on a line
        bool childIsBreak;
        bool dirty[3];
    } cases[] = {
        {"first child", -1, false, {true, false, false}},
        {"first child, a break", -1, true, {true, true, false}},
        {"after a sibling on the middle line", 1, false, {true, true, false}},
        {"a break after the middle line", 1, true, {true, true, true}},
        {"a break after the last line", 2, true, {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeLines t;
        t.block->setChildrenInline(true);
        auto* sibling = t.scene.forElement<RenderInline>("span");
        t.block->addChild(sibling);
        if (c.siblingLine >= 0) {
            auto* box = new (t.scene.arena()) InlineFlowBox(sibling);
            t.line[c.siblingLine]->addToLine(box);
            sibling->lineBoxes()->appendLineBox(box);
        }
        // A floating sibling between them is skipped.
        auto* floating = t.scene.anonymous<RenderBlock>();
        floating->setStyleFloat(1);
        t.block->addChild(floating);
        RenderObject* child =
            c.childIsBreak ? static_cast<RenderObject*>(t.scene.make<RenderBR>(t.scene.document()))
                           : t.scene.anonymous<RenderInline>();
        t.block->addChild(child);
        for (RootInlineBox* line : t.line)
            line->markDirty(false);
        t.block->setLayoutDone();

        t.lines().dirtyLinesFromChangedChild(t.block, child);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(t.line[i]->isDirty(), c.dirty[i]) << "line " << i;
    }
}

TEST(RenderLineBoxList, DirtyingIsSkippedOrPassedOn) {
    ThreeLines t;
    auto* child = t.scene.anonymous<RenderInline>();
    t.block->addChild(child);
    // A block that needs layout itself, or is no block flow, is redone whole.
    t.block->setNeedsLayout(true, false);
    t.lines().dirtyLinesFromChangedChild(t.block, child);
    EXPECT_FALSE(t.line[0]->isDirty());
    t.block->setLayoutDone();

    // An empty inline passes the change up to its parent's lines.
    auto* span = t.scene.forElement<RenderInline>("span");
    t.block->addChild(span);
    auto* inner = t.scene.anonymous<RenderInline>();
    span->addChild(inner);
    t.block->setLayoutDone();
    span->lineBoxes()->dirtyLinesFromChangedChild(span, inner);
    EXPECT_TRUE(t.line[0]->isDirty());
}

TEST(RenderLineBoxList, PaintsInItsPhasesWhereTheRectangleReaches) {
    ThreeLines t;
    PaintInfo info;
    info.rect = IntRect(0, 12, 100, 5);
    struct Case {
        PaintPhase phase;
        bool paints;
    } cases[] = {{PaintPhaseBlockBackground, false},
                 {PaintPhaseForeground, true},
                 {PaintPhaseOutline, true},
                 {PaintPhaseSelection, true},
                 {PaintPhaseCollapsedTableBorders, false},
                 {PaintPhaseMask, true}};
    int expected = 0;
    for (const Case& c : cases) {
        info.phase = c.phase;
        t.lines().paint(t.block, info, 0, 0);
        expected += c.paints;
        EXPECT_EQ(t.line[1]->paintCount(), expected) << c.phase;
        EXPECT_EQ(t.line[0]->paintCount() + t.line[2]->paintCount(), 0);
    }
    // An outline of 3 reaches the rectangle [12, 17) from the line above (bottom 13), not from
    // the one below (top 17); nothing paints when the run misses the rectangle.
    info.phase = PaintPhaseForeground;
    t.block->setMaximalOutlineSize(3);
    t.lines().paint(t.block, info, 0, 0);
    EXPECT_EQ(t.line[0]->paintCount(), 1);
    EXPECT_EQ(t.line[2]->paintCount(), 0);
    info.rect = IntRect(0, 40, 100, 5);
    t.lines().paint(t.block, info, 0, 0);
    EXPECT_EQ(t.line[1]->paintCount(), expected + 1);

    RenderLineBoxList empty;
    empty.paint(t.block, info, 0, 0);
}

TEST(RenderLineBoxList, OutlinesOfInlinesAreDrawnOncePerPaint) {
    ThreeLines t;
    auto* span = t.scene.forElement<RenderInline>("span");
    span->setHasOutline(true);
    t.block->addChild(span);
    for (RootInlineBox* line : t.line) {
        auto* box = new (t.scene.arena()) InlineFlowBox(span);
        line->addToLine(box);
        span->lineBoxes()->appendLineBox(box);
    }
    PaintInfo info;
    info.rect = IntRect(0, 0, 100, 30);
    for (PaintPhase phase : {PaintPhaseForeground, PaintPhaseOutline, PaintPhaseChildOutlines,
                             PaintPhaseSelfOutline}) {
        info.phase = phase;
        t.lines().paint(t.block, info, 0, 0);
    }
    EXPECT_EQ(span->outlinePaints(), 3);
    EXPECT_EQ(info.outlineObjects, nullptr);
}

TEST(RenderLineBoxList, PrintingStopsAtTheFirstLineBelowTheTruncationPoint) {
    // Page of height 100 from 0; lines of height 60 at 0, 60 and 120 (ty 0). The line at 60
    // crosses the page bottom: above the truncation point it becomes the best break and still
    // paints; at or below it painting stops there, while the lines above it paint.
    struct Case {
        int lineHeight, truncatedAt;
        int best;
        int painted[3];
    } cases[] = {
        {60, 200, 60, {1, 1, 1}},
        {60, 60, 0, {1, 0, 0}},
        // A line taller than the page is never a break.
        {150, 100, 0, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        Scene scene;
        auto* block = scene.forElement<RenderBlock>("div");
        scene.view()->addChild(block);
        block->setFrameRect(IntRect(0, 0, 100, 3 * c.lineHeight));
        RootInlineBox* lines[3];
        for (int i = 0; i < 3; ++i)
            lines[i] = scene.addLine(block, i * c.lineHeight, (i + 1) * c.lineHeight);
        scene.view()->setPrintRect(IntRect(0, 0, 100, 100));
        scene.view()->setTruncatedAt(c.truncatedAt);
        PaintInfo info;
        info.rect = IntRect(0, 0, 100, 1000);
        block->lineBoxes()->paint(block, info, 0, 0);
        EXPECT_EQ(scene.view()->bestTruncatedAt(), c.best) << c.lineHeight << " " << c.truncatedAt;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lines[i]->paintCount(), c.painted[i]) << "line " << i;
    }
}

TEST(RenderLineBoxList, HitTestsWalkTheLinesFromLastToFirst) {
    ThreeLines t;
    HitTestRequest request;
    auto hit = [&](int y, HitTestAction action = HitTestForeground) {
        HitTestResult result(IntPoint(5, y));
        bool inside = t.lines().hitTest(t.block, request, result, 5, y, 0, 0, action);
        return std::pair(inside, result.localPoint());
    };
    for (RootInlineBox* line : t.line)
        line->setWidth(100);
    for (int y : {-1, 30, 45}) {
        EXPECT_FALSE(hit(y).first) << y;
    }
    EXPECT_EQ(t.line[0]->hitTestCount() + t.line[1]->hitTestCount() + t.line[2]->hitTestCount(), 0);
    EXPECT_FALSE(hit(15, HitTestFloat).first);

    auto [inside, local] = hit(15);
    EXPECT_TRUE(inside);
    EXPECT_EQ(local, IntPoint(5, 15));
    EXPECT_EQ(t.line[1]->hitTestCount(), 1);
    EXPECT_EQ(t.line[0]->hitTestCount() + t.line[2]->hitTestCount(), 0);

    // Overlapping lines: the later one answers first.
    t.line[2]->setVerticalOverflow(5, 30);
    t.line[2]->setY(5);
    t.line[2]->setHeight(25);
    EXPECT_TRUE(hit(12).first);
    EXPECT_EQ(t.line[2]->hitTestCount(), 1);
    EXPECT_EQ(t.line[1]->hitTestCount(), 1);
}

TEST(InlineBox, Defaults) {
    Scene scene;
    auto* text = scene.make<RenderText>(scene.document(), String("x"));
    auto* a = new (scene.arena()) InlineTextBox(text);
    auto* b = new (scene.arena()) InlineTextBox(text);
    a->setNextOnLine(b);
    a->setX(3);
    a->setY(4);
    a->setWidth(10);
    a->setHeight(6);
    InlineBox* base = a;
    EXPECT_FALSE(base->isLineBreak() || base->isInlineBox() || base->isInlineFlowBox() ||
                 base->isRootInlineBox());
    EXPECT_TRUE(base->isLeaf());
    EXPECT_EQ(base->topOverflow(), 4);
    EXPECT_EQ(base->bottomOverflow(), 10);
    EXPECT_EQ(base->leftOverflow(), 3);
    EXPECT_EQ(base->rightOverflow(), 13);
    base->setConstructed();
    EXPECT_TRUE(a->isConstructed() && b->isConstructed());
    base->clearTruncation();
    a->destroy(scene.arena());
    b->destroy(scene.arena());
    text->destroy();
}

} // namespace
