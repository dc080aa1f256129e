#pragma once
// Stand-in: the render arena's allocate and free, over fastMalloc, with a count of live blocks.
// Renderers and inline boxes take their memory from the document's arena and give it back
// through it; the count lets tests see that every renderer and box made was freed.

#include "zarn/FastMalloc.h"
#include "zarn/Noncopyable.h"

#include <cstddef>

namespace Tessaron {

class RenderArena : public Zarn::FastAllocBase, public Zarn::Noncopyable {
public:
    RenderArena() = default;

    void* allocate(size_t size) {
        ++m_live;
        return Zarn::fastMalloc(size);
    }
    void free(void* block) {
        --m_live;
        Zarn::fastFree(block);
    }
    int liveBlocks() const { return m_live; }

private:
    int m_live = 0;
};

} // namespace Tessaron
