/*
 * Relays each load event to the client first and then to the base class, which does its own
 * bookkeeping. A finished, failed or cancelled load is also taken off the document loader's list
 * of plug-in streams. The client pointer becomes null when resources are released, which can
 * happen during a callback, so it is tested again before each use.
 */
#include "loader/plugins/NetscapePlugInStreamLoader.h"

#include "core/loader/FrameLoader.h"

namespace Tessaron {

PassRefPtr<NetscapePlugInStreamLoader>
NetscapePlugInStreamLoader::create(Frame* frame, NetscapePlugInStreamLoaderClient* client) {
    // adoptRef takes over the reference the new object starts with, so the count is not raised a
    // second time.
    return adoptRef(new NetscapePlugInStreamLoader(frame, client));
}

NetscapePlugInStreamLoader::NetscapePlugInStreamLoader(Frame* frame,
                                                       NetscapePlugInStreamLoaderClient* client)
    : ResourceLoader(frame, true, true), m_client(client) {}

NetscapePlugInStreamLoader::~NetscapePlugInStreamLoader() = default;

void NetscapePlugInStreamLoader::releaseResources() {
    // Cleared before the base class releases its part, so no event arriving from then on reaches
    // the client.
    m_client = nullptr;
    ResourceLoader::releaseResources();
}

// Each event below keeps the loader alive while it runs: the client may drop its own
// reference from inside its callback.

void NetscapePlugInStreamLoader::didReceiveResponse(const ResourceResponse& response) {
    RefPtr<NetscapePlugInStreamLoader> protect(this);
    if (!m_client)
        return;
    m_client->didReceiveResponse(this, response);
    // The client's handling may have ended the stream.
    if (!m_client)
        return;
    ResourceLoader::didReceiveResponse(response);
    if (!m_client)
        return;
    // Only HTTP responses carry a status to judge, so others go on loading.
    if (!response.isHTTP() || m_client->acceptsErrorResponses())
        return;
    int status = response.httpStatusCode();
    // A 304 passes, while a 404 is cancelled; the client, which has already seen the response,
    // then gets didFail through didCancel.
    if (status < 100 || status > 399) {
        FrameLoader* loader = frameLoader();
        // Without a frame loader there is nothing to build the "does not exist" error, so the
        // plain cancellation error is used.
        didCancel(loader ? loader->fileDoesNotExistError(response) : cancelledError());
    }
}

void NetscapePlugInStreamLoader::didReceiveData(const char* data, int length,
                                                long long lengthReceived, bool allAtOnce) {
    RefPtr<NetscapePlugInStreamLoader> protect(this);
    if (m_client)
        m_client->didReceiveData(this, data, length);
    // The base class gets the data even when the client is gone.
    ResourceLoader::didReceiveData(data, length, lengthReceived, allAtOnce);
}

void NetscapePlugInStreamLoader::didFinishLoading() {
    RefPtr<NetscapePlugInStreamLoader> protect(this);
    // Off the list before the client is told, so code run from its callback no longer finds this
    // loader there.
    if (DocumentLoader* loader = documentLoader())
        loader->removePlugInStreamLoader(this);
    if (m_client)
        m_client->didFinishLoading(this);
    ResourceLoader::didFinishLoading();
}

void NetscapePlugInStreamLoader::didFail(const ResourceError& error) {
    RefPtr<NetscapePlugInStreamLoader> protect(this);
    if (DocumentLoader* loader = documentLoader())
        loader->removePlugInStreamLoader(this);
    if (m_client)
        m_client->didFail(this, error);
    ResourceLoader::didFail(error);
}

void NetscapePlugInStreamLoader::didCancel(const ResourceError& error) {
    RefPtr<NetscapePlugInStreamLoader> protect(this);
    // A cancelled load looks like a failure to the client. Here the client is told before the list
    // is touched, the reverse of didFail, and the state is tested afterwards so that an ended load
    // is not cancelled twice.
    if (m_client)
        m_client->didFail(this, error);
    // The client may have ended the load itself.
    if (reachedTerminalState())
        return;
    if (DocumentLoader* loader = documentLoader())
        loader->removePlugInStreamLoader(this);
    ResourceLoader::didCancel(error);
}

} // namespace Tessaron
