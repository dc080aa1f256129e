// TransformationMatrix: blends against the numpy/scipy model of transform_blend_model.py,
// inverses and decompositions that must reproduce their matrix, and the order and sense of the
// operations.
#include "core/graphics/geometry/TransformationMatrix.h"

#include "tests/support/TransformBlendModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessaron;

namespace {

void expectNear(const TransformationMatrix& actual, const TransformationMatrix& expected,
                double tolerance) {
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            double scale = std::fmax(1.0, std::fabs(expected.m(i, j)));
            EXPECT_NEAR(actual.m(i, j), expected.m(i, j), tolerance * scale) << "m" << i << j;
        }
    }
}

// Scale, then rotate, then translate: what the model composes.
TransformationMatrix compose(const double* v) {
    TransformationMatrix m;
    m.translate3d(v[0], v[1], v[2]);
    m.rotate3d(v[3], v[4], v[5], v[6]);
    m.scale3d(v[7], v[8], v[9]);
    return m;
}

TransformationMatrix perspectiveMatrix() {
    TransformationMatrix m;
    m.setM(3, 4, -1.0 / 500);
    m.rotate3d(0, 1, 0, 30);
    m.translate3d(20, -10, 5);
    m.skew(10, -5);
    return m;
}

TEST(TransformationMatrix, BlendMatchesTheDecompositionModel) {
    std::string error;
    auto cases = TransformBlendModel::load(error);
    ASSERT_TRUE(error.empty()) << error;
    int checked = 0;
    for (const auto& c : cases) {
        if (c.kind != "matrix")
            continue;
        ASSERT_EQ(c.values.size(), 21u + 16u);
        const double* v = c.values.data();
        TransformationMatrix from = compose(v);
        TransformationMatrix to = compose(v + 10);
        to.blend(from, v[20]);
        TransformationMatrix expected(v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29],
                                      v[30], v[31], v[32], v[33], v[34], v[35], v[36]);
        SCOPED_TRACE("case " + std::to_string(checked) + ", progress " + std::to_string(v[20]));
        expectNear(to, expected, 1e-9);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(TransformationMatrix, BlendEndsAreExactAndProgressIsClamped) {
    const TransformationMatrix from = perspectiveMatrix();
    TransformationMatrix to;
    to.rotate(40).scale3d(2, 3, 1).translate(7, 9);

    for (double progress : {0.0, -0.5, -HUGE_VAL, std::nan("")}) {
        TransformationMatrix m = to;
        m.blend(from, progress);
        EXPECT_EQ(m, from) << progress;
    }
    for (double progress : {1.0, 1.5, HUGE_VAL}) {
        TransformationMatrix m = to;
        m.blend(from, progress);
        EXPECT_EQ(m, to) << progress;
    }
}

TEST(TransformationMatrix, BlendWithASingularEndSnapsHalfway) {
    TransformationMatrix singular;
    singular.scale(0);
    TransformationMatrix to;
    to.rotate(30);

    TransformationMatrix early = to;
    early.blend(singular, 0.4);
    EXPECT_EQ(early, singular);
    TransformationMatrix late = to;
    late.blend(singular, 0.6);
    EXPECT_EQ(late, to);
}

TEST(TransformationMatrix, InverseTimesMatrixIsTheIdentity) {
    TransformationMatrix affine(2, 0.5, -1, 3, 40, -7);
    TransformationMatrix rotated;
    rotated.rotate3d(1, 2, 3, 71).scale3d(0.5, 4, 2).translate3d(1, 2, 3);
    for (const TransformationMatrix& m : {affine, rotated, perspectiveMatrix()}) {
        ASSERT_TRUE(m.isInvertible());
        TransformationMatrix product = m.inverse();
        product.multLeft(m);
        expectNear(product, TransformationMatrix(), 1e-9);
    }
}

TEST(TransformationMatrix, SingularMatrixHasTheIdentityAsInverse) {
    TransformationMatrix flat;
    flat.scale3d(1, 1, 0);
    TransformationMatrix zero(0, 0, 0, 0, 5, 5);
    for (const TransformationMatrix& m : {flat, zero}) {
        EXPECT_FALSE(m.isInvertible());
        EXPECT_TRUE(m.inverse().isIdentity());
    }
}

TEST(TransformationMatrix, RecomposeUndoesDecompose) {
    TransformationMatrix reflected(-1, 0, 0, 1, 3, 4);
    reflected.skew(20, 0);
    for (const TransformationMatrix& m : {perspectiveMatrix(), reflected}) {
        TransformationMatrix::DecomposedType parts;
        ASSERT_TRUE(m.decompose(parts));
        TransformationMatrix back;
        back.recompose(parts);
        // The decomposition is of the matrix scaled to m44 = 1, the same projective map.
        TransformationMatrix normalised = m;
        for (int i = 1; i <= 4; ++i) {
            for (int j = 1; j <= 4; ++j)
                normalised.setM(i, j, m.m(i, j) / m.m44());
        }
        expectNear(back, normalised, 1e-9);
    }
    TransformationMatrix::DecomposedType parts;
    TransformationMatrix noW;
    noW.setM(4, 4, 0);
    EXPECT_FALSE(noW.decompose(parts));
}

TEST(TransformationMatrix, OperationsActOnThePointBeforeWhatIsThere) {
    struct Case {
        const char* name;
        TransformationMatrix matrix;
        FloatPoint in;
        FloatPoint out;
    };
    TransformationMatrix translateThenScale;
    translateThenScale.translate(10, 0).scale(2);
    TransformationMatrix translateRight;
    translateRight.scale(2).translateRight(10, 0);
    TransformationMatrix rotation;
    rotation.rotate(90);
    TransformationMatrix skew;
    skew.skew(45, 0);
    TransformationMatrix zeroAxis;
    zeroAxis.rotate3d(0, 0, 0, 45);
    const Case cases[] = {
        {"translate, then scale: the scale acts first", translateThenScale, {1, 0}, {12, 0}},
        {"translateRight acts last", translateRight, {1, 0}, {12, 0}},
        {"rotate(90) turns x into y", rotation, {1, 0}, {0, 1}},
        {"skewX(45) leans y over x", skew, {0, 1}, {1, 1}},
        {"a zero axis does not rotate", zeroAxis, {3, 4}, {3, 4}},
    };
    for (const Case& c : cases) {
        FloatPoint p = c.matrix.mapPoint(c.in);
        EXPECT_NEAR(p.x(), c.out.x(), 1e-6) << c.name;
        EXPECT_NEAR(p.y(), c.out.y(), 1e-6) << c.name;
    }
}

TEST(TransformationMatrix, ProjectPointTakesAPointBackThroughThePlane) {
    TransformationMatrix m = perspectiveMatrix();
    const FloatPoint source(30, 40);
    FloatPoint onScreen = m.mapPoint(source);
    FloatPoint back = m.inverse().projectPoint(onScreen);
    EXPECT_NEAR(back.x(), source.x(), 1e-3);
    EXPECT_NEAR(back.y(), source.y(), 1e-3);

    FloatQuad quad(FloatPoint(0, 0), FloatPoint(10, 0), FloatPoint(10, 10), FloatPoint(0, 10));
    FloatQuad mapped = m.mapQuad(quad);
    FloatQuad projected = m.inverse().projectQuad(mapped);
    EXPECT_NEAR(projected.p3().x(), 10, 1e-3);
    EXPECT_NEAR(projected.p3().y(), 10, 1e-3);

    // A plane seen edge-on: no division by its zero m33.
    TransformationMatrix edgeOn;
    edgeOn.rotate3d(0, 1, 0, 90);
    edgeOn.setM(3, 3, 0);
    FloatPoint p = edgeOn.projectPoint(FloatPoint(5, 6));
    EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
}

} // namespace
