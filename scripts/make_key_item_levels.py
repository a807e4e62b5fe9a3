#!/usr/bin/env python3
"""Writes the key-item levels whole (content/scenes/Quillora/_Scenes/
LEVEL_INSTANCES/): the level set-up, the track's path and road, the scenery
along it, the track's sections (rings, key-item gates, coins, money gates,
mount-part gates) and the finish, the key item manager's ring kinds, the
runner and the camera. Run it again after changing a level here, then
`lumi bake` (the gate pairs' settings and everyone's options) and
`lumi check`. The level list (content/data/levels/character_changes.json)
names them.

Every key-item level can be won by steering for the good rings and gates:
the working beside `standard` adds them up from the item's start share.
(Money gates stay out of these levels: in a key-item level a money gate
pays its bare amount, which the shared money gate pair authors as 0.5.)
"""

import json
import os
import random

import make_level_tracks as tracks

ROOT = tracks.ROOT
T, S = tracks.T, tracks.S
RINGS = (S + "key_item_ring_row", None)
RING_L = (S + "key_item_ring_choice_left", None)
RING_R = (S + "key_item_ring_choice_right", None)
COINS, COINS_L, COINS_R = tracks.COINS, tracks.COINS_L, tracks.COINS_R

# The score a section gives the item when it is taken the good way, and
# the bad way (in points of a top score of 100; the flower's 20 petals
# count 5 a ring the same).
#   rings row: +15 / 0 (steered round); ring choice: +15 / -15;
#   key gates: x1.5 / ÷2.


def key_gates(item, swapped=False):
    """A key-item pair: green x1.5, red ÷2 (left and right; swapped puts the good one right)."""
    pair = {"amounts": [2, 1.5], "gate_processes": ["divide", "multiply"]} if swapped else None
    gate = {"keyItemID": item}
    return (T + "gate_pair_key_item", pair, None, {"gate_L/GateWidget": dict(gate), "gate_R/GateWidget": dict(gate)})


def mount_parts(left, right):
    """Two mount-part gates side by side: whatever she runs through, her pet wears."""
    return ("mount_parts", left, right)


FINISH = (S + "finish_podium", None, "finish")
FINISH_WIDE = (S + "finish_podium_wide", None, "finish")
FINISH_EGG = (S + "finish_hatch_egg", None, "finish")


def standard(item, finish):
    # Good: 10 → +15 = 25 → x1.5 = 37.5 → +15 = 52.5 → +15 = 67.5 → x1.5 =
    # 101 (100) → +15 (100) → +15 (100): 100 %.
    # Bad: 10 → 10 (round the row) → ÷2 = 5 → -15 = 0 → 0 → ÷2 = 0 → -15
    # (0) → 0: 0 %.
    return [COINS, RINGS, key_gates(item), RING_L, COINS_R, RINGS, key_gates(item, True), RING_R, COINS,
            RINGS, COINS_L, finish]


THEMES = {
    "meadow": {"ground": "level_grass", "sky": ["#FFFFFF", "#E6FFE9"], "props": ["tree", "bush", "flower"]},
    "snow": {"ground": "level_snow", "sky": ["#E2F0FF", "#FFFFFF"], "props": ["pine", "drift"]},
    "candy": {"ground": "level_candy_ground", "sky": ["#FFE4F2", "#FFF1D6"], "props": ["lolly", "drop"]},
    "beach": {"ground": "level_sand", "sky": ["#E2F0FF", "#FFF1D6"], "props": ["palm", "shell"]},
}

