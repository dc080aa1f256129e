#pragma once
// Stand-in: the memory cache's loader; it fetches nothing, and tests end its requests by hand.
// Every load is kept as a pending request, and the test or the demo plays the network's part by
// ending it with the calls below, which feed the resource as the real loader does (response,
// then all the data in one buffer, or an error).

#include "zarn/PassRefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class CachedResource;
class DocLoader;
class ResourceResponse;
class SharedBuffer;

class Loader {
public:
    struct Request {
        CachedResource* resource;
        DocLoader* docLoader;
        bool incremental;
        bool skipCanLoadCheck;
        bool sendResourceLoadCallbacks;
    };

    void load(DocLoader*, CachedResource*, bool incremental, bool skipCanLoadCheck,
              bool sendResourceLoadCallbacks);

    // The requests in flight, oldest first.
    const Zarn::Vector<Request>& pendingRequests() const { return m_requests; }
    // The request in flight for the resource, or null.
    const Request* requestFor(CachedResource*) const;
    // Every load asked for since the start (or the last reset).
    unsigned loadCount() const { return m_loadCount; }

    // The network's side. Each does nothing for a resource without a request in flight.
    void didReceiveResponse(CachedResource*, const ResourceResponse&);
    // Bytes so far, for an incremental request only.
    void didReceiveData(CachedResource*, PassRefPtr<SharedBuffer> allBytesSoFar);
    // All the bytes; the request ends, and the resource is deleted if nothing keeps it.
    void didFinishLoading(CachedResource*, PassRefPtr<SharedBuffer>);
    // The request fails; the resource leaves the memory cache, and is deleted as above.
    void didFail(CachedResource*);
    // A server answer with an error status: the resource's httpStatusCodeError.
    void didFailWithStatus(CachedResource*);

    // Forgets every request; resources that nothing else keeps are deleted (tests).
    void reset();

private:
    // Takes the request out of the list; false when there was none.
    bool finishRequest(CachedResource*);
    void forgetFailed(CachedResource*);

    Zarn::Vector<Request> m_requests;
    unsigned m_loadCount = 0;
};

} // namespace Tessaron
