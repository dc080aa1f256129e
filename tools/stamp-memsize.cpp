// Stamps the memory size into an executable image of the target OS: the 32-bit little-endian
// word at byte offset 20 of the image's header.
//
// The word is written in place, so the other bytes and the file's length stay as they were
// and a failed write cannot lose the rest of the image; a partial write is undone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned kSmallestSize = 0x10000;
constexpr unsigned kLargestSize = 0x2000000;
constexpr off_t kWordOffset = 20;
constexpr size_t kWordBytes = 4;

int usage(const char* name) {
    std::printf("Usage:\n");
    std::printf("%s filename memsize_hex\n", name);
    std::printf("Example:\n\t%s test.app 100000\n", name);
    return -1;
}

int fail(int file, const char* message) {
    std::printf("%s\n", message);
    if (file >= 0)
        close(file);
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    const char* name = argc > 0 && argv[0] ? argv[0] : "stamp-memsize";
    if (argc < 3)
        return usage(name);

    // Read as "%x" reads: leading blanks, an optional sign and 0x prefix, text after the digits
    // ignored, a negative value wrapped. "%x" would also cut a value beyond 32 bits down to its
    // low bits (100010000 would pass as 10000), so such a value is refused whole.
    const char* text = argv[2];
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    const bool negative = *text == '-';
    char* end;
    errno = 0;
    const unsigned long long value = std::strtoull(argv[2], &end, 16);
    if (end == argv[2])
        return usage(name);
    const unsigned long long magnitude = negative ? 0 - value : value;
    if (errno == ERANGE || magnitude > UINT32_MAX) {
        std::printf("Impossibly large memory size %s%llx\n", negative ? "-" : "",
                    errno == ERANGE ? ULLONG_MAX : magnitude);
        return -1;
    }
    const unsigned size = unsigned(value);
    if (size < kSmallestSize || size > kLargestSize) {
        std::printf("Impossibly large memory size %x\n", size);
        return -1;
    }

    // Opened for update: nothing is created or truncated.
    const int file = open(argv[1], O_RDWR | O_CLOEXEC);
    if (file < 0)
        return fail(-1, "Unable to open file");
    struct stat status;
    if (fstat(file, &status) != 0)
        return fail(file, "Unable to read file");
    if (status.st_size < kWordOffset + off_t(kWordBytes))
        return fail(file, "File too short to hold the memory size");

    uint8_t old[kWordBytes];
    if (pread(file, old, kWordBytes, kWordOffset) != ssize_t(kWordBytes))
        return fail(file, "Unable to read file");

    const uint8_t word[kWordBytes] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16),
                                      uint8_t(size >> 24)};
    // One write with no retry: a file-size limit shortens the first write and signals only
    // on the next, so the old bytes of a short write are put back at once.
    const ssize_t written = pwrite(file, word, kWordBytes, kWordOffset);
    if (written != ssize_t(kWordBytes)) {
        if (written > 0)
            (void)pwrite(file, old, size_t(written), kWordOffset);
        return fail(file, "Unable to write file");
    }
    if (close(file) != 0)
        return fail(-1, "Unable to write file");
    return 0;
}
