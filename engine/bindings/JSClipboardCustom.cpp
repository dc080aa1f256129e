/*
 * Implements the clipboard methods whose results depend on how many arguments script passes. Each
 * method checks the count, converts the script values and hands them to the wrapped clipboard,
 * which the wrapper keeps referenced from construction to destruction. A wrong count leaves a
 * syntax error pending and returns undefined.
 */
#include "bindings/JSClipboard.h"

#include "core/bindings/JSDOMBinding.h"
#include "core/document/html/HTMLImageElement.h"
#include "core/platform/HTMLNames.h"
#include "qvl/Error.h"
#include "qvl/JSFunction.h"
#include "qvl/JSString.h"

namespace Tessaron {

using namespace Qvl;

const ClassInfo JSClipboard::s_info = {"Clipboard", &JSObject::s_info, nullptr};

namespace {

// The error is left pending; the method itself answers undefined.
JSValue throwSyntaxError(ExecState* exec, const char* message) {
    throwError(exec, SyntaxError, message);
    return jsUndefined();
}

} // namespace

JSClipboard::JSClipboard(PassRefPtr<Structure> structure, Clipboard* impl)
    : JSObject(structure), m_impl(impl) {
    // The pointer is raw, so this reference and the deref in the destructor must stay paired. impl
    // must not be null.
    m_impl->ref();
}

JSClipboard::~JSClipboard() {
    m_impl->deref();
}

JSValue JSClipboard::clearData(ExecState* exec, const ArgList& args) {
    // No argument clears every type, one argument clears the named type, and two or more are an
    // error.
    if (args.isEmpty()) {
        m_impl->clearAllData();
        return jsUndefined();
    }
    if (args.size() == 1) {
        m_impl->clearData(args.at(0).toString(exec));
        return jsUndefined();
    }
    return throwSyntaxError(exec, "clearData: Invalid number of arguments");
}

JSValue JSClipboard::getData(ExecState* exec, const ArgList& args) {
    if (args.size() != 1)
        return throwSyntaxError(exec, "getData: Invalid number of arguments");
    bool success;
    String result = m_impl->getData(args.at(0).toString(exec), success);
    // The flag separates a failed read from an empty result: failure gives undefined, while an
    // empty string read with success is returned as a string.
    if (!success)
        return jsUndefined();
    return jsString(exec, result);
}

JSValue JSClipboard::setData(ExecState* exec, const ArgList& args) {
    if (args.size() != 2)
        return throwSyntaxError(exec, "setData: Invalid number of arguments");
    // The data is converted before the type.
    String data = args.at(1).toString(exec);
    // Converting an object can run its own script, so swapping these two lines would be visible to
    // the page.
    String type = args.at(0).toString(exec);
    return jsBoolean(m_impl->setData(type, data));
}

JSValue JSClipboard::types(ExecState* exec) const {
    Zarn::HashSet<String> types = m_impl->types();
    if (types.isEmpty())
        return jsNull();
    MarkedArgumentBuffer list;
    // The array follows the hash set's iteration order, so callers must not rely on the order in
    // which types were added.
    for (const String& type : types)
        list.append(jsString(exec, type));
    return constructArray(exec, list);
}

JSValue JSClipboard::setDragImage(ExecState* exec, const ArgList& args) {
    // This comes before the count check, so outside a drag even a call with the wrong number of
    // arguments quietly returns undefined.
    if (!m_impl->isForDragging())
        return jsUndefined();
    if (args.size() != 3)
        return throwSyntaxError(exec, "setDragImage: Invalid number of arguments");
    // The coordinates are converted before the first argument is examined, so their conversion
    // runs even when that argument turns out to be no node.
    int x = args.at(1).toInt32(exec);
    int y = args.at(2).toInt32(exec);

    Node* node = toNode(args.at(0));
    if (!node) {
        throwError(exec, TypeError);
        return jsUndefined();
    }
    if (!node->isElementNode())
        return throwSyntaxError(exec, "setDragImageFromElement: Invalid first argument");

    // Only an HTML img element holds a cached image; an element of another namespace that is
    // merely named img is dragged as a node.
    Element* element = static_cast<Element*>(node);
    // A detached img passed with 10 and 20 supplies its cached image at point (10, 20). An img
    // already in the document takes the other branch and is dragged as a node, like other
    // elements.
    if (element->hasTagName(HTMLNames::imgTag) && !element->inDocument())
        m_impl->setDragImage(static_cast<HTMLImageElement*>(element)->cachedImage(),
                             IntPoint(x, y));
    else
        m_impl->setDragImage(node, IntPoint(x, y));
    return jsUndefined();
}

} // namespace Tessaron
