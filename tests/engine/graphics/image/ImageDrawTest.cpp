// Drawing bitmap images on SDL surfaces, checked pixel by pixel against models of the draw:
// a 1:1 copy, nearest-neighbour scaling, premultiplied source-over and tiling.

#include "ImageTestSupport.h"

#include "core/graphics/GraphicsContext.h"
#include "core/graphics/geometry/TransformationMatrix.h"
#include "graphics/Gradient.h"
#include "graphics/image/GeneratedImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

using namespace Tessaron;
using namespace ImageTest;

namespace {

// Every pixel different and opaque.
uint32_t opaquePixel(int x, int y) {
    // Column goes in red and row in green, so a mismatch printed in hex reads back as a frame
    // position: 0xFF030455 is column 3, row 4. A coordinate has to stay below 256 to fit its byte.
    // The blue byte is 0x55 for every pixel.
    return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x55;
}

// Premultiplied source-over, exact to within rounding.
uint32_t overModel(uint32_t source, uint32_t destination) {
    // The source is already multiplied by its alpha, so only the destination is weighted. For
    // 0x80800000 over 0xFF000000 the weight is 127/255: alpha gives 128 + 127 = 255, red 128 + 0,
    // and the result is 0xFF800000.
    const double inverse = (255 - (source >> 24)) / 255.0;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double value = ((source >> shift) & 0xFF) + ((destination >> shift) & 0xFF) * inverse;
        // Without a carry into the next byte only while each source channel is at most the source
        // alpha, which premultiplied pixels guarantee: the sum then cannot pass 255.
        out |= uint32_t(std::lround(value)) << shift;
    }
    return out;
}

int maxChannelDifference(uint32_t a, uint32_t b) {
    // Channels are compared one by one because a difference of 1 in red or alpha would be huge if
    // the packed words were subtracted. The casts to int keep the differences signed before abs.
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

// Checks every target pixel against expected(x, y); stops at the first few mismatches.
template <typename Expected>
void expectPixels(const Target& target, Expected expected, int tolerance = 0) {
    // The count is tested in both loop conditions, so the fifth failure ends the row as well as
    // the scan. ADD_FAILURE does not abort, so the caller's later checks still run. A mismatch
    // calls expected(x, y) a second time for the message, so the callable must give the same
    // answer each time.
    int failures = 0;
    for (int y = 0; y < target.surface->h && failures < 5; ++y) {
        for (int x = 0; x < target.surface->w && failures < 5; ++x) {
            if (maxChannelDifference(target.at(x, y), expected(x, y)) > tolerance) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << target.at(x, y)
                              << " expected " << expected(x, y);
                ++failures;
            }
        }
    }
}

// Opaque, and with a blue byte of 0x30 where opaquePixel has 0x55, so an untouched pixel can never
// pass for a frame pixel. The tests that count drawn pixels rely on this.
constexpr uint32_t background = 0xFF102030;

} // namespace

TEST(ImageDraw, OneToOneIsAnExactCopyAtTheOrigin) {
    ImageObserver observer;
    auto image = imageFrom(rgbaPNG(7, 5, opaquePixel), &observer);
    Target target(20, 12, background);
    GraphicsContext context(target.surface);
    // The translation adds to the destination origin: (3, 2) moved by (1, 2) puts the frame's
    // first pixel at target (4, 4), which is the offset the model below subtracts.
    context.translate(1, 2);
    image->draw(&context, FloatRect(3, 2, 7, 5), FloatRect(0, 0, 7, 5), CompositeSourceOver);

    expectPixels(target, [](int x, int y) {
        const int fx = x - 4, fy = y - 4;
        return fx >= 0 && fx < 7 && fy >= 0 && fy < 5 ? opaquePixel(fx, fy) : background;
    });
    // An opaque frame drawn source-over needs no blending.
    EXPECT_EQ(context.compositeOperation(), CompositeCopy);
    // The size is asserted because the next lines index the list. The frame is decoded on demand
    // by the draw, so the growth of 7 x 5 x 4 = 140 bytes is reported first and the draw itself
    // after it.
    ASSERT_EQ(observer.calls().size(), 2u);
    EXPECT_EQ(observer.calls()[0].type, ImageObserver::Call::DecodedSizeChange);
    EXPECT_EQ(observer.calls()[0].delta, 7 * 5 * 4);
    EXPECT_EQ(observer.calls()[1].type, ImageObserver::Call::ImageDrawn);
}

