/*
 * Resolves lengths against a maximum and interpolates between them. Percentages are stored as
 * integers multiplied by percentScale, and toStoredValue brings computed values back into the
 * stored range.
 */
#include "core/graphics/Length.h"

#include <cmath>

namespace Tessaron {

namespace {

// Truncates toward zero into the value range; NaN becomes 0 rather than an undefined cast.
int32_t toStoredValue(double value) {
    if (std::isnan(value))
        return 0;
    // The limits are tested before the cast, since converting an out-of-range double is undefined.
    if (value >= Length::maxValue)
        return Length::maxValue;
    if (value <= Length::minValue)
        return Length::minValue;
    return static_cast<int32_t>(value);
}

} // namespace

Length Length::fromPercent(double percent) {
    return Length(toStoredValue(percent * percentScale), Percent);
}

float Length::calcFloatValue(float maximum) const {
    switch (type()) {
    case Fixed:
        return static_cast<float>(value());
    case Percent:
        return static_cast<float>(maximum * (static_cast<double>(value()) / percentScale) / 100);
    case Auto:
        return maximum;
    default:
        // Other types give -1 here but 0 in calcValue.
        return -1;
    }
}

int Length::calcValue(int maximum) const {
    switch (type()) {
    case Auto:
        return maximum;
    case Percent:
        return percentOf(maximum, value());
    case Fixed:
        return value();
    default:
        return 0;
    }
}

Length Length::blend(const Length& from, double progress) const {
    // Two non-zero lengths of different types cannot be mixed, so the target is returned whatever
    // the progress.
    if ((!from.isZero() && !isZero() && from.type() != type()) || (from.isZero() && isZero()))
        return *this;

    // A zero end takes the other's type: from fixed 0 to 50%, progress 0.5 gives 25%.
    LengthType resultType = isZero() ? from.type() : type();
    double fromValue = from.isZero() ? 0 : from.value();
    double toValue = isZero() ? 0 : value();
    if (resultType == Percent) {
        double fromPercent = fromValue / percentScale;
        double toPercent = toValue / percentScale;
        return Length(
            toStoredValue((fromPercent + (toPercent - fromPercent) * progress) * percentScale),
            Percent);
    }
    return Length(toStoredValue(fromValue + (toValue - fromValue) * progress), resultType);
}

} // namespace Tessaron
