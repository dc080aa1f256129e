#pragma once
// Stand-in: the four side lengths and their comparison, as the style records use them.
// LengthBox: one length per side, in the order left, right, top, bottom.

#include "core/graphics/Length.h"

namespace Tessaron {

struct LengthBox {
    constexpr LengthBox() = default;
    constexpr explicit LengthBox(Length all) : left(all), right(all), top(all), bottom(all) {}
    constexpr LengthBox(Length l, Length r, Length t, Length b)
        : left(l), right(r), top(t), bottom(b) {}

    Length left;
    Length right;
    Length top;
    Length bottom;

    // The four words at once: a box is compared as a whole, without a branch per side.
    friend constexpr bool operator==(const LengthBox& a, const LengthBox& b) {
        return !((a.left.word() ^ b.left.word()) | (a.right.word() ^ b.right.word()) |
                 (a.top.word() ^ b.top.word()) | (a.bottom.word() ^ b.bottom.word()));
    }
};

} // namespace Tessaron
