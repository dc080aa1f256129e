// Path measurement and transform blending. Lengths are measured over paths of 10, 100 and 1000
// cubic curves (arcs of about 50 px): segments per second should stay flat as paths grow,
// since each curve is measured on its own. The flattening tolerance is absolute (1e-5 px), so a
// curve is cut into many pieces; the row beside it integrates the same curves with 8-point
// Gauss-Legendre, the cost of a length that does not flatten. Point-at-length queries stop at
// the piece they reach, so a query near the start is cheaper than one near the end.
#include "core/graphics/geometry/Path.h"
#include "core/graphics/geometry/TransformationMatrix.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace Tessaron;

namespace {

Path curvePath(int segments) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> jitter(-40, 40);
    Path path;
    FloatPoint at(0, 0);
    path.moveTo(at);
    for (int i = 0; i < segments; ++i) {
        FloatPoint end(at.x() + 60, at.y() + jitter(random) / 2);
        path.addBezierCurveTo(FloatPoint(at.x() + 20, at.y() + 40 + jitter(random)),
                              FloatPoint(end.x() - 20, end.y() - 40 + jitter(random)), end);
        at = end;
    }
    return path;
}

void BM_PathLength(benchmark::State& state) {
    Path path = curvePath(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(path.length());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PathLength)->Arg(10)->Arg(100)->Arg(1000);

// The peer row: Gauss-Legendre over each cubic's speed, in double.
double gaussLegendreLength(const Path& path) {
    struct Walk {
        FloatPoint current;
        double length = 0;
    } walk;
    path.apply(&walk, [](void* info, const PathElement* element) {
        auto& w = *static_cast<Walk*>(info);
        if (element->type != PathElementAddCurveToPoint) {
            w.current = element->points[0];
            return;
        }
        static const double nodes[] = {
            -0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
            0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
        static const double weights[] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                                         0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                                         0.2223810344533745, 0.1012285362903763};
        const FloatPoint p[4] = {w.current, element->points[0], element->points[1],
                                 element->points[2]};
        for (int i = 0; i < 8; ++i) {
            double t = (nodes[i] + 1) / 2, u = 1 - t;
            double dx = 3 * u * u * (p[1].x() - p[0].x()) + 6 * u * t * (p[2].x() - p[1].x()) +
                        3 * t * t * (p[3].x() - p[2].x());
            double dy = 3 * u * u * (p[1].y() - p[0].y()) + 6 * u * t * (p[2].y() - p[1].y()) +
                        3 * t * t * (p[3].y() - p[2].y());
            w.length += weights[i] / 2 * std::sqrt(dx * dx + dy * dy);
        }
        w.current = p[3];
    });
    return walk.length;
}

void BM_PathLengthGaussLegendre(benchmark::State& state) {
    Path path = curvePath(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(gaussLegendreLength(path));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PathLengthGaussLegendre)->Arg(10)->Arg(100)->Arg(1000);

// Queries at 1 %, 50 % and 99 % of a 1000-curve path (argument: percent).
void BM_PointAtLength(benchmark::State& state) {
    Path path = curvePath(1000);
    float at = path.length() * static_cast<float>(state.range(0)) / 100;
    bool ok;
    for (auto _ : state)
        benchmark::DoNotOptimize(path.pointAtLength(at, ok));
}
BENCHMARK(BM_PointAtLength)->Arg(1)->Arg(50)->Arg(99);

void BM_MatrixBlend(benchmark::State& state) {
    TransformationMatrix from;
    from.translate3d(10, 20, 30).rotate3d(1, 1, 0, 40).scale3d(2, 1, 1);
    TransformationMatrix to;
    to.translate3d(-5, 0, 8).rotate3d(0, 1, 1, -70).scale3d(1, 3, 1);
    double progress = 0;
    for (auto _ : state) {
        TransformationMatrix m = to;
        m.blend(from, progress);
        benchmark::DoNotOptimize(m);
        progress = progress < 0.9 ? progress + 0.1 : 0.05;
    }
}
BENCHMARK(BM_MatrixBlend);

} // namespace
