/*
 * Resolves a renderer to the element an event should name and passes that event to the composite
 * animation's controller; it also compares two transform lists by function type. A false result
 * from the first function means that nothing was queued, which the end handlers of both animation
 * kinds take as their cue to finish the animation themselves.
 */
#include "document/animation/AnimationSupport.h"

#include "core/document/animation/AnimationController.h"
#include "core/document/animation/CompositeAnimation.h"
#include "core/document/dom/Element.h"
#include "core/document/rendering/RenderObject.h"

namespace Tessaron {

bool queueAnimationEvent(RenderObject* renderer, CompositeAnimation* compositeAnimation,
                         const AtomicString& eventType, const String& name, double elapsedTime,
                         bool recalcStyle) {
    if (!renderer || renderer->isAnonymous())
        return false;
    Node* node = renderer->node();
    if (!node || !node->isElementNode())
        return false;
    AnimationControllerPrivate* controller =
        compositeAnimation ? compositeAnimation->animationController() : nullptr;
    if (!controller)
        return false;

    // Held so that a listener run from the queue cannot pull the element away mid-call.
    RefPtr<Element> element = static_cast<Element*>(node);
    controller->addEventToDispatch(element, eventType, name, elapsedTime);
    // The renderer is read again from the element after queueing; without one the recalculation is
    // skipped, yet the result stays true because the event is queued.
    if (recalcStyle && element->renderer())
        AnimationBase::setNeedsStyleRecalc(element.get());
    return true;
}

bool sameTransformFunctions(const TransformOperations& a, const TransformOperations& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The size check above keeps b.at(i) in range.
        if (!a.at(i)->isSameType(*b.at(i)))
            return false;
    }
    return true;
}

} // namespace Tessaron
