#!/usr/bin/env python3
"""Writes the rider figure: its skeleton, one skinned mesh per rider skin, the clips and the
animator controller that plays them, the rig template and its material, and the menu previews'
rider with its own controller.

    python3 tools/rider/make_rider.py            # writes into assets/
    python3 tools/rider/make_rider.py --check    # fails when a written file would change

The figure is a handful of lathed shapes on eleven bones (hips, spine, head, two-part arms and
legs), modelled standing with the limbs hanging straight down and every bone unrotated, so a bind
pose is only the joint's position taken away. Every bone is also a ragdoll bone: a collider, a
body and a joint to its parent bone, all off until the rider falls. All looks share the skeleton and differ in
proportions, colours (carried by the vertices) and props, so one rig wears any of them. The output
is deterministic: a regenerated tree only differs where this file changed.
"""

import math
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
sys.path.insert(0, str(HERE.parent / "racers"))
import content_files  # noqa: E402
from make_racers import MeshBuilder, rounded  # noqa: E402

MESH = "Models/Characters/rider"
CLIPS = "Animations/Rider"
CONTROLLER = f"{CLIPS}/Rider"
MATERIAL = "Materials/Characters/Rider.Skinned"
TEMPLATE = "Prefabs/Characters/rider.prefab"
PREVIEW_CONTROLLER = f"{CLIPS}/RiderPreview"
PREVIEW_TEMPLATE = "Prefabs/Entities/Character/PreviewDriver.prefab"

# name, parent, joint in the mesh's space (the rider's origin is 0.8 below its feet, as the rigid
# rider's is, so either stands in the same seat).
BONES = [
    ("Hips", None, (0, 1.42, 0)),
    ("Spine", "Hips", (0, 1.68, 0)),
    ("Head", "Spine", (0, 2.1, 0)),
    ("UpperArm.L", "Spine", (-0.37, 2.0, 0)),
    ("LowerArm.L", "UpperArm.L", (-0.37, 1.67, 0)),
    ("UpperArm.R", "Spine", (0.37, 2.0, 0)),
    ("LowerArm.R", "UpperArm.R", (0.37, 1.67, 0)),
    ("UpperLeg.L", "Hips", (-0.15, 1.38, 0)),
    ("LowerLeg.L", "UpperLeg.L", (-0.15, 1.1, 0)),
    ("UpperLeg.R", "Hips", (0.15, 1.38, 0)),
    ("LowerLeg.R", "UpperLeg.R", (0.15, 1.1, 0)),
]
BONE_INDEX = {name: i for i, (name, _, _) in enumerate(BONES)}
JOINT = {name: joint for name, _, joint in BONES}
FEET = 0.8


def bone_path(name):
    """The bone's path of child names below the rig root, as clips name their targets."""
    parts = []
    while name:
        parts.append(name)
        name = next(parent for n, parent, _ in BONES if n == name)
    return "/".join(reversed(parts))


