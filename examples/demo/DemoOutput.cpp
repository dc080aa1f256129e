#include "demo/DemoOutput.h"

#include "demo/DemoFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Demo {

namespace {

const char* const cManifestName = ".manifest";
const char* const cTextFolder = "text/";

bool makeFolder(const std::string& path, std::string& error) {
    if (!mkdir(path.c_str(), 0777))
        return true;
    struct stat info;
    if (errno == EEXIST && !stat(path.c_str(), &info) && S_ISDIR(info.st_mode))
        return true;
    error = errno == EEXIST ? path + ": exists and is not a folder" : path + ": " + strerror(errno);
    return false;
}

// An entry names a file the demo writes: one of its own at the top, or a text directly in
// text/. Anything else in a manifest is not the demo's and is left alone.
bool isOutputEntry(const std::string& entry) {
    std::string name = entry.starts_with(cTextFolder) ? entry.substr(strlen(cTextFolder)) : entry;
    return !name.empty() && name != "." && name != ".." && name != cManifestName &&
           name.find('/') == std::string::npos;
}

bool writeAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

} // namespace

OutputFolder::~OutputFolder() {
    if (m_manifest)
        fclose(m_manifest);
}

bool OutputFolder::open(const std::string& path, std::string& error) {
    m_path = path;
    if (!makeFolder(path, error) || !makeFolder(path + "/" + cTextFolder, error))
        return false;
    char* real = realpath(path.c_str(), nullptr);
    if (!real) {
        error = path + ": " + strerror(errno);
        return false;
    }
    m_realPath = real;
    free(real);
    return true;
}

bool OutputFolder::removeEarlierOutput(const std::vector<std::string>& keptRealPaths,
                                       std::string& error) {
    std::string manifestPath = m_path + "/" + cManifestName;
    std::vector<std::string> kept;
    if (FILE* earlier = fopen(manifestPath.c_str(), "rb")) {
        std::string entry;
        for (int c; (c = fgetc(earlier)) != EOF;) {
            if (c) {
                entry += static_cast<char>(c);
                continue;
            }
            std::string file = m_path + "/" + entry;
            struct stat info;
            if (isOutputEntry(entry) && !lstat(file.c_str(), &info) && S_ISREG(info.st_mode)) {
                bool keep = false;
                for (const std::string& path : keptRealPaths)
                    keep = keep || liesInFolder(file, path);
                if (keep)
                    kept.push_back(entry);
                else
                    unlink(file.c_str());
            }
            entry.clear();
        }
        fclose(earlier);
    }
    // Never through a link: a manifest is only ever the demo's own file.
    int fd =
        ::open(manifestPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    m_manifest = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (!m_manifest) {
        if (fd >= 0)
            close(fd);
        error = manifestPath + ": " + strerror(errno);
        return false;
    }
    for (const std::string& entry : kept) {
        if (!record(entry, error))
            return false;
    }
    return true;
}

// An entry is listed before its file is written over, so that a run stopped in between still
// leaves the file to the next run to remove.
bool OutputFolder::record(const std::string& entry, std::string& error) {
    if (!m_manifest || fwrite(entry.c_str(), 1, entry.size() + 1, m_manifest) != entry.size() + 1 ||
        fflush(m_manifest)) {
        error =
            m_path + "/" + cManifestName + ": " + (m_manifest ? strerror(errno) : "not started");
        return false;
    }
    return true;
}

bool OutputFolder::writeText(const std::string& name, const std::string& bytes,
                             std::string& written, std::string& error) {
    size_t dot = name.rfind('.');
    std::string stem = dot == std::string::npos || !dot ? name : name.substr(0, dot);
    std::string extension = stem.size() == name.size() ? "" : name.substr(dot);
    for (int copy = 1;; ++copy) {
        written = copy == 1 ? name : stem + "-" + std::to_string(copy) + extension;
        if (!m_usedTexts.insert(written).second)
            continue;
        std::string path = m_path + "/" + cTextFolder + written;
        // Only a name nothing holds: what is there now is not this run's, and what an earlier
        // run wrote is gone by now.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            error = path + ": " + strerror(errno);
            return false;
        }
        bool wrote = record(cTextFolder + written, error);
        if (wrote && !writeAll(fd, bytes)) {
            error = path + ": " + strerror(errno);
            wrote = false;
        }
        if (close(fd) && wrote) {
            error = path + ": " + strerror(errno);
            wrote = false;
        }
        return wrote;
    }
}

std::string OutputFolder::claim(const std::string& name, std::string& error) {
    // What the earlier run wrote is gone by now; a link or folder in its place is someone
    // else's, and is not written through.
    std::string path = m_path + "/" + name;
    struct stat info;
    if (!lstat(path.c_str(), &info) && !S_ISREG(info.st_mode)) {
        error = path + ": not a regular file, so not the demo's to write over";
        return {};
    }
    return record(name, error) ? path : std::string();
}

bool OutputFolder::writeFile(const std::string& name, const std::string& bytes,
                             std::string& error) {
    std::string path = claim(name, error);
    if (path.empty())
        return false;
    FILE* file = fopen(path.c_str(), "wb");
    bool written = file && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file && fclose(file))
        written = false;
    if (!written)
        error = path + ": " + strerror(errno);
    return written;
}

} // namespace Demo
