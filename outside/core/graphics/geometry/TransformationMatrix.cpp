/*
 * Builds, combines, inverts and interpolates 4 × 4 matrices that act on row vectors, so the
 * translation sits in the last row and the perspective in the last column. Translation, scaling,
 * rotation and skewing are multiplied in from the left and so act on a point before what the
 * matrix already does; translateRight acts after it. blend takes both matrices apart with
 * decompose, interpolates the parts and rebuilds the matrix with recompose, so those two must
 * agree on signs and order. The map and project calls carry plane points through the finished
 * matrix.
 */
#include "core/graphics/geometry/TransformationMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>

namespace Tessaron {

namespace {

using Matrix4 = TransformationMatrix::Matrix4;

constexpr double degreesToRadians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// result := a · b; result may alias neither.
void multiply(const Matrix4& a, const Matrix4& b, Matrix4& result) {
    // As points are rows, p · a · b applies a first and b second.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            result[i][j] =
                a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
        }
    }
}

double determinant3(double a1, double a2, double a3, double b1, double b2, double b3, double c1,
                    double c2, double c3) {
    return a1 * (b2 * c3 - b3 * c2) - b1 * (a2 * c3 - a3 * c2) + c1 * (a2 * b3 - a3 * b2);
}

// The cofactor of entry (row, column): the signed determinant of the 3 × 3 minor.
double cofactor(const Matrix4& m, int row, int column) {
    // The minor is gathered row by row, so the call below picks every third entry to pass it
    // column by column.
    double minor[9];
    int k = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == row)
            continue;
        for (int j = 0; j < 4; ++j) {
            if (j != column)
                minor[k++] = m[i][j];
        }
    }
    double det = determinant3(minor[0], minor[3], minor[6], minor[1], minor[4], minor[7], minor[2],
                              minor[5], minor[8]);
    // The signs alternate like a chessboard: entry (0, 1) is negated, (1, 1) is not.
    return (row + column) % 2 ? -det : det;
}

double determinant4(const Matrix4& m) {
    // Expansion along the first row.
    double det = 0;
    for (int j = 0; j < 4; ++j)
        det += m[0][j] * cofactor(m, 0, j);
    return det;
}

// False, with `result` untouched, when the matrix is singular.
bool invert(const Matrix4& m, Matrix4& result) {
    double det = determinant4(m);
    // NaN is not equal to 0, so the finiteness test is what stops NaN or overflowed entries.
    if (det == 0 || !std::isfinite(det))
        return false;
    // Built apart from `result`, so that a failure halfway leaves the caller's matrix as it was.
    Matrix4 inverse;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The adjugate is the transposed cofactor matrix.
            inverse[j][i] = cofactor(m, i, j) / det;
            // A tiny determinant can pass the test above and still make a quotient overflow.
            if (!std::isfinite(inverse[j][i]))
                return false;
        }
    }
    std::memcpy(result, inverse, sizeof(Matrix4));
    return true;
}

struct Vector3 {
    double x, y, z;
};

double dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double length(const Vector3& v) {
    return std::sqrt(dot(v, v));
}
Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Gives a + b · bScale; decompose passes a negative factor to take out the part of a that lies
// along b.
Vector3 combine(const Vector3& a, const Vector3& b, double bScale) {
    return {a.x + b.x * bScale, a.y + b.y * bScale, a.z + b.z * bScale};
}
Vector3 scaled(const Vector3& v, double s) {
    return {v.x * s, v.y * s, v.z * s};
}

double blendValue(double from, double to, double progress) {
    return from + (to - from) * progress;
}

