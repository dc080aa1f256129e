#pragma once
// Stand-in: a plugin instance's data stream; it keeps the response, counts bytes, hands none on.
// One stream of data for a plugin instance, fed by a plug-in stream loader (start) or by its
// view (the manual load); it tells its client when the stream has ended. Handing the data to
// the plugin's own stream functions is not stood in for.

#include "core/network/ResourceError.h"
#include "core/network/ResourceRequest.h"
#include "core/network/ResourceResponse.h"
#include "loader/plugins/NetscapePlugInStreamLoader.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

class Frame;
class PluginStreamClient;

class PluginStream : public RefCounted<PluginStream>,
                     private NetscapePlugInStreamLoaderClient,
                     public Zarn::FastAllocBase {
public:
    enum State { Unstarted, Started, Finished, Failed };

    static PassRefPtr<PluginStream> create(PluginStreamClient* client, Frame* frame,
                                           const ResourceRequest& request) {
        return adoptRef(new PluginStream(client, frame, request));
    }
    ~PluginStream() override;

    // Starts loading the request through a plug-in stream loader of the frame's document.
    void start();
    // Ends the stream: the loader is cancelled and the client is no longer told anything.
    void stop();

    // The manual load's steps, as the view receives them.
    void didReceiveResponse(const ResourceResponse&);
    void didReceiveData(const char*, int length);
    void didFinishLoading();
    void didFail(const ResourceError&);

    State state() const { return m_state; }
    const ResourceResponse& response() const { return m_response; }
    const ResourceError& error() const { return m_error; }
    long long bytesReceived() const { return m_bytesReceived; }
    NetscapePlugInStreamLoader* loader() const { return m_loader.get(); }

private:
    PluginStream(PluginStreamClient*, Frame*, const ResourceRequest&);

    void didReceiveResponse(NetscapePlugInStreamLoader*, const ResourceResponse&) override;
    void didReceiveData(NetscapePlugInStreamLoader*, const char*, int length) override;
    void didFail(NetscapePlugInStreamLoader*, const ResourceError&) override;
    void didFinishLoading(NetscapePlugInStreamLoader*) override;

    void end(State);

    PluginStreamClient* m_client;
    Frame* m_frame;
    ResourceRequest m_request;
    RefPtr<NetscapePlugInStreamLoader> m_loader;
    ResourceResponse m_response;
    ResourceError m_error;
    long long m_bytesReceived = 0;
    State m_state = Unstarted;
};

} // namespace Tessaron
