/*
 * Implements the conversions of string and number cells and the two routines beneath them that
 * turn doubles into script text and back. The cell methods are thin: strings go through
 * stringToNumber, numbers through numberToUString. stringToNumber trims and narrows the text, then
 * hands it to the hexadecimal reader or to the decimal parser, and answers NaN for whatever
 * neither accepts.
 */
#include "qvl/JSString.h"

#include "qvl/ExecState.h"
#include "qvl/JSObject.h"
#include "zarn/ASCIICType.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Qvl {

JSString::JSString(ExecState* exec, const UString& value)
    : JSCell(exec->globalData().stringStructure()), m_value(value) {}

JSValue JSString::toPrimitive(ExecState*, PreferredPrimitiveType) const {
    return this;
}

// The result tells whether the primitive is a number, not whether the call succeeded: number is
// filled in either way, while value keeps the string for callers that need the text.
bool JSString::getPrimitiveNumber(ExecState*, double& number, JSValue& value) {
    value = this;
    number = stringToNumber(m_value);
    return false;
}

bool JSString::toBoolean(ExecState*) const {
    // Only the length counts, so "0" and "false" are both true.
    return !m_value.isEmpty();
}

double JSString::toNumber(ExecState*) const {
    return stringToNumber(m_value);
}

UString JSString::toString(ExecState*) const {
    return m_value;
}

// There are no wrapper objects for primitives here.
JSObject* JSString::toObject(ExecState*) const {
    // Callers have to be ready for null.
    return nullptr;
}

UString JSString::toThisString(ExecState*) const {
    return m_value;
}

bool JSString::getOwnPropertySlot(ExecState* exec, const Identifier& propertyName,
                                  PropertySlot& slot) {
    if (propertyName == exec->globalData().propertyNames().length) {
        slot.setValue(jsNumber(exec, m_value.size()));
        return true;
    }
    // A miss still resets the slot to undefined, unlike the index overload below, which leaves it
    // untouched.
    slot.setUndefined();
    return false;
}

bool JSString::getOwnPropertySlot(ExecState* exec, unsigned index, PropertySlot& slot) {
    // Comparing as unsigned keeps huge indices out, and any index that passes fits the int that
    // substr takes. The result is a string of one code unit.
    if (index < unsigned(m_value.size())) {
        slot.setValue(jsString(exec, m_value.substr(static_cast<int>(index), 1)));
        return true;
    }
    return false;
}

JSNumberCell::JSNumberCell(ExecState* exec, double value)
    : JSCell(exec->globalData().numberStructure()), m_value(value) {}

bool JSNumberCell::getUInt32(uint32_t& result) const {
    // Written as a negated range test so that NaN fails too; converting an out-of-range double to
    // an integer would be undefined.
    if (!(m_value >= 0 && m_value < 4294967296.0))
        return false;
    result = static_cast<uint32_t>(m_value);
    // Fractions are refused, but only after result was written: 3.5 leaves 3 there and returns
    // false. Negative zero passes as 0.
    return result == m_value;
}

bool JSNumberCell::getTruncatedInt32(int32_t& result) const {
    // The fraction is dropped toward zero, so -3.7 gives -3. Out of range or NaN, result stays
    // unwritten.
    if (!(m_value >= -2147483648.0 && m_value < 2147483648.0))
        return false;
    result = static_cast<int32_t>(m_value);
    return true;
}

bool JSNumberCell::getTruncatedUInt32(uint32_t& result) const {
    if (!(m_value >= 0 && m_value < 4294967296.0))
        return false;
    result = static_cast<uint32_t>(m_value);
    return true;
}

JSValue JSNumberCell::toPrimitive(ExecState*, PreferredPrimitiveType) const {
    return this;
}

bool JSNumberCell::getPrimitiveNumber(ExecState*, double& number, JSValue& value) {
    number = m_value;
    value = this;
    return true;
}

bool JSNumberCell::toBoolean(ExecState*) const {
    // The self-comparison fails only for NaN, which is false just like both zeros.
    return m_value == m_value && m_value != 0;
}

double JSNumberCell::toNumber(ExecState*) const {
    return m_value;
}

UString JSNumberCell::toString(ExecState*) const {
    return numberToUString(m_value);
}

JSObject* JSNumberCell::toObject(ExecState*) const {
    return nullptr;
}

JSString* jsString(ExecState* exec, const UString& s) {
    return new (exec) JSString(exec, s);
}

JSString* jsString(ExecState* exec, const char* s) {
    return new (exec) JSString(exec, UString(s));
}

