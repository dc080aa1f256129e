/*
 * Compiles a pattern once into a reference-counted record and searches String text with it.
 * Searches run the matcher through match(), which searchRev() and replace() call in a loop with a
 * rising start index. A match leaves its length in the shared record, so matchedLength() must be
 * read before any copy searches again.
 */
#include "platform/text/RegularExpression.h"

#include "qvl/JSRegExp.h"
#include "zarn/FastMalloc.h"
#include "zarn/RefCounted.h"

#include <cstdint>

namespace Tessaron {

class RegularExpression::Private : public Zarn::RefCounted<Private>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<Private> create(const String& pattern, TextCaseSensitivity sensitivity) {
        return adoptRef(new Private(pattern, sensitivity));
    }
    ~Private() { Qvl::jsRegExpFree(m_regExp); }

    // Written by the const searches: shared state of every copy.
    int m_lastMatchLength = -1;
    // Owned by the record and freed with it; null after a failed compile, which match() checks
    // first.
    Qvl::JSRegExp* m_regExp;

private:
    Private(const String& pattern, TextCaseSensitivity sensitivity) {
        const char* errorMessage; // a failed compile leaves m_regExp null; nothing to report
        m_regExp =
            Qvl::jsRegExpCompile(pattern.characters(), static_cast<int>(pattern.length()),
                                 sensitivity == TextCaseSensitive ? Qvl::JSRegExpDoNotIgnoreCase
                                                                  : Qvl::JSRegExpIgnoreCase,
                                 Qvl::JSRegExpSingleLine, nullptr, &errorMessage);
    }
};

RegularExpression::RegularExpression(const String& pattern, TextCaseSensitivity sensitivity)
    : d(Private::create(pattern, sensitivity)) {}

// Copying and destroying touch the record's reference count, which needs the complete Private,
// hence the definitions here.
RegularExpression::RegularExpression(const RegularExpression& other) = default;

RegularExpression& RegularExpression::operator=(const RegularExpression& other) = default;

RegularExpression::~RegularExpression() = default;

int RegularExpression::match(const String& text, int startFrom, int* matchLength) const {
    if (!d->m_regExp || text.isNull())
        return -1;
    int offsets[3];
    int result = Qvl::jsRegExpExecute(d->m_regExp, text.characters(),
                                      static_cast<int>(text.length()), startFrom, offsets, 3);
    if (result < 0) {
        d->m_lastMatchLength = -1;
        return -1;
    }
    d->m_lastMatchLength = offsets[1] - offsets[0];
    if (matchLength)
        *matchLength = d->m_lastMatchLength;
    return offsets[0];
}

int RegularExpression::searchRev(const String& text) const {
    // The matcher only searches forwards: keep searching one unit past each match, and keep
    // the match that ends furthest right.
    int start = 0;
    int bestPosition = -1;
    int bestLength = -1;
    for (;;) {
        int length;
        int position = match(text, start, &length);
        if (position == -1)
            break;
        // The strict compare keeps the earliest of matches sharing an end: a+ in "baa" matches at
        // 1 (length 2), then at 2 (length 1), both ending at 3, and 1 stays.
        if (position + length > bestPosition + bestLength) {
            bestPosition = position;
            bestLength = length;
        }
        start = position + 1;
    }
    // The match() that ended the loop found nothing, so the kept length is put back over its -1.
    d->m_lastMatchLength = bestLength;
    return bestPosition;
}

int RegularExpression::matchedLength() const {
    return d->m_lastMatchLength;
}

void replace(String& text, const RegularExpression& target, const String& replacement) {
    int index = 0;
    while (index < static_cast<int>(text.length())) {
        int matchLength;
        index = target.match(text, index, &matchLength);
        if (index < 0)
            break;
        // Summed in 64 bits, so that the sum cannot wrap and slip under the limit.
        uint64_t newLength = uint64_t(text.length()) - matchLength + replacement.length();
        if (newLength > StringImpl::maxLength)
            break;
        text.replace(index, matchLength, replacement);
        // Inserted text is not searched again: replacing a by aa in "ba" gives "baa" with index 3,
        // the end.
        index += replacement.length();
        // An empty match removes nothing, so going on could insert at every new index without end.
        if (!matchLength)
            break;
    }
}

} // namespace Tessaron
