#pragma once
// Stand-in: one renderer's animations as tests add them; nothing here creates or drives them.
// The running keyframe animations and transitions of one renderer, as the animations ask them
// of it: the transitions of a property paused or resumed while a keyframe animation overrides
// them (recorded), the keyframe animation of a property, and the controller that queues events.

#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class AnimationControllerPrivate;
class ImplicitAnimation;
class KeyframeAnimation;

class CompositeAnimation : public RefCounted<CompositeAnimation>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<CompositeAnimation> create(AnimationControllerPrivate* controller) {
        return adoptRef(new CompositeAnimation(controller));
    }
    ~CompositeAnimation();

    AnimationControllerPrivate* animationController() const { return m_animationController; }

    void addTransition(PassRefPtr<ImplicitAnimation>);
    void addKeyframeAnimation(PassRefPtr<KeyframeAnimation>);
    // Lets go of every animation (they point back here).
    void clearAnimations();

    // The transitions of `property` are overridden, or resumed.
    void overrideImplicitAnimations(int property);
    void resumeOverriddenImplicitAnimations(int property);
    // The last keyframe animation that animates `property`, or null.
    PassRefPtr<KeyframeAnimation> getAnimationForProperty(int property) const;

private:
    explicit CompositeAnimation(AnimationControllerPrivate*);

    AnimationControllerPrivate* m_animationController;
    Zarn::Vector<RefPtr<ImplicitAnimation>> m_transitions;
    Zarn::Vector<RefPtr<KeyframeAnimation>> m_keyframeAnimations;
};

} // namespace Tessaron
