// The loading code's half of PluginPackage (stand-in for the rest of the engine's): reading a
// plugin's information, opening and starting its module, and comparing module versions.
//
// A module's information is read from a manifest beside it, in place of asking the module
// itself: "name.so" is described by "name.manifest", UTF-8 text of "key = value" lines
// ("#" starts a comment line):
//   name = Test Plugin
//   description = A plugin for tests
//   mime = application/x-test:tst,test:Test data     (type:extensions:description; repeatable)
//   quirks = 0x800                                    (optional; C number syntax)
// A plugin needs a name and at least one MIME type; a repeated type keeps its first line.

#include "loader/plugins/PluginPackage.h"

#include "platform/FileSystem.h"
#include "platform/text/CString.h"
#include "zarn/Vector.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace Tessaron {

namespace {

// Larger files are no manifest.
constexpr long maxManifestBytes = 64 * 1024;

String manifestPath(const String& modulePath) {
    String base =
        modulePath.endsWith(".so") ? modulePath.left(modulePath.length() - 3) : modulePath;
    return base + ".manifest";
}

// The whole file as UTF-8 text; null when it cannot be read, is too large or is not UTF-8.
String readManifest(const String& path) {
    CString name = fileSystemRepresentation(path);
    if (name.isNull())
        return String();
    FILE* file = fopen(name.data(), "rb");
    if (!file)
        return String();
    Zarn::Vector<char> buffer(maxManifestBytes + 1);
    size_t length = fread(buffer.data(), 1, buffer.size(), file);
    bool failed = ferror(file);
    fclose(file);
    if (failed || length > static_cast<size_t>(maxManifestBytes))
        return String();
    return String::fromUTF8(buffer.data(), length);
}

bool parseNumber(const String& text, unsigned& result) {
    CString bytes = text.utf8();
    if (bytes.isNull() || !bytes.length())
        return false;
    char* end = nullptr;
    errno = 0;
    unsigned long value = strtoul(bytes.data(), &end, 0);
    if (errno || *end || value > 0xFFFFFFFFUL || bytes.data()[0] == '-')
        return false;
    result = static_cast<unsigned>(value);
    return true;
}

} // namespace

bool PluginPackage::fetchInfo() {
    if (!fileExists(m_path))
        return false;
    String text = readManifest(manifestPath(m_path));
    if (text.isNull())
        return false;

    Zarn::Vector<String> lines;
    text.split('\n', lines);
    for (const String& rawLine : lines) {
        String line = rawLine.stripWhiteSpace();
        if (line.isEmpty() || line[0] == '#')
            continue;
        int equals = line.find('=');
        if (equals <= 0)
            return false;
        String key = line.left(equals).stripWhiteSpace();
        String value = line.substring(equals + 1).stripWhiteSpace();
        if (key == "name") {
            m_name = value;
        } else if (key == "description") {
            m_description = value;
        } else if (key == "quirks") {
            if (!parseNumber(value, m_quirks))
                return false;
        } else if (key == "mime") {
            Zarn::Vector<String> fields;
            value.split(':', true, fields);
            if (fields.size() != 3 || fields[0].stripWhiteSpace().isEmpty())
                return false;
            String type = fields[0].stripWhiteSpace();
            if (m_mimeToDescriptions.contains(type))
                continue;
            m_mimeToDescriptions.set(type, fields[2].stripWhiteSpace());
            Zarn::Vector<String> extensions;
            Zarn::Vector<String> pieces;
            fields[1].split(',', pieces);
            for (const String& piece : pieces) {
                String extension = piece.stripWhiteSpace();
                if (!extension.isEmpty())
                    extensions.append(extension);
            }
            if (!extensions.isEmpty())
                m_mimeToExtensions.set(type, extensions);
        } else {
            return false;
        }
    }
    if (m_name.isEmpty() || m_mimeToDescriptions.isEmpty())
        return false;
    determineModuleVersionFromDescription();
    return true;
}

int PluginPackage::compareFileVersion(uint32_t otherVersion) const {
    // The newer module comes first.
    if (m_moduleVersion == otherVersion)
        return 0;
    return m_moduleVersion > otherVersion ? -1 : 1;
}

bool PluginPackage::load() {
    if (m_isLoaded) {
        ++m_loadCount;
        return true;
    }
    // A release still waiting for its timer keeps the module open: take it back.
    m_freeLibraryTimer.stop();
    if (!m_module) {
        CString path = fileSystemRepresentation(m_path);
        if (path.isNull() || !(m_module = dlopen(path.data(), RTLD_NOW | RTLD_LOCAL)))
            return false;
    }
    auto initialize = reinterpret_cast<NP_InitializeFuncPtr>(dlsym(m_module, "NP_Initialize"));
    m_NPP_Shutdown = reinterpret_cast<NP_ShutdownFuncPtr>(dlsym(m_module, "NP_Shutdown"));
    m_browserFuncs = {sizeof(NPNetscapeFuncs), 0};
    m_pluginFuncs = {sizeof(NPPluginFuncs), 0};
    if (!initialize || !m_NPP_Shutdown ||
        initialize(&m_browserFuncs, &m_pluginFuncs) != NPERR_NO_ERROR) {
        m_NPP_Shutdown = nullptr;
        freeLibrary();
        return false;
    }
    m_isLoaded = true;
    ++m_loadCount;
    return true;
}

} // namespace Tessaron
