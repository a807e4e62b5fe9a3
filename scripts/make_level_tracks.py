#!/usr/bin/env python3
"""Writes each level's track: the LayoutWidget object and its sections (and
in levels with an opponent the bot) into the level instance scenes, just
before the Lumi. Levels list their sections below, in track order; the
finish comes last. Run it after changing a list, then `lumi bake` (which
writes the gate pairs' settings and the bot's options into the sections)
and `lumi check`.

A section is (template, overrides) or (template, overrides, name). Gate pairs
that a section changes ("pair": {...}) get an override of each gate too, so
that `lumi bake` has a place to write their settings; sections with options
for the bot get a choice record the bake writes the options into.
"""

import json
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes", "Quillora", "_Scenes",
                    "LEVEL_INSTANCES")
WIDTH = 110
# The rival's lane lies this far to the left of the Lumi's (the layout's own figure).
kBotLane = 3.0

T = "track/"
S = "track/sections/"
# Templates whose root carries a choice record already.
HAS_RECORD = {S + "pick_up_row_hats", S + "pick_up_row_capes", S + "pick_up_row_helmets", S + "pick_up_row_gloves"}
# Sections with gates or part pick-ups: options for the bot.
GATE_PAIRS = {T + "gate_pair_" + n for n in ("hair", "outfit", "skirt", "shoes", "hat", "skin", "head", "neck",
                                             "hands", "arms", "legs", "ears", "key_item")} | {T + "money_gate_pair"}


def parts(slot, left, right):
    return (T + "gate_pair_" + slot, {"bodyPartIDs": [left, right]})


def turned(area):
    """A body-size pair whose green gate shrinks: for a level that wants it smaller."""
    return (T + "gate_pair_" + area, {"gateColors": ["red", "green"]})


COINS = (S + "coin_row", None)
COINS_L = (S + "coin_row_left", None)
COINS_R = (S + "coin_row_right", None)
MONEY = (T + "money_gate_pair", None)
# The finish: the judges for a level with a rival, the podium for one without.
FINISH = (S + "finish_judge", None, "finish")
FINISH_ALONE = (S + "finish_podium", None, "finish")
RINGS = (S + "key_item_ring_row", None)
KEY_GATES = (T + "gate_pair_key_item", None)

