#!/usr/bin/env python3
"""Writes the racers' content: the player and bot templates (with the rider's posed mesh and its
animated rig), the glider, bot glider, parachute and jetpack templates, the meshes they show, the
racer's animator, the vehicles' animators and clips (tools/racers/vehicle_clips.py) and the rider,
lane and part materials.

    python3 tools/racers/make_racers.py            # writes into assets/
    python3 tools/racers/make_racers.py --check    # fails when a written file would change

Everything is built from a few simple shapes so a race reads at a glance: a rounded rider, a flat
wide glider, a dome canopy and a jetpack of two tanks with a flame under each. The rider's rig is the rider tool's
(tools/rider), placed below the racer's rider beside the posed mesh the skins also dress. The output is deterministic (no randomness, rounded
numbers), so a regenerated tree only differs where this file changed.
"""

import importlib.util
import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import content_files  # noqa: E402
import vehicle_clips  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
MESHES = "Models/Characters/racers"
MATERIALS = "Materials/Characters"
PREFABS = "Prefabs/Characters"
RACER_CONTROLLER = "Animations/Racer/Racer"
# The first rider skin's posed mesh: what a racer shows before its skin is put on.
RIDER_STATIC_MESH = "Models/Items/riders%Rider.Rookie"

# Base colours. Bots wear their lane's colour over every renderer, so the six are far apart in hue.
MATERIAL_COLOURS = {
    "Rider.Default": [0.98, 0.62, 0.30, 1],
    "Bot.1": [0.93, 0.33, 0.36, 1],
    "Bot.2": [0.30, 0.55, 0.95, 1],
    "Bot.3": [0.36, 0.80, 0.44, 1],
    "Bot.4": [0.97, 0.84, 0.30, 1],
    "Bot.5": [0.66, 0.42, 0.90, 1],
    "Bot.6": [0.25, 0.80, 0.80, 1],
    "Glider.Default": [0.40, 0.75, 0.98, 1],
    "Glider.Bot": [0.88, 0.88, 0.92, 1],
    "Parachute.Default": [0.98, 0.45, 0.60, 1],
    "Jetpack.Default": [0.45, 0.48, 0.55, 1],
}
# The ceiling-hit flash: see-through, unlit.
FLASH_MATERIAL = ("BoundsHit", {"shader": "Tavrin/Sprite", "properties": {"_BaseColor": [1, 0.96, 0.82, 0.85]}})

# Where the parts sit on a racer, local to its root. The rider's origin is 0.8 below its feet, so
# on foot (rider at (0, -1.3, 1.2)) it stands on the ground the racer keeps 0.52 above.
RIDER_SEAT = [0, -0.1, 0]
VEHICLE_PARENT = [0, 0, 0]
PARACHUTE_PARENT = [0, 2.9, 1.2]
# The jetpack hangs below the rider, not the racer: the rider moves between seats (on a glider, on
# foot, lowered for the finish flight) and the pack stays on its back, its top under the neck.
JETPACK_PARENT = [0, 1.76, -0.5]

# The racer's own body: moved by its velocity each physics step, never by gravity or torque. The
# collider starts in the glider shape; the racer switches shapes with its vehicle.
RIGID_BODY = {"mass": 1, "useGravity": False, "freezeRotation": True}
CAPSULE = {"center": [0, 0.7, -1], "radius": 1.2, "height": 3.5, "direction": 2}


def rounded(values):
    return [round(v, 5) + 0.0 for v in values]


