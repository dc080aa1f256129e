#pragma once
// The document's render arena (stand-in): renderers and inline boxes take their memory from it
// and give it back through it. This one hands out fastMalloc blocks and counts the live ones, so
// tests see that every renderer and box made was freed.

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