LEVELS = {
    # The first level: short and gentle. Coins down the middle pay for
    # running straight on; every choice has a whole stretch of lane to steer.
    "meadow_run": {
        "run_up": 14, "section_space": 11,
        "sections": [
            COINS,
            parts("hair", "bun_hair", "ballerina_hair"),
            parts("outfit", "ballerina_outfit", "santa_outfit"),
            COINS,
            parts("skirt", "mini_skirt", "ballerina_skirt"),
            (S + "pick_up_row_hats", None),
            MONEY,
            FINISH_ALONE,
        ],
    },
    # The second level: a snowy S-bend beside the rival, one choice after
    # another a few steps apart.
    "frost_bend": {
        "run_up": 12, "section_space": 8,
        "sections": [
            COINS,
            parts("hair", "elsa_hair", "bun_hair"),
            COINS_R,
            (T + "gate_pair_skin", {"skin_colors": ["skin_color_3", "skin_color_0"]}),
            parts("outfit", "santa_outfit", "elsa_outfit"),
            (S + "pick_up_row_capes", None),
            COINS,
            parts("skirt", "elsa_skirt", "mini_skirt"),
            MONEY,
            parts("shoes", "peach_shoe", "winter_shoe"),
            (T + "gate_pair_legs", None),
            FINISH,
        ],
    },
    # The third level: a long, busy lane of forty sections, one every couple
    # of steps, beside the rival, carrying a dragon egg that the gold rings
    # and key item gates grow. She starts big and strong; the cat girl has a
    # small head and cat paws.
    "candy_lane": {
        "run_up": 10, "section_space": 4.6, "key_items": True,
        "points": [[0, 0, 0], [0, 0, 12], [-5, 0, 26], [-8, 0, 42], [-3, 0, 58], [4, 0, 70], [6, 0, 86], [2, 0, 100],
                   [-2, 0, 114], [-6, 0, 130], [-4, 0, 146], [2, 0, 160], [6, 0, 176], [3, 0, 192], [0, 0, 206]],
        "sections": [
            RINGS,
            parts("outfit", "cat_outfit", "wednesday_outfit"),
            turned("head"),
            COINS_L,
            (S + "pick_up_row_helmets", None),
            (S + "key_item_ring_choice_right", None),
            (T + "gate_pair_skin", {"skin_colors": ["skin_color_3", "skin_color_1"]}),
            KEY_GATES,
            parts("hair", "wednesday_hair", "elsa_hair"),
            RINGS,
            (S + "pick_up_row_gloves", None),
            turned("hands"),
            parts("shoes", "safari_shoe", "peach_shoe"),
            COINS,
            (S + "key_item_ring_choice_left", None),
            parts("skirt", "wednesday_skirt", "golden_skirt"),
            (S + "pick_up_row_hats", None),
            MONEY,
            turned("head"),
            RINGS,
            parts("outfit", "cat_outfit", "elsa_outfit"),
            (T + "gate_pair_key_item", {"amounts": [2, 1.5], "gate_processes": ["divide", "multiply"]}),
            (T + "gate_pair_skin", {"skin_colors": ["skin_color_0", "skin_color_3"]}),
            COINS_R,
            (S + "pick_up_row_helmets", None),
            (S + "key_item_ring_choice_right", None),
            parts("hat", "santa_hat", "halo_hat"),
            RINGS,
            parts("hair", "bella_hair", "marge_hair"),
            (S + "pick_up_row_capes", None),
            turned("hands"),
            KEY_GATES,
            parts("outfit", "wednesday_outfit", "cat_outfit"),
            (S + "pick_up_row_gloves", None),
            RINGS,
            (T + "gate_pair_skin", {"skin_colors": ["skin_color_3", "skin_color_2"]}),
            parts("shoes", "winter_shoe", "safari_shoe"),
            (S + "key_item_ring_choice_left", None),
            MONEY,
            COINS,
            FINISH,
        ],
    },
    # A free dress-up level: whatever she wears is right, and the boyfriend
    # takes her photo at the end. No rival.
    "rose_garden": {
        "run_up": 12, "section_space": 9,
        "points": [[0, 0, 0], [0, 0, 14], [-4, 0, 30], [-2, 0, 46], [3, 0, 62], [3, 0, 80], [0, 0, 92]],
        "sections": [
            COINS,
            parts("hair", "bella_hair", "marge_hair"),
            parts("outfit", "golden_outfit", "wednesday_outfit"),
            (S + "pick_up_row_hats", None),
            parts("skirt", "santa_skirt", "golden_skirt"),
            (S + "pick_up_row_capes", None),
            parts("shoes", "peach_shoe", "winter_shoe"),
            COINS,
            (S + "finish_photo", None, "finish"),
        ],
    },
    # A theme level beside the rival: the panel names only the theme, the
    # Golden Gala, and the gates do not say which is right.
    "starlight_gala": {
        "run_up": 12, "section_space": 8,
        "points": [[0, 0, 0], [0, 0, 14], [5, 0, 30], [6, 0, 46], [1, 0, 62], [-3, 0, 78], [-3, 0, 96]],
        "sections": [
            COINS,
            parts("hat", "santa_hat", "golden_hat"),
            parts("outfit", "golden_outfit", "santa_outfit"),
            COINS_L,
            parts("skirt", "mini_skirt", "golden_skirt"),
            (S + "pick_up_row_capes", None),
            parts("hair", "bun_hair", "elsa_hair"),
            MONEY,
            FINISH,
        ],
    },
}

