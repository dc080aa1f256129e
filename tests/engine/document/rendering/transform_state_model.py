#!/usr/bin/env python3
"""An independent model of carrying points through transformed containers, printed for
TransformStateTest to compare against.

Matrices act on row vectors (p' = p M, translation in the last row), as the engine keeps them.
Taking a screen point back through a transform M is done here by solving the 2 x 2 system
"which point of the plane z = 0 does M send onto this point", with no matrix inverse. Each line:

  M1(16) M2(16) point(2) quad(8) dx dy  =>  six results of 10 numbers (point, then quad):
  apply/accumulate  apply/flatten  unapply/accumulate  unapply/flatten  hit/accumulate  hit/flatten
"""

import numpy as np


def translation(dx, dy):
    m = np.identity(4)
    m[3, 0], m[3, 1] = dx, dy
    return m


def forward(m, p):
    v = np.array([p[0], p[1], 0.0, 1.0]) @ m
    return v[:2] / v[3]


def back(m, p):
    """The point q of the plane with forward(m, q) == p."""
    px, py = p
    a = np.array([[m[0, 0] - px * m[0, 3], m[1, 0] - px * m[1, 3]],
                  [m[0, 1] - py * m[0, 3], m[1, 1] - py * m[1, 3]]])
    b = np.array([px * m[3, 3] - m[3, 0], py * m[3, 3] - m[3, 1]])
    return np.linalg.solve(a, b)


def random_matrix(rng):
    m = np.identity(4)
    m[:3, :3] += rng.uniform(-0.5, 0.5, size=(3, 3))
    m[3, :3] = rng.uniform(-50, 50, size=3)
    m[0, 3], m[1, 3], m[2, 3] = rng.uniform(-0.002, 0.002, size=3)
    return m


def flows(m1, m2, p, d):
    t, tneg = translation(*d), translation(-d[0], -d[1])
    return [
        # Applying: M1, then the move, then M2.
        forward(m1 @ t @ m2, p),
        forward(m2, forward(m1, p) + d),
        # Unapplying: the move comes in as a translation before what was gathered.
        back(m2 @ tneg @ m1, p),
        back(m2, back(m1, p) + d),
        # Hit testing: a translation, then M1, both taken back.
        back(m1 @ t, p),
        back(m1, back(t, p)),
    ]


def fmt(values):
    return " ".join(repr(float(v)) for v in values)


def main():
    rng = np.random.default_rng(20261217)
    lines = []
    while len(lines) < 40:
        m1, m2 = random_matrix(rng), random_matrix(rng)
        points = rng.uniform(-100, 100, size=(5, 2))
        d = rng.integers(-40, 40, size=2).astype(float)
        results = [flows(m1, m2, p, d) for p in points]
        flat = np.array([[r[i] for r in results] for i in range(6)])
        # Keep away from near-singular systems, where float rounding dominates.
        if not np.all(np.isfinite(flat)) or np.abs(flat).max() > 1e4:
            continue
        lines.append(fmt([*m1.flatten(), *m2.flatten(), *points.flatten(), *d]) + " " +
                     fmt(flat.flatten()))
    print("\n".join(lines))


if __name__ == "__main__":
    main()
