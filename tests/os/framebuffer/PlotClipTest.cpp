// Plot clipping: rectangles, lines, bounding boxes and the overlap test.
#include "framebuffer/vesk.h"
#include "framebuffer/vesk_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>

// Global, where argument-dependent lookup finds them for the C struct.
bool operator==(const vesk_bbox_t& a, const vesk_bbox_t& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

std::ostream& operator<<(std::ostream& out, const vesk_bbox_t& b) {
    return out << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
}

namespace {

struct Case {
    vesk_bbox_t clip;
    vesk_bbox_t in;
    bool accepted;
    vesk_bbox_t out; // the box after the call, also when refused
};

TEST(PlotClip, RectanglesAreOrderedThenClampedToTheFarEdges) {
    const vesk_bbox_t clip = {0, 0, 100, 100};
    const Case cases[] = {
        {clip, {150, 10, 200, 20}, false, {150, 10, 200, 20}},
        {clip, {-10, -10, 50, 50}, true, {0, 0, 50, 50}},
        {clip, {50, 50, 150, 150}, true, {50, 50, 100, 100}},
        {clip, {50, 60, 10, 20}, true, {10, 20, 50, 60}},
        {clip, {250, 260, 210, 220}, false, {210, 220, 250, 260}}, // ordered, then refused
        {clip, {-5, 10, 300, 20}, true, {0, 10, 100, 20}},
        {clip, {100, 10, 120, 20}, false, {100, 10, 120, 20}}, // x1 is already outside
        {clip, {10, -20, 20, -1}, false, {10, -20, 20, -1}},
    };
    for (const Case& c : cases) {
        vesk_bbox_t rect = c.in;
        EXPECT_EQ(vesk_plot_clip(&c.clip, &rect), c.accepted) << c.in;
        EXPECT_EQ(rect, c.out) << c.in;
    }
    vesk_t vesk = {clip};
    vesk_bbox_t rect = {-10, -10, 50, 50};
    EXPECT_TRUE(vesk_plot_clip_ctx(&vesk, &rect));
    EXPECT_EQ(rect, (vesk_bbox_t{0, 0, 50, 50}));
    EXPECT_FALSE(vesk_plot_clip(nullptr, &rect));
    EXPECT_FALSE(vesk_plot_clip_ctx(nullptr, &rect));
}

TEST(PlotClip, LinesEndOnTheLastColumnAndRowInside) {
    const vesk_bbox_t clip = {0, 0, 100, 100};
    const Case cases[] = {
        {clip, {-50, 50, 150, 50}, true, {0, 50, 99, 50}},
        {clip, {10, -10, 10, -5}, false, {10, -10, 10, -5}},
        {clip, {10, 20, 30, 40}, true, {10, 20, 30, 40}},
        {clip, {50, -50, 50, 150}, true, {50, 0, 50, 99}},
        {clip, {-100, -100, 200, 200}, true, {0, 0, 99, 99}},
        {clip, {150, 50, 50, 50}, true, {99, 50, 50, 50}},
        {clip, {-10, 50, 50, -10}, true, {0, 40, 40, 0}},
        {clip, {-10, 5, 5, -10}, false, {-10, 5, 5, -10}}, // passes outside the corner
        // Products of int coordinates that overflow 32 bits.
        {clip, {-2000000000, 50, 2000000000, 60}, true, {0, 55, 99, 55}},
        {clip, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, true, {0, 0, 99, 99}},
    };
    for (const Case& c : cases) {
        vesk_bbox_t line = c.in;
        EXPECT_EQ(vesk_plot_clip_line(&c.clip, &line), c.accepted) << c.in;
        if (c.accepted) {
            EXPECT_EQ(line, c.out) << c.in;
        }
    }
    vesk_t vesk = {clip};
    vesk_bbox_t line = {-50, 50, 150, 50};
    EXPECT_TRUE(vesk_plot_clip_line_ctx(&vesk, &line));
    EXPECT_EQ(line, (vesk_bbox_t{0, 50, 99, 50}));
    EXPECT_FALSE(vesk_plot_clip_line(&clip, nullptr));
}

// A line that crosses a corner of the box by a fraction of a pixel: computing each crossing
// from end points moved before drifts off the line and refuses it.
TEST(PlotClip, LineGrazingACornerIsKept) {
    const vesk_bbox_t clip = {0, -3, 6, -1};
    vesk_bbox_t line = {-4, -19, 5, 18}; // passes (0.135, -2)
    ASSERT_TRUE(vesk_plot_clip_line(&clip, &line));
    EXPECT_EQ(line, (vesk_bbox_t{0, -3, 0, -2}));
}

TEST(PlotClip, BoundingBoxAndOverlap) {
    const vesk_bbox_t a = {0, 0, 10, 10};
    const vesk_bbox_t b = {10, 10, 20, 20};
    const vesk_bbox_t c = {-5, 3, 4, 30};
    vesk_bbox_t both;
    EXPECT_TRUE(vesk_plot_add_rect(&a, &c, &both));
    EXPECT_EQ(both, (vesk_bbox_t{-5, 0, 10, 30}));
    vesk_bbox_t grown = a;
    EXPECT_TRUE(vesk_plot_add_rect(&grown, &b, &grown)); // the result may be an argument
    EXPECT_EQ(grown, (vesk_bbox_t{0, 0, 20, 20}));

    EXPECT_TRUE(vesk_plot_bbox_intersect(&a, &b)); // touching corners
    EXPECT_TRUE(vesk_plot_bbox_intersect(&b, &a));
    EXPECT_TRUE(vesk_plot_bbox_intersect(&a, &c));
    const vesk_bbox_t apart = {11, 0, 20, 10};
    EXPECT_FALSE(vesk_plot_bbox_intersect(&a, &apart));
    EXPECT_FALSE(vesk_plot_bbox_intersect(&apart, &a));
    const vesk_bbox_t below = {0, 11, 10, 20};
    EXPECT_FALSE(vesk_plot_bbox_intersect(&a, &below));
    EXPECT_FALSE(vesk_plot_bbox_intersect(&below, &a));
}

// Sign of a * b - c * d, exact for factors below 2^34 in magnitude (differences of ints), with
// no 128-bit type, which the 32-bit build lacks. Splitting b = bh * 2^17 + bl and d likewise
// keeps every partial product below 2^52; the low parts' sum then carries into the high one.
int crossSign(long long a, long long b, long long c, long long d) {
    constexpr int kShift = 17;
    constexpr long long kLow = (1LL << kShift) - 1;
    const long long bh = b >> kShift, bl = b & kLow; // bl in [0, 2^17)
    const long long dh = d >> kShift, dl = d & kLow;
    const long long high = a * bh - c * dh;
    const long long low = a * bl - c * dl;
    // value = high * 2^17 + low = (high + (low >> 17)) * 2^17 + (low & kLow)
    const long long top = high + (low >> kShift);
    if (top != 0)
        return top > 0 ? 1 : -1;
    return (low & kLow) != 0 ? 1 : 0;
}

// Whether the exact segment meets the closed box [x0, x1] x [y0, y1], in exact arithmetic:
// the bounding boxes overlap and the box's corners are not all strictly on one side.
bool segmentMeetsBox(const vesk_bbox_t& s, long long x0, long long y0, long long x1, long long y1) {
    if (std::max(s.x0, s.x1) < x0 || std::min(s.x0, s.x1) > x1 || std::max(s.y0, s.y1) < y0 ||
        std::min(s.y0, s.y1) > y1)
        return false;
    const long long dx = static_cast<long long>(s.x1) - s.x0;
    const long long dy = static_cast<long long>(s.y1) - s.y0;
    int positive = 0;
    int negative = 0;
    for (long long cx : {x0, x1})
        for (long long cy : {y0, y1}) {
            const int cross = crossSign(dx, cy - s.y0, dy, cx - s.x0);
            positive += cross > 0;
            negative += cross < 0;
        }
    return positive != 4 && negative != 4;
}

// Largest coordinate distance from (x, y) to the exact segment, sampled at the crossings of
// the point's row and column (where the nearest point in that metric lies) and at the ends.
double distanceToSegment(const vesk_bbox_t& s, int x, int y) {
    using Real = long double;
    const Real dx = Real(s.x1) - s.x0;
    const Real dy = Real(s.y1) - s.y0;
    auto distanceAt = [&](Real t) {
        t = std::clamp(t, Real(0), Real(1));
        return double(std::max(std::fabs(s.x0 + t * dx - x), std::fabs(s.y0 + t * dy - y)));
    };
    double best = std::min(distanceAt(0), distanceAt(1));
    if (dx != 0)
        best = std::min(best, distanceAt((x - Real(s.x0)) / dx));
    if (dy != 0)
        best = std::min(best, distanceAt((y - Real(s.y0)) / dy));
    return best;
}

TEST(PlotClip, RandomLinesAreClippedOntoTheExactLineOrTrulyMissTheBox) {
    std::mt19937 random(20261216);
    int accepted = 0;
    int refused = 0;
#ifdef VELMORA_EMULATED
    // Emulated, a few tens of thousands still give each coordinate range thousands of lines;
    // the host build runs the full count.
    constexpr int kLines = 30000;
#else
    constexpr int kLines = 300000;
#endif
    for (int i = 0; i < kLines; ++i) {
        // Small, middling and huge coordinates, so that every rounding case and every
        // overflow of 32-bit products comes up.
        const int range = i % 3 == 0 ? 12 : i % 3 == 1 ? 1000 : INT_MAX / 2;
        std::uniform_int_distribution<int> coordinate(-range, range);
        std::uniform_int_distribution<int> extent(1, range);
        vesk_bbox_t clip;
        clip.x0 = coordinate(random);
        clip.y0 = coordinate(random);
        clip.x1 = clip.x0 + extent(random);
        clip.y1 = clip.y0 + extent(random);
        const vesk_bbox_t given = {coordinate(random), coordinate(random), coordinate(random),
                                   coordinate(random)};
        vesk_bbox_t line = given;
        const bool meets = segmentMeetsBox(given, clip.x0, clip.y0, clip.x1 - 1LL, clip.y1 - 1LL);
        if (!vesk_plot_clip_line(&clip, &line)) {
            ++refused;
            EXPECT_FALSE(meets) << "refused " << given << " against " << clip;
            continue;
        }
        ++accepted;
        for (const auto& [x, y] : {std::pair{line.x0, line.y0}, std::pair{line.x1, line.y1}}) {
            EXPECT_TRUE(x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1)
                << given << " against " << clip << " became " << line;
            EXPECT_LT(distanceToSegment(given, x, y), 1.0)
                << given << " against " << clip << " became " << line;
        }
    }
    EXPECT_GT(accepted, 1000);
    EXPECT_GT(refused, 1000);
}

// Empty and inverted clip boxes refuse every line, and the loop ends on them too.
TEST(PlotClip, EmptyOrInvertedClipBoxesRefuseEveryLine) {
    for (const vesk_bbox_t clip : {vesk_bbox_t{5, 5, 5, 20}, vesk_bbox_t{10, 10, 3, 3}})
        for (int x0 = -2; x0 <= 12; ++x0)
            for (int y1 = -2; y1 <= 22; ++y1) {
                vesk_bbox_t line = {x0, 7, 8, y1};
                EXPECT_FALSE(vesk_plot_clip_line(&clip, &line)) << clip << " " << line;
            }
}

} // namespace
