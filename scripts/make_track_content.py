#!/usr/bin/env python3
"""Writes the track's repetitive content: the icons of gates and pick-ups
(content/templates/track/icons/), one part pick-up per catalogue part
(track/pick_ups/), one mount-part pick-up per mount part, the gate with its
icon tables and the shipped gate pairs.

Icons are small models of primitives facing +z, like the characters; the
gate turns its icon holder to face the runner. A part's icon wraps the part's
own model (a little head wearing the hair or hat, a dress for an outfit), so
a new part in the catalogue gets its icon by adding a line below and running
this again. The hand-made track templates (coins, keys, rings, rewarded
pick-ups) are not written here.
"""

import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "templates", "track")


def write(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(data, indent=2) + "\n")


def prim(name, kind, material, position=None, rotation=None, scale=None, **shape):
    o = {"name": name}
    if position:
        o["position"] = position
    if rotation:
        o["rotation"] = rotation
    if scale:
        o["scale"] = scale
    c = {"type": "PrimitiveRenderer", "primitive": kind}
    c.update(shape)
    c["materials"] = [material]
    c["cast_shadows"] = False
    o["components"] = [c]
    return o


M = "materials/track/"

# ------------------------------------------------------------- part icons --

def head(children):
    """A little head (skull centre at the origin, 0.25 round) wearing `children`."""
    return [
        prim("head", "sphere", M + "icon_skin", radius=0.25),
        prim("eye_L", "sphere", M + "icon_eye", [-0.085, 0.0, 0.225], radius=0.035),
        prim("eye_R", "sphere", M + "icon_eye", [0.085, 0.0, 0.225], radius=0.035),
        prim("cheek_L", "sphere", M + "icon_blush", [-0.145, -0.075, 0.19], radius=0.032),
        prim("cheek_R", "sphere", M + "icon_blush", [0.145, -0.075, 0.19], radius=0.032),
    ] + children


def legs():
    return [
        prim("leg_L", "capsule", M + "icon_skin", [-0.08, -0.3, 0], radius=0.05, height=0.34),
        prim("leg_R", "capsule", M + "icon_skin", [0.08, -0.3, 0], radius=0.05, height=0.34),
    ]


def skirt_model(skirt, y=0.0):
    # A skirt's shapes lie on their side (the body turns its holder 90°), so
    # the icon turns them back upright.
    return {"name": "skirt", "position": [0, y, 0], "rotation": [0, 0, 90],
            "children": [{"template": "parts/skirt/" + skirt, "name": "part"}]}


# Each part: (slot, id, title, kind, extra). Kinds: head (worn on a little
# head), skirt, shoes, dress (outfits: extra is the outfit's own skirt or
# None), cape, plain (the part's own model as it is).
PARTS = [
    ("hair", "bun_hair", "Bun", "head", None),
    ("hair", "bella_hair", "Long Waves", "head", None),
    ("hair", "elsa_hair", "Ice Braid", "head", None),
    ("hair", "marge_hair", "Tall Blue", "head", None),
    ("hair", "wednesday_hair", "Dark Braids", "head", None),
    ("hair", "ballerina_hair", "Ballet Bun", "head", None),
    ("hat", "halo_hat", "Halo", "head", None),
    ("hat", "devil_horns_hat", "Devil Horns", "head", None),
    ("hat", "santa_hat", "Santa Hat", "head", None),
    ("hat", "golden_hat", "Golden Crown", "head", None),
    ("glasses", "mommy_long_legs_glasses", "Glasses", "head", None),
    ("helmet", "cat_helmet", "Cat Ears", "head", None),
    ("helmet", "ladybug_helmet", "Ladybug", "head", None),
    ("skirt", "mini_skirt", "Mini Skirt", "skirt", None),
    ("skirt", "elsa_skirt", "Ice Skirt", "skirt", None),
    ("skirt", "ballerina_skirt", "Tutu", "skirt", None),
    ("skirt", "santa_skirt", "Santa Skirt", "skirt", None),
    ("skirt", "golden_skirt", "Golden Skirt", "skirt", None),
    ("skirt", "wednesday_skirt", "Dark Skirt", "skirt", None),
    ("outfit", "bella_normal_outfit", "Casual", "dress", None),
    ("outfit", "elsa_outfit", "Ice Gown", "dress", "elsa_skirt"),
    ("outfit", "wednesday_outfit", "Dark Dress", "dress", "wednesday_skirt"),
    ("outfit", "ballerina_outfit", "Ballerina", "dress", "ballerina_skirt"),
    ("outfit", "santa_outfit", "Santa Suit", "dress", "santa_skirt"),
    ("outfit", "cat_outfit", "Cat Suit", "dress", None),
    ("outfit", "golden_outfit", "Golden Dress", "dress", "golden_skirt"),
    ("outfit", "mud_coverup", "Mud", "dress", None),
    ("outfit", "goo_coverup", "Goo", "dress", None),
    ("shoes", "winter_shoe", "Snow Boots", "shoes", None),
    ("shoes", "peach_shoe", "Heels", "shoes", None),
    ("shoes", "safari_shoe", "Safari Boots", "shoes", None),
    ("cape", "red_cape", "Red Cape", "cape", None),
    ("cape", "elsa_cape", "Ice Cape", "cape", None),
    ("gloves", "cat_gloves", "Paws", "plain", None),
    ("gloves", "flower_plant_gloves", "Flower Gloves", "plain", None),
    ("tail", "cat_tail", "Cat Tail", "cape", None),
]

