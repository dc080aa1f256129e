#include "platform/File.h"

#include "platform/text/CString.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace Tessaron {

File::File(String path) : m_path(path) {}

File::~File() {
    close();
}

int File::open(char mode) {
    if (m_fd != -1)
        close();
    CString path = m_path.utf8();
    // An empty path or one holding a NUL would reach the system cut short.
    if (!path.length() || std::memchr(path.data(), '\0', path.length()))
        return -1;
    if (mode == 'w')
        m_fd = ::open(path.data(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    else if (mode == 'r')
        m_fd = ::open(path.data(), O_RDONLY);
    return m_fd;
}

int File::close() {
    if (m_fd == -1)
        return -1;
    fsync(m_fd);
    int result = ::close(m_fd);
    m_fd = -1;
    return result;
}

char* File::read(unsigned size) {
    // size + 1 must not wrap, and 0xFFFFFFFF is what getSize()'s -1 becomes.
    if (m_fd == -1 || size == UINT_MAX)
        return nullptr;
    char* buffer = static_cast<char*>(Zarn::fastMalloc(static_cast<size_t>(size) + 1));
    size_t done = 0;
    while (done < size) {
        ssize_t count = ::read(m_fd, buffer + done, size - done);
        if (count > 0) {
            done += static_cast<size_t>(count);
        } else if (!count) {
            break;
        } else if (errno != EINTR) {
            Zarn::fastFree(buffer);
            return nullptr;
        }
    }
    // A file shorter than asked leaves no stale heap bytes behind its end.
    std::memset(buffer + done, 0, size + 1 - done);
    return buffer;
}

int File::write(const void* data, unsigned length) {
    if (m_fd == -1)
        return -1;
    const char* bytes = static_cast<const char*>(data);
    // The count comes back as an int, so no more than INT_MAX bytes go out in one call.
    size_t total = length > INT_MAX ? INT_MAX : length;
    size_t done = 0;
    while (done < total) {
        ssize_t count = ::write(m_fd, bytes + done, total - done);
        if (count > 0)
            done += static_cast<size_t>(count);
        else if (count < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    if (!done && total)
        return -1;
    return static_cast<int>(done);
}

void File::write(String text) {
    if (m_fd == -1)
        return;
    CString bytes = text.utf8();
    write(bytes.data(), bytes.length());
}

long long File::getSize() {
    if (m_fd == -1)
        return -1;
    off_t position = lseek(m_fd, 0, SEEK_CUR);
    if (position == -1)
        return -1;
    off_t end = lseek(m_fd, 0, SEEK_END);
    lseek(m_fd, position, SEEK_SET);
    return end;
}

} // namespace Tessaron