class SkinnedBuilder(MeshBuilder):
    """A MeshBuilder whose vertices also take a colour and bone weights from the piece being built."""

    def __init__(self, name):
        super().__init__(name)
        self.colors, self.weights = [], []
        self.colour = [1, 1, 1, 1]
        self.weigh = lambda p: [("Hips", 1)]

    def vertex(self, p, n):
        self.colors += self.colour
        self.weights.append(self.weigh(p))
        return super().vertex(p, n)

    def piece(self, colour, weigh):
        self.colour = list(colour)
        self.weigh = weigh if callable(weigh) else (lambda p, bone=weigh: [(bone, 1)])
        return self

    def ellipsoid(self, radius, height, centre, steps=8, sides=12):
        profile = []
        for i in range(steps + 1):
            a = -math.pi / 2 + math.pi * i / steps
            nr, ny = math.cos(a) * height, math.sin(a) * radius
            length = math.hypot(nr, ny) or 1
            profile.append((radius * math.cos(a), height * math.sin(a), nr / length, ny / length))
        self.lathe(profile, centre, sides=sides)

    def tube(self, x, z, bottom, top, radius, flare=1.0):
        """A rounded limb from bottom to top with rings every 0.1, so joints on it bend smoothly;
        flare widens the bottom ring by that factor."""
        profile = [(0.0, bottom, 0, -1)]
        for i in range(2):
            a = -math.pi / 2 + (math.pi / 2) * (i + 1) / 2
            profile.append((radius * flare * math.cos(a), bottom + radius + radius * math.sin(a),
                            math.cos(a), math.sin(a)))
        rings = max(2, int((top - bottom - 2 * radius) / 0.1))
        for i in range(1, rings):
            y = bottom + radius + (top - bottom - 2 * radius) * i / rings
            r = radius * (flare + (1 - flare) * i / rings)
            profile.append((r, y, 1, 0))
        for i in range(3):
            a = (math.pi / 2) * i / 2
            profile.append((radius * math.cos(a), top - radius + radius * math.sin(a), math.cos(a), math.sin(a)))
        self.lathe(profile, (x, 0, z), sides=8)

    def asset(self):
        out = super().asset()
        out["colors"] = rounded(self.colors)
        out["bones"] = [{"name": name, "bindPose": bind_pose(joint)} for name, _, joint in BONES]
        indices, weights = [], []
        for entry in self.weights:
            entry = (entry + [("Hips", 0)] * 4)[:4]
            indices += [BONE_INDEX[bone] for bone, _ in entry]
            weights += rounded([w for _, w in entry])
        out["boneIndices"] = indices
        out["boneWeights"] = weights
        return out


def bind_pose(joint):
    """Mesh space to the bone's space while it stands unrotated at its joint, column by column."""
    return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0] + rounded([-joint[0], -joint[1], -joint[2]]) + [1]


def across(upper, lower, at, width=0.07):
    """Weights that hand a limb over from upper to lower around the joint height at."""
    def weigh(p):
        t = min(1.0, max(0.0, (at + width - p[1]) / (2 * width)))
        t = round(t, 3)
        if t <= 0:
            return [(upper, 1)]
        if t >= 1:
            return [(lower, 1)]
        return [(upper, 1 - t), (lower, t)]
    return weigh


# The looks of the rider skins (assets/Items/drivers.json): proportions, colours and a prop.
SKIN_TONE = (0.96, 0.79, 0.64, 1)
LOOKS = {
    "Rookie": {"shirt": (0.98, 0.62, 0.30, 1), "pants": (0.28, 0.36, 0.55, 1)},
    "Tall": {"shirt": (0.36, 0.74, 0.44, 1), "pants": (0.30, 0.30, 0.34, 1), "girth": 0.8, "head": (0.22, 0.34)},
    "Stout": {"shirt": (0.88, 0.30, 0.32, 1), "pants": (0.42, 0.30, 0.22, 1), "girth": 1.45, "limbs": 1.3},
    "Bighead": {"shirt": (0.97, 0.84, 0.30, 1), "pants": (0.25, 0.45, 0.70, 1), "head": (0.42, 0.42)},
    "Captain": {"shirt": (0.16, 0.22, 0.45, 1), "pants": (0.92, 0.92, 0.94, 1), "prop": "cap"},
    "Wizard": {"shirt": (0.50, 0.30, 0.80, 1), "pants": (0.40, 0.22, 0.66, 1), "prop": "hat", "robe": True},
}


