/*
 * Keeps transitions and keyframe animations in two lists that hold a reference to each entry.
 * Overriding a property sets a flag on the transitions that animate it, and resuming clears the
 * flag; neither changes the lists. Both act only on what has been added by then, so a transition
 * added after an override is not flagged by it.
 */
#include "core/document/animation/CompositeAnimation.h"

#include "core/recorders/AnimationRecorder.h"
#include "document/animation/ImplicitAnimation.h"
#include "document/animation/KeyframeAnimation.h"

namespace Tessaron {

CompositeAnimation::CompositeAnimation(AnimationControllerPrivate* controller)
    : m_animationController(controller) {}

// Defaulted here, where the animation classes are complete, because destroying the lists releases
// their references.
CompositeAnimation::~CompositeAnimation() = default;

void CompositeAnimation::addTransition(PassRefPtr<ImplicitAnimation> transition) {
    m_transitions.append(RefPtr<ImplicitAnimation>(transition));
}

void CompositeAnimation::addKeyframeAnimation(PassRefPtr<KeyframeAnimation> animation) {
    m_keyframeAnimations.append(RefPtr<KeyframeAnimation>(animation));
}

void CompositeAnimation::clearAnimations() {
    m_transitions.clear();
    m_keyframeAnimations.clear();
}

void CompositeAnimation::overrideImplicitAnimations(int property) {
    // Recorded before the search, so the call shows up even when no transition matches.
    animationRecorder().record({AnimationCall::OverrideTransitions, this, property, 0, nullptr,
                                nullptr, AtomicString(), String()});
    for (const RefPtr<ImplicitAnimation>& transition : m_transitions) {
        if (transition->animatingProperty() == property)
            transition->setOverridden(true);
    }
}

void CompositeAnimation::resumeOverriddenImplicitAnimations(int property) {
    animationRecorder().record({AnimationCall::ResumeTransitions, this, property, 0, nullptr,
                                nullptr, AtomicString(), String()});
    for (const RefPtr<ImplicitAnimation>& transition : m_transitions) {
        if (transition->animatingProperty() == property)
            transition->setOverridden(false);
    }
}

// The loop does not stop at a match, so the animation added last wins: if A and then B animate the
// property, B is returned.
PassRefPtr<KeyframeAnimation> CompositeAnimation::getAnimationForProperty(int property) const {
    RefPtr<KeyframeAnimation> found;
    for (const RefPtr<KeyframeAnimation>& animation : m_keyframeAnimations) {
        if (animation->hasAnimationForProperty(property))
            found = animation;
    }
    return found.release();
}

} // namespace Tessaron
