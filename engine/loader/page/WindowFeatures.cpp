/*
 * Turns the text of a window-open call into fields, and reads single dialog features from a map.
 * The constructor walks the lower-cased text once, cuts out one key and value at a time, and
 * passes each pair to setWindowFeature, which converts the value and stores it. The two static
 * lookups use none of this state.
 */
#include "loader/page/WindowFeatures.h"

#include "zarn/MathExtras.h"

#include <cmath>

namespace Tessaron {

namespace {

// Blanks, "=", "," and the character 0, which also stands for everything past the end.
bool isSeparator(UChar c) {
    // Counting 0 as a separator is what stops the key and value scans below, which have no length
    // test of their own.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '=' || c == ',' || c == '\0';
}

} // namespace

WindowFeatures::WindowFeatures(const String& features) {
    if (features.isEmpty())
        return;

    menuBarVisible = false;
    statusBarVisible = false;
    toolBarVisible = false;
    locationBarVisible = false;
    scrollbarsVisible = false;

    String buffer = features.lower();
    const unsigned length = buffer.length();
    auto at = [&](unsigned i) -> UChar { return i < length ? buffer[i] : 0; };

    unsigned i = 0;
    // For "width=300, menubar" the first round finds the key at 0 to 5 and the value at 6 to 9.
    // The second skips the comma and the blank, finds the key at 11 to 18 and reaches the end with
    // an empty value, which switches the bar on.
    while (i < length) {
        while (i < length && isSeparator(at(i)))
            ++i;
        unsigned keyBegin = i;
        while (!isSeparator(at(i)))
            ++i;
        // Further words before the "=" are skipped, so "left top=5" sets left to 5 and leaves top
        // alone.
        unsigned keyEnd = i;

        // Past the "=", which a key without a value lacks; a "," ends the pair.
        while (i < length && at(i) != '=' && at(i) != ',')
            ++i;
        while (i < length && isSeparator(at(i)) && at(i) != ',')
            ++i;
        unsigned valueBegin = i;
        while (!isSeparator(at(i)))
            ++i;
        unsigned valueEnd = i;

        // Separators at the end of the text produce an empty key here, which matches no feature.
        setWindowFeature(buffer.substring(keyBegin, keyEnd - keyBegin),
                         buffer.substring(valueBegin, valueEnd - valueBegin));
    }
}

void WindowFeatures::setWindowFeature(const String& key, const String& value) {
    // Thus "menubar=no" gives 0 and hides the bar, while any number other than 0 shows it.
    int number = value.isEmpty() || value == "yes" ? 1 : value.toInt();
    if (key == "left" || key == "screenx") {
        x = number;
        xSet = true;
    } else if (key == "top" || key == "screeny") {
        y = number;
        ySet = true;
    } else if (key == "width" || key == "innerwidth") {
        width = number;
        widthSet = true;
    } else if (key == "height" || key == "innerheight") {
        height = number;
        heightSet = true;
    } else if (key == "menubar") {
        menuBarVisible = number;
    } else if (key == "toolbar") {
        toolBarVisible = number;
    } else if (key == "location") {
        locationBarVisible = number;
    } else if (key == "status") {
        statusBarVisible = number;
    } else if (key == "fullscreen") {
        fullscreen = number;
    } else if (key == "scrollbars") {
        scrollbarsVisible = number;
    }
}

bool WindowFeatures::boolFeature(const Zarn::HashMap<String, String>& features, const char* key,
                                 bool defaultValue) {
    auto it = features.find(String(key));
    if (it == features.end())
        return defaultValue;
    const String& value = it->second;
    return value.isNull() || value == "1" || value == "yes" || value == "on";
}

float WindowFeatures::floatFeature(const Zarn::HashMap<String, String>& features, const char* key,
                                   float min, float max, float defaultValue) {
    auto it = features.find(String(key));
    if (it == features.end())
        return defaultValue;
    bool ok;
    double number = it->second.toDouble(&ok);
    // A failed conversion counts as no number only when it also returned 0; another result is used
    // even though ok is false. NaN has to go here, since it would pass both range tests below.
    if ((!number && !ok) || std::isnan(number))
        return defaultValue;
    // With a range of 100 to 1000, 99.5 gives 100, 1500 gives 1000 and 250.7 gives 250. Testing
    // for an empty range here, before the maximum, makes the minimum win.
    if (number < min || max <= min)
        return min;
    if (number > max)
        return max;
    return static_cast<float>(clampToInteger(number));
}

} // namespace Tessaron
