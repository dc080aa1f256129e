/*
 * Decodes a style sheet once its bytes are complete and reports it to its clients. While they are
 * being told, sheetText answers from m_heldSheetText, so several clients share one decoding;
 * afterwards each call decodes again. Success and failure end in the same client callback, and
 * canUseSheet decides whether a reader gets any text.
 */
#include "cache/CachedCSSStyleSheet.h"

#include "cache/CachedResourceClient.h"
#include "core/network/HTTPParsers.h"

namespace Tessaron {

CachedCSSStyleSheet::CachedCSSStyleSheet(const String& url, const String& charset)
    : CachedResource(url, CSSStyleSheet),
      m_decoder(TextResourceDecoder::create("text/css", TextEncoding(charset))) {
    setAccept("text/css,*/*;q=0.1");
}

CachedCSSStyleSheet::~CachedCSSStyleSheet() = default;

void CachedCSSStyleSheet::setEncoding(const String& charset) {
    m_decoder->setEncoding(TextEncoding(charset), TextResourceDecoder::EncodingFromHTTPHeader);
}

String CachedCSSStyleSheet::encoding() const {
    return String(m_decoder->encoding().name());
}

void CachedCSSStyleSheet::data(PassRefPtr<SharedBuffer> buffer, bool allDataReceived) {
    if (!allDataReceived)
        return;
    setAllData(buffer);
    // Decoding comes before the notification because it can settle the encoding, for instance from
    // an "@charset" rule, and checkNotify passes that encoding to the clients.
    if (m_data)
        m_heldSheetText = decodeAll();
    checkNotify();
    // The text is kept only while the clients are told.
    m_heldSheetText = String();
}

void CachedCSSStyleSheet::error() {
    setFailed();
    checkNotify();
}

void CachedCSSStyleSheet::checkNotify() {
    if (m_loading)
        return;
    const String href = m_response.url().string();
    const String charset = encoding();
    forEachClient(
        [&](CachedResourceClient* client) { client->setCSSStyleSheet(href, charset, this); });
}

void CachedCSSStyleSheet::didAddClient(CachedResourceClient* client) {
    // A client that registers after loading is told at once, from within the registration.
    if (!m_loading)
        client->setCSSStyleSheet(m_url, encoding(), this);
}

void CachedCSSStyleSheet::allClientsRemoved() {
    if (isSafeToMakePurgeable())
        makePurgeable(true);
}

bool CachedCSSStyleSheet::canUseSheet(bool strictMIMEType) const {
    if (errorOccurred())
        return false;
    if (!strictMIMEType)
        return true;
    // Parameters are cut off first, so "text/css; charset=utf-8" compares as "text/css". A
    // response without the header gives an empty type, which is accepted.
    String mimeType = extractMIMETypeFromMediaType(m_response.httpHeaderField("Content-Type"));
    return mimeType.isEmpty() || equalIgnoringCase(mimeType, "text/css") ||
           equalIgnoringCase(mimeType, "application/x-unknown-content-type");
}

String CachedCSSStyleSheet::sheetText(bool strictMIMEType) const {
    if (!m_data || m_data->isEmpty() || !canUseSheet(strictMIMEType))
        return String();
    // Null means that no text is held. An empty string is a real result, as from a sheet holding
    // only a byte-order mark.
    if (!m_heldSheetText.isNull())
        return m_heldSheetText;
    return decodeAll();
}

String CachedCSSStyleSheet::decodeAll() const {
    // Read from the held block while the bytes are purgeable: data()->data() is null then.
    String text = m_decoder->decode(dataBytes(), m_data->size());
    // Gives out what the decoder held back, such as an incomplete character at the end of the
    // bytes.
    text.append(m_decoder->flush());
    return text;
}

} // namespace Tessaron
