#!/usr/bin/env python3
"""Prints the ratio table of a `make bench` run: for every comparison of bench/comparisons.tsv
whose rows ran, the median CPU time of ours and of the peer, ours/peer, the goal and whether it
is met. Usage: ratio-table.py <results folder of bench-*.json> <comparisons.tsv>"""

import json
import re
import sys
from pathlib import Path

TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def medians(results):
    """{program: {run name: median CPU time in ns}} from the JSON files of one run."""
    table = {}
    for path in sorted(results.glob("bench-*.json")):
        try:
            runs = json.loads(path.read_text())["benchmarks"]
        except (ValueError, KeyError):
            continue  # a program that stopped half-way leaves no usable file
        program = path.stem[len("bench-"):]
        rows = table.setdefault(program, {})
        for run in runs:
            if run.get("error_occurred"):
                continue
            # One repetition gives no aggregate; the single run is then its own median.
            if run.get("aggregate_name", "median") == "median":
                rows[run["run_name"]] = run["cpu_time"] * TO_NS[run["time_unit"]]
    return table


def comparisons(path):
    for line in path.read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            program, ours, peer, goal = line.split("\t")
            yield program, ours, peer, None if goal == "-" else float(goal)


def pairs(rows, ours, peer):
    """(our name, peer name) for every row of ours that has its peer; % matches any text."""
    pattern = re.compile("^" + re.escape(ours).replace("%", "(.+)") + "$")
    for name in rows:
        match = pattern.match(name)
        if match:
            other = peer.replace("%", match.group(1)) if match.groups() else peer
            if other in rows:
                yield name, other


def shown(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def main():
    results, listing = Path(sys.argv[1]), Path(sys.argv[2])
    table = medians(results)
    lines = []
    for program, ours, peer, goal in comparisons(listing):
        rows = table.get(program, {})
        for our_name, peer_name in pairs(rows, ours, peer):
            ratio = rows[our_name] / rows[peer_name]
            met = "-" if goal is None else ("met" if ratio <= goal else "NOT MET")
            lines.append((f"{program}: {our_name}", peer_name, shown(rows[our_name]),
                          shown(rows[peer_name]), f"{ratio:.2f}",
                          "-" if goal is None else f"<= {goal:g}", met))
    if not lines:
        print("ratio table: no comparison ran (see the output above)")
        return 1
    header = ("benchmark (ours)", "peer", "ours", "peer time", "ours/peer", "goal", "")
    widths = [max(len(row[i]) for row in lines + [header]) for i in range(len(header))]
    print("\nMedian CPU time per iteration; ours/peer below 1 means ours is faster.")
    for row in [header] + lines:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
    missed = sum(row[-1] == "NOT MET" for row in lines)
    print(f"{len(lines)} comparisons, {missed} goal(s) not met; JSON in {results}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
