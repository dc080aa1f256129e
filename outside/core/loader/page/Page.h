#pragma once
// Stand-in: a page's main frame, group, history list, chrome, settings and defers-loading switch.
// The group is made on demand. What pages tell their documents about visited links, and the
// defers-loading switch, are recorded on pageCallRecorder(), not carried out.

#include "core/document/editing/EditorClient.h"
#include "core/loader/page/ChromeClient.h"
#include "core/loader/page/Settings.h"
#include "core/platform/text/String.h"
#include "core/recorders/PageCallRecorder.h"
#include "zarn/FastMalloc.h"
#include "zarn/OwnPtr.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"

#include <cstdint>

namespace Tessaron {

class BackForwardList;
class Frame;
class Page;
class PageGroup;

class Chrome {
public:
    Chrome(Page* page, ChromeClient* client) : m_page(page), m_client(client) {}
    Page* page() const { return m_page; }
    ChromeClient* client() const { return m_client; }

    bool canTakeFocus(FocusDirection direction) const { return m_client->canTakeFocus(direction); }
    void takeFocus(FocusDirection direction) const { m_client->takeFocus(direction); }

private:
    Page* m_page;
    ChromeClient* m_client;
};

class Page : public Zarn::FastAllocBase {
public:
    // A null client stands for one that knows no visited links.
    explicit Page(ChromeClient* = nullptr);
    ~Page();

    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    Frame* mainFrame() const { return m_mainFrame.get(); }
    void setMainFrame(PassRefPtr<Frame>);

    Chrome* chrome() const { return &m_chrome; }
    // The editing side of the embedder; a null client stands for one that only records.
    EditorClient* editorClient() const { return m_editorClient; }
    void setEditorClient(EditorClient*);
    Settings* settings() const { return &m_settings; }
    BackForwardList* backForwardList() const { return m_backForwardList.get(); }

    // The page's group, made for this page alone unless a named group was joined.
    PageGroup& group() {
        if (!m_group)
            initGroup();
        return *m_group;
    }
    PageGroup* groupPtr() const { return m_group; }
    void initGroup();
    // Leaves the current group for the named one; an empty name goes back to a group of its
    // own.
    void setGroupName(const String&);

    bool defersLoading() const { return m_defersLoading; }
    void setDefersLoading(bool);

    // What the documents of the group's pages are told about link hashes.
    static void visitedStateChanged(PageGroup*, uint64_t linkHash);
    static void allVisitedStateChanged(PageGroup*);
    // Empties the visited links of every group that a page belongs to.
    static void removeAllVisitedLinks();

private:
    mutable Chrome m_chrome;
    EditorClient* m_editorClient;
    mutable Settings m_settings;
    RefPtr<Frame> m_mainFrame;
    RefPtr<BackForwardList> m_backForwardList;
    PageGroup* m_group = nullptr;
    Zarn::OwnPtr<PageGroup> m_singlePageGroup;
    bool m_defersLoading = false;
};

} // namespace Tessaron
