#!/usr/bin/env python3
"""Writes the key items the Lumi carries in key-item levels and the mounts
they need: her turtle egg, big ears, long legs, long neck, large hands,
strong body, long braid and sunflower (content/templates/lumi/), the money
roll and snowball she rides for the money roll and the snowflake, and the
turtle and snowman a turtle egg or a snowball hatch (content/templates/
mounts/), with their materials, the turtle's hats, glasses and neckwear
(content/templates/mount_parts/) and the notes' picture.

Everything is primitives facing +z, standing on the ground at the origin,
like the characters. Run it again after changing a model here; the Lumi
(content/templates/lumi.json) lists every key item and mount by hand.
"""

import json
import math
import os

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def write(relative, data):
    path = os.path.join(CONTENT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(data, indent=2) + "\n")


def material(name, about, color, gloss=0.3, skin=False, emission=None, texture=None):
    m = {"type": "Material", "// about": about, "shading": "lit", "colors": {"_Color": color}}
    if skin:
        m["colors"]["_SkinColor"] = "#FFFFFF"
    if emission:
        m["colors"]["_EmissionColor"] = emission
    m["floats"] = {"_Glossiness": gloss}
    if texture:
        m["textures"] = {"_MainTex": {"texture": texture}}
    write("data/materials/%s.json" % name, m)
    return "materials/" + name


def prim(name, kind, mat, position=None, rotation=None, scale=None, children=None, shadows=True, **shape):
    o = {"name": name}
    if position:
        o["position"] = [round(v, 4) for v in position]
    if rotation:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale if isinstance(scale, list) else [scale, scale, scale]
    c = {"type": "PrimitiveRenderer", "primitive": kind}
    c.update(shape)
    c["materials"] = [mat]
    if not shadows:
        c["cast_shadows"] = False
    o["components"] = [c]
    if children:
        o["children"] = children
    return o