OUTFIT_MATERIALS = {
    "bella_normal_outfit": "materials/outfits/bella_normal",
    "elsa_outfit": "materials/outfits/elsa",
    "wednesday_outfit": "materials/outfits/wednesday",
    "ballerina_outfit": "materials/outfits/ballerina",
    "santa_outfit": "materials/outfits/santa",
    "cat_outfit": "materials/outfits/cat",
    "golden_outfit": "materials/outfits/golden",
    "mud_coverup": "materials/outfits/mud",
    "goo_coverup": "materials/outfits/goo",
}

# Parts built into the rig (no catalogue model): their icons are drawn here
# and a pick-up carries a plain part marker.
RIG_PARTS = [
    ("wings", "angel_wings", "Angel Wings"),
    ("wings", "devil_wings", "Devil Wings"),
]


def part_icon(slot, part, kind, extra):
    model = {"template": "parts/%s/%s" % (slot, part), "name": "part"}
    if kind == "head":
        return head([model])
    if kind == "skirt":
        return [{"name": "skirt", "rotation": [0, 0, 90], "children": [model]}] + legs()
    if kind == "shoes":
        # Seen from the side, toes to the right.
        return [{"name": "side", "rotation": [0, -90, 0], "children": [model]}]
    if kind == "cape":
        # Worn on the back: the icon shows it from behind.
        return [{"name": "back", "rotation": [0, 180, 0], "children": [model]}]
    if kind == "dress":
        m = OUTFIT_MATERIALS[part]
        shapes = [
            model,
            prim("neck", "sphere", M + "icon_skin", [0, 0.36, 0], radius=0.07),
            prim("bodice", "capsule", m, [0, 0.14, 0], radius=0.15, height=0.44),
            prim("sleeve_L", "capsule", m, [-0.19, 0.16, 0], [0, 0, -28], radius=0.055, height=0.26),
            prim("sleeve_R", "capsule", m, [0.19, 0.16, 0], [0, 0, 28], radius=0.055, height=0.26),
        ]
        if extra:
            shapes.append(skirt_model(extra, -0.06))
        else:
            shapes.append(prim("flare", "cone", m, [0, -0.2, 0], radius=0.2, top_radius=0.14, height=0.2))
        return shapes
    return [model]


def wings_icon(part):
    feather = M + ("icon_feather" if part == "angel_wings" else "icon_devil")
    shapes = []
    for side, sx in (("L", -1), ("R", 1)):
        shapes.append(prim("wing_%s" % side, "sphere", feather, [0.22 * sx, 0.08, -0.05], [0, 0, -35 * sx],
                           [0.55, 1.0, 0.18], radius=0.3))
        shapes.append(prim("tip_%s" % side, "sphere", feather, [0.36 * sx, -0.12, -0.05], [0, 0, -60 * sx],
                           [0.4, 0.8, 0.15], radius=0.22))
    shapes.append(prim("body", "capsule", M + "icon_skin", [0, 0, 0.05], radius=0.09, height=0.4))
    return shapes


def icon(name, about, children, components=None):
    data = {"// about": about, "name": name}
    if components:
        data["components"] = components
    data["children"] = children
    write("icons/%s.json" % name, data)


# --------------------------------------------------------- gate-type icons --

def arrow(up, position):
    # A fat arrow: a box shaft and a cone head, pointing up or down.
    mat = M + ("icon_arrow_up" if up else "icon_arrow_down")
    rot = None if up else [0, 0, 180]
    return {"name": "arrow", "position": position, "rotation": rot or [0, 0, 0], "children": [
        prim("shaft", "box", mat, [0, -0.06, 0], size=[0.08, 0.16, 0.08]),
        prim("head", "cone", mat, [0, 0.02, 0], radius=0.13, height=0.16),
    ]}