TEST(ImageDraw, ScaledDrawsMatchNearestNeighbourReplication) {
    // Each target pixel takes the source pixel under its centre, from the source rectangle
    // alone: at 3x every column has three copies, the first no more than the others.
    struct Case {
        const char* name;
        FloatRect destination, source;
        // Written out rather than divided from the two rectangles, because a source of width and
        // height 0 gives nothing to divide by.
        double scaleX, scaleY;
        int sourceX0, sourceY0; // first frame column and row drawn
    } cases[] = {
        // The destination equals the scaled source rectangle: still scaled.
        {"2x at the origin", FloatRect(0, 0, 20, 20), FloatRect(0, 0, 10, 10), 2, 2, 0, 0},
        {"2x of a part", FloatRect(2, 2, 8, 8), FloatRect(4, 4, 4, 4), 2, 2, 4, 4},
        // Width and height 0 stand for the frame's.
        {"2x of the whole frame by width 0", FloatRect(0, 0, 20, 20), FloatRect(0, 0, 0, 0), 2, 2,
         0, 0},
        {"3x of a part", FloatRect(1, 2, 9, 9), FloatRect(1, 2, 3, 3), 3, 3, 1, 2},
        {"3x of the whole frame", FloatRect(0, 0, 30, 30), FloatRect(0, 0, 10, 10), 3, 3, 0, 0},
        {"1.5 x 2.5 of a part", FloatRect(2, 1, 6, 10), FloatRect(3, 5, 4, 4), 1.5, 2.5, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new image for each case, so no case can lean on a frame or a scaled copy left by the
        // one before.
        auto image = imageFrom(rgbaPNG(10, 10, opaquePixel));
        Target target(24, 24, background);
        GraphicsContext context(target.surface);
        image->draw(&context, c.destination, c.source, CompositeSourceOver);
        const int left = int(c.destination.x()), top = int(c.destination.y());
        const int right = left + int(c.destination.width()),
                  bottom = top + int(c.destination.height());
        expectPixels(target, [&](int x, int y) {
            if (x < left || x >= right || y < top || y >= bottom)
                return background;
            // The 0.5 samples at the pixel centre. For the 1.5x case, target columns 2 to 7 map to
            // 0.33, 1, 1.67, 2.33, 3 and 3.67, which truncate to 0, 1, 1, 2, 3, 3 and so to frame
            // columns 3, 4, 4, 5, 6, 6. Truncation is enough here since pixels left of or above
            // the destination have already returned.
            return opaquePixel(c.sourceX0 + int((x - left + 0.5) / c.scaleX),
                               c.sourceY0 + int((y - top + 0.5) / c.scaleY));
        });
    }
}

TEST(ImageDraw, ScaledSourcesPastTheFrameLeaveThoseTargetPixelsAlone) {
    // Target pixels whose centres map outside the frame keep what they had; the others take
    // the frame pixel under their centre. The counts of drawn pixels are worked out by hand.
    struct Case {
        const char* name;
        FloatRect source, destination;
        // Columns times rows left visible. In the first case the scale is 0.2, so column i samples
        // 40 + 5i + 2.5 and stays below 280 up to i = 47. That makes 48 columns, of which 3 fall
        // off the target at x = -3, leaving 45; all 50 rows lie inside the frame.
        int drawn;
    } cases[] = {
        // 0.2: columns 48 to 59 of the destination map past the right edge (x >= 280).
        {"down, past the right", FloatRect(40, 60, 300, 250), FloatRect(-3, 2, 60, 50), 45 * 50},
        {"down, past the bottom", FloatRect(10, 200, 250, 300), FloatRect(0, 0, 50, 60), 50 * 32},
        {"down, before the left and the top", FloatRect(-100, -50, 300, 250),
         FloatRect(2, 3, 60, 50), 40 * 40},
        {"up, past the right and the bottom", FloatRect(270, 350, 20, 20), FloatRect(1, 1, 60, 60),
         30 * 30},
        {"up, before the left and the top", FloatRect(-5, -7, 20, 20), FloatRect(0, 0, 60, 60),
         45 * 39},
        {"2.5 x 1.25, before the left and past the bottom", FloatRect(-3, 340, 12, 40),
         FloatRect(4, 4, 30, 50), 23 * 25},
    };
    // The source rectangles of the cases are chosen around these edges, so changing either number
    // changes the hand-counted totals.
    const int frameWidth = 280, frameHeight = 360;
    auto image = imageFrom(rgbaPNG(frameWidth, frameHeight, opaquePixel));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target target(64, 64, background);
        GraphicsContext context(target.surface);
        image->draw(&context, c.destination, c.source, CompositeSourceOver);
        const double scaleX = double(c.destination.width()) / c.source.width();
        const double scaleY = double(c.destination.height()) / c.source.height();
        const int left = int(c.destination.x()), top = int(c.destination.y());
        expectPixels(target, [&](int x, int y) {
            const int i = x - left, j = y - top;
            if (i < 0 || i >= int(c.destination.width()) || j < 0 ||
                j >= int(c.destination.height()))
                return background;
            // Floor, not truncation, because source positions can be negative here. With the
            // source at -5 and a scale of 3, i = 14 samples -0.17: floor gives -1, outside the
            // frame, while truncation would give 0 and wrongly expect column 0 to be drawn.
            const int u = int(std::floor(c.source.x() + (i + 0.5) / scaleX));
            const int v = int(std::floor(c.source.y() + (j + 0.5) / scaleY));
            if (u < 0 || u >= frameWidth || v < 0 || v >= frameHeight)
                return background;
            return opaquePixel(u, v);
        });
        // Counting against hand-made totals checks the model too: if the draw and the lambda
        // shared the same edge mistake, the pixel comparison alone would still pass.
        int drawn = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                drawn += target.at(x, y) != background;
        EXPECT_EQ(drawn, c.drawn);
    }
}

TEST(ImageDraw, OpacityScalesPremultipliedPixels) {
    // 0.5 gives the byte 127; an opaque pixel's alpha becomes (255 x 127) >> 8 = 126.
    auto image = imageFrom(rgbaPNG(4, 1, [](int x, int) {
        // One pixel for each situation: opaque white, an opaque colour with unequal channels, a
        // half-transparent one that has to be premultiplied first, and a fully clear one.
        const uint32_t pixels[] = {0xFFFFFFFF, 0xFF804020, 0x80FF0000, 0x00000000};
        return pixels[x];
    }));
    SDL_Surface* frame = image->nativeImageForCurrentFrame();
    ASSERT_TRUE(frame);
    // Called directly first, so that the scaled pixels can be checked exactly, before any blending
    // adds its own rounding.
    SDL_Surface* copy = applyTransparency(frame, 127);
    ASSERT_TRUE(copy);
    const uint32_t* copied = static_cast<const uint32_t*>(copy->pixels);
    EXPECT_EQ(copied[0], 0x7E7E7E7Eu);
    // Each channel is multiplied by 127 and shifted right by 8, rounding down: 0x80 gives 16256 >>
    // 8 = 0x3F, 0x40 gives 0x1F and 0x20 gives 0x0F.
    EXPECT_EQ(copied[1], 0x7E3F1F0Fu);
    EXPECT_EQ(copied[2], 0x3F3F0000u); // premultiplied 0x80800000 scaled alike
    EXPECT_EQ(copied[3], 0u);
    // The copy belongs to the caller and has to be freed here. The frame it was made from stays
    // with the image and is drawn again below.
    SDL_FreeSurface(copy);

    Target target(4, 1, background);
    GraphicsContext context(target.surface);
    context.beginTransparencyLayer(0.5f);
    image->draw(&context, FloatRect(0, 0, 4, 1), FloatRect(0, 0, 4, 1), CompositeSourceOver);
    // The same four values the direct call gave, now used as the source of a premultiplied blend.
    // The last one is fully clear and so must leave the background as it was.
    const uint32_t expected[] = {0x7E7E7E7E, 0x7E3F1F0F, 0x3F3F0000, 0};
    for (int x = 0; x < 4; ++x)
        EXPECT_LE(maxChannelDifference(target.at(x, 0), overModel(expected[x], background)), 1)
            << "pixel " << x;
}

