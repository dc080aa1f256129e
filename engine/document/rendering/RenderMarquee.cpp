/*
 * Moves a layer's scroll offset between two computed positions in timed steps. A style change
 * refreshes the loop count, height and speed and asks for a layout if loops are left and the timer
 * is idle; the position update then computes both ends and starts the timer. Each tick steps
 * towards the current end and counts a loop on arrival, after which the marquee stops, turns round
 * or jumps back to its start on the next tick. The suspended and stopped flags make a later start
 * resume where the content stands.
 */
#include "document/rendering/RenderMarquee.h"

#include "core/cache/Frame.h"
#include "core/document/dom/Document.h"
#include "core/document/html/HTMLMarqueeElement.h"
#include "core/document/rendering/RenderBox.h"
#include "core/document/rendering/RenderLayer.h"
#include "core/document/style/RenderStyle.h"
#include "core/graphics/widgets/ScrollView.h"
#include "core/platform/HTMLNames.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Tessaron {

namespace {

constexpr int whiteSpaceNoWrap = 4;
constexpr int textAlignAuto = 0;
constexpr int verticalDefaultHeight = 200;

int clampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// The font size in whole pixels, rounded; a size that is no number counts as 0.
int fontPixelSize(const RenderStyle& style) {
    float size = style.font().fontDescription().computedSize();
    // Written as a negated test so that NaN, for which the comparison is false, is caught together
    // with negative sizes.
    if (!(size >= 0))
        return 0;
    // The cap keeps the cast below in range. Under it, a size of 12.4 gives 12 and 12.5 gives 13.
    if (static_cast<double>(size) >= Length::maxValue)
        return Length::maxValue;
    return static_cast<int>(size + 0.5f);
}

} // namespace

RenderMarquee::RenderMarquee(RenderLayer* layer)
    : m_layer(layer), m_timer(this, &RenderMarquee::timerFired) {}

RenderObject* RenderMarquee::renderer() const {
    return m_layer->renderer();
}

RenderStyle* RenderMarquee::style() const {
    return renderer()->style();
}

const StyleMarqueeData& RenderMarquee::marquee() const {
    if (RenderStyle* s = style())
        return *s->marqueeData();
    // A renderer not yet styled marquees as the initial style would.
    static const StyleMarqueeData* initial = StyleMarqueeData::create().releaseRef();
    return *initial;
}

bool RenderMarquee::isMarqueeElementRenderer() const {
    Node* node = renderer()->node();
    if (!node || !node->isElementNode() || !node->isHTMLElement())
        return false;
    // Only the element factory makes HTML elements of this tag, and it makes marquee elements.
    return static_cast<Element*>(node)->hasTagName(HTMLNames::marqueeTag);
}

int RenderMarquee::marqueeSpeed() const {
    int result = marquee().speed;
    if (isMarqueeElementRenderer()) {
        auto* element = static_cast<HTMLMarqueeElement*>(renderer()->node());
        // The speed is a delay, so the larger value is the slower one: a style speed of 10 with a
        // minimum of 60 gives 60.
        result = std::max(result, element->minimumDelay());
    }
    return result;
}

// Relies on opposite directions being each other's negative, as does updateMarqueePosition when it
// asks for the far end.
EMarqueeDirection RenderMarquee::direction() const {
    const StyleMarqueeData& data = marquee();
    int result = data.direction;
    // Auto and backward run against the reading direction, forward with it.
    bool leftToRight = !style() || style()->direction() == LTR;
    int readingSign = leftToRight ? -1 : 1;
    if (result == MarqueeAuto || result == MarqueeBackward)
        result = -readingSign;
    else if (result == MarqueeForward)
        result = readingSign;
    // Comes after auto, forward and backward are resolved, so a negative increment reverses those
    // as well. The sign is used up here; timerFired takes only the size of the increment.
    if (data.increment.value() < 0)
        result = -result;
    return static_cast<EMarqueeDirection>(result);
}

bool RenderMarquee::isHorizontal() const {
    EMarqueeDirection d = direction();
    return d == MarqueeLeft || d == MarqueeRight;
}

