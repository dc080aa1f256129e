// String truncation: the number of kept characters is searched by interpolating between the
// widths of the closest cut that fits and the closest one that does not.

#include "graphics/fonts/StringTruncator.h"

#include "core/graphics/fonts/TextRun.h"
#include "core/platform/text/String.h"
#include "graphics/fonts/Font.h"
#include "platform/text/TextBreakIterator.h"

#include <cmath>
#include <cstring>

namespace Tessaron {

namespace {

// Longer strings are first cut in the centre to this, so the search and its buffer stay small.
constexpr int stringBufferLength = 2048;
constexpr UChar horizontalEllipsis = 0x2026;

// Writes the cut of the first `length` units of the string keeping about keepCount of them,
// with the ellipsis, into the buffer; answers its length (at most keepCount + 1).
using TruncationFunction = int (*)(const UChar* characters, int length, int keepCount,
                                   UChar* buffer);

// The break at the position, or the one before it, or 0.
int breakAtOrBefore(TextBreakIterator* it, int position) {
    if (isTextBreak(it, position))
        return position;
    const int preceding = textBreakPreceding(it, position);
    return preceding == TextBreakDone ? 0 : preceding;
}

void copyUnits(UChar* to, const UChar* from, int count) {
    if (count > 0)
        memcpy(to, from, static_cast<size_t>(count) * sizeof(UChar));
}

int rightTruncateToBuffer(const UChar* characters, int length, int keepCount, UChar* buffer) {
    TextBreakIterator* it = characterBreakIterator(characters, length);
    // Stepping back to a break keeps a surrogate pair or a combining sequence whole, so fewer than
    // keepCount units may be kept, down to none.
    const int keepLength = breakAtOrBefore(it, keepCount);
    copyUnits(buffer, characters, keepLength);
    buffer[keepLength] = horizontalEllipsis;
    return keepLength + 1;
}

int centerTruncateToBuffer(const UChar* characters, int length, int keepCount, UChar* buffer) {
    TextBreakIterator* it = characterBreakIterator(characters, length);
    // The head gets the odd unit. With length 10 and keepCount 5, omitStart is 3 and the search
    // for a break starts after 3 + 5 - 1 = 7; if 8 is a break, units 0-2 and 8-9 stay, six units
    // with the ellipsis.
    int omitStart = (keepCount + 1) / 2;
    int omitEnd = textBreakFollowing(it, omitStart + (length - keepCount) - 1);
    if (omitEnd == TextBreakDone)
        omitEnd = length;
    // The head moves back to a break while the tail moved forward to one, so snapping only widens
    // the gap and the result stays within keepCount + 1.
    omitStart = breakAtOrBefore(it, omitStart);
    copyUnits(buffer, characters, omitStart);
    buffer[omitStart] = horizontalEllipsis;
    copyUnits(buffer + omitStart + 1, characters + omitEnd, length - omitEnd);
    return omitStart + 1 + (length - omitEnd);
}

float stringWidth(const Font& font, const UChar* characters, int length,
                  bool disableRoundingHacks) {
    TextRun run(characters, length);
    if (disableRoundingHacks)
        run.disableRoundingHacks();
    return font.floatWidth(run);
}

// The keep count to try next, strictly between the two bounds. The widths are interpolated in
// double; where they cannot be (equal or falling widths, or no finite ratio), the range is
// halved.
int nextKeepCount(float maxWidth, int keepCountForLargestKnownToFit,
                  float widthForLargestKnownToFit, int keepCountForSmallestKnownToNotFit,
                  float widthForSmallestKnownToNotFit) {
    const int low = keepCountForLargestKnownToFit;
    const int high = keepCountForSmallestKnownToNotFit;
    const double widthSpan =
        static_cast<double>(widthForSmallestKnownToNotFit) - widthForLargestKnownToFit;
    // Units per width between the bounds, times maxWidth. For 20 units of width 10, an ellipsis of
    // 10 and maxWidth 100, the bounds are 0 at 10 and 20 at 200, giving 100 * 20 / 190, cut to 10.
    // That measures 110, so the next estimate is 100 * 10 / 100 = 10, which is pulled below the
    // upper bound to 9; it measures 100 and fits.
    double estimate = static_cast<double>(maxWidth) * (high - low) / widthSpan;
    // The negated comparison also catches a NaN span.
    if (!(widthSpan > 0) || !std::isfinite(estimate))
        estimate = low + (high - low) / 2;
    estimate = std::trunc(estimate);
    // Clamping strictly between the bounds makes each pass of the search shrink the range, so it
    // ends even when the estimate is far off. It also keeps the value within int for the cast. It
    // relies on the caller having at least one count left between low and high.
    if (estimate <= low)
        return low + 1;
    if (estimate >= high)
        return high - 1;
    return static_cast<int>(estimate);
}

String truncateString(const String& string, float maxWidth, const Font& font,
                      TruncationFunction truncateToBuffer, bool disableRoundingHacks) {
    if (string.isEmpty())
        return string;

    const UChar ellipsis = horizontalEllipsis;
    const float ellipsisWidth = stringWidth(font, &ellipsis, 1, disableRoundingHacks);

    UChar stringBuffer[stringBufferLength];
    const UChar* characters = string.characters();
    const int length = static_cast<int>(string.length());
    int truncatedLength;
    int keepCount;
    if (length > stringBufferLength) {
        // One unit is left for the ellipsis, so the cut fills at most the whole buffer. Shorter
        // strings start at their own length, and the search only tries counts below the starting
        // one, so its cuts fit too.
        keepCount = stringBufferLength - 1;
        truncatedLength = centerTruncateToBuffer(characters, length, keepCount, stringBuffer);
    } else {
        keepCount = length;
        copyUnits(stringBuffer, characters, length);
        truncatedLength = length;
    }

    float width = stringWidth(font, stringBuffer, truncatedLength, disableRoundingHacks);
    // A string over the buffer length comes back as the centre cut if that fits, even when the
    // caller asked for right truncation.
    if (width <= maxWidth)
        return length <= stringBufferLength ? string : String(stringBuffer, truncatedLength);

    // From here the lower count is taken to fit and the upper one not to. Keeping 0 units stands
    // for the ellipsis alone, and the upper bound is the text just measured.
    int keepCountForLargestKnownToFit = 0;
    float widthForLargestKnownToFit = ellipsisWidth;
    int keepCountForSmallestKnownToNotFit = keepCount;
    float widthForSmallestKnownToNotFit = width;
    // When the ellipsis alone fills the width there is nothing to search: bounds 1 and 2 skip the
    // loop and settle on one unit, though the result may be wider than maxWidth.
    if (ellipsisWidth >= maxWidth) {
        keepCountForLargestKnownToFit = 1;
        keepCountForSmallestKnownToNotFit = 2;
    }

    while (keepCountForLargestKnownToFit + 1 < keepCountForSmallestKnownToNotFit) {
        keepCount =
            nextKeepCount(maxWidth, keepCountForLargestKnownToFit, widthForLargestKnownToFit,
                          keepCountForSmallestKnownToNotFit, widthForSmallestKnownToNotFit);
        // Each try cuts the original string afresh, not the shortened copy in the buffer, which it
        // overwrites.
        truncatedLength = truncateToBuffer(characters, length, keepCount, stringBuffer);
        width = stringWidth(font, stringBuffer, truncatedLength, disableRoundingHacks);
        if (width <= maxWidth) {
            keepCountForLargestKnownToFit = keepCount;
            widthForLargestKnownToFit = width;
        } else {
            keepCountForSmallestKnownToNotFit = keepCount;
            widthForSmallestKnownToNotFit = width;
        }
    }

    // At least one unit is asked for, even if it does not fit. If that unit is half of a surrogate
    // pair, the break search drops it and the ellipsis stands alone.
    if (!keepCountForLargestKnownToFit)
        keepCountForLargestKnownToFit = 1;
    // If the last try was too wide, the buffer still holds that cut and has to be rebuilt for the
    // count that fits. A one-unit string already has keepCount 1 and so comes back without an
    // ellipsis.
    if (keepCount != keepCountForLargestKnownToFit) {
        keepCount = keepCountForLargestKnownToFit;
        truncatedLength = truncateToBuffer(characters, length, keepCount, stringBuffer);
    }
    return String(stringBuffer, static_cast<unsigned>(truncatedLength));
}

} // namespace

String StringTruncator::rightTruncate(const String& string, float maxWidth, const Font& font,
                                      bool disableRoundingHacks) {
    return truncateString(string, maxWidth, font, rightTruncateToBuffer, disableRoundingHacks);
}

String StringTruncator::centerTruncate(const String& string, float maxWidth, const Font& font,
                                       bool disableRoundingHacks) {
    return truncateString(string, maxWidth, font, centerTruncateToBuffer, disableRoundingHacks);
}

float StringTruncator::width(const String& string, const Font& font, bool disableRoundingHacks) {
    return stringWidth(font, string.characters(), static_cast<int>(string.length()),
                       disableRoundingHacks);
}

} // namespace Tessaron
