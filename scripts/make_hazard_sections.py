#!/usr/bin/env python3
"""Writes the track's hazards, moving props, jump items and the wand gallery
as templates (content/templates/track/hazards/, props/, jumps/ and
sections/), their materials (content/data/materials/track/hazards/) and
their clips and animators (content/data/animations/). Everything is built
from primitives. Levels place the sections as children of their
LayoutWidget; run `lumi bake` afterwards (it writes the turntables' pick-up
lists and the bot's options) and `lumi check`.

Sections come from -z: the runner meets a section's z = 0 first, x is to
her right, her lane is 2.4 wide (x within +-1.2).
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "..", "content")
T = os.path.join(CONTENT, "templates", "track")
M = "materials/track/hazards/"


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(data, indent=2) + "\n")


def template(relative, data):
    write(os.path.join(T, relative + ".json"), data)


def asset(relative, data):
    write(os.path.join(CONTENT, "data", relative + ".json"), data)


# ------------------------------------------------------------ materials --

MATERIALS = {
    "stripe_red": ("lit", "#E8453C", "The red stripes of a barrier."),
    "stripe_white": ("lit", "#FFF8F0", "The white stripes and posts of a barrier."),
    "mud": ("lit", "#7A5232", "Mud: the barrier that splashes the Lumi brown."),
    "mud_light": ("lit", "#9C6E45", "The lighter lumps of a mud barrier."),
    "hedge": ("lit", "#3F9B54", "A thorn hedge's leaves."),
    "thorn": ("lit", "#F25C96", "A thorn hedge's pink thorns."),
    "steel": ("lit", "#D5DCE3", "A saw blade's bright steel."),
    "steel_dark": ("lit", "#59616C", "A saw blade's hub and its slot in the ground."),
    "bomb": ("lit", "#2A2730", "A bomb's black shell."),
    "fuse": ("lit", "#D9A55B", "A bomb's fuse."),
    "spark": ("unlit", "#FFC94A", "The glowing tip of a fuse."),
    "creature": ("lit", "#86C95E", "A marsh creature's skin."),
    "creature_belly": ("lit", "#D2F0A6", "A marsh creature's belly."),
    "eye_white": ("unlit", "#FFFFFF", "The whites of eyes."),
    "eye_dark": ("lit", "#2B2B35", "Pupils."),
    "water": ("transparent", "#45B5F0C0", "A pool's water."),
    "foam": ("transparent", "#FFFFFFA0", "The foam round a pool."),
    "turntable": ("lit", "#F7B7D6", "A turntable's disc."),
    "turntable_rim": ("lit", "#E07BB0", "A turntable's rim."),
    "ramp": ("lit", "#FFD35C", "A jump ramp."),
    "ramp_side": ("lit", "#F29E38", "The sides of a jump ramp and its landing pad."),
    "spring": ("lit", "#7FD8F5", "A spring pad."),
    "wall": ("lit", "#B9A4F5", "A wall to run along."),
    "slide_bar": ("lit", "#FF8CAD", "The bar to slide under."),
    "tube": ("transparent", "#9BE6FF80", "A spiral tube's glass rings."),
    "tube_rail": ("lit", "#49C3F2", "A spiral tube's rails."),
    "wood": ("lit", "#C98A55", "Wood: a windmill's tower, a sign's pole."),
    "sail": ("lit", "#FFF3E6", "A windmill's sails."),
    "star": ("lit", "#FFD84A", "A spinning star sign."),
    "bubble": ("transparent", "#FFFFFF59", "A gift bubble of the wand gallery."),
    "bubble_ring": ("unlit", "#FFE9F7", "The shine round a gift bubble."),
    "smoke": ("transparent", "#C9C2BA", "Dust and smoke puffs (tinted by their emitter)."),
    "fire": ("additive", "#FFFFFF", "Blast and splash particles (tinted by their emitter)."),
}


def materials():
    for name, (shading, color, about) in MATERIALS.items():
        data = {"type": "Material", "// about": about, "shading": shading, "colors": {"_Color": color}}
        if name in ("steel", "bomb", "tube_rail"):
            data["floats"] = {"_Glossiness": 0.8}
        asset(M + name, data)


# ---------------------------------------------------------------- parts --

def prim(name, shape, mat, pos=None, rot=None, scale=None, shadows=True, **sizes):
    c = {"type": "PrimitiveRenderer", "primitive": shape}
    c.update(sizes)
    c["materials"] = [M + mat]
    if not shadows:
        c["cast_shadows"] = False
    o = {"name": name}
    if pos:
        o["position"] = pos
    if rot:
        o["rotation"] = rot
    if scale:
        o["scale"] = scale
    o["components"] = [c]
    return o


def burst(name, pos, color, end_color, count=30, speed=(1.5, 3.5), size=(0.08, 0.16), life=(0.4, 0.8),
          gravity=0.5, mat="fire", active=True):
    o = {"name": name, "position": pos, "components": [{
        "type": "ParticleEmitter", "materials": [M + mat], "play_on_awake": False, "looping": False,
        "duration": 1.0, "rate": 0, "bursts": [{"time": 0, "count": count}], "lifetime": list(life),
        "speed": list(speed), "size": list(size), "end_size": size[1] * 2.5, "start_color": color,
        "end_color": end_color, "gravity": gravity, "spread_angle": 180, "emit_radius": 0.2,
        "world_space": True, "max_particles": count * 2, "cast_shadows": False}]}
    if not active:
        o["active"] = False
    return o


def hidden_gate(about, **change):
    """A gate nobody runs through: what an obstacle, a creature or a gift
    bubble does to her, as a gate would."""
    g = {"type": "GateWidget", "AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS": False, "gateColor": "red"}
    g.update(change)
    return {"name": "gate", "// ": about, "active": False, "components": [g]}


# -------------------------------------------------------------- hazards --

def barrier(name, about, board, stripe, gate=None, dies=True, width=1.0):
    half = width / 2
    children = [
        prim("post_L", "box", "stripe_white", [-half + 0.06, 0.5, 0], size=[0.12, 1.0, 0.12]),
        prim("post_R", "box", "stripe_white", [half - 0.06, 0.5, 0], size=[0.12, 1.0, 0.12]),
        prim("board", "box", board, [0, 0.72, 0], size=[width, 0.34, 0.08]),
    ]
    for i, x in enumerate((-width / 4, width / 4)):
        children.append(prim("stripe_%d" % (i + 1), "box", stripe, [x, 0.72, 0], [0, 0, 35],
                             size=[0.1, 0.36, 0.09]))
    enemy = {"type": "EnemyWidget", "enemy_dies_on_trigger": dies}
    if gate:
        enemy["internal_gate_widget"] = "gate"
        children.append(gate)
    template("hazards/" + name, {
        "// about": about,
        "name": name,
        "layer": "Choice",
        "components": [{"type": "BoxCollider", "is_trigger": True, "center": [0, 0.55, 0],
                        "size": [width, 1.1, 0.3]}, enemy],
        "children": children,
    })


def thorn_hedge():
    children = [prim("leaves", "box", "hedge", [0, 0.45, 0], size=[1.1, 0.9, 0.6])]
    for i, (x, y) in enumerate(((-0.4, 0.7), (-0.1, 0.9), (0.2, 0.6), (0.42, 0.85), (0.0, 0.35), (-0.3, 0.3))):
        children.append(prim("thorn_%d" % (i + 1), "cone", "thorn", [x, y, -0.32], [-90, 0, 0], radius=0.06,
                             height=0.18, top_radius=0))
    template("hazards/thorn_hedge", {
        "// about": "A thorny hedge across part of the lane. It stays where it is: every time the Lumi runs into "
                    "it anew it pricks her again (15 from the key item she carries, a red flash and the bad sound).",
        "name": "thorn_hedge",
        "layer": "Choice",
        "components": [{"type": "BoxCollider", "is_trigger": True, "center": [0, 0.5, 0], "size": [1.1, 1.0, 0.6]},
                       {"type": "EnemyWidget", "enemy_dies_on_trigger": False}],
        "children": children,
    })


def saw_clips():
    for name, sway, about in (
            ("saw_blade_legacy", 0.45, "A saw blade spinning in its slot and sliding a little from side to side."),
            ("saw_blade_legacy_short", 0.15, "The rival's lane's saw blade: the same spin, a shorter slide, so "
                                             "her copies stay clear of the Lumi's lane.")):
        asset("animations/" + name, {
            "type": "AnimationClip_SO",
            "// ": about,
            "wrap": "loop",
            "tracks": [
                {"property": "position.x",
                 "curve": {"keys": [[0, 0], [0.9, sway], [2.7, -sway], [3.6, 0]], "tangents": "smooth"}},
                {"path": "disc", "property": "rotation.z", "curve": {"keys": [[0, 0], [3.6, -2160]],
                                                                     "tangents": "linear"}},
            ],
        })


def saw_blade():
    teeth = []
    for i in range(10):
        import math
        a = 2 * math.pi * i / 10
        # Round the rim in the blade's plane, each tooth pointing outwards.
        teeth.append(prim("tooth_%d" % (i + 1), "cone", "steel", [round(0.46 * math.cos(a), 4),
                                                                  round(0.46 * math.sin(a), 4), 0],
                          [0, 0, round(math.degrees(a) - 90, 2)], radius=0.07, height=0.14, top_radius=0))
    # The blade faces the runner coming up the track, so she sees its round.
    disc = {"name": "disc", "position": [0, 0.42, 0], "children": [
        prim("blade", "cylinder", "steel", rot=[90, 0, 0], radius=0.42, height=0.05),
        prim("hub", "cylinder", "steel_dark", rot=[90, 0, 0], radius=0.12, height=0.09),
    ] + teeth}
    template("hazards/saw_blade", {
        "// about": "A saw blade spinning up out of a slot in the track and sliding a little from side to side. "
                    "Running into it costs the Lumi 15 from the key item she carries (with a red flash and the bad "
                    "sound) and the blade is gone. On the rival's lane it harms nobody and slides less.",
        "name": "saw_blade",
        "children": [
            prim("slot", "box", "steel_dark", [0, 0.01, 0], size=[1.5, 0.02, 0.16], shadows=False),
            {"name": "blade", "layer": "Choice", "components": [
                {"type": "SphereCollider", "is_trigger": True, "center": [0, 0.42, 0], "radius": 0.45},
                {"type": "EnemyWidget", "enemyType": "sawblades", "saw_animation": "blade"},
                {"type": "ClipPlayer", "clips": ["animations/saw_blade_legacy", "animations/saw_blade_legacy_short"]},
            ], "children": [disc]},
        ],
    })


def creature_assets():
    asset("animations/creature_idle", {
        "type": "AnimationClip_SO", "// ": "A marsh creature waiting by the track: a slow bob.", "wrap": "loop",
        "tracks": [{"path": "body", "property": "position.y",
                    "curve": {"keys": [[0, 0], [0.6, 0.05], [1.2, 0]], "tangents": "smooth"}}]})
    asset("animations/creature_run", {
        "type": "AnimationClip_SO", "// ": "A marsh creature chasing: quick hops.", "wrap": "loop",
        "tracks": [{"path": "body", "property": "position.y",
                    "curve": {"keys": [[0, 0], [0.15, 0.22], [0.3, 0]], "tangents": "smooth"}},
                   {"path": "body", "property": "scale.y",
                    "curve": {"keys": [[0, 0.85], [0.15, 1.1], [0.3, 0.85]], "tangents": "smooth"}}]})
    asset("animations/creature", {
        "type": "AnimatorController_SO",
        "// ": "A marsh creature: bobbing while it waits, hopping after its runner from \"alerted\".",
        "triggers": ["alerted"],
        "default_state": "idle",
        "states": [{"name": "idle", "clip": "animations/creature_idle"},
                   {"name": "chase", "clip": "animations/creature_run"}],
        "transitions": [{"from": "idle", "to": "chase", "when": [{"parameter": "alerted"}], "duration": 0.1}],
    })


def creature():
    body = {"name": "body", "children": [
        prim("blob", "sphere", "creature", [0, 0.38, 0], scale=[1, 0.85, 1], radius=0.38),
        prim("belly", "sphere", "creature_belly", [0, 0.32, 0.16], scale=[1, 0.9, 0.6], radius=0.28),
        prim("eye_L", "sphere", "eye_white", [-0.14, 0.62, 0.26], radius=0.1),
        prim("eye_R", "sphere", "eye_white", [0.14, 0.62, 0.26], radius=0.1),
        prim("pupil_L", "sphere", "eye_dark", [-0.14, 0.63, 0.34], radius=0.045),
        prim("pupil_R", "sphere", "eye_dark", [0.14, 0.63, 0.34], radius=0.045),
        prim("foot_L", "sphere", "creature", [-0.18, 0.05, 0.08], scale=[1, 0.5, 1.4], radius=0.11),
        prim("foot_R", "sphere", "creature", [0.18, 0.05, 0.08], scale=[1, 0.5, 1.4], radius=0.11),
    ]}
    template("hazards/creature", {
        "// about": "A marsh creature that waits beside the track. When its runner passes its wake-up volume it "
                    "gives a cry, and half a second later hops after her; if it catches her it covers her in goo "
                    "and bursts in a puff of mud, and 5 s after its cry it gives up and bursts anyway.",
        "name": "creature",
        "layer": "Choice",
        "components": [
            {"type": "SphereCollider", "is_trigger": True, "center": [0, 0.4, 0], "radius": 0.4},
            {"type": "AlertedEnemyWidget", "my_rigidbody": ".", "my_animator": "model", "chase_speed": 1.6,
             "my_internal_gate_widget": "gate", "alert_point": "alert"},
        ],
        "children": [
            {"name": "model", "rotation": [0, 180, 0], "components": [
                {"type": "Animator", "controller": "animations/creature"}], "children": [body]},
            {"name": "alert", "position": [0, 1.3, 0]},
            hidden_gate("What catching her does: goo over her outfit.", gateType="BODY_PART_SELECT",
                        bodyPartType="outfit", bodyPartID="goo_coverup"),
        ],
    })


def bomb():
    template("hazards/bomb", {
        "// about": "A bomb, turning slowly on the track with its fuse alight. The Lumi running into it sets it "
                    "off: it blasts and her run is over (the continue offer comes). It goes off once.",
        "name": "bomb",
        "layer": "Choice",
        "components": [
            {"type": "SphereCollider", "is_trigger": True, "center": [0, 0.42, 0], "radius": 0.4},
            {"type": "BombWidget", "visual_holder": "visual", "collected_effect": "blast"},
        ],
        "children": [
            {"name": "visual", "position": [0, 0.42, 0], "children": [
                prim("shell", "sphere", "bomb", radius=0.36),
                prim("cap", "cylinder", "steel_dark", [0, 0.34, 0], radius=0.11, height=0.1),
                prim("fuse", "cylinder", "fuse", [0.04, 0.47, 0], [0, 0, -20], radius=0.025, height=0.2),
                prim("spark", "sphere", "spark", [0.08, 0.58, 0], radius=0.05, shadows=False),
            ]},
            burst("blast", [0, 0.5, 0], "#FFB03B", "#E0402000", count=60, speed=(3, 6), size=(0.12, 0.25),
                  life=(0.4, 0.9), gravity=0.2, active=False),
        ],
    })


def hazard_sections():
    """The hazards as sections: one on a side (the other side is free), a row
    with a gap, a creature's ambush."""
    def section(name, about, children, extra=None):
        o = {"// about": about, "name": name, "children": children}
        if extra:
            o.update(extra)
        template("sections/" + name, o)

    for side, x in (("left", -0.6), ("right", 0.6)):
        other = "right" if side == "left" else "left"
        section("barrier_" + side, "A barrier across the %s of the lane: 15 from the key item she carries if she "
                "runs into it; the %s is free." % (side, other),
                [{"template": "track/hazards/barrier", "name": "barrier", "position": [x, 0, 0]}])
        section("mud_barrier_" + side, "A mud barrier on the %s of the lane: running into it covers her in mud "
                "(a wrong outfit at the judges); the %s is free." % (side, other),
                [{"template": "track/hazards/mud_barrier", "name": "barrier", "position": [x, 0, 0]}])
        section("saw_blade_" + side, "A saw blade on the %s of the lane, sliding a little: 15 from the key item "
                "she carries; the %s is free." % (side, other),
                [{"template": "track/hazards/saw_blade", "name": "saw", "position": [x * 1.15, 0, 0]}])
        section("thorn_hedge_" + side, "A thorn hedge on the %s of the lane that pricks her every time she runs "
                "into it; the %s is free." % (side, other),
                [{"template": "track/hazards/thorn_hedge", "name": "hedge", "position": [x, 0, 0]}])
        section("bomb_" + side, "A bomb on the %s of the lane, with coins on the %s: running into it ends "
                "the run." % (side, other),
                [{"template": "track/hazards/bomb", "name": "bomb", "position": [x * 1.3, 0, 0]}] +
                [{"template": "track/coin", "name": "coin_%d" % (i + 1), "position": [-x * 1.3, 0, z]}
                 for i, z in enumerate((-0.6, 0, 0.6))])
        cx = 1.9 if side == "right" else -1.9
        section("creature_ambush_" + side, "A marsh creature waiting on the %s of the track: as the runner passes "
                "the wake-up line it hops after her; keep to the %s." % (side, other), [
                    {"name": "wake_up", "position": [0, 1, -1.5], "components": [
                        {"type": "BoxCollider", "is_trigger": True, "size": [3.6, 2, 0.4]},
                        {"type": "TriggerEventWidget", "target_type": "Player",
                         "EVENT": [{"target": "creature", "operation": "ActivateChase"}]}]},
                    {"template": "track/hazards/creature", "name": "creature", "position": [cx, 0, 3.5],
                     "set": {"AlertedEnemyWidget": {"my_trigger_event_widget": "wake_up"}}},
                ])
    section("bomb_pair", "Two bombs, left and right, with coins down the middle: keep to the middle.",
            [{"template": "track/hazards/bomb", "name": "bomb_L", "position": [-0.85, 0, 0]},
             {"template": "track/hazards/bomb", "name": "bomb_R", "position": [0.85, 0, 0]}] +
            [{"template": "track/coin", "name": "coin_%d" % (i + 1), "position": [0, 0, z]}
             for i, z in enumerate((-0.6, 0, 0.6))])
    section("water_pool", "A shallow pool across the track: running in splashes (the splash where she enters, "
            "its sound).", [
                prim("foam", "plane", "foam", [0, 0.008, 0], size=[3.4, 1, 3.4], shadows=False),
                prim("water", "plane", "water", [0, 0.016, 0], size=[3.1, 1, 3.1], shadows=False),
                {"name": "volume", "position": [0, 0.3, 0], "components": [
                    {"type": "BoxCollider", "is_trigger": True, "size": [3.1, 0.6, 3.1]},
                    {"type": "EnvironmentSectionWidget", "environmentType": "water"}]},
            ], {"components": [{"type": "LayoutDataWidget", "section_length": 5}]})


