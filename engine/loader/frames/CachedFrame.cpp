/*
 * Freezes a frame and, recursively, its children on construction, and later either wakes the frame
 * up again or tears the kept document down. The document's page-cache flag, set during
 * construction, tells clear() whether the document is still frozen and has to be detached.
 */
#include "loader/frames/CachedFrame.h"

#include "core/document/dom/Document.h"
#include "core/loader/frames/CachedFramePlatformData.h"
#include "core/loader/page/Frame.h"
#include "core/loader/page/ScriptCachedFrameData.h"

namespace Tessaron {

// The frame must have a document, since it is used without a test.
CachedFrame::CachedFrame(Frame* frame)
    : m_document(frame->document()), m_documentLoader(frame->loader()->documentLoader()),
      m_view(frame->view()), m_mousePressNode(frame->eventHandler()->mousePressNode()),
      m_url(frame->loader()->url()) {
    // Suspended before the script data is taken, so that nothing runs in between.
    m_document->suspendActiveDOMObjects();
    m_scriptData.set(new ScriptCachedFrameData(frame));

    m_document->documentWillBecomeInactive();
    frame->clearTimers();
    m_document->setInPageCache(true);

    frame->loader()->client()->savePlatformDataToCachedFrame(this);

    // Each child goes through this same constructor, so the snapshots mirror the frame tree.
    for (Frame* child = frame->tree()->firstChild(); child; child = child->tree()->nextSibling())
        m_childFrames.append(CachedFrame::create(child));
}

CachedFrame::~CachedFrame() {
    clear();
    m_childFrames.clear();
}

void CachedFrame::restore() {
    // A cleared snapshot has nothing left to hand back.
    Frame* frame = m_document && m_view ? m_view->frame() : nullptr;
    if (!frame)
        return;
    // Script state comes back before active objects resume, the reverse of the order used when
    // freezing.
    m_scriptData->restore(frame);
    frame->animation()->resumeAnimations(m_document.get());
    frame->eventHandler()->setMousePressNode(m_mousePressNode);
    m_document->resumeActiveDOMObjects();
    frame->script()->updatePlatformScriptObjects();
}

void CachedFrame::clear() {
    if (!m_document)
        return;
    if (m_platformData)
        m_platformData->clear();

    // A document no longer flagged as cached is only released, not detached. The teardown uses
    // both the view and the document, so it must precede the resets below.
    if (m_document->inPageCache()) {
        Frame::clearTimers(m_view.get(), m_document.get());
        m_document->removeAllEventListeners();
        m_document->setInPageCache(false);
        m_document->detach();
        m_view->clearFrame();
    }

    m_document = nullptr;
    m_view = nullptr;
    m_mousePressNode = nullptr;
    m_url = KURL();
    m_url.invalidate();
    m_platformData.clear();
    m_scriptData.clear();
}

// Two children, one of which has three of its own, give 2 + 3 = 5.
int CachedFrame::descendantFrameCount() const {
    int count = static_cast<int>(m_childFrames.size());
    for (const auto& child : m_childFrames)
        count += child->descendantFrameCount();
    return count;
}

void CachedFrame::setCachedFramePlatformData(CachedFramePlatformData* data) {
    m_platformData.set(data);
}

} // namespace Tessaron
