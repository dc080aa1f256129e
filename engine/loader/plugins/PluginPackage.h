#pragma once
// PluginPackage: one plugin module file that the plugin database found: its identity, the
// plugin's name, description and MIME types, the module version, the quirk flags, how often the
// module is held loaded, and the deferred release of the module. Reading the file's
// information, loading the module and comparing versions are the loading code's
// (core/loader/plugins/PluginPackageModule.cpp).

#include "core/loader/plugins/NPAPI.h"
#include "core/platform/text/String.h"
#include "core/platform/text/StringHash.h"
#include "platform/Timer.h"
#include "zarn/FastMalloc.h"
#include "zarn/HashMap.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"
#include "zarn/Vector.h"

#include <cstdint>

namespace Tessaron {

// A package with this quirk sorts after every package without it.
constexpr unsigned PluginQuirkSortsLast = 0x800;

class PluginPackage : public RefCounted<PluginPackage>, public Zarn::FastAllocBase {
public:
    typedef Zarn::HashMap<String, String> MIMEToDescriptionsMap;
    typedef Zarn::HashMap<String, Zarn::Vector<String>> MIMEToExtensionsMap;

    // Null when the file is not a usable plugin.
    static PassRefPtr<PluginPackage> createPackage(const String& path, const long& lastModified);
    ~PluginPackage();

    const String& name() const { return m_name; }
    const String& description() const { return m_description; }
    const String& path() const { return m_path; }
    const String& fileName() const { return m_fileName; }
    const String& parentDirectory() const { return m_parentDirectory; }
    long lastModified() const { return m_lastModified; }
    // Major in bits 24-31, minor in 16-23, revision in 0-15.
    uint32_t moduleVersion() const { return m_moduleVersion; }
    const MIMEToDescriptionsMap& mimeToDescriptions() const { return m_mimeToDescriptions; }
    const MIMEToExtensionsMap& mimeToExtensions() const { return m_mimeToExtensions; }
    unsigned quirks() const { return m_quirks; }
    void setQuirks(unsigned quirks) { m_quirks = quirks; }

    bool isLoaded() const { return m_isLoaded; }
    int loadCount() const { return m_loadCount; }
    void* module() const { return m_module; }
    bool isReleasePending() const { return m_freeLibraryTimer.isActive(); }

    // Negative when this package comes first, positive when the other does, 0 for a tie.
    int compare(const PluginPackage&) const;

    // Loading code: opens and starts the module the first time, else counts one more hold.
    [[nodiscard]] bool load();
    // Releases one hold; the last one shuts the module down and releases it soon.
    void unload();
    void unloadWithoutShutdown();
    // From the next timer pass on the main thread.
    void freeLibrarySoon();

    void determineModuleVersionFromDescription();

private:
    PluginPackage(const String& path, const long& lastModified);

    // Loading code: fills the name, the description, both MIME maps and the quirks; false when
    // the file is not a usable plugin.
    [[nodiscard]] bool fetchInfo();
    // Loading code: negative when this package's version is to be preferred.
    int compareFileVersion(uint32_t otherVersion) const;

    void freeLibraryTimerFired(Timer<PluginPackage>*);
    void freeLibrary();

    bool m_isLoaded = false;
    int m_loadCount = 0;
    String m_description;
    String m_path;
    String m_fileName;
    String m_name;
    String m_parentDirectory;
    uint32_t m_moduleVersion = 0;
    MIMEToDescriptionsMap m_mimeToDescriptions;
    MIMEToExtensionsMap m_mimeToExtensions;
    void* m_module = nullptr;
    long m_lastModified;
    NP_ShutdownFuncPtr m_NPP_Shutdown = nullptr;
    NPPluginFuncs m_pluginFuncs{};
    NPNetscapeFuncs m_browserFuncs{};
    Timer<PluginPackage> m_freeLibraryTimer;
    unsigned m_quirks = 0;
};

} // namespace Tessaron