def rider_mesh(skin, look):
    b = SkinnedBuilder(f"Rider.Animated.{skin}")
    girth, limbs = look.get("girth", 1.0), look.get("limbs", 1.0)
    head_r, head_h = look.get("head", (0.27, 0.27))
    shirt, pants = look["shirt"], look["pants"]
    # Torso: the hips carry its bottom, the spine its top.
    b.piece(shirt, across("Spine", "Hips", 1.6, 0.1)).tube(0, 0, 1.3, 2.08, 0.27 * girth,
                                                           flare=1.6 if look.get("robe") else 1.0)
    head_y = 2.1 + 0.05 + head_h
    b.piece(SKIN_TONE, "Head").ellipsoid(head_r, head_h, (0, head_y, 0))
    b.piece((0.15, 0.12, 0.12, 1), "Head")
    for x in (-0.35, 0.35):  # eyes, on the face turned to +z
        b.ellipsoid(0.045 * head_r / 0.27, 0.05 * head_h / 0.27,
                    (x * head_r, head_y + 0.05 * head_h / 0.27, head_r * 0.92), steps=4, sides=6)
    for side, sx in (("L", -1), ("R", 1)):
        arm_x = JOINT[f"UpperArm.{side}"][0] + sx * 0.04 * (girth - 1)
        b.piece(shirt, across(f"UpperArm.{side}", f"LowerArm.{side}", 1.67)).tube(
            arm_x, 0, 1.4, 2.06, 0.085 * limbs)
        b.piece(SKIN_TONE, f"LowerArm.{side}").ellipsoid(0.1 * limbs, 0.1 * limbs, (arm_x, 1.34, 0))
        leg_x = JOINT[f"UpperLeg.{side}"][0]
        b.piece(pants, across(f"UpperLeg.{side}", f"LowerLeg.{side}", 1.1)).tube(
            leg_x, 0, FEET + 0.06, 1.44, 0.11 * limbs)
        b.piece((0.2, 0.2, 0.22, 1), f"LowerLeg.{side}").box((0.18 * limbs, 0.1, 0.3), (leg_x, FEET + 0.05, 0.07))
    top = head_y + head_h
    if look.get("prop") == "cap":
        b.piece((0.95, 0.95, 0.97, 1), "Head").tube(0, 0, top - 0.1, top + 0.08, head_r * 0.95)
        b.box((head_r * 1.4, 0.03, 0.22), (0, top - 0.06, head_r * 0.9))
    if look.get("prop") == "hat":
        b.piece((0.32, 0.16, 0.56, 1), "Head")
        b.lathe([(head_r * 1.5, top - 0.12, 0, -1), (head_r * 1.5, top - 0.08, 0.6, 0.8), (head_r * 0.8, top, 0.9, 0.4),
                 (0.0, top + 0.55, 0.9, 0.4)], (0, 0, 0), sides=12)
        b.piece((0.94, 0.94, 0.96, 1), "Head")
        b.lathe([(0.0, head_y - head_h - 0.3, 0.4, -0.9), (head_r * 0.6, head_y - head_h * 0.4, 0.9, -0.2)],
                (0, 0, head_r * 0.7), sides=10)
    return b.asset()


# Poses: bone → local Euler angles in degrees (an absent bone stands straight); "Hips.y" raises or
# lowers the hips from their joint. +x swings a limb back (a knee bends back, an elbow would bend
# the wrong way), -x swings it forward; +z on the left arm raises it inward, -z outward.
def mirrored(pose):
    out = {}
    for key, value in pose.items():
        if key.endswith(".L") or key.endswith(".R"):
            other = key[:-1] + ("R" if key.endswith(".L") else "L")
            out[other] = (value[0], -value[1], -value[2])
        elif key == "Hips.y":
            out[key] = value
        else:
            out[key] = (value[0], -value[1], -value[2])
    return out


STAND = {}
RUN_A = {"Spine": (12, 0, 0), "UpperLeg.L": (-40, 0, 0), "LowerLeg.L": (25, 0, 0), "UpperLeg.R": (30, 0, 0),
         "LowerLeg.R": (60, 0, 0), "UpperArm.L": (35, 0, 8), "UpperArm.R": (-35, 0, -8), "LowerArm.L": (-30, 0, 0),
         "LowerArm.R": (-60, 0, 0), "Hips.y": 0.0}
RUN_PASS = {"Spine": (12, 0, 0), "UpperLeg.L": (-5, 0, 0), "LowerLeg.L": (70, 0, 0), "UpperLeg.R": (-5, 0, 0),
            "LowerLeg.R": (10, 0, 0), "LowerArm.L": (-45, 0, 0), "LowerArm.R": (-45, 0, 0), "Hips.y": 0.06}
