#pragma once
// CachedCSSStyleSheet: a fetched style sheet. It acts once all its bytes are there: it decodes
// them with its own text decoder (byte-order mark, "@charset" rule or the HTTP charset), hands
// the text to every client and drops it again; later readers decode the bytes anew.

#include "core/cache/CachedResource.h"
#include "platform/text/TextResourceDecoder.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class CachedCSSStyleSheet : public CachedResource {
public:
    // The charset names the encoding to assume without a better declaration; it may be empty.
    CachedCSSStyleSheet(const String& url, const String& charset);
    ~CachedCSSStyleSheet() override;

    // The encoding the HTTP header names.
    void setEncoding(const String& charset) override;
    String encoding() const override;

    using CachedResource::data;
    // Partial data is ignored; with all of it, every client is told.
    void data(PassRefPtr<SharedBuffer>, bool allDataReceived) override;
    void error() override;
    void didAddClient(CachedResourceClient*) override;
    void allClientsRemoved() override;
    bool schedule() const override { return true; }

    // Tells every client, unless still loading.
    void checkNotify();

    // No error, and with strictMIMEType a type a style sheet may have: none, text/css or
    // application/x-unknown-content-type.
    bool canUseSheet(bool strictMIMEType) const;
    // The decoded text, or null without bytes or when the sheet may not be used.
    String sheetText(bool strictMIMEType) const;

private:
    String decodeAll() const;

    RefPtr<TextResourceDecoder> m_decoder;
    String m_heldSheetText;
};

} // namespace Tessaron
