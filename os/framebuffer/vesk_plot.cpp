#include "framebuffer/vesk_plot.h"

#include "framebuffer/vesk.h"

#include <stdint.h>

namespace {

int regionOf(const vesk_bbox_t& clip, int x, int y) {
    int region = 0;
    if (x < clip.x0)
        region |= POINT_LEFTOF_REGION;
    if (x >= clip.x1)
        region |= POINT_RIGHTOF_REGION;
    if (y < clip.y0)
        region |= POINT_ABOVE_REGION;
    if (y >= clip.y1)
        region |= POINT_BELOW_REGION;
    return region;
}

int clamp(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}

/* a * b / c with C's truncation toward zero, for differences of two ints (magnitudes below
 * 2^32): the magnitude of the product fits an unsigned 64-bit word, where a signed int
 * product would overflow. */
int64_t mulDiv(int64_t a, int64_t b, int64_t c) {
    const bool negative = ((a < 0) != (b < 0)) != (c < 0);
    const uint64_t magnitude =
        (uint64_t(a < 0 ? -a : a) * uint64_t(b < 0 ? -b : b)) / uint64_t(c < 0 ? -c : c);
    return negative ? -int64_t(magnitude) : int64_t(magnitude);
}

/* Where the line from (from, fromOther) to (to, toOther) crosses the value `at` on the other
 * axis, truncated toward `from`. `at` lies between fromOther and toOther, so the result lies
 * between from and to and fits an int. */
int crossing(int from, int fromOther, int to, int toOther, int64_t at) {
    return int(from + mulDiv(at - fromOther, int64_t(to) - from, int64_t(toOther) - fromOther));
}

} // namespace

extern "C" {

bool vesk_plot_clip(const vesk_bbox_t* clip, vesk_bbox_t* rect) {
    if (!clip || !rect)
        return false;
    if (rect->x1 < rect->x0) {
        const int x = rect->x0;
        rect->x0 = rect->x1;
        rect->x1 = x;
    }
    if (rect->y1 < rect->y0) {
        const int y = rect->y0;
        rect->y0 = rect->y1;
        rect->y1 = y;
    }
    if (regionOf(*clip, rect->x0, rect->y0) & regionOf(*clip, rect->x1, rect->y1))
        return false;
    rect->x0 = clamp(rect->x0, clip->x0, clip->x1);
    rect->x1 = clamp(rect->x1, clip->x0, clip->x1);
    rect->y0 = clamp(rect->y0, clip->y0, clip->y1);
    rect->y1 = clamp(rect->y1, clip->y0, clip->y1);
    return true;
}

bool vesk_plot_clip_ctx(const vesk_t* vesk, vesk_bbox_t* rect) {
    return vesk && vesk_plot_clip(&vesk->clip, rect);
}

/* Region-code clipping. Each step moves an outside end point onto the boundary of the first
 * region bit it has (the other end point lacks it). The crossing is computed on the line as
 * given, not from end points moved before: reusing truncated points lets the error grow to
 * almost two pixels and can refuse a line that crosses a corner of the box.
 *
 * A point moved for a given bit always lands on the same spot, and the second point moves
 * only once the first is inside, so a run that ends takes at most four moves per point; the
 * bound turns any run beyond that, which could only be a cycle, into a refusal. */
bool vesk_plot_clip_line(const vesk_bbox_t* clip, vesk_bbox_t* line) {
    if (!clip || !line)
        return false;
    const vesk_bbox_t given = *line;
    int region1 = regionOf(*clip, line->x0, line->y0);
    int region2 = regionOf(*clip, line->x1, line->y1);
    for (int moves = 0; region1 | region2; ++moves) {
        if ((region1 & region2) || moves == 8)
            return false;
        const bool first = region1 != 0;
        const int region = first ? region1 : region2;
        int x;
        int y;
        if (region & (POINT_BELOW_REGION | POINT_ABOVE_REGION)) {
            const int64_t row = region & POINT_BELOW_REGION ? int64_t(clip->y1) - 1 : clip->y0;
            y = int(row);
            x = crossing(given.x0, given.y0, given.x1, given.y1, row);
        } else {
            const int64_t column = region & POINT_RIGHTOF_REGION ? int64_t(clip->x1) - 1 : clip->x0;
            x = int(column);
            y = crossing(given.y0, given.x0, given.y1, given.x1, column);
        }
        if (first) {
            line->x0 = x;
            line->y0 = y;
            region1 = regionOf(*clip, x, y);
        } else {
            line->x1 = x;
            line->y1 = y;
            region2 = regionOf(*clip, x, y);
        }
    }
    return true;
}

bool vesk_plot_clip_line_ctx(const vesk_t* vesk, vesk_bbox_t* line) {
    return vesk && vesk_plot_clip_line(&vesk->clip, line);
}

bool vesk_plot_add_rect(const vesk_bbox_t* box1, const vesk_bbox_t* box2, vesk_bbox_t* result) {
    if (!box1 || !box2 || !result)
        return false;
    const vesk_bbox_t both = {
        box1->x0 < box2->x0 ? box1->x0 : box2->x0,
        box1->y0 < box2->y0 ? box1->y0 : box2->y0,
        box1->x1 > box2->x1 ? box1->x1 : box2->x1,
        box1->y1 > box2->y1 ? box1->y1 : box2->y1,
    };
    *result = both;
    return true;
}

bool vesk_plot_bbox_intersect(const vesk_bbox_t* box1, const vesk_bbox_t* box2) {
    if (!box1 || !box2)
        return false;
    return !(box2->x1 < box1->x0 || box2->y1 < box1->y0 || box2->x0 > box1->x1 ||
             box2->y0 > box1->y1);
}

} // extern "C"
