// Widget parenting, visibility, the root lookup and coordinate conversions through nested
// scroll views.
#include "core/graphics/widgets/Widget.h"
#include "core/graphics/widgets/ScrollView.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <vector>

namespace Tessaron {
std::ostream& operator<<(std::ostream& out, const IntPoint& p) {
    return out << "(" << p.x() << ", " << p.y() << ")";
}
std::ostream& operator<<(std::ostream& out, const IntRect& r) {
    return out << "(" << r.x() << ", " << r.y() << " " << r.width() << "x" << r.height() << ")";
}
} // namespace Tessaron

using namespace Tessaron;

namespace {

// Records each setParentVisible with the parent the widget had while it was called.
class RecordingWidget : public Widget {
public:
    struct Call {
        bool visible;
        ScrollView* parentDuringCall;
    };
    static PassRefPtr<RecordingWidget> create() { return adoptRef(new RecordingWidget); }
    void setParentVisible(bool visible) override {
        calls.push_back({visible, parent()});
        Widget::setParentVisible(visible);
    }
    std::vector<Call> calls;
};

// A scroll view shown in a shown window.
RefPtr<ScrollView> visibleView() {
    RefPtr<ScrollView> view = ScrollView::create();
    view->show();
    view->setParentVisible(true);
    return view;
}

// A shown window content: a frame view scrolled by (10, 200), holding a scroll view at
// (50, 60) scrolled by (5, 7) with both scrollbars, holding a leaf at (20, 30).
struct NestedViews : ::testing::Test {
    void SetUp() override {
        root->setFrameRect(IntRect(0, 0, 800, 600));
        root->setScrollOffset(IntSize(10, 200));
        root->setHasVerticalScrollbar(true);
        root->verticalScrollbar()->setFrameRect(IntRect(785, 0, 15, 600));
        root->show();
        root->setParentVisible(true);

        inner->setFrameRect(IntRect(50, 60, 300, 200));
        inner->setScrollOffset(IntSize(5, 7));
        inner->show();
        root->addChild(inner);
        inner->setHasVerticalScrollbar(true);
        inner->verticalScrollbar()->setFrameRect(IntRect(290, 0, 10, 190));
        inner->setHasHorizontalScrollbar(true);
        inner->horizontalScrollbar()->setFrameRect(IntRect(0, 190, 290, 10));

        leaf->setFrameRect(IntRect(20, 30, 100, 50));
        inner->addChild(leaf);
    }

