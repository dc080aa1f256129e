#pragma once
// Stand-in: the garbage-collected heap of one global data, mark and sweep, collecting on request.
// Cells lie in 64 KiB blocks aligned to 64 KiB, one cell per 64-byte position, with a mark
// bitmap of one bit per position 65000 bytes into the block. The heap cannot see the C++ stack,
// so it collects only when asked (collect()); everything a caller still needs across a
// collection must be reachable from a root: a protected value, a global object, the pending
// exception or a large argument buffer.

#include "qvl/JSValue.h"
#include "zarn/HashCountedSet.h"
#include "zarn/HashSet.h"
#include "zarn/Vector.h"

#include <cstddef>

namespace Qvl {

class JSGlobalData;
class JSObject;
class MarkedArgumentBuffer;

class Heap {
public:
    static constexpr size_t blockSize = 65536;
    static constexpr size_t cellSize = 64;
    static constexpr size_t bitmapOffset = 65000;
    // Positions that end before the bitmap.
    static constexpr size_t cellsPerBlock = bitmapOffset / cellSize;

    explicit Heap(JSGlobalData*);
    // Runs the destructor of every cell still alive and frees the blocks.
    ~Heap();
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    // The heap a value's cell belongs to; null for an immediate.
    static Heap* heap(JSValue);

    void* allocate(size_t);
    // Gives a cell's position back without a collection (the cell has been destroyed).
    static void free(void*);

    // A protected value survives collections until it is unprotected as often.
    void protect(JSValue);
    void unprotect(JSValue);
    unsigned protectedCount(JSValue) const;

    // A weak slot is cleared by the collection that does not reach the object it points to:
    // for holders outside the heap that must not keep an object alive (an event listener's
    // function, marked by the wrapper that owns the listener). The holder removes its slot
    // before it goes, and before the heap goes.
    void addWeakSlot(JSObject** slot) { m_weakSlots.add(slot); }
    void removeWeakSlot(JSObject** slot) { m_weakSlots.remove(slot); }

    // Marks from the roots, clears the weak slots of objects not reached and destroys every
    // cell that was not reached.
    void collect();
    size_t objectCount() const { return m_liveCells; }
    JSGlobalData* globalData() const { return m_globalData; }

    // Argument buffers that hold more values than their inline room; marked as roots.
    Zarn::HashSet<MarkedArgumentBuffer*>& markListSet() { return m_markListSet; }

private:
    struct Block;
    Block* addBlock();
    void clearMarks();
    void sweep(bool everything);

    JSGlobalData* m_globalData;
    Zarn::Vector<Block*> m_blocks;
    void* m_freeList = nullptr;
    size_t m_liveCells = 0;
    Zarn::HashCountedSet<JSCell*> m_protectedValues;
    Zarn::HashSet<MarkedArgumentBuffer*> m_markListSet;
    Zarn::HashSet<JSObject**> m_weakSlots;
};

inline void gcProtect(JSValue value) {
    if (Heap* heap = Heap::heap(value))
        heap->protect(value);
}
inline void gcUnprotect(JSValue value) {
    if (Heap* heap = Heap::heap(value))
        heap->unprotect(value);
}

} // namespace Qvl
