#pragma once
// SharedBuffer: the counted, growable byte buffer in which resource data travels from the
// loader to images, style sheets, scripts and fonts. It may instead hold an adopted purgeable
// block; it then reports the block's size and a null data pointer.

#include "core/platform/PurgeableBuffer.h"
#include "zarn/FastMalloc.h"
#include "zarn/OwnPtr.h"
#include "zarn/PassOwnPtr.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class String;

class SharedBuffer : public RefCounted<SharedBuffer>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<SharedBuffer> create() { return adoptRef(new SharedBuffer); }
    static PassRefPtr<SharedBuffer> create(const char* data, int size) {
        return adoptRef(new SharedBuffer(data, size));
    }
    static PassRefPtr<SharedBuffer> create(const unsigned char* data, int size) {
        return adoptRef(new SharedBuffer(data, size));
    }

    // Takes over the vector's storage without copying; the vector is left empty.
    static PassRefPtr<SharedBuffer> adoptVector(Zarn::Vector<char>&);
    // A buffer without bytes of its own that owns the given block.
    static PassRefPtr<SharedBuffer> adoptPurgeableBuffer(PurgeableBuffer*);
    // The file's bytes, or null when it cannot be read whole.
    static PassRefPtr<SharedBuffer> createWithContentsOfFile(const String& filePath);

    // Null while a purgeable block is held.
    const char* data() const;
    // The block's size while one is held, else the byte count.
    unsigned size() const;
    bool isEmpty() const { return !size(); }

    // Appends to the bytes (a held block is not consulted); data may point into this buffer.
    // A negative size appends nothing.
    void append(const char* data, int size);
    // Frees the bytes and deletes the held block.
    void clear();
    // A new buffer with a copy of the bytes, or of the held block's bytes.
    PassRefPtr<SharedBuffer> copy() const;

    bool hasPurgeableBuffer() const { return m_purgeableBuffer.get(); }
    // The held block, still held; null when there is none.
    const PurgeableBuffer* purgeableBuffer() const { return m_purgeableBuffer.get(); }
    // Hands the held block (or null) to the caller; the buffer no longer holds it.
    PassOwnPtr<PurgeableBuffer> releasePurgeableBuffer() { return m_purgeableBuffer.release(); }

private:
    SharedBuffer() = default;
    SharedBuffer(const char* data, int size) { append(data, size); }
    SharedBuffer(const unsigned char* data, int size) {
        append(reinterpret_cast<const char*>(data), size);
    }

    Zarn::Vector<char> m_buffer;
    OwnPtr<PurgeableBuffer> m_purgeableBuffer;
};

} // namespace Tessaron
