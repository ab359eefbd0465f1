#!/usr/bin/env python3
"""Writes the track blocks from blocks.yaml: the stored block assets under assets/Data/Blocks, the
shape meshes and block materials they use, and the serialization configuration that numbers the
component types and sizes the pools of bare objects.

    python3 tools/blocks/make_blocks.py            # writes into assets/
    python3 tools/blocks/make_blocks.py --check    # fails when a written file would change

The component values are written with the record keys the game's serializers read; the content
test prepares and assembles every block written here, so a key or mask that drifts fails there.
"""

import argparse
import json
import math
import pathlib
import sys

import yaml

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
MESHES = "Models/Blocks/shapes"
MATERIALS = "Materials/Blocks"

# The component types blocks may carry, in bit order. The order is part of every stored mask: add
# new types at the end, never reorder.
SERIALIZATION_TYPES = [
    "engine.Transform",
    "engine.render.MeshFilter",
    "engine.render.MeshRenderer",
    "engine.physics.BoxCollider",
    "engine.physics.SphereCollider",
    "engine.physics.CapsuleCollider",
    "engine.physics.MeshCollider",
    "engine.physics.RigidBody",
    "engine.physics.FixedJoint",
    "engine.physics.HingeJoint",
    "engine.physics.CharacterJoint",
    "engine.physics.ConfigurableJoint",
    "engine.render.Light",
    "engine.render.SkinnedMeshRenderer",
    "engine.render.SpriteRenderer",
    "engine.render.TextMesh",
    "engine.render.TrailRenderer",
    "engine.render.ParticleSystemRenderer",
    "engine.fx.ParticleSystem",
    "engine.fx.Animator",
    "engine.fx.Animation",
]

# Base colours of the block materials: pastel, the location's scheme tints the scene around them.
MATERIAL_COLOURS = {
    "track_floor": [0.62, 0.78, 0.95, 1],
    "track_edge": [0.98, 0.86, 0.55, 1],
    "track_wall": [0.93, 0.62, 0.52, 1],
    "ramp": [0.99, 0.72, 0.42, 1],
    "ring": [0.98, 0.55, 0.75, 1],
    "drum": [0.55, 0.85, 0.65, 1],
    "start_pad": [0.75, 0.68, 0.95, 1],
    "finish_pad": [0.97, 0.93, 0.80, 1],
}

# How many blocks are alive at once at most: 400 units ahead and 100 behind over the shortest block.
LIVE_BLOCKS = 12


