#pragma once
// CachedFramePlatformData (stand-in for the rest of the engine's): what the platform keeps of a
// frame in a page-cache snapshot. Loader clients derive from it.

namespace Tessaron {

class CachedFramePlatformData {
public:
    virtual ~CachedFramePlatformData() = default;
    // The snapshot is dropped without being restored.
    virtual void clear() {}
};

} // namespace Tessaron