SIT = {"Spine": (10, 0, 0), "UpperLeg.L": (-85, 0, 4), "UpperLeg.R": (-85, 0, -4), "LowerLeg.L": (80, 0, 0),
       "LowerLeg.R": (80, 0, 0), "UpperArm.L": (-55, 0, 6), "UpperArm.R": (-55, 0, -6), "LowerArm.L": (-30, 0, 0),
       "LowerArm.R": (-30, 0, 0)}
SIT_BREATH = dict(SIT, Spine=(14, 0, 0))
STEER_LEFT = dict(SIT, Spine=(12, 0, 18), Head=(0, 0, -8), **{"UpperArm.L": (-35, 0, -4), "UpperArm.R": (-75, 0, -4)})
TUCK = {"Spine": (20, 0, 0), "UpperLeg.L": (-70, 0, 0), "UpperLeg.R": (-55, 0, 0), "LowerLeg.L": (90, 0, 0),
        "LowerLeg.R": (80, 0, 0), "UpperArm.L": (0, 0, -150), "UpperArm.R": (0, 0, 150)}
CROUCH = {"Spine": (28, 0, 0), "UpperLeg.L": (-65, 0, 0), "UpperLeg.R": (-65, 0, 0), "LowerLeg.L": (95, 0, 0),
          "LowerLeg.R": (95, 0, 0), "UpperArm.L": (-45, 0, -20), "UpperArm.R": (-45, 0, 20), "Hips.y": -0.22}
CHEER = {"Spine": (-8, 0, 0), "Head": (-15, 0, 0), "UpperArm.L": (0, 0, -150), "UpperArm.R": (0, 0, 150),
         "LowerArm.L": (0, 0, -15), "LowerArm.R": (0, 0, 15)}
WAVE_A = {"Hips": (0, 0, 6), "Spine": (0, 0, -10), "UpperArm.L": (0, 0, -160), "UpperArm.R": (0, 0, 40),
          "LowerArm.L": (0, 0, -30), "LowerArm.R": (-60, 0, 0), "Hips.y": 0.0}
SQUAT_DOWN = dict(CROUCH, **{"UpperArm.L": (-90, 0, 0), "UpperArm.R": (-90, 0, 0)})
SQUAT_UP = {"UpperArm.L": (-90, 0, -40), "UpperArm.R": (-90, 0, 40), "LowerArm.L": (-80, 0, 0),
            "LowerArm.R": (-80, 0, 0)}
ROBOT_A = {"UpperArm.L": (-90, 0, 0), "LowerArm.L": (-90, 0, 0), "UpperArm.R": (0, 0, 0), "LowerArm.R": (-90, 0, 0),
           "Head": (0, 30, 0), "Spine": (0, 15, 0)}


def spin(step):
    """Hips turned about the vertical: keys a quarter turn apart keep the shortest arc going round."""
    return dict(SQUAT_UP, Hips=(0, 90 * step, 0), **{"Hips.y": 0.05 * (step % 2)})


CLIPS_TABLE = {
    # name: (length, wrap mode, [(time, pose)…])
    "Run": (0.6, "Loop", [(0, RUN_A), (0.15, RUN_PASS), (0.3, mirrored(RUN_A)), (0.45, RUN_PASS), (0.6, RUN_A)]),
    "Sit": (1.6, "Loop", [(0, SIT), (0.8, SIT_BREATH), (1.6, SIT)]),
    "SteerLeft": (0.5, "ClampForever", [(0, SIT), (0.5, STEER_LEFT)]),
    "SteerRight": (0.5, "ClampForever", [(0, SIT), (0.5, mirrored(STEER_LEFT))]),
    "Jump": (0.5, "ClampForever", [(0, CROUCH), (0.2, TUCK), (0.5, TUCK)]),
    "Land": (0.45, "Once", [(0, CROUCH), (0.45, STAND)]),
    "Finish": (1.2, "ClampForever", [(0, STAND), (0.3, dict(CHEER, **{"Hips.y": 0.15})), (0.6, CHEER),
                                     (0.9, dict(CHEER, **{"Hips.y": 0.1})), (1.2, CHEER)]),
    "Dance1": (1.0, "Loop", [(0, WAVE_A), (0.5, mirrored(WAVE_A)), (1.0, WAVE_A)]),
    "Dance2": (0.8, "Loop", [(0, SQUAT_UP), (0.4, SQUAT_DOWN), (0.8, SQUAT_UP)]),
    "Dance3": (1.6, "Loop", [(0.4 * i, spin(i)) for i in range(5)]),
    "Dance4": (1.2, "Loop", [(0, ROBOT_A), (0.3, ROBOT_A), (0.6, mirrored(ROBOT_A)), (0.9, mirrored(ROBOT_A)),
                             (1.2, ROBOT_A)]),
}


