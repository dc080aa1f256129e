#pragma once
// UserStyleSheetLoader: fetches the user's style sheet for a document and hands its text to
// the document's frame. The document counts the sheet as pending from the request until the
// text arrives or the loader goes.

#include "cache/CachedCSSStyleSheet.h"
#include "cache/CachedResourceClient.h"
#include "cache/CachedResourceHandle.h"
#include "core/document/dom/Document.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class UserStyleSheetLoader : public CachedResourceClient {
public:
    UserStyleSheetLoader(PassRefPtr<Document>, const String& url);
    ~UserStyleSheetLoader() override;

    // The sheet arrived (or failed): the frame gets its text, null unless served as a style
    // sheet.
    void setCSSStyleSheet(const String& href, const String& charset,
                          const CachedCSSStyleSheet*) override;

    CachedCSSStyleSheet* sheet() const { return m_sheetHandle.get(); }

private:
    RefPtr<Document> m_document;
    CachedResourceHandle<CachedCSSStyleSheet> m_sheetHandle;
};

} // namespace Tessaron