TEST(ImageDraw, OpacityOutsideZeroToOneIsClamped) {
    auto image = imageFrom(rgbaPNG(2, 2, opaquePixel));
    // All three must end up as opacity 0 and draw nothing. NaN is listed because it fails every
    // ordered comparison, so a clamp built from comparisons can let it slip through.
    for (float opacity : {-3.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(opacity);
        Target target(2, 2, background);
        GraphicsContext context(target.surface);
        context.beginTransparencyLayer(opacity);
        image->draw(&context, FloatRect(0, 0, 2, 2), FloatRect(0, 0, 2, 2), CompositeSourceOver);
        expectPixels(target, [](int, int) { return background; });
    }
}

TEST(ImageDraw, TranslucentPixelsComposeOverWhiteLikeStraightAlphaBlending) {
    // Straight-alpha source-over onto opaque white, the result an alpha-composite of the
    // straight pixel over white gives: c a / 255 + 255 (1 - a / 255).
    auto pixel = [](int x, int y) {
        // Alpha, red, green and blue each follow a different pattern, so many alpha values meet
        // many colours. The modulo keeps alpha and blue within a byte, and 15 x 16 = 240 keeps red
        // and green there, so no channel spills into its neighbour.
        return uint32_t((x * 37 + y * 11) % 256) << 24 | uint32_t(x * 16) << 16 |
               uint32_t(y * 16) << 8 | uint32_t((x * y * 7) % 256);
    };
    auto image = imageFrom(rgbaPNG(16, 16, pixel));
    Target target(16, 16, 0xFFFFFFFF);
    GraphicsContext context(target.surface);
    image->draw(&context, FloatRect(0, 0, 16, 16), FloatRect(0, 0, 16, 16), CompositeSourceOver);
    // The frame has alpha, so the operation must stay source-over. Switching to a copy, as happens
    // for an opaque frame, would put the translucent pixels in the target unblended.
    EXPECT_EQ(context.compositeOperation(), CompositeSourceOver);
    expectPixels(
        target,
        [&](int x, int y) {
            const uint32_t p = pixel(x, y);
            const double a = (p >> 24) / 255.0;
            uint32_t out = 0xFF000000;
            // Only the three colour channels are blended; over opaque white the alpha remains 255,
            // which is already set. The model rounds once from straight alpha while the draw works
            // on premultiplied bytes, hence the tolerance of 1.
            for (int shift = 0; shift < 24; shift += 8)
                out |= uint32_t(std::lround(((p >> shift) & 0xFF) * a + 255 * (1 - a))) << shift;
            return out;
        },
        1);
}

TEST(ImageDraw, OtherTargetFormatsGoThroughSDL) {
    // A 24-bit target: SDL blends with straight alpha (and, at alpha 255, within 1 of the
    // source).
    auto image = imageFrom(rgbaPNG(2, 1, [](int x, int) { return x ? 0x80FF0000u : 0xFF00FF00u; }));
    // Red has the lowest mask and there is no alpha mask, so this target does not share the 32-bit
    // layout the other tests draw on.
    SDL_Surface* target =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 1, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
    ASSERT_TRUE(target);
    // Blue is the destination's own colour, so whatever blue remains after the draw shows how much
    // of the destination was kept.
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 255));
    GraphicsContext context(target);
    image->draw(&context, FloatRect(0, 0, 2, 1), FloatRect(0, 0, 2, 1), CompositeSourceOver);
    Uint8 r, g, b;
    const auto* bytes = static_cast<const Uint8*>(target->pixels);
    // Each pixel takes three bytes, put together lowest byte first to match the masks on a
    // little-endian machine. The second pixel starts at byte 3; with a single row, any padding at
    // the end of the row does not matter.
    SDL_GetRGB(bytes[0] | bytes[1] << 8 | bytes[2] << 16, target->format, &r, &g, &b);
    EXPECT_LE(r, 1);
    EXPECT_GE(g, 254);
    EXPECT_LE(b, 1);
    SDL_GetRGB(bytes[3] | bytes[4] << 8 | bytes[5] << 16, target->format, &r, &g, &b);
    // Alpha 0x80 is 128/255, so red comes to 128 and the blue background keeps 255 x 127/255 =
    // 127.
    EXPECT_NEAR(r, 128, 2);
    EXPECT_EQ(g, 0);
    EXPECT_NEAR(b, 127, 2);
    SDL_FreeSurface(target);
}

TEST(ImageDraw, FarAndDegenerateRectanglesDrawNothingAndNeverWrap) {
    auto image = imageFrom(rgbaPNG(8, 8, opaquePixel));
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        FloatRect destination, source;
    } cases[] = {
        // 65536 + 2 would land at 2 once narrowed to 16 bits.
        {"x past 16 bits", FloatRect(65538, 0, 8, 8), FloatRect(0, 0, 8, 8)},
        {"x = 40000", FloatRect(40000, 0, 8, 8), FloatRect(0, 0, 8, 8)},
        {"y below -32768", FloatRect(0, -65534, 8, 8), FloatRect(0, 0, 8, 8)},
        {"zero destination width", FloatRect(0, 0, 0, 8), FloatRect(0, 0, 8, 8)},
        {"negative source height", FloatRect(0, 0, 8, 8), FloatRect(0, 0, 8, -8)},
        {"NaN destination", FloatRect(0, 0, nan, 8), FloatRect(0, 0, 8, 8)},
        {"infinite scale", FloatRect(0, 0, inf, 8), FloatRect(0, 0, 8, 8)},
        {"source outside the frame", FloatRect(0, 0, 8, 8), FloatRect(100, 100, 8, 8)},
    };
    // A coordinate that wrapped would be visible: 65538 - 65536 and -65534 + 65536 are both 2,
    // which would put frame pixels at column or row 2 of this 16 x 16 target. The NaN, infinite,
    // empty and negative rectangles must likewise leave every pixel alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target target(16, 16, background);
        GraphicsContext context(target.surface);
        image->draw(&context, c.destination, c.source, CompositeSourceOver);
        expectPixels(target, [](int, int) { return background; });
    }
}

TEST(ImageDraw, HugeScalesDrawOnlyTheVisiblePart) {
    // 2 x 2 frame scaled 100,000 times: no copy of that size is made, the visible corner is
    // frame pixel (0, 0) and, far to the right, pixel (1, 1).
    auto image = imageFrom(rgbaPNG(2, 2, opaquePixel));
    // The full scaled picture would take 200,000 x 200,000 x 4 bytes, 160 GB, so the draw can only
    // succeed by working from the visible 16 x 16 pixels.
    Target target(16, 16, background);
    GraphicsContext context(target.surface);
    image->draw(&context, FloatRect(0, 0, 200000, 200000), FloatRect(0, 0, 2, 2),
                CompositeSourceOver);
    expectPixels(target, [](int, int) { return opaquePixel(0, 0); });

    Target shifted(16, 16, background);
    GraphicsContext shiftedContext(shifted.surface);
    // The border between the two frame columns lies 100,000 pixels into the scaled picture. Moved
    // by -99,992 it lands at target position 8, and the same holds for the rows, so all four frame
    // pixels are visible.
    image->draw(&shiftedContext, FloatRect(-99992, -99992, 200000, 200000), FloatRect(0, 0, 2, 2),
                CompositeSourceOver);
    expectPixels(shifted, [](int x, int y) { return opaquePixel(x < 8 ? 0 : 1, y < 8 ? 0 : 1); });
}

