#pragma once
// Stand-in: the marker value: its kind, its run and its description.
// A marker over a run of a text node (a misspelling, a grammar note, a find match, a
// replacement), in UTF-16 units from start up to, not including, end, with its description.

#include "core/platform/text/String.h"

namespace Tessaron {

struct DocumentMarker {
    enum MarkerType { Spelling = 0, Grammar = 1, TextMatch = 2, Replacement = 3, AllMarkers = -1 };

    MarkerType type;
    unsigned startOffset;
    unsigned endOffset;
    String description = String();

    bool operator==(const DocumentMarker&) const = default;
};

} // namespace Tessaron