class MeshBuilder:
    """Triangles with per-vertex normals, wound counter-clockwise seen from outside."""

    def __init__(self, name):
        self.name = name
        self.positions, self.normals, self.indices = [], [], []

    def vertex(self, p, n):
        self.positions += p
        self.normals += n
        return len(self.positions) // 3 - 1

    def triangle(self, a, b, c):
        # Keep the winding that faces along the vertices' normals.
        p = [self.positions[3 * i:3 * i + 3] for i in (a, b, c)]
        e1 = [p[1][k] - p[0][k] for k in range(3)]
        e2 = [p[2][k] - p[0][k] for k in range(3)]
        face = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
        n = [sum(self.normals[3 * i + k] for i in (a, b, c)) for k in range(3)]
        if sum(face[k] * n[k] for k in range(3)) < 0:
            b, c = c, b
        self.indices += [a, b, c]

    def box(self, size, centre=(0, 0, 0)):
        for axis in range(3):
            for sign in (-1, 1):
                n = [0, 0, 0]
                n[axis] = sign
                u, v = [a for a in range(3) if a != axis]
                corners = []
                for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = [0.0, 0.0, 0.0]
                    p[axis] = centre[axis] + 0.5 * sign * size[axis]
                    p[u] = centre[u] + 0.5 * du * size[u]
                    p[v] = centre[v] + 0.5 * dv * size[v]
                    corners.append(self.vertex(p, n))
                self.triangle(corners[0], corners[1], corners[2])
                self.triangle(corners[0], corners[2], corners[3])

    def lathe(self, profile, centre=(0, 0, 0), sides=20):
        """A surface of revolution about the y axis; profile is (radius, y, normal radius, normal y)
        from bottom to top."""
        rings = []
        for r, y, nr, ny in profile:
            ring = []
            for i in range(sides + 1):
                a = 2 * math.pi * i / sides
                c, s = math.cos(a), math.sin(a)
                ring.append(self.vertex([centre[0] + r * c, centre[1] + y, centre[2] + r * s],
                                        [nr * c, ny, nr * s]))
            rings.append(ring)
        for lower, upper in zip(rings, rings[1:]):
            for i in range(sides):
                self.triangle(lower[i], upper[i], upper[i + 1])
                self.triangle(lower[i], upper[i + 1], lower[i + 1])

    def capsule(self, radius, bottom, top, centre=(0, 0, 0), steps=6, sides=20):
        profile = []
        for i in range(steps + 1):  # lower cap, from the pole up to the equator
            a = -math.pi / 2 + (math.pi / 2) * i / steps
            profile.append((radius * math.cos(a), bottom + radius + radius * math.sin(a), math.cos(a), math.sin(a)))
        for i in range(steps + 1):  # upper cap
            a = (math.pi / 2) * i / steps
            profile.append((radius * math.cos(a), top - radius + radius * math.sin(a), math.cos(a), math.sin(a)))
        self.lathe(profile, centre, sides)

    def sphere(self, radius, centre, steps=10):
        profile = []
        for i in range(steps + 1):
            a = -math.pi / 2 + math.pi * i / steps
            profile.append((radius * math.cos(a), radius * math.sin(a), math.cos(a), math.sin(a)))
        self.lathe(profile, centre)

    def dome(self, radius, height, centre, steps=8):
        profile = []
        for i in range(steps + 1):
            a = (math.pi / 2) * i / steps
            # An ellipse's normal: scaled by the other axis.
            nr, ny = math.cos(a) * height, math.sin(a) * radius
            length = math.hypot(nr, ny)
            profile.append((radius * math.cos(a), height * math.sin(a), nr / length, ny / length))
        self.lathe(profile, centre)

    def disc(self, radius, sides):
        """A flat disc facing the camera behind the racer (towards -z)."""
        centre = self.vertex([0, 0, 0], [0, 0, -1])
        rim = [self.vertex([radius * math.cos(2 * math.pi * i / sides), radius * math.sin(2 * math.pi * i / sides), 0],
                           [0, 0, -1]) for i in range(sides)]
        for i in range(sides):
            self.triangle(centre, rim[i], rim[(i + 1) % sides])

    def asset(self):
        return {"name": self.name, "positions": rounded(self.positions), "normals": rounded(self.normals),
                "subMeshes": [{"name": "main", "indices": self.indices}]}


JETPACK_TANKS = (-0.13, 0.13)


def meshes():
    glider = MeshBuilder("Glider")
    glider.box((3.6, 0.1, 1.2), (0, 0.7, -0.6))  # the wing
    glider.box((0.5, 0.16, 2.6), (0, 0.72, -0.9))  # the keel
    glider.box((1.4, 0.08, 0.5), (0, 0.74, -2.0))  # the tail
    canopy = MeshBuilder("Canopy")
    canopy.dome(1.6, 0.8, (0, 0, 0))
    flash = MeshBuilder("Flash")
    flash.disc(0.1, 24)
    # Two rounded tanks on a flat back plate, a nozzle under each; the plate's front faces the rider.
    jetpack = MeshBuilder("Jetpack")
    jetpack.box((0.46, 0.5, 0.1), (0, 0, 0.09))
    for x in JETPACK_TANKS:
        jetpack.capsule(0.12, -0.3, 0.3, (x, 0, -0.03), steps=3, sides=12)
        jetpack.lathe([(0.06, -0.42, 0.9, -0.4), (0.09, -0.3, 0.9, -0.4)], (x, 0, -0.03), sides=12)
    return [glider.asset(), canopy.asset(), jetpack.asset(), flash.asset()]


