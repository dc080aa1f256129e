#pragma once
// Stand-in: string and number cells, with the number and text conversions they need.

#include "qvl/JSCell.h"
#include "qvl/UString.h"

namespace Qvl {

class JSString : public JSCell {
public:
    JSString(ExecState*, const UString&);

    const UString& value() const { return m_value; }

    JSValue toPrimitive(ExecState*, PreferredPrimitiveType) const override;
    bool getPrimitiveNumber(ExecState*, double& number, JSValue& value) override;
    bool toBoolean(ExecState*) const override;
    double toNumber(ExecState*) const override;
    UString toString(ExecState*) const override;
    JSObject* toObject(ExecState*) const override;
    UString toThisString(ExecState*) const override;
    JSString* toThisJSString(ExecState*) override { return this; }
    bool getOwnPropertySlot(ExecState*, const Identifier& propertyName, PropertySlot&) override;
    bool getOwnPropertySlot(ExecState*, unsigned propertyName, PropertySlot&) override;

private:
    UString m_value;
};

class JSNumberCell : public JSCell {
public:
    JSNumberCell(ExecState*, double);

    double value() const { return m_value; }

    bool getUInt32(uint32_t&) const override;
    bool getTruncatedInt32(int32_t&) const override;
    bool getTruncatedUInt32(uint32_t&) const override;
    JSValue toPrimitive(ExecState*, PreferredPrimitiveType) const override;
    bool getPrimitiveNumber(ExecState*, double& number, JSValue& value) override;
    bool toBoolean(ExecState*) const override;
    double toNumber(ExecState*) const override;
    UString toString(ExecState*) const override;
    JSObject* toObject(ExecState*) const override;
    JSValue getJSNumber() override { return this; }

private:
    double m_value;
};

JSString* jsString(ExecState*, const UString&);
JSString* jsString(ExecState*, const char*);

// The text ECMAScript gives for a number ("NaN", "-Infinity", "0.5", "1e+21", ...).
UString numberToUString(double);
// ECMAScript's string to number: whitespace around a decimal, hexadecimal or Infinity literal;
// the empty string is 0 and anything else NaN.
double stringToNumber(const UString&);

} // namespace Qvl
