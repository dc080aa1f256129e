#pragma once
// Stand-in: the view's children, scrollbars and offset; FrameView records what it is asked to do.
// ScrollView: a widget that holds child widgets, may have a horizontal and a vertical
// scrollbar, and shows its content from a scroll offset.

#include "core/graphics/geometry/IntSize.h"
#include "core/graphics/widgets/Widget.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

#include <initializer_list>
#include <utility>

namespace Tessaron {

class Frame;

// One of a scroll view's two scrollbars.
class Scrollbar : public Widget {
public:
    static PassRefPtr<Scrollbar> create() { return adoptRef(new Scrollbar); }
    bool isScrollbar() const override { return true; }

private:
    Scrollbar() = default;
};

class ScrollView : public Widget {
public:
    static PassRefPtr<ScrollView> create() { return adoptRef(new ScrollView); }
    ~ScrollView() override;

    // The view keeps a reference to each child and parents it.
    void addChild(PassRefPtr<Widget>);
    // Unparents the child and drops the view's reference to it.
    void removeChild(Widget*);
    const Zarn::Vector<RefPtr<Widget>>& children() const { return m_children; }

    // Adds or removes the scrollbar, a child like any other.
    void setHasHorizontalScrollbar(bool);
    void setHasVerticalScrollbar(bool);
    Scrollbar* horizontalScrollbar() const { return m_horizontalScrollbar.get(); }
    Scrollbar* verticalScrollbar() const { return m_verticalScrollbar.get(); }

    IntSize scrollOffset() const { return m_scrollOffset; }
    void setScrollOffset(const IntSize& offset) { m_scrollOffset = offset; }

    // The content shown: at the scroll offset, the frame's size less the scrollbars' thickness
    // unless they are included.
    IntRect visibleContentRect(bool includeScrollbars = false) const;

    // Visibility reaches the children that are visible themselves.
    void show() override;
    void hide() override;
    void setParentVisible(bool) override;

protected:
    ScrollView() = default;

private:
    void setHasScrollbar(RefPtr<Scrollbar>&, bool);
    void notifyChildrenOfVisibility(bool);

    Zarn::Vector<RefPtr<Widget>> m_children;
    RefPtr<Scrollbar> m_horizontalScrollbar;
    RefPtr<Scrollbar> m_verticalScrollbar;
    IntSize m_scrollOffset;
};

// The kind of view that may be a root: the view of a frame, which it names without counting
// (the frame outlives its views). Layout, tints, page breaks and painting are recorded on the
// page call recorder, not carried out.
class FrameView : public ScrollView {
public:
    static PassRefPtr<FrameView> create(Frame* frame = nullptr) {
        return adoptRef(new FrameView(frame));
    }
    bool isFrameView() const override { return true; }

    Frame* frame() const { return m_frame; }
    // The view stops showing its frame; recorded.
    void clearFrame();

    void layoutIfNeededRecursive();

    // Events the view sends later (scroll, resize) are held while paused; pauses nest. There is
    // no event queue here: pausing and resuming only count, and are recorded.
    void pauseScheduledEvents();
    void resumeScheduledEvents();
    bool scheduledEventsPaused() const { return m_scheduledEventPauses > 0; }

    // Controls the engine draws itself follow the window's active state.
    void updateControlTints();

    // Moves a page's bottom up so that it cuts none of the runs the view keeps whole (lines,
    // images): a run that starts above the bottom and ends below it pushes the bottom up to
    // its top. `oldTop` is where the page starts; the other two are passed along unread.
    void adjustPageHeight(float* newBottom, float oldTop, float oldBottom, float bottomLimit);
    // The runs, each a top and a bottom in document coordinates; for tests.
    void setUnbreakableRuns(std::initializer_list<std::pair<float, float>> runs) {
        m_runs.clear();
        for (const auto& run : runs)
            m_runs.append(run);
    }

    // Paints the content within the rectangle; kept as a list of the rectangles asked for.
    void paintContents(GraphicsContext*, const IntRect&);
    const Zarn::Vector<IntRect>& paintedRects() const { return m_paintedRects; }

private:
    explicit FrameView(Frame* frame) : m_frame(frame) {}

    Frame* m_frame;
    int m_scheduledEventPauses = 0;
    Zarn::Vector<std::pair<float, float>> m_runs;
    Zarn::Vector<IntRect> m_paintedRects;
};

} // namespace Tessaron
