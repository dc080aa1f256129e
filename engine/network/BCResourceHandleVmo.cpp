/*
 * Creates handles for resource requests and reports early failures to their client. create settles
 * content sniffing, then checks the URL and its port: a request that fails either check is never
 * started, but gets a live handle whose timer delivers the failure later. The state object behind
 * d holds the request, the client, the failure type and the timer that these methods share.
 */
#include "network/ResourceHandle.h"

#include "core/network/ResourceHandleClient.h"
#include "core/network/ResourceRequest.h"
#include "core/platform/KURL.h"
#include "network/ResourceHandleState.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace Tessaron {

namespace {

bool s_contentSniffingForced = false;

// Ports of services that a page could otherwise talk to through a crafted request, ascending.
const uint16_t blockedPortList[] = {
    1,   7,   9,   11,  13,  15,  17,  19,  20,  21,  22,   23,   25,   37,   42,
    43,  53,  77,  79,  87,  95,  101, 102, 103, 104, 109,  110,  111,  113,  115,
    117, 119, 123, 135, 139, 143, 179, 389, 465, 512, 513,  514,  515,  526,  530,
    531, 532, 540, 556, 563, 587, 601, 636, 993, 995, 2049, 3659, 4045, 6000,
};
// Catches an entry added or lost by accident. It does not check the ascending order, which the
// binary search in portAllowed also needs.
static_assert(std::size(blockedPortList) == 59);

bool portAllowed(const KURL& url) {
    unsigned short port = url.port();
    // Port 0 stands for a URL that names no port, so there is nothing to look up.
    if (!port)
        return true;
    const uint16_t* end = std::end(blockedPortList);
    // lower_bound gives the first entry not below the port: 80 lands on 87, which differs, so it
    // is allowed, while 25 lands on itself. A port above 6000 gives end, which must be tested
    // before the pointer is read.
    const uint16_t* found = std::lower_bound(std::begin(blockedPortList), end, port);
    if (found == end || *found != port)
        return true;
    // FTP's own control and data ports, and files, which have no port to reach.
    if ((port == 21 || port == 22) && url.protocolIs("ftp"))
        return true;
    return url.protocolIs("file");
}

} // namespace

ResourceHandle::ResourceHandle(const ResourceRequest& request, ResourceHandleClient* client,
                               bool transferFlagA, bool shouldContentSniff, bool transferFlagB)
    : d(new ResourceHandleState(this, request, client, transferFlagA, shouldContentSniff,
                                transferFlagB)) {}

PassRefPtr<ResourceHandle> ResourceHandle::create(const ResourceRequest& request,
                                                  ResourceHandleClient* client, Frame* frame,
                                                  bool transferFlagA, bool shouldContentSniff,
                                                  bool transferFlagB) {
    // A file URL turns sniffing off even when the caller asked for it.
    bool sniff = shouldContentSniff && shouldContentSniffURL(request.url());
    RefPtr<ResourceHandle> handle =
        adoptRef(new ResourceHandle(request, client, transferFlagA, sniff, transferFlagB));

    // Failures reach the client from the timer, once the caller holds the handle.
    if (!request.url().isValid()) {
        handle->scheduleFailure(InvalidURLFailure);
        return handle.release();
    }
    if (!portAllowed(request.url())) {
        handle->scheduleFailure(BlockedFailure);
        return handle.release();
    }
    // Null is returned only when start fails, and the handle is then released here. Callers must
    // not take a non-null handle as proof that loading began.
    if (handle->start(frame))
        return handle.release();
    return nullptr;
}

ResourceHandleClient* ResourceHandle::client() const {
    return d->m_client;
}

void ResourceHandle::setClient(ResourceHandleClient* client) {
    d->m_client = client;
}

const ResourceRequest& ResourceHandle::request() const {
    return d->m_request;
}

bool ResourceHandle::shouldContentSniff() const {
    return d->m_shouldContentSniff;
}

bool ResourceHandle::shouldContentSniffURL(const KURL& url) {
    return !url.protocolIs("file");
}

void ResourceHandle::forceContentSniffing() {
    // Shared by all handles; no function here turns it off again.
    s_contentSniffingForced = true;
}

bool ResourceHandle::isContentSniffingForced() {
    return s_contentSniffingForced;
}

void ResourceHandle::clearAuthentication() {
    d->m_currentChallenge.nullify();
}

void ResourceHandle::scheduleFailure(FailureType type) {
    // The type is stored before the timer starts because fireFailure reads it from there; a second
    // call would replace the first type.
    d->m_failureType = type;
    d->m_failureTimer.startOneShot(0);
}

void ResourceHandle::fireFailure(Timer<ResourceHandle>*) {
    // The client is read when the timer fires, not when the failure was scheduled, so a
    // setClient(nullptr) in between drops the report.
    ResourceHandleClient* client = d->m_client;
    if (!client)
        return;
    // Every type other than InvalidURLFailure is reported as blocked, so a new failure type needs
    // its own branch.
    if (d->m_failureType == InvalidURLFailure)
        client->cannotShowURL(this);
    else
        client->wasBlocked(this);
}

} // namespace Tessaron
