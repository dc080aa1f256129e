#pragma once
// Stand-in: the script engine's argument lists: a buffer that collections mark, and a view.
// A MarkedArgumentBuffer holds eight values inline; a longer list moves to a vector and joins
// its heap's set of buffers, so a collection marks its values.

#include "qvl/Heap.h"
#include "qvl/JSValue.h"
#include "zarn/Vector.h"

#include <cstddef>

namespace Qvl {

class MarkedArgumentBuffer {
public:
    static constexpr size_t inlineCapacity = 8;

    MarkedArgumentBuffer() = default;
    ~MarkedArgumentBuffer() {
        if (m_markSet)
            m_markSet->remove(this);
    }
    MarkedArgumentBuffer(const MarkedArgumentBuffer&) = delete;
    MarkedArgumentBuffer& operator=(const MarkedArgumentBuffer&) = delete;

    size_t size() const { return m_size; }
    bool isEmpty() const { return !m_size; }
    JSValue at(size_t i) const { return i < m_size ? data()[i] : jsUndefined(); }
    const JSValue* data() const { return m_overflow.isEmpty() ? m_inline : m_overflow.data(); }

    void append(JSValue value) {
        if (m_size < inlineCapacity && m_overflow.isEmpty()) {
            m_inline[m_size++] = value;
            return;
        }
        if (m_overflow.isEmpty())
            m_overflow.append(m_inline, m_size);
        m_overflow.append(value);
        ++m_size;
        if (!m_markSet)
            joinMarkSet();
    }
    void clear() {
        m_size = 0;
        m_overflow.clear();
    }

    // For the collector.
    void markLists() const {
        for (size_t i = 0; i < m_size; ++i)
            data()[i].markIfNeeded();
    }

private:
    void joinMarkSet() {
        for (size_t i = 0; i < m_size && !m_markSet; ++i) {
            if (Heap* heap = Heap::heap(data()[i]))
                m_markSet = &heap->markListSet();
        }
        if (m_markSet)
            m_markSet->add(this);
    }

    size_t m_size = 0;
    JSValue m_inline[inlineCapacity];
    Zarn::Vector<JSValue> m_overflow;
    Zarn::HashSet<MarkedArgumentBuffer*>* m_markSet = nullptr;
};

// A view of argument values; missing arguments read as undefined.
class ArgList {
public:
    ArgList() = default;
    ArgList(const JSValue* args, size_t count) : m_args(args), m_count(count) {}
    ArgList(const MarkedArgumentBuffer& buffer) : m_args(buffer.data()), m_count(buffer.size()) {}

    size_t size() const { return m_count; }
    bool isEmpty() const { return !m_count; }
    JSValue at(size_t i) const { return i < m_count ? m_args[i] : jsUndefined(); }

private:
    const JSValue* m_args = nullptr;
    size_t m_count = 0;
};

} // namespace Qvl
