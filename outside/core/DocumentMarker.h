#pragma once
// A marker over a run of a text node (a misspelling, a grammar note, a find match), in UTF-16
// units from start up to, not including, end.

namespace Tessaron {

struct DocumentMarker {
    enum MarkerType { Spelling = 0, Grammar = 1, TextMatch = 2, AllMarkers = -1 };

    MarkerType type;
    unsigned startOffset;
    unsigned endOffset;

    bool operator==(const DocumentMarker&) const = default;
};

} // namespace Tessaron
