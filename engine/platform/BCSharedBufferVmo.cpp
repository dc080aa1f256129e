#include "platform/SharedBuffer.h"

namespace Tessaron {

PassRefPtr<SharedBuffer> SharedBuffer::adoptVector(Zarn::Vector<char>& vector) {
    RefPtr<SharedBuffer> buffer = create();
    buffer->m_buffer.swap(vector);
    return buffer.release();
}

PassRefPtr<SharedBuffer> SharedBuffer::adoptPurgeableBuffer(PurgeableBuffer* purgeableBuffer) {
    RefPtr<SharedBuffer> buffer = create();
    buffer->m_purgeableBuffer.set(purgeableBuffer);
    return buffer.release();
}

const char* SharedBuffer::data() const {
    if (m_purgeableBuffer)
        return nullptr;
    return m_buffer.data();
}

unsigned SharedBuffer::size() const {
    if (m_purgeableBuffer)
        return static_cast<unsigned>(m_purgeableBuffer->size());
    return static_cast<unsigned>(m_buffer.size());
}

void SharedBuffer::append(const char* data, int size) {
    ASSERT(size >= 0);
    if (size <= 0)
        return;
    // The vector keeps a source inside its own storage valid while it grows.
    m_buffer.append(data, static_cast<size_t>(size));
}

void SharedBuffer::clear() {
    m_buffer.clear();
    m_purgeableBuffer.clear();
}

PassRefPtr<SharedBuffer> SharedBuffer::copy() const {
    RefPtr<SharedBuffer> clone = create();
    // data() is null while a block is held; its bytes are reachable only through the block.
    if (m_purgeableBuffer)
        clone->m_buffer.append(m_purgeableBuffer->data(), m_purgeableBuffer->size());
    else
        clone->m_buffer.append(m_buffer.data(), m_buffer.size());
    return clone.release();
}

} // namespace Tessaron
