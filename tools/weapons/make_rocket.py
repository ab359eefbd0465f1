#!/usr/bin/env python3
"""Writes the rocket's placeholder content: its template, the mesh it shows and its materials.

    python3 tools/weapons/make_rocket.py            # writes into assets/
    python3 tools/weapons/make_rocket.py --check    # fails when a written file would change

The rocket is a few simple shapes standing along +y (the flight turns its nose towards the
target): a round body, a cone for the nose, four fins and a nozzle. Beside the mesh the template
holds the effects the rocket plays: ignition and engine flames for the flight, a burst for the hit.
"""

import math
import pathlib
import sys

TOOLS = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOOLS))
sys.path.insert(0, str(TOOLS / "racers"))
import content_files  # noqa: E402
from make_racers import MeshBuilder, component  # noqa: E402

MESHES = "Models/Weapons/rocket"
MATERIALS = "Materials/Weapons"
PREFABS = "Prefabs/Weapons"

MATERIAL_COLOURS = {
    "Rocket.Body": [0.92, 0.92, 0.95, 1],
    "Rocket.Nose": [0.90, 0.22, 0.20, 1],
    "Rocket.Flame": [1.00, 0.62, 0.15, 1],
}

RADIUS = 0.16
BODY = (-0.45, 0.35)  # bottom and top of the body along y
NOSE = 0.3            # the cone's height above the body


def meshes():
    body = MeshBuilder("Body")
    body.lathe([(RADIUS, BODY[0], 1, 0), (RADIUS, BODY[1], 1, 0)], sides=16)
    for x, z in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        # A thin plate reaching out from the body's bottom.
        size = (0.22 if x else 0.02, 0.24, 0.22 if z else 0.02)
        body.box(size, (x * (RADIUS + 0.08), BODY[0] + 0.12, z * (RADIUS + 0.08)))
    body.lathe([(RADIUS * 0.7, BODY[0] - 0.08, 1, 0), (RADIUS * 0.7, BODY[0], 1, 0)], sides=12)
    nose = MeshBuilder("Nose")
    slope = math.hypot(RADIUS, NOSE)
    nose.lathe([(RADIUS, BODY[1], NOSE / slope, RADIUS / slope), (0.001, BODY[1] + NOSE, NOSE / slope, RADIUS / slope)],
               sides=16)
    return [body.asset(), nose.asset()]


def shape(name, mesh, material):
    return {"name": name, "components": [
        component("engine.render.MeshFilter", {"sharedMeshPath": f"{MESHES}%{mesh}"}),
        component("engine.render.MeshRenderer", {"sharedMaterialPath": f"{MATERIALS}/{material}",
                                                 "shadowCastingMode": 1, "receiveShadows": True})]}


def effect(name, position):
    """A particle effect the rocket starts and stops itself."""
    return {"name": name, "position": position, "components": [
        component("engine.fx.ParticleSystem"),
        component("engine.render.ParticleSystemRenderer", {"sharedMaterialPath": f"{MATERIALS}/Rocket.Flame"})]}


def rocket():
    tail = [0, BODY[0] - 0.1, 0]
    return {"name": "rocket", "layer": "Default",
            "components": [component("Tavrin.Application.Entities.Rocket")],
            "children": [
                {"name": "rocket.mesh", "children": [shape("rocket.mesh.body", "Body", "Rocket.Body"),
                                                     shape("rocket.mesh.nose", "Nose", "Rocket.Nose")]},
                effect("rocket.ignition", tail),
                effect("rocket.engine", tail),
                effect("rocket.explosion", [0, 0, 0])]}


def outputs():
    files = {f"{MESHES}.mesh": {"meshes": meshes()}}
    for name, colour in MATERIAL_COLOURS.items():
        files[f"{MATERIALS}/{name}.mat"] = {"shader": "Tavrin/Lit", "properties": {"_BaseColor": colour}}
    files[f"{PREFABS}/rocket.prefab"] = rocket()
    return files


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
