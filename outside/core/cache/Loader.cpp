/*
 * Keeps the list of pending requests and turns each hand-made network event into calls on the
 * resource. A request starts in load and ends in one of the finishing or failing calls, or in
 * reset. In between, the in-flight flag keeps deleteIfPossible from deleting the resource, whose
 * plain pointer the list holds.
 */
#include "core/cache/Loader.h"

#include "core/cache/Cache.h"
#include "core/cache/CachedResource.h"

namespace Tessaron {

void Loader::load(DocLoader* docLoader, CachedResource* resource, bool incremental,
                  bool skipCanLoadCheck, bool sendResourceLoadCallbacks) {
    if (!resource)
        return;
    ++m_loadCount;
    // A repeated load is counted but adds no second entry; finishRequest removes just one, so a
    // duplicate would outlive its request.
    if (requestFor(resource))
        return;
    m_requests.append(
        Request{resource, docLoader, incremental, skipCanLoadCheck, sendResourceLoadCallbacks});
    resource->setRequestInFlight(true);
}

// The pointer leads into the list's own storage, so it is good only until a request is added or
// removed.
const Loader::Request* Loader::requestFor(CachedResource* resource) const {
    for (const Request& request : m_requests) {
        if (request.resource == resource)
            return &request;
    }
    return nullptr;
}

bool Loader::finishRequest(CachedResource* resource) {
    for (size_t i = 0; i < m_requests.size(); ++i) {
        if (m_requests[i].resource == resource) {
            m_requests.remove(i);
            resource->setRequestInFlight(false);
            return true;
        }
    }
    return false;
}

void Loader::didReceiveResponse(CachedResource* resource, const ResourceResponse& response) {
    if (requestFor(resource))
        resource->setResponse(response);
}

void Loader::didReceiveData(CachedResource* resource, PassRefPtr<SharedBuffer> bytes) {
    const Request* request = requestFor(resource);
    if (request && request->incremental)
        resource->data(bytes, false);
}

void Loader::didFinishLoading(CachedResource* resource, PassRefPtr<SharedBuffer> bytes) {
    // The request has to end first: canDelete refuses while the in-flight flag is set.
    if (!finishRequest(resource))
        return;
    resource->data(bytes, true);
    resource->deleteIfPossible();
}

void Loader::didFail(CachedResource* resource) {
    if (!finishRequest(resource))
        return;
    resource->error();
    forgetFailed(resource);
}

void Loader::didFailWithStatus(CachedResource* resource) {
    if (!finishRequest(resource))
        return;
    resource->httpStatusCodeError();
    forgetFailed(resource);
}

void Loader::forgetFailed(CachedResource* resource) {
    // A failed resource leaves the cache, so the next request tries again.
    if (resource->inCache())
        cache()->remove(resource);
    else
        resource->deleteIfPossible();
}

void Loader::reset() {
    Zarn::Vector<Request> requests;
    // The list is emptied before any resource is deleted, so the loop walks a private copy that
    // later changes to m_requests cannot disturb.
    requests.swap(m_requests);
    m_loadCount = 0;
    for (const Request& request : requests) {
        request.resource->setRequestInFlight(false);
        request.resource->deleteIfPossible();
    }
}

} // namespace Tessaron
