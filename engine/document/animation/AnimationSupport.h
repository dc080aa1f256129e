#pragma once
// What keyframe animations and transitions share: queueing an event, only for an element that
// a non-anonymous renderer shows, held while the event is queued with the controller; and the
// test that two transform lists hold the same functions in the same order.

#include "core/document/animation/AnimationBase.h"

namespace Tessaron {

class AnimationControllerPrivate;

// Queues the event for the renderer's element and, when `recalcStyle` and the element still
// has a renderer, asks for its style recalculation. False when there is no such element.
bool queueAnimationEvent(RenderObject*, CompositeAnimation*, const AtomicString& eventType,
                         const String& name, double elapsedTime, bool recalcStyle);

bool sameTransformFunctions(const TransformOperations&, const TransformOperations&);

} // namespace Tessaron