def figure(head_r=0.16, neck=0.06, arm=0.22, hand=0.05, leg=0.3, ear=0.0, strong=False):
    """A little standing Lumi, feet at y = 0, with the proportions asked for."""
    hip = leg + 0.05
    body_h = 0.34
    shoulder = hip + body_h - 0.04
    head_y = hip + body_h + neck + head_r
    width = 0.13 if strong else 0.1
    shapes = [
        prim("body", "capsule", M + "icon_dark", [0, hip + body_h / 2, 0], radius=width, height=body_h),
        prim("head", "sphere", M + "icon_skin", [0, head_y, 0], radius=head_r),
        prim("eye_L", "sphere", M + "icon_eye", [-head_r * 0.35, head_y, head_r * 0.9], radius=head_r * 0.14),
        prim("eye_R", "sphere", M + "icon_eye", [head_r * 0.35, head_y, head_r * 0.9], radius=head_r * 0.14),
        prim("leg_L", "capsule", M + "icon_skin", [-0.05, leg / 2 + 0.02, 0], radius=0.035, height=leg + 0.04),
        prim("leg_R", "capsule", M + "icon_skin", [0.05, leg / 2 + 0.02, 0], radius=0.035, height=leg + 0.04),
        prim("arm_L", "capsule", M + "icon_skin", [-width - 0.04, shoulder - arm / 2, 0], [0, 0, -12],
             radius=0.03 if not strong else 0.045, height=arm),
        prim("arm_R", "capsule", M + "icon_skin", [width + 0.04, shoulder - arm / 2, 0], [0, 0, 12],
             radius=0.03 if not strong else 0.045, height=arm),
        prim("hand_L", "sphere", M + "icon_skin", [-width - 0.07, shoulder - arm, 0], radius=hand),
        prim("hand_R", "sphere", M + "icon_skin", [width + 0.07, shoulder - arm, 0], radius=hand),
    ]
    if neck > 0.07:
        shapes.append(prim("neck", "cylinder", M + "icon_skin", [0, hip + body_h + neck / 2, 0], radius=0.035,
                           height=neck + 0.04))
    if ear > 0:
        shapes.append(prim("ear_L", "sphere", M + "icon_skin", [-head_r - ear * 0.6, head_y + 0.02, 0],
                           scale=[0.5, 1.0, 0.3], radius=ear))
        shapes.append(prim("ear_R", "sphere", M + "icon_skin", [head_r + ear * 0.6, head_y + 0.02, 0],
                           scale=[0.5, 1.0, 0.3], radius=ear))
    return shapes


BODY_ICONS = {
    "head": (dict(head_r=0.26), dict(head_r=0.1)),
    "neck": (dict(neck=0.32), dict(neck=0.0)),
    "hands": (dict(hand=0.11), dict(hand=0.025)),
    "arms": (dict(arm=0.4, hand=0.05), dict(arm=0.1)),
    "legs": (dict(leg=0.6), dict(leg=0.12)),
    "ears": (dict(ear=0.12), dict(ear=0.04)),
}


