// The curses port's utilities. The scanner is its own, not the C library's: white space is only
// tab, space and line feed, ranges in a set leave out their upper end, and numbers are read
// digit by digit without locale or overflow handling.
#include "curses/qmrutil.h"

#include "targetos/clib.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using Byte = unsigned char;

// Stands for a missing width, so the field loops can count `left` down in either case; parseSpec
// also clamps oversized widths to it.
constexpr size_t kNoLimit = SIZE_MAX;

bool isScanSpace(Byte c) {
    return c == '\t' || c == ' ' || c == '\n';
}

// Characters that end a '%s' field.
bool endsWord(Byte c) {
    return isScanSpace(c) || c == '\r';
}

// Digit value of c in bases up to 36, or 36 when c is no digit or letter.
unsigned digitValue(Byte c) {
    if (drovan_isdigit(c))
        return c - '0';
    if (drovan_isupper(c))
        return c - 'A' + 10;
    if (drovan_islower(c))
        return c - 'a' + 10;
    return 36;
}

// scanInteger maps these to int, short and long targets, while scanFloat only tells Long (double)
// from the rest (float).
enum class Size { Default, Short, Long };

struct Spec {
    bool assign = true;
    size_t width = 0; // 0: no limit
    Size size = Size::Default;
    // Stays 0 when the format ends before a conversion character.
    Byte conversion = 0;
};

// One scan of one input. run walks the format and calls a method for each directive; these methods
// share the input position, the argument list and the count, and both positions only move forward.
// A method that returns false has left the final result in m_result, which run hands back.
class Scanner {
public:
    // Both strings are read as unsigned bytes, so a character above 127 is still a valid index
    // into the member table of scanSet.
    Scanner(const char* input, const char* format, va_list* args)
        : m_start(reinterpret_cast<const Byte*>(input)), m_in(m_start),
          m_format(reinterpret_cast<const Byte*>(format)), m_args(args) {}

    int run();

private:
    // The scan ended because the input ran out.
    int inputEnded() const { return m_count ? m_count : -1; }
    // Input ends exactly where a conversion stopped: nothing further is scanned.
    bool atEnd() const { return !*m_in; }
    size_t limit(const Spec& spec) const { return spec.width ? spec.width : kNoLimit; }
    void skipSpace() {
        while (isScanSpace(*m_in))
            ++m_in;
    }
    // A conversion succeeded: count it, and stop when it used up the input.
    bool converted(const Spec& spec) {
        // A suppressed field does not count: "12" under "%*d" ends with 0, not -1.
        if (spec.assign)
            ++m_count;
        // "12" under "%d %d" returns 1 here, and the second pointer is never fetched.
        return atEnd() ? stop(m_count) : true;
    }
    // Stores the text from `from` up to the input position, with a terminating NUL.
    bool storeText(const Spec& spec, const Byte* from) {
        if (spec.assign) {
            // The argument is fetched only for an assignment; if '*' used one up, later fields
            // would go through the wrong pointers. The buffer needs room for length + 1 bytes.
            char* out = va_arg(*m_args, char*);
            size_t length = static_cast<size_t>(m_in - from);
            std::memcpy(out, from, length);
            out[length] = '\0';
        }
        return converted(spec);
    }

    // Expects the format position just past '%' and leaves it just past the conversion character;
    // for '[' that is the start of the set, where scanSet goes on.
    Spec parseSpec();
    // Each conversion returns true to go on, or false with the result in m_result.
    bool matchLiteral(Byte c);
    bool scanChars(const Spec& spec);
    bool scanWord(const Spec& spec);
    bool scanSet(const Spec& spec);
    bool scanInteger(const Spec& spec);
    bool scanFloat(const Spec& spec);
    void storeCount(const Spec& spec);
    bool stop(int result) {
        m_result = result;
        return false;
    }

    const Byte* m_start;
    const Byte* m_in;
    const Byte* m_format;
    // A pointer, so that va_arg calls in different methods advance the same list.
    va_list* m_args;
    int m_count = 0;
    // Meaningful only after a step has returned false.
    int m_result = 0;
};

int Scanner::run() {
    for (;;) {
        Byte f = *m_format;
        if (!f)
            return m_count;
        // White space in the format matches any amount of it in the input, including none.
        if (isScanSpace(f)) {
            while (isScanSpace(*m_format))
                ++m_format;
            skipSpace();
            // With nothing assigned, the result depends on the rest of the format: blank input
            // gives -1 under " %d", which still wants a number, but 0 under " ", which is
            // satisfied.
            if (atEnd())
                return m_count ? m_count : (*m_format ? -1 : 0);
            continue;
        }
        ++m_format;
        if (f != '%') {
            if (!matchLiteral(f))
                return m_result;
            continue;
        }

        Spec spec = parseSpec();
        bool goOn;
        switch (spec.conversion) {
        case 0:
            return m_count;
        case 'c':
            goOn = scanChars(spec);
            break;
        case 's':
            goOn = scanWord(spec);
            break;
        case '[':
            goOn = scanSet(spec);
            break;
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            goOn = scanInteger(spec);
            break;
        case 'e':
        case 'f':
        case 'g':
        case 'E':
        case 'G':
            goOn = scanFloat(spec);
            break;
        case 'n':
            // Does not go through converted, so it neither raises the count nor ends the scan at
            // the end of the input.
            storeCount(spec);
            goOn = true;
            break;
        default:
            // No conversion: the character itself must follow ("%%" matches '%').
            goOn = matchLiteral(spec.conversion);
            break;
        }
        if (!goOn)
            return m_result;
    }
}