def clip(name, length, wrap, keys):
    """Every bone keyed in every clip, so a cross-fade never leaves one in the last clip's pose."""
    curves = []
    for bone, _, _ in BONES:
        curves.append({"path": bone_path(bone), "property": "Rotation",
                       "keys": [[t] + rounded(pose.get(bone, (0, 0, 0))) for t, pose in keys]})
    curves.append({"path": "Hips", "property": "PositionY",
                   "keys": [rounded([t, JOINT["Hips"][1] + pose.get("Hips.y", 0.0)]) for t, pose in keys]})
    return {"name": name, "length": length, "wrapMode": wrap, "curves": curves}


# The rider's animator parameters, as the racer's rider part sets them.
PARAMETERS = [("IsFinished", "Bool", False), ("IsGrounded", "Bool", False), ("IsControlled", "Bool", False),
              ("Jumped", "Trigger", False), ("Boosted", "Trigger", False), ("MechanicChanged", "Trigger", False),
              ("SpeedModification", "Float", 1), ("VehicleIndex", "Int", 1)]
ON_FOOT = {"parameter": "VehicleIndex", "mode": "Equals", "threshold": 0}
IN_VEHICLE = {"parameter": "VehicleIndex", "mode": "NotEqual", "threshold": 0}
NOT_FINISHED = {"parameter": "IsFinished", "mode": "IfNot"}


def transition(source, to, conditions=(), duration=0.15, exit_time=None):
    """From source ("" for any state) to `to` when every condition holds (and, with exit_time,
    once that much of the source's clip has played)."""
    out = {"to": to, "duration": duration, "conditions": list(conditions)}
    if source:
        out["from"] = source
    if exit_time is not None:
        out["hasExitTime"] = True
        out["exitTime"] = exit_time
    return out


def controller():
    """Run on foot (paced by SpeedModification), sit in a vehicle, steer from side to side while the
    player holds control (the rider is given no sideways value, so it rocks between the two steer
    clips), jump on a jump or an on-foot boost, land when grounded, cheer at the finish. The dances
    are played by name (menu previews)."""
    states = [{"name": "Sit", "clip": f"{CLIPS}/Sit"},
              {"name": "Run", "clip": f"{CLIPS}/Run", "speedParameter": "SpeedModification"}]
    states += [{"name": n, "clip": f"{CLIPS}/{n}"} for n in CLIPS_TABLE if n not in ("Sit", "Run")]
    controlled, released = {"parameter": "IsControlled"}, {"parameter": "IsControlled", "mode": "IfNot"}
    transitions = [
        transition("", "Finish", [{"parameter": "IsFinished"}], 0.25),
        transition("", "Jump", [{"parameter": "Jumped"}, NOT_FINISHED], 0.1),
        transition("", "Jump", [{"parameter": "Boosted"}, ON_FOOT, NOT_FINISHED], 0.1),
        transition("Jump", "Land", [{"parameter": "IsGrounded"}], 0.08, exit_time=0.4),
        transition("Jump", "Sit", [IN_VEHICLE, {"parameter": "IsGrounded", "mode": "IfNot"}], 0.3, exit_time=1),
        transition("Land", "Run", [ON_FOOT], 0.15, exit_time=1),
        transition("Land", "Sit", [IN_VEHICLE], 0.2, exit_time=1),
        transition("Run", "Sit", [IN_VEHICLE], 0.3),
        transition("Sit", "Run", [ON_FOOT], 0.3),
        transition("SteerLeft", "Run", [ON_FOOT], 0.3),
        transition("SteerRight", "Run", [ON_FOOT], 0.3),
        transition("Sit", "SteerLeft", [controlled], 0.2),
        transition("SteerLeft", "SteerRight", [controlled], 0.4, exit_time=1),
        transition("SteerRight", "SteerLeft", [controlled], 0.4, exit_time=1),
        transition("SteerLeft", "Sit", [released], 0.25),
        transition("SteerRight", "Sit", [released], 0.25),
    ]
    return {"name": "Rider",
            "parameters": [{"name": n, "type": t, "default": d} for n, t, d in PARAMETERS],
            "states": states, "defaultState": "Sit", "transitions": transitions}