// For content 300 wide in a client width of 100, read left to right, a run to the left starts at
// -100, with the content just outside the right edge, and ends at 300, just past the left edge.
// With `stopAtContentEdge` the two positions are 0 and 200.
int RenderMarquee::computePosition(EMarqueeDirection dir, bool stopAtContentEdge) const {
    RenderObject* object = renderer();
    if (!object->isBox())
        return 0;
    const auto* box = static_cast<const RenderBox*>(object);
    // Sizes in 64 bits, so that no box measure can overflow them; a content extent below 0
    // counts as 0, so that every run moves towards its end.
    if (isHorizontal()) {
        bool leftToRight = !style() || style()->direction() == LTR;
        int64_t contentWidth = leftToRight ? int64_t{box->rightmostPosition()} +
                                                 box->paddingRight() - box->borderLeft()
                                           : int64_t{box->width()} - box->leftmostPosition() +
                                                 box->paddingLeft() - box->borderRight();
        contentWidth = std::max<int64_t>(contentWidth, 0);
        int64_t clientWidth = box->clientWidth();
        if (dir == MarqueeRight) {
            if (stopAtContentEdge)
                return clampToInt(std::max<int64_t>(0, leftToRight ? contentWidth - clientWidth
                                                                   : clientWidth - contentWidth));
            return clampToInt(leftToRight ? contentWidth : clientWidth);
        }
        if (stopAtContentEdge)
            return clampToInt(std::min<int64_t>(0, leftToRight ? contentWidth - clientWidth
                                                               : clientWidth - contentWidth));
        return clampToInt(leftToRight ? -clientWidth : -contentWidth);
    }
    int64_t contentHeight =
        int64_t{box->lowestPosition()} - box->borderTop() + box->paddingBottom();
    contentHeight = std::max<int64_t>(contentHeight, 0);
    int64_t clientHeight = box->clientHeight();
    if (dir == MarqueeUp) {
        if (stopAtContentEdge)
            return clampToInt(std::min<int64_t>(contentHeight - clientHeight, 0));
        return clampToInt(-clientHeight);
    }
    if (stopAtContentEdge)
        return clampToInt(std::max<int64_t>(contentHeight - clientHeight, 0));
    return clampToInt(contentHeight);
}

double RenderMarquee::interval() const {
    // A speed of 0 would make the repeating timer a one-shot, ending the marquee after a step.
    return std::max(m_speed, 1) * 0.001;
}

void RenderMarquee::start() {
    // A running timer is left alone, so a layout in the middle of a run does not send the content
    // back to its start.
    if (m_timer.isActive() || marquee().increment.isZero())
        return;

    Frame* frame = renderer()->document() ? renderer()->document()->frame() : nullptr;
    FrameView* view = frame ? frame->view() : nullptr;
    // Each path from here must reach the matching resume at the end.
    if (view)
        view->pauseScheduledEvents();

    // A fresh run begins at the start position. A suspended or stopped one goes on from where it
    // stands, and its flags are cleared so that they count for one start only.
    if (!m_suspended && !m_stopped) {
        if (isHorizontal())
            m_layer->scrollToOffset(m_start, 0, false, false);
        else
            m_layer->scrollToOffset(0, m_start, false, false);
    } else {
        m_suspended = false;
        m_stopped = false;
    }
    m_timer.startRepeating(interval());

    if (view)
        view->resumeScheduledEvents();
}

// The next updateMarqueePosition starts a suspended marquee again, whereas a stopped one needs a
// direct call of start.
void RenderMarquee::suspend() {
    m_timer.stop();
    m_suspended = true;
}

void RenderMarquee::stop() {
    m_timer.stop();
    m_stopped = true;
}

void RenderMarquee::updateMarqueePosition() {
    if (m_totalLoops > 0 && m_currentLoop >= m_totalLoops)
        return;
    int behavior = marquee().behavior;
    m_start = computePosition(direction(), behavior == MarqueeAlternate);
    // The end is the start of the opposite run. Alternate stops at the content edge on both sides,
    // while slide comes in from outside and stops at the edge only at its end.
    m_end = computePosition(static_cast<EMarqueeDirection>(-direction()),
                            behavior == MarqueeAlternate || behavior == MarqueeSlide);
    if (!m_stopped)
        start();
}

