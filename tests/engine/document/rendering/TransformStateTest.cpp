/*
 * Checks how a point and a quad are carried through moves and transforms, both by TransformState
 * in its two directions and by HitTestingTransformState. The first test takes its cases from a
 * Python model: each output line holds the input followed by the expected results, and the same
 * steps are run once gathered in a matrix and once flattened one by one. The remaining tests use
 * small numbers that can be followed by hand, for moves, a state without a quad, singular matrices
 * and copies. If the model gives no output, the first test stops with the error text while the
 * others still run.
 */
#include "document/rendering/TransformState.h"
#include "document/rendering/HitTestingTransformState.h"

#include "tests/support/PythonModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace Tessaron;

namespace {

// The lines of transform_state_model.py, a numpy model run at test time.
std::vector<std::vector<double>> modelCases(std::string& error) {
    // When there is no output the result is an empty vector, which the caller reports together
    // with error.
    const std::string output =
        PythonModel::run("tests/engine/document/rendering/transform_state_model.py", error);
    std::vector<std::vector<double>> cases;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::vector<double> values;
        // Reading stops at the first field that is not a number, so a damaged line gives a short
        // vector, which the size check in the test then catches.
        for (double v; fields >> v;)
            values.push_back(v);
        cases.push_back(values);
    }
    return cases;
}

// Reads 16 values in the constructor's argument order; the pointer must have that many left.
TransformationMatrix matrixAt(const double* v) {
    return TransformationMatrix(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                                v[11], v[12], v[13], v[14], v[15]);
}

FloatPoint pointAt(const double* v) {
    return FloatPoint(static_cast<float>(v[0]), static_cast<float>(v[1]));
}

// Eight values, x before y for each corner from p1 to p4, the same corner order in which
// expectNear reads its results.
FloatQuad quadAt(const double* v) {
    return FloatQuad(pointAt(v), pointAt(v + 2), pointAt(v + 4), pointAt(v + 6));
}

void expectNear(const FloatPoint& got, const double* want, const char* what) {
    // Points are floats: compare relative to their size.
    double tolerance = 1e-3 * (1 + std::fabs(want[0]) + std::fabs(want[1]));
    EXPECT_NEAR(got.x(), want[0], tolerance) << what;
    EXPECT_NEAR(got.y(), want[1], tolerance) << what;
}

// Takes ten expected values: the point at 0, then the corners at 2, 4, 6 and 8.
void expectNear(const FloatPoint& point, const FloatQuad& quad, const double* want,
                const char* what) {
    expectNear(point, want, what);
    expectNear(quad.p1(), want + 2, what);
    expectNear(quad.p2(), want + 4, what);
    expectNear(quad.p3(), want + 6, what);
    expectNear(quad.p4(), want + 8, what);
}

} // namespace

