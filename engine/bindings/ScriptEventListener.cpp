/*
 * Builds the lazy listeners behind event-handler attributes, one overload for nodes and one for a
 * frame's window. Both first ask scriptAllowingHandler for the frame's script controller and
 * return null when it gives none. They then pass the attribute's name and source text, the window
 * and the handler's line number to JSLazyEventListener.
 */
#include "bindings/ScriptEventListener.h"

#include "core/bindings/JSDOMGlobalObject.h"
#include "core/bindings/JSNode.h"
#include "core/document/dom/Attribute.h"
#include "core/document/dom/Document.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/ScriptController.h"
#include "loader/security/XSSAuditor.h"

namespace Tessaron {

namespace {

// The string is allocated once and never freed, so the returned reference stays valid even while
// statics are destroyed at exit.
const String& eventString() {
    static const String* string = new String("event");
    return *string;
}

const String& evtString() {
    static const String* string = new String("evt");
    return *string;
}

// Scripting on and the filter agreeing; null otherwise.
ScriptController* scriptAllowingHandler(Frame* frame, Attribute* attribute) {
    // A document without a frame ends up here, so both overloads may pass a null frame.
    if (!frame)
        return nullptr;
    ScriptController* script = frame->script();
    if (!script->isEnabled())
        return nullptr;
    // The filter is consulted only once scripting is known to be on, and it judges the attribute's
    // name together with its code.
    if (!script->xssAuditor()->canCreateInlineEventListener(attribute->localName().string(),
                                                            attribute->value().string()))
        return nullptr;
    return script;
}

} // namespace

String eventParameterName(bool isSVGEvent) {
    const String& event = eventString();
    const String& evt = evtString();
    return isSVGEvent ? evt : event;
}

PassRefPtr<JSLazyEventListener> createAttributeEventListener(Node* node, Attribute* attribute) {
    Frame* frame = node->document()->frame();
    ScriptController* script = scriptAllowingHandler(frame, attribute);
    if (!script)
        return nullptr;
    JSDOMWindowShell* shell = script->windowShell();
    // The node's wrapper is made now, so the handler finds it; the value is not kept.
    toJS(shell->globalExec(), node);
    // The parameter is "event" here even when the node lives in an SVG document; only the window
    // overload looks at the document type.
    return JSLazyEventListener::create(attribute->localName().string(), eventParameterName(false),
                                       attribute->value().string(), shell->window(), node,
                                       script->eventHandlerLineNumber());
}

PassRefPtr<JSLazyEventListener> createAttributeEventListener(Frame* frame, Attribute* attribute) {
    ScriptController* script = scriptAllowingHandler(frame, attribute);
    if (!script)
        return nullptr;
    // The frame cannot be null here, since scriptAllowingHandler would have returned null. The
    // document can be, and then the parameter is "event".
    Document* document = frame->document();
    bool isSVG = document && document->isSVGDocument();
    // The null node marks a handler that belongs to the window and not to an element.
    return JSLazyEventListener::create(attribute->localName().string(), eventParameterName(isSVG),
                                       attribute->value().string(), script->windowShell()->window(),
                                       nullptr, script->eventHandlerLineNumber());
}

} // namespace Tessaron