def write_type_icons():
    for area, (grow, shrink) in BODY_ICONS.items():
        for up, shape in ((True, grow), (False, shrink)):
            name = "%s_%s" % (area, "up" if up else "down")
            icon(name, "A little Lumi with %s %s, and an arrow %s." % ("a bigger" if up else "a smaller", area,
                                                                    "up" if up else "down"),
                 figure(**shape) + [arrow(up, [0.42, 0.55, 0])])
    icon("torso_strong", "A strong little Lumi.", figure(strong=True) + [arrow(True, [0.42, 0.55, 0])])
    icon("torso_normal", "A slender little Lumi.", figure() + [arrow(False, [0.42, 0.55, 0])])
    icon("skin", "A round swatch the gate tints with the skin colour it gives, on a little face.", [
        prim("swatch", "sphere", M + "icon_white", scale=[1, 1, 0.55], radius=0.4),
        prim("eye_L", "sphere", M + "icon_eye", [-0.13, 0.06, 0.2], radius=0.05),
        prim("eye_R", "sphere", M + "icon_eye", [0.13, 0.06, 0.2], radius=0.05),
        prim("smile", "torus", M + "icon_eye", [0, -0.08, 0.2], [90, 0, 0], scale=[1, 1, 0.5], radius=0.1,
             tube_radius=0.02),
    ])
    drop = [
        prim("drop", "sphere", M + "icon_water", [0, 0, 0], radius=0.22),
        prim("tip", "cone", M + "icon_water", [0, 0.3, 0], radius=0.19, height=0.26),
    ]
    icon("water", "A water drop: it washes smells and mud off.", drop)
    icon("shaver", "A shaver: it takes body hair away.", [
        prim("handle", "capsule", M + "icon_dark", [0, -0.15, 0], radius=0.09, height=0.5),
        prim("head", "box", M + "icon_steel", [0, 0.18, 0], size=[0.34, 0.14, 0.16]),
        prim("blade", "box", M + "icon_white", [0, 0.27, 0], size=[0.3, 0.04, 0.1]),
    ])

    def coins(sign_up):
        stack = [prim("coin_%d" % i, "cylinder", M + "coin", [0.02 * (i % 2), 0.05 + 0.085 * i, 0], radius=0.2,
                      height=0.07) for i in range(4)]
        return stack + [arrow(sign_up, [0.38, 0.3, 0])]

    icon("money_up", "A stack of coins and an arrow up: the gate pays.", coins(True))
    icon("money_down", "A stack of coins and an arrow down: the gate takes.", coins(False))
    icon("key_item_up", "A glowing egg growing.", [
        prim("egg", "sphere", M + "coin_face", scale=[0.8, 1, 0.8], radius=0.3), arrow(True, [0.38, 0.1, 0])])
    icon("key_item_down", "A glowing egg shrinking.", [
        prim("egg", "sphere", M + "coin_face", scale=[0.8, 1, 0.8], radius=0.3), arrow(False, [0.38, 0.1, 0])])
    icon("outfit_complete", "A dress on a hanger: a whole outfit.", [
        prim("hook", "torus", M + "icon_steel", [0, 0.42, 0], [90, 0, 0], radius=0.06, tube_radius=0.015),
        prim("bar", "box", M + "icon_steel", [0, 0.34, 0], size=[0.5, 0.03, 0.03]),
        prim("dress", "cone", M + "icon_white", [0, 0.0, 0], radius=0.28, top_radius=0.1, height=0.6),
    ])
    icon("alpaca", "A fluffy alpaca.", [
        prim("body", "sphere", M + "icon_alpaca", [0, 0.1, 0], scale=[0.8, 0.7, 1.1], radius=0.3),
        prim("neck", "capsule", M + "icon_alpaca", [0, 0.35, 0.2], radius=0.08, height=0.35),
        prim("head", "sphere", M + "icon_alpaca", [0, 0.55, 0.26], radius=0.12),
        prim("eye_L", "sphere", M + "icon_eye", [-0.05, 0.58, 0.36], radius=0.022),
        prim("eye_R", "sphere", M + "icon_eye", [0.05, 0.58, 0.36], radius=0.022),
        prim("ear_L", "cone", M + "icon_alpaca", [-0.07, 0.68, 0.24], radius=0.03, height=0.09),
        prim("ear_R", "cone", M + "icon_alpaca", [0.07, 0.68, 0.24], radius=0.03, height=0.09),
    ] + [prim("leg_%d" % i, "capsule", M + "icon_alpaca", [x, -0.22, z], radius=0.05, height=0.3)
         for i, (x, z) in enumerate([(-0.12, 0.18), (0.12, 0.18), (-0.12, -0.18), (0.12, -0.18)])])
    icon("turtle", "A little green turtle.", [
        prim("shell", "sphere", M + "icon_dragon", [0, 0.05, 0], scale=[1, 0.55, 1.2], radius=0.3),
        prim("head", "sphere", M + "icon_turtle", [0, 0.08, 0.36], radius=0.12),
        prim("eye_L", "sphere", M + "icon_eye", [-0.05, 0.12, 0.46], radius=0.022),
        prim("eye_R", "sphere", M + "icon_eye", [0.05, 0.12, 0.46], radius=0.022),
    ] + [prim("leg_%d" % i, "sphere", M + "icon_turtle", [x, -0.08, z], scale=[1, 0.5, 1.4], radius=0.08)
         for i, (x, z) in enumerate([(-0.26, 0.18), (0.26, 0.18), (-0.26, -0.18), (0.26, -0.18)])])
    icon("snowman", "A little snowman.", [
        prim("bottom", "sphere", M + "icon_white", [0, -0.2, 0], radius=0.22),
        prim("middle", "sphere", M + "icon_white", [0, 0.1, 0], radius=0.16),
        prim("head", "sphere", M + "icon_white", [0, 0.34, 0], radius=0.12),
        prim("nose", "cone", M + "icon_carrot", [0, 0.34, 0.16], [90, 0, 0], radius=0.025, height=0.1),
        prim("eye_L", "sphere", M + "icon_eye", [-0.04, 0.38, 0.1], radius=0.018),
        prim("eye_R", "sphere", M + "icon_eye", [0.04, 0.38, 0.1], radius=0.018),
    ])
    money_roll = [prim("roll", "cylinder", M + "icon_money", [0, 0, 0], [0, 0, 90], radius=0.24, height=0.56),
                  prim("band", "torus", M + "coin", [0, 0, 0], [0, 0, 90], radius=0.245, tube_radius=0.025)]
    icon("money_roll", "A roll of bank notes to run on.", money_roll)
    icon("key_item_money_roll", "A roll of bank notes growing.", money_roll + [arrow(True, [0.42, 0.1, 0])])
    snowball = [prim("ball", "sphere", M + "icon_white", radius=0.28),
                prim("lump", "sphere", M + "icon_water", [0.12, 0.14, 0.18], radius=0.07)]
    icon("snowball", "A snowball to run on.", snowball)
    icon("key_item_snowball", "A snowball growing.", snowball + [arrow(True, [0.42, 0.1, 0])])
    petals = [prim("petal_%d" % i, "sphere", M + "icon_sunflower",
                   [0.2 * math.cos(2 * math.pi * i / 10), 0.2 * math.sin(2 * math.pi * i / 10), 0],
                   [0, 0, 36 * i], scale=[1, 0.45, 0.3], radius=0.1) for i in range(10)]
    icon("key_item_sunflower", "A sunflower filling with petals.", [
        prim("heart", "sphere", M + "icon_seeds", scale=[1, 1, 0.4], radius=0.14)] + petals +
        [arrow(True, [0.42, 0.1, 0])])
    icon("key_item_braid", "A long golden braid growing.", [
        prim("bead_%d" % i, "sphere", M + "icon_braid", [0.03 * i, 0.3 - 0.1 * i, 0], radius=0.09 - 0.008 * i)
        for i in range(7)] + [arrow(True, [0.42, 0.1, 0])])
    icon("dragon", "A little green dragon.", [
        prim("body", "sphere", M + "icon_dragon", [0, 0.05, 0], scale=[0.8, 0.8, 1.1], radius=0.28),
        prim("head", "sphere", M + "icon_dragon", [0, 0.4, 0.2], radius=0.16),
        prim("eye_L", "sphere", M + "icon_eye", [-0.07, 0.44, 0.33], radius=0.03),
        prim("eye_R", "sphere", M + "icon_eye", [0.07, 0.44, 0.33], radius=0.03),
        prim("wing_L", "cone", M + "icon_dragon", [-0.3, 0.2, -0.05], [0, 0, 60], radius=0.12, height=0.35),
        prim("wing_R", "cone", M + "icon_dragon", [0.3, 0.2, -0.05], [0, 0, -60], radius=0.12, height=0.35),
    ])


