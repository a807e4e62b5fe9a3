#!/usr/bin/env python3
"""Writes the track's section templates that are rows of things rather than
gate pairs (content/templates/track/sections/): coin rows, part pick-up rows,
key item ring rows, the key item gate pair and the finish arch. Levels place
them as children of their LayoutWidget; `lumi bake` then writes each pair's
gate settings. Run it again after changing a row here, then `lumi bake`.
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "templates", "track")


def write(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(data, indent=2) + "\n")


def line_of(template, count, spacing, x=0.0, name="item", override=None):
    """`count` copies of `template` in a line along z, centred on the section."""
    children = []
    for i in range(count):
        z = round((i - (count - 1) / 2.0) * spacing, 4)
        child = {"template": template, "name": "%s_%d" % (name, i + 1), "position": [x, 0, z]}
        if override:
            child["set"] = override
        children.append(child)
    return children


def coin_rows():
    write("sections/coin_row.json", {
        "// about": "Five coins in a line down the middle of the lane: 25 coins for running straight on.",
        "name": "coin_row",
        "children": line_of("track/coin", 5, 0.6, name="coin"),
    })
    for side, x in (("left", -0.9), ("right", 0.9)):
        write("sections/coin_row_%s.json" % side, {
            "// about": "Five coins in a line on the %s of the lane, where the next good gate is." % side,
            "name": "coin_row_" + side,
            "children": line_of("track/coin", 5, 0.6, x=x, name="coin"),
        })


# The part pick-up rows: (file, slot, left part, right part).
PICK_UP_ROWS = [
    ("pick_up_row_hats", "hat", "halo_hat", "santa_hat"),
    ("pick_up_row_capes", "cape", "elsa_cape", "red_cape"),
    ("pick_up_row_helmets", "helmet", "ladybug_helmet", "cat_helmet"),
    ("pick_up_row_gloves", "gloves", "cat_gloves", "flower_plant_gloves"),
]


def pick_up_rows():
    for name, slot, left, right in PICK_UP_ROWS:
        write("sections/%s.json" % name, {
            "// about": "Two %s pick-ups side by side, %s on the left and %s on the right: the first one run into "
                        "is worn; the bot steers for the one the level asks for." % (slot, left, right),
            "name": name,
            "components": [
                {"type": "ChoiceMetaDataWidget"},
                {"type": "DualBodyPartsItemChoiceWidget", "partsItemWidgets": ["pick_up_L", "pick_up_R"],
                 "bodyPartType": slot, "bodyPartIDs": [left, right]},
            ],
            "children": [
                {"template": "track/pick_ups/" + left, "name": "pick_up_L", "position": [-0.9, 0, 0]},
                {"template": "track/pick_ups/" + right, "name": "pick_up_R", "position": [0.9, 0, 0]},
            ],
        })


def ring_rows():
    bad = {"KeyItemCollectableWidget": {"keyItemCollectableID": "type_one"}}
    write("sections/key_item_ring_row.json", {
        "// about": "Three good key item rings down the middle of the lane: each grows the item the Lumi carries, "
                    "and taken quickly one after another they chime higher and higher.",
        "name": "key_item_ring_row",
        "children": line_of("track/key_item_ring", 3, 0.8, name="ring"),
    })
    for good_side, (gx, bx) in (("left", (-0.9, 0.9)), ("right", (0.9, -0.9))):
        write("sections/key_item_ring_choice_%s.json" % good_side, {
            "// about": "Three good rings on the %s, three bad ones (the level's second kind) on the other side: "
                        "the bad ones shrink the item she carries." % good_side,
            "name": "key_item_ring_choice_" + good_side,
            "children": line_of("track/key_item_ring", 3, 0.8, x=gx, name="good")
                        + line_of("track/key_item_ring", 3, 0.8, x=bx, name="bad", override=bad),
        })


def key_item_pair():
    gates = []
    for side, x, proc, amount in (("gate_L", -0.9, "multiply", 1.5), ("gate_R", 0.9, "divide", 2)):
        gates.append({"template": "track/gate", "name": side, "position": [x, 0, 0],
                      "set": {"GateWidget": {"gateType": "key_item", "gateProcess": proc, "amount": amount,
                                             "show_image_only": False,
                                             "gateDisplayMode": "main_image_and_main_text_only"}}})
    write("gate_pair_key_item.json", {
        "// about": "Grow or shrink the carried key item: green multiplies its score by 1.5, red halves it; "
                    "each shows the item and its number, no title. Sections swap the processes round to put the "
                    "good gate on the right.",
        "name": "gate_pair_key_item",
        "components": [{"type": "DualGatesWidget", "gates": ["gate_L", "gate_R"], "gateType": "key_item",
                        "amounts": [1.5, 2], "gate_processes": ["multiply", "divide"], "show_images_only": False,
                        "gateDisplayMode": "main_image_and_main_text_only"}],
        "children": gates,
    })


def finish():
    M = "materials/track/"
    def box(name, pos, size, mat):
        return {"name": name, "position": pos, "components": [
            {"type": "PrimitiveRenderer", "primitive": "box", "size": size, "materials": [M + mat]}]}
    checks = []
    for i in range(8):
        for row in range(2):
            mat = "finish_dark" if (i + row) % 2 else "finish_light"
            checks.append({"name": "check_%d_%d" % (row, i), "position": [-1.4 + i * 0.4, 0.012, -0.2 + row * 0.4],
                           "components": [{"type": "PrimitiveRenderer", "primitive": "plane", "size": [0.4, 1, 0.4],
                                           "materials": [M + mat], "cast_shadows": False}]})
    write("sections/finish_line.json", {
        "// about": "The finish: a chequered line under an arch. The level's end starts here when its scenario "
                    "comes into the game; the bot's lane has no copy of it.",
        "name": "finish_line",
        "tag": "LevelCompleteScenario",
        "children": [
            box("post_L", [-1.75, 1.5, 0], [0.22, 3.0, 0.22], "gate_banner"),
            box("post_R", [1.75, 1.5, 0], [0.22, 3.0, 0.22], "gate_banner"),
            box("banner", [0, 3.05, 0], [3.8, 0.55, 0.14], "gate_banner"),
            {"name": "line", "children": checks},
        ],
    })


def main():
    coin_rows()
    pick_up_rows()
    ring_rows()
    key_item_pair()
    finish()


if __name__ == "__main__":
    main()