TEST(ImageDraw, AnImageWithoutAFrameDrawsNothingAndTellsNobody) {
    ImageObserver observer;
    Bytes truncated = rgbaPNG(4, 4, opaquePixel);
    // Twenty bytes hold the PNG signature, the header chunk's length and type, and the width, but
    // not the height, so the image never learns its size and has no frame.
    truncated.resize(20);
    auto image = imageFrom(truncated, &observer);
    Target target(4, 4, background);
    GraphicsContext context(target.surface);
    // Recording lets the test see that no call reached the context at all, which unchanged pixels
    // alone would not show.
    context.setRecording(true);
    image->draw(&context, FloatRect(0, 0, 4, 4), FloatRect(0, 0, 4, 4), CompositeSourceOver);
    expectPixels(target, [](int, int) { return background; });
    EXPECT_TRUE(observer.calls().isEmpty());
    EXPECT_TRUE(context.calls().isEmpty());
}

TEST(ImageDraw, TilesLandOnThePhaseGridInsideTheClip) {
    // A 16 x 16 frame whose (0, 0) is the only red pixel: from phase (-5, -5) over (0, 0, 40,
    // 20) the tiles start at x = -5, 11, 27 and y = -5, 11.
    ImageObserver observer;
    auto image =
        imageFrom(rgbaPNG(16, 16, [](int x, int y) { return x || y ? 0xFF0000FFu : 0xFFFF0000u; }),
                  &observer);
    Target target(48, 32, background);
    GraphicsContext context(target.surface);
    TransformationMatrix identity;
    // The tile pitch is the slice width, 16, so columns run -5, 11, 27 and the next, 43, is
    // already past the clip at 40.
    image->drawPattern(&context, FloatRect(0, 0, 16, 16), identity, FloatPoint(-5, -5),
                       CompositeSourceOver, FloatRect(0, 0, 40, 20));
    expectPixels(target, [](int x, int y) {
        if (x >= 40 || y >= 20)
            return background;
        // The tiles starting at -5 have their red corner off the target, so only the corners at
        // (11, 11) and (27, 11) can be seen; every other pixel in the clip is blue.
        return (x == 11 || x == 27) && y == 11 ? 0xFFFF0000u : 0xFF0000FFu;
    });
    // The clip is given back.
    EXPECT_EQ(target.surface->clip_rect.w, 48);
    // Tiling narrows the surface's clip to the destination. If it were left that way, later draws
    // on the same surface would be cut to 40 x 20.
    EXPECT_EQ(target.surface->clip_rect.h, 32);
    ASSERT_FALSE(observer.calls().isEmpty());
    // Only the last call is checked, since the decoding set off by this first draw may report a
    // size change ahead of it.
    EXPECT_EQ(observer.calls().last().type, ImageObserver::Call::ImageDrawn);

    // The same grid from a phase 65,536 tiles away.
    Target far(48, 32, background);
    GraphicsContext farContext(far.surface);
    // The phase moves by a whole number of tiles, so the picture must be identical. At -1,048,581
    // it is still an integer that a float holds exactly, so no rounding shifts the grid.
    image->drawPattern(&farContext, FloatRect(0, 0, 16, 16), identity,
                       FloatPoint(-5 - 16 * 65536.0f, -5), CompositeSourceOver,
                       FloatRect(0, 0, 40, 20));
    expectPixels(far, [&](int x, int y) { return target.at(x, y); });

    // An empty destination tiles nothing and tells nobody.
    observer.clearCalls();
    // A new target and a cleared observer, so that anything drawn or reported here comes from the
    // empty destination alone.
    Target untouched(8, 8, background);
    GraphicsContext untouchedContext(untouched.surface);
    image->drawPattern(&untouchedContext, FloatRect(0, 0, 16, 16), identity, FloatPoint(),
                       CompositeSourceOver, FloatRect(0, 0, 0, 20));
    expectPixels(untouched, [](int, int) { return background; });
    EXPECT_TRUE(observer.calls().isEmpty());
}

TEST(ImageDraw, SlicesOfAFrameTileScaledByThePattern) {
    // The slice (2, 0, 2, 2) of a 4 x 2 frame, scaled 2x by the pattern, repeats every 4 pixels.
    auto image = imageFrom(rgbaPNG(4, 2, opaquePixel));
    Target target(12, 4, background);
    GraphicsContext context(target.surface);
    TransformationMatrix scale;
    scale.scaleNonUniform(2, 2);
    image->drawPattern(&context, FloatRect(2, 0, 2, 2), scale, FloatPoint(0, 0),
                       CompositeSourceOver, FloatRect(0, 0, 12, 4));
    // Read from left to right, x % 4 is the position in the tile and / 2 undoes the scale: x = 6
    // gives 2, then 1, so frame column 3. The slice starts at scale x 2 = 4, a whole tile from 0,
    // so column 0 also begins a tile. The four rows hold the slice exactly once.
    expectPixels(target, [](int x, int y) { return opaquePixel(2 + x % 4 / 2, y / 2); });
}

namespace {

// The slice model of one axis: the slice [sliceStart, sliceStart + length) scaled by `scale`
// repeats from `start` (the phase plus scale x slice origin), and target pixel i takes what lies
// under its centre.
int slicePixel(int i, double start, double scale, int sliceStart, int length) {
    // The distance of the pixel centre from the start of the tiling, measured in slice pixels. It
    // is negative for pixels before the start.
    const double u = (i + 0.5 - start) / scale;
    // Taking away whole lengths with floor brings negative distances into the slice too, where a
    // plain remainder would stay negative. For i = 0, start 1.5, scale 1, slice start 1 and length
    // 3, u is -1, floor gives -1, and -1 + 3 = 2 selects column 3.
    return sliceStart + int(u - std::floor(u / length) * length);
}

// A row of five opaque pixels A B C D E.
constexpr uint32_t letterPixels[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF};

std::string lettersOf(const Target& target, int y = 0) {
    std::string letters;
    for (int x = 0; x < target.surface->w; ++x) {
        // The match is exact, so a blended or averaged pixel shows as a dot just as the background
        // does, and a scaler that mixes neighbours cannot pass.
        const uint32_t* found =
            std::find(std::begin(letterPixels), std::end(letterPixels), target.at(x, y));
        letters += found == std::end(letterPixels) ? '.' : char('A' + (found - letterPixels));
    }
    return letters;
}

} // namespace

