/*
 * Hands out fixed-size cells from aligned blocks and reclaims them by mark and sweep. Each block
 * keeps its mark bits, allocation bits and owning heap near its end, so masking a cell's address
 * leads to all three without a lookup. The free positions of a heap's blocks form one linked list,
 * which allocate pops and free pushes. A collection marks from the roots, then clears weak slots,
 * then sweeps, since both later steps read the marks.
 */
#include "qvl/Heap.h"

#include "qvl/ArgList.h"
#include "qvl/JSCell.h"
#include "qvl/JSGlobalData.h"
#include "qvl/JSObject.h"
#include "zarn/Assertions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Qvl {

// The block's own bookkeeping lies after the mark bitmap, in the block's last bytes.
struct Heap::Block {
    static constexpr size_t bitmapWords = blockSize / cellSize / 32;
    // 65536 / 64 / 32 gives 32 bitmap words, so the tail starts at 65000 + 128 = 65128, a multiple
    // of 8.
    static constexpr size_t tailOffset = bitmapOffset + bitmapWords * 4;

    struct Tail {
        Heap* heap;
        uint64_t allocated[blockSize / cellSize / 64];
    };
    static_assert(tailOffset % alignof(Tail) == 0 && tailOffset + sizeof(Tail) <= blockSize);

    static Block* of(const void* cell) {
        return reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(cell) &
                                        ~uintptr_t(blockSize - 1));
    }
    char* base() { return reinterpret_cast<char*>(this); }
    uint32_t* bitmap() { return reinterpret_cast<uint32_t*>(base() + bitmapOffset); }
    Tail* tail() { return reinterpret_cast<Tail*>(base() + tailOffset); }
    static size_t position(const void* cell) {
        // An address 130 bytes into the block gives position 2; the offset within the cell is
        // dropped.
        return (reinterpret_cast<uintptr_t>(cell) & (blockSize - 1)) / cellSize;
    }
    bool isAllocated(size_t position) {
        return tail()->allocated[position / 64] >> (position % 64) & 1;
    }
    void setAllocated(size_t position, bool on) {
        uint64_t bit = uint64_t(1) << (position % 64);
        if (on)
            tail()->allocated[position / 64] |= bit;
        else
            tail()->allocated[position / 64] &= ~bit;
    }
    bool isMarked(size_t position) { return bitmap()[position / 32] >> (position % 32) & 1; }
};

Heap::Heap(JSGlobalData* globalData) : m_globalData(globalData) {}

Heap::~Heap() {
    // Destructors run in place, so this must come before the blocks are freed.
    sweep(true);
    for (Block* block : m_blocks)
        std::free(block);
}

Heap* Heap::heap(JSValue value) {
    if (!value.isCell())
        return nullptr;
    return Block::of(value.asCell())->tail()->heap;
}

Heap::Block* Heap::addBlock() {
    void* memory = std::aligned_alloc(blockSize, blockSize);
    if (!memory) {
        std::fputs("Qvl::Heap: out of memory\n", stderr);
        std::abort();
    }
    // Zeroing leaves every position unallocated and unmarked, so a sweep skips those never handed
    // out.
    std::memset(memory, 0, blockSize);
    Block* block = static_cast<Block*>(memory);
    block->tail()->heap = this;
    m_blocks.append(block);
    // Free positions are linked through their first word, lowest address first.
    for (size_t i = cellsPerBlock; i--;) {
        // Going from position 1014 down to 0 leaves position 0 at the head of the list.
        void* cell = block->base() + i * cellSize;
        *static_cast<void**>(cell) = m_freeList;
        m_freeList = cell;
    }
    return block;
}

void* Heap::allocate(size_t size) {
    if (size > cellSize) {
        std::fprintf(stderr, "Qvl::Heap: a cell of %zu bytes does not fit a position\n", size);
        std::abort();
    }
    if (!m_freeList)
        addBlock();
    void* cell = m_freeList;
    m_freeList = *static_cast<void**>(cell);
    // From here a sweep will run a destructor on this position, so the caller must construct a
    // cell in it before the next collection.
    Block::of(cell)->setAllocated(Block::position(cell), true);
    ++m_liveCells;
    return cell;
}

void Heap::free(void* cell) {
    Block* block = Block::of(cell);
    // The function is static, so the owning heap comes from the block's tail.
    Heap* heap = block->tail()->heap;
    block->setAllocated(Block::position(cell), false);
    *static_cast<void**>(cell) = heap->m_freeList;
    heap->m_freeList = cell;
    --heap->m_liveCells;
}

void Heap::protect(JSValue value) {
    if (value.isCell())
        m_protectedValues.add(value.asCell());
}

void Heap::unprotect(JSValue value) {
    if (value.isCell())
        m_protectedValues.remove(value.asCell());
}

unsigned Heap::protectedCount(JSValue value) const {
    return value.isCell() ? m_protectedValues.count(value.asCell()) : 0;
}

void Heap::clearMarks() {
    for (Block* block : m_blocks)
        std::memset(block->bitmap(), 0, Block::bitmapWords * 4);
}

void Heap::collect() {
    // Marks left from the last collection would otherwise keep unreachable cells alive.
    clearMarks();
    for (auto& entry : m_protectedValues)
        JSValue(entry.first).markIfNeeded();
    for (MarkedArgumentBuffer* buffer : m_markListSet)
        buffer->markLists();
    m_globalData->markRoots();
    for (JSObject** slot : m_weakSlots) {
        // Left uncleared, the slot would point at a freed position after the sweep. A cleared slot
        // stays registered until its holder removes it.
        if (*slot && !(*slot)->marked())
            *slot = nullptr;
    }
    sweep(false);
}

void Heap::sweep(bool everything) {
    for (Block* block : m_blocks) {
        for (size_t i = 0; i < cellsPerBlock; ++i) {
            // With everything set, marks are ignored, so protected cells are destroyed too.
            if (!block->isAllocated(i) || (!everything && block->isMarked(i)))
                continue;
            JSCell* cell = reinterpret_cast<JSCell*>(block->base() + i * cellSize);
            cell->~JSCell();
            // Giving the position back writes the list link over the cell's first word, so the
            // destructor has to run first.
            free(cell);
        }
    }
}

} // namespace Qvl
