/*
 * Runs an animation's state and timing against a clock that is set by hand and shared by all
 * animations. State inputs store start and pause times read from that clock, getElapsedTime
 * derives the running time from them, and progress turns it into a fraction for blending. The
 * clock must therefore be set before an input is sent or progress is asked for. Inputs, blends and
 * style recalculations are also written to the animation recorder.
 */
#include "core/document/animation/AnimationBase.h"

#include "core/document/dom/Document.h"
#include "core/document/dom/Node.h"
#include "core/document/rendering/RenderObject.h"
#include "core/recorders/AnimationRecorder.h"

#include <cmath>

namespace Tessaron {

namespace {

double s_currentTime;

// The timing-function kind of a straight line; 1 is a cubic Bézier.
constexpr int linearTimingFunction = 0;

// y of the cubic Bézier through (0, 0), (x1, y1), (x2, y2), (1, 1) at x, x found by bisection.
double solveCubicBezier(const TimingFunction& f, double x) {
    // One coordinate of the curve at parameter s; the end points 0 and 1 are built in. With a = 0
    // and b = 1, s = 0.5 gives 0 + 0.375 + 0.125 = 0.5.
    auto at = [](double a, double b, double s) {
        double r = 1 - s;
        return 3 * r * r * s * a + 3 * r * s * s * b + s * s * s;
    };
    double low = 0, high = 1, s = x;
    // Halving finds the right s only if x never falls as s grows, which holds for x1 and x2 within
    // 0 to 1.
    for (int i = 0; i < 64; ++i) {
        s = (low + high) / 2;
        if (at(f.x1, f.x2, s) < x)
            low = s;
        else
            high = s;
    }
    return at(f.y1, f.y2, s);
}

} // namespace

AnimationBase::AnimationBase(Animation* animation, RenderObject* renderer,
                             CompositeAnimation* compositeAnimation)
    : m_object(renderer), m_animation(animation), m_compAnim(compositeAnimation) {}

double AnimationBase::timeToNextService() {
    if (paused() || isNew() || postActive())
        return -1;
    return 0;
}

void AnimationBase::updateStateMachine(int input, double) {
    // Recorded before the switch, so inputs that the current state ignores are recorded too.
    animationRecorder().record(
        {AnimationCall::StateInput, this, input, 0, nullptr, nullptr, AtomicString(), String()});
    switch (input) {
    case AnimationStateInputMakeNew:
        m_animState = AnimationStateNew;
        // -1 marks a time as unset; getElapsedTime answers 0 while the start time is negative.
        m_startTime = -1;
        m_pauseTime = -1;
        break;
    case AnimationStateInputStartAnimation:
        if (m_animState == AnimationStateNew) {
            m_animState = AnimationStateStartWaitTimer;
            m_startTime = s_currentTime;
        }
        break;
    case AnimationStateInputRestartAnimation:
        m_animState = AnimationStateStartWaitTimer;
        m_startTime = s_currentTime;
        m_pauseTime = -1;
        break;
    case AnimationStateInputPauseOverride:
        if (m_animState != AnimationStateDone && !paused()) {
            m_pauseTime = s_currentTime;
            m_animState = AnimationStatePausedRun;
        }
        break;
    case AnimationStateInputResumeOverride:
        if (m_animState == AnimationStatePausedRun) {
            // The start moves forward by the length of the pause, so elapsed time goes on where it
            // stopped. Started at 10, paused at 14 and resumed at 20, the start becomes 16 and
            // elapsed time is still 4.
            if (m_startTime >= 0)
                m_startTime += s_currentTime - m_pauseTime;
            m_pauseTime = -1;
            m_animState = AnimationStateLooping;
        }
        break;
    case AnimationStateInputEndAnimation:
        m_animState = AnimationStateDone;
        endAnimation(true);
        break;
    default:
        break;
    }
}

double AnimationBase::getElapsedTime() const {
    if (m_startTime < 0)
        return 0;
    return (paused() ? m_pauseTime : s_currentTime) - m_startTime;
}

double AnimationBase::progress(double scale, double offset, const TimingFunction* function) const {
    if (m_animState <= AnimationStateStartWaitResponse)
        return 0;
    double duration = m_animation->duration();
    int iterations = m_animation->iterationCount();
    double elapsed = getElapsedTime();
    // An iteration count of 0 or less sets no end. A duration of 0 or less counts as finished,
    // which also keeps the division below from dividing by zero.
    if (postActive() || duration <= 0 || (iterations > 0 && elapsed >= duration * iterations))
        return 1;

    double t = elapsed / duration;
    double iteration = std::trunc(t);
    t -= iteration;
    // Direction 1 runs every second iteration backwards. With duration 2 and elapsed time 2.5, t
    // is 1.25, the iteration is 1 and the remaining 0.25 becomes 0.75.
    if (m_animation->direction() == 1 && std::fmod(iteration, 2) == 1)
        t = 1 - t;
    // Maps a part of the iteration onto 0 to 1: for the span from 0.25 to 0.75, offset 0.25 and
    // scale 2 turn 0.375 into 0.25.
    if (scale != 1 || offset)
        t = (t - offset) * scale;
    if (!function)
        function = &m_animation->timingFunction();
    return function->kind == linearTimingFunction ? t : solveCubicBezier(*function, t);
}

bool AnimationBase::blendProperties(const AnimationBase* animation, int property, RenderStyle*,
                                    const RenderStyle* from, const RenderStyle* to,
                                    double progress) {
    animationRecorder().record(
        {AnimationCall::Blend, animation, property, progress, from, to, AtomicString(), String()});
    return true;
}

// The property number is ignored and whole styles are compared; a null style equals only another
// null.
bool AnimationBase::propertiesEqual(int, const RenderStyle* a, const RenderStyle* b) {
    if (a == b)
        return true;
    return a && b && *a == *b;
}

void AnimationBase::setNeedsStyleRecalc(Node* node) {
    animationRecorder().record(
        {AnimationCall::StyleRecalc, node, 0, 0, nullptr, nullptr, AtomicString(), String()});
    if (node)
        node->setNeedsStyleRecalc();
}

void AnimationBase::setCurrentTime(double time) {
    s_currentTime = time;
}

double AnimationBase::currentTime() {
    return s_currentTime;
}

bool AnimationBase::documentHasListener(int listenerType) const {
    Document* document = m_object ? m_object->document() : nullptr;
    return document && document->hasListenerType(static_cast<Document::ListenerType>(listenerType));
}

} // namespace Tessaron
