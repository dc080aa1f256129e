#pragma once
// The plugin road: the plugin database finds the test plugin module beside its manifest, a
// page's plugin records list its MIME types, the module is loaded, and calls scheduled from a
// worker thread run on the main thread; a plug-in stream refused by its HTTP status ends it.

#include <string>

namespace Demo {

// What the road did, as the demo prints it. The plugins are looked for in the directory.
std::string pluginRoadReport(const std::string& pluginDirectory);

} // namespace Demo
