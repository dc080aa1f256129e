/*
 * Keeps a script's bytes and treats its decoded text as a cache that can be rebuilt. script()
 * fills m_script and arms a zero-delay timer; the timer calls destroyDecodedData, which drops the
 * text and may make the bytes purgeable. A finished or failed load reaches the clients through
 * notifyFinished.
 */
#include "cache/CachedScript.h"

#include "cache/CachedResourceClient.h"

namespace Tessaron {

CachedScript::CachedScript(const String& url, const String& charset)
    : CachedResource(url, Script),
      m_decoder(TextResourceDecoder::create("application/javascript", TextEncoding(charset))),
      m_decodedDataDeletionTimer(this, &CachedScript::decodedDataDeletionTimerFired) {
    setAccept("*/*");
}

CachedScript::~CachedScript() = default;

void CachedScript::setEncoding(const String& charset) {
    m_decoder->setEncoding(TextEncoding(charset), TextResourceDecoder::EncodingFromHTTPHeader);
}

String CachedScript::encoding() const {
    return String(m_decoder->encoding().name());
}

void CachedScript::data(PassRefPtr<SharedBuffer> buffer, bool allDataReceived) {
    if (!allDataReceived)
        return;
    setAllData(buffer);
    checkNotify();
}

void CachedScript::error() {
    setFailed();
    checkNotify();
}

void CachedScript::checkNotify() {
    if (m_loading)
        return;
    forEachClient([this](CachedResourceClient* client) { client->notifyFinished(this); });
}

void CachedScript::didAddClient(CachedResourceClient* client) {
    if (!m_loading)
        client->notifyFinished(this);
}

void CachedScript::allClientsRemoved() {
    // The text is dropped from the timer and not here, so a caller still using the reference from
    // script() keeps it for now.
    m_decodedDataDeletionTimer.startOneShot(0);
}

const String& CachedScript::script() {
    if (m_script.isNull() && m_data) {
        // Read from the held block while the bytes are purgeable: data()->data() is null then.
        m_script = m_decoder->decode(dataBytes(), encodedSize());
        m_script.append(m_decoder->flush());
        // Counts two bytes for each UTF-16 unit, so 1,000 units give 2,000. Widening before the
        // multiplication keeps a very long text from wrapping.
        setDecodedSize(2 * static_cast<uint64_t>(m_script.length()));
    }
    // Armed on every call, cached text included. The returned reference is to m_script itself,
    // which turns null when the timer fires, so a caller needing the text longer must copy it.
    m_decodedDataDeletionTimer.startOneShot(0);
    return m_script;
}

void CachedScript::destroyDecodedData() {
    m_script = String();
    setDecodedSize(0);
    if (isSafeToMakePurgeable())
        makePurgeable(true);
}

void CachedScript::decodedDataDeletionTimerFired(Timer<CachedScript>*) {
    destroyDecodedData();
}

} // namespace Tessaron