// Spherical interpolation of unit quaternions along the shorter arc.
void slerp(double from[4], const double toIn[4], double progress) {
    double to[4] = {toIn[0], toIn[1], toIn[2], toIn[3]};
    // For unit quaternions the dot product is the cosine of the angle between them.
    double cosAngle = from[0] * to[0] + from[1] * to[1] + from[2] * to[2] + from[3] * to[3];
    if (cosAngle < 0) {
        // A quaternion and its negative stand for the same rotation, so flipping one changes the
        // path and not the end.
        for (double& component : to)
            component = -component;
        cosAngle = -cosAngle;
    }
    double fromWeight = 1 - progress;
    double toWeight = progress;
    // Close rotations interpolate linearly (and are renormalised below): the sine would vanish.
    if (cosAngle < 0.9999) {
        // The cosine lies from 0 up to 0.9999 here, so the sine is well above 0. At an angle of 90
        // degrees and progress 0.5 both weights are about 0.707.
        double angle = std::acos(cosAngle);
        double sinAngle = std::sin(angle);
        fromWeight = std::sin((1 - progress) * angle) / sinAngle;
        toWeight = std::sin(progress * angle) / sinAngle;
    }
    double norm = 0;
    for (int i = 0; i < 4; ++i) {
        from[i] = from[i] * fromWeight + to[i] * toWeight;
        norm += from[i] * from[i];
    }
    // A linear mix of two unit quaternions is a little shorter than 1, and recompose needs unit
    // length to produce a pure rotation.
    norm = std::sqrt(norm);
    for (int i = 0; i < 4; ++i)
        from[i] /= norm;
}

} // namespace

TransformationMatrix::TransformationMatrix(double a, double b, double c, double d, double e,
                                           double f) {
    // The six values cover the plane only: x' = a·x + c·y + e and y' = b·x + d·y + f. The other
    // entries must come from the identity.
    makeIdentity();
    m_matrix[0][0] = a;
    m_matrix[0][1] = b;
    m_matrix[1][0] = c;
    m_matrix[1][1] = d;
    m_matrix[3][0] = e;
    m_matrix[3][1] = f;
}

TransformationMatrix::TransformationMatrix(double m11, double m12, double m13, double m14,
                                           double m21, double m22, double m23, double m24,
                                           double m31, double m32, double m33, double m34,
                                           double m41, double m42, double m43, double m44)
    : m_matrix{
          {m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}} {}

void TransformationMatrix::makeIdentity() {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            m_matrix[i][j] = i == j ? 1 : 0;
    }
}

bool TransformationMatrix::isIdentity() const {
    // The comparison is exact, so a matrix that is off by a rounding error does not count as the
    // identity.
    return *this == TransformationMatrix();
}

void TransformationMatrix::setMatrix(const Matrix4& m) {
    std::memcpy(m_matrix, m, sizeof(Matrix4));
}

TransformationMatrix& TransformationMatrix::translate3d(double tx, double ty, double tz) {
    // Only the last row changes, because a translation differs from the identity only there. The
    // shift passes through the existing matrix: after a scale of 2, tx = 10 moves mapped points by
    // 20.
    for (int j = 0; j < 4; ++j)
        m_matrix[3][j] += tx * m_matrix[0][j] + ty * m_matrix[1][j] + tz * m_matrix[2][j];
    return *this;
}

TransformationMatrix& TransformationMatrix::translateRight(double tx, double ty) {
    // The shift is applied to the output: after a scale of 2, tx = 10 moves mapped points by 10.
    // Weighting it by the perspective column keeps it the same size once the point is divided by
    // w.
    for (int i = 0; i < 4; ++i) {
        m_matrix[i][0] += m_matrix[i][3] * tx;
        m_matrix[i][1] += m_matrix[i][3] * ty;
    }
    return *this;
}

TransformationMatrix& TransformationMatrix::scale3d(double sx, double sy, double sz) {
    const double factors[3] = {sx, sy, sz};
    // Scaling from the left multiplies whole rows, and the last row is left out so that the
    // existing translation stays unscaled.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j)
            m_matrix[i][j] *= factors[i];
    }
    return *this;
}

