#pragma once
// Stand-in: the one-word script value, its tags and its conversions.
// On this 64-bit host the word is pointer-sized and keeps the tag bits: 0 is the empty value;
// bit 0 set is an integer (the word shifted right arithmetically by one, in the signed 31-bit
// range, sign-extended); low bits 10 are the other immediates (null 0x2, false 0x6, true 0x16,
// undefined 0xA); low bits 00 and not 0 point at a JSCell.

#include <cmath>
#include <cstdint>
#include <limits>

namespace Qvl {

class ExecState;
class JSCell;
class JSObject;
class UString;

enum PreferredPrimitiveType { NoPreference, PreferNumber, PreferString };

class JSValue {
public:
    static constexpr uintptr_t nullWord = 0x2;
    static constexpr uintptr_t falseWord = 0x6;
    static constexpr uintptr_t trueWord = 0x16;
    static constexpr uintptr_t undefinedWord = 0xA;
    static constexpr int32_t minImmediateInt = -(1 << 30);
    static constexpr int32_t maxImmediateInt = (1 << 30) - 1;

    // The empty value: no value at all (as a pending exception: none pending).
    constexpr JSValue() = default;
    JSValue(const JSCell* cell) : m_word(reinterpret_cast<uintptr_t>(cell)) {}

    static constexpr JSValue fromWord(uintptr_t word) { return JSValue(word, 0); }
    constexpr uintptr_t word() const { return m_word; }

    static constexpr JSValue null() { return fromWord(nullWord); }
    static constexpr JSValue undefined() { return fromWord(undefinedWord); }
    static constexpr JSValue boolean(bool b) { return fromWord(b ? trueWord : falseWord); }
    // The immediate integer; the caller checks the range (fitsImmediate).
    static constexpr JSValue immediateInt(int32_t n) {
        return fromWord(static_cast<uintptr_t>(static_cast<intptr_t>(n)) << 1 | 1);
    }
    static constexpr bool fitsImmediate(int64_t n) {
        return n >= minImmediateInt && n <= maxImmediateInt;
    }

    constexpr bool operator==(const JSValue&) const = default;
    constexpr bool isEmpty() const { return !m_word; }
    explicit constexpr operator bool() const { return m_word; }

    constexpr bool isImmediateInt() const { return m_word & 1; }
    constexpr int32_t immediateIntValue() const {
        return static_cast<int32_t>(static_cast<intptr_t>(m_word) >> 1);
    }
    constexpr bool isCell() const { return m_word && !(m_word & 3); }
    JSCell* asCell() const { return reinterpret_cast<JSCell*>(m_word); }
    constexpr bool isNull() const { return m_word == nullWord; }
    constexpr bool isUndefined() const { return m_word == undefinedWord; }
    constexpr bool isUndefinedOrNull() const { return (m_word & ~uintptr_t(8)) == nullWord; }
    constexpr bool isBoolean() const { return m_word == falseWord || m_word == trueWord; }
    constexpr bool isTrue() const { return m_word == trueWord; }
    constexpr bool isFalse() const { return m_word == falseWord; }

    bool isNumber() const;
    bool isString() const;
    bool isObject() const;
    bool isGetterSetter() const;
    JSObject* getObject() const; // null when the value is no object

    // Conversions; those that can run script leave an exception pending in the global data.
    bool toBoolean(ExecState*) const;
    double toNumber(ExecState*) const;
    UString toString(ExecState*) const;
    JSObject* toObject(ExecState*) const;
    JSValue toPrimitive(ExecState*, PreferredPrimitiveType = NoPreference) const;
    int32_t toInt32(ExecState*) const;
    uint32_t toUInt32(ExecState*) const;
    // The number a value that is known to be one holds.
    double uncheckedGetNumber() const;

    // Garbage collection: marks the cell, if any, unless it is marked already.
    void markIfNeeded() const;

private:
    constexpr JSValue(uintptr_t word, int) : m_word(word) {}

    uintptr_t m_word = 0;
};

inline constexpr JSValue jsNull() {
    return JSValue::null();
}
inline constexpr JSValue jsUndefined() {
    return JSValue::undefined();
}
inline constexpr JSValue jsBoolean(bool b) {
    return JSValue::boolean(b);
}

// Numbers: an immediate when the value is an integer of the 31-bit range (and not -0), else a
// number cell.
JSValue jsNumberCell(ExecState*, double);
JSValue jsNumber(ExecState*, double);
inline JSValue jsNumber(ExecState* exec, int32_t n) {
    return JSValue::fitsImmediate(n) ? JSValue::immediateInt(n) : jsNumberCell(exec, n);
}
inline JSValue jsNumber(ExecState* exec, uint32_t n) {
    return n <= uint32_t(JSValue::maxImmediateInt) ? JSValue::immediateInt(int32_t(n))
                                                   : jsNumberCell(exec, n);
}

// ECMAScript ToInt32 and ToUint32 of a double; ok tells whether the double was already that
// integer exactly.
int32_t toInt32SlowCase(double, bool& ok);
uint32_t toUInt32SlowCase(double, bool& ok);
inline int32_t toInt32(double d) {
    bool ok;
    return toInt32SlowCase(d, ok);
}
inline uint32_t toUInt32(double d) {
    bool ok;
    return toUInt32SlowCase(d, ok);
}

// The number undefined converts to; out of line, as the conversion calls it.
double nonInlineNaN();

} // namespace Qvl