def hazards():
    barrier("barrier", "A striped barrier across part of the lane. Running into it costs the Lumi 15 from the key "
            "item she carries, with a red flash and the bad sound, and it breaks in a burst of debris.",
            "stripe_red", "stripe_white")
    barrier("mud_barrier", "A barrier of mud: running into it splashes her brown (the mud cover-up over her "
            "outfit, as a bad gate would give it) and it breaks.", "mud", "mud_light",
            gate=hidden_gate("What running into it does: mud over her outfit.", gateType="BODY_PART_SELECT",
                             bodyPartType="outfit", bodyPartID="mud_coverup"))
    thorn_hedge()
    saw_clips()
    saw_blade()
    creature_assets()
    creature()
    bomb()
    hazard_sections()


# ---------------------------------------------------------------- props --

def turntable(name, slot, good, bad, about):
    disc = {"name": "disc", "position": [0, 0.05, 0], "children": [
        prim("top", "cylinder", "turntable", radius=1.35, height=0.1),
        prim("rim", "torus", "turntable_rim", [0, 0.05, 0], radius=1.35, tube_radius=0.06),
        prim("hub", "cylinder", "turntable_rim", [0, 0.1, 0], radius=0.25, height=0.12),
        {"name": "p0", "position": [0.95, 0.05, 0], "children": [
            {"template": "track/pick_ups/" + good, "name": "pick_up_0"}]},
        {"name": "p1", "position": [-0.95, 0.05, 0], "children": [
            {"template": "track/pick_ups/" + bad, "name": "pick_up_1"}]},
    ]}
    template("props/" + name, {
        "// about": about,
        "name": name,
        "components": [
            {"type": "ChoiceMetaDataWidget"},
            {"type": "CircularConveyorWidget", "rotated_content_holder": "disc", "speed": 0.2,
             "placement_points": ["disc/p0", "disc/p1"], "keep_points_facing_forward": True,
             "botChoiceWidget": "bot_choice"},
            {"type": "ConveyorSystemWidget"},
        ],
        "children": [
            disc,
            {"name": "bot_choice", "active": False, "position": [0, 1, -1.8], "components": [
                {"type": "BoxCollider", "is_trigger": True, "size": [3.6, 2, 0.4]},
                {"type": "BotChoiceWidget"}]},
        ],
    })


