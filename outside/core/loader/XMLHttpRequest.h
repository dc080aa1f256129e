#pragma once
// Stand-in: a request and its upload, only what the upload's wrapper reaches; nothing is sent.
// The request is an active object of its context and makes its upload on first use; the upload
// keeps its owning request, its five attribute listeners and its listeners by event type. No
// event is dispatched to the listeners.

#include "core/document/dom/Event.h"
#include "core/document/dom/EventTarget.h"
#include "core/platform/ActiveDOMObject.h"
#include "core/platform/text/StringImpl.h"
#include "zarn/HashMap.h"
#include "zarn/RefCounted.h"
#include "zarn/Vector.h"

namespace Tessaron {

class XMLHttpRequestUpload;

class XMLHttpRequest : public Zarn::RefCounted<XMLHttpRequest>,
                       public EventTarget,
                       public ActiveDOMObject {
public:
    static PassRefPtr<XMLHttpRequest> create(ScriptExecutionContext* context) {
        return adoptRef(new XMLHttpRequest(context));
    }
    // The upload outlives its request only without it.
    ~XMLHttpRequest() override;

    using RefCounted<XMLHttpRequest>::ref;
    using RefCounted<XMLHttpRequest>::deref;

    XMLHttpRequest* toXMLHttpRequest() override { return this; }
    // Null once the context has gone.
    ScriptExecutionContext* scriptExecutionContext() const override {
        return ActiveDOMObject::scriptExecutionContext();
    }

    // Made on first use.
    XMLHttpRequestUpload* upload();
    XMLHttpRequestUpload* optionalUpload() const { return m_upload.get(); }

private:
    explicit XMLHttpRequest(ScriptExecutionContext* context) : ActiveDOMObject(context, this) {}

    void refEventTarget() override { ref(); }
    void derefEventTarget() override { deref(); }

    RefPtr<XMLHttpRequestUpload> m_upload;
};

class XMLHttpRequestUpload : public Zarn::RefCounted<XMLHttpRequestUpload>, public EventTarget {
public:
    typedef Zarn::Vector<RefPtr<EventListener>> ListenerVector;
    // By the type's atom (atoms are unique, so the body's address is the key).
    typedef Zarn::HashMap<RefPtr<StringImpl>, ListenerVector, Zarn::PtrHash<RefPtr<StringImpl>>>
        EventListenersMap;

    static PassRefPtr<XMLHttpRequestUpload> create(XMLHttpRequest* request) {
        return adoptRef(new XMLHttpRequestUpload(request));
    }

    using RefCounted<XMLHttpRequestUpload>::ref;
    using RefCounted<XMLHttpRequestUpload>::deref;

    XMLHttpRequestUpload* toXMLHttpRequestUpload() override { return this; }
    // The owning request's context; null without a request.
    ScriptExecutionContext* scriptExecutionContext() const override;

    // A listener is kept once per type; the capture flag is not kept, since an upload has no
    // capture phase. A null type adds and removes nothing.
    void addEventListener(const AtomicString& eventType, PassRefPtr<EventListener>,
                          bool useCapture) override;
    void removeEventListener(const AtomicString& eventType, EventListener*,
                             bool useCapture) override;
    const EventListenersMap& eventListeners() const { return m_eventListeners; }

    // The attribute listeners (onabort, ...), in this order.
    enum AttributeListener { Abort, Error, Load, LoadStart, Progress, AttributeListenerCount };
    EventListener* attributeListener(AttributeListener which) const {
        return m_attributeListeners[which].get();
    }
    void setAttributeListener(AttributeListener which, PassRefPtr<EventListener> listener) {
        m_attributeListeners[which] = listener;
    }

    // Null once the request has gone.
    XMLHttpRequest* associatedXMLHttpRequest() const { return m_xmlHttpRequest; }
    void disconnectXMLHttpRequest() { m_xmlHttpRequest = nullptr; }

protected:
    explicit XMLHttpRequestUpload(XMLHttpRequest* request) : m_xmlHttpRequest(request) {}

private:
    void refEventTarget() override { ref(); }
    void derefEventTarget() override { deref(); }

    XMLHttpRequest* m_xmlHttpRequest; // not held: the request holds its upload
    RefPtr<EventListener> m_attributeListeners[AttributeListenerCount];
    EventListenersMap m_eventListeners;
};

} // namespace Tessaron
