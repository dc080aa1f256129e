// The render child list: links kept by append, insert and remove, with the layer, visibility,
// line, layout and accessibility bookkeeping each change makes; leftover children destroyed.
#include "tests/support/RenderFixture.h"

#include "core/document/rendering/AXObjectCache.h"
#include "core/document/rendering/RenderLayer.h"
#include "document/rendering/RenderObjectChildList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Tessaron;
using RenderFixture::Scene;

// Follows the forward links alone, so a wrong previousSibling or lastChild does not show in the
// result; the tests check those links separately.
std::vector<RenderObject*> childrenOf(RenderObject* owner) {
    std::vector<RenderObject*> children;
    for (RenderObject* child = owner->firstChild(); child; child = child->nextSibling())
        children.push_back(child);
    return children;
}

// A block where the selection starts or ends.
struct SelectionEnd : RenderBlock {
    using RenderBlock::RenderBlock;
    // Answering true sends a removal down the path that clears the view's selection: one test
    // expects one clear, and the test with a detached view expects none.
    bool isSelectionBorder() const override { return true; }
};

// Every renderer of the tree is laid out, and no relayout is pending.
void layOutAll(RenderObject* root) {
    root->setLayoutDone();
    for (RenderObject* child = root->firstChild(); child; child = child->nextSibling())
        layOutAll(child);
    // The list is reached through a free function and outlives a single change, so it is emptied
    // here. A later size of 1 then counts just what the next change scheduled. The recursive calls
    // empty it too, which does no harm.
    scheduledRelayouts().clear();
}

TEST(RenderObjectChildList, AppendInsertAndRemoveKeepTheLinks) {
    Scene scene;
    auto* owner = scene.anonymous<RenderBlock>();
    scene.view()->addChild(owner);
    auto* a = scene.anonymous<RenderBlock>();
    owner->addChild(a);
    EXPECT_EQ(owner->firstChild(), a);
    EXPECT_EQ(owner->lastChild(), a);
    EXPECT_EQ(a->parent(), owner);

    auto* b = scene.anonymous<RenderBlock>();
    auto* c = scene.anonymous<RenderBlock>();
    owner->addChild(c);
    // With a and c linked, b goes between two siblings, and first below goes in front of the head.
    // Together with the plain appends this covers the end, the middle and the start of the list.
    owner->addChild(b, c);
    auto* first = scene.anonymous<RenderBlock>();
    owner->addChild(first, a);
    EXPECT_EQ(childrenOf(owner), (std::vector<RenderObject*>{first, a, b, c}));
    EXPECT_EQ(c->previousSibling(), b);

    // Removal hands back the unlinked child and does not destroy it; b stays alive until the loop
    // at the end of the test.
    EXPECT_EQ(owner->children()->removeChildNode(owner, b), b);
    EXPECT_EQ(childrenOf(owner), (std::vector<RenderObject*>{first, a, c}));
    EXPECT_FALSE(b->parent() || b->previousSibling() || b->nextSibling());
    // The neighbours must be joined in both directions. childrenOf has already shown the forward
    // link, and the previousSibling check below covers the other one.
    EXPECT_EQ(a->nextSibling(), c);
    EXPECT_EQ(c->previousSibling(), a);

    // A child of another list is refused and nothing changes.
    EXPECT_EQ(scene.view()->children()->removeChildNode(scene.view(), a), nullptr);
    // The refused child keeps its real parent as well as its place among its siblings.
    EXPECT_EQ(a->parent(), owner);
    EXPECT_EQ(childrenOf(owner), (std::vector<RenderObject*>{first, a, c}));

    // Each pass takes out the current head, so the last one removes a sole child and has to reset
    // both ends of the list.
    for (RenderObject* child : {first, a, c})
        owner->children()->removeChildNode(owner, child);
    EXPECT_FALSE(owner->firstChild() || owner->lastChild());
    // Removed children belong to no list any more, so the test destroys them itself, b included.
    for (RenderObject* child : {first, a, b, c})
        child->destroy();
}