# The ragdoll: per bone its collider (in the bone's space; limbs hang down from their joint), mass,
# and the limits of the joint to its parent bone in degrees (swing back and forth, swing sideways,
# twist about the bone), counted from the pose the rider is in when it falls (the joints are set
# up again when the bodies turn dynamic). The colliders keep clear of every bone they are not
# jointed to, so the body does not push itself apart.
RAGDOLL = {
    "Hips": {"collider": ("Capsule", (0, 0.02, 0), 0.16, 0.5, 0), "mass": 2.5},
    "Spine": {"collider": ("Capsule", (0, 0.2, 0), 0.22, 0.6, 1), "mass": 2.5, "limits": (35, 25, 15)},
    "Head": {"collider": ("Sphere", (0, 0.32, 0), 0.25), "mass": 1.0, "limits": (40, 30, 30)},
    "UpperArm": {"collider": ("Capsule", (0, -0.165, 0), 0.08, 0.4, 1), "mass": 0.6, "limits": (90, 80, 20)},
    "LowerArm": {"collider": ("Capsule", (0, -0.2, 0), 0.08, 0.45, 1), "mass": 0.5, "limits": (90, 15, 15)},
    "UpperLeg": {"collider": ("Capsule", (0, -0.14, 0), 0.1, 0.38, 1), "mass": 1.2, "limits": (95, 30, 15)},
    "LowerLeg": {"collider": ("Capsule", (0, -0.15, 0), 0.1, 0.4, 1), "mass": 1.0, "limits": (100, 10, 10)},
}
RAGDOLL_BONE = "Tavrin.Application.Entities.RagdollBone"


def ragdoll_of(name):
    return RAGDOLL[name.split(".")[0]]


def object_path(name):
    """The bone's in-template reference: sibling indices from the rig root down (the skeleton is
    the root's first child, as the top bone is the first without a parent)."""
    path = []
    while name:
        parent = next(p for n, p, _ in BONES if n == name)
        path.insert(0, [n for n, p, _ in BONES if p == parent].index(name))
        name = parent
    return path


def ragdoll_components(name, parent):
    """Off until the rider turns the ragdoll on: collider disabled and the body kinematic, so the
    animator poses the bone."""
    data = ragdoll_of(name)
    shape, centre, radius, *rest = data["collider"]
    collider = {"enabled": False, "center": list(centre), "radius": radius}
    if shape == "Capsule":
        collider["height"], collider["direction"] = rest
    components = [{"type": f"engine.physics.{shape}Collider", "values": collider},
                  {"type": "engine.physics.RigidBody",
                   "values": {"mass": data["mass"], "isKinematic": True, "angularDrag": 0.5}},
                  {"type": RAGDOLL_BONE}]
    if parent:
        swing, sideways, twist = data["limits"]
        components.append({"type": "engine.physics.CharacterJoint", "values": {
            "connectedBody": {"path": object_path(parent)}, "axis": [0, 1, 0], "swingAxis": [1, 0, 0],
            "lowTwistLimit": {"m_Limit": -twist}, "highTwistLimit": {"m_Limit": twist},
            "swing1Limit": {"m_Limit": swing}, "swing2Limit": {"m_Limit": sideways}}})
    return components


