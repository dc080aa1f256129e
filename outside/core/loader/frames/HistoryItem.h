#pragma once
// Stand-in: one entry of a page's history, reduced to its URL and title.

#include "core/platform/KURL.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

namespace Tessaron {

class HistoryItem : public Zarn::RefCounted<HistoryItem>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<HistoryItem> create(const KURL& url, const String& title = String()) {
        return adoptRef(new HistoryItem(url, title));
    }

    const KURL& url() const { return m_url; }
    const String& title() const { return m_title; }

private:
    HistoryItem(const KURL& url, const String& title) : m_url(url), m_title(title) {}

    KURL m_url;
    String m_title;
};

} // namespace Tessaron