// The parts are taken in a fixed order: '*', width, then at most one size letter. A width of 0 is
// the same as none.
Spec Scanner::parseSpec() {
    Spec spec;
    if (*m_format == '*') {
        spec.assign = false;
        ++m_format;
    }
    while (drovan_isdigit(*m_format)) {
        size_t digit = *m_format++ - '0';
        // A width past any input length means the same as a huge one.
        spec.width = spec.width > (kNoLimit - digit) / 10 ? kNoLimit : spec.width * 10 + digit;
    }
    if (*m_format == 'h' || *m_format == 'l') {
        spec.size = *m_format == 'h' ? Size::Short : Size::Long;
        ++m_format;
    }
    spec.conversion = *m_format;
    // The terminating NUL is not stepped over, so the format position never leaves the string.
    if (spec.conversion)
        ++m_format;
    return spec;
}

// Skips no white space first. A mismatch leaves the input character in place and returns the
// count, so "x" under "a" gives 0, while empty input gives -1.
bool Scanner::matchLiteral(Byte c) {
    if (atEnd())
        return stop(inputEnded());
    if (*m_in != c)
        return stop(m_count);
    ++m_in;
    return true;
}

// Takes exactly the width, or one character, white space included, and adds no NUL to the stored
// text.
bool Scanner::scanChars(const Spec& spec) {
    size_t length = spec.width ? spec.width : 1;
    // The whole length is checked before anything is stored: "%3c" on "ab" finds the NUL at index
    // 2 and leaves the target untouched. The copy below relies on this.
    for (size_t i = 0; i < length; ++i) {
        if (!m_in[i])
            return stop(inputEnded());
    }
    if (spec.assign)
        std::memcpy(va_arg(*m_args, char*), m_in, length);
    m_in += length;
    return converted(spec);
}

bool Scanner::scanWord(const Spec& spec) {
    skipSpace();
    if (atEnd())
        return stop(inputEnded());
    const Byte* word = m_in;
    // "%3s" on "abcdef" stores "abc" and leaves the input at 'd' for the next directive.
    for (size_t left = limit(spec); left && *m_in && !endsWord(*m_in); --left)
        ++m_in;
    return storeText(spec, word);
}

// Builds a membership table from the format, then takes the longest run of input that fits it.
// Leading white space is not skipped.
bool Scanner::scanSet(const Spec& spec) {
    bool members[256] = {};
    bool inverted = *m_format == '^';
    if (inverted)
        ++m_format;
    // A ']' in first place, also right after '^', is a member and does not close the set.
    for (bool first = true; *m_format; first = false) {
        Byte c = *m_format;
        if (c == ']' && !first) {
            ++m_format;
            break;
        }
        // A '-' forms a range only when the character after it is greater than c: "[a-d]" takes a,
        // b and c, while "[a-]" takes 'a' and '-' singly. At the end of the format upper is 0, so
        // no range forms.
        Byte upper = m_format[1] == '-' ? m_format[2] : 0;
        if (upper > c) {
            // The upper end is taken up by the range but is not part of it.
            for (unsigned member = c; member < upper; ++member)
                members[member] = true;
            m_format += 3;
        } else {
            members[c] = true;
            ++m_format;
        }
    }

    if (atEnd())
        return stop(inputEnded());
    const Byte* taken = m_in;
    // For an inverted set the loop runs over non-members. The NUL needs its own test, since it
    // would count as one of them.
    for (size_t left = limit(spec); left && *m_in && members[*m_in] != inverted; --left)
        ++m_in;
    if (m_in == taken)
        return stop(m_count);
    return storeText(spec, taken);
}

