#!/usr/bin/env python3
"""Writes the levels of hazards, props and jumps as whole level instance
scenes (content/scenes/Quillora/_Scenes/LEVEL_INSTANCES/<level>.json): the
level's settings, its path and road, scenery from primitives, the layout
with its sections, the rival where the level has one, the Lumi and the
camera. One level, "pieces_park", is authored from path pieces, which
`lumi bake` merges into its track. Run this after changing a level below,
then `lumi bake` (path merge, gate settings, the rival's options, the
turntables' pick-ups, the parts each level can need) and `lumi check`.
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_level_tracks as tracks  # noqa: E402  (the road, the layout and the JSON layout of the levels)

ROOT = tracks.ROOT
T, S = "track/", "track/sections/"
H, P, J = "track/hazards/", "track/props/", "track/jumps/"
# Section templates whose root carries a choice record the bake writes into.
RECORDS = {P + "turntable_hats", P + "turntable_capes", P + "turntable_glasses", J + "ramp_jump",
           J + "spring_flip", J + "wall_run", J + "slide_under", J + "spiral_tube", S + "wand_gallery_hats"}


def parts(slot, left, right):
    return tracks.parts(slot, left, right)


def sec(template, name=None):
    return (template, None, name) if name else (template, None)


_track_section_object = tracks.section_object


def section_object(level, index, section):
    o = _track_section_object(level, index, section)
    if section[0] in RECORDS:
        o.setdefault("set", {})["ChoiceMetaDataWidget"] = {}
    return o


# ---------------------------------------------------------------- levels --

FINISH = tracks.FINISH
FINISH_ALONE = tracks.FINISH_ALONE
COINS, COINS_L, COINS_R = tracks.COINS, tracks.COINS_L, tracks.COINS_R
RINGS = tracks.RINGS

LEVELS = {
    # A key-item level without a rival: saw blades, barriers and thorn
    # hedges cost the egg she carries 15 points each; gold rings and the
    # key item gates grow it. The podium judges the egg's growth.
    "saw_mill": {
        "about": "A sawmill yard of spinning blades and windmills: carry the dragon egg through and keep it whole.",
        "manager": {"game_start_speed": 2.5, "gameMode": "key_item", "multiplayer": False,
                    "KEY_ITEM_OVERRIDE": "dragon_egg", "STARTING_characterStructureBuildData_SO": "builds/lumi_default",
                    "REQUIREMENTS_characterStructureBuildData_SO": "builds/lumi_default"},
        "key_items": True, "run_up": 12, "section_space": 7, "ground": "materials/level_grass",
        "trees": ("pine", "materials/level_pine"), "props": [("windmill", 0.2, -6.5), ("windmill", 0.55, 7.0),
                                                           ("windmill", 0.85, -7.0)],
        "points": [[0, 0, 0], [0, 0, 16], [3, 0, 34], [1, 0, 52], [-3, 0, 70], [-2, 0, 90], [0, 0, 104]],
        "sections": [
            RINGS,
            sec(S + "saw_blade_right"),
            (T + "gate_pair_key_item", {"amounts": [2, 2], "gate_processes": ["multiply", "divide"]}),
            sec(S + "barrier_left"),
            RINGS,
            sec(S + "saw_blade_left"),
            sec(S + "thorn_hedge_right"),
            (T + "gate_pair_key_item", {"amounts": [2, 2], "gate_processes": ["divide", "multiply"]}),
            sec(S + "moving_barrier"),
            RINGS,
            sec(S + "saw_blade_right"),
            (T + "gate_pair_key_item", {"amounts": [2, 2], "gate_processes": ["multiply", "divide"]}),
            FINISH_ALONE,
        ],
    },
    # The bomb level: bombs to steer round beside the rival, coins where
    # the way is clear. Running into one ends the run: the continue offer.
    "bomb_alley": {
        "about": "A dusky lane strewn with bombs between the gates: one touch and the run is over.",
        "manager": {"game_start_speed": 2.5, "multiplayer": True,
                    "STARTING_characterStructureBuildData_SO": "builds/lumi_default",
                    "REQUIREMENTS_characterStructureBuildData_SO": "builds/santa_helper_required",
                    "use_custom_ambient_light_color": True, "custom_ambient_light_color": "#9C8FA8"},
        "run_up": 12, "section_space": 7.5, "ground": "materials/level_snow",
        "trees": ("pine", "materials/level_frost_pine"), "props": [("star_sign", 0.3, 3.4), ("star_sign", 0.7, 3.4)],
        "points": [[0, 0, 0], [0, 0, 14], [-4, 0, 30], [-6, 0, 48], [-2, 0, 66], [3, 0, 82], [3, 0, 98], [2, 0, 112]],
        "sections": [
            COINS,
            parts("hat", "santa_hat", "halo_hat"),
            sec(S + "bomb_left"),
            parts("outfit", "elsa_outfit", "santa_outfit"),
            sec(S + "bomb_pair"),
            parts("hair", "marge_hair", "bun_hair"),
            sec(S + "bomb_right"),
            (T + "gate_pair_skin", {"skin_colors": ["skin_color_2", "skin_color_0"]}),
            parts("skirt", "santa_skirt", "mini_skirt"),
            sec(S + "bomb_left"),
            parts("shoes", "peach_shoe", "winter_shoe"),
            (S + "pick_up_row_gloves", None),
            FINISH,
        ],
    },
    # The spiral level: every jump there is, beside the rival (who jumps
    # the spiral plainly on her lane).
    "spiral_springs": {
        "about": "A candy park of ramps, springs, a wall to run and the spiral tube.",
        "manager": {"game_start_speed": 2.5, "multiplayer": True,
                    "STARTING_characterStructureBuildData_SO": "builds/lumi_default",
                    "REQUIREMENTS_characterStructureBuildData_SO": "builds/sky_dancer_required",
                    "use_custom_ambient_light_color": True, "custom_ambient_light_color": "#A08C9C"},
        "run_up": 12, "section_space": 7, "ground": "materials/level_candy_ground",
        "trees": ("lollipop", "materials/level_candy_berry"), "props": [("star_sign", 0.15, 3.5),
                                                                      ("windmill", 0.5, -7.0)],
        "points": [[0, 0, 0], [0, 0, 140]],
        "sections": [
            COINS,
            parts("hair", "ballerina_hair", "elsa_hair"),
            sec(J + "ramp_jump"),
            parts("outfit", "ballerina_outfit", "cat_outfit"),
            sec(J + "spring_flip"),
            parts("skirt", "ballerina_skirt", "golden_skirt"),
            sec(J + "spiral_tube"),
            (S + "pick_up_row_capes", None),
            sec(J + "wall_run"),
            parts("shoes", "peach_shoe", "safari_shoe"),
            sec(J + "slide_under"),
            COINS,
            FINISH,
        ],
    },
    # Authored from path pieces: a straight, a bend, a wavy straight, a
    # drawn curve and the home straight, merged by `lumi bake`.
    "pieces_park": {
        "about": "A park path laid piece by piece: turntables of hats and capes, windmills and spinning stars.",
        "manager": {"game_start_speed": 2.5, "multiplayer": True,
                    "STARTING_characterStructureBuildData_SO": "builds/lumi_default",
                    "REQUIREMENTS_characterStructureBuildData_SO": "builds/park_picnic_required"},
        "run_up": 10, "section_space": 8, "ground": "materials/level_grass",
        "trees": ("round", "materials/level_leaves"), "props": [("windmill", 0.25, 7.0), ("star_sign", 0.45, -3.5),
                                                                ("star_sign", 0.8, 3.5)],
        "pieces": [
            {"name": "piece_1_straight", "type": "stright_line", "distance": 22, "rotation": 0},
            {"name": "piece_2_bend", "type": "curve", "rotation": 0,
             "points": [[0, 0, 0], [0, 0, 5], [4, 0, 10], [10, 0, 11]]},
            {"name": "piece_3_wavy", "type": "stright_line", "distance": 16, "rotation": 90,
             "x_curve": {"keys": [[0, 0], [0.5, 1.2], [1, 0]], "tangents": "smooth"}},
            {"name": "piece_4_drawn", "type": "custom", "rotation": 90,
             "points": [{"position": [0, 0, 0], "handle_out": [0, 0, 5]},
                        {"position": [-9, 0, 9], "handle_in": [5, 0, 0]}]},
            {"name": "piece_5_home", "type": "stright_line", "distance": 30, "rotation": 0},
        ],
        "sections": [
            COINS,
            parts("hair", "bella_hair", "bun_hair"),
            sec(P + "turntable_hats"),
            parts("outfit", "golden_outfit", "santa_outfit"),
            sec(S + "moving_barrier"),
            sec(P + "turntable_capes"),
            parts("skirt", "golden_skirt", "mini_skirt"),
            COINS_R,
            parts("shoes", "winter_shoe", "peach_shoe"),
            FINISH,
        ],
    },
    # Marsh creatures that wake and chase, pools that splash, mud and
    # thorns, beside the rival (her lane's creatures chase her).
    "marsh_creatures": {
        "about": "A green marsh of pools where creatures wake and chase you, and mud waits on the path.",
        "manager": {"game_start_speed": 2.5, "multiplayer": True,
                    "STARTING_characterStructureBuildData_SO": "builds/lumi_default",
                    "REQUIREMENTS_characterStructureBuildData_SO": "builds/marsh_ranger_required",
                    "use_custom_ambient_light_color": True, "custom_ambient_light_color": "#8FA59A"},
        "run_up": 12, "section_space": 7.5, "ground": "materials/level_grass",
        "trees": ("round", "materials/level_leaves"), "props": [],
        "points": [[0, 0, 0], [0, 0, 14], [4, 0, 30], [6, 0, 46], [2, 0, 62], [-3, 0, 78], [-4, 0, 96], [-2, 0, 108],
                   [-1, 0, 120]],
        "sections": [
            COINS,
            parts("hair", "wednesday_hair", "marge_hair"),
            sec(S + "creature_ambush_right"),
            parts("outfit", "cat_outfit", "bella_normal_outfit"),
            sec(S + "water_pool"),
            sec(S + "mud_barrier_left"),
            (S + "pick_up_row_helmets", None),
            sec(S + "creature_ambush_left"),
            sec(S + "thorn_hedge_right"),
            parts("shoes", "safari_shoe", "winter_shoe"),
            sec(S + "water_pool"),
            (S + "pick_up_row_gloves", None),
            sec(S + "mud_barrier_right"),
            FINISH,
        ],
    },
    # The fair: the wand gallery (the hand steered by the finger), a
    # turntable of glasses, spinning stars, beside the rival.
    "wand_fair": {
        "about": "A fairground of spinning stars, turntables and the wand gallery's gift bubbles.",
        "manager": {"game_start_speed": 2.5, "multiplayer": True,
                    "STARTING_characterStructureBuildData_SO": "builds/lumi_default",
                    "REQUIREMENTS_characterStructureBuildData_SO": "builds/fair_queen_required"},
        "run_up": 12, "section_space": 8, "ground": "materials/level_candy_ground",
        "trees": ("lollipop", "materials/level_candy_mint"), "props": [
            ("star_sign", 0.1, 3.4), ("star_sign", 0.3, -3.4), ("star_sign", 0.55, 3.4), ("star_sign", 0.8, -3.4),
            ("windmill", 0.4, 7.5)],
        "points": [[0, 0, 0], [0, 0, 16], [-3, 0, 34], [-2, 0, 52], [2, 0, 70], [3, 0, 90], [1, 0, 104]],
        "sections": [
            COINS,
            parts("hair", "elsa_hair", "bella_hair"),
            sec(S + "wand_gallery_hats"),
            parts("outfit", "elsa_outfit", "golden_outfit"),
            sec(P + "turntable_glasses"),
            parts("skirt", "elsa_skirt", "santa_skirt"),
            sec(S + "moving_barrier"),
            COINS_L,
            parts("shoes", "winter_shoe", "safari_shoe"),
            FINISH,
        ],
    },
}

BUILDS = {
    "sky_dancer_required": ("goal of the spiral level: the ballerina in the ice cape and peach shoes",
                            {"hair_id": "ballerina_hair", "outfit": "ballerina_outfit", "skirt_id": "ballerina_skirt",
                             "cape_id": "elsa_cape", "shoes_id": "peach_shoe", "skin_standardColor_id": "light_brown"}),
    "park_picnic_required": ("goal of the park: gold for a picnic, with a santa hat and the ice cape",
                             {"hat_id": "santa_hat", "hair_id": "bella_hair", "outfit": "golden_outfit",
                              "skirt_id": "golden_skirt", "cape_id": "elsa_cape", "shoes_id": "winter_shoe",
                              "skin_standardColor_id": "light_brown"}),
    "marsh_ranger_required": ("goal of the marsh: a cat ranger in a ladybug helmet, cat paws and safari boots",
                              {"hair_id": "wednesday_hair", "outfit": "cat_outfit", "skirt_id": "mini_skirt",
                               "helmet_id": "ladybug_helmet", "gloves_id": "cat_gloves", "shoes_id": "safari_shoe",
                               "skin_standardColor_id": "light_brown"}),
    "fair_queen_required": ("goal of the fair: the ice queen with a santa hat and long-legs glasses",
                            {"hat_id": "santa_hat", "hair_id": "elsa_hair", "outfit": "elsa_outfit",
                             "skirt_id": "elsa_skirt", "glasses": "mommy_long_legs_glasses",
                             "shoes_id": "winter_shoe", "skin_standardColor_id": "light_brown"}),
}


def write_builds():
    for name, (role, slots) in BUILDS.items():
        data = {"type": "CharacterStructureBuildData_SO", "// role": role, "head_id": "normal_head",
                "torso_id": "normal_female_torso", "lowerbody_id": "normal_female_legs"}
        data.update(slots)
        with open(os.path.join(HERE, "..", "content", "data", "builds", name + ".json"), "w") as f:
            f.write(json.dumps(data, indent=2) + "\n")


# ------------------------------------------------------------ path pieces --

def rot_y(p, degrees):
    a = math.radians(degrees)
    x, y, z = p
    return [x * math.cos(a) + z * math.sin(a), y, -x * math.sin(a) + z * math.cos(a)]


def piece_points(piece):
    """The piece's points in its own space (straight pieces as the bake works
    them out; their curves are left flat here but for the x curve's peak,
    which the bake refines)."""
    if piece["type"] == "stright_line":
        n, d = 10, piece["distance"]
        keys = piece.get("x_curve", {}).get("keys", [])
        def xc(t):
            if not keys:
                return 0.0
            # Smoothstep between the authored keys: near enough for laying the road.
            for (t0, v0), (t1, v1) in zip(keys, keys[1:]):
                if t0 <= t <= t1:
                    u = (t - t0) / (t1 - t0)
                    return v0 + (v1 - v0) * (3 * u * u - 2 * u * u * u)
            return keys[-1][1]
        return [{"position": [round(xc(i / (n - 1)), 4), 0, round(i / (n - 1) * d, 4)]} for i in range(n)]
    return [p if isinstance(p, dict) else {"position": p} for p in piece["points"]]


def merged_points(pieces):
    """The chain as `lumi bake` merges it (its first guess: bake refines it)."""
    at = [0.0, 0.0, 0.0]
    out = []
    for piece in pieces:
        pts = piece_points(piece)
        world = [[a + b for a, b in zip(at, rot_y(p["position"], piece["rotation"]))] for p in pts]
        out.extend(world)
        last, before = world[-1], world[-2]
        if piece["type"] == "custom":
            d = rot_y([-c for c in pts[-1]["handle_in"]], piece["rotation"])
        else:
            d = [a - b for a, b in zip(last, before)]
        length = math.sqrt(sum(c * c for c in d))
        at = [a + c / length for a, c in zip(last, d)]
    return out


def piece_objects(level, pieces):
    objects = []
    at = [0.0, 0.0, 0.0]
    for piece in pieces:
        pts = piece_points(piece)
        o = {"name": piece["name"], "position": [round(c, 4) for c in at], "rotation": [0, piece["rotation"], 0]}
        data = {"type": "PathBuilderDataWidget", "splineBuilderDataType": piece["type"]}
        if piece["type"] == "stright_line":
            data["distance"] = piece["distance"]
            if "x_curve" in piece:
                data["x_curve"] = piece["x_curve"]
        path = {"type": "SplinePath", "points": pts,
                "segment_type": {"stright_line": "straight", "curve": "curved", "custom": "custom"}[piece["type"]]}
        o["components"] = [data, path]
        objects.append(o)
        world = [[a + b for a, b in zip(at, rot_y(p["position"], piece["rotation"]))] for p in pts]
        last, before = world[-1], world[-2]
        if piece["type"] == "custom":
            d = rot_y([-c for c in pts[-1]["handle_in"]], piece["rotation"])
        else:
            d = [a - b for a, b in zip(last, before)]
        length = math.sqrt(sum(c * c for c in d))
        at = [a + c / length for a, c in zip(last, d)]
    return objects


# --------------------------------------------------------------- scenery --

def tree(kind, name, follower, crown):
    if kind == "pine":
        parts_ = [("trunk", "cylinder", "materials/level_trunk", {"center": [0, 0.3, 0], "radius": 0.15, "height": 0.6}),
                  ("crown", "cone", crown, {"center": [0, 2.0, 0], "radius": 0.9, "top_radius": 0, "height": 2.9})]
    elif kind == "lollipop":
        parts_ = [("stick", "cylinder", "materials/level_candy_white", {"center": [0, 1.0, 0], "radius": 0.08,
                                                                      "height": 2.0}),
                  ("sweet", "sphere", crown, {"center": [0, 2.2, 0], "radius": 0.7})]
    else:
        parts_ = [("trunk", "cylinder", "materials/level_trunk", {"center": [0, 0.9, 0], "radius": 0.18, "height": 1.8}),
                  ("crown", "sphere", crown, {"center": [0, 2.4, 0], "radius": 1.0})]
    children = []
    for n, shape, mat, sizes in parts_:
        c = {"type": "PrimitiveRenderer", "primitive": shape}
        c.update(sizes)
        c["materials"] = [mat]
        children.append({"name": n, "components": [c]})
    return {"name": name, "components": [follower], "children": children}


def scenery(level, spec, length, bounds, lanes):
    lo, hi = bounds
    cx, cz = (lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2
    sx, sz = hi[0] - lo[0] + 120, hi[1] - lo[1] + 120
    ground = {"name": "ground", "position": [round(cx, 3), -0.02, round(cz, 3)], "components": [
        {"type": "PrimitiveRenderer", "primitive": "plane", "size": [round(sx, 2), 1, round(sz, 2)],
         "materials": [spec["ground"]], "cast_shadows": False}]}
    children = [ground]
    path = level + "/track"
    kind, crown = spec["trees"]
    count = int(length / 6)
    left_edge = -(tracks.kBotLane + 3.5) if lanes == 2 else -4.0
    for i in range(count):
        percent = round((i + 0.5) / count, 4)
        for side, offset in (("l", left_edge - (i % 3) * 0.8), ("r", 4.0 + (i % 2) * 1.1)):
            children.append(tree(kind, "tree_%d%s" % (i + 1, side),
                                 {"type": "SplineFollower", "path": path, "percent": percent,
                                  "offset": round(offset, 2)}, crown))
    for i, (prop, percent, offset) in enumerate(spec.get("props", [])):
        if lanes == 2 and offset < 0:
            offset -= tracks.kBotLane
        children.append({"template": "track/props/" + prop, "name": "%s_%d" % (prop, i + 1), "components": [
            {"type": "SplineFollower", "path": path, "percent": percent, "offset": offset}]})
    return {"name": "scenery", "// ": "Trees and props beside the track (written by scripts/make_hazard_levels.py).",
            "children": children}


# ----------------------------------------------------------------- level --

def level_scene(level, spec):
    multiplayer = spec["manager"].get("multiplayer", False)
    lanes = 2 if multiplayer else 1
    if "pieces" in spec:
        points = merged_points([dict(p) for p in spec["pieces"]])
        track = tracks.road(level, points, lanes)
        track["components"] = [{"type": "PathBuilderWidget"},
                               {"type": "SplinePath", "points": [{"position": [round(c, 4) for c in p]}
                                                                 for p in points], "segment_type": "curved"}]
        track["// "] = ("The path the Lumi runs, merged by lumi bake from the pieces below (each a path of its "
                        "own, placed one unit on from the end of the one before).")
        track["children"] = piece_objects(level, [dict(p) for p in spec["pieces"]]) + track["children"]
    else:
        points = spec["points"]
        track = tracks.road(level, points, lanes)
    length = tracks.catmull_rom_length(points)
    xs = [p[0] for p in points]
    zs = [p[2] for p in points]
    manager = {"type": "LevelInstanceManager"}
    manager.update(spec["manager"])
    root = {"name": level, "components": [manager], "children": [
        track,
        scenery(level, spec, length, ((min(xs), min(zs)), (max(xs), max(zs))), lanes),
    ]}
    text_objects = tracks.block(level, {"run_up": spec["run_up"], "section_space": spec["section_space"],
                                        "sections": spec["sections"], "key_items": spec.get("key_items")},
                                multiplayer)
    return root, text_objects


def write_level(level, spec):
    tracks.section_object = section_object
    try:
        root, layout_text = level_scene(level, spec)
    finally:
        tracks.section_object = _track_section_object
    children = root.pop("children")
    lines = ['{', '  "// about": %s,' % json.dumps(spec["about"]), '  "objects": [', '    {',
             '      "name": %s,' % json.dumps(level),
             '      "components": [' + '\n        ' + tracks.fmt(root["components"][0], 8, 8) + '\n      ],',
             '      "children": [']
    body = "".join("        " + tracks.fmt(o, 8, 8) + ",\n" for o in children)
    tail = ('        {"template": "player/lumi_runner", "name": "lumi"},\n'
            '        {"template": "player/level_camera", "name": "level_camera"}\n'
            '      ]\n    }\n  ]\n}\n')
    with open(os.path.join(ROOT, level + ".json"), "w") as f:
        f.write("\n".join(lines) + "\n" + body + layout_text + tail)
    print("%s: %d sections" % (level, len(spec["sections"])))


def add_to_level_list():
    path = os.path.join(HERE, "..", "content", "data", "levels", "character_changes.json")
    with open(path) as f:
        text = f.read()
    data = json.loads(text)
    names = [e["level_name"] for e in data["levelIndexDatas"]]
    missing = [name for name in LEVELS if name not in names]
    if not missing:
        return
    for name in missing:
        entry = {"level_name": name}
        if name == "marsh_creatures":
            entry["notedWidgets"] = ["water_section"]
        if name == "bomb_alley":
            entry["notedWidgets"] = ["bomb"]
        data["levelIndexDatas"].append(entry)
    about = data.pop("// about", None)
    out = {"type": data.pop("type")}
    if about:
        out["// about"] = about
    out.update(data)
    with open(path, "w") as f:
        f.write(tracks.fmt(out, 0, 0) + "\n")


def main():
    write_builds()
    for level, spec in LEVELS.items():
        write_level(level, spec)
    add_to_level_list()


if __name__ == "__main__":
    main()
