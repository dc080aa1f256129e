#pragma once
// Font descriptions over a list of family names, for the font tests and the text benchmarks
// (no test framework needed).

#include "graphics/fonts/FontDescription.h"

#include <vector>

namespace FontTest {

using Tessaron::FontDescription;

inline FontDescription describe(const std::vector<const char*>& families, float size = 16,
                                bool smallCaps = false) {
    FontDescription description;
    Tessaron::FontFamily* last = &description.firstFamily();
    bool first = true;
    for (const char* name : families) {
        if (!first) {
            Zarn::RefPtr<Tessaron::SharedFontFamily> next = Tessaron::SharedFontFamily::create();
            last->appendFamily(next);
            last = next.get();
        }
        last->setFamily(name);
        first = false;
    }
    description.setSpecifiedSize(size);
    description.setComputedSize(size);
    description.setSmallCaps(smallCaps);
    return description;
}

} // namespace FontTest
