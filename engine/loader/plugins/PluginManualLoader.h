#pragma once
// PluginManualLoader: a plugin view that is handed the load of its frame's own document (a
// full-page plugin) instead of fetching its data itself.

namespace Tessaron {

class ResourceError;
class ResourceResponse;

class PluginManualLoader {
public:
    virtual ~PluginManualLoader() = default;
    virtual void didReceiveResponse(const ResourceResponse&) = 0;
    virtual void didReceiveData(const char*, int length) = 0;
    virtual void didFinishLoading() = 0;
    virtual void didFail(const ResourceError&) = 0;
};

} // namespace Tessaron