# --------------------------------------------------------------- pick-ups --

PICK_UP_SCALE = {"head": 1.45, "skirt": 1.6, "shoes": 3.0, "dress": 1.25, "cape": 1.4, "plain": 2.6, "wings": 1.4}


def part_pick_up(slot, part, kind, marker=False):
    scale = PICK_UP_SCALE[kind]
    model = {"template": "track/icons/" + part, "name": "model", "rotation": [0, 180, 0],
             "scale": [scale, scale, scale]}
    inner = {"skirt": "skirt/", "shoes": "side/", "cape": "back/"}.get(kind, "")
    part_path = "parts/model/" + inner + "part"
    holder_children = [model]
    if marker:
        # A part of the rig has no model of its own: the pick-up carries a
        # plain part record beside the icon.
        holder_children.append({"name": "part", "components": [
            {"type": "BodyPartWidget", "bodyPartType": slot, "bodyPartID": part}]})
        part_path = "parts/part"
    about = "A %s pick-up: the part floats over a stand; the Lumi (or the bot) runs into it and wears it." % \
        part.replace("_", " ")
    write("pick_ups/%s.json" % part, {
        "// about": about,
        "name": "pick_up_" + part,
        "layer": "Pickup",
        "components": [
            {"type": "SphereCollider", "is_trigger": True, "center": [0, 0.8, 0], "radius": 0.55},
            {"type": "PartsItemWidget", "bodyPartWidget_list": [part_path], "collection_effect_point": "parts",
             "parts_holder": "parts"},
        ],
        "children": [
            prim("stand", "cylinder", M + "pedestal", [0, 0.06, 0], radius=0.34, height=0.12),
            prim("glow", "torus", M + "pedestal_glow", [0, 0.13, 0], radius=0.37, tube_radius=0.035),
            {"name": "parts", "position": [0, 0.95, 0], "children": holder_children},
        ],
    })