TransformationMatrix& TransformationMatrix::rotate3d(double x, double y, double z, double angle) {
    double axisLength = std::sqrt(x * x + y * y + z * z);
    // An axis without length has no direction, so the matrix is left as it is; the same goes for
    // an axis whose length overflows or is NaN.
    if (axisLength == 0 || !std::isfinite(axisLength))
        return *this;
    x /= axisLength;
    y /= axisLength;
    z /= axisLength;
    // The angle is in degrees. About the z axis, 90 degrees takes (1, 0) to (0, 1).
    double radians = degreesToRadians(angle);
    double s = std::sin(radians);
    double c = std::cos(radians);
    double t = 1 - c;
    // The transpose of the column-vector rotation matrix, since points are rows here.
    TransformationMatrix rotation(c + x * x * t, x * y * t + z * s, x * z * t - y * s, 0, //
                                  x * y * t - z * s, c + y * y * t, y * z * t + x * s, 0, //
                                  x * z * t + y * s, y * z * t - x * s, c + z * z * t, 0, //
                                  0, 0, 0, 1);
    return multLeft(rotation);
}

TransformationMatrix& TransformationMatrix::skew(double angleX, double angleY) {
    // angleX shifts x in proportion to y: skew(45, 0) takes (0, 10) to about (10, 10).
    TransformationMatrix skewing(1, std::tan(degreesToRadians(angleY)),
                                 std::tan(degreesToRadians(angleX)), 1, 0, 0);
    return multLeft(skewing);
}

TransformationMatrix& TransformationMatrix::multLeft(const TransformationMatrix& matrix) {
    // multiply reads its inputs while it writes, so the product needs an array of its own.
    Matrix4 product;
    multiply(matrix.m_matrix, m_matrix, product);
    setMatrix(product);
    return *this;
}

