#!/usr/bin/env python3
"""An independent model of transform blending, printed for TransformationMatrixTest and
TransformOperationsTest to compare against.

Rotations are scipy Rotations (column vectors, v' = R v); the engine keeps the transposed matrix
and acts on row vectors. Every case is drawn from a seeded generator, so the output is the same
on every run. Lines:

  rotate  fx fy fz fangle  tx ty tz tangle  progress  =>  rotvec x y z (degrees)
  matrix  from(t xyz, axis xyz, angle, scale xyz)  to(same)  progress  =>  m11 … m44
"""

import numpy as np
from scipy.spatial.transform import Rotation, Slerp


def rotation(axis, degrees):
    axis = np.asarray(axis, dtype=float)
    return Rotation.from_rotvec(axis / np.linalg.norm(axis) * np.radians(degrees))


def slerp(r0, r1, t):
    return Slerp([0.0, 1.0], Rotation.concatenate([r0, r1]))([t])[0]


def row_vector_matrix(translate, rot, scale):
    """scale, then rotate, then translate, as the engine's 4 x 4 row-vector matrix."""
    linear = rot.as_matrix() @ np.diag(scale)
    m = np.identity(4)
    m[:3, :3] = linear.T
    m[3, :3] = translate
    return m


def fmt(values):
    return " ".join(repr(float(v)) for v in values)


def main():
    rng = np.random.default_rng(20260521)
    lines = []
    # Arbitrary axes; the angles and their difference stay below 180 degrees.
    for _ in range(24):
        fa, ta = rng.uniform(-80, 80, size=2)
        faxis = rng.uniform(-1, 1, size=3)
        taxis = rng.uniform(-1, 1, size=3)
        t = float(rng.choice([0.0, 0.25, 0.5, 0.8, 1.0]))
        result = slerp(rotation(faxis, fa), rotation(taxis, ta), t).as_rotvec(degrees=True)
        lines.append("rotate " + fmt([*faxis, fa, *taxis, ta, t]) + " " + fmt(result))
    for _ in range(24):
        parts = []
        for _ in range(2):
            parts.append((rng.uniform(-200, 200, size=3), rng.uniform(-1, 1, size=3),
                          rng.uniform(-85, 85), rng.uniform(0.2, 3.0, size=3)))
        t = float(rng.choice([0.0, 0.3, 0.5, 0.9, 1.0]))
        (t0, a0, d0, s0), (t1, a1, d1, s1) = parts
        r = slerp(rotation(a0, d0), rotation(a1, d1), t)
        m = row_vector_matrix(t0 + (t1 - t0) * t, r, s0 + (s1 - s0) * t)
        lines.append("matrix " + fmt([*t0, *a0, d0, *s0, *t1, *a1, d1, *s1, t]) + " " +
                     fmt(m.flatten()))
    print("\n".join(lines))


if __name__ == "__main__":
    main()
