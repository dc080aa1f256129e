// The file-reading half of SharedBuffer.
#include "platform/SharedBuffer.h"

#include "core/platform/text/String.h"
#include "platform/text/CString.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tessaron {

// The buffer's own interfaces count bytes in ints; longer files are refused rather than cut.
static constexpr size_t maxFileSize = INT_MAX;

PassRefPtr<SharedBuffer> SharedBuffer::createWithContentsOfFile(const String& filePath) {
    CString path = filePath.utf8();
    // An empty path or one holding a NUL would reach the system cut short.
    if (!path.length() || std::memchr(path.data(), '\0', path.length()))
        return nullptr;
    // Without O_NONBLOCK, opening a FIFO would wait for a writer; only regular files are read,
    // so neither a FIFO nor an endless device such as /dev/zero is taken for a file.
    int fd = ::open(path.data(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd == -1)
        return nullptr;

    struct stat info;
    if (fstat(fd, &info) || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<unsigned long long>(info.st_size) > maxFileSize) {
        ::close(fd);
        return nullptr;
    }

    // Read to the end rather than trusting the size: files in /proc report 0, and a file may
    // grow or shrink while it is read. One spare byte lets the end show without a regrowth.
    Zarn::Vector<char> bytes;
    size_t initialSize = static_cast<size_t>(info.st_size) + 1;
    bytes.grow(initialSize < 4096 ? 4096 : initialSize);
    size_t used = 0;
    bool failed = false;
    for (;;) {
        if (used == bytes.size()) {
            if (used >= maxFileSize) {
                failed = true;
                break;
            }
            bytes.grow(used > maxFileSize / 2 ? maxFileSize : used * 2);
        }
        ssize_t count = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (count > 0) {
            used += static_cast<size_t>(count);
        } else if (!count) {
            break;
        } else if (errno != EINTR) {
            failed = true;
            break;
        }
    }
    bytes.shrink(used);
    ::close(fd);
    if (failed)
        return nullptr;
    return adoptVector(bytes);
}

} // namespace Tessaron
