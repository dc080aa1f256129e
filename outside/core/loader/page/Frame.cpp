/*
 * Links a frame to its page, document, view and owner element, and counts the requests pending in
 * its subtree. The document and the owner element point back at the frame, so setDocument and the
 * destructor clear links that would otherwise go stale. Several calls are also noted in the page
 * call recorder.
 */
#include "core/loader/page/Frame.h"

#include "core/document/css/CSSComputedStyleDeclaration.h"
#include "core/document/html/HTMLFrameOwnerElement.h"
#include "core/loader/page/Page.h"

namespace Tessaron {

namespace {

// One client shared by the frames that are given none, so m_client is never null after
// construction.
FrameLoaderClient* emptyFrameLoaderClient() {
    static FrameLoaderClient client;
    return &client;
}

} // namespace

FrameLoader::FrameLoader(Frame* frame, FrameLoaderClient* client)
    : m_frame(frame), m_client(client ? client : emptyFrameLoaderClient()) {}

int FrameLoader::numPendingOrLoadingRequests(bool recurse) const {
    if (!recurse)
        return m_pendingOrLoadingRequests;
    int count = 0;
    // The walk starts at this frame and stays in its subtree: counts of 2 here and 1 and 3 in two
    // children give 6, against 2 without recurse.
    for (Frame* frame = m_frame; frame; frame = frame->tree()->traverseNext(m_frame))
        count += frame->loader()->m_pendingOrLoadingRequests;
    return count;
}

Frame::Frame(Page* page, FrameLoaderClient* client)
    : m_treeNode(new FrameTree(this, nullptr)), m_page(page),
      m_loader(new FrameLoader(this, client)), m_selection(new SelectionController),
      m_editor(new Editor(this)), m_eventHandler(new EventHandler),
      m_script(new ScriptController(this)), m_animation(new AnimationController) {}

Frame::~Frame() {
    if (m_document)
        m_document->setFrame(nullptr);
    if (m_ownerElement)
        m_ownerElement->setContentFrame(nullptr);
}

bool Frame::shouldChangeSelection(const VisibleSelection&) const {
    pageCallRecorder().record("Frame::shouldChangeSelection", this, m_allowsSelectionChange);
    return m_allowsSelectionChange;
}

void Frame::setPrinting(bool printing, float minPageWidth, float maxPageWidth,
                        bool adjustViewSize) {
    pageCallRecorder().record("Frame::setPrinting", this, printing);
    m_printingLayout = PrintingLayout{printing, minPageWidth, maxPageWidth, adjustViewSize};
}

void Frame::setDocument(PassRefPtr<Document> document) {
    // The old document may be kept alive by others, so it must forget the frame before it is
    // replaced.
    if (m_document)
        m_document->setFrame(nullptr);
    m_document = document;
    if (m_document)
        m_document->setFrame(this);
}

// Clears the page in the frames below as well; settings() returns null for them from then on.
void Frame::pageDestroyed() {
    for (Frame* frame = this; frame; frame = frame->tree()->traverseNext(this))
        frame->m_page = nullptr;
}

Settings* Frame::settings() const {
    return m_page ? m_page->settings() : nullptr;
}

void Frame::setView(PassRefPtr<FrameView> view) {
    pageCallRecorder().record("Frame::setView", this, view ? 1 : 0);
    m_view = view;
}

void Frame::clearTimers(FrameView* view, Document* document) {
    pageCallRecorder().record("Frame::clearTimers", document, reinterpret_cast<uintptr_t>(view));
}

void Frame::clearTimers() {
    clearTimers(m_view.get(), m_document.get());
}

} // namespace Tessaron
