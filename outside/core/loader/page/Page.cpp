/*
 * Ties a page to its main frame, history list and group, and keeps a registry of the live pages.
 * The constructor enters the page there and the destructor takes it out before detaching the rest.
 * The group pointer does not own: it points either at the page's own group, held by
 * m_singlePageGroup, or at a named one looked up through PageGroup.
 */
#include "core/loader/page/Page.h"

#include "core/loader/page/Frame.h"
#include "loader/frames/BackForwardList.h"
#include "loader/frames/PageGroup.h"
#include "zarn/HashSet.h"

namespace Tessaron {

namespace {

Zarn::HashSet<Page*>& allPages() {
    static Zarn::HashSet<Page*> pages;
    return pages;
}

// One shared default, so Chrome can forward to its client without a null check.
ChromeClient* emptyChromeClient() {
    static ChromeClient client;
    return &client;
}

EditorClient* emptyEditorClient() {
    static EditorClient client;
    return &client;
}

} // namespace

Page::Page(ChromeClient* client)
    : m_chrome(this, client ? client : emptyChromeClient()), m_editorClient(emptyEditorClient()),
      m_backForwardList(BackForwardList::create(this)) {
    allPages().add(this);
}

Page::~Page() {
    allPages().remove(this);
    if (m_mainFrame) {
        m_mainFrame->setView(nullptr);
        // The frame is counted and may outlive the page, so it has to be told.
        m_mainFrame->pageDestroyed();
    }
    m_backForwardList->close();
    // The page's own group is still alive here, as members are destroyed after this body.
    if (m_group)
        m_group->removePage(this);
}

void Page::setEditorClient(EditorClient* client) {
    m_editorClient = client ? client : emptyEditorClient();
}

void Page::setMainFrame(PassRefPtr<Frame> frame) {
    m_mainFrame = frame;
}

void Page::initGroup() {
    if (m_group)
        return;
    m_singlePageGroup.set(new PageGroup(this));
    m_group = m_singlePageGroup.get();
}

void Page::setGroupName(const String& name) {
    // Only a named group is left through removePage; joining the same name again changes nothing.
    if (m_group && !m_group->name().isEmpty()) {
        if (m_group->name() == name)
            return;
        m_group->removePage(this);
    }
    if (name.isEmpty()) {
        // Null if no group of its own was made yet; group() then makes one on demand.
        m_group = m_singlePageGroup.get();
        return;
    }
    m_group = PageGroup::pageGroup(name);
    m_group->addPage(this);
}

void Page::setDefersLoading(bool defers) {
    pageCallRecorder().record("Page::setDefersLoading", this, defers);
    m_defersLoading = defers;
}

void Page::visitedStateChanged(PageGroup* group, uint64_t linkHash) {
    pageCallRecorder().record("Page::visitedStateChanged", group, linkHash);
}

void Page::allVisitedStateChanged(PageGroup* group) {
    pageCallRecorder().record("Page::allVisitedStateChanged", group);
}

void Page::removeAllVisitedLinks() {
    pageCallRecorder().record("Page::removeAllVisitedLinks", nullptr);
    // Pages can share a named group; the set has each group emptied once.
    Zarn::HashSet<PageGroup*> groups;
    for (Page* page : allPages()) {
        if (page->m_group)
            groups.add(page->m_group);
    }
    for (PageGroup* group : groups)
        group->removeVisitedLinks();
}

} // namespace Tessaron