def scenery_props():
    sails = {"name": "sails", "position": [0, 3.1, -0.35], "components": [
        {"type": "RotationWidget", "rotation_vector": [0, 0, 60]}], "children": [
        prim("hub", "cylinder", "wood", rot=[90, 0, 0], radius=0.16, height=0.2)] + [
        {"name": "arm_%d" % (i + 1), "rotation": [0, 0, i * 90], "children": [
            prim("spar", "box", "wood", [0, 0.8, 0], size=[0.08, 1.6, 0.05]),
            prim("sail", "box", "sail", [0.16, 0.95, 0], size=[0.28, 1.2, 0.03])]} for i in range(4)]}
    template("props/windmill", {
        "// about": "A windmill beside the track, its sails turning (a rotating prop).",
        "name": "windmill",
        "children": [
            prim("tower", "cone", "wood", [0, 0, 0], radius=0.6, top_radius=0.35, height=3.2),
            prim("roof", "cone", "stripe_red", [0, 3.2, 0], radius=0.5, top_radius=0, height=0.7),
            sails,
        ],
    })
    template("props/star_sign", {
        "// about": "A star on a pole beside the track, spinning (a spinner: clockwise seen from above, from a "
                    "random start).",
        "name": "star_sign",
        "children": [
            prim("pole", "cylinder", "wood", [0, 0.9, 0], radius=0.05, height=1.8),
            {"name": "star", "position": [0, 2.0, 0], "components": [{"type": "Spinner", "Speed": 0.4}],
             "children": [prim("point_%d" % (i + 1), "cone", "star", [0, 0, 0], [0, 0, i * 72], radius=0.12,
                               top_radius=0, height=0.45) for i in range(5)] +
                         [prim("middle", "sphere", "star", scale=[1, 1, 0.4], radius=0.16)]},
        ],
    })


