#pragma once
// Gradient: a linear or radial colour gradient. This half keeps the colour stops, sorts them on
// the first lookup after a change and answers the colour at a position; the platform half
// (BCGradientSDL) draws it.

#include "core/graphics/Color.h"
#include "core/graphics/Generator.h"
#include "core/graphics/geometry/FloatPoint.h"
#include "core/graphics/geometry/TransformationMatrix.h"
#include "zarn/PassRefPtr.h"
#include "zarn/Vector.h"

namespace Tessaron {

enum GradientSpreadMethod {
    SpreadMethodPad = 1,
    SpreadMethodReflect = 2,
    SpreadMethodRepeat = 3,
};

// What the platform builds from the stops; the SDL port paints straight from getColor and
// keeps none.
struct PlatformGradientData;
using PlatformGradient = PlatformGradientData*;

class Gradient : public Generator {
public:
    struct ColorStop {
        float stop;
        float red;
        float green;
        float blue;
        float alpha;
    };

    static PassRefPtr<Gradient> create(const FloatPoint& p0, const FloatPoint& p1) {
        return adoptRef(new Gradient(p0, p1));
    }
    static PassRefPtr<Gradient> create(const FloatPoint& p0, float r0, const FloatPoint& p1,
                                       float r1) {
        return adoptRef(new Gradient(p0, r0, p1, r1));
    }
    ~Gradient() override;

    // A stop whose offset is NaN is ignored: it has no place in the order.
    void addColorStop(float offset, const Color&);

    // The colour at `position`, each component from 0 to 1; transparent black without stops.
    void getColor(float position, float* red, float* green, float* blue, float* alpha) const;
    // The stop at or before `position`, which lies strictly inside the stops' range.
    int findStop(float position) const;

    bool isRadial() const { return m_radial; }
    const FloatPoint& p0() const { return m_p0; }
    const FloatPoint& p1() const { return m_p1; }
    float r0() const { return m_r0; }
    float r1() const { return m_r1; }
    const Zarn::Vector<ColorStop>& getStops() const;

    void setSpreadMethod(GradientSpreadMethod spreadMethod) { m_spreadMethod = spreadMethod; }
    GradientSpreadMethod spreadMethod() const { return m_spreadMethod; }

    void setGradientSpaceTransform(const TransformationMatrix&);
    const TransformationMatrix& gradientSpaceTransform() const { return m_gradientSpaceTransform; }

    PlatformGradient platformGradient() const { return m_gradient; }

    // Paints the rectangle on the context's surface (platform half).
    void fill(GraphicsContext*, const FloatRect&) override;

    static bool compareStops(const ColorStop& a, const ColorStop& b) { return a.stop < b.stop; }

private:
    Gradient(const FloatPoint& p0, const FloatPoint& p1);
    Gradient(const FloatPoint& p0, float r0, const FloatPoint& p1, float r1);

    void sortStopsIfNecessary() const;

    // The platform half.
    void platformDestroy();
    void setPlatformGradientSpaceTransform(const TransformationMatrix&);

    bool m_radial;
    FloatPoint m_p0;
    FloatPoint m_p1;
    float m_r0;
    float m_r1;
    // Sorted lazily by lookups, hence mutable.
    mutable Zarn::Vector<ColorStop> m_stops;
    mutable bool m_stopsSorted = false;
    mutable int m_lastStop = 0;
    GradientSpreadMethod m_spreadMethod = SpreadMethodPad;
    TransformationMatrix m_gradientSpaceTransform;
    PlatformGradient m_gradient = nullptr;
};

} // namespace Tessaron
