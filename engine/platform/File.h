#pragma once
// File: a small file object with whole-file reading and writing over one POSIX descriptor.

#include "core/platform/text/String.h"
#include "zarn/FastMalloc.h"

namespace Tessaron {

class File : public Zarn::FastAllocBase {
public:
    explicit File(String path);
    virtual ~File();

    // 'w' opens for writing (created or truncated, mode 0666 less the umask), 'r' for reading;
    // an open descriptor is closed first. Returns the descriptor, -1 on failure or another mode.
    virtual int open(char mode);
    // fsync, then close; close's result, or -1 when not open.
    virtual int close();
    // A fastMalloc'ed buffer of size + 1 bytes, read until size bytes or the end of the file,
    // with a NUL after the bytes read (and zeros up to size); the caller frees it with
    // fastFree. Null when not open, on a read error, or for size 0xFFFFFFFF (getSize's -1).
    virtual char* read(unsigned size);
    // Writes the string's UTF-8 bytes; nothing when not open.
    virtual void write(String);
    // Writes the bytes, continuing after partial writes, and returns the count written: less
    // than length when the system stops taking bytes part-way (or past INT_MAX bytes), -1 when
    // not open or nothing could be written.
    virtual int write(const void* data, unsigned length);
    // The size from the end offset, with the position left where it was; -1 when not open.
    virtual long long getSize();

private:
    int m_fd = -1;
    String m_path;
};

} // namespace Tessaron
