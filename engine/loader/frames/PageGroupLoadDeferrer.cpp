#include "loader/frames/PageGroupLoadDeferrer.h"

#include "core/loader/page/Frame.h"
#include "core/loader/page/Page.h"
#include "loader/frames/PageGroup.h"

namespace Tessaron {

namespace {

template <typename Action> void forEachDocument(Frame* mainFrame, Action action) {
    for (Frame* frame = mainFrame; frame; frame = frame->tree()->traverseNext()) {
        if (Document* document = frame->document())
            action(static_cast<ScriptExecutionContext*>(document));
    }
}

} // namespace

PageGroupLoadDeferrer::PageGroupLoadDeferrer(Page* page, bool deferSelf) {
    for (Page* otherPage : page->group().pages()) {
        // A page without frames has nothing to defer, and no frame to list it by.
        if ((!deferSelf && otherPage == page) || !otherPage->mainFrame())
            continue;
        // A page that already defers was listed by an outer deferrer, which resumes it.
        if (!otherPage->defersLoading())
            m_deferredFrames.append(otherPage->mainFrame());
        forEachDocument(otherPage->mainFrame(), [](ScriptExecutionContext* context) {
            context->suspendActiveDOMObjects();
        });
    }
    for (const auto& frame : m_deferredFrames) {
        if (Page* deferredPage = frame->page())
            deferredPage->setDefersLoading(true);
    }
}

PageGroupLoadDeferrer::~PageGroupLoadDeferrer() {
    for (const auto& frame : m_deferredFrames) {
        if (Page* page = frame->page()) {
            page->setDefersLoading(false);
            forEachDocument(page->mainFrame(), [](ScriptExecutionContext* context) {
                context->resumeActiveDOMObjects();
            });
        }
    }
}

} // namespace Tessaron