MOUNT_PARTS = [
    ("alpaca_cowboi_hat", 3.0), ("alpaca_irish_hat", 3.0), ("alpaca_shades_glasses", 4.0),
    ("alpaca_scarf_necklace", 3.0), ("alpaca_cowboi_shoes", 3.0), ("alpaca_saddle_extra", 2.0),
    ("dragon_girly_hat", 3.0), ("dragon_witch_hat", 3.0), ("dragon_star_glasses", 4.0),
    ("dragon_heart_necklace", 3.0),
    ("turtle_top_hat", 3.0), ("turtle_cowboi_hat", 3.0), ("turtle_shades_glasses", 4.0),
    ("turtle_monocles_glasses", 4.0), ("turtle_bowtie_necklace", 3.5), ("turtle_scarf_necklace", 3.0),
]


def mount_part_pick_up(part, scale):
    write("pick_ups/%s.json" % part, {
        "// about": "A %s pick-up for the mount the Lumi rides; lost when she rides none." % part.replace("_", " "),
        "name": "pick_up_" + part,
        "layer": "Pickup",
        "components": [
            {"type": "SphereCollider", "is_trigger": True, "center": [0, 0.8, 0], "radius": 0.55},
            {"type": "MountPartsItemWidget", "mount_parts_list": ["parts/model"], "collection_effect_point": "parts",
             "parts_holder": "parts"},
        ],
        "children": [
            prim("stand", "cylinder", M + "pedestal", [0, 0.06, 0], radius=0.34, height=0.12),
            prim("glow", "torus", M + "pedestal_glow", [0, 0.13, 0], radius=0.37, tube_radius=0.035),
            {"name": "parts", "position": [0, 0.95, 0], "children": [
                {"template": "mount_parts/" + part, "name": "model", "rotation": [0, 180, 0],
                 "scale": [scale, scale, scale]}]},
        ],
    })


# The icon a key-item gate shows for each key item that is not an egg: the
# body grown the way the item grows her, or the item itself.
KEY_ITEM_ICONS = [("ears", "ears_up"), ("legs", "legs_up"), ("neck", "neck_up"), ("large_hands", "hands_up"),
                  ("strong_body", "torso_strong"), ("long_hair", "key_item_braid"), ("sunflower", "key_item_sunflower"),
                  ("money_roll", "key_item_money_roll"), ("snowflake", "key_item_snowball")]


# ------------------------------------------------------------------- gate --

