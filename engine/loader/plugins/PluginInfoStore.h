#pragma once
// PluginInfoStore: the installed plugins as plain records, read from the process-wide plugin
// database. It keeps no state of its own.

#include "core/platform/text/String.h"

namespace Tessaron {

struct PluginInfo;

class PluginInfoStore {
public:
    // A new record with its MIME records, which the caller owns; null when the index is not
    // below pluginCount().
    PluginInfo* createPluginInfoForPluginAtIndex(unsigned index);
    unsigned pluginCount() const;
    // Null when no plugin handles the type.
    String pluginNameForMIMEType(const String& mimeType);
    bool supportsMIMEType(const String& mimeType);
};

// Rescans the plugin directories. The flag is not used.
void refreshPlugins(bool reloadOpenPages);

} // namespace Tessaron