TEST(RenderObjectChildList, InsertBeforeRaisesOutOfAnonymousBlocksOrAppends) {
    Scene scene;
    auto* owner = scene.forElement<RenderBlock>("div");
    scene.view()->addChild(owner);
    auto* anonymousBlock = scene.anonymous<RenderBlock>();
    owner->addChild(anonymousBlock);
    auto* inside = scene.forElement<RenderInline>("span");
    anonymousBlock->addChild(inside);
    auto* last = scene.anonymous<RenderBlock>();
    owner->addChild(last);

    auto* child = scene.anonymous<RenderBlock>();
    // The owner is asked to insert before a grandchild. The place is found by climbing from inside
    // to its anonymous parent, whose own parent is the owner, so the new child lands in front of
    // anonymousBlock and not within it.
    owner->addChild(child, inside);
    EXPECT_EQ(childrenOf(owner), (std::vector<RenderObject*>{child, anonymousBlock, last}));
    EXPECT_EQ(childrenOf(anonymousBlock), (std::vector<RenderObject*>{inside}));

    // A before child under a non-anonymous block of another owner: linking it in front would
    // splice two lists together, so the child is appended.
    auto* other = scene.forElement<RenderBlock>("p");
    scene.view()->addChild(other);
    auto* foreign = scene.anonymous<RenderInline>();
    other->addChild(foreign);
    auto* appended = scene.anonymous<RenderBlock>();
    // Climbing from foreign stops at once, because its parent was made for an element and is not
    // anonymous; no ancestor that is a direct child of owner is found.
    owner->addChild(appended, foreign);
    EXPECT_EQ(owner->lastChild(), appended);
    EXPECT_EQ(childrenOf(other), (std::vector<RenderObject*>{foreign}));
    EXPECT_EQ(foreign->previousSibling(), nullptr);
    // A before child without any parent is no place either.
    auto* loose = scene.anonymous<RenderBlock>();
    auto* appendedToo = scene.anonymous<RenderBlock>();
    owner->addChild(appendedToo, loose);
    EXPECT_EQ(owner->lastChild(), appendedToo);
    // loose was never linked to a parent, so it has to be destroyed by hand.
    loose->destroy();
}

TEST(RenderObjectChildList, PositionedChildrenDirtyLinesOnlyWhenInserted) {
    Scene scene;
    auto* owner = scene.forElement<RenderBlock>("div");
    scene.view()->addChild(owner);
    owner->setChildrenInline(true);
    auto* text = scene.make<RenderText>(scene.document(), String("x"));
    owner->addChild(text);
    // The line box has to exist before the children are added, since its dirty flag is what tells
    // the cases apart.
    RootInlineBox* line = scene.addLine(owner, 0, 10);
    layOutAll(scene.view());

    auto* positioned = scene.anonymous<RenderBlock>();
    positioned->setStylePosition(RenderObject::AbsolutePosition);
    // Appended after the text, an absolutely positioned child leaves the existing line as it is.
    owner->addChild(positioned);
    EXPECT_FALSE(line->isDirty());

    auto* inserted = scene.anonymous<RenderBlock>();
    inserted->setStylePosition(RenderObject::AbsolutePosition);
    // The same kind of child put before the text does dirty the line, so the place of insertion
    // decides, not the style alone.
    owner->addChild(inserted, text);
    EXPECT_TRUE(line->isDirty());

    // Removal of a positioned child dirties them again; a floating one does not.
    line->markDirty(false);
    auto* floating = scene.anonymous<RenderBlock>();
    floating->setStyleFloat(1);
    // The floating child goes in at the very place where a positioned one has just dirtied the
    // line, so the style is the one difference.
    owner->addChild(floating, text);
    EXPECT_FALSE(line->isDirty());
    // This child left the line clean when it was appended, yet taking it out dirties the line:
    // adding and removing follow different rules.
    owner->removeChild(positioned);
    EXPECT_TRUE(line->isDirty());
    positioned->destroy();
}

