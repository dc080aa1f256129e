#pragma once
// FrameLoader (stand-in for the rest of the engine's): what the page units read of a frame's
// loader: the URL and encoding of the frame's document, its document loader and the client
// that the embedder supplies. Nothing is loaded.

#include "core/KURL.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class CachedFrame;
class Frame;

// The loading state of one document; counted, as a page-cache snapshot keeps it.
class DocumentLoader : public Zarn::RefCounted<DocumentLoader>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<DocumentLoader> create(const KURL& url) {
        return adoptRef(new DocumentLoader(url));
    }
    const KURL& url() const { return m_url; }

private:
    explicit DocumentLoader(const KURL& url) : m_url(url) {}
    KURL m_url;
};

// The embedder's side of loading. The default client keeps no platform data.
class FrameLoaderClient {
public:
    virtual ~FrameLoaderClient() = default;
    // Lets the platform keep its own state of the frame in the snapshot being taken.
    virtual void savePlatformDataToCachedFrame(CachedFrame*) {}
};

class FrameLoader {
public:
    FrameLoader(Frame* frame, FrameLoaderClient* client);

    FrameLoader(const FrameLoader&) = delete;
    FrameLoader& operator=(const FrameLoader&) = delete;

    Frame* frame() const { return m_frame; }
    FrameLoaderClient* client() const { return m_client; }

    const KURL& url() const { return m_url; }
    void setURL(const KURL& url) { m_url = url; }
    const String& encoding() const { return m_encoding; }
    void setEncoding(const String& encoding) { m_encoding = encoding; }

    DocumentLoader* documentLoader() const { return m_documentLoader.get(); }
    void setDocumentLoader(PassRefPtr<DocumentLoader> loader) { m_documentLoader = loader; }

private:
    Frame* m_frame;
    FrameLoaderClient* m_client;
    KURL m_url;
    String m_encoding;
    RefPtr<DocumentLoader> m_documentLoader;
};

} // namespace Tessaron
