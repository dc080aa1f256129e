#pragma once
// The scrolling of a marquee: on a repeating timer, moves its layer's scroll position step by
// step from a start position to an end position, in the direction, step, speed, behaviour and
// loop count of the renderer's marquee style. The layer owns it, tells it of style changes
// (`updateMarqueeStyle`) and of layouts (`updateMarqueePosition`), and starts and stops it.

#include "core/document/style/StyleMarqueeData.h"
#include "platform/Timer.h"
#include "zarn/FastMalloc.h"

namespace Tessaron {

class RenderBox;
class RenderLayer;
class RenderObject;
class RenderStyle;

class RenderMarquee : public Zarn::FastAllocBase {
public:
    explicit RenderMarquee(RenderLayer*);

    // Milliseconds per step: the style's speed, no faster than a marquee element allows.
    int marqueeSpeed() const;
    // The style's direction with auto, forward and backward made left or right by the text
    // direction, and reversed by a negative increment.
    EMarqueeDirection direction() const;
    bool isHorizontal() const;
    // Where the content stands at the start of a run towards `direction` (its end is the start
    // of the opposite run); stopping at the content edge keeps all the content in view.
    int computePosition(EMarqueeDirection, bool stopAtContentEdge) const;

    void start();
    void suspend();
    void stop();
    // After a layout: the start and end positions again, and a start unless stopped.
    void updateMarqueePosition();
    // After a style change.
    void updateMarqueeStyle();
    void timerFired(Timer<RenderMarquee>*);

    int speed() const { return m_speed; }
    int currentLoop() const { return m_currentLoop; }
    int totalLoops() const { return m_totalLoops; }
    int startPosition() const { return m_start; }
    int endPosition() const { return m_end; }
    bool isSuspended() const { return m_suspended; }
    bool isStopped() const { return m_stopped; }
    // The next step only sends the content back to the start position.
    bool isResetting() const { return m_reset; }
    const Timer<RenderMarquee>& timer() const { return m_timer; }

private:
    RenderObject* renderer() const;
    RenderStyle* style() const;
    const StyleMarqueeData& marquee() const;
    bool isMarqueeElementRenderer() const;
    // Seconds between steps.
    double interval() const;

    RenderLayer* m_layer;
    int m_currentLoop = 0;
    int m_totalLoops = 0;
    Timer<RenderMarquee> m_timer;
    int m_start = 0;
    int m_end = 0;
    int m_speed = 0;
    bool m_reset = false;
    bool m_suspended = false;
    bool m_stopped = false;
    int m_direction = MarqueeAuto;
};

} // namespace Tessaron