TEST(RenderObjectChildList, LayoutMarkingWalksContainersUpToABoundary) {
    Scene scene;
    auto* outer = scene.forElement<RenderBlock>("div");
    scene.view()->addChild(outer);
    auto* owner = scene.forElement<RenderBlock>("div");
    outer->addChild(owner);
    // Adding the two blocks has already marked the tree and scheduled work. Without this reset the
    // checks below could pass on those old marks.
    layOutAll(scene.view());

    auto* child = scene.forElement<RenderBlock>("p");
    owner->addChild(child);
    // The new child needs layout for itself, while its ancestors get just the mark that some
    // normal child below them does.
    EXPECT_TRUE(child->selfNeedsLayout());
    EXPECT_TRUE(child->prefWidthsDirty());
    EXPECT_TRUE(owner->normalChildNeedsLayout());
    EXPECT_TRUE(outer->normalChildNeedsLayout());
    EXPECT_TRUE(scene.view()->normalChildNeedsLayout());
    // The walk marks each container on its way up and schedules once, at the place where it ends;
    // here that is the view.
    ASSERT_EQ(scheduledRelayouts().size(), 1u);
    EXPECT_EQ(scheduledRelayouts()[0], scene.view());

    // An overflow-clipping box of fixed width and height is a relayout boundary; a percentage
    // height or a table is not.
    struct Case {
        Length width, height;
        bool table, boundary;
    } cases[] = {
        {Length(100, Fixed), Length(50, Fixed), false, true},
        {Length(5000, Percent), Length(50, Fixed), false, true},
        {Length(100, Fixed), Length(5000, Percent), false, false},
        {Length(Auto), Length(50, Fixed), false, false},
        {Length(100, Fixed), Length(50, Fixed), true, false},
    };
    // The boxes pile up under outer from case to case, but each case starts from a tree that has
    // been laid out.
    for (const Case& c : cases) {
        RenderBlock* box =
            c.table ? scene.anonymous<RenderTable>() : scene.anonymous<RenderBlock>();
        outer->addChild(box);
        box->setHasOverflowClip(true);
        box->setStyleSize(c.width, c.height);
        // This must follow the addChild and style calls: adding the box marks outer and schedules
        // a relayout of its own, which would spoil the count of 1 and the check on outer.
        layOutAll(scene.view());
        box->addChild(scene.anonymous<RenderBlock>());
        ASSERT_EQ(scheduledRelayouts().size(), 1u);
        // In the first case, 100 by 50 fixed, the walk stops at the box: the box is scheduled and
        // outer stays unmarked. The last case has the same lengths on a table, so the walk goes
        // on, outer is marked and something other than the box is scheduled.
        EXPECT_EQ(scheduledRelayouts()[0] == box, c.boundary);
        EXPECT_EQ(outer->normalChildNeedsLayout(), !c.boundary);
    }
}

TEST(RenderObjectChildList, PositionedChildrenMarkTheirContainerAndMaybeTheirParent) {
    Scene scene;
    auto* positionedAncestor = scene.forElement<RenderBlock>("div");
    positionedAncestor->setStylePosition(RenderObject::RelativePosition);
    scene.view()->addChild(positionedAncestor);
    auto* parent = scene.forElement<RenderBlock>("div");
    positionedAncestor->addChild(parent);
    auto* child = scene.forElement<RenderBlock>("div");
    child->setStylePosition(RenderObject::AbsolutePosition);
    parent->addChild(child);
    // The containing block of an absolute child is its nearest positioned ancestor, not its
    // parent, so a layout mark climbs past parent unless a special rule includes it.
    EXPECT_EQ(child->container(), positionedAncestor);

    // The parent is marked when top is Static or when both offsets are Auto, as the child's
    // vertical place then depends on the parent's own flow. With top Auto and bottom fixed at 10,
    // the container alone settles the place and parent stays unmarked.
    struct Case {
        Length top, bottom;
        bool parentMarked;
    } cases[] = {
        {Length(Static), Length(10, Fixed), true},
        {Length(Auto), Length(Auto), true},
        {Length(Auto), Length(10, Fixed), false},
        {Length(10, Fixed), Length(Auto), false},
    };
    for (const Case& c : cases) {
        child->setStyleOffsets(c.top, c.bottom);
        // Clears the marks of the case before, so that the ones read below come from this
        // setNeedsLayout call.
        layOutAll(scene.view());
        child->setNeedsLayout(true);
        EXPECT_EQ(parent->normalChildNeedsLayout(), c.parentMarked);
        // The container is marked in each case, with the flag for positioned children and not the
        // one for normal children.
        EXPECT_TRUE(positionedAncestor->posChildNeedsLayout());
    }
}

TEST(RenderObjectChildList, UnrootedSubtreesAreNotMarkedAboveTheirTop) {
    Scene scene;
    auto* top = scene.anonymous<RenderBlock>();
    auto* middle = scene.anonymous<RenderBlock>();
    top->addChild(middle);
    layOutAll(top);
    middle->addChild(scene.anonymous<RenderBlock>());
    // The direct owner of the new child is marked, but the walk goes no further, since top does
    // not hang under a view. Nothing can be scheduled for such a tree either.
    EXPECT_TRUE(middle->normalChildNeedsLayout());
    EXPECT_FALSE(top->normalChildNeedsLayout());
    EXPECT_TRUE(scheduledRelayouts().isEmpty());
    top->destroy();
}

