/*
 * Runs one resource load from creating the handle to letting it go. Calls from the handle pass to
 * overloads without the handle argument, and derived loaders can step in where those are virtual.
 * Finishing, failing and cancelling each lead to releaseResources, whose terminal flag makes later
 * endings do nothing. The request, response and buffered bytes gather in members along the way,
 * and the bytes are dropped once the load has ended.
 */
#include "core/loader/ResourceLoader.h"

#include "core/loader/FrameLoader.h"
#include "core/loader/page/Frame.h"
#include "network/ResourceHandle.h"

namespace Tessaron {

// The document loader is taken from the frame once, here, and then held, so it stays the same if
// the frame later moves to another. A null frame gives a null document loader.
ResourceLoader::ResourceLoader(Frame* frame, bool sendResourceLoadCallbacks,
                               bool shouldContentSniff)
    : m_frame(frame), m_documentLoader(frame ? frame->loader()->documentLoader() : nullptr),
      m_sendResourceLoadCallbacks(sendResourceLoadCallbacks),
      m_shouldContentSniff(shouldContentSniff) {}

// The handle is counted and can outlive the loader, so its pointer back is cleared.
ResourceLoader::~ResourceLoader() {
    if (m_handle)
        m_handle->setClient(nullptr);
}

FrameLoader* ResourceLoader::frameLoader() const {
    return m_frame ? m_frame->loader() : nullptr;
}

ResourceError ResourceLoader::cancelledError() const {
    ResourceError error("TessaronErrorDomain", -999, m_request.url().string(),
                        "The load was cancelled.");
    error.setIsCancellation(true);
    return error;
}

void ResourceLoader::willSendRequest(ResourceHandle*, ResourceRequest& request,
                                     const ResourceResponse& redirectResponse) {
    willSendRequest(request, redirectResponse);
}

void ResourceLoader::didSendData(ResourceHandle*, unsigned long long bytesSent,
                                 unsigned long long totalBytesToBeSent) {
    didSendData(bytesSent, totalBytesToBeSent);
}

void ResourceLoader::didReceiveResponse(ResourceHandle*, const ResourceResponse& response) {
    didReceiveResponse(response);
}

void ResourceLoader::didReceiveData(ResourceHandle*, const char* data, int length,
                                    int lengthReceived) {
    didReceiveData(data, length, lengthReceived, false);
}

void ResourceLoader::didFinishLoading(ResourceHandle*) {
    didFinishLoading();
}

void ResourceLoader::didFail(ResourceHandle*, const ResourceError& error) {
    didFail(error);
}

// A blocked port goes through the virtual didFail, so derived loaders see it as an ordinary
// failure, with code 103.
void ResourceLoader::wasBlocked(ResourceHandle*) {
    didFail(ResourceError("TessaronErrorDomain", 103, m_request.url().string(),
                          "Not allowed to use restricted network port."));
}

void ResourceLoader::cannotShowURL(ResourceHandle*) {
    didFail(ResourceError("TessaronErrorDomain", 101, m_request.url().string(),
                          "The URL can't be shown."));
}

void ResourceLoader::willCacheResponse(ResourceHandle*, CacheStoragePolicy&) {}

bool ResourceLoader::shouldUseCredentialStorage(ResourceHandle*) {
    return shouldUseCredentialStorage();
}

void ResourceLoader::didReceiveAuthenticationChallenge(ResourceHandle*,
                                                       const AuthenticationChallenge& challenge) {
    didReceiveAuthenticationChallenge(challenge);
}

// The overload called here is not virtual and has an empty body, so a derived loader can react
// only by overriding this one.
void ResourceLoader::didCancelAuthenticationChallenge(ResourceHandle*,
                                                      const AuthenticationChallenge& challenge) {
    ResourceLoader::didCancelAuthenticationChallenge(challenge);
}

void ResourceLoader::receivedCancellation(ResourceHandle*,
                                          const AuthenticationChallenge& challenge) {
    receivedCancellation(challenge);
}

bool ResourceLoader::load(const ResourceRequest& request) {
    m_request = request;
    m_handle = ResourceHandle::create(m_request, this, m_frame.get(), m_defersLoading,
                                      m_shouldContentSniff, true);
    return m_handle.get();
}

void ResourceLoader::cancel(const ResourceError& error) {
    if (m_reachedTerminalState)
        return;
    didCancel(error.isNull() ? cancelledError() : error);
}

// Only stores the flag, which load hands to the handle it creates, so it must be set before load
// to reach that handle.
void ResourceLoader::setDefersLoading(bool defers) {
    m_defersLoading = defers;
}

void ResourceLoader::releaseResources() {
    RefPtr<ResourceLoader> protect(this);
    // Set before the handle and data go, so that an ending reported meanwhile meets the guards and
    // stops.
    m_reachedTerminalState = true;
    if (m_handle) {
        m_handle->setClient(nullptr);
        m_handle = nullptr;
    }
    m_resourceData = nullptr;
}

void ResourceLoader::addData(const char* data, int length, bool) {
    if (!m_shouldBufferData)
        return;
    if (!m_resourceData)
        m_resourceData = SharedBuffer::create();
    m_resourceData->append(data, length);
}

// Null until something is buffered and again after releaseResources, so a derived loader that
// needs the bytes must take them before calling the base didFinishLoading.
SharedBuffer* ResourceLoader::resourceData() {
    return m_resourceData.get();
}

void ResourceLoader::willSendRequest(ResourceRequest& request, const ResourceResponse&) {
    // On a redirect this replaces the earlier request, so errors built later name the new URL.
    m_request = request;
}

void ResourceLoader::didSendData(unsigned long long, unsigned long long) {}

void ResourceLoader::didReceiveResponse(const ResourceResponse& response) {
    m_response = response;
}

void ResourceLoader::didReceiveData(const char* data, int length, long long, bool allAtOnce) {
    addData(data, length, allAtOnce);
}

void ResourceLoader::didFinishLoading() {
    if (!m_reachedTerminalState)
        releaseResources();
}

void ResourceLoader::didFail(const ResourceError&) {
    if (m_cancelled || m_reachedTerminalState)
        return;
    releaseResources();
}

bool ResourceLoader::shouldUseCredentialStorage() {
    return true;
}

void ResourceLoader::didReceiveAuthenticationChallenge(const AuthenticationChallenge&) {}

void ResourceLoader::receivedCancellation(const AuthenticationChallenge&) {
    cancel();
}

void ResourceLoader::willStopBufferingData(ResourceHandle*, const char* data, int length) {
    ResourceLoader::willStopBufferingData(data, length);
}

void ResourceLoader::willStopBufferingData(const char* data, int length) {
    if (!m_shouldBufferData)
        return;
    m_shouldBufferData = false;
    // Bytes already gathered win over the block passed in, which is used only when there are none.
    // After chunks of 60 and 40 bytes the buffer stays at 100, and addData ignores a later chunk
    // of 50.
    if (!m_resourceData)
        m_resourceData = SharedBuffer::create(data, length);
}

void ResourceLoader::didCancel(const ResourceError&) {
    if (m_reachedTerminalState)
        return;
    RefPtr<ResourceLoader> protect(this);
    // Tells this ending apart from finishing or failing, which set only the terminal flag.
    m_cancelled = true;
    releaseResources();
}

} // namespace Tessaron