TEST(ImageDraw, BorderSlicesAwayFromTheOriginStartAtTheirOwnFirstPixel) {
    // The phase is where the whole frame's origin goes, so a slice's tiles start at phase +
    // scale x slice x; the scaled slice is made of slice pixels only. Vertically the single row
    // is stretched (scale 1), which repeat takes for the horizontal scale.
    auto image = imageFrom(rgbaPNG(5, 1, [](int x, int) { return letterPixels[x]; }));
    struct Case {
        int sliceX, sliceWidth, destinationWidth;
        Image::TileRule rule;
        // One letter for each destination pixel. For slice 2+3 repeated into 8 pixels, 8 mod 3
        // leaves 2, so one pixel lies on each side of the two centred tiles: E, then CDE twice,
        // then C. For slice 2+2 stretched into 3 the scale is 1.5, and the centres 0.33, 1 and
        // 1.67 give CDD.
        const char* expected;
    } cases[] = {
        {1, 2, 4, Image::StretchTile, "BBCC"},
        {1, 2, 4, Image::RepeatTile, "BCBC"},
        {1, 2, 4, Image::RoundTile, "BCBC"},
        {0, 2, 4, Image::StretchTile, "AABB"},
        {3, 2, 2, Image::StretchTile, "DE"},
        // Centred repeats: the half pixel left over on each side goes to the pixel centres.
        {1, 2, 5, Image::RepeatTile, "BCBCB"},
        {2, 3, 4, Image::RepeatTile, "CDEC"},
        {2, 3, 7, Image::RoundTile, "CDECDEC"},
        {2, 3, 8, Image::RepeatTile, "ECDECDEC"},
        // Scaled 3x and 1.5x: no pixel beside the slice, the first no wider than the others.
        {1, 3, 9, Image::StretchTile, "BBBCCCDDD"},
        {2, 2, 3, Image::StretchTile, "CDD"},
        {1, 1, 3, Image::StretchTile, "BBB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slice " << c.sliceX << "+" << c.sliceWidth << " into "
                                        << c.destinationWidth << ", rule " << c.rule);
        // One spare column on each side of the destination. The dots expected there show that no
        // slice is drawn past its edges.
        Target target(c.destinationWidth + 2, 1, background);
        GraphicsContext context(target.surface);
        image->drawTiled(&context, FloatRect(1, 0, c.destinationWidth, 1),
                         FloatRect(c.sliceX, 0, c.sliceWidth, 1), c.rule, Image::StretchTile,
                         CompositeSourceOver);
        EXPECT_EQ(lettersOf(target), std::string(".") + c.expected + ".");
    }
}

TEST(ImageDraw, ScaledSlicesTileFromTheSliceAloneInBothAxes) {
    // Slices of a 6 x 6 frame through drawPattern, against the slice model per axis; every
    // pixel drawn must come from inside the slice.
    auto image = imageFrom(rgbaPNG(6, 6, opaquePixel));
    struct Case {
        FloatRect slice;
        float scaleX, scaleY;
        // The phase is given in the context's coordinates, not relative to the destination
        // rectangle. The cases cover whole, fractional, negative and very distant phases, since
        // each puts the tile edges at different places within the pixels.
        FloatPoint phase;
    } cases[] = {
        {FloatRect(1, 2, 3, 2), 1.5f, 2.5f, FloatPoint(0, 0)},
        {FloatRect(1, 2, 3, 2), 1.5f, 2.5f, FloatPoint(-7.25f, 3.5f)},
        {FloatRect(2, 1, 2, 3), 3, 3, FloatPoint(-6, -3)},
        {FloatRect(4, 4, 2, 2), 0.5f, 1, FloatPoint(1, 1)},
        {FloatRect(3, 0, 3, 6), 1, 1, FloatPoint(-3, 0)},
        {FloatRect(1, 2, 3, 2), 1, 1, FloatPoint(-4.5f, 0.25f)},
        {FloatRect(1, 2, 3, 2), 1, 1, FloatPoint(-40000.5f, 40000.75f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slice at " << c.slice.x() << ", " << c.slice.y()
                                        << " scaled " << c.scaleX << " x " << c.scaleY);
        Target target(24, 20, background);
        GraphicsContext context(target.surface);
        TransformationMatrix scale;
        scale.scaleNonUniform(c.scaleX, c.scaleY);
        // Starts away from both the target's corner and the tile grid, so the first tiles are cut
        // and a grid wrongly tied to the destination's corner would show.
        const FloatRect destination(2, 1, 20, 17);
        image->drawPattern(&context, c.slice, scale, c.phase, CompositeSourceOver, destination);
        // The slice's first pixel goes to the phase plus its scaled offset in the frame. In the
        // first case that is 0 + 1.5 x 1 = 1.5, so target column 2 samples (2.5 - 1.5) / 1.5 =
        // 0.67 and takes frame column 1.
        const double startX = c.phase.x() + c.scaleX * c.slice.x();
        const double startY = c.phase.y() + c.scaleY * c.slice.y();
        expectPixels(target, [&](int x, int y) {
            if (x < 2 || x >= 22 || y < 1 || y >= 18)
                return background;
            const int sx = slicePixel(x, startX, c.scaleX, int(c.slice.x()), int(c.slice.width()));
            const int sy = slicePixel(y, startY, c.scaleY, int(c.slice.y()), int(c.slice.height()));
            // This holds the model to the slice. The comparison with the target then carries the
            // same guarantee over to what was drawn.
            EXPECT_TRUE(c.slice.contains(FloatRect(sx, sy, 1, 1)));
            return opaquePixel(sx, sy);
        });
    }

    // Degenerate slices, scales and phases draw slice pixels or nothing, never outside the
    // destination.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Degenerate {
        FloatRect slice;
        float scaleX, scaleY;
        FloatPoint phase;
    } degenerate[] = {
        {FloatRect(1, 1, 2, 2), 1e9f, 1e-9f, FloatPoint(0, 0)},
        {FloatRect(1, 1, 2, 2), 2, 2, FloatPoint(nan, inf)},
        {FloatRect(1, 1, 2, 2), inf, nan, FloatPoint(-1e30f, 1e30f)},
        {FloatRect(4, 4, 5, 5), 1, 1, FloatPoint(0, 0)},
        {FloatRect(-3, -3, 4, 4), 2, 2, FloatPoint(0, 0)},
        {FloatRect(100, 100, 2, 2), 1, 1, FloatPoint(0, 0)},
    };
    for (const Degenerate& c : degenerate) {
        Target target(12, 12, background);
        GraphicsContext context(target.surface);
        TransformationMatrix scale;
        scale.scaleNonUniform(c.scaleX, c.scaleY);
        // What appears inside the destination is not pinned down for these inputs, so only the
        // two-pixel border around it is checked. The calls must also return, even with NaN and
        // infinity among the scales and phases.
        image->drawPattern(&context, c.slice, scale, c.phase, CompositeSourceOver,
                           FloatRect(2, 2, 8, 8));
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                if (x < 2 || x >= 10 || y < 2 || y >= 10) {
                    EXPECT_EQ(target.at(x, y), background) << x << ", " << y;
                }
            }
        }
    }

    // Inside a translated context and under an opacity, the same model composes.
    Target target(16, 8, background);
    GraphicsContext context(target.surface);
    context.translate(3, 2);
    context.beginTransparencyLayer(0.5f);
    TransformationMatrix scale;
    scale.scaleNonUniform(2, 2);
    // Phase -2 plus scale 2 times slice origin 1 puts the start of the tiling at 0, which is the
    // start passed to slicePixel below.
    image->drawPattern(&context, FloatRect(1, 1, 2, 2), scale, FloatPoint(-2, -2),
                       CompositeSourceOver, FloatRect(0, 0, 8, 4));
    expectPixels(
        target,
        [](int x, int y) {
            if (x < 3 || x >= 11 || y < 2 || y >= 6)
                return background;
            // Target positions are taken back to the context's coordinates by removing the
            // translation (3, 2) before the model is applied.
            const uint32_t source =
                opaquePixel(slicePixel(x - 3, 0, 2, 1, 2), slicePixel(y - 2, 0, 2, 1, 2));
            // Two channels are scaled by 127/256 in one multiplication. 255 x 127 is 0x7E81, which
            // fits in 16 bits, so the lower channel cannot carry into the upper one. Red and blue
            // are shifted back down, while alpha and green were shifted down beforehand and so end
            // up in place. An opaque alpha becomes 0x7E.
            const uint32_t faded = ((source & 0x00FF00FF) * 127 >> 8 & 0x00FF00FF) |
                                   ((source >> 8 & 0x00FF00FF) * 127 & 0xFF00FF00);
            return overModel(faded, background);
        },
        1);
}