def section_object(level, index, section):
    template, pair = section[0], section[1]
    name = section[2] if len(section) > 2 else "s%02d_%s" % (index + 1, template.split("/")[-1])
    o = {"template": template, "name": name}
    overrides = {}
    if pair:
        overrides["DualGatesWidget"] = pair
    if template in GATE_PAIRS:
        # Every gate a pair sets up needs a place in this file for the bake.
        if pair:
            overrides["gate_L/GateWidget"] = {}
            overrides["gate_R/GateWidget"] = {}
        if template not in HAS_RECORD:
            o["components"] = [{"type": "ChoiceMetaDataWidget"}]
    if template in HAS_RECORD:
        overrides["ChoiceMetaDataWidget"] = {}
    if overrides:
        o["set"] = overrides
    return o


def inline(v):
    return json.dumps(v, separators=(", ", ": "))


def fmt(v, indent, column):
    one = inline(v)
    if column + len(one) <= WIDTH or not isinstance(v, (dict, list)) or not v:
        return one
    inner = " " * (indent + 2)
    if isinstance(v, dict):
        items = [inner + json.dumps(k) + ": " + fmt(x, indent + 2, indent + 4 + len(k) + 2) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [inner + fmt(x, indent + 2, indent + 2) for x in v]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def block(level, spec, multiplayer):
    children = [section_object(level, i, s) for i, s in enumerate(spec["sections"])]
    layout = {
        "name": "layout",
        "// ": "The track's sections in running order, laid along the path by the layout (written by "
               "scripts/make_level_tracks.py; the bot's options and gate settings by lumi bake).",
        "components": [
            {"type": "LayoutWidget", "spline_computer": level + "/track", "section_space": spec["section_space"]},
            {"type": "LayoutDataWidget", "distance_from_start_on_external_spline": spec["run_up"]},
        ],
        "children": children,
    }
    objects = [layout]
    if multiplayer:
        objects.append({
            "name": "bot",
            "// ": "The rival, who runs the lane three units to the Lumi's left.",
            "components": [{"type": "BotControllerWidget", "characterStructureWidget": level + "/bot/character",
                            "horizontal_offset": -kBotLane}],
            "children": [{"template": "lumi_bot", "name": "character"}],
        })
    if spec.get("key_items"):
        objects.append({
            "name": "key_item_manager",
            "// ": "The level's ring kinds: gold rings grow the egg she carries, red ones shrink it.",
            "components": [{"type": "KeyItemManager", "reference_material": "materials/key_items/ring",
                            "Data": [{"keyItemCollectableID": "type_zero", "IS_GOOD": True, "color": "#FFD23C"},
                                     {"keyItemCollectableID": "type_one", "IS_GOOD": False, "color": "#FF4D5E"}],
                            "KeyItemCollectableWidget_TEMPLATE": "track/key_item_ring"}],
        })
    return "".join("        " + fmt(o, 8, 8) + ",\n" for o in objects)


def catmull_rom_length(points):
    """The path's length, as the game's centripetal Catmull-Rom measures it
    (near enough for laying tiles: they overlap a little)."""
    pts = [tuple(p) for p in points]
    ghost_a = tuple(2 * a - b for a, b in zip(pts[0], pts[1]))
    ghost_b = tuple(2 * a - b for a, b in zip(pts[-1], pts[-2]))
    ext = [ghost_a] + pts + [ghost_b]
    def dist(a, b):
        return sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5
    total = 0.0
    for i in range(1, len(ext) - 2):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        t0 = 0.0
        t1 = t0 + dist(p0, p1) ** 0.5
        t2 = t1 + dist(p1, p2) ** 0.5
        t3 = t2 + dist(p2, p3) ** 0.5
        prev = p1
        for k in range(1, 65):
            t = t1 + (t2 - t1) * k / 64.0
            def lerp(a, b, ta, tb):
                return tuple((tb - t) / (tb - ta) * x + (t - ta) / (tb - ta) * y for x, y in zip(a, b))
            a1, a2, a3 = lerp(p0, p1, t0, t1), lerp(p1, p2, t1, t2), lerp(p2, p3, t2, t3)
            b1, b2 = lerp(a1, a2, t0, t2), lerp(a2, a3, t1, t3)
            c = lerp(b1, b2, t1, t2)
            total += dist(prev, c)
            prev = c
    return total


def road(level, points, lanes):
    """The track object: the path and its road of tiles with kerbs, one lane
    wide, or two (the rival's on the left) in levels with an opponent."""
    length = catmull_rom_length(points)
    tiles = int(round(length / 2.0))
    tile = length / tiles
    path = level + "/track"
    centre, width = (0.0, 3.2) if lanes == 1 else (-kBotLane / 2, 3.2 + kBotLane)
    edges = (centre - width / 2 - 0.15, centre + width / 2 + 0.15)
    children = []
    for i in range(tiles):
        percent = round((i + 0.5) / tiles, 5)
        follower = {"type": "SplineFollower", "path": path, "percent": percent}
        if centre:
            follower["offset"] = centre
        children.append({"name": "road_%d" % (i + 1), "components": [
            follower, {"type": "PrimitiveRenderer", "primitive": "plane", "size": [width, 1, round(tile * 1.03, 3)],
                       "materials": ["materials/level_road"], "cast_shadows": False}]})
    for i in range(0, tiles, 2):
        percent = round((i + 0.5) / tiles, 5)
        n = i // 2 + 1
        marks = [("kerb_l%d" % n, edges[0]), ("kerb_r%d" % n, edges[1])]
        if lanes == 2:
            marks.append(("lane_line_%d" % n, centre))
        for name, offset in marks:
            line = name.startswith("lane")
            children.append({"name": name, "components": [
                {"type": "SplineFollower", "path": path, "percent": percent, "offset": round(offset, 3)},
                {"type": "PrimitiveRenderer", "primitive": "box", "center": [0, 0.01 if line else 0.08, 0],
                 "size": [0.12 if line else 0.3, 0.02 if line else 0.16, round(tile * 0.93, 3)],
                 "materials": ["materials/level_kerb"]}]})
    return {
        "name": "track",
        "// ": "The path the Lumi runs; the track's gates and pick-ups come along it (the road written by "
               "scripts/make_level_tracks.py).",
        "components": [{"type": "SplinePath", "points": [{"position": list(p)} for p in points],
                        "segment_type": "curved"}],
        "children": children,
    }


def replace_track(lines, level, spec, multiplayer):
    """The level's track object, written again from the level's path."""
    name_line = lines.index('          "name": "track",')
    scenery_line = lines.index('          "name": "scenery",')
    begin, end = name_line - 1, scenery_line - 1  # from the track's "{" to the scenery's
    import json as _json
    old = _json.loads("\n".join(lines[begin:end]).rstrip().rstrip(","))
    points = spec.get("points") or [p["position"] for p in old["components"][0]["points"]]
    text = "        " + fmt(road(level, points, 2 if multiplayer else 1), 8, 8) + ","
    return lines[:begin] + text.split("\n") + lines[end:]


def main():
    for level, spec in LEVELS.items():
        path = os.path.join(ROOT, level + ".json")
        with open(path) as f:
            lines = f.read().split("\n")
        multiplayer = any(re.search(r'"multiplayer": true', l) for l in lines[:40])
        lines = replace_track(lines, level, spec, multiplayer)
        runner = next(i for i, l in enumerate(lines) if '"template": "player/lumi_runner"' in l)
        start = next((i - 1 for i, l in enumerate(lines) if l == '          "name": "layout",'), runner)
        text = "\n".join(lines[:start]) + "\n" + block(level, spec, multiplayer) + "\n".join(lines[runner:])
        with open(path, "w") as f:
            f.write(text)
        print("%s: %d sections" % (level, len(spec["sections"])))


if __name__ == "__main__":
    main()
