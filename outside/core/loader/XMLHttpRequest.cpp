/*
 * Ties a request to its upload object and keeps the upload's listeners by event type. The upload
 * points back to the request without owning it, so the request clears that pointer as it dies, and
 * the upload then reports a null context.
 */
#include "core/loader/XMLHttpRequest.h"

#include "platform/text/AtomicString.h"

namespace Tessaron {

XMLHttpRequest::~XMLHttpRequest() {
    if (m_upload)
        m_upload->disconnectXMLHttpRequest();
}

XMLHttpRequestUpload* XMLHttpRequest::upload() {
    if (!m_upload)
        m_upload = XMLHttpRequestUpload::create(this);
    return m_upload.get();
}

ScriptExecutionContext* XMLHttpRequestUpload::scriptExecutionContext() const {
    return m_xmlHttpRequest ? m_xmlHttpRequest->scriptExecutionContext() : nullptr;
}

void XMLHttpRequestUpload::addEventListener(const AtomicString& eventType,
                                            PassRefPtr<EventListener> passedListener, bool) {
    RefPtr<EventListener> listener = passedListener;
    if (eventType.isNull() || !listener)
        return;
    // An existing entry is left alone and returned, so the empty vector is used only for a type's
    // first listener.
    ListenerVector& listeners =
        m_eventListeners.add(eventType.impl(), ListenerVector()).first->second;
    if (listeners.contains(listener))
        return;
    listeners.append(listener.release());
}

void XMLHttpRequestUpload::removeEventListener(const AtomicString& eventType,
                                               EventListener* listener, bool) {
    if (eventType.isNull())
        return;
    auto it = m_eventListeners.find(eventType.impl());
    if (it == m_eventListeners.end())
        return;
    ListenerVector& listeners = it->second;
    // addEventListener lets no duplicate in, so the first match is the only one.
    for (size_t i = 0; i < listeners.size(); ++i) {
        if (listeners[i] == listener) {
            listeners.remove(i);
            return;
        }
    }
}

} // namespace Tessaron
