#pragma once
// Listeners for event-handler attributes of markup. Each is made only while scripting is on for
// the frame and the reflected-script filter allows the handler's code; the code is compiled on
// first use.

#include "core/bindings/JSLazyEventListener.h"

namespace Tessaron {

class Attribute;
class Frame;
class Node;

// For a node's attribute; the node gets a script wrapper and the handler's argument is "event".
PassRefPtr<JSLazyEventListener> createAttributeEventListener(Node*, Attribute*);
// For the window of the frame (which may be null); the argument is "evt" in an SVG document.
PassRefPtr<JSLazyEventListener> createAttributeEventListener(Frame*, Attribute*);

// "evt" for SVG documents, "event" otherwise.
String eventParameterName(bool isSVGEvent);

} // namespace Tessaron
