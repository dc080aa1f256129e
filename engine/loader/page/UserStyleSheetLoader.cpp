/*
 * Starts the request on construction and stays a client of the cached sheet until destruction.
 * Each raised pending count is lowered once, by the callback when the text comes or by the
 * destructor when the sheet is still loading.
 */
#include "loader/page/UserStyleSheetLoader.h"

#include "core/cache/DocLoader.h"
#include "core/loader/page/Frame.h"

namespace Tessaron {

UserStyleSheetLoader::UserStyleSheetLoader(PassRefPtr<Document> document, const String& url)
    : m_document(document),
      m_sheetHandle(m_document->docLoader()->requestUserCSSStyleSheet(url, "")) {
    if (m_sheetHandle) {
        // Counted before the client is added, so a callback made from inside addClient would find
        // the count already raised.
        m_document->addPendingSheet();
        m_sheetHandle->addClient(this);
    }
}

UserStyleSheetLoader::~UserStyleSheetLoader() {
    if (CachedCSSStyleSheet* sheet = m_sheetHandle.get()) {
        if (sheet->isLoading())
            m_document->removePendingSheet();
        sheet->removeClient(this);
    }
    m_sheetHandle = nullptr;
    m_document = nullptr;
}

void UserStyleSheetLoader::setCSSStyleSheet(const String&, const String&,
                                            const CachedCSSStyleSheet* sheet) {
    m_document->removePendingSheet();
    if (Frame* frame = m_document->frame())
        frame->setUserStyleSheet(sheet->sheetText(true));
}

} // namespace Tessaron
