#pragma once
// Stand-in: the installed plugins of a list of directories, described by manifests, not modules.
// A plugin is a module file "x.so" with a manifest "x.manifest" beside it (name, description,
// MIME types with extensions, quirks), which the package's loading half
// (core/loader/plugins/PluginPackageModule.cpp: fetchInfo, load over dlopen,
// compareFileVersion, newer first) reads in place of asking the module; refresh() rescans the
// directories. The first directory of the list is the preferred one (the user's own); tests and
// the demo set their own. PluginData::initPlugins (PluginDataInit.cpp) takes every installed
// plugin.

#include "core/platform/KURL.h"
#include "core/platform/text/String.h"
#include "loader/plugins/PluginPackage.h"
#include "zarn/RefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

class PluginDatabase {
public:
    // The process-wide database; made on the first call and, when populate is true, filled by a
    // first refresh.
    static PluginDatabase* installedPlugins(bool populate = true);

    // The user's "<HOME>/.velmora-pemmic/plugins" (when HOME is set), then
    // "/usr/local/lib/velmora-pemmic/plugins".
    static Zarn::Vector<String> defaultPluginDirectories();
    const Zarn::Vector<String>& pluginDirectories() const { return m_pluginDirectories; }
    // Takes effect at the next refresh.
    void setPluginDirectories(const Zarn::Vector<String>& directories) {
        m_pluginDirectories = directories;
    }

    // Rescans the directories: new and changed files are read again, vanished ones dropped.
    // True when the set of plugins changed.
    bool refresh();

    // The plugins in their order of preference (PluginPackage::compare).
    Zarn::Vector<PluginPackage*> plugins() const;

    bool isMIMETypeRegistered(const String& mimeType) const;
    // The preferred plugin for the MIME type (compared exactly). With an empty type, or one no
    // plugin handles, the URL's file extension chooses (without regard to case) and the type
    // becomes the one registered for that extension. Null when none fits.
    PluginPackage* findPlugin(const KURL&, String& mimeType) const;

    static bool isPreferredPluginDirectory(const String& directory);

private:
    PluginDatabase() : m_pluginDirectories(defaultPluginDirectories()) {}

    PluginPackage* pluginForMIMEType(const String& mimeType) const;
    PluginPackage* pluginForExtension(const String& extension, String& mimeType) const;

    Zarn::Vector<String> m_pluginDirectories;
    Zarn::Vector<RefPtr<PluginPackage>> m_plugins;
};

} // namespace Tessaron
