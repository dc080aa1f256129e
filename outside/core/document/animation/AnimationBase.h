#pragma once
// Stand-in: an animation's state, test clock and progress; blends are recorded, change nothing.
// What a running animation or transition shares: its state, the description it runs, its
// renderer and composite animation, elapsed time, progress through the timing function, and the
// per-property blend (recorded) and comparison (of whole styles). The state machine keeps only
// the transitions the running animations rely on; timers, waiting for styles and the event
// timing of fireAnimationEventsIfNeeded are not here.

#include "core/document/style/RenderStyle.h"
#include "document/style/Animation.h"
#include "zarn/FastMalloc.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class CompositeAnimation;
class Node;
class RenderObject;

class AnimationBase : public RefCounted<AnimationBase>, public Zarn::FastAllocBase {
public:
    enum AnimState {
        AnimationStateNew = 0,
        AnimationStateStartWaitTimer = 1,
        AnimationStateStartWaitStyleAvailable = 2,
        AnimationStateStartWaitResponse = 3,
        AnimationStateLooping = 4,
        AnimationStateEnding = 5,
        AnimationStatePausedWaitTimer = 6,
        AnimationStatePausedWaitResponse = 7,
        AnimationStatePausedRun = 8,
        AnimationStateDone = 9,
    };
    enum AnimStateInput {
        AnimationStateInputMakeNew = 0,
        AnimationStateInputStartAnimation = 1,
        AnimationStateInputRestartAnimation = 2,
        AnimationStateInputPauseOverride = 8,
        AnimationStateInputResumeOverride = 9,
        AnimationStateInputEndAnimation = 12,
    };

    virtual ~AnimationBase() = default;

    virtual double timeToNextService();
    // Sets `animatedStyle` (made from the target style when null) to this animation's values.
    virtual void animate(CompositeAnimation*, RenderObject*, const RenderStyle* currentStyle,
                         RenderStyle* targetStyle, RefPtr<RenderStyle>& animatedStyle) = 0;
    virtual void getAnimatedStyle(RefPtr<RenderStyle>& animatedStyle) = 0;
    virtual bool shouldFireEvents() const { return false; }
    virtual bool overridden() const { return false; }
    virtual bool affectsProperty(int) const { return false; }
    virtual void overrideAnimations() {}
    virtual void resumeOverriddenAnimations() {}
    virtual void onAnimationStart(double) {}
    virtual void onAnimationIteration(double) {}
    virtual void onAnimationEnd(double) {}
    virtual bool startAnimation(double) { return false; }
    virtual void endAnimation(bool) {}

    // Recorded. Start: new to waiting, the clock starts. Restart: back to waiting, the clock
    // starts again. Pause override: paused, the clock stops. Resume override: running, the
    // paused time skipped. End: done, then endAnimation(true).
    void updateStateMachine(int input, double param);

    int state() const { return m_animState; }
    bool isNew() const { return m_animState == AnimationStateNew; }
    bool waitingToStart() const {
        return m_animState == AnimationStateNew || m_animState == AnimationStateStartWaitTimer;
    }
    bool postActive() const { return m_animState == AnimationStateDone; }
    bool isAnimating() const { return m_isAnimating; }
    void setAnimating(bool animating = true) { m_isAnimating = animating; }
    bool paused() const { return m_pauseTime >= 0; }
    double pauseTime() const { return m_pauseTime; }
    bool isTransformFunctionListValid() const { return m_transformFunctionListValid; }
    const Animation* animation() const { return m_animation.get(); }
    RenderObject* renderer() const { return m_object; }
    CompositeAnimation* compositeAnimation() const { return m_compAnim; }

    // The clock minus the start time (0 before the start); a paused animation's clock stops.
    double getElapsedTime() const;
    // Where the animation stands, 0 to 1: the elapsed time within the current iteration
    // (flipped on odd iterations of direction 1), then `(t - offset) * scale` and the timing
    // function (the description's when none is given). 0 before the start, 1 once done or past
    // the last iteration.
    double progress(double scale, double offset, const TimingFunction*) const;
    // Counted; the event timing belongs to the rest of the engine.
    void fireAnimationEventsIfNeeded() { ++m_fireEventsCalls; }
    int fireEventsCalls() const { return m_fireEventsCalls; }

    // Recorded; reports that it animated.
    static bool blendProperties(const AnimationBase*, int property, RenderStyle* destination,
                                const RenderStyle* from, const RenderStyle* to, double progress);
    static bool propertiesEqual(int property, const RenderStyle* a, const RenderStyle* b);
    // Recorded, then asked of the node.
    static void setNeedsStyleRecalc(Node*);

    // The test clock every animation reads, in seconds.
    static void setCurrentTime(double);
    static double currentTime();
    void setStartTime(double startTime) { m_startTime = startTime; }
    void setStateForTesting(int state) { m_animState = state; }

protected:
    AnimationBase(Animation*, RenderObject*, CompositeAnimation*);

    // Whether the renderer's document has listeners of this type (Document::ListenerType).
    bool documentHasListener(int listenerType) const;

    int m_animState = AnimationStateNew;
    bool m_isAnimating = false;
    double m_startTime = -1;
    double m_pauseTime = -1;
    RenderObject* m_object;
    RefPtr<Animation> m_animation;
    CompositeAnimation* m_compAnim;
    bool m_transformFunctionListValid = false;

private:
    int m_fireEventsCalls = 0;
};

} // namespace Tessaron
