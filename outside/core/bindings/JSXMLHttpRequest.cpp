/*
 * Ties a request to its script wrapper, which holds a reference to the request and enters itself
 * in the wrapper cache.
 */
#include "core/bindings/JSXMLHttpRequest.h"

#include "core/bindings/JSDOMBinding.h"
#include "qvl/Heap.h"

namespace Tessaron {

using namespace Qvl;

const ClassInfo JSXMLHttpRequest::s_info = {"XMLHttpRequest", &JSObject::s_info, nullptr};

JSXMLHttpRequest::JSXMLHttpRequest(PassRefPtr<Structure> structure, XMLHttpRequest* impl)
    : JSObject(structure), m_impl(impl) {
    m_impl->ref();
    cacheDOMObjectWrapper(*Heap::heap(this)->globalData(), m_impl, this);
}

JSXMLHttpRequest::~JSXMLHttpRequest() {
    JSGlobalData& globalData = *Heap::heap(this)->globalData();
    // The entry may belong to another wrapper of the same request by now, and that one must stay
    // cached.
    if (getCachedDOMObjectWrapper(globalData, m_impl) == this)
        forgetDOMObject(globalData, m_impl);
    m_impl->deref();
}

} // namespace Tessaron
