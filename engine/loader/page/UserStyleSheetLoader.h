#pragma once
// UserStyleSheetLoader: fetches the user's style sheet for a document and hands its text to
// the document's frame. The document counts the sheet as pending from the request until the
// text arrives or the loader goes.

#include "core/document/dom/Document.h"
#include "loader/cache/CachedCSSStyleSheet.h"
#include "loader/cache/CachedResourceClient.h"
#include "loader/cache/CachedResourceHandle.h"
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
