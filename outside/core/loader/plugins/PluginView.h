#pragma once
// Stand-in: the plugin widget's generic half (fields, timers, streams); routes no events.
// The constructor, the fields (released in reverse order), the three timers, the frame
// rectangle, stream bookkeeping and the manual load are the generic half
// (core/loader/plugins/PluginView.cpp); there are no mouse or keyboard event classes to route.
// Every platform hook is the port's (engine/loader/plugins/PluginViewNone.cpp), and this port's
// hooks do nothing: a plugin view is never started, shown, painted or given events, and never
// joins a widget tree.

#include "core/graphics/widgets/Widget.h"
#include "core/loader/plugins/NPAPI.h"
#include "core/platform/KURL.h"
#include "core/platform/text/String.h"
#include "loader/plugins/PluginManualLoader.h"
#include "loader/plugins/PluginPackage.h"
#include "loader/plugins/PluginStreamClient.h"
#include "platform/Timer.h"
#include "platform/text/CString.h"
#include "zarn/HashSet.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class Frame;
class KeyboardEvent;
class MouseEvent;
class PluginStream;
class ResourceRequest;

class PluginView : public Widget, public PluginStreamClient, public PluginManualLoader {
public:
    // A view of the plugin for the data at the URL. Its plugin stays held as long as the view.
    static PassRefPtr<PluginView> create(Frame* parentFrame, PluginPackage*, const String& mimeType,
                                         const KURL&);
    ~PluginView() override;

    void setFrameRect(const IntRect&) override;
    void paint(GraphicsContext*, const IntRect&) override;
    void invalidateRect(const IntRect&) override;
    void setFocus() override;
    void show() override;
    void hide() override;
    void setParentVisible(bool) override;
    bool isPluginView() const override;
    void setParent(ScrollView*) override;
    void handleEvent(Event*) override;
    void frameRectsChanged() override;

    void streamDidFinishLoading(PluginStream*) override;

    void didReceiveResponse(const ResourceResponse&) override;
    void didReceiveData(const char*, int length) override;
    void didFinishLoading() override;
    void didFail(const ResourceError&) override;

    // The port's hooks.
    void handleKeyboardEvent(KeyboardEvent*);
    void handleMouseEvent(MouseEvent*);
    void setNPWindowRect(const IntRect&);
    void stop();
    using Widget::invalidateRect;
    void invalidateRect(NPRect*);
    void invalidateRegion(NPRegion);
    void forceRedraw();
    using Widget::init;
    void init();
    void updatePluginWidget();
    const char* userAgent();
    NPError handlePostReadFile(Zarn::Vector<char>& buffer, uint32_t length, const char* fileName);
    NPError getValue(NPNVariable, void* value);

    // Generic half.
    PluginPackage* plugin() const { return m_plugin.get(); }
    NPP instance() { return &m_instanceStruct; }
    const String& mimeType() const { return m_mimeType; }
    const String& url() const { return m_url; }
    Frame* parentFrame() const { return m_parentFrame; }
    bool isStarted() const { return m_isStarted; }
    // Starts a stream of the request for this view; it stays in the view's set until it ends.
    PluginStream* startStream(const ResourceRequest&);
    void disconnectStream(PluginStream*);
    unsigned streamCount() const { return m_streams.size(); }
    PluginStream* manualStream() const { return m_manualStream.get(); }

private:
    PluginView(Frame* parentFrame, PluginPackage*, const String& mimeType, const KURL&);

    void requestTimerFired(Timer<PluginView>*);
    void invalidateTimerFired(Timer<PluginView>*);
    void popPopupsStateTimerFired(Timer<PluginView>*);

    // Released in the reverse order, the plugin last.
    RefPtr<PluginPackage> m_plugin;
    String m_mimeType;
    String m_url;
    Zarn::Vector<IntRect> m_invalidRects;
    Timer<PluginView> m_requestTimer;
    Timer<PluginView> m_invalidateTimer;
    Timer<PluginView> m_popPopupsStateTimer;
    CString m_userAgent;
    CString m_postHeaders;
    Zarn::Vector<bool, 4> m_popupStateStack;
    Zarn::HashSet<RefPtr<PluginStream>> m_streams;
    Zarn::Vector<int> m_pendingRequests;
    RefPtr<PluginStream> m_manualStream;

    Frame* m_parentFrame;
    NPP_t m_instanceStruct{};
    bool m_isStarted = false;
};

} // namespace Tessaron
