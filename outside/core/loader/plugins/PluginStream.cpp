/*
 * Tracks one load from its response to its end, keeping the response, the error and a byte count.
 * The load is either started here through a stream loader, whose callbacks forward to the public
 * steps of the same name, or driven from outside by calling those steps directly. Both ways meet
 * in end(), which settles the final state and tells the client at most once.
 */
#include "core/loader/plugins/PluginStream.h"

#include "core/loader/FrameLoader.h"
#include "core/loader/page/Frame.h"
#include "loader/plugins/PluginStreamClient.h"

namespace Tessaron {

PluginStream::PluginStream(PluginStreamClient* client, Frame* frame, const ResourceRequest& request)
    : m_client(client), m_frame(frame), m_request(request) {}

PluginStream::~PluginStream() {
    if (m_loader)
        m_loader->releaseResources();
}

void PluginStream::start() {
    if (m_state != Unstarted)
        return;
    m_state = Started;
    m_loader = NetscapePlugInStreamLoader::create(m_frame, this);
    if (DocumentLoader* documentLoader = m_loader->documentLoader())
        documentLoader->addPlugInStreamLoader(m_loader.get());
    if (!m_loader->load(m_request)) {
        m_loader->cancel();
        return;
    }
}

void PluginStream::stop() {
    // Cleared before the cancel, so an end() reached from within it finds no client to call.
    m_client = nullptr;
    if (m_loader && !m_loader->isDone())
        m_loader->cancel();
    if (m_state == Started || m_state == Unstarted)
        m_state = Failed;
}

void PluginStream::didReceiveResponse(const ResourceResponse& response) {
    // A stream fed by its view does not go through start(), so this is where it leaves Unstarted.
    m_state = Started;
    m_response = response;
}

void PluginStream::didReceiveData(const char*, int length) {
    if (length > 0)
        m_bytesReceived += length;
}

void PluginStream::didFinishLoading() {
    end(Finished);
}

void PluginStream::didFail(const ResourceError& error) {
    m_error = error;
    end(Failed);
}

void PluginStream::didReceiveResponse(NetscapePlugInStreamLoader*,
                                      const ResourceResponse& response) {
    didReceiveResponse(response);
}

void PluginStream::didReceiveData(NetscapePlugInStreamLoader*, const char* data, int length) {
    didReceiveData(data, length);
}

void PluginStream::didFail(NetscapePlugInStreamLoader*, const ResourceError& error) {
    didFail(error);
}

void PluginStream::didFinishLoading(NetscapePlugInStreamLoader*) {
    didFinishLoading();
}

// The first end wins: a failure after Finished, or a finish after stop(), leaves the state alone
// and calls nobody.
void PluginStream::end(State state) {
    if (m_state == Finished || m_state == Failed)
        return;
    m_state = state;
    // The client may let go of this stream.
    RefPtr<PluginStream> protect(this);
    if (PluginStreamClient* client = m_client) {
        m_client = nullptr;
        client->streamDidFinishLoading(this);
    }
}

} // namespace Tessaron
