#pragma once
// The features of a window-open call ("width=300,height=200,menubar"): position, size and
// which bars show. Also the two lookups that read dialog features from an already split map.

#include "core/platform/text/String.h"
#include "core/platform/text/StringHash.h"
#include "zarn/HashMap.h"

namespace Tessaron {

struct WindowFeatures {
    // An empty string shows every bar and allows resizing; any other string hides the bars
    // it does not name and still allows resizing.
    explicit WindowFeatures(const String& features);

    // Key and value already in lower case. An empty value or "yes" counts as 1; other values
    // are read as integers (text that is no number gives 0). Unknown keys are ignored.
    void setWindowFeature(const String& key, const String& value);

    // The default when the key is absent; true for a null value, "1", "yes" or "on".
    static bool boolFeature(const Zarn::HashMap<String, String>& features, const char* key,
                            bool defaultValue = false);
    // The default when the key is absent or its value is no number; the minimum below it (or
    // always, when the maximum is not above the minimum); the maximum above it; otherwise the
    // number truncated toward zero.
    static float floatFeature(const Zarn::HashMap<String, String>& features, const char* key,
                              float min, float max, float defaultValue);

    // A coordinate or size means something only when its flag is set.
    float x = 0;
    bool xSet = false;
    float y = 0;
    bool ySet = false;
    float width = 0;
    bool widthSet = false;
    float height = 0;
    bool heightSet = false;

    bool menuBarVisible = true;
    bool statusBarVisible = true;
    bool toolBarVisible = true;
    bool locationBarVisible = true;
    bool scrollbarsVisible = true;
    bool resizable = true;

    bool fullscreen = false;
    bool dialog = false;
};

} // namespace Tessaron