TEST(TransformState, MatchesTheNumpyModelInEveryDirectionAndMode) {
    std::string error;
    auto cases = modelCases(error);
    ASSERT_FALSE(cases.empty()) << error;
    for (const auto& c : cases) {
        // The input takes 44 values: m1 at 0, m2 at 16, the point at 32, the quad at 34, and the
        // move at 42 and 43. The results are six blocks of ten.
        ASSERT_EQ(c.size(), 44u + 60u);
        TransformationMatrix m1 = matrixAt(&c[0]), m2 = matrixAt(&c[16]);
        FloatPoint point = pointAt(&c[32]);
        FloatQuad quad = quadAt(&c[34]);
        int dx = static_cast<int>(c[42]), dy = static_cast<int>(c[43]);
        const double* want = &c[44];

        // Direction 0 reads its results at 0 and 10 and direction 1 at 20 and 30, gathered first
        // and stepwise second. The cast below needs the enumerators to have the values 0 and 1.
        // The hit test blocks follow at 40 and 50.
        for (int direction = 0; direction < 2; ++direction) {
            auto dir = static_cast<TransformState::TransformDirection>(direction);
            TransformState accumulated(dir, point, quad);
            accumulated.applyTransform(m1, TransformState::AccumulateTransform);
            accumulated.move(dx, dy, TransformState::AccumulateTransform);
            accumulated.applyTransform(m2, TransformState::AccumulateTransform);
            // Nothing is flattened while accumulating.
            EXPECT_EQ(accumulated.lastPlanarPoint(), point);
            expectNear(accumulated.mappedPoint(), accumulated.mappedQuad(), want + 20 * direction,
                       "accumulated");
            // Flattening writes the mapped values into the planar ones, so they are compared with
            // the same block as before.
            accumulated.flatten();
            expectNear(accumulated.lastPlanarPoint(), accumulated.lastPlanarQuad(),
                       want + 20 * direction, "accumulated, then flattened");
            EXPECT_FALSE(accumulated.isAccumulating());

            TransformState flattened(dir, point, quad);
            // Without a mode argument each step is flattened. Depth is then dropped between steps,
            // which can change the result for three-dimensional matrices, so this run has a block
            // of its own.
            flattened.applyTransform(m1);
            flattened.move(dx, dy);
            flattened.applyTransform(m2);
            expectNear(flattened.mappedPoint(), flattened.mappedQuad(), want + 20 * direction + 10,
                       "flattened at each step");
        }

        // The hit test state moves first and then applies m1; m2 takes no part.
        auto hit = HitTestingTransformState::create(point, quad);
        hit->translate(dx, dy, HitTestingTransformState::AccumulateTransform);
        hit->applyTransform(m1, HitTestingTransformState::AccumulateTransform);
        expectNear(hit->mappedPoint(), hit->mappedQuad(), want + 40, "hit test, accumulated");
        hit->flatten();
        EXPECT_TRUE(hit->accumulatedTransform().isIdentity());
        expectNear(hit->lastPlanarPoint(), hit->lastPlanarQuad(), want + 40,
                   "hit test, flattened at the end");

        auto stepwise = HitTestingTransformState::create(point, quad);
        stepwise->translate(dx, dy, HitTestingTransformState::FlattenTransform);
        stepwise->applyTransform(m1, HitTestingTransformState::FlattenTransform);
        expectNear(stepwise->mappedPoint(), stepwise->mappedQuad(), want + 50,
                   "hit test, flattened at each step");
    }
}

TEST(TransformState, MovesWithAndWithoutAnAccumulatedTransform) {
    FloatQuad quad(FloatPoint(0, 0), FloatPoint(10, 0), FloatPoint(10, 10), FloatPoint(0, 10));
    TransformState plain(TransformState::ApplyTransformDirection, FloatPoint(1, 2), quad);
    plain.move(10, 5);
    // With no matrix held, the move is added directly: (1, 2) + (10, 5) = (11, 7), and corner (10,
    // 10) goes to (20, 15).
    EXPECT_EQ(plain.lastPlanarPoint(), FloatPoint(11, 7));
    EXPECT_EQ(plain.lastPlanarQuad().p3(), FloatPoint(20, 15));

    TransformationMatrix scale;
    scale.scale(2);
    TransformState held(TransformState::ApplyTransformDirection, FloatPoint(1, 2), quad);
    held.applyTransform(scale, TransformState::AccumulateTransform);
    held.move(10, 5, TransformState::AccumulateTransform);
    EXPECT_EQ(held.lastPlanarPoint(), FloatPoint(1, 2));
    // The scale comes first: (1, 2) becomes (2, 4), and the move makes it (12, 9). The planar
    // point above still has its starting value.
    EXPECT_EQ(held.mappedPoint(), FloatPoint(12, 9));
    held.flatten();
    EXPECT_EQ(held.lastPlanarPoint(), FloatPoint(12, 9));
    // Flattening keeps the matrix object and resets it to identity, so a null check does not tell
    // whether anything is pending.
    ASSERT_TRUE(held.accumulatedTransform());
    EXPECT_TRUE(held.accumulatedTransform()->isIdentity());
    // The reset matrix starts afresh from the flattened point.
    held.applyTransform(scale, TransformState::AccumulateTransform);
    EXPECT_EQ(held.mappedPoint(), FloatPoint(24, 18));
    // A move with the accumulating flag cleared lands on the point.
    held.flatten();
    held.move(1, 1);
    EXPECT_EQ(held.lastPlanarPoint(), FloatPoint(25, 19));
}