def bone_object(name, ragdoll=True):
    parent = next(p for n, p, _ in BONES if n == name)
    parent_joint = JOINT[parent] if parent else (0, 0, 0)
    local = rounded([JOINT[name][k] - parent_joint[k] for k in range(3)])
    children = [bone_object(n, ragdoll) for n, p, _ in BONES if p == name]
    out = {"name": name, "position": local}
    if ragdoll:
        out["components"] = ragdoll_components(name, parent)
    if children:
        out["children"] = children
    return out


def template(controller=CONTROLLER, ragdoll=True):
    """The rig: an animator over the bone objects (with `ragdoll`, each a ragdoll bone jointed to its
    parent), and the skinned mesh beside them (the renderer finds its bones by name below the
    rig)."""
    return {"name": "rider", "layer": "Default", "components": [
        {"type": "engine.fx.Animator", "values": {"runtimeAnimatorControllerPath": controller}}],
        "children": [
            bone_object("Hips", ragdoll),
            {"name": "rider.mesh", "position": [0, 0, 0], "components": [
                {"type": "engine.render.SkinnedMeshRenderer",
                 "values": {"sharedMeshPath": f"{MESH}%Rider.Animated.Rookie", "sharedMaterialPath": MATERIAL}}]}]}


# The menu previews' rider stands at ease, shows off when asked and, once a skin came out of a
# chest, dances the dance its "DanceType" names (1 to 4) until the preview closes.
PREVIEW_STATE = "Character_UI_Preview"
PREVIEW_CLIPS = {
    "Idle": (2.4, "Loop", [(0, STAND), (1.2, {"Spine": (-3, 0, 0), "Head": (-4, 0, 0), "Hips.y": 0.01}),
                           (2.4, STAND)]),
}


def preview_controller():
    states = [{"name": "Idle", "clip": f"{CLIPS}/Idle"}, {"name": PREVIEW_STATE, "clip": f"{CLIPS}/Finish"}]
    states += [{"name": f"Dance{i}", "clip": f"{CLIPS}/Dance{i}"} for i in range(1, 5)]
    transitions = [transition(PREVIEW_STATE, "Idle", [{"parameter": "DanceType", "mode": "Less", "threshold": 0.5}],
                              0.3, exit_time=1)]
    for i in range(1, 5):
        transitions.append(transition(PREVIEW_STATE, f"Dance{i}", [
            {"parameter": "DanceType", "mode": "Greater", "threshold": i - 0.5},
            {"parameter": "DanceType", "mode": "Less", "threshold": i + 0.5}], 0.3, exit_time=1))
    return {"name": "RiderPreview", "parameters": [{"name": "DanceType", "type": "Float", "default": 0}],
            "states": states, "defaultState": "Idle", "transitions": transitions}


def preview_template():
    """The preview rider: the rig without its ragdoll (a preview never falls) under the entity."""
    return {"name": "PreviewDriver", "layer": "Default", "components": [
        {"type": "Tavrin.Application.Entities.PreviewDriver", "values": {"dancesCount": 4}}],
        "children": [template(PREVIEW_CONTROLLER, ragdoll=False)]}


def outputs():
    files = {f"{MESH}.mesh": {"version": 2, "meshes": [rider_mesh(s, look) for s, look in LOOKS.items()]}}
    for name, (length, wrap, keys) in CLIPS_TABLE.items():
        files[f"{CLIPS}/{name}.anim"] = clip(name, length, wrap, keys)
    files[f"{CONTROLLER}.controller"] = controller()
    files[f"{MATERIAL}.mat"] = {"shader": "Tavrin/Lit", "properties": {"_BaseColor": [1, 1, 1, 1]}}
    files[TEMPLATE] = template()
    for name, (length, wrap, keys) in PREVIEW_CLIPS.items():
        files[f"{CLIPS}/{name}.anim"] = clip(name, length, wrap, keys)
    files[f"{PREVIEW_CONTROLLER}.controller"] = preview_controller()
    files[PREVIEW_TEMPLATE] = preview_template()
    return files


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
