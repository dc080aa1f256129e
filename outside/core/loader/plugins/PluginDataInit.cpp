// The port's step of PluginData (stand-in for the rest of the engine's): a page's plugins are
// every installed plugin, in the database's order.

#include "loader/plugins/PluginData.h"
#include "loader/plugins/PluginInfoStore.h"

namespace Tessaron {

void PluginData::initPlugins() {
    PluginInfoStore store;
    unsigned count = store.pluginCount();
    for (unsigned i = 0; i < count; ++i) {
        if (PluginInfo* info = store.createPluginInfoForPluginAtIndex(i))
            m_plugins.append(info);
    }
}

} // namespace Tessaron
