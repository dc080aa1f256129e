#pragma once
// PluginStreamClient: what a plug-in stream tells the view it feeds.

namespace Tessaron {

class PluginStream;

class PluginStreamClient {
public:
    virtual ~PluginStreamClient() = default;
    virtual void streamDidFinishLoading(PluginStream*) {}
};

} // namespace Tessaron