    RefPtr<FrameView> root = FrameView::create();
    RefPtr<ScrollView> inner = ScrollView::create();
    RefPtr<Widget> leaf = adoptRef(new Widget);
};

TEST_F(NestedViews, ConvertsThroughEachScrollViewToTheWindowAndBack) {
    struct Case {
        const char* name;
        Widget* widget;
        IntPoint toView;   // the offset added on the way into the parent
        IntPoint toWindow; // the offset added on the way to the window
    } cases[] = {
        // Into inner: - (5, 7) scroll + (20, 30) frame; into root: - (10, 200) + (50, 60).
        {"leaf", leaf.get(), {15, 23}, {55, -117}},
        // Scrollbars do not scroll with the content they sit beside.
        {"inner's vertical scrollbar", inner->verticalScrollbar(), {290, 0}, {330, -140}},
        {"inner's horizontal scrollbar", inner->horizontalScrollbar(), {0, 190}, {40, 50}},
        {"inner", inner.get(), {40, -140}, {40, -140}},
        {"root's scrollbar", root->verticalScrollbar(), {785, 0}, {785, 0}},
        // The window's content has no containing view.
        {"root", root.get(), {0, 0}, {0, 0}},
    };
    const IntPoint points[] = {{0, 0}, {3, -4}, {1000, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const IntPoint& p : points) {
            const IntPoint inView(p.x() + c.toView.x(), p.y() + c.toView.y());
            const IntPoint inWindow(p.x() + c.toWindow.x(), p.y() + c.toWindow.y());
            EXPECT_EQ(c.widget->convertToContainingView(p), inView);
            EXPECT_EQ(c.widget->convertFromContainingView(inView), p);
            EXPECT_EQ(c.widget->convertToContainingWindow(p), inWindow);
            EXPECT_EQ(c.widget->convertFromContainingWindow(inWindow), p);

            const IntRect rect(p, IntSize(7, 9));
            EXPECT_EQ(c.widget->convertToContainingView(rect), IntRect(inView, IntSize(7, 9)));
            EXPECT_EQ(c.widget->convertFromContainingView(IntRect(inView, IntSize(7, 9))), rect);
            EXPECT_EQ(c.widget->convertToContainingWindow(rect), IntRect(inWindow, IntSize(7, 9)));
            EXPECT_EQ(c.widget->convertFromContainingWindow(IntRect(inWindow, IntSize(7, 9))),
                      rect);
        }
    }
}

TEST_F(NestedViews, ExtremeCoordinatesStillRoundTrip) {
    for (const IntPoint& p : {IntPoint(INT_MAX, INT_MIN), IntPoint(INT_MIN, INT_MAX)}) {
        EXPECT_EQ(leaf->convertFromContainingWindow(leaf->convertToContainingWindow(p)), p);
        EXPECT_EQ(leaf->convertToContainingWindow(leaf->convertFromContainingWindow(p)), p);
    }
}

TEST(Widget, WithoutAParentConversionsChangeNothing) {
    RefPtr<Widget> lone = adoptRef(new Widget);
    lone->setFrameRect(IntRect(30, 40, 10, 10));
    const IntPoint p(5, 6);
    const IntRect r(5, 6, 7, 8);
    EXPECT_EQ(lone->convertToContainingView(p), p);
    EXPECT_EQ(lone->convertFromContainingView(p), p);
    EXPECT_EQ(lone->convertToContainingWindow(r), r);
    EXPECT_EQ(lone->convertFromContainingWindow(r), r);
    EXPECT_EQ(Widget::convertFromRootToContainingWindow(lone.get(), r), r);
    EXPECT_EQ(Widget::convertFromContainingWindowToRoot(lone.get(), r), r);
    EXPECT_EQ(Widget::convertFromRootToContainingWindow(nullptr, p), p);
    EXPECT_EQ(Widget::convertFromContainingWindowToRoot(nullptr, p), p);
}

TEST_F(NestedViews, RootIsTheTopmostFrameView) {
    EXPECT_EQ(leaf->root(), root.get());
    EXPECT_EQ(inner->verticalScrollbar()->root(), root.get());
    EXPECT_EQ(root->root(), root.get());

    // Under a top that is a scroll view but no frame view, there is no root.
    RefPtr<ScrollView> plainTop = ScrollView::create();
    plainTop->addChild(root);
    EXPECT_EQ(leaf->root(), nullptr);
    EXPECT_EQ(root->root(), nullptr);

    RefPtr<Widget> lone = adoptRef(new Widget);
    EXPECT_EQ(lone->root(), nullptr);
}

TEST(Widget, StartsUnparentedAndInvisible) {
    RefPtr<Widget> widget = adoptRef(new Widget);
    EXPECT_EQ(widget->parent(), nullptr);
    EXPECT_FALSE(widget->isSelfVisible());
    EXPECT_FALSE(widget->isParentVisible());
    EXPECT_EQ(widget->platformWidget(), nullptr);
}

TEST(Widget, SetParentClearsVisibilityBeforeAndSetsItAfterTheParentChanges) {
    RefPtr<ScrollView> visible = visibleView();
    RefPtr<ScrollView> hidden = ScrollView::create();
    RefPtr<RecordingWidget> widget = RecordingWidget::create();

    widget->setParent(visible.get());
    ASSERT_EQ(widget->calls.size(), 1u);
    EXPECT_TRUE(widget->calls[0].visible);
    EXPECT_EQ(widget->calls[0].parentDuringCall, visible.get());

    widget->setParent(hidden.get());
    ASSERT_EQ(widget->calls.size(), 2u);
    EXPECT_FALSE(widget->calls[1].visible);
    EXPECT_EQ(widget->calls[1].parentDuringCall, visible.get());
    EXPECT_EQ(widget->parent(), hidden.get());

    widget->setParent(nullptr);
    ASSERT_EQ(widget->calls.size(), 3u);
    EXPECT_FALSE(widget->calls[2].visible);
    EXPECT_EQ(widget->calls[2].parentDuringCall, hidden.get());
    EXPECT_EQ(widget->parent(), nullptr);
}

TEST(Widget, RemoveFromParentLeavesTheParentsChildren) {
    RefPtr<ScrollView> view = visibleView();
    RefPtr<Widget> child = adoptRef(new Widget);
    child->show();

    child->removeFromParent(); // no parent: nothing happens
    EXPECT_EQ(child->parent(), nullptr);

    view->addChild(child);
    EXPECT_TRUE(child->isVisible());
    child->removeFromParent();
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_FALSE(child->isParentVisible());
    EXPECT_TRUE(view->children().isEmpty());
    EXPECT_TRUE(child->hasOneRef());
}

TEST(Widget, HidingAViewHidesItsChildren) {
    RefPtr<ScrollView> view = visibleView();
    RefPtr<Widget> child = adoptRef(new Widget);
    child->show();
    view->addChild(child);
    ASSERT_TRUE(child->isVisible());

    view->hide();
    EXPECT_FALSE(child->isVisible());
    view->show();
    EXPECT_TRUE(child->isVisible());
}

} // namespace
