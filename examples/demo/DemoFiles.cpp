/*
 * Turns the paths the user gave into files held in memory, each tagged with the road that will
 * carry it. expandPaths replaces folders by their sorted entries; loadDemoFile then takes one
 * path, opens it if it is a regular file and leaves the sorting to readKnownFile. That step reads
 * a first block, picks a format by signature, lets a text name overrule a weak signature, applies
 * the size limits, and reads the rest only if a road accepts the file. Two outcomes are kept apart
 * throughout: a skip is a success with skipReason filled in, while a failure returns false with a
 * message in the error string.
 */
#include "demo/DemoFiles.h"

#include "demo/TerminalText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Demo {

using Tessaron::ImageFormat;

// Why an entry that is not a regular file is not read.
static std::string kindReason(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder inside a folder: only the files directly in a folder are read";
    if (S_ISFIFO(mode))
        return "a named pipe: only regular files and folders are read";
    if (S_ISSOCK(mode))
        return "a socket: only regular files and folders are read";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device: only regular files and folders are read";
    // Callers ask only after ruling out regular files, so what is left is a kind none of the tests
    // above name.
    return "not a regular file: only regular files and folders are read";
}

// Why a link cannot be followed to a file, or empty when it can (or is no link).
static std::string linkProblem(const std::string& path) {
    struct stat info;
    // stat follows links, so success means the path reaches something, though not necessarily a
    // regular file; callers test the kind themselves.
    if (!stat(path.c_str(), &info))
        return {};
    if (errno == ELOOP)
        return "a link in a loop: following it never reaches a file";
    // lstat looks at the link itself. A path that is simply missing fails here too and gets no
    // reason, which leaves the caller to report the plain system error.
    if (errno == ENOENT && !lstat(path.c_str(), &info) && S_ISLNK(info.st_mode))
        return "a link to nothing: its target does not exist";
    return {};
}