TEST(ImageDraw, BackgroundTilingDrawsOnceWhenOneTileCoversTheDestination) {
    // From source point (2, 3) the 4 x 4 destination needs frame columns 2 to 5 and rows 3 to 6,
    // all inside a single 8 x 8 tile, so no repeat is needed.
    auto image = imageFrom(rgbaPNG(8, 8, opaquePixel));
    Target target(8, 8, background);
    GraphicsContext context(target.surface);
    context.setRecording(true);
    // Source point (2, 3): the destination shows the tile from frame (2, 3) on.
    image->drawTiled(&context, FloatRect(0, 0, 4, 4), FloatPoint(2, 3), FloatSize(8, 8),
                     CompositeSourceOver);
    expectPixels(target, [](int x, int y) {
        return x < 4 && y < 4 ? opaquePixel(x + 2, y + 3) : background;
    });
    // The pattern path clips to its destination, so a recorded clip is the sign that it was taken
    // instead of a single draw. The pixels would look the same either way.
    for (const GraphicsContext::Call& call : context.calls())
        EXPECT_NE(call.type, GraphicsContext::Call::Clip) << "a pattern was drawn";
}

TEST(ImageDraw, BorderTilingScales) {
    // Stretch on both axes fills the destination with the slice; repeat on both uses scale 1
    // (tiles of the slice's own size, centred); stretch then repeat takes the horizontal factor.
    auto image = imageFrom(rgbaPNG(4, 4, opaquePixel));
    {
        Target target(8, 8, background);
        GraphicsContext context(target.surface);
        // The slice is the whole 4 x 4 frame, and the picture expected is two unscaled copies each
        // way, although 8 / 4 would give a stretch of 2.
        image->drawTiled(&context, FloatRect(0, 0, 8, 8), FloatRect(0, 0, 4, 4), Image::StretchTile,
                         Image::StretchTile, CompositeSourceOver);
        // Same-size tiles ignore the pattern's scale: the frame repeats unscaled.
        expectPixels(target, [](int x, int y) { return opaquePixel(x % 4, y % 4); });
    }
    {
        Target target(6, 4, background);
        GraphicsContext context(target.surface);
        // Tiles keep the slice's own 2 x 2 size: three fit across the 6 columns and two down the 4
        // rows, with nothing left over in either direction.
        image->drawTiled(&context, FloatRect(0, 0, 6, 4), FloatRect(0, 0, 2, 2), Image::RepeatTile,
                         Image::RoundTile, CompositeSourceOver);
        // 6 mod 2 = 0, so the first tile starts at the destination's edge.
        expectPixels(target, [](int x, int y) { return opaquePixel(x % 2, y % 2); });
    }
    {
        Target target(8, 8, background);
        GraphicsContext context(target.surface);
        // The horizontal factor is 4 / 2 = 2 and is applied vertically as well, making tiles 4
        // pixels high. Two of them fill the height of 8 exactly, so centring moves nothing.
        image->drawTiled(&context, FloatRect(0, 0, 4, 8), FloatRect(0, 0, 2, 2), Image::StretchTile,
                         Image::RepeatTile, CompositeSourceOver);
        // Horizontal stretch 2 on both axes: 4 x 4 tiles of the slice.
        expectPixels(target, [](int x, int y) {
            // y % 4 finds the row within the 4-pixel tile and / 2 undoes the scale: row 7 gives 3,
            // then 1, so frame row 1.
            return x < 4 ? opaquePixel(x / 2, y % 4 / 2) : background;
        });
    }
}

TEST(ImageDraw, BitmapImagesNeverFillWithASolidColor) {
    // Even a one-pixel image is drawn as a frame.
    auto image = imageFrom(rgbaPNG(1, 1, [](int, int) { return 0xFFFF0000u; }));
    // Both answers matter: a caller that skips the first must still find no valid colour to fill
    // with.
    EXPECT_FALSE(image->mayFillWithSolidColor());
    EXPECT_FALSE(image->solidColor().isValid());
}

TEST(ImageDraw, GeneratedImagesFillWithTheirGenerator) {
    auto gradient = Gradient::create(FloatPoint(0, 0), FloatPoint(8, 0));
    gradient->addColorStop(0, Color(0xFFFF0000));
    // Both stops have the same colour, so the gradient is flat and the pixels can be compared
    // exactly, whatever position each one samples.
    gradient->addColorStop(1, Color(0xFFFF0000));
    auto image = GeneratedImage::create(gradient, IntSize(8, 8));
    EXPECT_TRUE(image->hasRelativeWidth());
    EXPECT_EQ(image->decodedSize(), 0u);
    // The container size takes the place of the 8 x 8 the image was created with, and the draws
    // below use 4 x 4 as the whole image.
    image->setContainerSize(IntSize(4, 4));
    EXPECT_EQ(image->size(), IntSize(4, 4));

    Target target(8, 8, background);
    GraphicsContext context(target.surface);
    context.setRecording(true);
    // The generator has no edges of its own, so the fill has to be confined to the destination;
    // the model expects background all around the 4 x 4 square.
    image->draw(&context, FloatRect(2, 2, 4, 4), FloatRect(0, 0, 4, 4), CompositeSourceOver);
    expectPixels(target, [](int x, int y) {
        return x >= 2 && x < 6 && y >= 2 && y < 6 ? 0xFFFF0000u : background;
    });
    EXPECT_EQ(target.surface->clip_rect.w, 8);

    // As a pattern: through an offscreen buffer of the image size.
    Target tiled(8, 8, background);
    GraphicsContext tiledContext(tiled.surface);
    TransformationMatrix identity;
    // Six columns take one and a half tiles of the 4-pixel image, so the second tile must be cut
    // at the destination's right edge.
    image->drawPattern(&tiledContext, FloatRect(0, 0, 4, 4), identity, FloatPoint(0, 0),
                       CompositeSourceOver, FloatRect(0, 0, 6, 8));
    expectPixels(tiled, [](int x, int) { return x < 6 ? 0xFFFF0000u : background; });
}

