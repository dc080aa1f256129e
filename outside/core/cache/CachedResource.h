#pragma once
// Stand-in: a memory-cache entry with its data, clients, handles, revalidation and lifetime.
// It holds the URL, the response, the bytes in a SharedBuffer, the error and loading flags, the
// encoded and decoded sizes, the clients that wait for it (a counted set) and the handles that
// hold it. Kinds derive from it and decode the bytes. Purgeable bytes sit in a block that is
// never reclaimed.
//
// Lifetime: a resource is deleted by deleteIfPossible once nothing keeps it: no client, no
// handle, no request in flight, not in the memory cache and not part of a revalidation.
// Removing the last client or letting go of the last handle asks for that.

#include "core/network/ResourceResponse.h"
#include "core/platform/text/String.h"
#include "platform/SharedBuffer.h"
#include "zarn/FastMalloc.h"
#include "zarn/HashCountedSet.h"
#include "zarn/HashSet.h"
#include "zarn/Noncopyable.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

#include <cstdint>

namespace Tessaron {

class CachedResourceClient;
class CachedResourceHandleBase;
class DocLoader;

// Walks the clients of a resource as they were when the walk began, skipping any that were
// removed meanwhile, so a client may remove itself (or another) while being told.
class CachedResourceClientWalker {
public:
    explicit CachedResourceClientWalker(const Zarn::HashCountedSet<CachedResourceClient*>&);
    // The next client still in the set, or null at the end.
    CachedResourceClient* next();

private:
    const Zarn::HashCountedSet<CachedResourceClient*>& m_clientSet;
    Zarn::Vector<CachedResourceClient*> m_clients;
    size_t m_index = 0;
};

class CachedResource : public Zarn::Noncopyable, public Zarn::FastAllocBase {
public:
    enum Type {
        ImageResource = 0,
        CSSStyleSheet = 1,
        Script = 2,
        FontResource = 3,
        XSLStyleSheet = 4,
    };

    CachedResource(const String& url, Type);
    virtual ~CachedResource();

    // Virtual operations in table order.
    virtual void load(DocLoader* docLoader) { load(docLoader, false, false, true); }
    virtual void setEncoding(const String&) {}
    virtual String encoding() const { return String(); }
    // The bytes so far; allDataReceived tells whether more will come.
    virtual void data(PassRefPtr<SharedBuffer>, bool allDataReceived) = 0;
    virtual void error() = 0;
    virtual void httpStatusCodeError() { error(); }
    virtual void didAddClient(CachedResourceClient*) {}
    virtual void allClientsRemoved() {}
    virtual bool isImage() const { return false; }
    virtual bool schedule() const { return false; }
    virtual void destroyDecodedData() {}

    // Marks the resource as loading and hands it to the memory cache's loader.
    void load(DocLoader*, bool incremental, bool skipCanLoadCheck, bool sendResourceLoadCallbacks);

    const String& url() const { return m_url; }
    Type type() const { return m_type; }

    // The counted set of clients: a client added twice must be removed twice. The resource
    // tells a new client what it already has (didAddClient); the last removal may delete it.
    void addClient(CachedResourceClient*);
    void removeClient(CachedResourceClient*);
    bool hasClients() const { return !m_clients.isEmpty(); }
    unsigned clientCount() const { return m_clients.size(); }
    bool hasClient(CachedResourceClient* client) const { return m_clients.contains(client); }

    SharedBuffer* data() const { return m_data.get(); }
    // The data's bytes, read from the held block while the data is purgeable; null without
    // data. Decoders read here, never from data()->data(), which is null for a held block.
    const char* dataBytes() const;

    void setResponse(const ResourceResponse& response) { m_response = response; }
    const ResourceResponse& response() const { return m_response; }

    // The MIME types the request accepts, as an Accept header value.
    const String& accept() const { return m_accept; }
    void setAccept(const String& accept) { m_accept = accept; }

    bool errorOccurred() const { return m_errorOccurred; }
    bool isLoading() const { return m_loading; }
    bool isLoaded() const { return !m_loading; }
    void setLoading(bool loading) { m_loading = loading; }
    bool sendResourceLoadCallbacks() const { return m_sendResourceLoadCallbacks; }

    unsigned encodedSize() const { return m_encodedSize; }
    uint64_t decodedSize() const { return m_decodedSize; }
    uint64_t size() const { return m_encodedSize + m_decodedSize; }

    unsigned handleCount() const { return m_handleCount; }

    // The memory cache's own flag; a resource in the cache is never deleted by its users.
    bool inCache() const { return m_inCache; }
    void setInCache(bool inCache) { m_inCache = inCache; }
    // Set by the loader while the resource's request is in flight.
    bool isRequestInFlight() const { return m_requestInFlight; }
    void setRequestInFlight(bool inFlight) { m_requestInFlight = inFlight; }
    DocLoader* docLoader() const { return m_docLoader; }

    // Revalidation: this resource stands in for `resource` while the server is asked whether
    // the old bytes are still good. Handles taken on this one meanwhile are remembered.
    void setResourceToRevalidate(CachedResource*);
    CachedResource* resourceToRevalidate() const { return m_resourceToRevalidate; }
    bool isBeingRevalidated() const { return m_isBeingRevalidated; }
    const Zarn::HashSet<CachedResourceHandleBase*>& handlesToRevalidate() const {
        return m_handlesToRevalidate;
    }
    // The old bytes were good: every handle and client moves to the revalidated resource, and
    // the link between the two ends.
    void switchClientsToRevalidatedResource();
    void clearResourceToRevalidate();

    bool canDelete() const;
    // Deletes the resource when nothing keeps it. `this` may be gone afterwards.
    void deleteIfPossible();

    // No client and no revalidation: nothing reads the bytes right now.
    bool isSafeToMakePurgeable() const;
    // Moves the bytes into a purgeable block (data()->data() then null, size kept) or back
    // into plain bytes. False when there are no bytes to move.
    bool makePurgeable(bool purgeable);
    bool isPurgeable() const { return m_data && m_data->hasPurgeableBuffer(); }
    // The block here is never reclaimed by the system.
    bool wasPurged() const { return false; }

protected:
    // The end of a load, as every kind takes it: the bytes kept, the encoded size set and
    // loading over; or loading over with the error flag.
    void setAllData(PassRefPtr<SharedBuffer>);
    void setFailed() {
        m_loading = false;
        m_errorOccurred = true;
    }
    // Calls f(client) for every client, through a walk that skips clients removed meanwhile.
    template <typename F> void forEachClient(F f) {
        CachedResourceClientWalker walker(m_clients);
        while (CachedResourceClient* client = walker.next())
            f(client);
    }

    // Both report the change to the memory cache while the resource is in it.
    void setEncodedSize(unsigned);
    void setDecodedSize(uint64_t);

    Zarn::HashCountedSet<CachedResourceClient*> m_clients;
    String m_url;
    ResourceResponse m_response;
    String m_accept;
    RefPtr<SharedBuffer> m_data;
    bool m_errorOccurred = false;
    unsigned m_encodedSize = 0;
    bool m_loading = false;

private:
    friend class CachedResourceHandleBase;

    unsigned m_handleCount = 0;
    CachedResource* m_resourceToRevalidate = nullptr;
    Zarn::HashSet<CachedResourceHandleBase*> m_handlesToRevalidate;

    Type m_type;
    uint64_t m_decodedSize = 0;
    bool m_inCache = false;
    bool m_requestInFlight = false;
    bool m_sendResourceLoadCallbacks = true;
    bool m_isBeingRevalidated = false;
    DocLoader* m_docLoader = nullptr;
};

} // namespace Tessaron
