#pragma once
// The page-cache snapshot of one frame and of its child frames: it takes over the frame's
// document, document loader, view, pressed node and URL when the page goes into the page
// cache, suspends the document, and hands everything back when the page is restored.

#include "core/platform/KURL.h"
#include "zarn/FastMalloc.h"
#include "zarn/OwnPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class CachedFramePlatformData;
class Document;
class DocumentLoader;
class Frame;
class FrameView;
class Node;
class ScriptCachedFrameData;

class CachedFrame : public Zarn::RefCounted<CachedFrame>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<CachedFrame> create(Frame* frame) { return adoptRef(new CachedFrame(frame)); }
    ~CachedFrame();

    // Gives the view's frame its script objects, animations, pressed node and active objects
    // back. Child snapshots are restored by their own owners.
    void restore();
    // Drops what the snapshot holds without restoring it; a second call does nothing. Child
    // snapshots are dropped with this one, not by this call.
    void clear();

    Document* document() const { return m_document.get(); }
    DocumentLoader* documentLoader() const { return m_documentLoader.get(); }
    FrameView* view() const { return m_view.get(); }
    Node* mousePressNode() const { return m_mousePressNode.get(); }
    const KURL& url() const { return m_url; }

    const Zarn::Vector<RefPtr<CachedFrame>>& childFrames() const { return m_childFrames; }
    // The child snapshots at every depth.
    int descendantFrameCount() const;

    void setCachedFramePlatformData(CachedFramePlatformData*);
    CachedFramePlatformData* cachedFramePlatformData() const { return m_platformData.get(); }

private:
    explicit CachedFrame(Frame*);

    RefPtr<Document> m_document;
    RefPtr<DocumentLoader> m_documentLoader;
    RefPtr<FrameView> m_view;
    RefPtr<Node> m_mousePressNode;
    KURL m_url;
    Zarn::OwnPtr<ScriptCachedFrameData> m_scriptData;
    Zarn::OwnPtr<CachedFramePlatformData> m_platformData;
    Zarn::Vector<RefPtr<CachedFrame>> m_childFrames;
};

} // namespace Tessaron