def gate():
    display = [
        {"gate_type": t, "positive_display_sprite": "track/icons/%s_up" % t,
         "negative_display_sprite": "track/icons/%s_down" % t}
        for t in ("head", "neck", "hands", "arms", "legs", "ears")
    ] + [
        {"gate_type": "torso_select", "positive_display_sprite": "track/icons/torso_strong",
         "negative_display_sprite": "track/icons/torso_normal"},
        {"gate_type": "skin", "positive_display_sprite": "track/icons/skin",
         "negative_display_sprite": "track/icons/skin"},
        {"gate_type": "WATER", "positive_display_sprite": "track/icons/water",
         "negative_display_sprite": "track/icons/water"},
        {"gate_type": "SHAVER", "positive_display_sprite": "track/icons/shaver",
         "negative_display_sprite": "track/icons/shaver"},
        {"gate_type": "MONEY", "positive_display_sprite": "track/icons/money_up",
         "negative_display_sprite": "track/icons/money_down"},
        {"gate_type": "COMPLETE_OUTFIT", "positive_display_sprite": "track/icons/outfit_complete",
         "negative_display_sprite": "track/icons/outfit_complete"},
    ]
    parts = [{"bodyPartID": p, "sprite": "track/icons/" + p, "custom_title_text": title}
             for (_, p, title, _, _) in PARTS] + \
            [{"bodyPartID": p, "sprite": "track/icons/" + p, "custom_title_text": title} for (_, p, title) in RIG_PARTS]
    key_items = [{"keyItemID": k, "sprite": "track/icons/key_item_egg"} for k in (
        "dragon_egg", "dino_egg", "turtle_egg", "giraffe_egg", "alpaca_egg", "eagle_egg")] + \
        [{"keyItemID": k, "sprite": "track/icons/" + icon_name} for k, icon_name in KEY_ITEM_ICONS]
    mounts = [{"mountID": m, "sprite": "track/icons/" + m}
              for m in ("alpaca", "dragon", "turtle", "snowman", "money_roll", "snowball")]
    mount_parts = [{"mountPartID": p, "sprite": "mount_parts/" + p} for (p, _) in MOUNT_PARTS]
    label = lambda text, size, lo, hi, w, h: {
        "type": "Label", "text": text, "font_size": size, "color": "#FFFFFF", "bold": True, "wrap": False,
        "auto_size": True, "font_size_min": lo, "font_size_max": hi}
    write("gate.json", {
        "// about": "One gate: a frame tinted by whether it is a good choice, a see-through pane, the title on a "
                    "plum banner, the icon of what it does and its number on a dark plate. The runner comes from "
                    "−z. Pairs and sections copy it and set what the gate carries.",
        "name": "gate",
        "layer": "Choice",
        "components": [
            {"type": "BoxCollider", "is_trigger": True, "center": [0, 1.2, 0], "size": [1.1, 2.4, 0.4]},
            {
                "type": "GateWidget",
                "gateType": "head",
                "gateProcess": "add",
                "amount": 0.5,
                "title_banner": "banner",
                "title_text": "banner/title",
                "body_text": "number",
                "main_sprite_renderer": "icon",
                "center_point": "center",
                "gate_color_renderer": "frame",
                "gate_glass_renderer": "glass",
                "standardColor_SO": "standard_colors",
                "display_data_list": display,
                "bodyPartDisplayDatas": parts,
                "keyItemDisplayDatas": key_items,
                "mountDisplayDatas": mounts,
                "mountPartDisplayDatas": mount_parts,
            },
        ],
        "children": [
            {"name": "frame", "components": [
                {"type": "PrimitiveRenderer", "primitive": "none", "materials": [M + "gate_frame"]}]},
            {"name": "post_L", "position": [-0.68, 1.25, 0], "components": [
                {"type": "PrimitiveRenderer", "primitive": "box", "size": [0.14, 2.5, 0.16], "part_of": "frame"}]},
            {"name": "post_R", "position": [0.68, 1.25, 0], "components": [
                {"type": "PrimitiveRenderer", "primitive": "box", "size": [0.14, 2.5, 0.16], "part_of": "frame"}]},
            {"name": "top", "position": [0, 2.47, 0], "components": [
                {"type": "PrimitiveRenderer", "primitive": "box", "size": [1.5, 0.14, 0.16], "part_of": "frame"}]},
            {"name": "cap_L", "position": [-0.68, 2.5, 0], "components": [
                {"type": "PrimitiveRenderer", "primitive": "sphere", "radius": 0.11, "part_of": "frame"}]},
            {"name": "cap_R", "position": [0.68, 2.5, 0], "components": [
                {"type": "PrimitiveRenderer", "primitive": "sphere", "radius": 0.11, "part_of": "frame"}]},
            {"name": "glass", "position": [0, 1.22, 0.02], "components": [
                {"type": "PrimitiveRenderer", "primitive": "quad", "size": [1.22, 2.36, 1],
                 "materials": [M + "gate_glass"], "cast_shadows": False, "sorting_order": -1}]},
            {"name": "banner", "position": [0, 2.78, 0], "components": [
                {"type": "PrimitiveRenderer", "primitive": "box", "size": [1.5, 0.4, 0.08],
                 "materials": [M + "gate_banner"], "cast_shadows": False}],
             "children": [
                 {"name": "title", "position": [0, 0, -0.05], "scale": [0.01, 0.01, 0.01], "components": [
                     {"type": "RectLayout", "size": [136, 34]}, label("head", 26, 12, 28, 136, 34)]}]},
            {"name": "icon", "position": [0, 1.52, -0.1], "rotation": [0, 180, 0], "components": [
                {"type": "SpriteModelWidget", "fit_size": 0.82}]},
            {"name": "number", "position": [0, 0.72, -0.1], "scale": [0.01, 0.01, 0.01], "components": [
                {"type": "RectLayout", "size": [110, 44]}, label("+50", 42, 16, 44, 110, 44)],
             "children": [
                 {"name": "plate", "position": [0, 0, 4], "components": [
                     {"type": "PrimitiveRenderer", "primitive": "quad", "size": [104, 50, 1],
                      "materials": [M + "number_plate"], "cast_shadows": False}]}]},
            {"name": "center", "position": [0, 1.2, 0]},
        ],
    })


# ------------------------------------------------------------- gate pairs --

def pair(name, about, dual, gates):
    """A pair: its DualGatesWidget and two gates at x = ∓0.9 (a gap wider than
    the Lumi between their trigger volumes, so she can never take both)."""
    children = []
    for i, (side, settings) in enumerate(zip(("gate_L", "gate_R"), gates)):
        children.append({"template": "track/gate", "name": side, "position": [-0.9 if i == 0 else 0.9, 0, 0],
                         "set": {"GateWidget": settings}})
    d = {"type": "DualGatesWidget", "gates": ["gate_L", "gate_R"]}
    d.update(dual)
    write(name + ".json", {"// about": about, "name": name, "components": [d], "children": children})