// When this returns false, `result` has not been written to, since each failure test comes before
// the first assignment.
bool TransformationMatrix::decompose(DecomposedType& result) const {
    // Matrices that differ by a common factor map points alike, so entry (3, 3) is scaled to 1
    // first, which a zero there rules out.
    if (m_matrix[3][3] == 0)
        return false;
    Matrix4 local;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            local[i][j] = m_matrix[i][j] / m_matrix[3][3];
    }

    // The matrix without its perspective column; its determinant also tells whether the upper
    // 3 × 3 part is singular.
    Matrix4 withoutPerspective;
    std::memcpy(withoutPerspective, local, sizeof(Matrix4));
    for (int i = 0; i < 3; ++i)
        withoutPerspective[i][3] = 0;
    withoutPerspective[3][3] = 1;
    double det = determinant4(withoutPerspective);
    if (det == 0 || !std::isfinite(det))
        return false;

    // local = withoutPerspective · P, where P is the identity with the perspective as its last
    // column, so the perspective solves withoutPerspective · p = local's last column.
    if (local[0][3] != 0 || local[1][3] != 0 || local[2][3] != 0) {
        Matrix4 inverse;
        if (!invert(withoutPerspective, inverse))
            return false;
        double column[4] = {local[0][3], local[1][3], local[2][3], local[3][3]};
        double perspective[4];
        for (int i = 0; i < 4; ++i) {
            perspective[i] = inverse[i][0] * column[0] + inverse[i][1] * column[1] +
                             inverse[i][2] * column[2] + inverse[i][3] * column[3];
        }
        result.perspectiveX = perspective[0];
        result.perspectiveY = perspective[1];
        result.perspectiveZ = perspective[2];
        result.perspectiveW = perspective[3];
    } else {
        // The last column is (0, 0, 0, 1) here, which the equation above would give back
        // unchanged.
        result.perspectiveX = result.perspectiveY = result.perspectiveZ = 0;
        result.perspectiveW = 1;
    }

    // P alters only the last column, so the translation can be read off directly.
    result.translateX = local[3][0];
    result.translateY = local[3][1];
    result.translateZ = local[3][2];

    // Gram-Schmidt over the rows: row 0 = sx n0, row 1 = sy (skewXY n0 + n1),
    // row 2 = sz (skewXZ n0 + skewYZ n1 + n2), with n0, n1, n2 the rows of the rotation.
    Vector3 row[3];
    for (int i = 0; i < 3; ++i)
        row[i] = {local[i][0], local[i][1], local[i][2]};

    // The order matters: each row must be at unit length before its share is removed from the
    // later ones. Example: rows (2, 0, 0) and (3, 4, 0) give scaleX 2, a dot product of 3, a
    // remainder (0, 4, 0), scaleY 4 and skewXY 3 / 4 = 0.75; recompose returns 4 · (0.75, 1, 0) =
    // (3, 4, 0).
    result.scaleX = length(row[0]);
    row[0] = scaled(row[0], 1 / result.scaleX);
    result.skewXY = dot(row[0], row[1]);
    row[1] = combine(row[1], row[0], -result.skewXY);
    result.scaleY = length(row[1]);
    row[1] = scaled(row[1], 1 / result.scaleY);
    // The dot product still contained the row's scale, while the skew is stored without it.
    result.skewXY /= result.scaleY;

    result.skewXZ = dot(row[0], row[2]);
    row[2] = combine(row[2], row[0], -result.skewXZ);
    result.skewYZ = dot(row[1], row[2]);
    row[2] = combine(row[2], row[1], -result.skewYZ);
    result.scaleZ = length(row[2]);
    row[2] = scaled(row[2], 1 / result.scaleZ);
    result.skewXZ /= result.scaleZ;
    result.skewYZ /= result.scaleZ;

    // A reflection is carried by negative scales, so that the rest is a proper rotation.
    if (dot(row[0], cross(row[1], row[2])) < 0) {
        // Scales and rows change sign together, so their products stay the same and the skews need
        // no change. Mirroring x gives three scales of -1 and a half turn about the x axis.
        result.scaleX = -result.scaleX;
        result.scaleY = -result.scaleY;
        result.scaleZ = -result.scaleZ;
        for (Vector3& r : row)
            r = scaled(r, -1);
    }

    // The quaternion of the rotation rows read as a column-vector matrix, so its vector part
    // points against the axis that rotate3d was given (the rows are the transposed rotation).
    double r[3][3] = {{row[0].x, row[0].y, row[0].z},
                      {row[1].x, row[1].y, row[1].z},
                      {row[2].x, row[2].y, row[2].z}};
    double x, y, z, w;
    // The trace is 4w² - 1, so a positive one means w is large enough to divide by. Otherwise the
    // largest diagonal entry picks the component to divide by, which keeps the divisor away from
    // 0. The identity has trace 3, hence s = 0.25 and w = 1.
    double trace = r[0][0] + r[1][1] + r[2][2];
    if (trace > 0) {
        double s = 0.5 / std::sqrt(trace + 1);
        w = 0.25 / s;
        x = (r[2][1] - r[1][2]) * s;
        y = (r[0][2] - r[2][0]) * s;
        z = (r[1][0] - r[0][1]) * s;
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        // s is 4x here. A half turn about x has the diagonal 1, -1, -1, so s = 4, x = 1 and w = 0.
        double s = 2 * std::sqrt(1 + r[0][0] - r[1][1] - r[2][2]);
        w = (r[2][1] - r[1][2]) / s;
        x = 0.25 * s;
        y = (r[0][1] + r[1][0]) / s;
        z = (r[0][2] + r[2][0]) / s;
    } else if (r[1][1] > r[2][2]) {
        double s = 2 * std::sqrt(1 + r[1][1] - r[0][0] - r[2][2]);
        w = (r[0][2] - r[2][0]) / s;
        x = (r[0][1] + r[1][0]) / s;
        y = 0.25 * s;
        z = (r[1][2] + r[2][1]) / s;
    } else {
        double s = 2 * std::sqrt(1 + r[2][2] - r[0][0] - r[1][1]);
        w = (r[1][0] - r[0][1]) / s;
        x = (r[0][2] + r[2][0]) / s;
        y = (r[1][2] + r[2][1]) / s;
        z = 0.25 * s;
    }
    result.quaternionX = x;
    result.quaternionY = y;
    result.quaternionZ = z;
    result.quaternionW = w;
    return true;
}