TEST(TransformState, LeavesTheQuadAloneWithoutTheMapQuadFlag) {
    TransformState state(TransformState::UnapplyInverseTransformDirection, FloatPoint(4, 4));
    TransformationMatrix scale;
    scale.scale(2);
    state.move(3, 3);
    state.applyTransform(scale);
    // The move is added in this direction too, giving 4 + 3 = 7, and the scale is undone: 7 / 2 =
    // 3.5.
    EXPECT_EQ(state.lastPlanarPoint(), FloatPoint(3.5f, 3.5f));
    EXPECT_EQ(state.lastPlanarQuad(), FloatQuad());
}

TEST(TransformState, SingularTransformsGiveFinitePoints) {
    // Everything onto one line: the inverse is not defined.
    TransformationMatrix flat(1, 0, 0, 0, 0, 0);
    FloatQuad quad(FloatPoint(0, 0), FloatPoint(5, 0), FloatPoint(5, 5), FloatPoint(0, 5));
    TransformState state(TransformState::UnapplyInverseTransformDirection, FloatPoint(3, 7), quad);
    // This direction needs the inverse of the matrix, which does not exist here. The test asks for
    // finite coordinates and fixes no particular values.
    state.applyTransform(flat, TransformState::AccumulateTransform);
    auto finite = [](const FloatPoint& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); };
    EXPECT_TRUE(finite(state.mappedPoint()));
    state.flatten();
    EXPECT_TRUE(finite(state.lastPlanarPoint()));
    EXPECT_TRUE(finite(state.lastPlanarQuad().p3()));

    auto hit = HitTestingTransformState::create(FloatPoint(3, 7), quad);
    TransformationMatrix zero(0, 0, 0, 0, 0, 0);
    hit->applyTransform(zero, HitTestingTransformState::FlattenTransform);
    EXPECT_TRUE(finite(hit->lastPlanarPoint()));
    EXPECT_TRUE(finite(hit->mappedQuad().p2()));
}

TEST(HitTestingTransformState, CopyCarriesOnApartFromItsOriginal) {
    FloatQuad quad(FloatPoint(0, 0), FloatPoint(4, 0), FloatPoint(4, 4), FloatPoint(0, 4));
    auto original = HitTestingTransformState::create(FloatPoint(10, 6), quad);
    EXPECT_TRUE(original->hasOneRef());
    original->translate(2, 2, HitTestingTransformState::AccumulateTransform);

    // The copy takes the gathered translation and the accumulating flag with it.
    auto copy = HitTestingTransformState::create(*original);
    EXPECT_TRUE(copy->hasOneRef());
    EXPECT_TRUE(copy->isAccumulating());
    // A hit test goes from the outside in, so the translation is subtracted: (10, 6) becomes (8,
    // 4), and corner (4, 4) becomes (2, 2).
    EXPECT_EQ(copy->mappedPoint(), FloatPoint(8, 4));
    EXPECT_EQ(copy->mappedQuad().p3(), FloatPoint(2, 2));

    TransformationMatrix scale;
    scale.scale(2);
    copy->applyTransform(scale, HitTestingTransformState::FlattenTransform);
    // The pending translation and the scale are undone together: (8, 4) / 2 = (4, 2). The checks
    // below show that the original shares no state with the copy.
    EXPECT_EQ(copy->lastPlanarPoint(), FloatPoint(4, 2));
    EXPECT_TRUE(original->isAccumulating());
    EXPECT_EQ(original->lastPlanarPoint(), FloatPoint(10, 6));
    EXPECT_EQ(original->mappedPoint(), FloatPoint(8, 4));
}
