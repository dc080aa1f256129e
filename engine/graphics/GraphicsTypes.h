#pragma once
// The drawing enumerations that canvas scripting names in text, and the translations between
// each value and its text form.

#include "core/platform/text/String.h"

namespace Tessaron {

enum CompositeOperator {
    CompositeClear,
    CompositeCopy,
    CompositeSourceOver,
    CompositeSourceIn,
    CompositeSourceOut,
    CompositeSourceAtop,
    CompositeDestinationOver,
    CompositeDestinationIn,
    CompositeDestinationOut,
    CompositeDestinationAtop,
    CompositeXOR,
    CompositePlusDarker,
    CompositeHighlight,
    CompositePlusLighter
};

enum LineCap { ButtCap, RoundCap, SquareCap };

enum LineJoin { MiterJoin, RoundJoin, BevelJoin };

enum TextAlign { StartTextAlign, EndTextAlign, LeftTextAlign, CenterTextAlign, RightTextAlign };

enum TextBaseline {
    AlphabeticTextBaseline,
    TopTextBaseline,
    MiddleTextBaseline,
    BottomTextBaseline,
    IdeographicTextBaseline,
    HangingTextBaseline
};

// The text form of each CompositeOperator, indexed by its value.
constexpr int numCompositeOperatorNames = 14;
extern const char* const compositeOperatorNames[numCompositeOperatorNames];

// Each parser compares the whole string, case-sensitively, with the text forms in value order;
// on a match it sets the out value and answers true, otherwise the out value is left alone.
// Each name function gives a new string of the value's text form, or the null string for a
// value outside the enumeration.
bool parseCompositeOperator(const String&, CompositeOperator&);
String compositeOperatorName(CompositeOperator);

bool parseLineCap(const String&, LineCap&);
String lineCapName(LineCap);

bool parseLineJoin(const String&, LineJoin&);
String lineJoinName(LineJoin);

bool parseTextAlign(const String&, TextAlign&);
String textAlignName(TextAlign);

bool parseTextBaseline(const String&, TextBaseline&);
String textBaselineName(TextBaseline);

} // namespace Tessaron
