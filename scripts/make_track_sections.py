#!/usr/bin/env python3
"""Writes the track's section templates that are rows of things rather than
gate pairs (content/templates/track/sections/): coin rows, part pick-up rows,
key item ring rows, the key item gate pair, the finish arches and the finish
sections with their end scenarios. Levels place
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


def finish_arch(name, width, about):
    """A chequered line under an arch `width` across."""
    M = "materials/track/"
    def box(part, pos, size, mat):
        return {"name": part, "position": pos, "components": [
            {"type": "PrimitiveRenderer", "primitive": "box", "size": size, "materials": [M + mat]}]}
    checks = []
    columns = int(round((width - 0.8) / 0.4))
    for i in range(columns):
        for row in range(2):
            mat = "finish_dark" if (i + row) % 2 else "finish_light"
            x = round(-(columns - 1) * 0.2 + i * 0.4, 4)
            checks.append({"name": "check_%d_%d" % (row, i), "position": [x, 0.012, -0.2 + row * 0.4],
                           "components": [{"type": "PrimitiveRenderer", "primitive": "plane", "size": [0.4, 1, 0.4],
                                           "materials": [M + mat], "cast_shadows": False}]})
    half = width / 2 - 0.15
    write("sections/%s.json" % name, {
        "// about": about,
        "name": name,
        "children": [
            box("post_L", [-half, 1.5, 0], [0.22, 3.0, 0.22], "gate_banner"),
            box("post_R", [half, 1.5, 0], [0.22, 3.0, 0.22], "gate_banner"),
            box("banner", [0, 3.05, 0], [width, 0.55, 0.14], "gate_banner"),
            {"name": "line", "children": checks},
        ],
    })


def finishes():
    """The finish sections a level ends with, each tagged "LevelCompleteScenario"
    (the bot's lane stops there): the arch, the finish volume (which both the
    Lumi and the rival run into), and the level's end scenario with its
    stage: the judges' spots, the podium, the framing camera, the confetti.
    The judge podium is laid out for two lanes (the rival's 3 units to the
    left); the photo finish and the podium for one."""
    L = "materials/levelend/"

    def prim(name, shape, pos, size, mat, shadows=True):
        c = {"type": "PrimitiveRenderer", "primitive": shape, "size": size, "materials": [L + mat]}
        if not shadows:
            c["cast_shadows"] = False
        return {"name": name, "position": pos, "components": [c]}

    def spot(name, x):
        return {"name": name, "position": [x, 0, 8],
                "children": [prim("mark", "disc", [0, 0.02, 0], [0.5, 1, 0.5], "judge_spot", False)]}

    def confetti(x, z=8.5):
        return {"name": "confetti", "position": [x, 3.5, z], "components": [{
            "type": "ParticleEmitter", "materials": [L + "confetti"], "play_on_awake": False, "looping": False,
            "duration": 2.5, "rate": 0, "bursts": [{"time": 0, "count": 160}, {"time": 0.6, "count": 90}],
            "lifetime": [1.6, 2.4], "speed": [3, 6], "size": [0.06, 0.12], "end_size": 0.8,
            "start_color": "#FF5E9A", "end_color": "#FFE04A00", "gravity": 0.25, "spread_angle": 55,
            "emit_radius": 0.6, "world_space": True, "max_particles": 320, "cast_shadows": False}]}

    def camera(name, pos, pitch, share):
        # It looks up the track at the finish: the characters turn round to
        # face it.
        return {"name": name, "position": pos, "rotation": [pitch, 0, 0], "components": [
            {"type": "VirtualCamera", "enabled": False, "priority": 20, "blend_time": 0.8, "field_of_view": 55,
             "target_group": name, "group_framing_size": share},
            {"type": "TargetGroup"}]}

    def trigger(width, x):
        return {"name": "finish_trigger", "position": [x, 1, 0.6], "components": [
            {"type": "BoxCollider", "is_trigger": True, "size": [width, 2, 0.6]},
            {"type": "LevelCompleteTrigger", "levelCompleteScenario": ""}]}

    def judge(name, about, middle, spots, arch, share):
        write("sections/%s.json" % name, {
            "// about": about,
            "name": name,
            "tag": "LevelCompleteScenario",
            "components": [{"type": "JudgePodiumLevelCompleteScenario", "podium_tip": "podium/tip",
                            "boyfriendCharacterStructureWidget": "boyfriend", "cheerSectionWidget": "cheering", "cheerSectionWidget": "cheering",
                            "frame_character_vcam": "judge_camera", "frame_character_target_group": "judge_camera",
                            "character_judge_standing_points": ["judge_spot_lumi", "judge_spot_rival"],
                            "podium_mover_transform": "podium", "confetti_shower_effect": "confetti",
                            "bf_gift_framing_point": "gift_framing_point"}],
            "children": [
                {"template": "track/sections/" + arch, "name": "arch", "position": [middle, 0, 0]},
                trigger(7.2 if middle else 3.8, middle),
                spot("judge_spot_lumi", spots[0]),
                spot("judge_spot_rival", spots[1]),
                {"name": "podium", "position": [middle, 0, 10.2], "children": [
                    prim("base", "cylinder", [0, 0.15, 0], [1.6, 0.3, 1.6], "podium_side"),
                    prim("top", "cylinder", [0, 0.32, 0], [1.5, 0.05, 1.5], "podium_top"),
                    {"name": "tip", "position": [0, 0.35, 0]}]},
                camera("judge_camera", [middle, 2.6, 2], 14, share),
                confetti(middle),
                # He waits beside the podium, facing the judges' camera.
                {"template": "boyfriend/boyfriend", "name": "boyfriend", "position": [middle + 1.2, 0, 10.4],
                 "rotation": [0, 180, 0]},
                # Where the camera looks when he hands her a present: between
                # the two of them beside the podium.
                {"name": "gift_framing_point", "position": [middle + 0.8, 0.5, 10.3]},
                # The crowd of a level without boyfriend content, round the
                # podium and facing it from beyond (turned to the camera).
                {"template": "levelend/cheer_section", "name": "cheering", "position": [middle, 0, 10.2],
                 "rotation": [0, 180, 0]},
            ],
        })

    judge("finish_judge", "The finish of a level with a rival: the arch over both lanes, the finish volume across "
          "them, and beyond it the judges' two spots (the Lumi's on her side, the rival's on hers), the podium where "
          "the winner meets the boyfriend, the framing camera and the confetti. The judge podium scenario runs it.",
          -1.5, (-0.6, -2.4), "finish_line_wide", 0.85)
    judge("finish_photo", "The finish of a free dress-up level: one lane, the Lumi's judge spot in its middle, the "
          "podium where she meets the boyfriend for the photo. The judge podium scenario runs it (with nobody to "
          "judge, the level ends with the photo).",
          0.0, (0.0, -1.8), "finish_line", 0.45)
    def podium_stage(tip_riser):
        # The tip rises with the lift; under it stands a riser as tall as the
        # highest tip a tall mount asks for, sunk in the podium and the ground
        # until the tip goes up, so a raised rider never floats.
        tip = {"name": "tip", "position": [0, 0.45, 0]}
        if tip_riser:
            tip["children"] = [prim("riser", "cylinder", [0, -1.5, 0], [0.9, 3.0, 0.9], "podium_top")]
        return {"name": "podium", "position": [0, 0, 10], "components": [
            {"type": "Animator", "controller": "animations/podium"}], "children": [
            prim("base", "cylinder", [0, 0.15, 0], [1.6, 0.3, 1.6], "podium_side"),
            {"name": "lift", "children": [
                prim("column", "cylinder", [0, 0.2, 0], [1.2, 0.4, 1.2], "podium_side"),
                prim("top", "cylinder", [0, 0.42, 0], [1.3, 0.05, 1.3], "podium_top"),
                tip]}]}

    def reveal():
        return {"name": "reveal", "position": [0, 3.5, 10], "components": [{
            "type": "ParticleEmitter", "materials": [L + "confetti"], "play_on_awake": False, "looping": False,
            "duration": 1.2, "rate": 0, "bursts": [{"time": 0, "count": 120}, {"time": 0.25, "count": 60}],
            "lifetime": [0.6, 1.2], "speed": [2, 4.5], "size": [0.08, 0.16], "end_size": 0.3,
            "start_color": "#FFF3A0", "end_color": "#FFFFFF00", "gravity": 0.1, "spread_angle": 180,
            "emit_radius": 0.4, "world_space": True, "max_particles": 200, "cast_shadows": False}]}

    def podium_finish(name, about, scenario, fields, wide, extra=()):
        middle = -1.5 if wide else 0.0
        comp = {"type": scenario, "podium_animator": "podium", "boyfriendCharacterStructureWidget": "boyfriend",
                "podium_tip": "podium/lift/tip", "frame_character_vcam": "podium_camera",
                "frame_character_target_group": "podium_camera", "confetti_shower_effect": "confetti",
                "bf_gift_framing_point": "gift_framing_point"}
        comp.update(fields)
        write("sections/%s.json" % name, {
            "// about": about,
            "name": name,
            "tag": "LevelCompleteScenario",
            "components": [comp],
            "children": [
                {"template": "track/sections/" + ("finish_line_wide" if wide else "finish_line"), "name": "arch",
                 "position": [middle, 0, 0]},
                trigger(7.2 if wide else 3.8, middle),
                podium_stage(scenario == "PodiumLevelCompleteScenario"),
                camera("podium_camera", [0, 2.6, 2], 12, 0.8),
                confetti(0, 10),
                {"template": "boyfriend/boyfriend", "name": "boyfriend", "position": [1.4, 0, 10.4],
                 "rotation": [0, 200, 0]},
                {"name": "gift_framing_point", "position": [0.9, 0.5, 10.3]},
            ] + list(extra),
        })

    cheering = {"template": "levelend/cheer_section", "name": "cheering", "position": [0, 0, 10],
                "rotation": [0, 180, 0]}
    podium_about = ("The finish of a level judged on the podium: the arch, the finish volume, and beyond it the "
                    "podium that rises and turns the Lumi like a display stand (a riser under its tip lifts a tall "
                    "mount), its framing camera and the confetti. The podium scenario runs it.")
    podium_finish("finish_podium", podium_about, "PodiumLevelCompleteScenario", {"cheerSectionWidget": "cheering"},
                  False, [cheering])
    podium_finish("finish_podium_wide", podium_about.replace("the arch, the finish volume", "the arch and the "
                  "finish volume over both lanes (the rival stops there)"), "PodiumLevelCompleteScenario",
                  {"cheerSectionWidget": "cheering"}, True, [cheering])
    podium_finish("finish_hatch_egg", "The finish of an egg level: the arch, the finish volume, the podium the Lumi "
                  "jumps onto to hold her grown item up, the camera that frames it over her head, the burst it "
                  "hatches in and the confetti. The hatch-egg scenario runs it.", "HatchEggLevelCompleteScenario",
                  {"egg_content_reveal_particle_system": "reveal"}, False, [reveal()])


def finish():
    finish_arch("finish_line", 3.8, "The finish line: a chequered line under an arch over one lane. The finish "
                "sections (finish_podium, finish_photo) stand it at their start.")
    finish_arch("finish_line_wide", 6.8, "The finish line over two lanes, the Lumi's and the rival's: the judge "
                "podium's finish (finish_judge) stands it at its start.")
    finishes()


def main():
    coin_rows()
    pick_up_rows()
    ring_rows()
    key_item_pair()
    finish()


if __name__ == "__main__":
    main()
