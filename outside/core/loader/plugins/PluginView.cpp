// The generic half of PluginView (stand-in for the rest of the engine's).

#include "core/loader/plugins/PluginView.h"

#include "core/document/dom/Event.h"
#include "core/loader/plugins/PluginStream.h"

namespace Tessaron {

PassRefPtr<PluginView> PluginView::create(Frame* parentFrame, PluginPackage* plugin,
                                          const String& mimeType, const KURL& url) {
    return adoptRef(new PluginView(parentFrame, plugin, mimeType, url));
}

PluginView::PluginView(Frame* parentFrame, PluginPackage* plugin, const String& mimeType,
                       const KURL& url)
    : m_plugin(plugin), m_mimeType(mimeType), m_url(url.string()),
      m_requestTimer(this, &PluginView::requestTimerFired),
      m_invalidateTimer(this, &PluginView::invalidateTimerFired),
      m_popPopupsStateTimer(this, &PluginView::popPopupsStateTimerFired),
      m_parentFrame(parentFrame) {
    m_instanceStruct.ndata = this;
}

PluginView::~PluginView() {
    stop();
    for (const RefPtr<PluginStream>& stream : m_streams)
        stream->stop();
    if (m_manualStream)
        m_manualStream->stop();
}

void PluginView::setFrameRect(const IntRect& rect) {
    if (rect == frameRect())
        return;
    Widget::setFrameRect(rect);
    frameRectsChanged();
}

void PluginView::frameRectsChanged() {
    setNPWindowRect(frameRect());
}

void PluginView::handleEvent(Event*) {
    // Only a started plugin takes events, and this port starts none; routing them to the
    // keyboard and mouse hooks would need those event classes, which the tree does not have.
}

PluginStream* PluginView::startStream(const ResourceRequest& request) {
    RefPtr<PluginStream> stream = PluginStream::create(this, m_parentFrame, request);
    m_streams.add(stream);
    stream->start();
    return stream.get();
}

void PluginView::disconnectStream(PluginStream* stream) {
    m_streams.remove(stream);
}

void PluginView::didReceiveResponse(const ResourceResponse& response) {
    m_manualStream = PluginStream::create(this, m_parentFrame, ResourceRequest(response.url()));
    m_manualStream->didReceiveResponse(response);
}

void PluginView::didReceiveData(const char* data, int length) {
    if (m_manualStream)
        m_manualStream->didReceiveData(data, length);
}

void PluginView::didFinishLoading() {
    if (m_manualStream)
        m_manualStream->didFinishLoading();
}

void PluginView::didFail(const ResourceError& error) {
    if (m_manualStream)
        m_manualStream->didFail(error);
}

void PluginView::requestTimerFired(Timer<PluginView>*) {
    // The requests would be served here once a plugin can make them.
    m_pendingRequests.clear();
}

void PluginView::invalidateTimerFired(Timer<PluginView>*) {
    for (const IntRect& rect : m_invalidRects)
        invalidateRect(rect);
    m_invalidRects.clear();
}

void PluginView::popPopupsStateTimerFired(Timer<PluginView>*) {
    if (!m_popupStateStack.isEmpty())
        m_popupStateStack.removeLast();
}

} // namespace Tessaron
