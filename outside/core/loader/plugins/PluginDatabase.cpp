/*
 * Scans directories for plugin modules and chooses one for a MIME type or URL. refresh() rebuilds
 * m_plugins in order of preference, and the lookups walk it from the front, so the first match is
 * the preferred one. Lookups hand out plain pointers; the database's own references last only
 * until a refresh drops the package.
 */
#include "core/loader/plugins/PluginDatabase.h"

#include "platform/FileSystem.h"

#include <algorithm>

namespace Tessaron {

PluginDatabase* PluginDatabase::installedPlugins(bool populate) {
    static PluginDatabase* database = new PluginDatabase; // lives until the process ends
    static bool populated = false;
    if (populate && !populated) {
        // Set before the scan, so a call arriving from within refresh() does not start another.
        populated = true;
        database->refresh();
    }
    return database;
}

Zarn::Vector<String> PluginDatabase::defaultPluginDirectories() {
    Zarn::Vector<String> directories;
    String home = homeDirectoryPath();
    if (!home.isEmpty())
        directories.append(pathByAppendingComponent(home, ".velmora-pemmic/plugins"));
    directories.append("/usr/local/lib/velmora-pemmic/plugins");
    return directories;
}

bool PluginDatabase::refresh() {
    Zarn::Vector<RefPtr<PluginPackage>> found;
    bool changed = false;
    for (const String& directory : m_pluginDirectories) {
        for (const String& path : listDirectory(directory, "\\.so$")) {
            long lastModified = 0;
            // A file whose time cannot be read, for instance one deleted since the listing, counts
            // as absent.
            if (!getFileModificationTime(path, lastModified))
                continue;
            // Path and time must both match for the existing package object to be kept. A newer
            // time makes a new package, and the old one is left behind.
            auto known = std::find_if(m_plugins.begin(), m_plugins.end(), [&](const auto& p) {
                return p->path() == path && p->lastModified() == lastModified;
            });
            if (known != m_plugins.end()) {
                found.append(*known);
                continue;
            }
            if (RefPtr<PluginPackage> package = PluginPackage::createPackage(path, lastModified)) {
                found.append(package);
                changed = true;
            }
        }
    }
    // Catches removals, which create no package: with two plugins before and one found now, 1 != 2
    // gives true.
    changed |= found.size() != m_plugins.size();
    // Stable, so packages that compare equal stay in scan order, earlier directories first.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
    // The old list now sits in the local and gives up its references on return.
    m_plugins.swap(found);
    return changed;
}

Zarn::Vector<PluginPackage*> PluginDatabase::plugins() const {
    Zarn::Vector<PluginPackage*> result;
    result.reserveCapacity(m_plugins.size());
    for (const auto& plugin : m_plugins)
        result.append(plugin.get());
    return result;
}

bool PluginDatabase::isMIMETypeRegistered(const String& mimeType) const {
    return !mimeType.isEmpty() && pluginForMIMEType(mimeType);
}

PluginPackage* PluginDatabase::pluginForMIMEType(const String& mimeType) const {
    for (const auto& plugin : m_plugins) {
        if (plugin->mimeToDescriptions().contains(mimeType))
            return plugin.get();
    }
    return nullptr;
}

PluginPackage* PluginDatabase::pluginForExtension(const String& extension, String& mimeType) const {
    // Plugins form the outer loop, so preference decides before the order of types within a
    // plugin. mimeType is written only on a match.
    for (const auto& plugin : m_plugins) {
        for (const auto& entry : plugin->mimeToExtensions()) {
            for (const String& candidate : entry.second) {
                if (equalIgnoringCase(candidate, extension)) {
                    mimeType = entry.first;
                    return plugin.get();
                }
            }
        }
    }
    return nullptr;
}

PluginPackage* PluginDatabase::findPlugin(const KURL& url, String& mimeType) const {
    if (!mimeType.isEmpty()) {
        if (PluginPackage* plugin = pluginForMIMEType(mimeType))
            return plugin;
    }
    String path = url.path();
    int dot = path.reverseFind('.');
    // The last dot must lie in the last path segment. "/clip.tst" has it at 5 with no slash after,
    // giving "tst"; "/a.b/movie" has it at 2 with a slash at 4, so there is no extension.
    if (dot < 0 || path.find('/', dot) >= 0)
        return nullptr;
    String extension = path.substring(dot + 1);
    if (extension.isEmpty())
        return nullptr;
    return pluginForExtension(extension, mimeType);
}

bool PluginDatabase::isPreferredPluginDirectory(const String& directory) {
    // Passes false so that a mere question about a directory does not set off a scan.
    const Zarn::Vector<String>& directories = installedPlugins(false)->m_pluginDirectories;
    return !directories.isEmpty() && !directory.isEmpty() && directory == directories[0];
}

} // namespace Tessaron