def node(name, position=None, rotation=None, scale=None, children=None, components=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if position:
        o["position"] = [round(v, 4) for v in position]
    if rotation:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale if isinstance(scale, list) else [scale, scale, scale]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


# ------------------------------------------------------------- materials --

def materials():
    M = {}
    M["turtle_shell"] = material("mounts/turtle_shell", "A turtle's shell: deep green, tinted by the mount's colour",
                                 "#3F8F55", 0.5, skin=True)
    M["turtle_plate"] = material("mounts/turtle_plate", "The shell's plates: a lighter green", "#6DBE6A", 0.4,
                                 skin=True)
    M["turtle_skin"] = material("mounts/turtle_skin", "A turtle's head and flippers: soft sage", "#A8D98A", 0.2,
                                skin=True)
    M["turtle_rim"] = material("mounts/turtle_rim", "The shell's rim and belly: sand", "#E4C98A", 0.3)
    M["eye"] = "materials/mounts/eye"
    write("data/textures/mounts/bank_notes.json", {
        "type": "Texture", "// about": "Rolled-up bank notes: green bands with a paler edge", "width": 32,
        "height": 32, "format": "rgb8", "pattern": "bands", "color_a": "#5DB85A", "color_b": "#9BDB8C",
        "period": 8})
    M["notes"] = material("mounts/money_roll_notes", "The money roll's notes; its own copy flashes as it grows",
                          "#FFFFFF", 0.35, texture="textures/mounts/bank_notes")
    M["band"] = material("mounts/money_roll_band", "The paper band round the money roll: gold", "#F2C230", 0.8,
                         emission="#3A2A00")
    M["snow"] = material("mounts/snow", "Packed snow, tinted by the mount's colour", "#F5FAFF", 0.55, skin=True)
    M["snow_shade"] = material("mounts/snow_shade", "Snow in the shade: the snowball's lumps", "#DCE9F7", 0.4)
    M["coal"] = material("mounts/coal", "Coal eyes and buttons", "#2A2A30", 0.6)
    M["carrot"] = material("mounts/carrot", "A carrot nose", "#FF8A2B", 0.4)
    M["twig"] = material("mounts/twig", "Twig arms", "#7A5230", 0.2)
    M["egg_shell"] = material("key_items/turtle_egg_shell", "A turtle egg's shell: warm cream; its own copy flashes "
                              "when the egg grows or shrinks", "#F3E9CC", 0.45)
    M["egg_spot"] = material("key_items/turtle_egg_spot", "The turtle egg's green speckles", "#7FC07A", 0.4)
    M["petal"] = material("key_items/sunflower_petal", "A sunflower petal: sunny yellow; the petals share one copy "
                          "that flashes", "#FFC928", 0.35)
    M["seed"] = material("key_items/sunflower_seeds", "The sunflower's heart of seeds", "#6A3D1C", 0.2)
    M["stem"] = material("key_items/sunflower_stem", "A sunflower's stem and leaves", "#4F9E3A", 0.25)
    M["braid"] = material("key_items/braid", "The long braid: golden blonde; its own copy flashes as it grows",
                          "#F2C96A", 0.5)
    M["ribbon"] = material("key_items/braid_ribbon", "The bow at the braid's end", "#FF6FAE", 0.5)
    return M


# ---------------------------------------------------------------- mounts --

def mount(name, about, mount_id, model_children, rider, renderers, controller, placements=(), speed=4.0,
          kind="MountWidget"):
    comp = {"type": kind, "mountID": mount_id, "rider_point": rider, "move_speed": speed,
            "mountPartPlacementDatas": [{"mountPartPlacementID": p, "placement_point": at} for p, at in placements],
            "renderers": renderers, "mountPartsDatabase_SO": "mount_parts_database",
            "standardColorData_SO": "standard_colors"}
    if controller:
        comp["my_animator"] = "model"
    write("templates/mounts/%s.json" % name, {
        "// about": about,
        "name": name,
        "components": [comp],
        "children": [node("model", components=[{"type": "Animator", "controller": controller}] if controller else None,
                          children=model_children)],
    })


def controller(name, about, pose):
    write("data/animations/%s.json" % name, {
        "type": "AnimatorController_SO", "// ": about,
        "floats": [{"name": "speed_blend", "value": 0}],
        "states": [{"name": "gait", "pose": pose, "length": 1}]})
    return "animations/" + name


def turtle(M):
    B = "model/mount_body/"
    shell_top = 0.3
    plates = [prim("plate_%d" % i, "sphere", M["turtle_plate"], [x, shell_top - 0.035, z], scale=[1, 0.3, 1],
                   radius=r) for i, (x, z, r) in enumerate(
        [(0, 0.05, 0.2), (0.26, 0.22, 0.14), (-0.26, 0.22, 0.14), (0.27, -0.2, 0.14), (-0.27, -0.2, 0.14),
         (0, 0.36, 0.12), (0, -0.33, 0.12)])]
    flippers = []
    for side, x in (("L", -1), ("R", 1)):
        for end, z, spread in (("F", 0.34, 35), ("B", -0.36, 150)):
            flippers.append(node("leg_%s%s" % (end, side), [0.42 * x, -0.12, z], [0, -spread * x, 0], children=[
                prim("leg", "capsule", M["turtle_skin"], [0.08 * x, -0.06, 0], [0, 0, 90 * x],
                     scale=[1, 1, 0.55], radius=0.1, height=0.42)]))
    neck = node("mount_neck", [0, 0.02, 0.6], [-15, 0, 0], children=[
        prim("neck", "capsule", M["turtle_skin"], [0, 0.08, 0.08], [60, 0, 0], radius=0.11, height=0.34),
        prim("head", "sphere", M["turtle_skin"], [0, 0.2, 0.3], scale=[1, 0.85, 1.15], radius=0.19),
        prim("eye_L", "sphere", M["eye"], [-0.1, 0.27, 0.44], radius=0.04),
        prim("eye_R", "sphere", M["eye"], [0.1, 0.27, 0.44], radius=0.04),
        node("hat_point", [0, 0.36, 0.3]),
        node("glasses_point", [0, 0.27, 0.48]),
        node("necklace_point", [0, 0.08, 0.14]),
    ])
    body = node("mount_body", [0, 0.5, 0], children=[
        prim("shell", "sphere", M["turtle_shell"], [0, 0.02, 0], scale=[1.0, 0.55, 1.2], radius=0.55),
        prim("rim", "torus", M["turtle_rim"], [0, -0.06, 0], scale=[1.0, 1.0, 1.2], radius=0.55, tube_radius=0.07),
        prim("belly", "sphere", M["turtle_rim"], [0, -0.12, 0], scale=[0.95, 0.3, 1.12], radius=0.5),
    ] + plates + flippers + [
        neck,
        node("mount_tail", [0, -0.08, -0.66], children=[
            prim("tail", "cone", M["turtle_skin"], [0, 0, -0.08], [-90, 0, 0], radius=0.07, height=0.2)]),
        # She sits on top of the shell: her body's origin is where her feet
        # would stand, 0.8 below her hip.
        node("rider_point", [0, shell_top - 0.8 + 0.05, -0.04]),
        node("spine_1", [0, shell_top, -0.04]),
    ])
    renderers = [B + "shell", B + "rim", B + "belly"] + [B + "plate_%d" % i for i in range(len(plates))] + \
        [B + "leg_%s%s/leg" % (e, s) for s in "LR" for e in "FB"] + \
        [B + "mount_neck/neck", B + "mount_neck/head", B + "mount_tail/tail"]
    mount("turtle", "The turtle: a round green shell on four flippers, the Lumi seated on top. Hats, glasses and "
          "neckwear have their points on its head and neck. The tallest podium raises it.", "turtle", [body],
          B + "rider_point", renderers,
          controller("turtle_mount", "The turtle mount: it paddles along at \"speed_blend\" 1 and breathes at 0.",
                     "alpaca_gait"),
          [("hat_point", B + "mount_neck/hat_point"), ("glasses_point", B + "mount_neck/glasses_point"),
           ("necklace_point", B + "mount_neck/necklace_point"), ("spine_1", B + "spine_1")], speed=4.0)


def rolling_mount(name, about, mount_id, roll, rider_height, lumps=()):
    # The ball or roll turns as it goes (by the ground it covers); her seat
    # stays on top, outside the turning part, so she runs on it rather than
    # round it.
    body = node("mount_body", [0, roll["radius_at"], 0], children=[roll["model"]],
                components=[{"type": "RollingWidget", "radius": roll["radius_at"]}])
    mount(name, about, mount_id, [body, node("rider_point", [0, rider_height, 0])], "model/rider_point",
          ["model/mount_body/" + roll["model"]["name"]] + ["model/mount_body/%s/%s" % (roll["model"]["name"], l)
                                                             for l in lumps], None)


def money_roll(M):
    bands = [prim("band_%s" % s, "torus", M["band"], [x, 0, 0], [0, 0, 90], radius=0.41, tube_radius=0.035)
             for s, x in (("L", -0.3), ("R", 0.3))]
    roll = prim("roll", "cylinder", M["notes"], None, [0, 0, 90], radius=0.4, height=1.0, children=[
        # Children of the roll go wherever it goes (it floats over her head
        # at the finish); the roll is turned, so these stand in its frame.
        node("bands", rotation=[0, 0, -90], children=bands)])
    rolling_mount("money_roll", "The money roll: a roll of bank notes lying across the track, two gold bands round "
                  "it; the Lumi runs on top as it rolls. Her money roll key item grows it in height and depth.",
                  "money_roll", {"radius_at": 0.4, "model": roll}, 0.8)


def snowball(M):
    lumps = [prim("lump_%d" % i, "sphere", M["snow_shade"], p, radius=r) for i, (p, r) in enumerate(
        [([0.2, 0.28, 0.12], 0.09), ([-0.25, -0.1, 0.22], 0.08), ([0.05, -0.3, -0.22], 0.1),
         ([-0.15, 0.25, -0.25], 0.07), ([0.3, -0.05, -0.15], 0.08)])]
    ball = prim("ball", "sphere", M["snow"], radius=0.4, children=lumps)
    rolling_mount("snowball", "The snowball: a round ball of packed snow with a few lumps, rolling under the Lumi; "
                  "her snowflake key item grows it.", "snowball", {"radius_at": 0.4, "model": ball}, 0.8,
                  lumps=["lump_%d" % i for i in range(len(lumps))])


def snowman(M):
    B = "model/mount_body/"
    body = node("mount_body", children=[
        prim("bottom", "sphere", M["snow"], [0, 0.45, 0], radius=0.45),
        prim("middle", "sphere", M["snow"], [0, 1.05, 0], radius=0.33),
        prim("button_1", "sphere", M["coal"], [0, 1.12, 0.31], radius=0.04),
        prim("button_2", "sphere", M["coal"], [0, 0.98, 0.32], radius=0.04),
        prim("arm_L", "capsule", M["twig"], [-0.45, 1.15, 0], [0, 0, 60], radius=0.025, height=0.5),
        prim("arm_R", "capsule", M["twig"], [0.45, 1.15, 0], [0, 0, -60], radius=0.025, height=0.5),
        node("mount_neck", [0, 1.38, 0], children=[
            prim("head", "sphere", M["snow"], [0, 0.18, 0], radius=0.25),
            prim("eye_L", "sphere", M["coal"], [-0.08, 0.24, 0.21], radius=0.035),
            prim("eye_R", "sphere", M["coal"], [0.08, 0.24, 0.21], radius=0.035),
            prim("nose", "cone", M["carrot"], [0, 0.17, 0.3], [90, 0, 0], radius=0.04, height=0.2),
            node("hat_point", [0, 0.4, 0]),
            node("necklace_point", [0, -0.02, 0]),
        ]),
        node("mount_tail", [0, 0.45, -0.4]),
        node("shoes_point_1", [0, 0.1, 0]),
        # She surfs behind it, a hand on its back.
        node("rider_point", [0, 0, -0.7]),
    ])
    renderers = [B + "bottom", B + "middle", B + "mount_neck/head"]
    mount("snowman", "The snowman: three balls of snow with coal eyes, a carrot nose and twig arms. It hatches from "
          "a grown snowball; the Lumi surfs behind it when she rides it.", "snowman", [body], B + "rider_point",
          renderers, controller("snowman_mount", "The snowman: it rocks gently as it slides.", "alpaca_gait"),
          [("hat_point", B + "mount_neck/hat_point"), ("necklace_point", B + "mount_neck/necklace_point"),
           ("shoes_point_1", B + "shoes_point_1")], speed=4.0)


# ----------------------------------------------------------- turtle parts --

def mount_part(part_id, placement, about, children):
    renderers = ["visual/" + c["name"] for c in children if "components" in c]
    write("templates/mount_parts/%s.json" % part_id, {
        "// about": about, "name": part_id,
        "components": [{"type": "MountPartWidget", "mountPartID": part_id, "mountPartPlacementID": placement,
                        "visual_renderers": renderers, "visual_holder": "visual"}],
        "children": [node("visual", children=children)]})


def turtle_parts():
    P = "materials/mounts/parts/"
    mount_part("turtle_top_hat", "hat_point", "A little black top hat with a red band.", [
        prim("brim", "cylinder", P + "shades", [0, 0.01, 0], radius=0.17, height=0.02),
        prim("crown", "cylinder", P + "shades", [0, 0.11, 0], radius=0.11, height=0.2),
        prim("band", "cylinder", P + "hat_band", [0, 0.04, 0], radius=0.115, height=0.04)])
    mount_part("turtle_cowboi_hat", "hat_point", "A brown cowboy hat.", [
        prim("brim", "cylinder", P + "cowboy_felt", [0, 0.01, 0], scale=[1, 1, 0.8], radius=0.22, height=0.02),
        prim("crown", "sphere", P + "cowboy_felt", [0, 0.07, 0], scale=[1, 0.8, 0.9], radius=0.12)])
    mount_part("turtle_shades_glasses", "glasses_point", "Black sunglasses.", [
        prim("lens_L", "sphere", P + "shades", [-0.09, 0, 0], scale=[1, 0.7, 0.3], radius=0.06),
        prim("lens_R", "sphere", P + "shades", [0.09, 0, 0], scale=[1, 0.7, 0.3], radius=0.06),
        prim("bridge", "box", P + "shades", [0, 0.01, 0], size=[0.07, 0.015, 0.015])])
    mount_part("turtle_monocles_glasses", "glasses_point", "A gold monocle on one eye.", [
        prim("rim", "torus", P + "gold", [0.1, 0, 0.01], [90, 0, 0], radius=0.06, tube_radius=0.01),
        prim("chain", "capsule", P + "gold", [0.15, -0.08, 0], [0, 0, 20], radius=0.006, height=0.14)])
    mount_part("turtle_bowtie_necklace", "necklace_point", "A red bow tie.", [
        prim("wing_L", "cone", P + "heart_red", [-0.06, 0, 0.06], [0, 0, 90], radius=0.05, height=0.1),
        prim("wing_R", "cone", P + "heart_red", [0.06, 0, 0.06], [0, 0, -90], radius=0.05, height=0.1),
        prim("knot", "sphere", P + "heart_red", [0, 0, 0.07], radius=0.03)])
    mount_part("turtle_scarf_necklace", "necklace_point", "A cosy striped scarf.", [
        prim("wrap", "torus", P + "scarf", [0, 0, 0], radius=0.13, tube_radius=0.04),
        prim("tail", "capsule", P + "scarf", [0.08, -0.1, 0.1], [0, 0, 10], radius=0.035, height=0.2)])


TURTLE_PARTS = ["turtle_top_hat", "turtle_cowboi_hat", "turtle_shades_glasses", "turtle_monocles_glasses",
                "turtle_bowtie_necklace", "turtle_scarf_necklace"]


# ------------------------------------------------------------- key items --

def key_item(name, about, kind, fields, children=()):
    comp = {"type": kind}
    comp.update(fields)
    write("templates/lumi/%s.json" % name, {"// about": about, "name": name, "components": [comp],
                                             "children": list(children)})


def eggs(M):
    # The turtle egg rolls beside her right hand like the dragon egg: knee-high
    # at score 0, as tall as her shoulders at the top score.
    spots = [prim("spot_%d" % i, "sphere", M["egg_spot"], p, radius=r) for i, (p, r) in enumerate(
        [([0.32, 0.8, -0.3], 0.1), ([-0.34, 0.5, -0.32], 0.08), ([0.0, 1.15, -0.3], 0.07), ([-0.2, 0.9, 0.35], 0.09),
         ([0.35, 0.35, 0.2], 0.07)])]
    key_item("turtle_egg", "The turtle egg she rolls along beside her right hand in egg levels: cream with green "
             "speckles, knee-high at score 0 and as tall as her shoulders at the top score. A turtle hatches from it.",
             "RollingEggKeyItemWidget",
             {"keyItemID": "turtle_egg", "visual_holder": "egg", "min_ref_point": "egg_small",
              "max_ref_point": "egg_big", "display_renderer": "egg/shell", "good_overlay_color": "#5CFF7A",
              "bad_overlay_color": "#FF4040", "contained_mount": "turtle"},
             [node("egg_small", [0.45, 0, 0.7], scale=0.5), node("egg_big", [0.75, 0, 1.1], scale=1.2),
              node("egg", [0.45, 0, 0.7], scale=0.5, children=[
                  prim("shell", "sphere", M["egg_shell"], None, scale=[1, 1.25, 1], center=[0, 0.5, 0], radius=0.5)]
                  + spots)])


def body_items():
    grow = {"good_overlay_color": "#5CFF7A", "bad_overlay_color": "#FF4040"}
    key_item("big_ears", "Big ears: her own ears come out and grow, from their usual size to long floppy ones. The head's "
             "ear scalers take the scale between the two reference poses.", "EarsKeyItemWidget",
             dict(keyItemID="ears", min_ref_point="ears_small", max_ref_point="ears_big", **grow),
             [node("ears_small", scale=[0.45, 1, 0.75]), node("ears_big", scale=[2.0, 5.0, 3.0])])
    key_item("long_legs", "Long legs: her upper legs and shins stretch from their rest length (0.34 each) to 0.9 at "
             "the top score, lifting her up.", "LongLegsKeyItemWidget",
             dict(keyItemID="legs", MAX_DISTANCE=0.9, **grow))
    key_item("long_neck", "A long neck: it stretches from its rest length (0.1) to 0.8 at the top score.",
             "NeckKeyItemWidget", dict(keyItemID="neck", MAX_NECK_DISTANCE=0.8, **grow))
    key_item("large_hands", "Large hands: both hands grow evenly from their own size to four times it.",
             "LargeHandsKeyItemWidget", dict(keyItemID="large_hands", min_scale=1, max_scale=4, **grow))
    key_item("strong_body", "A strong body: her torso starts slimmer than usual and grows to twice the strong torso; "
             "the camera backs away as she grows.", "StrongBodyKeyItemWidget",
             dict(keyItemID="strong_body", min_scale=0.75, strong_scale_multiplier_max=2, **grow))


def long_hair(M):
    bones = 12
    chain = []
    for i in range(bones):
        r = round(0.095 - 0.045 * i / (bones - 1), 4)
        parts = [prim("strand", "sphere", M["braid"], scale=[1, 0.9, 1.2], radius=r)]
        if i == bones - 1:
            parts.append(prim("bow", "sphere", M["ribbon"], [0, 0.02, 0], scale=[1.8, 0.6, 0.6], radius=0.06))
        chain.append(node("bone_%d" % i, [0, 0, -0.12 * i], children=parts))
    renderers = ["braid/bone_%d/strand" % i for i in range(bones)]
    key_item("long_hair", "A long golden braid: its first bone sits where her hair is worn, each later one springs "
             "after the one before, so it streams out behind her as she runs; it grows longer with the score, a pink "
             "bow at its end.", "LongHairKeyItemWidget",
             {"keyItemID": "long_hair", "display_renderer": renderers[0], "good_overlay_color": "#5CFF7A",
              "bad_overlay_color": "#FF4040", "long_hair_widget": "braid",
              "hair_bone_chain": ["braid/bone_%d" % i for i in range(bones)], "smooth_speed": 0.06},
             [node("braid", components=[{"type": "HairWidget", "bodyPartType": "hair", "bodyPartID": "tangled_hair",
                                         "hair_renderers": renderers}], children=chain)])
    # The braid's pieces share the first one's material copy, so it flashes
    # as one: they name the same material; the widget copies the first.


def sunflower(M):
    petals, count, radius = [], 20, 0.3
    for i in range(count):
        a = 2 * math.pi * i / count
        place = [math.cos(a) * radius, -0.0001 * i, math.sin(a) * radius]
        petals.append(node("petal_%d" % (i + 1), place, [0, round(-360.0 * i / count, 4), 0],
                           components=[{"type": "PetalWidget", "main_renderer": "flower/head/petal_%d/leaf" % (i + 1)}],
                           children=[prim("leaf", "sphere", M["petal"], [0.13, 0, 0], scale=[1, 0.18, 0.42],
                                          radius=0.16)]))
    head = node("head", [0, 1.55, 0], [-75, 0, 0], components=[
        {"type": "CircularPositioningWidget", "thing_to_instantiate": "lumi/sunflower_petal",
         "instantiated": ["flower/head/petal_%d" % (i + 1) for i in range(count)], "radius": radius,
         "create_count": count, "scale": 1, "petal_y_seperation_amount": -0.0001}],
        children=[prim("seeds", "cylinder", M["seed"], [0, 0.012, 0], radius=0.25, height=0.06),
                  node("sparkle", [0, 0.05, 0], components=[{
                      "type": "ParticleEmitter", "materials": ["materials/lumi/sparkle"], "play_on_awake": False,
                      "looping": False, "duration": 0.5, "rate": 0, "bursts": [{"time": 0, "count": 14}],
                      "lifetime": [0.35, 0.6], "speed": [0.8, 1.6], "size": [0.05, 0.09], "end_size": 0.2,
                      "start_color": "#FFF6A8", "end_color": "#FFD23C00", "spread_angle": 70, "emit_radius": 0.25,
                      "cast_shadows": False}])] + petals)
    flower = node("flower", [0.55, 0, 0.35], children=[
        prim("stem", "cylinder", M["stem"], [0, 0.78, 0], radius=0.035, height=1.56),
        prim("leaf_L", "sphere", M["stem"], [-0.12, 0.7, 0], [0, 0, 35], scale=[1, 0.25, 0.5], radius=0.14),
        prim("leaf_R", "sphere", M["stem"], [0.12, 0.95, 0], [0, 0, -35], scale=[1, 0.25, 0.5], radius=0.12),
        head])
    key_item("sunflower", "The sunflower she carries beside her: its head of seeds faces the camera behind her and "
             "fills with petals, one point of score a petal (twenty at the top score, two at the start); every ring "
             "adds five and sparkles. The camera backs away as it fills.", "SunFlowerKeyItemWidget",
             {"keyItemID": "sunflower", "good_overlay_color": "#FFFFFF", "bad_overlay_color": "#FF4040",
              "circularPositioningWidgets": ["flower/head"],
              "petals": ["flower/head/petal_%d" % (i + 1) for i in range(count)],
              "good_particle_system": "flower/head/sparkle"}, [flower])
    # The petal the ring aid copies when a designer lays a new ring out.
    write("templates/lumi/sunflower_petal.json", {
        "// about": "One sunflower petal, pointing out along +x from the flower's heart: the ring aid of the "
                    "sunflower copies it round the heart.",
        "name": "sunflower_petal",
        "components": [{"type": "PetalWidget", "main_renderer": "leaf"}],
        "children": [prim("leaf", "sphere", M["petal"], [0.13, 0, 0], scale=[1, 0.18, 0.42], radius=0.16)]})


def riding_items():
    key_item("money_roll", "The money roll key item: she runs on a roll of bank notes that grows under her, from "
             "knee-high to over her head in height and depth (its width stays). At the finish it floats up and pays "
             "a bonus.", "MoneyRollKeyItemWidget",
             {"keyItemID": "money_roll", "min_ref_point": "roll_small", "max_ref_point": "roll_big",
              "good_overlay_color": "#5CFF7A", "bad_overlay_color": "#FF4040"},
             [node("roll_small", scale=[1, 0.9, 0.9]), node("roll_big", scale=[1, 2.5, 2.5])])
    key_item("snowflake", "The snowflake key item: she runs on a snowball that grows under her, from knee-high to "
             "over her head. At the finish it floats up and a snowman hatches from it.", "SnowballKeyItemWidget",
             {"keyItemID": "snowflake", "min_ref_point": "ball_small", "max_ref_point": "ball_big",
              "good_overlay_color": "#5CFF7A", "bad_overlay_color": "#FF4040", "contained_mount": "snowman"},
             [node("ball_small", scale=0.9), node("ball_big", scale=2.5)])


def main():
    M = materials()
    turtle(M)
    money_roll(M)
    snowball(M)
    snowman(M)
    turtle_parts()
    eggs(M)
    body_items()
    long_hair(M)
    sunflower(M)
    riding_items()


if __name__ == "__main__":
    main()
