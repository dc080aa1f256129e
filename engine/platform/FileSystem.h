#pragma once
// The port's file-system functions over POSIX calls. Paths are engine strings and go to the
// system as UTF-8 bytes; names from the system come back decoded from UTF-8. A path that is
// empty or holds a NUL character names no file: the system would see only the text before the
// NUL, so such paths fail like missing files.

#include "core/platform/text/String.h"
#include "platform/text/CString.h"
#include "zarn/Vector.h"

namespace Tessaron {

typedef int PlatformFileHandle;
constexpr PlatformFileHandle invalidPlatformFileHandle = -1;

// HOME decoded as UTF-8; null when it is not set or not UTF-8.
String homeDirectoryPath();
// The UTF-8 bytes of the path.
CString fileSystemRepresentation(const String&);
// Null for a null pointer (or bytes that are not UTF-8), else the bytes decoded as UTF-8.
String filenameToString(const char*);
// A strdup'ed copy of the UTF-8 bytes that the caller releases with free(); null for a null
// string.
char* filenameFromString(const String&);

// The part after the last "/", or the whole path without one.
String pathGetFileName(const String&);
// Exactly one "/" between the path and the component.
String pathByAppendingComponent(const String& path, const String& component);
// dirname() of the path; null for an empty path.
String directoryName(const String&);

bool fileExists(const String&);
[[nodiscard]] bool getFileSize(const String&, long long& result);
[[nodiscard]] bool getFileModificationTime(const String&, long& result);
[[nodiscard]] bool deleteFile(const String&);
[[nodiscard]] bool deleteEmptyDirectory(const String&);
// Creates every missing directory of the path (mode 0700); true when the path exists after.
[[nodiscard]] bool makeAllDirectories(const String&);
// "path/name" of every entry, "." and ".." included, whose name the POSIX extended regular
// expression filter matches, in the order the system lists them; empty when the directory
// cannot be opened or the filter does not compile.
Zarn::Vector<String> listDirectory(const String& path, const String& filter);

// Not supported by this port.
CString openTemporaryFile(const char* prefix, PlatformFileHandle&);
int writeToFile(PlatformFileHandle, const char* data, int length);
void closeFile(PlatformFileHandle&);
[[nodiscard]] bool unloadModule(void* module);

} // namespace Tessaron
