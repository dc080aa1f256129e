#pragma once
// Stand-in: a purgeable block that never purges: create, data and size only.
// A block of bytes the system may reclaim while nobody uses it; this one keeps its bytes for
// its whole life. A shared buffer that adopts one reads its size and, for copies, its bytes.

#include "zarn/FastMalloc.h"
#include "zarn/PassOwnPtr.h"
#include "zarn/Vector.h"

#include <cstddef>

namespace Tessaron {

class PurgeableBuffer : public Zarn::FastAllocBase {
public:
    // A block holding a copy of the bytes.
    static PassOwnPtr<PurgeableBuffer> create(const char* data, size_t size) {
        PurgeableBuffer* buffer = new PurgeableBuffer;
        buffer->m_bytes.append(data, size);
        return PassOwnPtr<PurgeableBuffer>(buffer);
    }

    const char* data() const { return m_bytes.data(); }
    size_t size() const { return m_bytes.size(); }

private:
    PurgeableBuffer() = default;

    Zarn::Vector<char> m_bytes;
};

} // namespace Tessaron
