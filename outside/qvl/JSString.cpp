#include "qvl/JSString.h"

#include "qvl/ExecState.h"
#include "qvl/JSObject.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Qvl {

JSString::JSString(ExecState* exec, const UString& value)
    : JSCell(exec->globalData().stringStructure()), m_value(value) {}

JSValue JSString::toPrimitive(ExecState*, PreferredPrimitiveType) const {
    return this;
}

bool JSString::getPrimitiveNumber(ExecState*, double& number, JSValue& value) {
    value = this;
    number = stringToNumber(m_value);
    return false;
}

bool JSString::toBoolean(ExecState*) const {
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
    slot.setUndefined();
    return false;
}

bool JSString::getOwnPropertySlot(ExecState* exec, unsigned index, PropertySlot& slot) {
    if (index < unsigned(m_value.size())) {
        slot.setValue(jsString(exec, m_value.substr(static_cast<int>(index), 1)));
        return true;
    }
    return false;
}

JSNumberCell::JSNumberCell(ExecState* exec, double value)
    : JSCell(exec->globalData().numberStructure()), m_value(value) {}

bool JSNumberCell::getUInt32(uint32_t& result) const {
    if (!(m_value >= 0 && m_value < 4294967296.0))
        return false;
    result = static_cast<uint32_t>(m_value);
    return result == m_value;
}

bool JSNumberCell::getTruncatedInt32(int32_t& result) const {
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
    if (d == 0)
        return "0";
    // The shortest digits that read back as d, and the decimal exponent n with
    // d = 0.digits * 10^n.
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(d), std::chars_format::scientific);
    std::string text(buffer, result.ptr);
    size_t e = text.find('e');
    std::string digits = text.substr(0, 1) + (e > 2 ? text.substr(2, e - 2) : std::string());
    int k = static_cast<int>(digits.size());
    int n = std::atoi(text.c_str() + e + 1) + 1;
    std::string out = d < 0 ? "-" : "";
    if (k <= n && n <= 21) {
        out += digits + std::string(size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, size_t(n)) + "." + digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        out += "0." + std::string(size_t(-n), '0') + digits;
    } else {
        out += digits.substr(0, 1);
        if (k > 1)
            out += "." + digits.substr(1);
        out += n - 1 >= 0 ? "e+" : "e-";
        out += std::to_string(std::abs(n - 1));
    }
    return UString(out.c_str());
}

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
    if (begin == end)
        return 0;
    std::string text;
    for (int i = begin; i < end; ++i) {
        if (data[i] > 0x7F)
            return nonInlineNaN();
        text += static_cast<char>(data[i]);
    }
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        double value = 0;
        for (size_t i = 2; i < text.size(); ++i) {
            char c = text[i];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0)
                return nonInlineNaN();
            value = value * 16 + digit;
        }
        return value;
    }
    size_t start = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (text.compare(start, std::string::npos, "Infinity") == 0)
        return text[0] == '-' ? -INFINITY : INFINITY;
    // Only decimal literals: digits, one point, an exponent.
    for (size_t i = start; i < text.size(); ++i) {
        char c = text[i];
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return nonInlineNaN();
    }
    const char* first = text.c_str() + (text[0] == '+' ? 1 : 0);
    double value;
    auto result = std::from_chars(first, text.c_str() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.c_str() + text.size()) {
        if (result.ec == std::errc::result_out_of_range && result.ptr == text.c_str() + text.size())
            return std::strtod(text.c_str(), nullptr);
        return nonInlineNaN();
    }
    return value;
}

} // namespace Qvl