def moving_barrier():
    template("sections/moving_barrier", {
        "// about": "A barrier sliding from one side of the lane to the other and back (a two-point mover, "
                    "half a lane a second): time the run past it. 15 from her key item if it catches her.",
        "name": "moving_barrier",
        "components": [{"type": "RigidbodyMoverWidget", "rigidbody_to_move": "barrier", "speed": 0.4,
                        "point_1": "ends/left", "point_2": "ends/right"}],
        "children": [
            {"name": "ends", "children": [{"name": "left", "position": [-0.85, 0, 0]},
                                          {"name": "right", "position": [0.85, 0, 0]}]},
            {"template": "track/hazards/barrier", "name": "barrier", "position": [-0.85, 0, 0],
             "set": {"BoxCollider": {"size": [0.8, 1.1, 0.3]}}},
            prim("rail", "box", "steel_dark", [0, 0.01, 0], size=[2.6, 0.02, 0.12], shadows=False),
        ],
    })


def props():
    turntable("turntable_hats", "hat", "santa_hat", "halo_hat",
              "A turntable carrying a santa hat and a halo round and round: run into the one you want as it "
              "comes past. On the rival's lane she is handed one as she arrives.")
    turntable("turntable_capes", "cape", "elsa_cape", "red_cape",
              "A turntable carrying the ice cape and the red cape round: run into the one you want.")
    turntable("turntable_glasses", "glasses", "mommy_long_legs_glasses", "dragon_star_glasses",
              "A turntable carrying two pairs of glasses round: run into the pair you want.")
    scenery_props()
    moving_barrier()


