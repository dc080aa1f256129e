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

std::vector<std::string> expandPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        struct stat info;
        DIR* directory = nullptr;
        if (stat(path.c_str(), &info) || !S_ISDIR(info.st_mode) ||
            !(directory = opendir(path.c_str()))) {
            files.push_back(path);
            continue;
        }
        std::vector<std::string> inside;
        while (dirent* entry = readdir(directory)) {
            std::string full = path + "/" + entry->d_name;
            if (entry->d_name[0] != '.' && !stat(full.c_str(), &info) && S_ISREG(info.st_mode))
                inside.push_back(full);
        }
        closedir(directory);
        std::sort(inside.begin(), inside.end());
        files.insert(files.end(), inside.begin(), inside.end());
    }
    return files;
}

static bool readWholeFile(const std::string& path, std::vector<char>& bytes, std::string& error) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info)) {
        error = strerror(errno);
        if (fd >= 0)
            close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        error = "not a regular file";
        return false;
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

const char* textMimeTypeForName(const std::string& name) {
    static const struct {
        const char* extension;
        const char* mimeType;
    } kinds[] = {
        {".txt", "text/plain"},
        {".text", "text/plain"},
        {".html", "text/html"},
        {".htm", "text/html"},
        {".xhtml", "application/xhtml+xml"},
        {".xml", "application/xml"},
        {".svg", "image/svg+xml"},
        {".css", "text/css"},
    };
    size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return nullptr;
    for (const auto& kind : kinds) {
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
    if (!readWholeFile(path, file.bytes, error))
        return false;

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
        file.skipReason = file.bytes.empty()
                              ? "empty file"
                              : "neither an image format the engine decodes (PNG, GIF, JPEG, "
                                "BMP, ICO, XBM) nor a text kind (.txt, .html, .xml, .css) nor a "
                                "cookie transcript (.cookies)";
    }
    return true;
}

} // namespace Demo