TEST(RenderObjectChildList, LayersAndVisibleContentFollowTheChildren) {
    Scene scene;
    scene.view()->createLayer();
    auto* hiddenOwner = scene.forElement<RenderBlock>("div");
    hiddenOwner->setVisibility(RenderObject::Hidden);
    scene.view()->addChild(hiddenOwner);
    RenderLayer* viewLayer = scene.view()->layer();

    auto* layered = scene.anonymous<RenderBlock>();
    layered->createLayer();
    auto* wrapper = scene.anonymous<RenderBlock>();
    // The layered block is added while the wrapper is still detached, so its layer finds its
    // parent layer when the wrapper joins the tree.
    wrapper->addChild(layered);
    hiddenOwner->addChild(wrapper);
    // Neither wrapper nor hiddenOwner has a layer, so the search for child layers goes down
    // through the wrapper, and the one for their parent goes up to the view.
    ASSERT_EQ(viewLayer->children().size(), 1u);
    EXPECT_EQ(viewLayer->children()[0], layered->layer());
    // The owner is hidden but the wrapper was not made so; adding it therefore raises the flag on
    // the enclosing layer.
    EXPECT_TRUE(viewLayer->hasVisibleContent());

    viewLayer->setHasVisibleContent(false);
    hiddenOwner->removeChild(wrapper);
    EXPECT_TRUE(viewLayer->children().isEmpty());
    // Removal does not decide by itself whether visible content is left; it asks the layer, once,
    // to work that out again.
    EXPECT_EQ(viewLayer->visibleContentStatusDirtied(), 1);
    wrapper->destroy();

    // A layer that newly needs layout asks for a full repaint.
    auto* again = scene.anonymous<RenderBlock>();
    again->createLayer();
    scene.view()->addChild(again);
    EXPECT_EQ(again->layer()->fullRepaints(), 1);
}

TEST(RenderObjectChildList, RemovalRenumbersTheListItemsAfterIt) {
    Scene scene;
    auto* list = scene.forElement<RenderBlock>("ol");
    scene.view()->addChild(list);
    std::vector<RenderListItem*> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(scene.forElement<RenderListItem>("li"));
        list->addChild(items.back());
    }
    EXPECT_EQ(items[3]->value(), 4);
    // The second of four items goes: the values 1, 3, 4 of the remaining ones become 1, 2, 3. The
    // call counts show that the item before the gap is not touched.
    list->removeChild(items[1]);
    EXPECT_EQ(items[0]->updateValueCalls(), 0);
    EXPECT_EQ(items[2]->updateValueCalls(), 1);
    EXPECT_EQ(items[3]->updateValueCalls(), 1);
    EXPECT_EQ(items[0]->value(), 1);
    EXPECT_EQ(items[2]->value(), 2);
    EXPECT_EQ(items[3]->value(), 3);
    items[1]->destroy();
}

TEST(RenderObjectChildList, RemovalWhileTheDocumentGoesTouchesNothingButTheLinks) {
    Scene scene;
    scene.view()->createLayer();
    auto* owner = scene.forElement<RenderBlock>("div");
    owner->setChildrenInline(true);
    owner->setVisibility(RenderObject::Hidden);
    scene.view()->addChild(owner);
    auto* before = scene.make<RenderText>(scene.document(), String("a"));
    owner->addChild(before);
    RootInlineBox* line = scene.addLine(owner, 0, 10);
    // This one child meets the condition of several bookkeeping steps at once: it ends the
    // selection, is positioned among inline children, has a layer, and sits in a hidden owner.
    // Each check after the removal shows one step left out.
    auto* child = scene.make<SelectionEnd>(scene.document());
    child->setStylePosition(RenderObject::AbsolutePosition);
    child->createLayer();
    owner->addChild(child);
    layOutAll(scene.view());
    child->setEverHadLayout(true);
    line->markDirty(false);

    // Detaching comes after the setup, so that adding the child still did its full bookkeeping and
    // listed its layer with the view's.
    scene.detachView();
    owner->removeChild(child);
    EXPECT_EQ(owner->lastChild(), before);
    EXPECT_FALSE(child->parent());
    EXPECT_FALSE(child->needsLayout());
    EXPECT_FALSE(owner->needsLayout());
    EXPECT_FALSE(line->isDirty());
    // The child's layer is still listed, because taking layers out is among the steps left out
    // while the document goes.
    EXPECT_EQ(scene.view()->layer()->children().size(), 1u);
    EXPECT_EQ(scene.view()->layer()->visibleContentStatusDirtied(), 0);
    EXPECT_EQ(scene.view()->selectionClears(), 0);
    child->destroy();
}