# ---------------------------------------------------------------- jumps --

def jump_section(name, about, jump, visuals, length, forward, x_disp=0.0, extra_children=None, coins=True):
    """A jump item's section: its LayoutDataWidget places the landing
    `forward` units on along the track (`x_disp` to its right) and takes
    `length` of track; the rival steers for its start."""
    item = {"type": "JumpItemWidget", "go_to_point": "landing", "layoutDataWidget": ".",
            "my_audiosource": "sound", "jump_sound": "sounds/whoosh",
            "thing_to_place_along_path": "track/coin",
            "position_go_to_pos_on_spline": True, "go_to_pos_forward_distance_on_main_spline": forward,
            "go_to_pos_x_displacement_on_main_spline": x_disp}
    item.update(jump)
    if not coins:
        del item["thing_to_place_along_path"]
    children = [
        {"name": "jump", "position": [0, 1, 0], "components": [
            {"type": "BoxCollider", "is_trigger": True, "size": [3.0, 2, 0.5]}, item]},
        {"name": "landing", "position": [x_disp, 0, forward]},
        {"name": "sound", "components": [{"type": "SoundSource", "volume": 0.6}]},
    ] + visuals + (extra_children or [])
    template("jumps/" + name, {
        "// about": about,
        "name": name,
        "components": [{"type": "ChoiceMetaDataWidget"},
                       {"type": "LayoutDataWidget", "section_length": length}],
        "children": children,
    })


