// Text forms of the drawing enumerations.

#include "graphics/GraphicsTypes.h"

#include <cstddef>

namespace Tessaron {

// The order must follow CompositeOperator, since the index is the value: "xor" is entry 10, as is
// CompositeXOR. The declared size does not catch a missing text; the entries left over would be
// null pointers.
const char* const compositeOperatorNames[numCompositeOperatorNames] = {"clear",
                                                                       "copy",
                                                                       "source-over",
                                                                       "source-in",
                                                                       "source-out",
                                                                       "source-atop",
                                                                       "destination-over",
                                                                       "destination-in",
                                                                       "destination-out",
                                                                       "destination-atop",
                                                                       "xor",
                                                                       "darker",
                                                                       "highlight",
                                                                       "lighter"};

namespace {

// These tables also follow their enumerations' order. Their length is counted from the texts, so
// an enumerator added without a text gets the null string from nameOf.
const char* const lineCapNames[] = {"butt", "round", "square"};
const char* const lineJoinNames[] = {"miter", "round", "bevel"};
const char* const textAlignNames[] = {"start", "end", "left", "center", "right"};
const char* const textBaselineNames[] = {"alphabetic", "top",         "middle",
                                         "bottom",     "ideographic", "hanging"};

// N comes from the table's type, so the loop bound cannot drift from its length. Casting the index
// back works because the enumerators count up from 0 without gaps: "bevel" matches at 2 and
// becomes BevelJoin.
template <typename Enum, size_t N>
bool parseName(const char* const (&names)[N], const String& s, Enum& result) {
    for (size_t i = 0; i < N; ++i) {
        if (equal(s.impl(), names[i])) {
            result = static_cast<Enum>(i);
            return true;
        }
    }
    return false;
}

// A value from a cast or a corrupted record must not index past the table.
template <typename Enum, size_t N> String nameOf(const char* const (&names)[N], Enum value) {
    // A negative value turns into a huge size_t, so the one comparison below rejects both ends.
    // With three cap names, 2 gives "square" and 3 gives the null string.
    auto index = static_cast<size_t>(value);
    if (index >= N)
        return String();
    return String(names[index]);
}

} // namespace

// The enumeration is deduced from the out parameter and nothing ties it to the table, so each
// wrapper must pair the two correctly.
bool parseCompositeOperator(const String& s, CompositeOperator& op) {
    return parseName(compositeOperatorNames, s, op);
}

String compositeOperatorName(CompositeOperator op) {
    return nameOf(compositeOperatorNames, op);
}

bool parseLineCap(const String& s, LineCap& cap) {
    return parseName(lineCapNames, s, cap);
}

String lineCapName(LineCap cap) {
    return nameOf(lineCapNames, cap);
}

// A swapped cap and join table would still compile, and "round" would still parse, as it is entry
// 1 in both.
bool parseLineJoin(const String& s, LineJoin& join) {
    return parseName(lineJoinNames, s, join);
}

String lineJoinName(LineJoin join) {
    return nameOf(lineJoinNames, join);
}

bool parseTextAlign(const String& s, TextAlign& align) {
    return parseName(textAlignNames, s, align);
}

String textAlignName(TextAlign align) {
    return nameOf(textAlignNames, align);
}

bool parseTextBaseline(const String& s, TextBaseline& baseline) {
    return parseName(textBaselineNames, s, baseline);
}

String textBaselineName(TextBaseline baseline) {
    return nameOf(textBaselineNames, baseline);
}

} // namespace Tessaron