UString numberToUString(double d) {
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d < 0 ? "-Infinity" : "Infinity";
    // Also catches negative zero, whose sign is dropped.
    if (d == 0)
        return "0";
    // The shortest digits that read back as d, and the decimal exponent n with
    // d = 0.digits * 10^n.
    char buffer[64];
    // The shortest scientific form of a double takes well under 64 characters, so the call cannot
    // run out of room.
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(d), std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    size_t e = text.find('e');
    // Joins the digit before the point with those after it. 123.45 arrives as "1.2345e+02" and
    // gives digits 12345, k = 5 and n = 3, which the second branch below prints as 123.45. Without
    // a fraction, as in "1e+21", e is 1 and the single digit stands alone.
    std::string digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : std::string());
    int k = static_cast<int>(digits.size());
    int n = std::atoi(text.c_str() + e + 1) + 1;
    std::string out = d < 0 ? "-" : "";
    // Appended piece by piece: GCC 12's release build takes `"." + text` for an overlapping copy.
    if (k <= n && n <= 21) {
        // 1200 has digits 12 and n = 4, so two zeros follow.
        out += digits;
        out.append(size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out.append(digits, 0, size_t(n));
        out += '.';
        out.append(digits, size_t(n));
    } else if (-6 < n && n <= 0) {
        // 0.000001 has n = -5 and gets five zeros after the point; 1e-7 has n = -6 and falls to
        // the exponent form.
        out += "0.";
        out.append(size_t(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += n - 1 >= 0 ? "e+" : "e-";
        out += std::to_string(std::abs(n - 1));
    }
    return UString(out.c_str());
}

namespace {

// The digits after "0x", rounded once to the nearest double (ties to even): the first sixteen
// significant digits are held exactly, every later digit only scales the value and tells
// whether anything below them was non-zero.
double hexTextToNumber(const char* digits, size_t length) {
    uint64_t significand = 0;
    int significantDigits = 0;
    bool sticky = false;
    int64_t droppedDigits = 0;
    for (size_t i = 0; i < length; ++i) {
        char c = digits[i];
        int digit = hexDigitValue(c);
        if (digit < 0)
            return nonInlineNaN();
        if (significantDigits < 16) {
            // Leading zeros leave the significand at 0 and are not counted, so they use up none of
            // the sixteen places.
            significand = significand << 4 | static_cast<uint64_t>(digit);
            if (significand)
                ++significantDigits;
        } else {
            // Decides ties: 1000000000000080 lies halfway between two doubles and would round down
            // to even, but a non-zero digit after it must round up.
            sticky |= digit != 0;
            ++droppedDigits;
        }
    }
    // With dropped digits the significand holds at least 61 bits, so its lowest bit lies below
    // the rounding bit of a double and can carry the dropped ones into the one conversion.
    if (sticky)
        significand |= 1;
    // Past 2^1024 anyway; keeps the exponent an int.
    int exponent = static_cast<int>(std::min<int64_t>(droppedDigits, 512) * 4);
    return std::ldexp(static_cast<double>(significand), exponent);
}

} // namespace

double stringToNumber(const UString& s) {
    auto isSpace = [](UChar c) {
        return c == ' ' || (c >= 0x9 && c <= 0xD) || c == 0xA0 || c == 0xFEFF || c == 0x2028 ||
               c == 0x2029 || (c >= 0x2000 && c <= 0x200A) || c == 0x1680 || c == 0x202F ||
               c == 0x205F || c == 0x3000;
    };
    const UChar* data = s.data();
    int begin = 0;
    int end = s.size();
    while (begin < end && isSpace(data[begin]))
        ++begin;
    while (end > begin && isSpace(data[end - 1]))
        --end;
    // Empty or all-space text is 0, not NaN; past this point text has at least one character.
    if (begin == end)
        return 0;
    std::string text;
    for (int i = begin; i < end; ++i) {
        if (data[i] > 0x7F)
            return nonInlineNaN();
        text += static_cast<char>(data[i]);
    }
    // A bare "0x" or a signed "-0x10" does not get in here and is refused by the character filter
    // below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return hexTextToNumber(text.c_str() + 2, text.size() - 2);
    bool negative = text[0] == '-';
    size_t start = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (text.compare(start, std::string::npos, "Infinity") == 0)
        return negative ? -INFINITY : INFINITY;
    // Only unsigned decimal literals after the one sign: digits, a point, an exponent whose
    // sign follows its letter at once.
    for (size_t i = start; i < text.size(); ++i) {
        char c = text[i];
        // A sign right after the first one is refused. from_chars takes a minus itself, so "--5"
        // would otherwise come out as 5. The filter also keeps out words such as "inf" and "nan",
        // which from_chars accepts.
        bool exponentSign =
            (c == '+' || c == '-') && i > start && (text[i - 1] == 'e' || text[i - 1] == 'E');
        if (!(isASCIIDigit(c) || c == '.' || c == 'e' || c == 'E' || exponentSign))
            return nonInlineNaN();
    }
    const char* first = text.c_str() + start;
    const char* last = text.c_str() + text.size();
    double value;
    auto result = std::from_chars(first, last, value);
    // Text left over, as in "1e" or "1.2.3", is NaN. The error code is needed too: for a lone "+"
    // the range is empty, so ptr equals last although nothing was read.
    if (result.ptr != last ||
        (result.ec != std::errc() && result.ec != std::errc::result_out_of_range))
        return nonInlineNaN();
    // from_chars leaves value unset when out of range; strtod supplies infinity for "1e400" and 0
    // for "1e-400".
    if (result.ec == std::errc::result_out_of_range)
        value = std::strtod(first, nullptr);
    // Negating last keeps the sign of zero, so "-0" gives negative zero.
    return negative ? -value : value;
}

} // namespace Qvl
