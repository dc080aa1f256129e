#pragma once
// Stand-in: the 4 × 4 matrix with the operations, blending and mapping the units call.
// TransformationMatrix: a 4 × 4 matrix of doubles acting on row vectors, p' = p · M, so the
// translation sits in m41, m42 and m43. Every "add an operation" call (translate3d, rotate3d,
// scale3d, skew, multLeft) makes the new operation act on a point before what is already here,
// which is the order in which a CSS transform list applies its functions.

#include "core/graphics/geometry/FloatPoint.h"
#include "core/graphics/geometry/FloatQuad.h"

namespace Tessaron {

class TransformationMatrix {
public:
    using Matrix4 = double[4][4];

    // What decompose() gives and recompose() takes: the matrix as scale, then skew, then
    // rotation (a unit quaternion), then translation, then perspective.
    struct DecomposedType {
        double scaleX, scaleY, scaleZ;
        double skewXY, skewXZ, skewYZ;
        double quaternionX, quaternionY, quaternionZ, quaternionW;
        double translateX, translateY, translateZ;
        double perspectiveX, perspectiveY, perspectiveZ, perspectiveW;
    };

    TransformationMatrix() { makeIdentity(); }
    // The 2D affine matrix (a b 0 0 / c d 0 0 / 0 0 1 0 / e f 0 1).
    TransformationMatrix(double a, double b, double c, double d, double e, double f);
    TransformationMatrix(double m11, double m12, double m13, double m14, double m21, double m22,
                         double m23, double m24, double m31, double m32, double m33, double m34,
                         double m41, double m42, double m43, double m44);

    void makeIdentity();
    bool isIdentity() const;

    // Rows and columns counted from 1, as in the names m11 … m44.
    double m(int row, int column) const { return m_matrix[row - 1][column - 1]; }
    void setM(int row, int column, double value) { m_matrix[row - 1][column - 1] = value; }

    double m11() const { return m_matrix[0][0]; }
    double m12() const { return m_matrix[0][1]; }
    double m13() const { return m_matrix[0][2]; }
    double m14() const { return m_matrix[0][3]; }
    double m21() const { return m_matrix[1][0]; }
    double m22() const { return m_matrix[1][1]; }
    double m23() const { return m_matrix[1][2]; }
    double m24() const { return m_matrix[1][3]; }
    double m31() const { return m_matrix[2][0]; }
    double m32() const { return m_matrix[2][1]; }
    double m33() const { return m_matrix[2][2]; }
    double m34() const { return m_matrix[2][3]; }
    double m41() const { return m_matrix[3][0]; }
    double m42() const { return m_matrix[3][1]; }
    double m43() const { return m_matrix[3][2]; }
    double m44() const { return m_matrix[3][3]; }

    // The 2D affine view.
    double a() const { return m11(); }
    double b() const { return m12(); }
    double c() const { return m21(); }
    double d() const { return m22(); }
    double e() const { return m41(); }
    double f() const { return m42(); }

    TransformationMatrix& translate(double tx, double ty) { return translate3d(tx, ty, 0); }
    TransformationMatrix& translate3d(double tx, double ty, double tz);
    // The translation acts after what is already here (on the mapped point).
    TransformationMatrix& translateRight(double tx, double ty);
    TransformationMatrix& scale(double s) { return scale3d(s, s, 1); }
    TransformationMatrix& scaleNonUniform(double sx, double sy) { return scale3d(sx, sy, 1); }
    TransformationMatrix& scale3d(double sx, double sy, double sz);
    // Angles in degrees; positive turns x towards y (clockwise on a y-down screen).
    TransformationMatrix& rotate(double angle) { return rotate3d(0, 0, 1, angle); }
    // About the axis (x, y, z), which need not be normalised; a zero axis changes nothing.
    TransformationMatrix& rotate3d(double x, double y, double z, double angle);
    TransformationMatrix& skew(double angleX, double angleY);
    TransformationMatrix& skewX(double angle) { return skew(angle, 0); }
    TransformationMatrix& skewY(double angle) { return skew(0, angle); }

    // this := matrix · this: the given matrix acts first.
    TransformationMatrix& multLeft(const TransformationMatrix& matrix);

    // Turns this matrix into the interpolation from `from` (progress 0) to this one (progress 1)
    // by decomposition: scale, skew, translation and perspective move linearly and the rotation
    // along the shorter great arc. Progress is clamped to [0, 1], where the ends come back
    // exactly; a matrix that does not decompose (singular) snaps at progress 0.5.
    void blend(const TransformationMatrix& from, double progress);

    // False for a matrix without a decomposition (m44 = 0 or a singular upper 3 × 3).
    bool decompose(DecomposedType&) const;
    void recompose(const DecomposedType&);

    bool isInvertible() const;
    // The identity when the matrix is singular.
    TransformationMatrix inverse() const;

    FloatPoint mapPoint(const FloatPoint&) const;
    FloatQuad mapQuad(const FloatQuad&) const;
    // Casts a ray along z through the point onto the plane this matrix makes of z = 0 and maps
    // where it meets: how a point on the screen is taken back through an inverse transform.
    FloatPoint projectPoint(const FloatPoint&) const;
    FloatQuad projectQuad(const FloatQuad&) const;

    friend bool operator==(const TransformationMatrix&, const TransformationMatrix&);

private:
    void setMatrix(const Matrix4&);

    Matrix4 m_matrix;
};

} // namespace Tessaron
