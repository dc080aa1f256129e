/*
 * Keeps a gradient's colour stops and answers the colour at a position. Adding a stop appends it
 * and clears the sorted flag, and the next lookup sorts. Lookups are const yet write the mutable
 * stop list and search hint. getColor settles positions at or beyond the end stops itself and
 * leaves the interior to findStop.
 */
#include "graphics/Gradient.h"

#include <algorithm>
#include <cmath>

namespace Tessaron {

Gradient::Gradient(const FloatPoint& p0, const FloatPoint& p1)
    : m_radial(false), m_p0(p0), m_p1(p1), m_r0(0), m_r1(0) {}

Gradient::Gradient(const FloatPoint& p0, float r0, const FloatPoint& p1, float r1)
    : m_radial(true), m_p0(p0), m_p1(p1), m_r0(r0), m_r1(r1) {}

Gradient::~Gradient() {
    platformDestroy();
}

void Gradient::addColorStop(float offset, const Color& color) {
    if (std::isnan(offset))
        return;
    float r, g, b, a;
    color.getRGBA(r, g, b, a);
    m_stops.append(ColorStop{offset, r, g, b, a});
    m_stopsSorted = false;
    platformDestroy();
}

void Gradient::sortStopsIfNecessary() const {
    if (m_stopsSorted)
        return;
    m_stopsSorted = true;
    // Stable, so that stops at one offset keep the order they were added in.
    std::stable_sort(m_stops.begin(), m_stops.end(), compareStops);
}

const Zarn::Vector<Gradient::ColorStop>& Gradient::getStops() const {
    sortStopsIfNecessary();
    return m_stops;
}

void Gradient::getColor(float position, float* red, float* green, float* blue, float* alpha) const {
    if (m_stops.isEmpty()) {
        *red = *green = *blue = *alpha = 0;
        return;
    }
    sortStopsIfNecessary();
    if (std::isnan(position))
        position = 0;

    const ColorStop* stop;
    const ColorStop& first = m_stops.first();
    const ColorStop& last = m_stops.last();
    // Positions at or below 0 take the first stop even when its offset is negative; likewise 1 and
    // above take the last.
    if (position <= 0 || position <= first.stop) {
        stop = &first;
    } else if (position >= 1 || position >= last.stop) {
        stop = &last;
    } else {
        int i = findStop(position);
        const ColorStop& a = m_stops[i];
        const ColorStop& b = m_stops[i + 1];
        // The divisor is above zero, as findStop passes over stops of equal offset: a.stop <=
        // position < b.stop. Stops at 0.2 and 0.6 with position 0.3 give t = 0.25.
        float t = (position - a.stop) / (b.stop - a.stop);
        auto mix = [t](float from, float to) {
            return std::clamp(from + t * (to - from), 0.0f, 1.0f);
        };
        *red = mix(a.red, b.red);
        *green = mix(a.green, b.green);
        *blue = mix(a.blue, b.blue);
        *alpha = mix(a.alpha, b.alpha);
        return;
    }
    *red = stop->red;
    *green = stop->green;
    *blue = stop->blue;
    *alpha = stop->alpha;
}

int Gradient::findStop(float position) const {
    sortStopsIfNecessary();
    int count = static_cast<int>(m_stops.size());
    if (count < 2)
        return 0;
    // The hint may be out of range for the present stops, and it must leave room for a following
    // stop.
    if (m_lastStop < 0 || m_lastStop >= count - 1)
        m_lastStop = 0;
    // Resumes at the last answer when the position has not moved back before it, which keeps runs
    // of rising positions short; otherwise the scan restarts from the front.
    int index = position < m_stops[m_lastStop].stop ? 1 : m_lastStop + 1;
    while (index < count - 1 && position >= m_stops[index].stop)
        ++index;
    m_lastStop = index - 1;
    return m_lastStop;
}

void Gradient::setGradientSpaceTransform(const TransformationMatrix& transform) {
    m_gradientSpaceTransform = transform;
    setPlatformGradientSpaceTransform(transform);
}

} // namespace Tessaron