// The reverse of decompose: it overwrites all sixteen entries and expects a unit quaternion.
void TransformationMatrix::recompose(const DecomposedType& d) {
    double x = d.quaternionX, y = d.quaternionY, z = d.quaternionZ, w = d.quaternionW;
    // The signs of the w terms match the differences decompose takes, such as r[2][1] - r[1][2] =
    // 4xw. Changing them in one place alone would turn rotations backwards.
    Vector3 n0 = {1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)};
    Vector3 n1 = {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)};
    Vector3 n2 = {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)};

    Vector3 row[3];
    row[0] = scaled(n0, d.scaleX);
    row[1] = scaled(combine(n1, n0, d.skewXY), d.scaleY);
    // Scales go on last, because the skews were stored relative to the unscaled rows.
    row[2] = scaled(combine(combine(n2, n0, d.skewXZ), n1, d.skewYZ), d.scaleZ);

    const Vector3 translation = {d.translateX, d.translateY, d.translateZ};
    const Vector3 perspective = {d.perspectiveX, d.perspectiveY, d.perspectiveZ};
    for (int i = 0; i < 3; ++i) {
        m_matrix[i][0] = row[i].x;
        m_matrix[i][1] = row[i].y;
        m_matrix[i][2] = row[i].z;
        // Multiplying by P from the right touches only the last column, which becomes each row's
        // dot product with the perspective.
        m_matrix[i][3] = dot(row[i], perspective);
    }
    m_matrix[3][0] = translation.x;
    m_matrix[3][1] = translation.y;
    m_matrix[3][2] = translation.z;
    // The translation row has a 1 in its fourth place, which brings in perspectiveW.
    m_matrix[3][3] = dot(translation, perspective) + d.perspectiveW;
}

// On entry this matrix is the end state, and on return it holds the blended one; progress outside
// 0 to 1 is clamped to the nearer end.
void TransformationMatrix::blend(const TransformationMatrix& from, double progress) {
    // NaN fails every comparison and would otherwise reach the interpolation, so it is treated as
    // the start.
    if (std::isnan(progress) || progress <= 0) {
        *this = from;
        return;
    }
    if (progress >= 1)
        return;

    DecomposedType fromParts, toParts;
    // A matrix that cannot be taken apart has no in-between, so the result jumps from start to end
    // at progress 0.5.
    if (!from.decompose(fromParts) || !decompose(toParts)) {
        if (progress < 0.5)
            *this = from;
        return;
    }

    // The pointers let the loop write the blended values back into fromParts. Both lists are
    // paired by index and must keep the same order. The quaternion is left out because blending
    // its components singly would not keep it at unit length.
    double* fromValues[] = {
        &fromParts.scaleX,       &fromParts.scaleY,       &fromParts.scaleZ,
        &fromParts.skewXY,       &fromParts.skewXZ,       &fromParts.skewYZ,
        &fromParts.translateX,   &fromParts.translateY,   &fromParts.translateZ,
        &fromParts.perspectiveX, &fromParts.perspectiveY, &fromParts.perspectiveZ,
        &fromParts.perspectiveW};
    const double toValues[] = {toParts.scaleX,       toParts.scaleY,       toParts.scaleZ,
                               toParts.skewXY,       toParts.skewXZ,       toParts.skewYZ,
                               toParts.translateX,   toParts.translateY,   toParts.translateZ,
                               toParts.perspectiveX, toParts.perspectiveY, toParts.perspectiveZ,
                               toParts.perspectiveW};
    for (size_t i = 0; i < std::size(toValues); ++i)
        *fromValues[i] = blendValue(*fromValues[i], toValues[i], progress);

    double fromQuaternion[4] = {fromParts.quaternionX, fromParts.quaternionY, fromParts.quaternionZ,
                                fromParts.quaternionW};
    const double toQuaternion[4] = {toParts.quaternionX, toParts.quaternionY, toParts.quaternionZ,
                                    toParts.quaternionW};
    slerp(fromQuaternion, toQuaternion, progress);
    fromParts.quaternionX = fromQuaternion[0];
    fromParts.quaternionY = fromQuaternion[1];
    fromParts.quaternionZ = fromQuaternion[2];
    fromParts.quaternionW = fromQuaternion[3];

    recompose(fromParts);
}