namespace {

// The premultiplied pixel of a gradient's colour at a position.
uint32_t gradientPixel(const Gradient& gradient, double position) {
    // The colour comes back as straight floats. Multiplying by alpha before converting to bytes
    // rounds each channel only once; alpha itself is not multiplied. Red at alpha 128/255 becomes
    // 0x80800000.
    float r, g, b, a;
    gradient.getColor(float(position), &r, &g, &b, &a);
    auto byte = [](double value) { return uint32_t(std::lround(value * 255)); };
    return byte(a) << 24 | byte(r * a) << 16 | byte(g * a) << 8 | byte(b * a);
}

} // namespace

TEST(ImageDraw, GeneratedImagesMoveAndScaleWithTheContext) {
    // A red-to-blue 4 x 1 gradient image shows the same picture wherever and at whatever scale
    // it is drawn: each target pixel takes the gradient at the image point under its centre.
    RefPtr<Gradient> gradient = Gradient::create(FloatPoint(0, 0), FloatPoint(4, 0));
    // The two ends differ, so each column has its own colour and a gradient that is shifted,
    // unscaled or left at the target's origin shows up at once.
    gradient->addColorStop(0, Color(0xFFFF0000));
    gradient->addColorStop(1, Color(0xFF0000FF));
    auto image = GeneratedImage::create(gradient, IntSize(4, 1));
    struct Case {
        const char* name;
        FloatPoint translation;
        FloatRect destination, source;
    } cases[] = {
        {"at the origin", FloatPoint(0, 0), FloatRect(0, 0, 4, 1), FloatRect(0, 0, 4, 1)},
        {"at x = 8", FloatPoint(0, 0), FloatRect(8, 0, 4, 1), FloatRect(0, 0, 4, 1)},
        {"scaled 2 x 3 at (5, 1)", FloatPoint(0, 0), FloatRect(5, 1, 8, 3), FloatRect(0, 0, 4, 1)},
        {"a part scaled 3 x 2", FloatPoint(0, 0), FloatRect(2, 1, 6, 2), FloatRect(1, 0, 2, 1)},
        {"in a translated context", FloatPoint(3, 2), FloatRect(4, 0, 4, 1), FloatRect(0, 0, 4, 1)},
        {"scaled 1.5 in a translated context", FloatPoint(1, 1), FloatRect(6, 0, 6, 2),
         FloatRect(0, 0, 4, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target target(20, 6, background);
        GraphicsContext context(target.surface);
        context.translate(c.translation.x(), c.translation.y());
        image->draw(&context, c.destination, c.source, CompositeSourceOver);
        const FloatRect& d = c.destination;
        expectPixels(
            target,
            [&](int x, int y) {
                // The model works in the context's coordinates, where the destination is given, so
                // the translation is removed from the target position first.
                const double ux = x - c.translation.x(), uy = y - c.translation.y();
                if (ux < d.x() || ux >= d.right() || uy < d.y() || uy >= d.bottom())
                    return background;
                // The inverse of the draw: the pixel centre's offset in the destination, scaled
                // back to the source rectangle. For the part scaled 3 x 2, column 2 gives 1 + 0.5
                // x 2 / 6 = 1.17, which is position 0.29 along the 4-pixel gradient.
                const double imageX =
                    c.source.x() + (ux + 0.5 - d.x()) * c.source.width() / d.width();
                return overModel(gradientPixel(*gradient, imageX / 4), background);
            },
            1);
        // The clip and the transform are given back.
        EXPECT_EQ(target.surface->clip_rect.w, 20);
        // The generator's fill needs its own offset and scale. If they stayed in the context,
        // anything drawn afterwards would move with them.
        EXPECT_EQ(context.origin(), IntPoint(int(c.translation.x()), int(c.translation.y())));
    }
}

TEST(ImageDraw, TranslucentGeneratedImagesComposeOnceDirectlyAndAsAPattern) {
    // Premultiplied source-over of the gradient's colours, drawn directly and tiled from the
    // offscreen buffer: 50 % red over black is 0xFF800000 both ways.
    struct Case {
        const char* name;
        Color from, to;
        // Inside this struct the name hides the constant, and the checks use c.background. The
        // second case sets it from the constant.
        uint32_t background;
    } cases[] = {
        {"50 % red over black", Color(makeRGBA(255, 0, 0, 128)), Color(makeRGBA(255, 0, 0, 128)),
         0xFF000000},
        {"50 % red to 25 % blue", Color(makeRGBA(255, 0, 0, 128)), Color(makeRGBA(0, 0, 255, 64)),
         background},
        {"opaque green to clear white", Color(0xFF00FF00), Color(makeRGBA(255, 255, 255, 0)),
         0xFF808080},
        {"onto a translucent target", Color(makeRGBA(40, 200, 90, 200)),
         Color(makeRGBA(250, 10, 10, 30)), 0x80402010},
    };
    // Composing twice would show in the first case: a second pass of 50 % red over 0xFF800000
    // gives 128 + 128 x 127/255 = 192, so red would be 0xC0 instead of 0x80.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Gradient> gradient = Gradient::create(FloatPoint(0, 0), FloatPoint(4, 0));
        gradient->addColorStop(0, c.from);
        gradient->addColorStop(1, c.to);
        auto image = GeneratedImage::create(gradient, IntSize(4, 1));
        auto expected = [&](int x) {
            // The remainder makes the model repeat every 4 columns for the tiled draw: x = 5
            // samples (1 + 0.5) / 4 = 0.375, the same as x = 1. The direct draw uses it only for x
            // below 4.
            return overModel(gradientPixel(*gradient, (x % 4 + 0.5) / 4), c.background);
        };

        Target direct(8, 1, c.background);
        GraphicsContext directContext(direct.surface);
        image->draw(&directContext, FloatRect(0, 0, 4, 1), FloatRect(0, 0, 4, 1),
                    CompositeSourceOver);
        expectPixels(
            direct, [&](int x, int) { return x < 4 ? expected(x) : c.background; }, 1);

        // The buffer holds 8-bit premultiplied pixels: one more rounding on the way.
        Target tiled(8, 1, c.background);
        GraphicsContext tiledContext(tiled.surface);
        // Two tiles of the 4-pixel image fill the whole target, so unlike the direct draw there is
        // no background column left to expect.
        image->drawPattern(&tiledContext, FloatRect(0, 0, 4, 1), TransformationMatrix(),
                           FloatPoint(0, 0), CompositeSourceOver, FloatRect(0, 0, 8, 1));
        expectPixels(
            tiled, [&](int x, int) { return expected(x); }, 2);
    }
}

TEST(Image, DataAndTypes) {
    auto image = BitmapImage::create();
    // An empty buffer answers true and never reaches the source.
    EXPECT_TRUE(image->setData(SharedBuffer::create(), false));
    EXPECT_TRUE(image->filenameExtension().isNull());
    EXPECT_FALSE(image->isSizeAvailable());
    // The type is matched whatever its letter case; SVG is not among the types supported.
    EXPECT_TRUE(Image::supportsType("image/PNG"));
    EXPECT_FALSE(Image::supportsType("image/svg+xml"));
    // Both calls must return the same object, not two equal ones.
    EXPECT_EQ(Image::nullImage(), Image::nullImage());
    EXPECT_EQ(Image::nullImage()->size(), IntSize());
}

TEST(Image, SurfaceImagesShareTheSurface) {
    ImageObserver observer;
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 32, 0x00FF0000, 0x0000FF00,
                                                0x000000FF, 0xFF000000);
    {
        // The inner scope ends the image's life before the last checks, so they can see whether it
        // gave its reference back.
        auto image = BitmapImage::create(surface, &observer);
        // A new SDL surface starts with one reference, held by the test, and the image adds its
        // own.
        EXPECT_EQ(surface->refcount, 2);
        EXPECT_EQ(image->size(), IntSize(3, 2));
        EXPECT_EQ(image->decodedSize(), 24u);
        EXPECT_EQ(image->frameCount(), 1u);
        // The very same pointer comes back, so the pixels are shared and a change to the surface
        // changes the image.
        EXPECT_EQ(image->nativeImageForCurrentFrame(), surface);
        image->startAnimation();
        EXPECT_FALSE(image->isAnimationScheduled());
    }
    EXPECT_EQ(surface->refcount, 1);
    // The 24 bytes were never decoded by the image, so neither taking the surface nor letting it
    // go is reported to the observer.
    EXPECT_TRUE(observer.calls().isEmpty());
    // Drops the test's own reference, the last one, which frees the surface.
    SDL_FreeSurface(surface);
}

