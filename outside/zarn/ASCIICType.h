#pragma once
// Stand-in: the template library's ASCII character classes and case mapping, kept whole.
// ASCII character classes and case mapping for any character type (char, unsigned char, 16-bit
// units, code points). Only the 128 ASCII values are ever classified or mapped: every other
// value, negative chars included, is no member of any class and maps to itself, whatever the
// locale says.

#include <cstddef>

namespace Zarn {

template <typename CharType> constexpr bool isASCIIDigit(CharType c) {
    return c >= '0' && c <= '9';
}

template <typename CharType> constexpr bool isASCIIUpper(CharType c) {
    return c >= 'A' && c <= 'Z';
}

template <typename CharType> constexpr bool isASCIILower(CharType c) {
    return c >= 'a' && c <= 'z';
}

// Upper and lower case letters differ in bit 5 alone.
template <typename CharType> constexpr bool isASCIIAlpha(CharType c) {
    return isASCIILower(c | 0x20);
}

template <typename CharType> constexpr bool isASCIIAlphanumeric(CharType c) {
    return isASCIIDigit(c) || isASCIIAlpha(c);
}

// Space, tab, line feed, vertical tab, form feed and carriage return.
template <typename CharType> constexpr bool isASCIISpace(CharType c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <typename CharType> constexpr CharType toASCIILower(CharType c) {
    return isASCIIUpper(c) ? static_cast<CharType>(c | 0x20) : c;
}

template <typename CharType> constexpr CharType toASCIIUpper(CharType c) {
    return isASCIILower(c) ? static_cast<CharType>(c & ~0x20) : c;
}

// Whether the first `length` characters of a and b are equal once ASCII letters are taken in
// lower case; every other character must be the same.
template <typename CharType>
constexpr bool equalIgnoringASCIICase(const CharType* a, const CharType* b, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (toASCIILower(a[i]) != toASCIILower(b[i]))
            return false;
    }
    return true;
}

// The value of a hexadecimal digit of either case, or -1 for any other character.
template <typename CharType> constexpr int hexDigitValue(CharType c) {
    if (isASCIIDigit(c))
        return c - '0';
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        return (c | 0x20) - 'a' + 10;
    return -1;
}

} // namespace Zarn

using Zarn::equalIgnoringASCIICase;
using Zarn::hexDigitValue;
using Zarn::isASCIIAlpha;
using Zarn::isASCIIAlphanumeric;
using Zarn::isASCIIDigit;
using Zarn::isASCIILower;
using Zarn::isASCIISpace;
using Zarn::isASCIIUpper;
using Zarn::toASCIILower;
using Zarn::toASCIIUpper;
