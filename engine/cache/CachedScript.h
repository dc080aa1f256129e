#pragma once
// CachedScript: a fetched script. It keeps its bytes and decodes them on demand; the text lives
// until the next timer pass after it was last asked for, then goes again.

#include "core/cache/CachedResource.h"
#include "platform/Timer.h"
#include "platform/text/TextResourceDecoder.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class CachedScript : public CachedResource {
public:
    CachedScript(const String& url, const String& charset);
    ~CachedScript() override;

    void setEncoding(const String& charset) override;
    String encoding() const override;

    using CachedResource::data;
    void data(PassRefPtr<SharedBuffer>, bool allDataReceived) override;
    void error() override;
    void didAddClient(CachedResourceClient*) override;
    void allClientsRemoved() override;
    void destroyDecodedData() override;

    void checkNotify();

    // The decoded text (null without bytes), kept until the next timer pass.
    const String& script();

    void decodedDataDeletionTimerFired(Timer<CachedScript>*);

private:
    String m_script;
    RefPtr<TextResourceDecoder> m_decoder;
    Timer<CachedScript> m_decodedDataDeletionTimer;
};

} // namespace Tessaron