TEST(Image, PlatformResourcesComeFromTheResourceDirectory) {
    const std::filesystem::path directory =
        std::filesystem::path(VELMORA_BINARY_DIR) / "image-resources-test";
    std::filesystem::create_directories(directory);
    const Bytes png = rgbaPNG(5, 3, opaquePixel);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the image is loaded from the file.
    std::ofstream(directory / "nullPlugin.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    const std::string withSlash = directory.string() + "/";
    Image::setResourceDirectoryForTesting(withSlash.c_str());
    // Resources are asked for by bare name; the file written above has the .png extension added.
    RefPtr<Image> found = Image::loadPlatformResource("nullPlugin");
    RefPtr<Image> missing = Image::loadPlatformResource("noSuchResource");
    // The directory is shared by the whole process, so it is put back as soon as both loads are
    // done.
    Image::setResourceDirectoryForTesting(nullptr);
    EXPECT_EQ(found->size(), IntSize(5, 3));
    // A resource that is not found still gives an image object, an empty one, and it is used here
    // without a null check. The cast on the next line also relies on its being a BitmapImage.
    EXPECT_EQ(missing->size(), IntSize());
    EXPECT_FALSE(static_cast<BitmapImage*>(missing.get())->isSizeAvailable());
}

TEST(ImageDraw, TranslucentSuiteImagesOverWhiteMatchPillow) {
    const std::filesystem::path corpora(VELMORA_CORPORA_DIR);
    for (const char* name : {"basn6a08", "basn4a08"}) {
        SCOPED_TRACE(name);
        // Each name has two files: the translucent source that is drawn here, and the same picture
        // already composed over white.
        const auto source = corpora / "over-white" / (std::string(name) + ".source.png");
        const auto oracle = corpora / "over-white" / (std::string(name) + ".png");
        // An assertion, so a missing corpus ends the test with the instruction below instead of a
        // list of pixel mismatches.
        ASSERT_TRUE(std::filesystem::exists(source) && std::filesystem::exists(oracle))
            << "corpus missing: run scripts/fetch-corpora " << VELMORA_CORPORA_DIR;
        PNGTest::PixelImage expected;
        ASSERT_TRUE(PNGTest::oracleDecode(PNGTest::readFile(oracle), expected));
        auto image = imageFrom(PNGTest::readFile(source));
        // The pixel lookup below uses the expected width as its row length, so the sizes have to
        // agree before any pixel is compared.
        ASSERT_EQ(image->size(), IntSize(expected.width, expected.height));
        // White, because the expected picture was composed over white.
        Target target(expected.width, expected.height, 0xFFFFFFFF);
        GraphicsContext context(target.surface);
        image->draw(&context, FloatRect(0, 0, expected.width, expected.height),
                    FloatRect(0, 0, expected.width, expected.height), CompositeSourceOver);
        expectPixels(
            target, [&](int x, int y) { return expected.pixels[size_t(y) * expected.width + x]; },
            1);
    }
}

TEST(ImageDraw, ContextColourFillsComposeInsideTheClip) {
    // Source-over of a translucent colour, clipped and moved by the origin; copy replaces.
    Target target(8, 4, background);
    GraphicsContext context(target.surface);
    context.translate(1, 0);
    context.save();
    // Set after the translation, so it covers target columns 1 to 3. The fill that follows is
    // wider on both sides and must be cut to them.
    context.clip(FloatRect(0, 0, 3, 4));
    context.fillRect(FloatRect(-1, 0, 10, 2), Color(0x80FF0000));
    // Removes the clip but keeps the translation, which was set before the save; the next fill
    // therefore still starts one column to the right.
    context.restore();
    context.setCompositeOperation(CompositeCopy);
    // Column 5 plus the translation is target column 6. The width of 40000 does not fit in a
    // signed 16-bit value, and the fill must still reach the target's right edge.
    context.fillRect(FloatRect(5, 2, 40000, 2), Color(0xFF00FF00));
    // The blend model takes premultiplied input, while the fill colour is given with straight
    // alpha.
    const uint32_t blended = overModel(premultiplied(0x80FF0000), background);
    expectPixels(
        target,
        [&](int x, int y) {
            if (y < 2)
                return x >= 1 && x < 4 ? blended : background;
            return x >= 6 ? 0xFF00FF00u : background;
        },
        1);
}
