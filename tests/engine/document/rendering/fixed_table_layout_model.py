#!/usr/bin/env python3
"""An independent model of the fixed table layout's arithmetic, printed for FixedTableLayoutTest
to compare against, on random tables drawn from a seeded generator (the same on every run).

Every table is laid out twice, in Python's unbounded integers with divisions truncating toward
zero:
  - as the algorithm is written ("plain"), and
  - as the engine documents it ("engine"): the same steps with its mends (the available width is
    never negative; percent columns share max(W - F, 0); a negative auto remainder counts as 0; a
    distribution that falls short of W is spread; the spacing of the preferred widths counts the
    columns the column elements appended; a first-row cell stops at the last column) and its
    clamps (a length holds 28 bits, stored widths and positions hold 32, the remainder and
    W - F at most INT_MAX).
The engine's layout is what the test compares. Where no mend applied, no clamp changed a value
and nothing left the 32-bit range, the two must agree: this script stops with an error if not.

Lines (integers; lengths are "type value" with 0 auto, 1 relative, 2 percent, 3 fixed,
4 static, 5 intrinsic, 6 min-intrinsic; a percent value is the percent times 128):
  table width styleType styleValue borderL borderR paddingL paddingR spacing collapse
    spans K s... cols M (parent span type value)...   parent -1 is the table, else an index
    sections Q (role hasRow C (span type value colType colValue)...)...   role 0 head, 1 body,
                                                                          2 foot, in order
    => min V spans K' s... widths K' (type value)... positions K'+1 p... events E name...
"""

import random

INT_MIN, INT_MAX = -(2**31), 2**31 - 1
LENGTH_MIN, LENGTH_MAX = -(2**27), 2**27 - 1
AUTO, RELATIVE, PERCENT, FIXED = 0, 1, 2, 3


def div(a, b):
    """Integer division truncating toward zero, as C does."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


class Run:
    """One layout of one table, plain or as the engine does it, with the events met."""

    def __init__(self, engine):
        self.engine = engine
        self.events = set()

    def wide(self, value):
        """An intermediate the engine takes in 64 bits; 32-bit arithmetic would wrap it."""
        if not INT_MIN <= value <= INT_MAX:
            self.events.add("wide")
        return value

    def bound(self, value, low, high, event="clamp"):
        """A stored value: the engine clamps it, the plain steps keep it (and note that)."""
        if low <= value <= high:
            return value
        if self.engine:
            self.events.add(event)
            return max(low, min(high, value))
        self.events.add("wide")
        return value

    def int32(self, value):
        return self.bound(value, INT_MIN, INT_MAX)

    def length(self, value):
        return self.bound(value, LENGTH_MIN, LENGTH_MAX)

    def mend(self, name, applies):
        """Whether the engine's mend `name` changes this step; noted either way."""
        if applies:
            self.events.add(name)
        return applies and self.engine


class Col:
    def __init__(self, span, width, parent):
        self.span, self.width, self.parent = span, width, parent
        self.children = []


def column_walk(cols):
    """The column elements in the order the layout visits them, with the group width each
    sees: first child, else next sibling, else the parent's next sibling (the group width then
    falls back to auto)."""
    roots = [c for c in cols if c.parent is None]

    def next_sibling(c):
        siblings = roots if c.parent is None else c.parent.children
        i = siblings.index(c)
        return siblings[i + 1] if i + 1 < len(siblings) else None

    node, group = (roots[0] if roots else None), (AUTO, 0)
    while node:
        if node.children:
            group = node.width
            yield node, None
        else:
            yield node, group
        nxt = node.children[0] if node.children else next_sibling(node)
        if not nxt and node.parent is not None:
            nxt = next_sibling(node.parent)
            group = (AUTO, 0)
        node = nxt


def border_padding_spacing(run, t, columns):
    bps = t["borders"][0] + t["borders"][1]
    if not t["collapse"]:
        bps += t["paddings"][0] + t["paddings"][1] + (columns + 1) * t["spacing"]
    return run.int32(bps)