def ramp_visual(z0=-0.5, length=1.6, height=0.45):
    import math
    angle = math.degrees(math.atan2(height, length))
    slope = (length ** 2 + height ** 2) ** 0.5
    return {"name": "ramp", "children": [
        prim("slope", "box", "ramp", [0, height / 2, z0 + length / 2], [-angle, 0, 0], size=[2.6, 0.06, slope]),
        prim("side_L", "box", "ramp_side", [-1.3, height / 4, z0 + length / 2], size=[0.08, height / 2, length]),
        prim("side_R", "box", "ramp_side", [1.3, height / 4, z0 + length / 2], size=[0.08, height / 2, length]),
    ]}


def pad(name, z, mat="ramp_side", x=0.0):
    return prim(name, "cylinder", mat, [x, 0.03, z], radius=0.9, height=0.06, shadows=False)


def jumps():
    arc = {"keys": [[0, 0], [0.5, 2.2], [1, 0]], "tangents": "smooth"}
    jump_section("ramp_jump", "A ramp: she leaps off it in a crouched spin and lands 10 units on (3 s in the "
                 "air, \"land\" 0.3 s before she is down), collecting the coins along the arc.",
                 {"jumpType": "crouched_spin", "jump_curve": arc}, [ramp_visual(), pad("landing_pad", 10)],
                 12, 10)
    jump_section("spring_flip", "A spring pad: a side flip over the track (1.13 s, whatever the distance), "
                 "landing 6 units on.",
                 {"jumpType": "flip_side_jump", "jump_curve": {"keys": [[0, 0], [0.5, 1.8], [1, 0]],
                                                               "tangents": "smooth"}, "thing_y_offset": 0.8},
                 [pad("spring", 0, "spring"), pad("landing_pad", 6)], 8, 6)
    wall = [prim("wall", "box", "wall", [-1.55, 1.1, 4.5], size=[0.2, 2.2, 8.0])]
    jump_section("wall_run", "A wall on the left: she leaps onto it (sideways in a tenth of a second), runs "
                 "along it with her feet on it and comes down 9 units on, by the wall. Nothing touches her "
                 "while she runs it.",
                 {"jumpType": "left_run_on_wall", "jump_curve": {"keys": [[0, 0], [0.2, 1.0], [0.8, 1.0],
                                                                          [1, 0]], "tangents": "smooth"}},
                 wall + [pad("landing_pad", 9, x=-0.9)], 11, 9, x_disp=-0.9)
    bar = [prim("post_L", "box", "stripe_white", [-1.35, 0.55, 3.0], size=[0.1, 1.1, 0.1]),
           prim("post_R", "box", "stripe_white", [1.35, 0.55, 3.0], size=[0.1, 1.1, 0.1]),
           prim("bar", "box", "slide_bar", [0, 1.05, 3.0], size=[2.8, 0.14, 0.14])]
    jump_section("slide_under", "A low bar: she slides under it on her back (lying flat, \"land\" 0.3 s before "
                 "she is up) and comes up 6 units on.",
                 {"jumpType": "slide", "jump_curve": {"keys": [[0, 0], [1, 0]], "tangents": "linear"},
                  "thing_y_offset": 0.2},
                 bar, 8, 6)
    import math
    rings = []
    for i in range(7):
        z = 1.5 + i * 1.0
        rings.append(prim("ring_%d" % (i + 1), "torus", "tube_rail", [0, 0, z], [90, 0, 0], radius=1.45,
                          tube_radius=0.06))
    rails = []
    for k in range(8):
        a = 2 * math.pi * k / 8
        rails.append(prim("rail_%d" % (k + 1), "box", "tube", [round(1.45 * math.cos(a), 3),
                                                               round(1.45 * math.sin(a), 3), 4.5],
                          size=[0.08, 0.08, 6.2], shadows=False))
    tube = {"name": "tube", "position": [0, 1.5, 0], "children": [
        {"name": "rider", "position": [0, -1.35, 0]}] + rings + rails}
    jump_section("spiral_tube", "A spiral tube: she runs into its mouth, loops once round its inside as the tube "
                 "turns (upside down at the top, the camera behind her), and runs out onto the track 9 units on. "
                 "On the rival's lane she jumps it plainly.",
                 {"jumpType": "spiral_run", "jump_curve": arc, "start_from_point": "mouth",
                  "rotation_axis": "tube", "target_ref_point": "tube/rider"},
                 [tube, pad("mouth_pad", 0.6), pad("landing_pad", 9)], 11, 9,
                 extra_children=[{"name": "mouth", "position": [0, 0, 1.5]}], coins=False)


