#pragma once
// Stand-in: the platform's part of a page-cache snapshot, an empty base the loader clients fill.
// What the platform keeps of a frame in a snapshot; loader clients derive from it.

namespace Tessaron {

class CachedFramePlatformData {
public:
    virtual ~CachedFramePlatformData() = default;
    // The snapshot is dropped without being restored.
    virtual void clear() {}
};

} // namespace Tessaron
