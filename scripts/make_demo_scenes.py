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


# The demo track: a straight run-up, S-bends that climb a little and come
# down, and a straight finish. Bends are curved stretches; the engine draws
# them through these points.
DEMO_TRACK = [
    ([0, 0, 0], "straight"),
    ([0, 0, 18], "curved"),
    ([3, 0.25, 30], "curved"),
    ([12, 1, 40], "curved"),
    ([20, 1.5, 52], "curved"),
    ([19, 1, 66], "curved"),
    ([10, 0.25, 77], "curved"),
    ([7, 0, 90], "straight"),
    ([7, 0, 108], "straight"),
]


def on_track(percent, offset=0.0):
    """A SplineFollower that seats a track piece on the demo track."""
    follower = {"type": "SplineFollower", "path": "track", "percent": r(percent)}
    if offset:
        follower["offset"] = offset
    return follower


def demo_scene():
    rng = random.Random(7)
    gates, coins = [], []
    for i in range(20):
        gates.append({
            "template": "demo/gate",
            "name": f"gate_{i + 1}",
            "components": [on_track(0.07 + i * 0.045)],
            "set": {"DemoTriggerWidget": {"label": f"gate {i + 1}"}},
        })
    for i in range(90):
        side = rng.choice([-0.9, -0.45, 0.0, 0.0, 0.45, 0.9])
        coins.append({
            "template": "demo/coin",
            "name": f"coin_{i + 1}",
            "components": [on_track(0.045 + i * 0.0102, side),
                           {"type": "DemoSpinnerWidget", "degrees_per_second": 160}],
            "set": {"DemoTriggerWidget": {"label": f"coin {i + 1}"}},
        })
    path = {
        "type": "SplinePath",
        "points": [{"position": p, "segment": kind} for p, kind in DEMO_TRACK[:-1]] +
                  [{"position": DEMO_TRACK[-1][0]}],
    }
    # The road: flat tiles seated along the track, overlapping a little so
    # the bends show no gaps.
    tiles = 96
    tile_length = length([p for p, _ in DEMO_TRACK]) * 1.1 / tiles * 1.25
    ground = [{
        "name": f"ground_{i + 1}",
        "components": [
            on_track((i + 0.5) / tiles),
            {"type": "PrimitiveRenderer", "primitive": "plane", "size": [4, 1, r(tile_length)],
             "materials": ["materials/demo_track"], "cast_shadows": False},
        ],
    } for i in range(tiles)]
    end = DEMO_TRACK[-1][0]
    return {
        "// about": "The engine demo: hold a finger down to run, move it sideways to steer.",
        "settings": {
            "ambient_color": "#7A8698",
            "sky": "materials/sky_day",
            "fog": {"enabled": True, "color": "#D8ECFF", "start": 40, "end": 140},
        },
        "objects": [
            {
                "template": "demo/runner",
                "components": [{"type": "SplineFollower", "path": "track"}],
                "set": {"DemoRunnerWidget": {"speed": 6, "steer_world_per_pixel": 0.005,
                                             "start_control": "hud/start_button"}},
            },
            {"name": "timing", "components": [{"type": "DemoTimingWidget", "real_seconds": 2}]},
            {"name": "sun", "rotation": [50, -30, 0],
             "components": [{"type": "Light", "color": "#FFF4E0", "intensity": 0.85}]},
            {"name": "main_camera", "tag": "MainCamera", "position": [0, 4, -7], "components": [
                {"type": "Camera", "field_of_view": 60, "far_clip": 300, "clear": "sky"},
                {"type": "CameraBrain", "default_blend_time": 1.5},
            ]},
            {"name": "shots", "children": [
                {"name": "chase", "components": [
                    {"type": "VirtualCamera", "priority": 10, "follow": "runner", "follow_offset": [0, 4, -7],
                     "look_at": "runner", "look_at_offset": [0, 1, 4]},
                ]},
                {"name": "finish", "position": [r(end[0] - 6), 5, r(end[2] - 10)], "rotation": [20, 30, 0],
                 "components": [
                    {"type": "VirtualCamera", "enabled": False, "priority": 20, "field_of_view": 50,
                     "target_group": "shots/finish"},
                    {"type": "TargetGroup", "members": [
                        {"target": "runner", "weight": 1, "radius": 1.5},
                        {"target": "track/finish_line", "weight": 1, "radius": 2.5},
                    ]},
                ]},
            ]},
            {"name": "prop", "position": [2.6, 0, 6], "components": [
                {"type": "PrimitiveRenderer", "primitive": "box", "center": [0, 0.6, 0], "size": [0.8, 1.2, 0.8],
                 "materials": ["materials/demo_post"]},
                {"type": "Animator", "controller": "animations/demo_prop"},
                {"type": "DemoLogWidget"},
            ]},
            {"name": "advert", "components": [{"type": "DemoAdvertWidget", "placement": "Default"}]},
            {"name": "event_system", "components": [{"type": "EventSystem"}]},
            {"name": "hud", "components": [{"type": "Canvas"}], "children": [
                {"name": "hint", "components": [
                    {"type": "RectLayout", "anchor_min": [0.5, 1], "anchor_max": [0.5, 1], "pivot": [0.5, 1],
                     "anchored_position": [0, -140], "size": [900, 140]},
                    {"type": "Label", "text": "Hold to <b>run</b>, slide to <color=yellow>steer</color>",
                     "font_size": 64, "color": "#FFFFFF"},
                    {"type": "ClipPlayer", "clips": ["animations/demo_label_pulse"]},
                ]},
                {"name": "start_button", "components": [
                    {"type": "RectLayout", "anchor_min": [0.5, 0], "anchor_max": [0.5, 0], "pivot": [0.5, 0],
                     "anchored_position": [0, 160], "size": [520, 170]},
                    {"type": "Image", "color": "#FF6FA8", "corner_radius": 60},
                    {"type": "Button", "on_click": [{"target": "runner", "operation": "StartRun"}]},
                ], "children": [
                    {"name": "caption", "components": [
                        {"type": "RectLayout", "anchor_min": [0, 0], "anchor_max": [1, 1]},
                        {"type": "Label", "text": "<b>START</b>", "font_size": 72, "color": "#FFFFFF"},
                    ]},
                ]},
                {"name": "advert_button", "components": [
                    {"type": "RectLayout", "anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1],
                     "anchored_position": [-40, -320], "size": [300, 120]},
                    {"type": "Image", "color": "#6C5CE7", "corner_radius": 40},
                    {"type": "Button", "on_click": [{"target": "advert", "operation": "RequestAdvert"}]},
                ], "children": [
                    {"name": "caption", "components": [
                        {"type": "RectLayout", "anchor_min": [0, 0], "anchor_max": [1, 1]},
                        {"type": "Label", "text": "<sprite=4> +50 <sprite=0>", "font_size": 52, "color": "#FFFFFF"},
                    ]},
                ]},
            ]},
            {"name": "director", "components": [
                {"type": "DemoCameraWidget", "runner": "runner", "finish_shot": "shots/finish",
                 "brain": "main_camera", "confetti": "track/finish_line", "log_interval": 0.25},
            ]},
            # A lawn under the whole track, fading into the fog far away.
            {"name": "lawn", "position": [10, -0.06, 54], "components": [
                {"type": "PrimitiveRenderer", "primitive": "plane", "size": [420, 1, 420],
                 "materials": ["materials/demo_ground"], "cast_shadows": False},
            ]},
            {"name": "track", "components": [path], "children": [
                {"name": "ground", "children": ground},
                {"name": "gates", "children": gates},
                {"name": "coins", "children": coins},
                {"name": "finish_line", "components": [
                    on_track(1.0),
                    {"type": "PrimitiveRenderer", "primitive": "box", "center": [0, 0.02, 0], "size": [4, 0.04, 0.6],
                     "materials": ["materials/demo_post"]},
                    {"type": "ParticleEmitter", "play_on_awake": False, "looping": False, "duration": 1.5,
                     "rate": 0, "bursts": [{"time": 0, "count": 60}, {"time": 0.5, "count": 40}],
                     "lifetime": [1.2, 2.0], "speed": [3, 6], "size": [0.08, 0.16], "end_size": 0.5,
                     "start_color": "#FFE066", "end_color": "#FF5FA240", "gravity": 0.6, "spread_angle": 35,
                     "emit_radius": 0.5, "materials": ["materials/demo_confetti"]},
                ]},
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