def calc_width_array(run, t, spans):
    n = len(spans)
    width = [(AUTO, 0)] * n
    used_width = 0
    c = 0
    for col, group in column_walk(t["cols"]):
        if group is None:
            continue
        w = col.width if col.width[0] != AUTO else group
        effective = w[1] if w[0] == FIXED and w[1] > 0 else 0
        s = col.span
        while s > 0:
            if c >= n:
                spans.append(s)
                width.append((AUTO, 0))
                n += 1
                used = s
            else:
                if s < spans[c]:
                    spans[c : c + 1] = [s, spans[c] - s]
                    width.append((AUTO, 0))
                    n += 1
                used = spans[c]
            if w[0] in (FIXED, PERCENT) and w[1] >= 1:
                width[c] = (w[0], run.length(w[1] * used))
                used_width += run.wide(effective * used)
            s -= used
            c += 1

    order = t["sections"]
    first = next((s for role in (0, 1, 2) for s in order if s["role"] == role), None)
    if first and not first["hasRow"]:
        below = order[order.index(first) + 1 :]
        first = next((s for s in below if s["hasRow"]), None)
    if not first:
        return used_width, width

    c = 0
    for span, own, col_width in first["cells"]:
        w = own if own[0] != AUTO else col_width
        effective = w[1] if w[0] == FIXED and w[1] > 0 else 0
        spans_used = 0
        while spans_used < span:
            # Past the last column the algorithm as written reads entries that do not exist.
            if run.mend("span-past-end", c >= n) or c >= n:
                break
            e = spans[c]
            if width[c][0] == AUTO and w[0] != AUTO:
                width[c] = (w[0], run.length(div(w[1] * e, span)))
                used_width += div(run.wide(effective * e), span)
            spans_used += e
            c += 1
    return used_width, width


def calc_pref_widths(run, t, spans):
    columns_before = len(spans)
    bps_before = border_padding_spacing(run, t, columns_before)
    used, width = calc_width_array(run, t, spans)
    used = run.int32(used)
    bps = border_padding_spacing(run, t, len(spans))
    if not run.mend("spacing-of-appended-columns", bps != bps_before):
        bps = bps_before
    style_type, style_value = t["style"]
    table_width = style_value - bps if style_type == FIXED else 0
    return run.int32(max(used + bps, table_width)), width


def layout(run, t, spans, width):
    n = len(spans)
    h = t["spacing"]
    W = t["width"] - border_padding_spacing(run, t, n)
    if run.mend("narrow-table", W < 0):
        W = 0
    run.wide(W)
    calc = [0] * n
    F = P = R = A = S = 0
    for i, (kind, value) in enumerate(width):
        if kind == FIXED:
            calc[i] = value
            F += value
        elif kind == PERCENT:
            calc[i] = run.int32(div(run.wide(W * value), 12800))
            P += calc[i]
            R += value
        elif kind == AUTO:
            A += 1
            S += spans[i]
    run.wide(F + P)

    if A and F + P <= W:
        r = W - F - P - h * (S - A)
        if run.mend("negative-remainder", r < 0):
            r = 0
        r = run.bound(r, INT_MIN, INT_MAX, "remainder-limit")
        last = None
        for i in range(n):
            if width[i][0] != AUTO:
                continue
            e = spans[i]
            share = div(run.wide(r * e), S)
            calc[i] = run.int32(share + h * (e - 1))
            r -= share
            S -= e
            if r == 0:
                break
            last = i
        if r != 0:
            calc[last] = run.int32(calc[last] + r)
        total = sum(calc)
        if not run.mend("auto-short-of-width", total < W):
            total = W
    elif F + P != W:
        # Only negative percent widths make F + P <= 0 here; the plain steps would divide by it.
        if F + P < W and F > 0 and not (run.mend("non-positive-scale", F + P <= 0) or F + P == 0):
            for i in range(n):
                if width[i][0] == FIXED:
                    calc[i] = run.int32(div(run.wide(calc[i] * W), F + P))
            F = sum(calc[i] for i in range(n) if width[i][0] == FIXED)
        if R > 0:
            left = W - F
            if run.mend("percent-left-negative", left < 0):
                left = 0
            left = run.bound(left, INT_MIN, INT_MAX, "percent-left-limit")
            for i in range(n):
                if width[i][0] == PERCENT:
                    calc[i] = run.int32(div(run.wide(width[i][1] * left), R))
            P = sum(calc[i] for i in range(n) if width[i][0] == PERCENT)
        total = F + P
    else:
        total = W

    if total < W and n > 0:
        remaining = W - total
        for left in range(n, 0, -1):
            share = div(remaining, left)
            remaining -= share
            calc[left - 1] = run.int32(calc[left - 1] + share)
        calc[n - 1] = run.int32(calc[n - 1] + remaining)

    positions = [0]
    for i in range(n):
        positions.append(positions[-1] + calc[i] + h)
    return [run.int32(p) for p in positions]


