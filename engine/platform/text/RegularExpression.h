#pragma once
// A compiled regular expression that engine code shares by value, searching String text with
// the script engine's matcher. Copies share one record, and with it the length of the last
// match any of them found.

#include "core/platform/text/String.h"
#include "zarn/RefPtr.h"

namespace Tessaron {

enum TextCaseSensitivity { TextCaseSensitive, TextCaseInsensitive };

class RegularExpression {
public:
    // Any sensitivity other than TextCaseSensitive ignores case. A pattern that does not
    // compile gives an expression that never matches.
    RegularExpression(const String& pattern, TextCaseSensitivity);
    RegularExpression(const RegularExpression&);
    RegularExpression& operator=(const RegularExpression&);
    ~RegularExpression();

    // The index of the first match at or after startFrom, or -1; its length goes to
    // *matchLength (when given) and to matchedLength().
    int match(const String&, int startFrom = 0, int* matchLength = nullptr) const;
    // The index of the match that ends furthest right (the first such one), or -1.
    int searchRev(const String&) const;
    // The length of the last match found, -1 after a search that found none.
    int matchedLength() const;

private:
    class Private;
    RefPtr<Private> d;
};

// Replaces every match in text by the literal replacement (no group references). Matching
// resumes after the inserted text, and stops after a match of the empty text. A replacement
// that would make the text longer than a string can be stops there, keeping the text whole.
void replace(String& text, const RegularExpression&, const String& replacement);

} // namespace Tessaron
