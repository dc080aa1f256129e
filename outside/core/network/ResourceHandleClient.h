#pragma once
// Stand-in: the resource handle's client interface, every operation empty by default.
// What a resource handle tells the loader that made it; the outside loaders implement it.
// Declared in the order of the loaders' tables, the handle first in each.

namespace Tessaron {

class AuthenticationChallenge;
class ResourceError;
class ResourceHandle;
class ResourceRequest;
class ResourceResponse;

enum CacheStoragePolicy {
    StorageAllowed,
    StorageAllowedInMemoryOnly,
    StorageNotAllowed,
};

class ResourceHandleClient {
public:
    virtual ~ResourceHandleClient() = default;

    virtual void willSendRequest(ResourceHandle*, ResourceRequest&,
                                 const ResourceResponse& /*redirectResponse*/) {}
    virtual void didSendData(ResourceHandle*, unsigned long long /*bytesSent*/,
                             unsigned long long /*totalBytesToBeSent*/) {}
    virtual void didReceiveResponse(ResourceHandle*, const ResourceResponse&) {}
    virtual void didReceiveData(ResourceHandle*, const char*, int /*length*/,
                                int /*lengthReceived*/) {}
    virtual void didFinishLoading(ResourceHandle*) {}
    virtual void didFail(ResourceHandle*, const ResourceError&) {}
    virtual void wasBlocked(ResourceHandle*) {}
    virtual void cannotShowURL(ResourceHandle*) {}
    virtual void willCacheResponse(ResourceHandle*, CacheStoragePolicy&) {}
    virtual bool shouldUseCredentialStorage(ResourceHandle*) { return false; }
    virtual void didReceiveAuthenticationChallenge(ResourceHandle*,
                                                   const AuthenticationChallenge&) {}
    virtual void didCancelAuthenticationChallenge(ResourceHandle*, const AuthenticationChallenge&) {
    }
    virtual void receivedCancellation(ResourceHandle*, const AuthenticationChallenge&) {}
};

} // namespace Tessaron
