#pragma once
// Stand-in: the binding helpers the custom bindings and callbacks call, and the wrapper cache.
// Exception reporting, DOM exceptions, wrappers of the geolocation values, unwrapping nodes, the
// null-checked string conversion and the cross-frame node check. The wrapper cache lies in the
// global data's client data.

#include "core/document/dom/ExceptionCode.h"
#include "core/platform/text/String.h"
#include "qvl/JSValue.h"
#include "zarn/Vector.h"

namespace Qvl {
class ExecState;
class JSGlobalData;
class JSObject;
} // namespace Qvl

namespace Tessaron {

class Frame;
class Geoposition;
class HTMLElement;
class HTMLOptionElement;
class Node;
class PositionError;

// The wrapper cache of a script engine instance: the one wrapper of a DOM object while the
// wrapper lives. A cached wrapper forgets itself when it is destroyed.
Qvl::JSObject* getCachedDOMObjectWrapper(Qvl::JSGlobalData&, void* objectHandle);
void cacheDOMObjectWrapper(Qvl::JSGlobalData&, void* objectHandle, Qvl::JSObject* wrapper);
void forgetDOMObject(Qvl::JSGlobalData&, void* objectHandle);

// Takes the pending exception off the execution state and reports it: its text joins
// reportedExceptions(), the stand-in for the console.
void reportCurrentException(Qvl::ExecState*);
Zarn::Vector<String>& reportedExceptions();

// A DOM exception object (its "code" property the code) becomes the pending exception; code 0
// sets nothing.
void setDOMException(Qvl::ExecState*, ExceptionCode);

// Plain objects with the values' properties: latitude, longitude and timestamp; code and
// message.
Qvl::JSValue toJS(Qvl::ExecState*, Geoposition*);
Qvl::JSValue toJS(Qvl::ExecState*, PositionError*);

// The node a node wrapper holds, or null for any other value.
Node* toNode(Qvl::JSValue);
HTMLElement* toHTMLElement(Qvl::JSValue);
HTMLOptionElement* toHTMLOptionElement(Qvl::JSValue);

// Null gives the null string; anything else its string conversion.
String valueToStringWithNullCheck(Qvl::ExecState*, Qvl::JSValue);

// The frame whose script runs in the execution state (through its global object), or null.
Frame* frameOfExecState(Qvl::ExecState*);
// Whether script of the execution state may reach the node: a node must be given, and its
// document's URL must have the origin of the calling frame's document.
bool checkNodeSecurity(Qvl::ExecState*, Node*);

} // namespace Tessaron
