/*
 * Checks how CounterNode keeps running counts right as nodes are linked into a parent and taken
 * out again. The tests build small trees, change them through insertAfter and removeChild, then
 * read back the counts and links. Some nodes carry a CounterRenderer, whose layout flags show
 * whether a changed count reached its renderer.
 */
#include "document/rendering/CounterNode.h"

#include "core/document/rendering/RenderObject.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Tessaron;

namespace {

class CounterRenderer : public RenderObject {
public:
    CounterRenderer() : RenderObject(nullptr) {}
    bool isCounter() const override { return true; }
};

} // namespace

TEST(CounterNode, CountsFollowSiblingsAndRecountOnRemoval) {
    CounterNode parent(nullptr, true, 0);
    CounterRenderer r1, r2, r3;
    CounterNode a(&r1, false, 1), b(&r2, false, 1), c(&r3, false, 1);
    // A null reference child means the front; each later child counts the one before it plus its
    // own value.
    parent.insertAfter(&a, nullptr);
    parent.insertAfter(&b, &a);
    parent.insertAfter(&c, &b);
    EXPECT_EQ(a.countInParent(), 1);
    EXPECT_EQ(b.countInParent(), 2);
    EXPECT_EQ(c.countInParent(), 3);
    EXPECT_EQ(parent.firstChild(), &a);
    EXPECT_EQ(parent.lastChild(), &c);

    // Clears the layout flags, so that the checks below see only what the removal marks: b goes
    // from 2 to 1, c from 3 to 2.
    r2.setLayoutDone();
    r3.setLayoutDone();
    parent.removeChild(&a);
    EXPECT_EQ(b.countInParent(), 1);
    EXPECT_EQ(c.countInParent(), 2);
    EXPECT_EQ(parent.firstChild(), &b);
    EXPECT_TRUE(!a.parent() && !a.nextSibling() && !a.previousSibling());
    // The counter renderers whose text changed are laid out again.
    EXPECT_TRUE(r2.selfNeedsLayout() && r2.prefWidthsDirty());
    EXPECT_TRUE(r3.selfNeedsLayout());

    // A reset as first child counts the parent's value; its own value does not add.
    CounterNode reset(nullptr, true, 7);
    // b stays at 0 + 1; if the reset's 7 were passed on, it would count 8.
    parent.insertAfter(&reset, nullptr);
    EXPECT_EQ(reset.countInParent(), 0);
    EXPECT_EQ(b.countInParent(), 1);

    parent.removeChild(&c);
    EXPECT_EQ(parent.lastChild(), &b);
    EXPECT_EQ(b.nextSibling(), nullptr);
}

TEST(CounterNode, RecountStopsAtTheFirstUnchangedCount) {
    CounterNode parent(nullptr, true, 0);
    CounterRenderer r;
    CounterNode a(nullptr, false, 1), reset(nullptr, true, 5), after(&r, false, 1);
    parent.insertAfter(&a, nullptr);
    parent.insertAfter(&reset, &a);
    parent.insertAfter(&after, &reset);
    EXPECT_EQ(after.countInParent(), 2);
    r.setLayoutDone();

    // A zero increment at the front changes nothing after it; the walk stops at `a`.
    CounterNode zero(nullptr, false, 0);
    // `zero` counts 0 and `a` still 0 + 1, so `after` keeps its 2.
    parent.insertAfter(&zero, nullptr);
    EXPECT_EQ(a.countInParent(), 1);
    EXPECT_FALSE(r.needsLayout());
}

TEST(CounterNode, IgnoresMisplacedInsertsAndRemovals) {
    CounterNode p1(nullptr, true, 0), p2(nullptr, true, 10);
    CounterNode a(nullptr, false, 1), b(nullptr, false, 1), x(nullptr, false, 1);
    p1.insertAfter(&a, nullptr);
    p2.insertAfter(&x, nullptr);

    p1.insertAfter(&b, &x); // reference child of another parent
    EXPECT_EQ(b.parent(), nullptr);
    p1.insertAfter(&x, &a); // already linked under p2
    EXPECT_EQ(x.parent(), &p2);
    EXPECT_EQ(a.nextSibling(), nullptr);
    p1.removeChild(&x); // not p1's child
    EXPECT_EQ(p2.firstChild(), &x);
    EXPECT_EQ(x.countInParent(), 11);
}

TEST(CounterNode, CountsWrapAsThirtyTwoBitWords) {
    CounterNode parent(nullptr, true, INT_MAX);
    CounterNode a(nullptr, false, 1), b(nullptr, false, INT_MIN);
    parent.insertAfter(&a, nullptr);
    parent.insertAfter(&b, &a);
    // INT_MAX + 1 wraps to INT_MIN, and INT_MIN + INT_MIN wraps to 0; plain signed addition would
    // be undefined behaviour here.
    EXPECT_EQ(a.countInParent(), INT_MIN);
    EXPECT_EQ(b.countInParent(), 0);
}