TEST(RenderObjectChildList, SelectionBordersClearTheSelectionAndAccessibilityHearsOfChanges) {
    Scene scene;
    auto* owner = scene.forElement<RenderBlock>("div");
    scene.view()->addChild(owner);
    auto* end = scene.make<SelectionEnd>(scene.document());
    owner->addChild(end);

    // The switch is static and so shared by all tests. It is turned off again before the
    // assertions, since a failing ASSERT returns at once and would leave it on for later tests.
    AXObjectCache::setAccessibilityEnabled(true);
    auto& record = scene.document()->axObjectCache()->childrenChangedRecord();
    record.clear();
    // Even with false as third argument, the selection is cleared and the accessibility cache is
    // told.
    owner->children()->removeChildNode(owner, end, false);
    AXObjectCache::setAccessibilityEnabled(false);
    EXPECT_EQ(scene.view()->selectionClears(), 1);
    ASSERT_EQ(record.size(), 1u);
    // The notice names the parent whose children changed, not the child that left.
    EXPECT_EQ(record[0], owner);
    end->destroy();
}

TEST(RenderObjectChildList, LeftoverChildrenAreDestroyedExceptMarkersAndFirstLetters) {
    Scene scene;
    auto* owner = scene.forElement<RenderBlock>("li");
    scene.view()->addChild(owner);
    auto* marker = scene.anonymous<RenderListMarker>();
    owner->addChild(marker);
    auto* firstLetter = scene.anonymous<RenderInline>();
    firstLetter->setStyleType(RenderObject::FirstLetter);
    owner->addChild(firstLetter);
    auto* withNode = scene.forElement<RenderBlock>("p");
    // Kept aside because withNode is gone after the call, while its node lives on and must no
    // longer point to it.
    Node* node = withNode->node();
    owner->addChild(withNode);
    withNode->addChild(scene.make<RenderText>(scene.document(), String("deep")));
    int liveBefore = scene.arena()->liveBlocks();

    owner->children()->destroyLeftoverChildren();
    EXPECT_FALSE(owner->firstChild() || owner->lastChild());
    EXPECT_EQ(node->renderer(), nullptr);
    EXPECT_FALSE(marker->parent());
    EXPECT_FALSE(firstLetter->parent());
    // The two blocks given back are withNode and the text under it. The marker and the first
    // letter are merely unlinked, so they still count as live and are destroyed below.
    EXPECT_EQ(scene.arena()->liveBlocks(), liveBefore - 2);
    marker->destroy();
    firstLetter->destroy();
}

TEST(RenderObjectChildList, LeftoverChildrenEndEvenWhenAChildStaysFirst) {
    // A child whose parent link points elsewhere is not taken out by its own removal.
    Scene scene;
    auto* owner = scene.anonymous<RenderBlock>();
    auto* elsewhere = scene.anonymous<RenderBlock>();
    // A list of its own, apart from the one inside owner, so that the parent links can be bent
    // without upsetting a real tree.
    RenderObjectChildList list;
    auto* marker = scene.anonymous<RenderListMarker>();
    auto* child = scene.anonymous<RenderBlock>();
    list.appendChildNode(owner, marker);
    list.appendChildNode(owner, child);
    // With these two parent links changed, neither child's own removal reaches this list. A loop
    // that relied on that removal to move the head forward would run forever.
    marker->setParent(elsewhere);
    child->setParent(nullptr);
    list.destroyLeftoverChildren();
    EXPECT_FALSE(list.firstChild() || list.lastChild());
    // The marker is unlinked from this list although its parent link named another block.
    EXPECT_FALSE(marker->parent() || marker->nextSibling());
    // The marker outlives the list and is destroyed here; child was already destroyed by the list.
    marker->destroy();
    owner->destroy();
    elsewhere->destroy();
}

} // namespace