def mask_text(types):
    """The text form of a component mask: one character U+0100 + byte per byte, trailing zero bytes
    dropped."""
    data = [0] * ((len(SERIALIZATION_TYPES) + 7) // 8)
    for name in types:
        index = SERIALIZATION_TYPES.index(name)
        data[index // 8] |= 1 << (index % 8)
    while data and data[-1] == 0:
        data.pop()
    return "".join(chr(256 + b) for b in data)


def quaternion(degrees):
    """Euler angles in degrees, applied z, then x, then y, as [x, y, z, w]."""
    def axis(v, a):
        s, c = math.sin(math.radians(a) / 2), math.cos(math.radians(a) / 2)
        return [v[0] * s, v[1] * s, v[2] * s, c]

    def mul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return [aw * bx + ax * bw + ay * bz - az * by,
                aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw,
                aw * bw - ax * bx - ay * by - az * bz]

    x, y, z = degrees
    q = mul(axis((0, 1, 0), y), mul(axis((1, 0, 0), x), axis((0, 0, 1), z)))
    return [round(v, 6) for v in q]


def component(full_name, values):
    return {"componentName": full_name.rsplit(".", 1)[1], "fullComponentName": full_name, "values": values}


def transform(name, at=(0, 0, 0), size=(1, 1, 1), turn=(0, 0, 0), active=True):
    return component("engine.Transform", {
        "localPosition": list(at), "localRotation": quaternion(turn), "localScale": list(size),
        "tag": "Untagged", "name": name, "isEnabled": active, "layer": 8})  # 8: Ground


def element(path, components):
    types = [c["fullComponentName"] for c in components]
    return {"pathToRootTransform": path, "componentsMaskStr": mask_text(types), "componentsInfo": components}


def piece(index, spec):
    components = [transform(spec.get("name", f"piece.{index}"), spec["at"], spec.get("size", (1, 1, 1)),
                            spec.get("turn", (0, 0, 0)))]
    components.append(component("engine.render.MeshFilter", {"sharedMeshPath": f"{MESHES}%{spec['shape']}"}))
    components.append(component("engine.render.MeshRenderer", {
        "sharedMaterialPath": f"{MATERIALS}/{spec['material']}", "shadowCastingMode": 1, "receiveShadows": True}))
    if spec.get("solid"):
        components.append(component("engine.physics.BoxCollider", {"center": [0, 0, 0], "size": [1, 1, 1]}))
    return element([index], components)


def block(key, spec):
    length = float(spec["length"])
    low, high = spec["zone"]
    pieces = spec["pieces"]
    elements = [element([-1], [transform(key.rsplit("/", 1)[1], active=True)])]
    elements += [piece(i, p) for i, p in enumerate(pieces)]
    # The active zone: a trigger over the racers' height range and the block's length. The zone
    # marker joins this object when the world-object components arrive.
    zone = [transform("active.zone", (0, (low + high) / 2, length / 2))]
    zone.append(component("engine.physics.BoxCollider", {
        "center": [0, 0, 0], "size": [24, high - low, length], "isTrigger": True}))
    elements.append(element([len(pieces)], zone))
    return {"type": "Tavrin.Serialization.SerializedBlockData", "size": [0, high - low, length, 0],
            "maskElementsData": elements, "poolableElementsData": [], "combinedStaticMaterials": [],
            "meshesToCombine": [], "combineInfos": []}


def cube():
    positions, normals, indices = [], [], []
    for axis in range(3):
        for sign in (-1, 1):
            n = [0, 0, 0]
            n[axis] = sign
            u, v = [a for a in range(3) if a != axis]
            base = len(positions) // 3
            for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [0.0, 0.0, 0.0]
                p[axis], p[u], p[v] = 0.5 * sign, 0.5 * du, 0.5 * dv
                positions += p
                normals += n
            quad = [0, 1, 2, 0, 2, 3] if sign > 0 else [0, 2, 1, 0, 3, 2]
            if axis == 1:  # the u, v order of the y faces turns the other way
                quad = [0, 2, 1, 0, 3, 2] if sign > 0 else [0, 1, 2, 0, 2, 3]
            indices += [base + i for i in quad]
    return {"name": "Cube", "positions": positions, "normals": normals,
            "subMeshes": [{"name": "main", "indices": indices}]}


def cylinder(sides=24):
    positions, normals, indices = [], [], []
    for i in range(sides + 1):
        a = 2 * math.pi * i / sides
        x, z = 0.5 * math.cos(a), 0.5 * math.sin(a)
        positions += [x, -0.5, z, x, 0.5, z]
        normals += [x * 2, 0, z * 2, x * 2, 0, z * 2]
    for i in range(sides):
        b = 2 * i
        indices += [b, b + 1, b + 3, b, b + 3, b + 2]
    for y, ny in ((0.5, 1), (-0.5, -1)):
        centre = len(positions) // 3
        positions += [0, y, 0]
        normals += [0, ny, 0]
        for i in range(sides + 1):
            a = 2 * math.pi * i / sides
            positions += [0.5 * math.cos(a), y, 0.5 * math.sin(a)]
            normals += [0, ny, 0]
        for i in range(sides):
            tri = [centre, centre + 2 + i, centre + 1 + i] if ny > 0 else [centre, centre + 1 + i, centre + 2 + i]
            indices += tri
    return {"name": "Cylinder", "positions": [round(p, 5) for p in positions],
            "normals": [round(n, 5) for n in normals], "subMeshes": [{"name": "main", "indices": indices}]}


def outputs():
    specs = yaml.safe_load((pathlib.Path(__file__).parent / "blocks.yaml").read_text())
    files = {}
    mask_counts = {}
    for key, spec in specs.items():
        data = block(key, spec)
        files[f"Data/Blocks/{key}.json"] = data
        per_block = {}
        for e in data["maskElementsData"]:
            per_block[e["componentsMaskStr"]] = per_block.get(e["componentsMaskStr"], 0) + 1
        for mask, count in per_block.items():
            mask_counts[mask] = max(mask_counts.get(mask, 0), count)
    files[f"{MESHES}.mesh"] = {"meshes": [cube(), cylinder()]}
    for name, colour in MATERIAL_COLOURS.items():
        files[f"{MATERIALS}/{name}.mat"] = {"shader": "Tavrin/Lit", "properties": {"_BaseColor": colour}}
    files["Settings/config.serialization.json"] = {
        "type": "Tavrin.Serialization.SerializationRuntimeConfig",
        "serializationTypes": SERIALIZATION_TYPES,
        "componentMasksData": [{"mask": m, "startElementsCount": c * LIVE_BLOCKS}
                               for m, c in sorted(mask_counts.items())]}
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="fail when a file would change")
    args = parser.parse_args()
    stale = []
    for relative, content in outputs().items():
        path = ASSETS / relative
        text = json.dumps(content, ensure_ascii=False, indent=1 if relative.endswith(".mesh") else 2) + "\n"
        if args.check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(relative)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
