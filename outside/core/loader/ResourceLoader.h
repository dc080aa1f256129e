#pragma once
// Stand-in: the loaders' base, its state and the handle's calls in table order; nothing transfers.
// The base of the loaders that fetch one resource for a frame's document. It is the client of
// its resource handle, whose calls it forwards to the handle-less operations below; it keeps the
// request, the response and (while buffering) the data, and it reaches a terminal state once
// the load has ended (finished, failed or cancelled), when it lets go of its handle and data.
// Counted. load makes a resource handle, whose start transfers nothing
// (ResourceHandleTransfer.h).

#include "core/network/ResourceError.h"
#include "core/network/ResourceHandleClient.h"
#include "core/network/ResourceRequest.h"
#include "core/network/ResourceResponse.h"
#include "platform/SharedBuffer.h"
#include "zarn/FastMalloc.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class AuthenticationChallenge;
class DocumentLoader;
class Frame;
class FrameLoader;
class ResourceHandle;

class ResourceLoader : public RefCounted<ResourceLoader>,
                       public ResourceHandleClient,
                       public Zarn::FastAllocBase {
public:
    ~ResourceLoader() override;

    // The handle's calls, each going to the handle-less form.
    void willSendRequest(ResourceHandle*, ResourceRequest&,
                         const ResourceResponse& redirectResponse) override;
    void didSendData(ResourceHandle*, unsigned long long bytesSent,
                     unsigned long long totalBytesToBeSent) override;
    void didReceiveResponse(ResourceHandle*, const ResourceResponse&) override;
    void didReceiveData(ResourceHandle*, const char*, int length, int lengthReceived) override;
    void didFinishLoading(ResourceHandle*) override;
    void didFail(ResourceHandle*, const ResourceError&) override;
    void wasBlocked(ResourceHandle*) override;
    void cannotShowURL(ResourceHandle*) override;
    void willCacheResponse(ResourceHandle*, CacheStoragePolicy&) override;
    bool shouldUseCredentialStorage(ResourceHandle*) override;
    void didReceiveAuthenticationChallenge(ResourceHandle*,
                                           const AuthenticationChallenge&) override;
    void didCancelAuthenticationChallenge(ResourceHandle*, const AuthenticationChallenge&) override;
    void receivedCancellation(ResourceHandle*, const AuthenticationChallenge&) override;

    // Starts the request through a new resource handle; false when none could be made.
    [[nodiscard]] virtual bool load(const ResourceRequest&);
    // Ends the load with the error (a cancellation error when it is null), unless it has ended.
    virtual void cancel(const ResourceError&);
    virtual void setDefersLoading(bool);
    // The terminal state: the handle and the data are let go.
    virtual void releaseResources();
    virtual void addData(const char*, int length, bool allAtOnce);
    virtual SharedBuffer* resourceData();
    virtual void willSendRequest(ResourceRequest&, const ResourceResponse& redirectResponse);
    virtual void didSendData(unsigned long long bytesSent, unsigned long long totalBytesToBeSent);
    virtual void didReceiveResponse(const ResourceResponse&);
    virtual void didReceiveData(const char*, int length, long long lengthReceived, bool allAtOnce);
    virtual void didFinishLoading();
    virtual void didFail(const ResourceError&);
    virtual bool shouldUseCredentialStorage();
    virtual void didReceiveAuthenticationChallenge(const AuthenticationChallenge&);
    virtual void receivedCancellation(const AuthenticationChallenge&);
    virtual void willStopBufferingData(ResourceHandle*, const char*, int length);
    virtual void didCancel(const ResourceError&);

    void cancel() { cancel(ResourceError()); }
    void didCancelAuthenticationChallenge(const AuthenticationChallenge&) {}
    // Keeps what has come so far and buffers no more.
    void willStopBufferingData(const char*, int length);

    Frame* frame() const { return m_frame.get(); }
    FrameLoader* frameLoader() const;
    DocumentLoader* documentLoader() const { return m_documentLoader.get(); }
    ResourceHandle* handle() const { return m_handle.get(); }
    const ResourceRequest& request() const { return m_request; }
    const ResourceResponse& response() const { return m_response; }
    bool reachedTerminalState() const { return m_reachedTerminalState; }
    bool cancelled() const { return m_cancelled; }
    bool defersLoading() const { return m_defersLoading; }
    bool sendResourceLoadCallbacks() const { return m_sendResourceLoadCallbacks; }
    bool shouldContentSniff() const { return m_shouldContentSniff; }

    // What a cancellation without an error of its own reports.
    ResourceError cancelledError() const;

protected:
    ResourceLoader(Frame*, bool sendResourceLoadCallbacks, bool shouldContentSniff);

private:
    RefPtr<Frame> m_frame;
    RefPtr<DocumentLoader> m_documentLoader;
    RefPtr<ResourceHandle> m_handle;
    ResourceRequest m_request;
    ResourceResponse m_response;
    RefPtr<SharedBuffer> m_resourceData;
    bool m_reachedTerminalState = false;
    bool m_cancelled = false;
    bool m_defersLoading = false;
    bool m_shouldBufferData = true;
    bool m_sendResourceLoadCallbacks;
    bool m_shouldContentSniff;
};

} // namespace Tessaron
