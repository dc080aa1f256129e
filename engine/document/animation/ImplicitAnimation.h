#pragma once
// One running transition of one property of one renderer, from the style before a change to
// the style after it, and its transition-end event.

#include "core/document/animation/AnimationBase.h"

namespace Tessaron {

class ImplicitAnimation final : public AnimationBase {
public:
    static PassRefPtr<ImplicitAnimation> create(Animation* transition, int animatingProperty,
                                                RenderObject* renderer,
                                                CompositeAnimation* compositeAnimation,
                                                RenderStyle* fromStyle) {
        return adoptRef(new ImplicitAnimation(transition, animatingProperty, renderer,
                                              compositeAnimation, fromStyle));
    }
    ~ImplicitAnimation() override;

    void animate(CompositeAnimation*, RenderObject*, const RenderStyle* currentStyle,
                 RenderStyle* targetStyle, RefPtr<RenderStyle>& animatedStyle) override;
    // Nothing without a to-style.
    void getAnimatedStyle(RefPtr<RenderStyle>& animatedStyle) override;
    bool overridden() const override { return m_overridden; }
    bool affectsProperty(int property) const override { return property == m_animatingProperty; }
    void onAnimationEnd(double elapsedTime) override;
    // A new to-style; a transition with both styles starts again.
    virtual void reset(RenderStyle* to);

    // Pauses while a keyframe animation of the same property runs, and resumes after it.
    void setOverridden(bool);
    void blendPropertyValueInStyle(int property, RenderStyle*);
    bool isTargetPropertyEqual(int property, const RenderStyle*) const;
    // Only the transition-end event, for an element of a non-anonymous renderer whose
    // document listens for it.
    bool sendTransitionEvent(const AtomicString& eventType, double elapsedTime);
    // A transform transitions function by function only when both lists have the same
    // functions in the same order, or one of them is empty.
    void validateTransformFunctionList();
    bool shouldSendEventForListener(int listenerType) const {
        return documentHasListener(listenerType);
    }

    // The description's property, -2 for all properties.
    int transitionProperty() const { return m_transitionProperty; }
    int animatingProperty() const { return m_animatingProperty; }
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    const RenderStyle* fromStyle() const { return m_fromStyle.get(); }
    const RenderStyle* toStyle() const { return m_toStyle.get(); }

private:
    ImplicitAnimation(Animation*, int animatingProperty, RenderObject*, CompositeAnimation*,
                      RenderStyle* fromStyle);

    bool blendInto(RenderStyle*, int property);

    int m_transitionProperty;
    int m_animatingProperty;
    bool m_overridden = false;
    bool m_active = true;
    // Released in the reverse order: the to-style before the from-style.
    RefPtr<RenderStyle> m_fromStyle;
    RefPtr<RenderStyle> m_toStyle;
};

} // namespace Tessaron
