/*
 * Copies what the plugin database knows about a package into new records, and passes the other
 * questions straight to the database. Nothing is cached, so each answer reflects the database at
 * the time of the call.
 */
#include "loader/plugins/PluginInfoStore.h"

#include "core/loader/plugins/PluginDatabase.h"
#include "core/platform/KURL.h"
#include "loader/plugins/PluginData.h"
#include "loader/plugins/PluginPackage.h"

namespace Tessaron {

PluginInfo* PluginInfoStore::createPluginInfoForPluginAtIndex(unsigned index) {
    Zarn::Vector<PluginPackage*> plugins = PluginDatabase::installedPlugins()->plugins();
    // The list is fetched anew at each call, so the index is tested against the current size and
    // not an earlier pluginCount().
    if (index >= plugins.size())
        return nullptr;
    PluginPackage* package = plugins[index];

    PluginInfo* info = new PluginInfo;
    info->name = package->name();
    info->file = package->fileName();
    info->desc = package->description();
    for (const auto& entry : package->mimeToDescriptions()) {
        MimeClassInfo* mime = new MimeClassInfo;
        mime->type = entry.first;
        mime->desc = entry.second;
        // A plain back pointer: the MIME record must not be used through it once the plugin record
        // is deleted.
        mime->plugin = info;
        auto extensions = package->mimeToExtensions().find(entry.first);
        if (extensions != package->mimeToExtensions().end()) {
            for (const String& extension : extensions->second) {
                // Suffixes start out null, which marks the first extension and keeps a comma from
                // leading: "htm" and "html" become "htm,html".
                if (!mime->suffixes.isNull())
                    mime->suffixes.append(',');
                mime->suffixes.append(extension);
            }
        }
        info->mimes.append(mime);
    }
    return info;
}

unsigned PluginInfoStore::pluginCount() const {
    return PluginDatabase::installedPlugins()->plugins().size();
}

String PluginInfoStore::pluginNameForMIMEType(const String& mimeType) {
    KURL url;
    // findPlugin also takes an address; there is none here, so an invalid one is passed and the
    // type has to decide.
    url.invalidate();
    String type = mimeType;
    PluginPackage* package = PluginDatabase::installedPlugins()->findPlugin(url, type);
    return package ? package->name() : String();
}

bool PluginInfoStore::supportsMIMEType(const String& mimeType) {
    return PluginDatabase::installedPlugins()->isMIMETypeRegistered(mimeType);
}

void refreshPlugins(bool) {
    // Records created earlier are copies and keep their old values after the rescan.
    PluginDatabase::installedPlugins()->refresh();
}

} // namespace Tessaron
