#include "loader/plugins/PluginPackage.h"

#include "core/loader/plugins/PluginDatabase.h"
#include "platform/FileSystem.h"
#include "platform/text/CString.h"
#include "zarn/Assertions.h"

#include <cstring>

namespace Tessaron {

namespace {

// A path without "/" has no directory part: its parent directory is empty.
String parentDirectoryOf(const String& path) {
    int slash = path.reverseFind('/');
    return slash < 0 ? String("") : path.left(slash);
}

// strcmp of the UTF-8 forms, a null string reading as an empty one.
int compareUTF8(const String& a, const String& b) {
    CString aBytes = a.utf8();
    CString bBytes = b.utf8();
    return strcmp(aBytes.data() ? aBytes.data() : "", bBytes.data() ? bBytes.data() : "");
}

// -1 when only the first has the property, +1 when only the second has it, else 0.
int orderByFlag(bool first, bool second) {
    if (first == second)
        return 0;
    return first ? -1 : 1;
}

} // namespace

PluginPackage::PluginPackage(const String& path, const long& lastModified)
    : m_path(path), m_fileName(pathGetFileName(path)), m_parentDirectory(parentDirectoryOf(path)),
      m_lastModified(lastModified),
      m_freeLibraryTimer(this, &PluginPackage::freeLibraryTimerFired) {}

PassRefPtr<PluginPackage> PluginPackage::createPackage(const String& path,
                                                       const long& lastModified) {
    RefPtr<PluginPackage> package = adoptRef(new PluginPackage(path, lastModified));
    if (!package->fetchInfo())
        return nullptr;
    return package.release();
}

PluginPackage::~PluginPackage() {
    if (m_loadCount)
        unload();
    else
        unloadWithoutShutdown();
    // The timer goes with the package, so a release still waiting for it happens now; else
    // the module would stay held for good.
    if (m_freeLibraryTimer.isActive()) {
        m_freeLibraryTimer.stop();
        freeLibrary();
    }
}

int PluginPackage::compare(const PluginPackage& other) const {
    if (int order = orderByFlag(!(m_quirks & PluginQuirkSortsLast),
                                !(other.m_quirks & PluginQuirkSortsLast)))
        return order;
    if (int order =
            orderByFlag(PluginDatabase::isPreferredPluginDirectory(m_parentDirectory),
                        PluginDatabase::isPreferredPluginDirectory(other.m_parentDirectory)))
        return order;
    if (int order = compareUTF8(m_name, other.m_name))
        return order;
    if (int order = compareFileVersion(other.m_moduleVersion))
        return order;
    return compareUTF8(m_parentDirectory, other.m_parentDirectory);
}

void PluginPackage::unload() {
    if (!m_isLoaded)
        return;
    // Loaded means at least one load not yet matched by an unload.
    ASSERT(m_loadCount > 0);
    if (--m_loadCount > 0)
        return;
    if (m_NPP_Shutdown)
        m_NPP_Shutdown();
    unloadWithoutShutdown();
}

void PluginPackage::unloadWithoutShutdown() {
    if (!m_isLoaded)
        return;
    freeLibrarySoon();
    m_isLoaded = false;
}

void PluginPackage::freeLibrarySoon() {
    m_freeLibraryTimer.start(0, 0);
}

void PluginPackage::freeLibraryTimerFired(Timer<PluginPackage>*) {
    freeLibrary();
}

void PluginPackage::freeLibrary() {
    // A module that cannot be closed stays mapped; the package forgets it either way.
    (void)unloadModule(m_module);
    m_module = nullptr;
}

void PluginPackage::determineModuleVersionFromDescription() {
    // Only this plugin is known to give its version in its description:
    // "Shockwave Flash <major>.<minor> r<revision>" (or b<beta>).
    static const char prefix[] = "Shockwave Flash";
    constexpr unsigned versionStart = sizeof(prefix); // past the prefix and the space behind it
    if (m_description.isEmpty() || !m_description.startsWith(prefix) ||
        m_description.length() <= 18)
        return;
    Zarn::Vector<String> pieces;
    m_description.substring(versionStart).split(' ', pieces);
    if (pieces.isEmpty())
        return;

    Zarn::Vector<String> numbers;
    pieces[0].split(".", numbers);
    bool ok = false;
    if (!numbers.isEmpty()) {
        unsigned major = numbers[0].toUInt(&ok);
        if (ok)
            m_moduleVersion = major << 24;
    }
    if (numbers.size() == 2) {
        unsigned minor = numbers[1].toUInt(&ok);
        if (ok)
            m_moduleVersion |= (minor & 0xFF) << 16;
    }

    if (pieces.size() >= 2) {
        const String& revision = pieces[1];
        if (revision.length() > 1 && (revision[0] == 'r' || revision[0] == 'b'))
            m_moduleVersion |= static_cast<unsigned>(revision.substring(1).toInt()) & 0xFFFF;
    }
}

} // namespace Tessaron
