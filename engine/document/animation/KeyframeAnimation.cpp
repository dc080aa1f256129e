/*
 * Maps elapsed time to a pair of neighbouring keyframes and a progress between them, then blends
 * the animated properties into an output style. The constructor seeds the keyframe list and hands
 * it to the style selector; animate and getAnimatedStyle then share the interval lookup, but only
 * animate fires events and ends the run when no interval is found. The start, iteration and end
 * handlers queue events, and the end handler falls back on endAnimation when nothing was queued.
 * Overriding and resuming are passed to the composite animation property by property, so that
 * transitions give way.
 */
#include "document/animation/KeyframeAnimation.h"

#include "core/document/animation/CompositeAnimation.h"
#include "core/document/css/CSSPropertyNames.h"
#include "core/document/css/CSSStyleSelector.h"
#include "core/document/dom/Document.h"
#include "core/document/dom/Element.h"
#include "core/document/rendering/RenderObject.h"
#include "core/platform/EventNames.h"
#include "document/animation/AnimationSupport.h"
#include "document/style/AnimationList.h"

#include <cmath>

namespace Tessaron {

namespace {

// A missing style and an empty transform both give null, so validation can skip either kind of
// keyframe with one test.
const TransformOperations* transformListOf(const RenderStyle* style) {
    if (!style || style->transform().operations().isEmpty())
        return nullptr;
    return &style->transform();
}

} // namespace

KeyframeAnimation::KeyframeAnimation(Animation* animation, RenderObject* renderer, int index,
                                     CompositeAnimation* compositeAnimation,
                                     RenderStyle* unanimatedStyle)
    : AnimationBase(animation, renderer, compositeAnimation),
      m_keyframes(renderer, AtomicString(animation->name())), m_index(index),
      m_unanimatedStyle(unanimatedStyle) {
    // Both end keys are put in with null styles, so the list has them even when there is no
    // element to find styles for. As long as those styles are null, the interval lookup reports no
    // interval.
    m_keyframes.insert(0, nullptr);
    m_keyframes.insert(1, nullptr);

    if (renderer && !renderer->isAnonymous()) {
        Node* node = renderer->node();
        if (node && node->isElementNode()) {
            node->document()->styleSelector()->keyframeStylesForAnimation(
                static_cast<Element*>(node), unanimatedStyle, m_keyframes);
        }
    }
    // Comes after the selector call because it reads the keyframes' styles and properties.
    validateTransformFunctionList();
}

KeyframeAnimation::~KeyframeAnimation() {
    // An animation that is already done is not ended again, which would ask for another style
    // recalculation.
    if (!postActive())
        endAnimation(true);
}

void KeyframeAnimation::getKeyframeAnimationInterval(const RenderStyle*& fromStyle,
                                                     const RenderStyle*& toStyle,
                                                     double& progress) const {
    // Cleared first, so that the early returns below report no interval. On those paths progress
    // keeps the value the caller gave it.
    fromStyle = nullptr;
    toStyle = nullptr;

    // In double: elapsed time over a tiny duration passes the int range.
    double duration = m_animation->duration();
    // A zero duration counts as one finished iteration: t is 1 here, and the next two lines turn
    // it into iteration 1 with fraction 0.
    double t = duration ? getElapsedTime() / duration : 1;
    double iteration = std::trunc(t);
    t -= iteration;
    // Odd iterations run backwards when the direction is 1. With a duration of 2 and an elapsed
    // time of 2.5, t is 1.25, so the iteration is 1, the fraction 0.25 and the mirrored position
    // 0.75. A fraction of 0 is mirrored to exactly 1, the case handled below.
    if (m_animation->direction() == 1 && std::fmod(iteration, 2) == 1)
        t = 1 - t;

    double offset = 0;
    double scale = 1;
    size_t count = m_keyframes.size();
    if (t == 1 && count >= 2 && m_keyframes[count - 1].key() == 1) {
        // The end of a backwards iteration: no key lies above 1, so take the last interval
        // at its end rather than ending the animation mid-run.
        fromStyle = m_keyframes[count - 2].style();
        toStyle = m_keyframes[count - 1].style();
        progress = 1;
        // Half a pair is reported as no interval, as the search below does too.
        if (!fromStyle || !toStyle)
            fromStyle = toStyle = nullptr;
        return;
    }
    const RenderStyle* from = nullptr;
    const RenderStyle* to = nullptr;
    // Relies on keys in ascending order. With keys 0, 0.5 and 1 and t at 0.75, the loop passes 0
    // and 0.5, leaving offset at 0.5, and stops at 1 with a scale of 1 / (1 - 0.5) = 2; position
    // 0.75 is thus (0.75 - 0.5) * 2 = 0.5 of the way through the interval.
    for (const KeyframeValue& keyframe : m_keyframes) {
        // Strictly greater, so a time exactly on a key starts the interval that begins there. It
        // also keeps the divisor above zero, even with duplicate keys, because offset is at most
        // t.
        if (keyframe.key() > t) {
            if (!from)
                return;
            to = keyframe.style();
            scale = 1.0 / (keyframe.key() - offset);
            break;
        }
        offset = keyframe.key();
        from = keyframe.style();
    }
    if (!from || !to)
        return;

    const TimingFunction* timingFunction = nullptr;
    // The keyframe being left decides the timing function, taken from the first entry of its
    // animation list. Without such an entry a null is passed on.
    const AnimationList* animations = from->animations();
    if (animations && !animations->isEmpty())
        timingFunction = &animations->animation(0)->timingFunction();
    fromStyle = from;
    toStyle = to;
    progress = AnimationBase::progress(scale, offset, timingFunction);
}

void KeyframeAnimation::blendAll(RenderStyle* animatedStyle, const RenderStyle* fromStyle,
                                 const RenderStyle* toStyle, double progress) {
    for (int property : m_keyframes.properties()) {
        if (blendProperties(this, property, animatedStyle, fromStyle, toStyle, progress))
            setAnimating();
    }
}

void KeyframeAnimation::animate(CompositeAnimation*, RenderObject*, const RenderStyle*,
                                RenderStyle* targetStyle, RefPtr<RenderStyle>& animatedStyle) {
    // Fired before the state tests below, so that they see any change of state this brings about.
    fireAnimationEventsIfNeeded();

    // Lets a new animation that is not started, because its play state is non-zero, still show its
    // current interval. With a positive delay it contributes nothing yet; otherwise it skips the
    // state tests and goes straight to the lookup.
    bool searchNow = false;
    if (isNew()) {
        if (!m_animation->playState())
            updateStateMachine(AnimationStateInputStartAnimation, -1);
        else if (m_animation->delay() > 0)
            return;
        else
            searchNow = true;
    }
    if (!searchNow) {
        if (postActive()) {
            // Nothing is blended after the end, so the target style itself is handed out instead
            // of a clone, and a style already present is left alone.
            if (!animatedStyle)
                animatedStyle = targetStyle;
            return;
        }
        // During a positive delay the output is left untouched; with a zero or negative delay a
        // waiting animation blends already.
        if (waitingToStart() && m_animation->delay() > 0)
            return;
    }

    const RenderStyle* fromStyle;
    const RenderStyle* toStyle;
    double progress = 0;
    getKeyframeAnimationInterval(fromStyle, toStyle, progress);
    if (!fromStyle || !toStyle) {
        updateStateMachine(AnimationStateInputEndAnimation, -1);
        return;
    }
    if (!animatedStyle)
        animatedStyle = RenderStyle::clone(targetStyle);
    blendAll(animatedStyle.get(), fromStyle, toStyle, progress);
}

void KeyframeAnimation::getAnimatedStyle(RefPtr<RenderStyle>& animatedStyle) {
    const RenderStyle* fromStyle;
    const RenderStyle* toStyle;
    double progress = 0;
    getKeyframeAnimationInterval(fromStyle, toStyle, progress);
    if (!fromStyle || !toStyle)
        return;
    if (!animatedStyle) {
        // The renderer's current style is the base here, so without a renderer there is nothing to
        // clone. A style passed in by the caller needs no renderer.
        if (!m_object)
            return;
        animatedStyle = RenderStyle::clone(m_object->style());
    }
    blendAll(animatedStyle.get(), fromStyle, toStyle, progress);
}

bool KeyframeAnimation::hasAnimationForProperty(int property) const {
    return m_keyframes.containsProperty(property);
}

bool KeyframeAnimation::affectsProperty(int property) const {
    return hasAnimationForProperty(property);
}

void KeyframeAnimation::overrideAnimations() {
    if (!m_compAnim)
        return;
    for (int property : m_keyframes.properties())
        m_compAnim->overrideImplicitAnimations(property);
}

void KeyframeAnimation::resumeOverriddenAnimations() {
    if (!m_compAnim)
        return;
    for (int property : m_keyframes.properties())
        m_compAnim->resumeOverriddenImplicitAnimations(property);
}

bool KeyframeAnimation::sendAnimationEvent(const AtomicString& eventType, double elapsedTime) {
    const EventNames& names = eventNames();
    // Whatever is neither the iteration nor the end event is checked against the start listener,
    // so callers should pass one of these three types.
    int listenerType;
    if (eventType == names.animationIterationEvent())
        listenerType = Document::ANIMATIONITERATION_LISTENER;
    else if (eventType == names.animationEndEvent())
        listenerType = Document::ANIMATIONEND_LISTENER;
    else
        listenerType = Document::ANIMATIONSTART_LISTENER;
    if (!shouldSendEventForListener(listenerType))
        return false;
    // The end event asks for a style recalculation, so the unanimated style comes back.
    return queueAnimationEvent(m_object, m_compAnim, eventType, m_keyframes.animationName(),
                               elapsedTime, eventType == names.animationEndEvent());
}

void KeyframeAnimation::onAnimationStart(double elapsedTime) {
    sendAnimationEvent(eventNames().animationStartEvent(), elapsedTime);
}

void KeyframeAnimation::onAnimationIteration(double elapsedTime) {
    sendAnimationEvent(eventNames().animationIterationEvent(), elapsedTime);
}

void KeyframeAnimation::onAnimationEnd(double elapsedTime) {
    // When nothing was queued, no style recalculation was asked for either, so endAnimation has to
    // do it.
    if (!sendAnimationEvent(eventNames().animationEndEvent(), elapsedTime))
        endAnimation(true);
}

void KeyframeAnimation::endAnimation(bool) {
    // While paused, the animation asks for no recalculation, so the style it shows is not replaced
    // from here.
    if (!m_object || paused() || m_object->isAnonymous())
        return;
    if (Node* node = m_object->node())
        setNeedsStyleRecalc(node);
}

void KeyframeAnimation::validateTransformFunctionList() {
    m_transformFunctionListValid = false;
    if (m_keyframes.size() < 2 || !m_keyframes.containsProperty(CSSPropertyTransform))
        return;

    // The first keyframe with a transform list becomes the reference, and keyframes without one
    // are skipped: rotate, none, rotate is valid, while rotate, scale is not. If no keyframe has a
    // list, the reference stays null and so the flag stays false.
    const TransformOperations* reference = nullptr;
    for (const KeyframeValue& keyframe : m_keyframes) {
        const TransformOperations* list = transformListOf(keyframe.style());
        if (!list)
            continue;
        if (!reference)
            reference = list;
        else if (!sameTransformFunctions(*reference, *list))
            return;
    }
    m_transformFunctionListValid = reference != nullptr;
}

} // namespace Tessaron
