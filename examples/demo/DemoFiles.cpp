#include "demo/DemoFiles.h"

#include <algorithm>
#include <cerrno>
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
    return "not a regular file: only regular files and folders are read";
}

static bool isDanglingLink(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) && errno == ENOENT && !lstat(path.c_str(), &info) &&
           S_ISLNK(info.st_mode);
}

std::vector<DemoPath> expandPaths(const std::vector<std::string>& paths) {
    std::vector<DemoPath> files;
    for (const std::string& path : paths) {
        struct stat info;
        DIR* directory = nullptr;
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
            std::string full = path + (path.back() == '/' ? "" : "/") + name;
            DemoPath item = {full, {}};
            if (name[0] == '.')
                item.skipReason = "a dotfile: hidden files in a folder are left out";
            else if (isDanglingLink(full))
                item.skipReason = "a link to nothing: its target does not exist";
            else if (!stat(full.c_str(), &info) && !S_ISREG(info.st_mode))
                item.skipReason = kindReason(info.st_mode);
            inside.push_back(item);
        }
        closedir(directory);
        std::sort(inside.begin(), inside.end(),
                  [](const DemoPath& a, const DemoPath& b) { return a.path < b.path; });
        if (inside.empty())
            files.push_back({path, "an empty folder"});
        files.insert(files.end(), inside.begin(), inside.end());
    }
    return files;
}

// Only a regular file is opened: opening a named pipe waits for a writer, and reading a
// device may never end. The open itself does not block either, should the path change kind
// between the look and the open.
static bool readWholeFile(const std::string& path, std::vector<char>& bytes, std::string& error,
                          std::string& skipReason) {
    struct stat info;
    if (stat(path.c_str(), &info)) {
        int lookError = errno;
        error = isDanglingLink(path) ? "a link to nothing: its target does not exist"
                                     : strerror(lookError);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        skipReason = kindReason(info.st_mode);
        if (S_ISDIR(info.st_mode))
            skipReason = "a folder it could not list";
        return true;
    }
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 || fstat(fd, &info)) {
        error = strerror(errno);
        if (fd >= 0)
            close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        skipReason = kindReason(info.st_mode);
        return true;
    }
    bytes.clear();
    char chunk[65536];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = strerror(errno);
            close(fd);
            return false;
        }
        if (!got)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    close(fd);
    return true;
}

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

bool loadDemoFile(const std::string& path, DemoFile& file, std::string& error) {
    file = DemoFile();
    file.path = path;
    size_t slash = path.find_last_of('/');
    file.name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!readWholeFile(path, file.bytes, error, file.skipReason))
        return false;
    if (!file.skipReason.empty())
        return true;

    file.format = Tessaron::imageFormatForSignature(file.bytes.data(), file.bytes.size());
    if (file.format != ImageFormat::Unknown) {
        file.road = Road::Image;
    } else if (file.name.size() > 8 &&
               !strcasecmp(file.name.c_str() + file.name.size() - 8, ".cookies")) {
        file.road = Road::Cookies;
    } else if ((file.mimeType = textMimeTypeForName(file.name))) {
        file.road = Road::Text;
    } else {
        file.road = Road::Skipped;
        file.skipReason = file.bytes.empty() ? "an empty file" : unknownKindReason();
    }
    return true;
}

std::string displayName(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80                    ? 1
                        : lead >= 0xC2 && lead <= 0xDF ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
        bool valid = length && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid && length > 1) {
            // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8 either.
            unsigned char second = static_cast<unsigned char>(text[i + 1]);
            valid = !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0) &&
                    !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second >= 0x90);
        }
        if (!valid || (length == 1 && (lead < 0x20 || lead == 0x7F)) ||
            (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)) {
            shown += '?';
            i += 1;
            continue;
        }
        shown.append(text, i, length);
        i += length;
    }
    return shown;
}

static char32_t decodeAt(const std::string& utf8, size_t& i) {
    unsigned char lead = static_cast<unsigned char>(utf8[i++]);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t code = lead & (0x3F >> extra);
    for (; extra && i < utf8.size(); --extra)
        code = code << 6 | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
    return code;
}

size_t displayWidth(const std::string& utf8) {
    static const struct {
        char32_t first, last;
    } combining[] = {{0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},
                     {0x064B, 0x065F}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x200B, 0x200F},
                     {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}},
      wide[] = {{0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},  {0x3400, 0x4DBF},
                {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},  {0xF900, 0xFAFF},
                {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},  {0x1F300, 0x1F64F},
                {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};
    auto within = [](char32_t code, const auto& ranges) {
        for (const auto& range : ranges) {
            if (code >= range.first && code <= range.last)
                return true;
        }
        return false;
    };
    size_t width = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t code = decodeAt(utf8, i);
        width += within(code, combining) ? 0 : within(code, wide) ? 2 : 1;
    }
    return width;
}

std::string padded(const std::string& utf8, size_t width) {
    size_t used = displayWidth(utf8);
    return used >= width ? utf8 : utf8 + std::string(width - used, ' ');
}

} // namespace Demo