def component(full_name, values=None):
    out = {"type": full_name}
    if values:
        out["values"] = values
    return out


def shape(name, mesh, material, position=(0, 0, 0)):
    return {"name": name, "position": list(position), "components": [
        component("engine.render.MeshFilter", {"sharedMeshPath": f"{MESHES}%{mesh}"}),
        component("engine.render.MeshRenderer", {"sharedMaterialPath": f"{MATERIALS}/{material}",
                                                 "shadowCastingMode": 1, "receiveShadows": True})]}


# Where the rig sits below a racer's root: the driver's second child. In-template references are
# index paths from the instance's top object, so the rig's own paths are moved below this one.
RIG_PATH = [0, 1]


def moved_below(node, prefix):
    """The node with every index path it holds (a joint's connected body) starting at prefix."""
    if isinstance(node, dict):
        return {key: (prefix + value if key == "path" and isinstance(value, list) else moved_below(value, prefix))
                for key, value in node.items()}
    if isinstance(node, list):
        return [moved_below(value, prefix) for value in node]
    return node


def rider_rig():
    """The rider tool's rig (animator, bones, skinned mesh), as the rider's animated mesh."""
    source = importlib.util.spec_from_file_location("make_rider", ROOT / "tools/rider/make_rider.py")
    rider = importlib.util.module_from_spec(source)
    source.loader.exec_module(rider)
    rig = moved_below(rider.template(), RIG_PATH)
    rig["name"] = "driver.animated"
    rig["position"] = [0, 0, 0]
    del rig["layer"]
    return rig


def rider_static():
    body = shape("driver.static", "Rider", "Rider.Default")
    body["components"][0]["values"]["sharedMeshPath"] = RIDER_STATIC_MESH
    return body


def racer_controller():
    """The racer's own animator: a boost flag over a resting state; the rider's rig animates."""
    return {"name": "Racer",
            "parameters": [{"name": "IsBoosted", "type": "Bool", "default": False},
                           {"name": "VehicleType", "type": "Int", "default": 1}],
            "states": [{"name": "Off"}, {"name": "Boosted"}], "defaultState": "Off",
            "transitions": [
                {"from": "Off", "to": "Boosted", "duration": 0.1, "conditions": [{"parameter": "IsBoosted"}]},
                {"from": "Boosted", "to": "Off", "duration": 0.2,
                 "conditions": [{"parameter": "IsBoosted", "mode": "IfNot"}]}]}


def racer(name, entity_class):
    """A racer's root with the child objects the racer looks up by name."""
    return {"name": name, "layer": "Default", "components": [
        component(f"Tavrin.Application.Entities.{entity_class}"),
        # Its states move nothing; a run that draws nothing does not follow them.
        component("engine.fx.Animator", {"runtimeAnimatorControllerPath": RACER_CONTROLLER, "cullingMode": 2}),
        component("engine.physics.RigidBody", RIGID_BODY),
        component("engine.physics.CapsuleCollider", CAPSULE)],
        "children": [
            {"name": "driver", "position": RIDER_SEAT,
             "components": [component("Tavrin.Application.Entities.Driver")],
             # The rig at RIG_PATH; the jetpack's seat after it, so the rig's paths stay.
             "children": [rider_static(), rider_rig(), {"name": "jetpack.parent", "position": JETPACK_PARENT}]},
            {"name": "vehicle.parent", "position": VEHICLE_PARENT},
            {"name": "parachute.parent", "position": PARACHUTE_PARENT}]}


# A glider's own body: kinematic while ridden; left behind it falls under gravity onto the ground.
GLIDER_BODY = {"mass": 1, "useGravity": True, "isKinematic": True}
GLIDER_BOX = {"center": [0, 0.72, -0.9], "size": [3.6, 0.3, 2.6], "enabled": False}