bool TransformationMatrix::isInvertible() const {
    Matrix4 unused;
    return invert(m_matrix, unused);
}

TransformationMatrix TransformationMatrix::inverse() const {
    TransformationMatrix result;
    // Callers that must tell a singular matrix from a real inverse have to ask isInvertible.
    if (!invert(m_matrix, result.m_matrix))
        return TransformationMatrix();
    return result;
}

FloatPoint TransformationMatrix::mapPoint(const FloatPoint& p) const {
    // The input point lies at z = 0, so the third row plays no part, and the z of the output is
    // dropped.
    double x = p.x(), y = p.y();
    double outX = x * m11() + y * m21() + m41();
    double outY = x * m12() + y * m22() + m42();
    // With m44 = 2 in an otherwise plain identity, (10, 20) becomes (5, 10).
    double w = x * m14() + y * m24() + m44();
    // A point that goes to infinity (w = 0) has no place on the plane: keep the affine part.
    if (w != 1 && w != 0) {
        outX /= w;
        outY /= w;
    }
    return FloatPoint(static_cast<float>(outX), static_cast<float>(outY));
}

FloatQuad TransformationMatrix::mapQuad(const FloatQuad& q) const {
    // The corners are mapped one by one, since under perspective each has its own w; their order
    // is kept.
    return FloatQuad(mapPoint(q.p1()), mapPoint(q.p2()), mapPoint(q.p3()), mapPoint(q.p4()));
}

// Where mapPoint takes z as 0 before the transform, this picks the z that makes the transformed z
// 0. With m13 = m33 = 0.5, m23 = m43 = 0 and x = 10, that z is -10.
FloatPoint TransformationMatrix::projectPoint(const FloatPoint& p) const {
    double x = p.x(), y = p.y();
    // The z where the ray meets the plane; a plane that contains the ray's direction
    // (m33 = 0) meets it nowhere in particular, so take the point itself.
    double z = m33() != 0 ? -(m13() * x + m23() * y + m43()) / m33() : 0;
    double outX = x * m11() + y * m21() + z * m31() + m41();
    double outY = x * m12() + y * m22() + z * m32() + m42();
    double w = x * m14() + y * m24() + z * m34() + m44();
    // The same rule as in mapPoint: at w = 0 the undivided coordinates are kept.
    if (w != 1 && w != 0) {
        outX /= w;
        outY /= w;
    }
    return FloatPoint(static_cast<float>(outX), static_cast<float>(outY));
}

FloatQuad TransformationMatrix::projectQuad(const FloatQuad& q) const {
    return FloatQuad(projectPoint(q.p1()), projectPoint(q.p2()), projectPoint(q.p3()),
                     projectPoint(q.p4()));
}

bool operator==(const TransformationMatrix& a, const TransformationMatrix& b) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Entries are compared as numbers, so 0 equals -0 and a matrix holding NaN is unequal
            // even to itself. Matrices that differ by a common factor count as different, although
            // they map points alike.
            if (a.m_matrix[i][j] != b.m_matrix[i][j])
                return false;
        }
    }
    return true;
}

} // namespace Tessaron