LEVELS = {
    "bunny_meadow": {
        "about": "A spring meadow where she grows long rabbit ears: the gold rings and the green gates make them "
                 "bigger, the red ones smaller. Her ears are judged on the podium.",
        "item": "ears", "theme": "meadow", "finish": FINISH, "rings": ("#FFD23C", "#FF4D5E"),
        "points": [[0, 0, 0], [0, 0, 14], [-4, 0, 30], [-3, 0, 48], [3, 0, 64], [4, 0, 82], [0, 0, 98], [0, 0, 112]],
    },
    "stilt_parade": {
        "about": "A parade beside the rival where she grows tall on long legs; the rival runs her own lane and "
                 "stops at the finish while the Lumi's legs are judged on the podium.",
        "item": "legs", "theme": "candy", "finish": FINISH_WIDE, "rings": ("#7CF2FF", "#FF4D5E"),
        "multiplayer": True,
        "points": [[0, 0, 0], [0, 0, 14], [4, 0, 30], [5, 0, 48], [0, 0, 64], [-4, 0, 82], [-2, 0, 98], [0, 0, 112]],
    },
    "giraffe_heights": {
        "about": "Up in the hills, a neck that stretches higher with every gold ring; judged on the podium.",
        "item": "neck", "theme": "meadow", "finish": FINISH, "rings": ("#FFB347", "#8B5CF6"),
        "points": [[0, 0, 0], [0, 0, 16], [5, 0, 32], [2, 0, 50], [-4, 0, 66], [-2, 0, 84], [2, 0, 100], [2, 0, 114]],
    },
    "big_hands_lane": {
        "about": "A candy lane where her hands grow huge; judged on the podium.",
        "item": "large_hands", "theme": "candy", "finish": FINISH, "rings": ("#FF8AD8", "#4D7CFF"),
        "points": [[0, 0, 0], [0, 0, 12], [-5, 0, 28], [-6, 0, 46], [-1, 0, 62], [4, 0, 80], [2, 0, 96], [0, 0, 112]],
    },
    "power_gym": {
        "about": "A workout run in the snow: every gold ring makes her torso stronger and the camera backs away "
                 "to keep her in the picture. Judged on the podium.",
        "item": "strong_body", "theme": "snow", "finish": FINISH, "rings": ("#FFD23C", "#FF4D5E"),
        "points": [[0, 0, 0], [0, 0, 14], [3, 0, 30], [-2, 0, 46], [-4, 0, 64], [1, 0, 80], [3, 0, 96], [0, 0, 112]],
    },
    "braid_breeze": {
        "about": "A breezy meadow where her braid grows longer and streams behind her; judged on the podium.",
        "item": "long_hair", "theme": "meadow", "finish": FINISH, "rings": ("#FFE07A", "#FF4D5E"),
        "points": [[0, 0, 0], [0, 0, 14], [-3, 0, 28], [1, 0, 44], [5, 0, 60], [3, 0, 78], [-1, 0, 96], [0, 0, 112]],
    },
    "sunflower_field": {
        # Twenty petals, two at the start; a good ring adds five: the rings
        # row fills it (2 → 17 → x1.5 = 20) and it stays full; the bad way
        # takes a choice's three rings (-15) and a ÷2: 2 → 1 → 0.
        "about": "A field of sunflowers: she carries her own, and every gold ring fills it with five petals; the "
                 "camera backs away as it fills. Judged on the podium.",
        "item": "sunflower", "theme": "meadow", "finish": FINISH, "rings": ("#FFD23C", "#7A4A2A"),
        "points": [[0, 0, 0], [0, 0, 14], [4, 0, 30], [4, 0, 48], [-1, 0, 64], [-4, 0, 82], [-1, 0, 98], [0, 0, 112]],
    },
    "turtle_beach": {
        "about": "A sandy beach where she rolls a turtle egg along: grown to half its size or more, it hatches a "
                 "turtle that is hers from then on.",
        "item": "turtle_egg", "theme": "beach", "finish": FINISH_EGG, "rings": ("#9BFF8C", "#FF4D5E"),
        "points": [[0, 0, 0], [0, 0, 14], [-4, 0, 30], [-5, 0, 48], [0, 0, 64], [4, 0, 80], [2, 0, 96], [0, 0, 112]],
    },
    "money_mile": {
        "about": "A golden mile where she runs on a roll of bank notes that grows under her: grown to half or more "
                 "it pays a bonus at the finish.",
        "item": "money_roll", "theme": "candy", "finish": FINISH_EGG, "rings": ("#7CFF7C", "#FF4D5E"),
        "points": [[0, 0, 0], [0, 0, 14], [3, 0, 30], [5, 0, 46], [1, 0, 62], [-3, 0, 80], [-2, 0, 96], [0, 0, 112]],
    },
    "snowball_slope": {
        "about": "A snowy slope where she runs on a snowball that grows as it rolls: grown to half or more, a "
                 "snowman hatches from it at the finish.",
        "item": "snowflake", "theme": "snow", "finish": FINISH_EGG, "rings": ("#BDE8FF", "#FF4D5E"),
        "points": [[0, 0, 0], [0, 0, 14], [-3, 0, 30], [0, 0, 46], [4, 0, 62], [3, 0, 80], [-1, 0, 96], [0, 0, 112]],
    },
    "turtle_parade": {
        "about": "A pet level: she rides her turtle down the beach and every gate she runs through dresses it (a "
                 "hat, glasses, a bow tie or a scarf). Her pet is shown on the podium, and its outfit is kept.",
        "item": None, "mount": "turtle", "theme": "beach", "finish": FINISH, "rings": None,
        "points": [[0, 0, 0], [0, 0, 14], [3, 0, 30], [0, 0, 46], [-4, 0, 62], [-2, 0, 80], [2, 0, 96], [0, 0, 110]],
        "sections": [COINS, mount_parts("turtle_top_hat", "turtle_cowboi_hat"), COINS_L, COINS_R,
                     mount_parts("turtle_shades_glasses", "turtle_monocles_glasses"), COINS_R,
                     mount_parts("turtle_bowtie_necklace", "turtle_scarf_necklace"), COINS, FINISH],
    },
}