def run_table(t, engine):
    run = Run(engine)
    spans = list(t["spans"])
    min_width, width = calc_pref_widths(run, t, spans)
    positions = layout(run, t, spans, width)
    return (min_width, spans, width, positions), run.events


# --- Random tables -------------------------------------------------------------------------


def random_length(rng, hostile):
    kind = rng.choices([AUTO, FIXED, PERCENT, RELATIVE, 4, 5], [4, 5, 4, 1, 0.3, 0.3])[0]
    if kind == PERCENT:
        value = rng.randint(0, 120) * 128 + rng.choice([0, 0, 0, rng.randint(0, 127)])
    else:
        value = rng.randint(0, 150)
    if hostile:
        value = rng.choice([-rng.randint(1, 300), LENGTH_MAX, LENGTH_MAX // 3, 2**26])
    return (kind, value)


def random_table(rng):
    hostile = rng.random() < 0.15
    pick = lambda: hostile and rng.random() < 0.3
    t = {
        "width": (rng.randint(60, 700) if rng.random() < 0.85 else rng.randint(-40, 40))
        if not pick()
        else rng.choice([INT_MAX, INT_MAX // 2, -(10**6)]),
        "style": random_length(rng, pick()),
        "borders": [rng.randint(0, 5), rng.randint(0, 5)],
        "paddings": [rng.randint(0, 5), rng.randint(0, 5)],
        "spacing": rng.choice([0, 0, 1, 2, 5]) if not pick() else rng.choice([-7, 32767]),
        "collapse": int(rng.random() < 0.2),
        "spans": [rng.choice([1, 1, 1, 2, 3]) for _ in range(rng.randint(0, 6))],
    }
    cols = []
    for _ in range(rng.choice([0, 0, 1, 2, 3, 4, 6])):
        span = rng.choice([1, 1, 1, 2, 3, 12]) if not pick() else rng.choice([40, 10**6, INT_MAX])
        col = Col(span, random_length(rng, pick()), None)
        cols.append(col)
        if rng.random() < 0.25:
            for _ in range(rng.randint(1, 3)):
                child = Col(rng.choice([1, 1, 2]), random_length(rng, pick()), col)
                col.children.append(child)
                cols.append(child)
                if rng.random() < 0.1:
                    grandchild = Col(1, random_length(rng, pick()), child)
                    child.children.append(grandchild)
                    cols.append(grandchild)
    t["cols"] = cols
    roles = [0] * (rng.random() < 0.3) + [1] * rng.randint(0, 2) + [2] * (rng.random() < 0.3)
    sections = []
    for role in roles:
        has_row = rng.random() < 0.7
        cells = []
        for _ in range(rng.randint(0, 3) if has_row else 0):
            span = rng.choice([1, 1, 1, 1, 2, 3, 7]) if not pick() else rng.choice([10**5, INT_MAX])
            cells.append((span, random_length(rng, pick()), random_length(rng, pick())))
        sections.append({"role": role, "hasRow": int(has_row), "cells": cells})
    t["sections"] = sections
    return t


def describe(t):
    out = ["table", t["width"], *t["style"], *t["borders"], *t["paddings"], t["spacing"],
           t["collapse"], "spans", len(t["spans"]), *t["spans"], "cols", len(t["cols"])]
    for col in t["cols"]:
        parent = -1 if col.parent is None else t["cols"].index(col.parent)
        out += [parent, col.span, *col.width]
    out += ["sections", len(t["sections"])]
    for s in t["sections"]:
        out += [s["role"], s["hasRow"], len(s["cells"])]
        for span, own, col_width in s["cells"]:
            out += [span, *own, *col_width]
    return out


def main():
    rng = random.Random(4212)
    for _ in range(400):
        t = random_table(rng)
        engine, events = run_table(t, engine=True)
        plain, plain_events = run_table(t, engine=False)
        events |= plain_events
        if not events and engine != plain:
            raise SystemExit("model: the engine's steps differ from the plain ones on a table "
                             "where no mend or clamp applies: " + " ".join(map(str, describe(t))))
        min_width, spans, width, positions = engine
        out = describe(t) + ["=>", "min", min_width, "spans", len(spans), *spans]
        out += ["widths", len(width)] + [v for entry in width for v in entry]
        out += ["positions", len(positions), *positions, "events", len(events), *sorted(events)]
        print(" ".join(map(str, out)))


if __name__ == "__main__":
    main()