std::string baseName(const std::string& path) {
    // A path that ends in a slash gives an empty name: "a/b.txt" gives "b.txt", "a/" gives "".
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<DemoPath> expandPaths(const std::vector<std::string>& paths) {
    std::vector<DemoPath> files;
    for (const std::string& path : paths) {
        struct stat info;
        DIR* directory = nullptr;
        // The order matters: opendir runs only on what stat found to be a folder. A path that
        // fails any of the three steps is kept without a skip reason, so that loadDemoFile meets
        // the same trouble and reports it.
        if (stat(path.c_str(), &info) || !S_ISDIR(info.st_mode) ||
            !(directory = opendir(path.c_str()))) {
            files.push_back({path, {}});
            continue;
        }
        std::vector<DemoPath> inside;
        while (dirent* entry = readdir(directory)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            // back() needs a non-empty string, which holds here: stat fails on an empty path, so
            // that one has already gone the other way. Both "pics" and "pics/" lead to
            // "pics/a.png".
            std::string full = path + (path.back() == '/' ? "" : "/") + name;
            DemoPath item = {full, {}};
            // The first reason that fits wins, so a hidden link is listed as a dotfile whatever it
            // points to. An entry stat cannot look at for some other cause gets no reason, and
            // loading it reports the error.
            if (name[0] == '.')
                item.skipReason = "a dotfile: hidden files in a folder are left out";
            else if (std::string problem = linkProblem(full); !problem.empty())
                item.skipReason = problem;
            else if (!stat(full.c_str(), &info) && !S_ISREG(info.st_mode))
                item.skipReason = kindReason(info.st_mode);
            inside.push_back(item);
        }
        closedir(directory);
        // readdir promises no order. Sorting each folder on its own keeps the folders in the order
        // they were given; the comparison is by bytes, so "B.png" comes before "a.png".
        std::sort(inside.begin(), inside.end(),
                  [](const DemoPath& a, const DemoPath& b) { return a.path < b.path; });
        // A folder that holds nothing but dotfiles is not empty here: its entries are in the list,
        // each with its reason.
        if (inside.empty())
            files.push_back({path, "an empty folder"});
        files.insert(files.end(), inside.begin(), inside.end());
    }
    return files;
}

// Reads up to `wanted` bytes from the offset on; fewer only at the end of the file.
static bool readBytes(int fd, char* into, size_t wanted, off_t offset, size_t& got,
                      std::string& error) {
    got = 0;
    while (got < wanted) {
        // pread may deliver less than asked, so the loop goes on from where the last chunk ended.
        // The offset is passed each time, so the descriptor's own position plays no part.
        ssize_t chunk = pread(fd, into + got, wanted - got, offset + static_cast<off_t>(got));
        if (chunk < 0 && errno == EINTR)
            continue;
        if (chunk < 0) {
            error = std::string("cannot read: ") + strerror(errno);
            return false;
        }
        // End of file is still a success: the caller learns of a short read only by comparing
        // `got` with what it wanted.
        if (!chunk)
            break;
        got += static_cast<size_t>(chunk);
    }
    return true;
}

// Extensions carry their dot, since they are compared with the name from its last dot on. The
// order here is the order textKindList shows to the user.
static const struct {
    const char* extension;
    const char* mimeType;
} cTextKinds[] = {
    {".txt", "text/plain"},
    {".text", "text/plain"},
    {".html", "text/html"},
    {".htm", "text/html"},
    {".xhtml", "application/xhtml+xml"},
    {".xml", "application/xml"},
    {".svg", "image/svg+xml"},
    {".css", "text/css"},
};

std::string textKindList() {
    std::string list;
    for (const auto& kind : cTextKinds)
        list += std::string(list.empty() ? "" : ", ") + kind.extension;
    return list;
}

std::string unknownKindReason() {
    return "neither an image format the engine decodes (PNG, GIF, JPEG, BMP, ICO, XBM) nor a "
           "text kind (" +
           textKindList() + ") nor a cookie transcript (.cookies)";
}

const char* textMimeTypeForName(const std::string& name) {
    // Only the last dot counts: "page.html.txt" is plain text, and "archive.txt.gz" is no text
    // kind.
    size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return nullptr;
    for (const auto& kind : cTextKinds) {
        if (!strcasecmp(name.c_str() + dot, kind.extension))
            return kind.mimeType;
    }
    return nullptr;
}

const char* imageFormatName(ImageFormat format) {
    switch (format) {
    case ImageFormat::GIF:
        return "GIF";
    case ImageFormat::PNG:
        return "PNG";
    case ImageFormat::JPEG:
        return "JPEG";
    case ImageFormat::BMP:
        return "BMP";
    case ImageFormat::ICO:
        return "ICO";
    case ImageFormat::XBM:
        return "XBM";
    case ImageFormat::Unknown:
        break;
    }
    return "unknown";
}

static bool endsWith(const std::string& name, const char* ending) {
    size_t length = strlen(ending);
    // The name must be longer than the ending, which keeps the subtraction from wrapping below
    // zero and means a file called just ".cookies" does not match.
    return name.size() > length && !strcasecmp(name.c_str() + name.size() - length, ending);
}

size_t xbmDefineOffset(const char* bytes, size_t size) {
    static const char define[] = "#define ";
    // Eight characters: the space after the word is part of the match, the terminating NUL is not.
    const size_t defineLength = sizeof define - 1;
    for (size_t at = 0; at < size;) {
        if (isspace(static_cast<unsigned char>(bytes[at]))) {
            ++at;
        } else if (at + 1 < size && bytes[at] == '/' && bytes[at + 1] == '*') {
            const char* close =
                static_cast<const char*>(memmem(bytes + at + 2, size - at - 2, "*/", 2));
            if (!close)
                return std::string::npos;
            at = static_cast<size_t>(close - bytes) + 2;
        } else if (at + 1 < size && bytes[at] == '/' && bytes[at + 1] == '/') {
            const void* newline = memchr(bytes + at, '\n', size - at);
            if (!newline)
                return std::string::npos;
            at = static_cast<size_t>(static_cast<const char*>(newline) - bytes) + 1;
        } else {
            // The first thing that is neither white space nor a comment decides; a "#define"
            // further on is not looked for.
            return size - at >= defineLength && !memcmp(bytes + at, define, defineLength)
                       ? at
                       : std::string::npos;
        }
    }
    return std::string::npos;
}

// One "#define NAME_suffix N" from `at` on, white space before it skipped; moves past N, which
// must be a positive number followed by white space.
static bool readSizeDefine(const std::string& text, size_t& at, const char* suffix,
                           uint64_t& value) {
    static const char spaces[] = " \t\r\n\f\v";
    static const char define[] = "#define";
    at = text.find_first_not_of(spaces, at);
    if (at == std::string::npos || text.compare(at, sizeof define - 1, define))
        return false;
    at += sizeof define - 1;
    size_t name = text.find_first_not_of(spaces, at);
    // `name == at` means nothing separates the word from what follows, as in "#defineX".
    if (name == at || name == std::string::npos)
        return false;
    size_t nameEnd = text.find_first_of(spaces, name);
    size_t suffixLength = strlen(suffix);
    // Something must stand before the suffix: "a_width" has 7 characters against the suffix's 6
    // and passes, a bare "_width" does not.
    if (nameEnd == std::string::npos || nameEnd - name <= suffixLength ||
        text.compare(nameEnd - suffixLength, suffixLength, suffix))
        return false;
    size_t number = text.find_first_not_of(spaces, nameEnd);
    // strtoull would take a sign and turn "-1" into a huge number, so the first character has to
    // be a digit.
    if (number == std::string::npos || !isdigit(static_cast<unsigned char>(text[number])))
        return false;
    errno = 0;
    char* end = nullptr;
    // Base 0 reads C notation: "16" and "0x10" are both 16, while "010" is 8.
    value = strtoull(text.c_str() + number, &end, 0);
    at = static_cast<size_t>(end - text.c_str());
    // Refuses overflow (strtoull sets errno), zero, "16px", and a number that runs up to the end
    // of the text, where more digits might have been cut off.
    return !errno && value && at < text.size() && isspace(static_cast<unsigned char>(text[at]));
}

bool xbmDeclaredSize(const char* bytes, size_t size, uint64_t& width, uint64_t& height) {
    // The two lines are short: the first few kilobytes hold them, NUL-terminated for strtoull.
    const std::string text(bytes, std::min(size, cSniffBytes));
    // Both calls share this position, so the height line must directly follow the width line. The
    // caller's width and height are written only once both have been read.
    size_t at = 0;
    uint64_t declaredWidth = 0;
    uint64_t declaredHeight = 0;
    if (!readSizeDefine(text, at, "_width", declaredWidth) ||
        !readSizeDefine(text, at, "_height", declaredHeight))
        return false;
    width = declaredWidth;
    height = declaredHeight;
    return true;
}

uint32_t littleEndianAt(const char* bytes, size_t at, int length) {
    uint32_t value = 0;
    // Goes from the highest byte down, so the bytes 36 04 (hex) give 04, then 0436, which is 1078.
    // The cast keeps bytes from 80 up from being sign-extended. The caller must make sure that
    // `length` bytes are there.
    for (int i = length - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

bool hasStrongImageSignature(ImageFormat format, const char* head, size_t headSize,
                             uint64_t fileSize) {
    // Each case checks that the head is long enough before it looks at the bytes, so a very short
    // file is simply not a strong match.
    switch (format) {
    case ImageFormat::PNG:
        return headSize >= 8 && !memcmp(head, "\x89PNG\r\n\x1A\n", 8);
    case ImageFormat::GIF:
        return headSize >= 6 && (!memcmp(head, "GIF87a", 6) || !memcmp(head, "GIF89a", 6));
    case ImageFormat::JPEG:
        // FF D8 FF is no text's start in UTF-8 or any 8-bit charset a text here would be in.
        return headSize >= 3 && !memcmp(head, "\xFF\xD8\xFF", 3);
    case ImageFormat::BMP: {
        // A 14-byte file header, then the 4-byte field that gives the size of the next header: 18
        // bytes to read both numbers below.
        if (headSize < 18)
            return false;
        uint32_t pixels = littleEndianAt(head, 10, 4);
        uint32_t header = littleEndianAt(head, 14, 4);
        bool known = header == 12 || header == 42 || header == 46 || header == 108 ||
                     header == 124 || (header >= 16 && header <= 64 && !(header % 4));
        // With a 40-byte header the pixels may start at 54 at the earliest. `known` is tested
        // first and holds the header to 124 at most, so the sum cannot wrap.
        return known && pixels >= 14 + header && pixels < fileSize;
    }
    case ImageFormat::ICO: {
        if (headSize < 6)
            return false;
        size_t entries = littleEndianAt(head, 4, 2);
        // A 6-byte header and 16 bytes an entry: two entries end at 38. The whole directory must
        // lie in the head, which for a full 4096-byte head allows 255 entries (4086 bytes).
        size_t directoryEnd = 6 + 16 * entries;
        if (!entries || directoryEnd > headSize)
            return false;
        for (size_t entry = 6; entry < directoryEnd; entry += 16) {
            uint32_t bytes = littleEndianAt(head, entry + 8, 4);
            uint32_t offset = littleEndianAt(head, entry + 12, 4);
            // One entry that is empty or points outside the range is enough to refuse the whole
            // directory.
            if (!bytes || offset < directoryEnd || offset >= fileSize)
                return false;
        }
        return true;
    }
    case ImageFormat::XBM: {
        size_t define = xbmDefineOffset(head, headSize);
        uint64_t width = 0;
        uint64_t height = 0;
        return define != std::string::npos &&
               xbmDeclaredSize(head + define, headSize - define, width, height);
    }
    case ImageFormat::Unknown:
        break;
    }
    return false;
}

// The road from the name and the first bytes, the limits from the size; then the whole file
// for a road that takes it, as long as the file system said it was.
static bool readKnownFile(int fd, const struct stat& info, uint64_t imageBudgetBytes,
                          DemoFile& file, std::string& error) {
    // `info` now describes the opened file itself, so a path that changed kind after
    // loadDemoFile's first look is caught here.
    if (!S_ISREG(info.st_mode)) {
        file.skipReason = kindReason(info.st_mode);
        return true;
    }
    file.size = static_cast<uint64_t>(info.st_size);
    if (!file.size) {
        file.skipReason = "an empty file";
        return true;
    }
    char head[cSniffBytes];
    size_t headSize = 0;
    if (!readBytes(fd, head, std::min<uint64_t>(file.size, sizeof head), 0, headSize, error))
        return false;
    file.format = Tessaron::imageFormatForSignature(head, headSize);
    size_t skipped = 0; // an X bitmap's leading comment
    // An unmatched search leaves npos in `skipped`; the branch below sets it back to 0, because it
    // later serves as the number of bytes to cut from the front.
    if (file.format == ImageFormat::Unknown &&
        (skipped = xbmDefineOffset(head, headSize)) != std::string::npos)
        file.format = ImageFormat::XBM;
    else if (file.format == ImageFormat::Unknown)
        skipped = 0;
    // A text can start with a weak signature by chance ("BMW and Audi ...", "#define" in C,
    // "GIF8" in a note on GIFs); its name then says more than those bytes do.
    if (file.format != ImageFormat::Unknown && textMimeTypeForName(file.name) &&
        !hasStrongImageSignature(file.format, head, headSize, file.size)) {
        // Both are undone together: a text that opens with a comment and a "#define" must keep
        // that comment.
        file.format = ImageFormat::Unknown;
        skipped = 0;
    }

    uint64_t limit = 0;
    const char* limitOf = "";
    if (file.format != ImageFormat::Unknown) {
        file.road = Road::Image;
    } else if (endsWith(file.name, ".cookies")) {
        // Reached only when no image format was found, so the name decides between a transcript, a
        // text and neither.
        file.road = Road::Cookies;
        limit = cMaxTranscriptBytes;
        limitOf = "cookie transcripts";
    } else if ((file.mimeType = textMimeTypeForName(file.name))) {
        file.road = Road::Text;
        limit = cMaxTextBytes;
        limitOf = "texts";
    } else {
        file.skipReason = unknownKindReason();
        return true;
    }
    // Images leave the limit at 0, which means none here; the budget test below is theirs. A
    // transcript of exactly 1048576 bytes passes, one byte more is refused. The road was already
    // set above, so a refusal has to put it back to Skipped.
    if (limit && file.size > limit) {
        file.road = Road::Skipped;
        file.skipReason = "refused: " + groupedNumber(file.size) + " bytes, more than the " +
                          std::to_string(limit >> 20) + " MiB the demo reads of " + limitOf;
        return true;
    }
    // An image's bytes are held twice while it decodes (as read, and as the image's data), so
    // one whose bytes alone pass the budget is refused before it is read.
    if (file.road == Road::Image && file.size > imageBudgetBytes / 2) {
        // Halving the budget rather than doubling the size avoids overflow. With a budget of 100
        // bytes, a file of 50 passes and one of 51 is refused.
        file.road = Road::Skipped;
        file.skipReason = "refused: " + groupedNumber(file.size) +
                          " bytes, held twice while it decodes, more than the decoded-pixel "
                          "budget allows (" +
                          byteSize(imageBudgetBytes, Rounding::Down) +
                          ", 4 bytes a pixel, --max-pixels)";
        return true;
    }
    // Where size_t is narrower than 64 bits, the cast below would silently cut the size short.
    if (file.size > SIZE_MAX - 1) {
        error = "cannot read: too large for this machine's memory";
        return false;
    }
    file.bytes.resize(static_cast<size_t>(file.size));
    // The first block is reused rather than read again. It fits, because no more than file.size
    // bytes were asked for.
    memcpy(file.bytes.data(), head, headSize);
    // Reading goes on right behind the head; for a file that fitted into it nothing is wanted and
    // the call returns at once.
    size_t got = 0;
    if (!readBytes(fd, file.bytes.data() + headSize, file.bytes.size() - headSize,
                   static_cast<off_t>(headSize), got, error))
        return false;
    // A file that shrank since the look is taken as it now is; what grew after it is left.
    file.bytes.resize(headSize + got);
    // Drops the white space and comments before an X bitmap's "#define". file.size keeps the size
    // on disk, so it can be larger than bytes.size().
    file.bytes.erase(file.bytes.begin(), file.bytes.begin() + static_cast<std::ptrdiff_t>(skipped));
    return true;
}

// Only a regular file is opened: opening a named pipe waits for a writer, and reading a device
// may never end. The open itself does not block either, should the path change kind between
// the look and the open.
bool loadDemoFile(const std::string& path, uint64_t imageBudgetBytes, DemoFile& file,
                  std::string& error) {
    // Clears what an earlier load left in the object. The default road is Skipped, so the early
    // returns need to set only a reason.
    file = DemoFile();
    file.path = path;
    file.name = baseName(path);

    struct stat info;
    if (stat(path.c_str(), &info)) {
        // Saved first, because linkProblem makes system calls of its own that can overwrite errno.
        int lookError = errno;
        error = linkProblem(path);
        if (error.empty())
            error = std::string("cannot read: ") + strerror(lookError);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        // expandPaths lists the folders it can; this one it could not.
        DIR* folder = opendir(path.c_str());
        // If the folder opens this time, errno says nothing useful, so a general input/output
        // error stands in for it.
        error = std::string("cannot list the folder: ") + strerror(folder ? EIO : errno);
        if (folder)
            closedir(folder);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        file.skipReason = kindReason(info.st_mode);
        return true;
    }
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 || fstat(fd, &info)) {
        // The message is built before close, which could change errno.
        error = std::string("cannot read: ") + strerror(errno);
        if (fd >= 0)
            close(fd);
        return false;
    }
    // The result is held so that the descriptor is closed whichever way the reading ended.
    bool read = readKnownFile(fd, info, imageBudgetBytes, file, error);
    close(fd);
    return read;
}

} // namespace Demo
