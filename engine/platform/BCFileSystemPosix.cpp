#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <libgen.h>
#include <regex.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace Tessaron {

// The bytes the system gets for a path, or false for a path that names no file: null, empty
// or holding a NUL, which would make the system act on the text before it.
static bool systemPath(const String& path, CString& bytes) {
    bytes = path.utf8();
    return bytes.length() && !std::memchr(bytes.data(), '\0', bytes.length());
}

String homeDirectoryPath() {
    return String::fromUTF8(std::getenv("HOME"));
}

CString fileSystemRepresentation(const String& path) {
    return path.utf8();
}

String filenameToString(const char* filename) {
    return String::fromUTF8(filename);
}

char* filenameFromString(const String& filename) {
    CString bytes = filename.utf8();
    return bytes.isNull() ? nullptr : strdup(bytes.data());
}

String pathGetFileName(const String& path) {
    return path.substring(path.reverseFind('/') + 1);
}

String pathByAppendingComponent(const String& path, const String& component) {
    if (path.endsWith("/"))
        return path + component;
    return path + "/" + component;
}

String directoryName(const String& path) {
    CString bytes = path.utf8();
    if (!bytes.length())
        return String();
    // dirname() may write into its argument, so it gets a private copy.
    Zarn::Vector<char> copy;
    copy.append(bytes.data(), bytes.length() + 1);
    return String::fromUTF8(dirname(copy.data()));
}

static bool statPath(const String& path, struct stat& info) {
    CString bytes;
    return systemPath(path, bytes) && !stat(bytes.data(), &info);
}

bool fileExists(const String& path) {
    struct stat info;
    return statPath(path, info);
}

bool getFileSize(const String& path, long long& result) {
    struct stat info;
    if (!statPath(path, info))
        return false;
    result = info.st_size;
    return true;
}

bool getFileModificationTime(const String& path, long& result) {
    struct stat info;
    if (!statPath(path, info))
        return false;
    result = info.st_mtime;
    return true;
}

bool deleteFile(const String& path) {
    CString bytes;
    return systemPath(path, bytes) && !unlink(bytes.data());
}

bool deleteEmptyDirectory(const String& path) {
    CString bytes;
    return systemPath(path, bytes) && !rmdir(bytes.data());
}

bool makeAllDirectories(const String& path) {
    CString bytes;
    if (!systemPath(path, bytes))
        return false;
    char* fullPath = bytes.mutableData();
    if (!access(fullPath, F_OK))
        return true;

    // Each prefix up to a "/" in turn; a trailing "/" makes the last directory here.
    for (char* p = fullPath + 1; *p; ++p) {
        if (*p != '/')
            continue;
        *p = '\0';
        bool failed = access(fullPath, F_OK) && mkdir(fullPath, S_IRWXU);
        *p = '/';
        if (failed)
            return false;
    }
    return !access(fullPath, F_OK) || !mkdir(fullPath, S_IRWXU);
}

Zarn::Vector<String> listDirectory(const String& path, const String& filter) {
    Zarn::Vector<String> entries;
    CString pathBytes;
    if (!systemPath(path, pathBytes))
        return entries;
    // A null filter is the empty expression, which matches every name.
    CString filterBytes = filter.isNull() ? CString("") : filter.utf8();
    if (std::memchr(filterBytes.data(), '\0', filterBytes.length()))
        return entries;

    DIR* directory = opendir(pathBytes.data());
    if (!directory)
        return entries;
    regex_t expression;
    if (regcomp(&expression, filterBytes.data(), REG_EXTENDED | REG_NEWLINE | REG_NOSUB)) {
        closedir(directory);
        return entries;
    }

    Zarn::Vector<char, 256> entryPath;
    while (struct dirent* entry = readdir(directory)) {
        if (regexec(&expression, entry->d_name, 0, nullptr, 0))
            continue;
        entryPath.shrink(0);
        entryPath.append(pathBytes.data(), pathBytes.length());
        entryPath.append('/');
        entryPath.append(entry->d_name, std::strlen(entry->d_name));
        // A name that is not UTF-8 has no engine string that would lead back to it.
        String name = String::fromUTF8(entryPath.data(), entryPath.size());
        if (!name.isNull())
            entries.append(name);
    }
    regfree(&expression);
    closedir(directory);
    return entries;
}

CString openTemporaryFile(const char*, PlatformFileHandle&) {
    return CString();
}

int writeToFile(PlatformFileHandle, const char*, int) {
    return -1;
}

void closeFile(PlatformFileHandle&) {}

bool unloadModule(void*) {
    return false;
}

} // namespace Tessaron