def gate_settings(pair_mode):
    """What a pair writes into each of its gates: its display settings."""
    return {"show_image_only": pair_mode["show_images_only"], "gateDisplayMode": pair_mode["gateDisplayMode"]}


def write_pairs():
    part_mode = {"show_images_only": False, "gateDisplayMode": "main_image_and_title_bar_with_text"}
    defaults = {
        "hair": ("bun_hair", "ballerina_hair"), "outfit": ("santa_outfit", "ballerina_outfit"),
        "skirt": ("mini_skirt", "ballerina_skirt"), "shoes": ("winter_shoe", "peach_shoe"),
        "hat": ("santa_hat", "halo_hat"),
    }
    for slot, (a, b) in defaults.items():
        gates = [dict(gateType="BODY_PART_SELECT", bodyPartType=slot, bodyPartID=p, gateProcess="none", amount=0,
                      extra_info_standardColor="none", **gate_settings(part_mode)) for p in (a, b)]
        pair("gate_pair_" + slot, "Two %s gates: each puts its part on whoever runs through; green is the level's "
             "choice. Sections set the ids on the pair and on its gates." % slot,
             dict(gateType="BODY_PART_SELECT", bodyPartType=slot, bodyPartIDs=[a, b], **part_mode), gates)
    skins = ("skin_color_0", "skin_color_3")
    pair("gate_pair_skin", "Two skin colour gates: each gives its colour (the icon's tint).",
         dict(gateType="skin", skin_colors=list(skins), show_images_only=True, gateDisplayMode="normal"),
         [dict(gateType="skin", extra_info_standardColor=c, gateProcess="add", bodyPartID="none",
               show_image_only=True, gateDisplayMode="normal") for c in skins])
    body_mode = {"show_images_only": False, "gateDisplayMode": "normal"}
    for area in ("head", "neck", "hands", "arms", "legs", "ears"):
        gates = [dict(gateType=area, gateProcess=proc, amount=0.5, AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS=False,
                      gateColor=color, extra_info_standardColor="none", **gate_settings(body_mode))
                 for proc, color in (("add", "green"), ("subtract", "red"))]
        pair("gate_pair_" + area, "Grow or shrink the %s by half: green grows, red shrinks (colours authored; a "
             "section turns them round when the level wants it smaller)." % area,
             dict(gateType=area, amounts=[0.5, 0.5], gate_processes=["add", "subtract"],
                  AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS=False, gateColors=["green", "red"], **body_mode), gates)
    money = [dict(gateType="MONEY", gateProcess="add", amount=0.5, USE_HIDDEN_AMOUNT=True, HIDDEN_AMOUNT=50,
                  extra_info_standardColor="none", **gate_settings(body_mode)),
             dict(gateType="MONEY", gateProcess="subtract", amount=0.3, USE_HIDDEN_AMOUNT=True, HIDDEN_AMOUNT=30,
                  extra_info_standardColor="none", **gate_settings(body_mode))]
    write("money_gate_pair.json", {
        "// about": "A money pair: the green gate pays 50 coins, the red one takes 30 (each shows its amount in "
                    "percent and pays its hidden amount). The layout puts it where a section may not show; one "
                    "gate can slide.",
        "name": "money_gate_pair",
        "components": [
            {"type": "DualGatesWidget", "gates": ["gate_L", "gate_R"], "gateType": "MONEY", "amounts": [0.5, 0.3],
             "gate_processes": ["add", "subtract"], **body_mode},
            {"type": "MoneyGatePairWidget", "good_gate": "gate_L", "bad_gate": "gate_R"},
        ],
        "children": [
            {"template": "track/gate", "name": "gate_L", "position": [-0.9, 0, 0], "set": {"GateWidget": money[0]}},
            {"template": "track/gate", "name": "gate_R", "position": [0.9, 0, 0], "set": {"GateWidget": money[1]}},
        ],
    })


def main():
    for slot, part, title, kind, extra in PARTS:
        icon(part, "The icon of %s (%s)." % (title, slot), part_icon(slot, part, kind, extra))
        part_pick_up(slot, part, kind)
    for slot, part, title in RIG_PARTS:
        icon(part, "The icon of %s (%s)." % (title, slot), wings_icon(part))
        part_pick_up(slot, part, "wings", marker=True)
    for part, scale in MOUNT_PARTS:
        mount_part_pick_up(part, scale)
    write_type_icons()
    gate()
    write_pairs()


if __name__ == "__main__":
    main()