CATALOGUE = [
    {"type": "head", "parts": ["normal_head"]},
    {"type": "hair", "parts": ["bun_hair"]},
    {"type": "outfit", "parts": ["mud_coverup", "goo_coverup", "bella_normal_outfit"]},
    {"type": "skirt", "parts": ["mini_skirt"]},
    {"type": "hat", "parts": ["golden_hat"]},
]


def section_object(index, section):
    if section[0] == "mount_parts":
        _, left, right = section
        gates = []
        for side, x, part in (("gate_L", -0.9, left), ("gate_R", 0.9, right)):
            gates.append({"template": T + "gate", "name": side, "position": [x, 0, 0], "set": {"GateWidget": {
                "gateType": "MOUNT_PART_SELECT", "mountPartID": part, "gateProcess": "add", "amount": 1,
                "show_image_only": True}}})
        return {"name": "s%02d_mount_parts" % (index + 1), "components": [{"type": "ChoiceMetaDataWidget"}],
                "children": gates}
    template, pair = section[0], section[1]
    name = section[2] if len(section) > 2 and section[2] else "s%02d_%s" % (index + 1, template.split("/")[-1])
    o = {"template": template, "name": name}
    overrides = {}
    if pair:
        overrides["DualGatesWidget"] = pair
    if len(section) > 3:
        overrides.update(section[3])
    if template in tracks.GATE_PAIRS:
        overrides.setdefault("gate_L/GateWidget", {})
        overrides.setdefault("gate_R/GateWidget", {})
        o["components"] = [{"type": "ChoiceMetaDataWidget"}]
    if overrides:
        o["set"] = overrides
    return o


def scenery(level, theme, points, rng):
    """The ground and props either side of the road, every few steps."""
    xs = [p[0] for p in points]
    zs = [p[2] for p in points]
    ground = {"name": "ground", "position": [round((min(xs) + max(xs)) / 2, 3), -0.02, round((min(zs) + max(zs)) / 2, 3)],
              "components": [{"type": "PrimitiveRenderer", "primitive": "plane",
                              "size": [160, 1, round(max(zs) - min(zs) + 120, 3)],
                              "materials": ["materials/" + THEMES[theme]["ground"]], "cast_shadows": False}]}
    children = [ground]
    count = 18
    for i in range(count):
        for side in ("l", "r"):
            kind = rng.choice(THEMES[theme]["props"])
            offset = round(rng.uniform(3.6, 7.5) * (-1 if side == "l" else 1), 2)
            percent = round((i + 0.5) / count, 4)
            children.append({"name": "%s_%d%s" % (kind, i + 1, side),
                             "components": [{"type": "SplineFollower", "path": level + "/track", "percent": percent,
                                             "offset": offset}],
                             "children": prop(kind, rng)})
    return {"name": "scenery", "children": children}


def shape(name, kind, center, mat, **size):
    c = {"type": "PrimitiveRenderer", "primitive": kind, "center": center}
    c.update(size)
    c["materials"] = ["materials/" + mat]
    return {"name": name, "components": [c]}


