/*
 * Reference-counted marquee values, made by create() with the defaults below or by copy() from an
 * existing record, and compared field by field.
 */
#pragma once
// Stand-in: the marquee record; kept whole.
// The marquee values of a style: the step (increment), milliseconds per step (speed), the loop
// count (-1 for ever), the behaviour and the direction.

#include "core/graphics/Length.h"
#include "zarn/FastMalloc.h"
#include "zarn/PassRefPtr.h"
#include "zarn/RefCounted.h"

#include <cstdint>

namespace Tessaron {

enum EMarqueeBehavior {
    MarqueeNone = 0,
    MarqueeScroll = 1,
    MarqueeSlide = 2,
    MarqueeAlternate = 3
};
// Opposite directions are negations of each other, as with left at 1 and right at -1; MarqueeAuto
// is 0 and so its own opposite.
enum EMarqueeDirection {
    MarqueeAuto = 0,
    MarqueeLeft = 1,
    MarqueeRight = -1,
    MarqueeUp = 2,
    MarqueeDown = -2,
    MarqueeForward = 3,
    MarqueeBackward = -3
};

class StyleMarqueeData : public RefCounted<StyleMarqueeData>, public Zarn::FastAllocBase {
public:
    static PassRefPtr<StyleMarqueeData> create() { return adoptRef(new StyleMarqueeData); }
    PassRefPtr<StyleMarqueeData> copy() const { return adoptRef(new StyleMarqueeData(*this)); }

    bool operator==(const StyleMarqueeData& o) const {
        return increment == o.increment && speed == o.speed && loops == o.loops &&
               behavior == o.behavior && direction == o.direction;
    }
    bool operator!=(const StyleMarqueeData& o) const { return !(*this == o); }

    EMarqueeDirection marqueeDirection() const { return static_cast<EMarqueeDirection>(direction); }

    Length increment = Length(6, Fixed);
    int speed = 85;
    int loops = -1;
    uint8_t behavior : 2 = MarqueeScroll;
    // Signed because the enumerators run from -3 to 3. Three bits hold -4 to 3, so MarqueeDown
    // (-2) survives both storage and the cast in marqueeDirection().
    int8_t direction : 3 = MarqueeAuto;

private:
    StyleMarqueeData() = default;
    // RefCounted is default-constructed, so the copy does not take over the count of a source that
    // has holders of its own.
    StyleMarqueeData(const StyleMarqueeData& o)
        : RefCounted<StyleMarqueeData>(), Zarn::FastAllocBase(), increment(o.increment),
          speed(o.speed), loops(o.loops), behavior(o.behavior), direction(o.direction) {}
};

} // namespace Tessaron