def flame(name, x, seed):
    """One of the jetpack's two exhaust flames, pointing down from a nozzle."""
    settings = {"duration": 1.0, "looping": True, "startLifetime": [0.15, 0.3], "startSpeed": [3.0, 5.0],
                "startSize": [0.25, 0.4], "angularVelocity": [0.0, 0.0],
                "startColor": [[1.0, 0.62, 0.2, 1], [1.0, 0.85, 0.35, 1]], "gravityModifier": 0.0,
                "drag": 0.0, "simulationSpace": "World", "playOnAwake": False, "maxParticles": 24,
                "rateOverTime": 40, "rateOverDistance": 0.0, "bursts": [], "shape": "Cone", "radius": 0.05,
                "coneAngle": 8.0, "boxSize": [1, 1, 1], "endSizeMultiplier": 0.2,
                "endColorMultiplier": [1, 0.4, 0.3, 0]}
    return {"name": name, "position": [x, -0.42, -0.03], "rotation": [90, 0, 0], "components": [
        component("engine.fx.ParticleSystem", {"useAutoRandomSeed": False, "randomSeed": seed,
                                               "settings": settings}),
        component("engine.render.ParticleSystemRenderer", {"sharedMaterialPath": "Materials/Particles/particle"})]}


def jetpack_flames():
    return [flame("jetpack.flame.l", JETPACK_TANKS[0], 41), flame("jetpack.flame.r", JETPACK_TANKS[1], 42)]


def glider_physics(template):
    """The glider's body and collider (a glider left behind falls on a layer of its own)."""
    template["components"] += [component("engine.physics.RigidBody", GLIDER_BODY),
                               component("engine.physics.BoxCollider", GLIDER_BOX)]
    return template


def bounds_hit():
    """The flash of the player's ceiling hit: a disc that grows and fades."""
    sprite = shape("sprite", "Flash", FLASH_MATERIAL[0])
    sprite["components"][1]["values"].update({"shadowCastingMode": 0, "receiveShadows": False})
    sprite["components"].insert(0, component("Tavrin.Entities.Node"))
    return {"name": "bounds.hit", "layer": "Default",
            "components": [component("Tavrin.Application.Entities.BoundsHitEffect")], "children": [sprite]}


def part(name, entity_class, mesh, material, values=None):
    """A vehicle: its entity and animator on the root, the shape the animator moves below it."""
    out = {"name": name, "layer": "Default",
           "components": [component(f"Tavrin.Application.Entities.{entity_class}", values),
                          # Only the picture shows the body's pose: a run that draws nothing skips it.
                          component("engine.fx.Animator", {
                              "runtimeAnimatorControllerPath": vehicle_clips.controller_path(entity_class),
                              "cullingMode": 1})],
           "children": [shape(vehicle_clips.BODY, mesh, material)]}
    if entity_class == "Glider":
        glider_physics(out)
    elif entity_class == "JetPack":
        out["children"] += jetpack_flames()
    return out


def outputs():
    files = {f"{MESHES}.mesh": {"meshes": meshes()}, f"{RACER_CONTROLLER}.controller": racer_controller()}
    files.update(vehicle_clips.outputs())
    for name, colour in MATERIAL_COLOURS.items():
        files[f"{MATERIALS}/{name}.mat"] = {"shader": "Tavrin/Lit", "properties": {"_BaseColor": colour}}
    files[f"{MATERIALS}/{FLASH_MATERIAL[0]}.mat"] = FLASH_MATERIAL[1]
    files[f"{PREFABS}/bounds.hit.prefab"] = bounds_hit()
    files[f"{PREFABS}/player.prefab"] = racer("player", "Player")
    files[f"{PREFABS}/bot.prefab"] = racer("bot", "Bot")
    seat = {"driverPosition": RIDER_SEAT}
    files[f"{PREFABS}/Gliders/glider.default.prefab"] = part("glider.default", "Glider", "Glider",
                                                             "Glider.Default", seat)
    files[f"{PREFABS}/Gliders/glider.bot.prefab"] = part("glider.bot", "Glider", "Glider", "Glider.Bot", seat)
    files[f"{PREFABS}/Parachutes/parachute.default.prefab"] = part("parachute.default", "Parachute", "Canopy",
                                                                   "Parachute.Default")
    # The jetpack carries its own flight loop; the racer's sound set has none for it.
    flight = {"flyTexture": {"clip": "Audio/jetpack_loop", "volume": 0.55}}
    files[f"{PREFABS}/Jetpacks/jetpack.default.prefab"] = part("jetpack.default", "JetPack", "Jetpack",
                                                               "Jetpack.Default", flight)
    return files


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
