// Transform operations: blending (rotations against the scipy model of
// transform_blend_model.py), identity and equality rules, application to a matrix, and lists.
#include "graphics/geometry/TransformOperations.h"
#include "graphics/geometry/IdentityTransformOperation.h"
#include "graphics/geometry/Matrix3DTransformOperation.h"
#include "graphics/geometry/MatrixTransformOperation.h"
#include "graphics/geometry/RotateTransformOperation.h"
#include "graphics/geometry/TranslateTransformOperation.h"

#include "tests/support/TransformBlendModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessaron;

namespace {

using Op = TransformOperation;

// Whole pixels only: the parameter is an int, so expected values built with this helper can't hold
// a fraction.
Length px(int v) {
    return Length(v, Fixed);
}
Length percent(double p) {
    return Length::fromPercent(p);
}

// The operation has the two-dimensional type Translate and is given no z. Tests that need another
// type, such as Translate3D or TranslateX, call create directly.
RefPtr<TranslateTransformOperation> translate(Length x, Length y) {
    return TranslateTransformOperation::create(x, y, Op::Translate);
}

// Through the base, as the lists compare.
bool same(const Op& a, const Op& b) {
    return a == b;
}

// The cast is unchecked, so the caller must know that op holds a translation. The reference stays
// valid only while something holds the operation.
const TranslateTransformOperation& asTranslate(const RefPtr<Op>& op) {
    return static_cast<const TranslateTransformOperation&>(*op);
}

// Unchecked like asTranslate: op must hold a rotation. Rotate, RotateX and Rotate3D all share this
// class, so the cast fits each of them.
const RotateTransformOperation& asRotate(const RefPtr<Op>& op) {
    return static_cast<const RotateTransformOperation&>(*op);
}

TEST(TransformOperations, TranslationBlends) {
    struct Case {
        const char* name;
        Length from;
        Length to;
        double progress;
        bool toIdentity;
        Length expected;
    };
    // Fixed results are whole pixels. Going from 10 px to the identity at 0.25 leaves 10 * 0.75 =
    // 7.5, which comes out as 7, while the overshoot row gives 0 + 10 * 1.5 = 15.
    const Case cases[] = {
        {"0 px to 10 px", px(0), px(10), 0.5, false, px(5)},
        {"50 % to 100 %", percent(50), percent(100), 0.5, false, percent(75)},
        {"10 px to 50 % keeps the to word", px(10), percent(50), 0.5, false, percent(50)},
        {"10 px to the identity", px(0), px(10), 0.25, true, px(7)},
        {"overshoot extrapolates", px(0), px(10), 1.5, false, px(15)},
    };
    for (const Case& c : cases) {
        RefPtr<Op> from = translate(c.from, px(0));
        RefPtr<Op> to = translate(c.to, px(0));
        // In the identity row the from operation is replaced by null, so that row's from length
        // plays no part in the result.
        RefPtr<Op> result =
            to->blend(c.toIdentity ? nullptr : from.get(), c.progress, c.toIdentity);
        EXPECT_EQ(asTranslate(result).x(), c.expected) << c.name;
        EXPECT_EQ(result->getOperationType(), Op::Translate) << c.name;
        // Blending two translations makes a new operation and leaves the to operation alone,
        // unlike a blend between different kinds, which hands back the to operation itself.
        EXPECT_NE(result.get(), to.get()) << c.name;
    }
    // No from operation: from a zero length of each side's kind.
    RefPtr<Op> fromNothing = translate(px(10), percent(40))->blend(nullptr, 0.5);
    EXPECT_EQ(asTranslate(fromNothing).x(), px(5));
    // Each side keeps its own unit: 10 px halves to 5 px in x and 40 % halves to 20 % in y.
    EXPECT_EQ(asTranslate(fromNothing).y(), percent(20));
}

TEST(TransformOperations, BlendingFromAnotherKindAnswersTheToOperation) {
    RefPtr<Op> rotation = RotateTransformOperation::create(30, Op::Rotate);
    RefPtr<Op> translation = translate(px(10), px(0));
    RefPtr<Op> matrix = MatrixTransformOperation::create(1, 0, 0, 1, 5, 5);
    RefPtr<Op> matrix3D = Matrix3DTransformOperation::create(TransformationMatrix());
    RefPtr<Op> identity = IdentityTransformOperation::create();
    RefPtr<Op> rotateX = RotateTransformOperation::create(1, 0, 0, 30, Op::RotateX);
    // The last entry shares its class with the first but has the type RotateX, so the pair shows
    // that the operation type decides here, not the class. The array holds a second reference to
    // each operation, which is why the count below is compared with its value before the blend.
    const RefPtr<Op> all[] = {rotation, translation, matrix, matrix3D, identity, rotateX};
    for (const auto& to : all) {
        for (const auto& from : all) {
            // Pointers are compared, so just the pairing of an operation with itself is skipped;
            // that leaves 6 * 5 = 30 ordered pairs.
            if (from == to)
                continue;
            int before = to->refCount();
            RefPtr<Op> result = to->blend(from.get(), 0.5);
            EXPECT_EQ(result.get(), to.get())
                << to->getOperationType() << " from " << from->getOperationType();
            // The result accounts for exactly one more reference. It is released at the end of
            // each pass, so the next pass starts from the old count.
            EXPECT_EQ(to->refCount(), before + 1);
        }
    }
}

TEST(TransformOperations, RotationAboutOneAxisBlendsItsAngle) {
    RefPtr<Op> from = RotateTransformOperation::create(0, 0, 1, 0, Op::Rotate);
    RefPtr<Op> to = RotateTransformOperation::create(0, 0, 1, 90, Op::Rotate);
    struct Case {
        // A borrowed pointer: the RefPtr declared above the table keeps the operation alive while
        // the cases run.
        const Op* from;
        double progress;
        bool toIdentity;
        double angle;
    };
    // With no from operation the angle starts at 0, so 0.5 gives 45. Towards the identity the
    // blend runs the other way: 90 * (1 - 0.25) = 67.5.
    const Case cases[] = {
        {from.get(), 0.25, false, 22.5},
        {from.get(), 1.5, false, 135}, // overshoot extrapolates the angle
        {nullptr, 0.5, false, 45},
        {nullptr, 0.25, true, 67.5},
    };
    for (const Case& c : cases) {
        RefPtr<Op> result = to->blend(c.from, c.progress, c.toIdentity);
        EXPECT_EQ(result->getOperationType(), Op::Rotate);
        // The angle is interpolated directly, without a trip through matrices, so it can be held
        // to double precision instead of a loose tolerance.
        EXPECT_DOUBLE_EQ(asRotate(result).angle(), c.angle);
        EXPECT_EQ(asRotate(result).z(), 1);
    }
}

TEST(TransformOperations, RotationsAboutOtherAxesGoThroughMatrices) {
    // The same angles from an axis of (1, 1, 0): the matrix path, which answers type 17.
    RefPtr<Op> from = RotateTransformOperation::create(1, 1, 0, 0, Op::Rotate3D);
    RefPtr<Op> to = RotateTransformOperation::create(0, 0, 1, 90, Op::Rotate3D);
    RefPtr<Op> result = to->blend(from.get(), 0.25);
    EXPECT_EQ(result->getOperationType(), Op::Rotate3D);
    // A rotation by 0 is no rotation whatever its axis, so a quarter of the way to 90 degrees
    // about z is 22.5 about z. The from axis affects which path is taken, not the answer.
    EXPECT_NEAR(asRotate(result).angle(), 22.5, 1e-4);
    EXPECT_NEAR(asRotate(result).z(), 1, 1e-6);

    // From a coordinate axis to a different one: interpolating the angle about the from axis
    // would end on the wrong rotation, so this too goes through the matrices.
    RefPtr<Op> aboutZ = RotateTransformOperation::create(0, 0, 1, 0, Op::Rotate3D);
    RefPtr<Op> aboutX = RotateTransformOperation::create(1, 0, 0, 90, Op::Rotate3D);
    // At progress 1 the blend must land on the to rotation, 90 degrees about x.
    RefPtr<Op> end = aboutX->blend(aboutZ.get(), 1);
    EXPECT_NEAR(asRotate(end).x(), 1, 1e-6);
    EXPECT_NEAR(asRotate(end).angle(), 90, 1e-4);

    // The matrix path clamps its progress: decomposition cannot extrapolate.
    RefPtr<Op> beyond = to->blend(from.get(), 1.5);
    // The result at 1.5 is the one for progress 1, where the single-axis path would extrapolate to
    // 135.
    EXPECT_NEAR(asRotate(beyond).angle(), 90, 1e-4);
}

TEST(TransformOperations, RotationBlendsMatchTheSlerpModel) {
    std::string error;
    auto cases = TransformBlendModel::load(error);
    ASSERT_TRUE(error.empty()) << error;
    int checked = 0;
    for (const auto& c : cases) {
        if (c.kind != "rotate")
            continue;
        // Each rotation case holds twelve numbers: from axis and angle in 0 to 3, to axis and
        // angle in 4 to 7, the progress in 8 and the expected axis times angle in 9 to 11. A wrong
        // count has to stop the test before the pointer below is indexed.
        ASSERT_EQ(c.values.size(), 12u);
        const double* v = c.values.data();
        RefPtr<Op> from = RotateTransformOperation::create(v[0], v[1], v[2], v[3], Op::Rotate3D);
        RefPtr<Op> to = RotateTransformOperation::create(v[4], v[5], v[6], v[7], Op::Rotate3D);
        RefPtr<Op> result = to->blend(from.get(), v[8]);
        const auto& r = asRotate(result);
        SCOPED_TRACE("case " + std::to_string(checked) + ", progress " + std::to_string(v[8]));
        ASSERT_TRUE(std::isfinite(r.angle()));
        // Inputs pass through float on this path, so the answer is good to about 1e-5 degrees.
        EXPECT_NEAR(r.x() * r.angle(), v[9], 1e-4);
        // Axis and angle are compared as a product because the same rotation can be written with
        // both negated, and because the axis means nothing when the angle is 0.
        EXPECT_NEAR(r.y() * r.angle(), v[10], 1e-4);
        EXPECT_NEAR(r.z() * r.angle(), v[11], 1e-4);
        ++checked;
    }
    // Without this the test would pass when the model holds no rotation cases.
    EXPECT_GT(checked, 0);
}

TEST(TransformOperations, TinyRotationsThroughMatricesStayFinite) {
    // Below a quaternion axis length of 1e-5 (about 0.00115°) the result is no rotation about z;
    // above it, a finite angle about a unit axis.
    struct Case {
        double angle;
        double expected;
    };
    // The quaternion axis length is the sine of half the angle. For 1e-3 degrees that is about
    // 8.7e-6, below the limit, so 0 is expected; for 1e-2 degrees it is about 8.7e-5, and the
    // angle survives.
    const Case cases[] = {{1e-6, 0}, {1e-3, 0}, {1e-2, 1e-2}, {0.1, 0.1}, {1.0, 1.0}};
    for (const Case& c : cases) {
        RefPtr<Op> from = RotateTransformOperation::create(1, 1, 0, c.angle, Op::Rotate3D);
        // The tiny z makes the two axes unequal, which sends the blend through the matrices, yet
        // the rotations are practically the same, so the halfway angle should equal the input
        // angle.
        RefPtr<Op> to = RotateTransformOperation::create(1, 1, 1e-9, c.angle, Op::Rotate3D);
        RefPtr<Op> result = to->blend(from.get(), 0.5);
        const auto& r = asRotate(result);
        EXPECT_NEAR(r.angle(), c.expected, 1e-6) << c.angle;
        // The axis must have unit length even where the angle collapses to 0.
        EXPECT_NEAR(r.x() * r.x() + r.y() * r.y() + r.z() * r.z(), 1, 1e-9) << c.angle;
    }
}

TEST(TransformOperations, MatrixBlends) {
    RefPtr<Op> scale2 = MatrixTransformOperation::create(2, 0, 0, 2, 10, 20);
    RefPtr<Op> toIdentity = scale2->blend(nullptr, 1, true);
    EXPECT_TRUE(toIdentity->isIdentity());
    EXPECT_EQ(toIdentity->getOperationType(), Op::Matrix);

    RefPtr<Op> half = scale2->blend(nullptr, 0.5);
    TransformationMatrix m;
    half->apply(m, IntSize());
    // Halfway from the identity, the scale is (1 + 2) / 2 = 1.5 and the offsets (10, 20) are
    // halved to (5, 10).
    EXPECT_NEAR(m.a(), 1.5, 1e-12);
    EXPECT_NEAR(m.d(), 1.5, 1e-12);
    EXPECT_NEAR(m.e(), 5, 1e-12);
    EXPECT_NEAR(m.f(), 10, 1e-12);

    TransformationMatrix perspective;
    perspective.setM(3, 4, -0.002);
    perspective.rotate3d(0, 1, 0, 40);
    RefPtr<Op> to3D = Matrix3DTransformOperation::create(perspective);
    RefPtr<Op> from3D = Matrix3DTransformOperation::create(TransformationMatrix().scale(3));
    // Both ends are compared with operator== and no tolerance, so the blend must reproduce its
    // inputs at progress 1 and 0, even with perspective and rotation combined.
    EXPECT_TRUE(same(*to3D->blend(from3D.get(), 1), *to3D));
    EXPECT_TRUE(same(*to3D->blend(from3D.get(), 0), *from3D));
    EXPECT_TRUE(to3D->blend(nullptr, 1, true)->isIdentity());
}

TEST(TransformOperations, IdentityTests) {
    EXPECT_FALSE(translate(Length(), Length())->isIdentity()); // auto is the whole maximum
    EXPECT_TRUE(TranslateTransformOperation::create(px(0), percent(0), px(0), Op::Translate3D)
                    ->isIdentity());
    EXPECT_FALSE(translate(px(0), percent(1))->isIdentity());
    // An angle of 0 is enough; the axis doesn't matter.
    EXPECT_TRUE(RotateTransformOperation::create(1, 2, 3, 0, Op::Rotate3D)->isIdentity());
    EXPECT_TRUE(MatrixTransformOperation::create(1, 0, 0, 1, 0, 0)->isIdentity());
    // The matrix test allows no tolerance: an offset of 1e-9 already counts as a change.
    EXPECT_FALSE(MatrixTransformOperation::create(1, 0, 0, 1, 0, 1e-9)->isIdentity());
    EXPECT_TRUE(Matrix3DTransformOperation::create(TransformationMatrix())->isIdentity());
    EXPECT_TRUE(IdentityTransformOperation::create()->isIdentity());
}

TEST(TransformOperations, Equality) {
    EXPECT_TRUE(same(*translate(px(1), percent(5)), *translate(px(1), percent(5))));
    // The y lengths have the same value and type; the third constructor argument alone makes them
    // differ.
    EXPECT_FALSE(same(*translate(px(1), px(0)), *translate(px(1), Length(0, Fixed, true))));
    // Equal offsets aren't enough: the operation types must match too.
    EXPECT_FALSE(same(*translate(px(1), px(0)),
                      *TranslateTransformOperation::create(px(1), px(0), Op::TranslateX)));
    // The short form of create, with an angle alone, stands for a rotation about (0, 0, 1).
    EXPECT_TRUE(same(*RotateTransformOperation::create(45, Op::Rotate),
                     *RotateTransformOperation::create(0, 0, 1, 45, Op::Rotate)));
    EXPECT_FALSE(same(*RotateTransformOperation::create(45, Op::Rotate),
                      *RotateTransformOperation::create(46, Op::Rotate)));
    EXPECT_TRUE(same(*IdentityTransformOperation::create(), *IdentityTransformOperation::create()));
    // Equality looks at the kind of operation, not its effect: both sides are identities, yet they
    // differ.
    EXPECT_FALSE(same(*IdentityTransformOperation::create(),
                      *MatrixTransformOperation::create(1, 0, 0, 1, 0, 0)));
}

TEST(TransformOperations, ApplyAddsTheOperationToTheMatrix) {
    TransformationMatrix m;
    // The return value tells whether the result depends on the box size. Here x is 50 % of the
    // width 200, which gives 100, so it is true; the pixel-only translation below answers false.
    EXPECT_TRUE(translate(percent(50), px(3))->apply(m, IntSize(200, 100)));
    EXPECT_DOUBLE_EQ(m.m41(), 100);
    EXPECT_DOUBLE_EQ(m.m42(), 3);
    EXPECT_FALSE(translate(px(1), px(2))->apply(m, IntSize(200, 100)));

    TransformationMatrix rotated;
    EXPECT_FALSE(RotateTransformOperation::create(90, Op::Rotate)->apply(rotated, IntSize()));
    // A positive angle turns the x axis towards the y axis, so (1, 0) lands on (0, 1).
    FloatPoint p = rotated.mapPoint(FloatPoint(1, 0));
    EXPECT_NEAR(p.x(), 0, 1e-6);
    EXPECT_NEAR(p.y(), 1, 1e-6);

    TransformationMatrix untouched;
    EXPECT_FALSE(IdentityTransformOperation::create()->apply(untouched, IntSize(5, 5)));
    EXPECT_TRUE(untouched.isIdentity());
}

TEST(TransformOperations, Lists) {
    TransformOperations empty;
    EXPECT_EQ(empty.size(), 0u);
    // Passing true starts the list with a single identity operation instead of leaving it empty.
    TransformOperations identity(true);
    ASSERT_EQ(identity.size(), 1u);
    EXPECT_EQ(identity.at(0)->getOperationType(), Op::Identity);

    TransformOperations a, b;
    a.operations().append(translate(px(1), px(2)));
    b.operations().append(translate(px(1), px(2)));
    EXPECT_TRUE(a == b);
    // Extra identities still make the lists differ.
    b.operations().append(IdentityTransformOperation::create());
    EXPECT_FALSE(a == b);
    a.operations().append(RotateTransformOperation::create(0, Op::Rotate));
    // Both lists now have two entries, so the size no longer tells them apart. The second entries
    // do: a rotation by 0 has no effect, but it isn't an identity operation.
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(identity == TransformOperations(true));
    EXPECT_FALSE(identity == empty);
}

} // namespace
