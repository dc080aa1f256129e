// Canvas colour text and path geometry from untrusted bytes. Even first bytes: the rest is colour
// text (one unit per byte) for the CSS colour parser and a canvas style; whatever parses
// strictly must parse loosely to the same colour. Odd: the rest is floats making a path of
// lines and curves, which must measure and answer point queries in bounded time.
#include "FuzzBytes.h"

#include "core/graphics/CSSParser.h"
#include "core/graphics/GraphicsContext.h"
#include "core/graphics/geometry/Path.h"
#include "graphics/CanvasStyle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Tessaron;

static void colorText(const uint8_t* data, size_t size) {
    String text(reinterpret_cast<const char*>(data), static_cast<unsigned>(size));
    RGBA32 strict = 0, loose = 0;
    if (CSSParser::parseColor(strict, text, true)) {
        check(CSSParser::parseColor(loose, text, false));
        check(strict == loose);
    }
    GraphicsContext context;
    CanvasStyle::create(text)->applyFillColor(&context);
    CanvasStyle::create(text, 0.5f)->applyStrokeColor(&context);
}

static void geometry(const uint8_t* data, size_t size) {
    Path path;
    size_t count = size / sizeof(float);
    float values[6];
    for (size_t i = 0; i + 6 <= count && i < 6 * 16; i += 6) {
        memcpy(values, data + i * sizeof(float), sizeof values);
        FloatPoint a(values[0], values[1]), b(values[2], values[3]), c(values[4], values[5]);
        switch (i / 6 % 4) {
        case 0:
            path.moveTo(a);
            path.addBezierCurveTo(a, b, c);
            break;
        case 1:
            path.addQuadCurveTo(a, b);
            break;
        case 2:
            path.addLineTo(c);
            break;
        default:
            path.closeSubpath();
        }
    }
    float length = path.length();
    bool ok;
    path.pointAtLength(length / 2, ok);
    path.normalAngleAtLength(length / 3, ok);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!size)
        return 0;
    if (data[0] % 2)
        geometry(data + 1, size - 1);
    else
        colorText(data + 1, size - 1);
    return 0;
}
