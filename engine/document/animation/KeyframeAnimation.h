#pragma once
// One running keyframe animation of one renderer: finds the pair of keyframes around the current
// time, blends the animated properties between their styles and queues the start, iteration and
// end events.

#include "core/document/animation/AnimationBase.h"
#include "document/style/KeyframeList.h"

namespace Tessaron {

class KeyframeAnimation final : public AnimationBase {
public:
    // `index` is the description's place in the style's animation list.
    static PassRefPtr<KeyframeAnimation> create(Animation* animation, RenderObject* renderer,
                                                int index, CompositeAnimation* compositeAnimation,
                                                RenderStyle* unanimatedStyle) {
        return adoptRef(
            new KeyframeAnimation(animation, renderer, index, compositeAnimation, unanimatedStyle));
    }
    // Not yet done: ends first, so the unanimated style comes back.
    ~KeyframeAnimation() override;

    void animate(CompositeAnimation*, RenderObject*, const RenderStyle* currentStyle,
                 RenderStyle* targetStyle, RefPtr<RenderStyle>& animatedStyle) override;
    void getAnimatedStyle(RefPtr<RenderStyle>& animatedStyle) override;
    bool affectsProperty(int property) const override;
    void overrideAnimations() override;
    void resumeOverriddenAnimations() override;
    void onAnimationStart(double elapsedTime) override;
    void onAnimationIteration(double elapsedTime) override;
    void onAnimationEnd(double elapsedTime) override;
    void endAnimation(bool reset) override;

    bool hasAnimationForProperty(int property) const;
    // The styles of the keyframes around the current time and the progress between them; both
    // null when the time falls outside keyframes with styles.
    void getKeyframeAnimationInterval(const RenderStyle*& fromStyle, const RenderStyle*& toStyle,
                                      double& progress) const;
    // Queued only for an element of a non-anonymous renderer whose document listens for it.
    bool sendAnimationEvent(const AtomicString& eventType, double elapsedTime);
    // A transform animates function by function only when every keyframe that has a transform
    // list has one of the same functions in the same order.
    void validateTransformFunctionList();
    bool shouldSendEventForListener(int listenerType) const {
        return documentHasListener(listenerType);
    }

    const KeyframeList& keyframes() const { return m_keyframes; }
    int index() const { return m_index; }
    const RenderStyle* unanimatedStyle() const { return m_unanimatedStyle.get(); }
    void setUnanimatedStyle(PassRefPtr<RenderStyle> style) { m_unanimatedStyle = style; }

private:
    KeyframeAnimation(Animation*, RenderObject*, int index, CompositeAnimation*,
                      RenderStyle* unanimatedStyle);

    void blendAll(RenderStyle* animatedStyle, const RenderStyle* fromStyle,
                  const RenderStyle* toStyle, double progress);

    KeyframeList m_keyframes;
    int m_index;
    RefPtr<RenderStyle> m_unanimatedStyle;
};

} // namespace Tessaron