bool Scanner::scanInteger(const Spec& spec) {
    skipSpace();
    if (atEnd())
        return stop(inputEnded());
    // At least 1 here, so one sign or leading zero can be taken without testing it.
    size_t left = limit(spec);
    unsigned base = spec.conversion == 'd' || spec.conversion == 'u' || spec.conversion == 'i' ? 10
                    : spec.conversion == 'o'                                                   ? 8
                                                                                               : 16;
    bool negative = false;
    bool sawDigit = false;
    // Only %i reads a prefix, and only without a sign: "0x1f" gives 31, "017" gives 15, and "08"
    // stays decimal and gives 8.
    if (spec.conversion == 'i' && *m_in == '0') {
        // The leading '0' is itself a digit of the value, whatever base it selects.
        ++m_in;
        --left;
        sawDigit = true;
        if (left && (*m_in == 'x' || *m_in == 'X')) {
            base = 16;
            ++m_in;
            --left;
        } else if (left && *m_in >= '0' && *m_in <= '7') {
            base = 8;
        }
    } else if (*m_in == '+') {
        ++m_in;
        --left;
    } else if (*m_in == '-' && base == 10) {
        negative = true;
        ++m_in;
        --left;
    }

    // Unsigned arithmetic: an overlong number wraps instead of overflowing.
    unsigned long value = 0;
    // digitValue yields 36 for the NUL and for other non-digits, which is above every base, so the
    // loop also stops at the end of the input.
    for (unsigned digit; left && (digit = digitValue(*m_in)) < base; --left) {
        value = value * base + digit;
        ++m_in;
        sawDigit = true;
    }
    if (!sawDigit)
        return stop(m_count);
    // Negation wraps too, and the narrowing below keeps the low bits, so "-5" arrives as -5 in
    // each size.
    if (negative)
        value = 0 - value;
    if (spec.assign) {
        switch (spec.size) {
        case Size::Short:
            *va_arg(*m_args, short*) = static_cast<short>(value);
            break;
        case Size::Long:
            *va_arg(*m_args, long*) = static_cast<long>(value);
            break;
        case Size::Default:
            *va_arg(*m_args, int*) = static_cast<int>(value);
            break;
        }
    }
    return converted(spec);
}

bool Scanner::scanFloat(const Spec& spec) {
    skipSpace();
    if (atEnd())
        return stop(inputEnded());
    size_t left = limit(spec);
    auto take = [&] {
        ++m_in;
        --left;
    };
    auto nextIsDigit = [&] { return left && drovan_isdigit(*m_in); };

    bool negative = false;
    if (*m_in == '+' || *m_in == '-') {
        negative = *m_in == '-';
        take();
    }
    double value = 0;
    bool sawDigit = false;
    for (; nextIsDigit(); take()) {
        value = value * 10 + (*m_in - '0');
        sawDigit = true;
    }
    if (left && *m_in == '.') {
        take();
        // Input that ends right after the point fails the field: "3." stores nothing, while "3. "
        // stores 3.
        if (atEnd())
            return stop(inputEnded());
        // Each digit counts a tenth of the one before: "2.75" grows from 2 to 2.7 to 2.75.
        double weight = 1;
        for (; nextIsDigit(); take()) {
            weight /= 10;
            value += (*m_in - '0') * weight;
            sawDigit = true;
        }
    }
    if (!sawDigit)
        return stop(m_count);

    if (left && (*m_in == 'e' || *m_in == 'E')) {
        take();
        if (atEnd())
            return stop(inputEnded());
        bool shrink = false;
        if (left && (*m_in == '+' || *m_in == '-')) {
            shrink = *m_in == '-';
            take();
            if (atEnd())
                return stop(inputEnded());
        }
        // Once the 'e' is taken, digits must follow: "5em" ends the scan and stores nothing.
        if (!nextIsDigit())
            return stop(m_count);
        // Past a few hundred steps the value is 0 or infinite anyway: saturate the count.
        constexpr unsigned long kExponentCap = 100000;
        unsigned long exponent = 0;
        for (; nextIsDigit(); take())
            exponent = exponent >= kExponentCap ? kExponentCap : exponent * 10 + (*m_in - '0');
        // Scales by one power of ten per step, so "15e2" goes 150, 1500. Stopping at 0 or infinity
        // keeps a huge exponent from costing many steps.
        for (unsigned long i = 0; i < exponent && value != 0 && !std::isinf(value); ++i)
            value = shrink ? value / 10 : value * 10;
    }
    if (negative)
        value = -value;
    if (spec.assign) {
        if (spec.size == Size::Long)
            *va_arg(*m_args, double*) = value;
        else
            *va_arg(*m_args, float*) = static_cast<float>(value);
    }
    return converted(spec);
}

// Counts the bytes consumed so far, skipped white space included.
void Scanner::storeCount(const Spec& spec) {
    if (spec.assign)
        *va_arg(*m_args, int*) = static_cast<int>(m_in - m_start);
}

} // namespace

extern "C" int QMR_vsscanf(const char* input, const char* format, va_list args) {
    if (!input || !format)
        return -1;
    // The scan advances a copy, so the caller's list is not moved. A local va_list also has the
    // type that &own needs, whereas a parameter may have decayed to a pointer.
    va_list own;
    va_copy(own, args);
    int result = Scanner(input, format, &own).run();
    va_end(own);
    return result;
}

extern "C" void QMR_usleep(int count) {
    // The division drops the remainder: 250 becomes 2, and 99 becomes 0 and makes no call.
    int hundredths = count / 100;
    if (hundredths > 0)
        __drovan__delay100(hundredths);
}

extern "C" void* QMR_memmove(void* destination, const void* source, size_t count) {
    // With a count of 0 the pointers are not passed on, so they may be null.
    if (count)
        std::memmove(destination, source, count);
    return destination;
}
