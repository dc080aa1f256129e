/*
 * Conversions and number representation for script values, chosen by the tag bits of the word.
 * Cells forward each conversion to their own virtual method, while immediates are answered from
 * the word alone. jsNumber picks between an immediate and a heap cell, and the two integer
 * conversions share one modulo step.
 */
#include "qvl/JSValue.h"

#include "qvl/ExecState.h"
#include "qvl/JSCell.h"
#include "qvl/JSString.h"
#include "qvl/UString.h"

#include <cmath>

namespace Qvl {

double nonInlineNaN() {
    return std::numeric_limits<double>::quiet_NaN();
}

// The integer part of d modulo 2^32, in [0, 2^32).
static double wrapToUInt32Range(double d) {
    if (!std::isfinite(d))
        return 0;
    // fmod keeps the sign of d, so -1 stays -1 here and becomes 4294967295 once 2^32 is added
    // below.
    double wrapped = std::fmod(std::trunc(d), 4294967296.0);
    if (wrapped < 0)
        wrapped += 4294967296.0;
    return wrapped;
}

uint32_t toUInt32SlowCase(double d, bool& ok) {
    uint32_t result = static_cast<uint32_t>(wrapToUInt32Range(d));
    ok = result == d;
    return result;
}

int32_t toInt32SlowCase(double d, bool& ok) {
    uint32_t bits = static_cast<uint32_t>(wrapToUInt32Range(d));
    int32_t result = static_cast<int32_t>(bits);
    // For 4294967295.0 the bits read as -1, so ok is false. NaN gives 0, which does not equal NaN.
    ok = result == d;
    return result;
}

JSValue jsNumberCell(ExecState* exec, double d) {
    return new (exec) JSNumberCell(exec, d);
}

JSValue jsNumber(ExecState* exec, double d) {
    // The range test comes before the cast, which is undefined for doubles an int32_t cannot hold.
    // NaN fails both comparisons and gets a cell.
    if (d >= JSValue::minImmediateInt && d <= JSValue::maxImmediateInt) {
        int32_t i = static_cast<int32_t>(d);
        if (i == d && (i || !std::signbit(d)))
            return JSValue::immediateInt(i);
    }
    return jsNumberCell(exec, d);
}

double JSValue::uncheckedGetNumber() const {
    return isImmediateInt() ? immediateIntValue() : static_cast<JSNumberCell*>(asCell())->value();
}

bool JSValue::toBoolean(ExecState* exec) const {
    if (isCell())
        return asCell()->toBoolean(exec);
    if (isImmediateInt())
        return immediateIntValue();
    return m_word == trueWord;
}

double JSValue::toNumber(ExecState* exec) const {
    if (isImmediateInt())
        return immediateIntValue();
    if (isCell())
        return asCell()->toNumber(exec);
    if (isUndefined() || isEmpty())
        return nonInlineNaN();
    // Only null, false and true are left: 0x2 and 0x6 shift to 0, and 0x16 shifts to 1.
    return static_cast<double>(m_word >> 4);
}

UString JSValue::toString(ExecState* exec) const {
    if (isCell())
        return asCell()->toString(exec);
    if (isImmediateInt())
        return numberToUString(immediateIntValue());
    switch (m_word) {
    case nullWord:
        return "null";
    case trueWord:
        return "true";
    case falseWord:
        return "false";
    default:
        return "undefined";
    }
}

JSObject* JSValue::toObject(ExecState* exec) const {
    return isCell() ? asCell()->toObject(exec) : nullptr;
}

JSValue JSValue::toPrimitive(ExecState* exec, PreferredPrimitiveType preferred) const {
    return isCell() ? asCell()->toPrimitive(exec, preferred) : *this;
}

} // namespace Qvl
