#pragma once
// NetscapePlugInStreamLoader: the resource loader that delivers a fetched resource to a plug-in
// stream. It passes the response, the data, the end and the failure of the load to its client,
// and cancels an HTTP response whose status lies outside 100-399 unless the client accepts
// such responses.

#include "core/loader/ResourceLoader.h"
#include "zarn/PassRefPtr.h"

namespace Tessaron {

class Frame;
class NetscapePlugInStreamLoader;

class NetscapePlugInStreamLoaderClient {
public:
    virtual void didReceiveResponse(NetscapePlugInStreamLoader*, const ResourceResponse&) = 0;
    virtual void didReceiveData(NetscapePlugInStreamLoader*, const char*, int length) = 0;
    virtual void didFail(NetscapePlugInStreamLoader*, const ResourceError&) = 0;
    virtual void didFinishLoading(NetscapePlugInStreamLoader*) {}
    // True when the client wants HTTP responses of every status.
    virtual bool acceptsErrorResponses() const { return false; }

protected:
    virtual ~NetscapePlugInStreamLoaderClient() = default;
};

class NetscapePlugInStreamLoader : public ResourceLoader {
public:
    static PassRefPtr<NetscapePlugInStreamLoader> create(Frame*, NetscapePlugInStreamLoaderClient*);
    ~NetscapePlugInStreamLoader() override;

    // The loader's client is gone once its resources are released.
    bool isDone() const { return !m_client; }
    NetscapePlugInStreamLoaderClient* client() const { return m_client; }

    void releaseResources() override;

    using ResourceLoader::didFail;
    using ResourceLoader::didFinishLoading;
    using ResourceLoader::didReceiveData;
    using ResourceLoader::didReceiveResponse;
    void didReceiveResponse(const ResourceResponse&) override;
    void didReceiveData(const char*, int length, long long lengthReceived, bool allAtOnce) override;
    void didFinishLoading() override;
    void didFail(const ResourceError&) override;
    void didCancel(const ResourceError&) override;

private:
    NetscapePlugInStreamLoader(Frame*, NetscapePlugInStreamLoaderClient*);

    NetscapePlugInStreamLoaderClient* m_client;
};

} // namespace Tessaron
