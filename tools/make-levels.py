#!/usr/bin/env python3
"""Writes assets/levels/level_00.json ... level_19.json.

The first three levels are laid out by hand (flat meadow, rolling hills, a
river jump); the others are variations built from a few shapes. Run it again
after changing a shape; the JSON files are what the game reads.
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "levels")


def route(length, step, x_of, y_of, speed_of=None):
    pts = []
    s = 0.0
    while s <= length + 1e-6:
        p = [round(x_of(s), 2), round(y_of(s), 2), round(s, 2)]
        if speed_of:
            p.append(speed_of(s))
        pts.append(p)
        s += step
    return pts


def write(index, level):
    path = os.path.join(OUT, "level_%02d.json" % index)
    with open(path, "w") as f:
        json.dump(level, f, indent=1)
        f.write("\n")


def level0():
    # Meadow Run: flat ground, one long bend, a low ramp, a pond beside the road.
    return {
        "name": "Meadow Run",
        "roadWidth": 10,
        "centreLine": route(360, 12, lambda s: 18 * math.sin(s / 90.0), lambda s: 0.0),
        "start": {"at": 0.02},
        "checkpoint": {"at": 0.5},
        "finish": {"at": 0.96},
        "ramps": [{"at": 0.3, "length": 10, "height": 0.8}],
        "failZones": [{"at": 0.7, "side": "left", "kind": "water", "length": 40, "width": 30}],
        "coins": {"from": 0.06, "to": 0.92, "every": 14},
        "props": [
            {"at": 0.15, "side": "right", "kind": "tree", "size": [2, 7, 2]},
            {"at": 0.42, "side": "left", "kind": "rock", "size": [4, 2, 3]},
            {"at": 0.85, "side": "right", "kind": "crate", "size": [2, 2, 2]},
        ],
    }


def level1():
    # Hill Climb: rolling hills up to 7 m, S-bends, a cliff edge on the right.
    return {
        "name": "Hill Climb",
        "roadWidth": 9,
        "centreLine": route(
            420,
            10,
            lambda s: 14 * math.sin(s / 60.0),
            lambda s: 3.5 - 3.5 * math.cos(s / 50.0),
            lambda s: 38,
        ),
        "start": {"at": 0.02},
        "checkpoint": {"at": 0.45},
        "finish": {"at": 0.96},
        "ramps": [{"at": 0.62, "length": 12, "height": 1.0}],
        "failZones": [{"at": 0.3, "side": "right", "kind": "cliff", "length": 60, "width": 30}],
        "coins": {"from": 0.05, "to": 0.93, "every": 12},
        "props": [
            {"at": 0.2, "side": "left", "kind": "tree", "size": [2, 8, 2]},
            {"at": 0.55, "side": "left", "kind": "rock", "size": [5, 3, 4]},
            {"at": 0.8, "side": "right", "kind": "tree", "size": [2, 6, 2]},
        ],
    }


def level2():
    # River Crossing: a ramp lifts the car over a short gap above a river.
    pts = route(300, 10, lambda s: -10 * math.sin(s / 70.0), lambda s: 0.0, lambda s: 45)
    # The gap: the road between 150 m and 154 m is left open (a river runs through it).
    pts = [p for p in pts if p[2] <= 150 or p[2] >= 160]
    pts.insert(16, [round(-10 * math.sin(154 / 70.0), 2), 0.0, 154.0, 45])
    gap = next(i for i in range(len(pts) - 1) if pts[i][2] == 150)
    return {
        "name": "River Crossing",
        "roadWidth": 10,
        "centreLine": pts,
        "gaps": [gap],
        "start": {"at": 0.02},
        "checkpoint": {"at": 0.35},
        "finish": {"at": 0.95},
        "ramps": [{"at": round(139.0 / 300.0, 4), "length": 10, "height": 1.2}],
        "failZones": [{"at": round(152.0 / 300.0, 4), "side": "left", "kind": "water", "length": 14, "width": 60}],
        "coins": {"from": 0.06, "to": 0.9, "every": 13},
        "props": [
            {"at": 0.25, "side": "right", "kind": "rock", "size": [3, 2, 3]},
            {"at": 0.7, "side": "left", "kind": "tree", "size": [2, 7, 2]},
        ],
    }


def variation(i):
    # Later levels: longer routes mixing bends, hills and ramps; steeper as they go.
    k = i - 3
    length = 380 + 20 * (k % 5)
    amp_x = 10 + 3 * (k % 4)
    amp_y = 1.5 + 0.5 * (k % 6)
    phase = k * 0.7
    ramps = [{"at": 0.3, "length": 10, "height": 0.8 + 0.1 * (k % 4)}]
    if k % 2 == 1:
        ramps.append({"at": 0.75, "length": 12, "height": 1.0})
    return {
        "name": "Trail %d" % (i + 1),
        "roadWidth": 9,
        "centreLine": route(
            length,
            10,
            lambda s: amp_x * math.sin(s / 65.0 + phase),
            lambda s: amp_y - amp_y * math.cos(s / 55.0),
            lambda s: 36,
        ),
        "start": {"at": 0.02},
        "checkpoint": {"at": 0.5},
        "finish": {"at": 0.96},
        "ramps": ramps,
        "failZones": [
            {"at": 0.4 + 0.05 * (k % 3), "side": "left" if k % 2 else "right", "kind": "water" if k % 3 else "cliff",
             "length": 40, "width": 30}
        ],
        "coins": {"from": 0.05, "to": 0.93, "every": 12 + (k % 3)},
        "props": [
            {"at": 0.2, "side": "right", "kind": "tree", "size": [2, 7, 2]},
            {"at": 0.6, "side": "left", "kind": "rock", "size": [4, 2, 3]},
        ],
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    levels = [level0(), level1(), level2()] + [variation(i) for i in range(3, 20)]
    for i, lvl in enumerate(levels):
        write(i, lvl)


if __name__ == "__main__":
    main()
