#!/usr/bin/env python3
"""Writes content/scenes/demo.json and content/scenes/bench_track.json.

The benchmark scene is kept fixed once written so figures stay comparable;
run this only to change the demo scene (pass --demo-only).
"""
import json
import math
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "content" / "scenes"


def along(points, distance):
    """Position and heading (degrees about up) at a distance along a polyline."""
    for a, b in zip(points, points[1:]):
        seg = math.dist(a, b)
        if distance <= seg or b is points[-1]:
            t = min(1.0, distance / seg) if seg else 0.0
            pos = [a[i] + (b[i] - a[i]) * t for i in range(3)]
            heading = math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
            return pos, heading
        distance -= seg
    return list(points[-1]), 0.0


def length(points):
    return sum(math.dist(a, b) for a, b in zip(points, points[1:]))


def r(v):
    return round(v, 3)


def demo_scene():
    path = [[0, 0, 0], [0, 0, 40], [15, 0, 60], [15, 0, 100]]
    rng = random.Random(7)
    gates, coins = [], []
    total = length(path)
    for i in range(20):
        pos, heading = along(path, 8 + i * (total - 12) / 20)
        gates.append({
            "template": "demo/gate",
            "name": f"gate_{i + 1}",
            "position": [r(v) for v in pos],
            "rotation": [0, r(heading), 0],
            "set": {"DemoTriggerWidget": {"label": f"gate {i + 1}"}},
        })
    for i in range(90):
        d = 5 + i * (total - 8) / 90
        pos, heading = along(path, d)
        side = rng.choice([-0.9, -0.45, 0.0, 0.0, 0.45, 0.9])
        h = math.radians(heading)
        pos = [pos[0] + math.cos(h) * side, 0, pos[2] - math.sin(h) * side]
        coins.append({
            "template": "demo/coin",
            "name": f"coin_{i + 1}",
            "position": [r(v) for v in pos],
            "set": {"DemoTriggerWidget": {"label": f"coin {i + 1}"}},
        })
    return {
        "// about": "The engine demo: hold a finger down to run, move it sideways to steer.",
        "objects": [
            {
                "template": "demo/runner",
                "set": {"DemoRunnerWidget": {"waypoints": path, "speed": 6, "steer_world_per_pixel": 0.005}},
            },
            {"name": "timing", "components": [{"type": "DemoTimingWidget", "real_seconds": 2}]},
            {"name": "track", "children": [
                {"name": "gates", "children": gates},
                {"name": "coins", "children": coins},
            ]},
        ],
    }


def bench_scene():
    path = [[0, 0, 0], [0, 0, 500], [60, 0, 560], [60, 0, 1060]]
    total = length(path)
    coins = []
    for i in range(2000):
        d = 2 + i * (total - 4) / 2000
        pos, heading = along(path, d)
        lane = -1.0 if i % 2 == 0 else 1.0
        h = math.radians(heading)
        pos = [pos[0] + math.cos(h) * lane, 0, pos[2] - math.sin(h) * lane]
        entry = {"template": "demo/coin", "name": f"coin_{i + 1}", "position": [r(v) for v in pos]}
        if i % 10 == 0:
            entry["components"] = [{"type": "DemoSpinnerWidget", "degrees_per_second": 120}]
        if i % 200 == 5:
            entry.setdefault("components", []).append({"type": "DemoPulseWidget", "period": 0.25})
        coins.append(entry)
    runners = []
    for name, lane in (("runner_a", -1.0), ("runner_b", 1.0)):
        lane_path = []
        for idx, p in enumerate(path):
            _, heading = along(path, min(total, sum(math.dist(a, b) for a, b in zip(path[:idx + 1], path[1:idx + 1]))))
            h = math.radians(heading)
            lane_path.append([r(p[0] + math.cos(h) * lane), 0, r(p[2] - math.sin(h) * lane)])
        runners.append({
            "template": "demo/runner",
            "name": name,
            "tag": "Player" if name == "runner_a" else "Bot",
            "set": {"DemoRunnerWidget": {"waypoints": lane_path, "speed": 8, "autorun": True}},
        })
    return {
        "// about": "Benchmark track, kept fixed: 2 runners, 2,000 trigger volumes, 200 ticking props, 10 routines.",
        "objects": runners + [{"name": "track", "children": coins}],
    }


def main():
    SCENES.mkdir(parents=True, exist_ok=True)
    (SCENES / "demo.json").write_text(json.dumps(demo_scene(), indent=1) + "\n")
    if "--demo-only" not in sys.argv:
        (SCENES / "bench_track.json").write_text(json.dumps(bench_scene(), indent=1) + "\n")


if __name__ == "__main__":
    main()
