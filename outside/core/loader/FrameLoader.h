#pragma once
// Stand-in: a frame loader's URL, encoding, loaders, client and progress state; loads nothing.
// What the page units read of a frame's loader: the URL and encoding of the frame's document,
// its document loader, the client that the embedder supplies, and the load state progress
// estimation reads (requests still pending, whether the first layout is done), as tests set it.

#include "core/network/ResourceRequest.h"
#include "core/platform/KURL.h"
#include "core/recorders/PageCallRecorder.h"
#include "zarn/FastMalloc.h"
#include "zarn/HashSet.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class CachedFrame;
class Frame;
class ResourceError;
class ResourceLoader;
class ResourceResponse;

// How a load was started.
enum FrameLoadType {
    FrameLoadTypeStandard = 0,
    FrameLoadTypeBack = 1,
    FrameLoadTypeForward = 2,
    FrameLoadTypeIndexedBackForward = 3,
    FrameLoadTypeReload = 4,
    FrameLoadTypeSame = 5,
    FrameLoadTypeRedirectWithLockedBackForwardList = 6,
    FrameLoadTypeReplace = 7,
    FrameLoadTypeReloadFromOrigin = 8,
};

// A move through the history: back, forward or to an index of the list.
inline bool isBackForwardLoadType(FrameLoadType type) {
    return type == FrameLoadTypeBack || type == FrameLoadTypeForward ||
           type == FrameLoadTypeIndexedBackForward;
}

// The loading state of one document; counted, as a page-cache snapshot keeps it. It holds the
// loaders that deliver resources to plug-in streams while they load.
class DocumentLoader : public Zarn::RefCounted<DocumentLoader>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<DocumentLoader> create(const KURL& url) {
        return adoptRef(new DocumentLoader(url));
    }
    // The loader of a request, whose URL it takes.
    static PassRefPtr<DocumentLoader> create(const ResourceRequest& request) {
        return adoptRef(new DocumentLoader(request));
    }
    ~DocumentLoader();
    const KURL& url() const { return m_url; }
    // The request the load started with (before any redirect), body included.
    const ResourceRequest& originalRequest() const { return m_originalRequest; }

    void addPlugInStreamLoader(ResourceLoader*);
    void removePlugInStreamLoader(ResourceLoader*);
    bool hasPlugInStreamLoader(ResourceLoader*) const;

private:
    explicit DocumentLoader(const KURL&);
    explicit DocumentLoader(const ResourceRequest&);
    KURL m_url;
    ResourceRequest m_originalRequest;
    Zarn::HashSet<RefPtr<ResourceLoader>> m_plugInStreamLoaders;
};

// The embedder's side of loading. The default client keeps no platform data, lets progress
// run on without waiting for layout, and records each progress call it gets (with itself as
// the object called) on the page call recorder. Progress operations are in table order.
class FrameLoaderClient {
public:
    virtual ~FrameLoaderClient() = default;

    // Whether the progress estimate should stay low until the first layout.
    virtual bool progressWaitsForLayout() { return false; }

    // Lets the platform keep its own state of the frame in the snapshot being taken.
    virtual void savePlatformDataToCachedFrame(CachedFrame*) {}

    virtual void progressEstimateWillChange() { record("progressEstimateWillChange"); }
    virtual void progressEstimateDidChange() { record("progressEstimateDidChange"); }
    virtual void progressStartedNotice() { record("progressStartedNotice"); }
    virtual void progressEstimateNotice() { record("progressEstimateNotice"); }
    virtual void progressFinishedNotice() { record("progressFinishedNotice"); }
    virtual void noteFinalProgress(bool final) { record("noteFinalProgress", final); }

private:
    void record(const char* name, uint64_t value = 0) {
        pageCallRecorder().record(name, this, value);
    }
};

class FrameLoader : public Zarn::FastAllocBase {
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

    // The error that ends a load whose response said the resource is not there.
    ResourceError fileDoesNotExistError(const ResourceResponse&) const;

    // The requests of this frame (and, with `recurse`, of its subframes) not yet finished;
    // nothing loads here, so the count is what the embedder or a test set.
    int numPendingOrLoadingRequests(bool recurse) const;
    void setNumPendingOrLoadingRequests(int count) { m_pendingOrLoadingRequests = count; }

    bool firstLayoutDone() const { return m_firstLayoutDone; }
    void setFirstLayoutDone(bool done) { m_firstLayoutDone = done; }

private:
    Frame* m_frame;
    FrameLoaderClient* m_client;
    KURL m_url;
    String m_encoding;
    RefPtr<DocumentLoader> m_documentLoader;
    int m_pendingOrLoadingRequests = 0;
    bool m_firstLayoutDone = false;
};

} // namespace Tessaron