void RenderMarquee::updateMarqueeStyle() {
    RenderStyle* s = style();
    if (!s)
        return;
    const StyleMarqueeData& data = *s->marqueeData();
    // A new direction restarts the count at once. A different loop count restarts it only if the
    // old one was used up; in the middle of a run the loops already done still count.
    if (m_direction != data.direction ||
        (m_totalLoops != data.loops && m_currentLoop >= m_totalLoops))
        m_currentLoop = 0;
    m_totalLoops = data.loops;
    m_direction = data.direction;

    RenderObject* object = renderer();
    if (isMarqueeElementRenderer()) {
        // A slide marquee element with no loop count slides in once and stays.
        if (m_totalLoops <= 0 && data.behavior == MarqueeSlide)
            m_totalLoops = 1;
        // Inline content scrolls sideways as one line.
        if (isHorizontal() && object->childrenInline()) {
            s->setWhiteSpace(whiteSpaceNoWrap);
            s->setTextAlign(textAlignAuto);
        }
    }

    // A horizontal marquee is at least a line high; a vertical one needs a height to scroll in.
    Length height = s->height();
    Length newHeight = height;
    if (isHorizontal()) {
        int fontSize = fontPixelSize(*s);
        // A fixed height of 5 with a font size of 16 becomes 16; heights that are not fixed stay
        // as they are in a horizontal marquee.
        if (height.isFixed() && height.value() < fontSize)
            newHeight = Length(fontSize, Fixed);
    } else if (height.isAuto()) {
        newHeight = Length(verticalDefaultHeight, Fixed);
    }
    if (newHeight != height) {
        s->setHeight(newHeight);
        // The renderer keeps its own copy of the box values it reads.
        object->setStyleSize(object->styleWidth(), newHeight);
    }

    int speed = marqueeSpeed();
    if (speed != m_speed) {
        m_speed = speed;
        // A running timer still has the old interval, so it is started again; an idle one gets the
        // new speed when it starts.
        if (m_timer.isActive())
            m_timer.startRepeating(interval());
    }

    // A total of zero or less means no limit.
    bool loopsLeft = m_totalLoops <= 0 || m_currentLoop < m_totalLoops;
    if (!loopsLeft) {
        if (m_timer.isActive())
            m_timer.stop();
    } else if (!m_timer.isActive()) {
        // The positions may be stale here, so the timer is not started directly: the layout leads
        // to updateMarqueePosition, which computes them first.
        object->setNeedsLayout(true);
    }
}

void RenderMarquee::timerFired(Timer<RenderMarquee>*) {
    RenderObject* object = renderer();
    // The positions may be out of date until the layout is done, so this tick is skipped while the
    // timer keeps running.
    if (object->needsLayout())
        return;

    // The jump back has a tick of its own, so the content rests at the end for one interval.
    if (m_reset) {
        m_reset = false;
        if (isHorizontal())
            m_layer->scrollToOffset(m_start, m_layer->scrollYOffset());
        else
            m_layer->scrollToOffset(m_layer->scrollXOffset(), m_start);
        return;
    }

    const StyleMarqueeData& data = marquee();
    bool horizontal = isHorizontal();
    int endPoint = m_end;
    // The sign tells on which side of the start the end lies and selects the clamp below. The
    // difference of two ints may not fit in an int, hence 64 bits.
    int64_t range = int64_t{m_end} - m_start;
    int newPosition;
    if (!range) {
        newPosition = m_end;
    } else {
        EMarqueeDirection dir = direction();
        bool addIncrement = dir == MarqueeUp || dir == MarqueeLeft;
        // Odd loops of an alternate marquee run back from the end to the start.
        if (data.behavior == MarqueeAlternate && m_currentLoop % 2) {
            // With positions 0 and 200, loop 0 runs up to 200 and loop 1 runs back to 0, so step
            // sign, end and range all have to turn together.
            addIncrement = !addIncrement;
            endPoint = m_start;
            range = -range;
        }
        int clientSize = 0;
        if (object->isBox()) {
            const auto* box = static_cast<const RenderBox*>(object);
            clientSize = horizontal ? box->clientWidth() : box->clientHeight();
        }
        // At least one pixel, so that an increment resolving to 0 cannot leave the content stuck
        // short of its end.
        int64_t step = std::max<int64_t>(std::llabs(data.increment.calcValue(clientSize)), 1);
        int64_t current = horizontal ? m_layer->scrollXOffset() : m_layer->scrollYOffset();
        int64_t next = current + (addIncrement ? step : -step);
        // The last step is cut short: from 198 with a step of 6 and an end at 200, the new
        // position is 200 and not 204. The test for arrival below depends on this.
        newPosition = clampToInt(range > 0 ? std::min<int64_t>(next, endPoint)
                                           : std::max<int64_t>(next, endPoint));
    }

    if (newPosition == endPoint) {
        // A marquee that runs for ever keeps counting: the count stays in range and still
        // alternates between odd and even.
        m_currentLoop = m_currentLoop == INT_MAX ? INT_MAX - 1 : m_currentLoop + 1;
        // After the last loop the content stays at the end. Alternate needs no reset, because its
        // next loop starts from there.
        if (m_totalLoops > 0 && m_currentLoop >= m_totalLoops)
            m_timer.stop();
        else if (data.behavior != MarqueeAlternate)
            m_reset = true;
    }

    if (horizontal)
        m_layer->scrollToOffset(newPosition, m_layer->scrollYOffset());
    else
        m_layer->scrollToOffset(m_layer->scrollXOffset(), newPosition);
}

} // namespace Tessaron
