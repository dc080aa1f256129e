/*
 * Builds both lists once, in the constructor, and frees their records in the destructor. The
 * lookups walk the flattened list from the front, so when two plugins handle the same type, the
 * earlier plugin answers.
 */
#include "loader/plugins/PluginData.h"

namespace Tessaron {

PluginData::PluginData(const Page* page) : m_page(page) {
    initPlugins();
    // Has to follow initPlugins, since only MIME records already attached to a plugin are
    // collected, and later freed.
    for (PluginInfo* plugin : m_plugins) {
        for (MimeClassInfo* mime : plugin->mimes)
            m_mimes.append(mime);
    }
}

PluginData::~PluginData() {
    // A plugin record's own list only points at MIME records the flattened list owns.
    for (PluginInfo* plugin : m_plugins)
        delete plugin;
    for (MimeClassInfo* mime : m_mimes)
        delete mime;
}

bool PluginData::supportsMimeType(const String& mimeType) const {
    for (const MimeClassInfo* mime : m_mimes) {
        if (mime->type == mimeType)
            return true;
    }
    return false;
}

String PluginData::pluginNameForMimeType(const String& mimeType) const {
    for (const MimeClassInfo* mime : m_mimes) {
        if (mime->type == mimeType)
            return mime->plugin->name;
    }
    return String();
}

} // namespace Tessaron