# --------------------------------------------------------- wand gallery --

def ui(name, anchor, pos, size, color, sprite=None, pivot=None, radius=None, children=None, active=True):
    rect = {"type": "RectLayout", "anchor_min": anchor, "anchor_max": anchor, "anchored_position": pos,
            "size": size}
    if pivot:
        rect["pivot"] = pivot
    image = {"type": "Image", "color": color, "raycast_target": False}
    if sprite:
        image["sprite"] = sprite
    if radius:
        image["corner_radius"] = radius
    o = {"name": name, "components": [rect, image]}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def wand_gallery(name, slot, good_id, bad_id, about):
    def bubble(side, x, part):
        return {"name": "bubble_" + side, "position": [x, 1.9, 4.5], "layer": "Interactable", "components": [
            {"type": "SphereCollider", "is_trigger": True, "radius": 0.6},
            {"type": "WandTargetWidget", "gate": "bubble_%s/gate" % side},
            {"type": "ClipPlayer", "clips": ["animations/wand_bubble_float"]}], "children": [
            prim("bubble", "sphere", "bubble", radius=0.55, shadows=False),
            prim("shine", "torus", "bubble_ring", rot=[90, 0, 0], radius=0.56, tube_radius=0.02, shadows=False),
            {"template": "track/icons/" + part, "name": "gift", "scale": [0.9, 0.9, 0.9]},
            hidden_gate("The gift: what the wand's burst puts on her.", gateType="BODY_PART_SELECT",
                        bodyPartType=slot, bodyPartID=part, AUTO_COLOR_GATE_BASED_ON_THE_REQUIREMENTS=True),
        ]}
    hand = ui("hand", [0.5, 0], [0, 330], [220, 200], "#FFD9C2", radius=70, children=[
        ui("cuff", [0.5, 0], [0, -10], [240, 70], "#F48FB1", pivot=[0.5, 0], radius=30),
        ui("thumb", [0, 0.5], [10, 20], [70, 120], "#FFD0B5", pivot=[0.5, 0.5], radius=35),
        ui("wand", [0.5, 1], [0, -30], [28, 320], "#6B3FA0", pivot=[0.5, 0], radius=14, children=[
            ui("tip", [0.5, 1], [0, 10], [90, 90], "#FFE14D", sprite="icon_star", pivot=[0.5, 0.5])]),
    ])
    stick = ui("stick", [0, 0], [0, 0], [160, 160], "#FFFFFF55", radius=80, active=False)
    # On a purple pill, so it reads over the bright track and the gates.
    hint = {"name": "hint", "components": [
        {"type": "RectLayout", "anchor_min": [0.5, 1], "anchor_max": [0.5, 1], "anchored_position": [0, -500],
         "size": [920, 130]},
        {"type": "Image", "color": "#6B3FA0E6", "corner_radius": 64}],
        "children": [{"name": "text", "components": [
            {"type": "RectLayout", "anchor_min": [0, 0], "anchor_max": [1, 1], "size": [0, 0]},
            {"type": "Label", "text": "<b>Slide to point the wand at a gift!</b>", "font_size": 46,
             "color": "#FFFFFF", "horizontal_alignment": "center"}]}]}
    template("sections/" + name, {
        "// about": about,
        "name": name,
        "components": [
            {"type": "ChoiceMetaDataWidget", "MARK_AS_DO_NOT_COPY": True},
            {"type": "LayoutDataWidget", "section_length": 9},
            {"type": "BoxCollider", "is_trigger": True, "center": [0, 1, 0], "size": [3.2, 2, 0.4]},
            {"type": "WandGallerySectionWidget", "weaponControllerWidget": "ui", "time_limit": 6,
             "targets": ["bubble_left", "bubble_right"]},
        ],
        "children": [
            bubble("left", -0.9, good_id),
            bubble("right", 0.9, bad_id),
            {"name": "ui", "components": [
                {"type": "Canvas", "sort_order": 5},
                {"type": "WeaponControllerWidget", "aim_indicator": "ui/controls/hand/wand/tip", "Hand": "ui/controls",
                 "RightHandRigidbody": "ui/controls/hand", "right_joystick_position": "ui/stick",
                 "MAX_FINGER_DISTANCE": 120, "MOVEMENT_SPEED": 900, "layerMask": ["Interactable"]}],
             "children": [stick, {"name": "controls", "active": False, "children": [hint, hand]}]},
        ],
    })


def wand_assets():
    asset("animations/wand_bubble_float", {
        "type": "AnimationClip_SO", "// ": "A gift bubble bobbing in the air.", "wrap": "loop",
        "tracks": [{"property": "position.y", "curve": {"keys": [[0, 1.9], [1.1, 2.05], [2.2, 1.9]],
                                                        "tangents": "smooth"}}]})


def galleries():
    wand_assets()
    wand_gallery("wand_gallery_hats", "hat", "santa_hat", "halo_hat",
                 "The wand gallery: she stops before two gift bubbles (a santa hat on the left, a halo on the "
                 "right) and a hand with a magic wand comes up; slide a finger to point it, and the first bubble "
                 "it points at bursts and its gift goes on her. Six seconds to choose. The rival runs on.")


def main():
    materials()
    hazards()
    props()
    jumps()
    galleries()


if __name__ == "__main__":
    main()