def prop(kind, rng):
    h = round(rng.uniform(0.85, 1.2), 2)
    if kind == "tree":
        return [shape("trunk", "cylinder", [0, 0.9 * h, 0], "level_trunk", radius=0.18, height=round(1.8 * h, 3)),
                shape("crown", "sphere", [0, round(2.4 * h, 3), 0], "level_leaves", radius=round(0.95 * h, 3))]
    if kind == "bush":
        return [shape("shape", "sphere", [0, 0.5, 0], "level_leaves", radius=round(0.5 * h, 3))]
    if kind == "flower":
        petal = rng.choice(["level_flower_yellow", "level_flower_pink"])
        return [shape("stem", "cylinder", [0, 0.35, 0], "level_leaves", radius=0.04, height=0.7),
                shape("bloom", "sphere", [0, 0.78, 0], petal, radius=round(0.22 * h, 3))]
    if kind == "pine":
        return [shape("trunk", "cylinder", [0, 0.3, 0], "level_trunk", radius=0.15, height=0.6),
                shape("crown", "cone", [0, round(2.1 * h, 3), 0], rng.choice(["level_pine", "level_frost_pine"]),
                      radius=round(0.9 * h, 3), top_radius=0, height=round(3.0 * h, 3))]
    if kind == "drift":
        return [shape("shape", "sphere", [0, 0.1, 0], "level_snow", radius=round(0.8 * h, 3))]
    if kind == "lolly":
        sweet = rng.choice(["level_candy_berry", "level_candy_lemon", "level_candy_mint"])
        return [shape("stick", "cylinder", [0, 0.8, 0], "level_candy_white", radius=0.06, height=1.6),
                shape("sweet", "sphere", [0, round(1.75 * h, 3), 0], sweet, radius=round(0.45 * h, 3))]
    if kind == "drop":
        return [shape("shape", "sphere", [0, 0.3, 0], rng.choice(["level_candy_berry", "level_candy_mint"]),
                      radius=round(0.4 * h, 3))]
    if kind == "palm":
        return [shape("trunk", "cylinder", [0, round(1.3 * h, 3), 0], "level_trunk", radius=0.14,
                      height=round(2.6 * h, 3)),
                shape("crown", "sphere", [0, round(2.75 * h, 3), 0], "level_leaves", radius=round(0.85 * h, 3))]
    if kind == "shell":
        return [shape("shape", "sphere", [0, 0.12, 0], "level_flower_pink", radius=round(0.3 * h, 3))]
    raise ValueError(kind)


def level_object(level, spec):
    rng = random.Random(level)
    multiplayer = spec.get("multiplayer", False)
    item = spec["item"]
    manager = {"type": "LevelInstanceManager", "game_start_speed": 2.5,
               "gameMode": "dress_your_pet" if spec.get("mount") else "key_item", "multiplayer": multiplayer,
               "STARTING_characterStructureBuildData_SO": "builds/" + (
                   spec["mount"] + "_rider_start" if spec.get("mount") else "lumi_default"),
               "REQUIREMENTS_characterStructureBuildData_SO": "builds/" + (
                   spec["mount"] + "_rider_start" if spec.get("mount") else "lumi_default"),
               "background_colors": spec.get("background_colors"),
               "LEVEL_REQUIRED_BODY_PARTS_Collections": CATALOGUE}
    manager = {k: v for k, v in manager.items() if v is not None}
    if item:
        manager["KEY_ITEM_OVERRIDE"] = item
    sections = spec.get("sections") or standard(item, spec["finish"])
    children = [tracks.road(level, spec["points"], 2 if multiplayer else 1),
                scenery(level, spec["theme"], spec["points"], rng),
                {"name": "layout",
                 "// ": "The track's sections in running order, laid along the path by the layout (written by "
                        "scripts/make_key_item_levels.py; the gate settings and options by lumi bake).",
                 "components": [{"type": "LayoutWidget", "spline_computer": level + "/track", "section_space": 9},
                                {"type": "LayoutDataWidget", "distance_from_start_on_external_spline": 12}],
                 "children": [section_object(i, s) for i, s in enumerate(sections)]}]
    if multiplayer:
        children.append({"name": "bot", "// ": "The rival, who runs the lane three units to the Lumi's left.",
                         "components": [{"type": "BotControllerWidget",
                                         "characterStructureWidget": level + "/bot/character",
                                         "horizontal_offset": -tracks.kBotLane}],
                         "children": [{"template": "lumi_bot", "name": "character"}]})
    if spec["rings"]:
        good, bad = spec["rings"]
        children.append({"name": "key_item_manager",
                         "// ": "The level's ring kinds: the first grows the item she carries, the second shrinks it.",
                         "components": [{"type": "KeyItemManager", "reference_material": "materials/key_items/ring",
                                         "Data": [{"keyItemCollectableID": "type_zero", "IS_GOOD": True,
                                                   "color": good},
                                                  {"keyItemCollectableID": "type_one", "IS_GOOD": False,
                                                   "color": bad}],
                                         "KeyItemCollectableWidget_TEMPLATE": "track/key_item_ring"}]})
    children.append({"template": "player/lumi_runner", "name": "lumi"})
    children.append({"template": "player/level_camera", "name": "level_camera"})
    return {"// about": spec["about"], "objects": [{"name": level, "components": [manager], "children": children}]}


def main():
    for level, spec in LEVELS.items():
        path = os.path.join(ROOT, level + ".json")
        text = tracks.fmt(level_object(level, spec), 0, 0)
        with open(path, "w") as f:
            f.write(text + "\n")
        print("%s: written" % level)


if __name__ == "__main__":
    main()
