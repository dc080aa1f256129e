/*
 * Blends one property from the style before a change towards the style after it. The from-style is
 * fixed at construction; the to-style arrives through reset, which animate calls while the
 * transition is new and which restarts the state machine once both styles are there. The blending
 * methods share blendInto, so they agree on how progress is worked out. At the end the to-style
 * goes to a keyframe animation of the same property, if one exists, before the end event is
 * queued.
 */
#include "document/animation/ImplicitAnimation.h"

#include "core/document/animation/CompositeAnimation.h"
#include "core/document/css/CSSPropertyNames.h"
#include "core/document/dom/Document.h"
#include "core/platform/EventNames.h"
#include "document/animation/AnimationSupport.h"
#include "document/animation/KeyframeAnimation.h"

namespace Tessaron {

ImplicitAnimation::ImplicitAnimation(Animation* transition, int animatingProperty,
                                     RenderObject* renderer, CompositeAnimation* compositeAnimation,
                                     RenderStyle* fromStyle)
    : AnimationBase(transition, renderer, compositeAnimation),
      m_transitionProperty(transition->property()), m_animatingProperty(animatingProperty),
      m_fromStyle(fromStyle) {}

ImplicitAnimation::~ImplicitAnimation() = default;

bool ImplicitAnimation::blendInto(RenderStyle* style, int property) {
    // Scale 1 and offset 0 treat the whole transition as one interval, where a keyframe animation
    // passes the scale and offset of the interval it is in.
    return blendProperties(this, property, style, m_fromStyle.get(), m_toStyle.get(),
                           progress(1, 0, nullptr));
}

void ImplicitAnimation::animate(CompositeAnimation*, RenderObject*, const RenderStyle*,
                                RenderStyle* targetStyle, RefPtr<RenderStyle>& animatedStyle) {
    if (postActive())
        return;
    // This has to come before the blend, which passes m_toStyle on without a null check.
    if (isNew())
        reset(targetStyle);
    // The clone keeps the blend from writing into targetStyle, which reset may have just stored as
    // the to-style. A style passed in is blended into as it stands, so values already in it for
    // other properties are kept.
    if (!animatedStyle)
        animatedStyle = RenderStyle::clone(targetStyle);
    if (blendInto(animatedStyle.get(), m_animatingProperty))
        setAnimating();
    fireAnimationEventsIfNeeded();
}

void ImplicitAnimation::getAnimatedStyle(RefPtr<RenderStyle>& animatedStyle) {
    // Cloning a missing to-style would hand out a null style.
    if (!m_toStyle)
        return;
    // With no style to build on, the to-style is the base, so properties other than the blended
    // one show their final values.
    if (!animatedStyle)
        animatedStyle = RenderStyle::clone(m_toStyle.get());
    blendInto(animatedStyle.get(), m_animatingProperty);
}

void ImplicitAnimation::reset(RenderStyle* to) {
    m_toStyle = to;
    if (m_fromStyle && m_toStyle)
        updateStateMachine(AnimationStateInputRestartAnimation, -1);
    // Also run when a style is missing: the check then clears the flag, so a result from an
    // earlier pair of styles does not linger.
    validateTransformFunctionList();
}

void ImplicitAnimation::setOverridden(bool overridden) {
    // Only a real change reaches the state machine, so repeating a call sends no second pause or
    // resume.
    if (overridden == m_overridden)
        return;
    m_overridden = overridden;
    updateStateMachine(
        overridden ? AnimationStateInputPauseOverride : AnimationStateInputResumeOverride, -1);
}

void ImplicitAnimation::blendPropertyValueInStyle(int property, RenderStyle* style) {
    if (m_toStyle)
        blendInto(style, property);
}

bool ImplicitAnimation::isTargetPropertyEqual(int property, const RenderStyle* style) const {
    return m_toStyle && propertiesEqual(property, m_toStyle.get(), style);
}

void ImplicitAnimation::onAnimationEnd(double elapsedTime) {
    // A keyframe animation of the same property now runs from where this transition ends.
    RefPtr<KeyframeAnimation> keyframeAnimation =
        m_compAnim ? m_compAnim->getAnimationForProperty(m_animatingProperty) : nullptr;
    if (keyframeAnimation)
        keyframeAnimation->setUnanimatedStyle(m_toStyle);
    // A queued event has already asked for a style recalculation if the element has a renderer.
    // Without one, for example when the document has no listener, the transition is ended here.
    if (!sendTransitionEvent(eventNames().transitionEndEvent(), elapsedTime))
        endAnimation(true);
}

bool ImplicitAnimation::sendTransitionEvent(const AtomicString& eventType, double elapsedTime) {
    if (eventType != eventNames().transitionEndEvent() ||
        !shouldSendEventForListener(Document::TRANSITIONEND_LISTENER))
        return false;
    String propertyName;
    // For a transition of all properties the name stays null, as no single property name fits.
    if (m_animatingProperty != Animation::allProperties)
        propertyName = getPropertyName(m_animatingProperty);
    return queueAnimationEvent(m_object, m_compAnim, eventType, propertyName, elapsedTime, true);
}

void ImplicitAnimation::validateTransformFunctionList() {
    m_transformFunctionListValid = false;
    if (!m_fromStyle || !m_toStyle)
        return;
    const TransformOperations& fromList = m_fromStyle->transform();
    const TransformOperations& toList = m_toStyle->transform();
    // The from-list is the reference unless it is empty. From [rotate] to [] and from [] to
    // [rotate] are both valid without a comparison, [rotate] to [scale] fails the comparison, and
    // two empty lists leave the flag false.
    const TransformOperations& reference = fromList.size() ? fromList : toList;
    if (!reference.size())
        return;
    if (&reference == &fromList && toList.size() && !sameTransformFunctions(fromList, toList))
        return;
    m_transformFunctionListValid = true;
}

} // namespace Tessaron
