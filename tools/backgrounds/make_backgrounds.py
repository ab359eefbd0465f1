#!/usr/bin/env python3
"""Writes the locations' distant scenery and the scene's look under assets/.

Run from anywhere: tools/backgrounds/make_backgrounds.py (add --check to fail when a file would
change). The output is deterministic: edit the tables below and run again rather than editing the
files by hand. It writes:
  Models/Backgrounds/shapes.mesh         unit shapes of the scenery (hill, mesa, peak, cloud, ground)
  Materials/Backgrounds/*.mat            their colours, bending with the world
  Materials/Environment/ground.mat       the ground far below the track; takes the location's texture
  Textures/Environment/<location>.png    those textures
  Prefabs/Backgrounds/<location>.prefab  one background per location
  Prefabs/Misc/environment.prefab        the scene's fog distances and its sun

A background is built at the world origin at every reset and then travels with the camera, so its
pieces spread far along +z, where the race goes. The portrait view is narrow, so they crowd the
track's sides, but every piece stays clear of the corridor the racers fly in (|x| < CORRIDOR above
the ground).
"""
import json
import math
import pathlib
import random
import struct
import sys
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import content_files  # noqa: E402

ASSETS = pathlib.Path(__file__).resolve().parent.parent.parent / "assets"
MESHES = "Models/Backgrounds/shapes"
MATERIALS = "Materials/Backgrounds"
GROUND_MATERIAL = "Materials/Environment/ground"
TEXTURES = "Textures/Environment"
NS = "Tavrin.Application.Entities."

# The ground's depth below the track's floor, and the scene's fog (world units from the camera):
# the track is laid 400 ahead, so it appears inside full fog.
GROUND_Y = -90.0
FOG_START, FOG_END = 50.0, 400.0
CORRIDOR = 12.0

# Colours by material name (r, g, b, a).
COLOURS = {
    "background.meadow.hill": (0.55, 0.80, 0.42, 1),
    "background.meadow.hill.dark": (0.36, 0.64, 0.36, 1),
    "background.meadow.cloud": (1.0, 1.0, 1.0, 1),
    "background.canyon.mesa": (0.86, 0.47, 0.29, 1),
    "background.canyon.mesa.dark": (0.68, 0.33, 0.22, 1),
    "background.canyon.butte": (0.93, 0.63, 0.40, 1),
    "background.glacier.rock": (0.42, 0.52, 0.68, 1),
    "background.glacier.snow": (0.92, 0.95, 1.0, 1),
    "background.glacier.ice": (0.55, 0.74, 0.90, 1),
}

# Textures: 32×32 tiles of two colours in a pattern of the location.
TEXTURE_SIZE = 32
TEXTURE_COLOURS = {
    "meadow": ((112, 186, 92), (100, 170, 84)),  # fields
    "canyon": ((224, 150, 98), (208, 132, 86)),  # sand in strata
    "glacier": ((196, 218, 238), (178, 202, 228)),  # snow and ice
}
GROUND_SIZE = 1800.0  # the ground's width and length
GROUND_TILES = 180  # texture repeats over each


# ---- Meshes --------------------------------------------------------------------------------------

class MeshBuilder:
    """Triangles with per-vertex normals; each triangle is wound so its face looks along `outward`."""

    def __init__(self, name):
        self.name, self.positions, self.normals, self.uvs, self.indices = name, [], [], [], []

    def vertex(self, p, n, uv=(0.0, 0.0)):
        self.positions.append(p)
        self.normals.append(n)
        self.uvs.append(uv)
        return len(self.positions) - 1

    def triangle(self, a, b, c, outward):
        pa, pb, pc = (self.positions[i] for i in (a, b, c))
        u = [pb[k] - pa[k] for k in range(3)]
        v = [pc[k] - pa[k] for k in range(3)]
        cross = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        if sum(cross[k] * outward[k] for k in range(3)) < 0:
            b, c = c, b
        self.indices += [a, b, c]

    def flat(self, corners, outward=None):
        """A flat polygon (triangle fan) with its own normal."""
        p = corners
        u = [p[1][k] - p[0][k] for k in range(3)]
        v = [p[2][k] - p[0][k] for k in range(3)]
        n = normalised((u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]))
        if outward is not None and sum(n[k] * outward[k] for k in range(3)) < 0:
            n = tuple(-x for x in n)
        ids = [self.vertex(c, n) for c in corners]
        for i in range(1, len(ids) - 1):
            self.triangle(ids[0], ids[i], ids[i + 1], n)

    def record(self):
        flat = lambda rows: [round(x, 5) for row in rows for x in row]  # noqa: E731
        return {"name": self.name, "positions": flat(self.positions), "normals": flat(self.normals),
                "uvs": flat(self.uvs), "subMeshes": [{"name": "main", "indices": self.indices}]}


def normalised(v):
    length = math.sqrt(sum(x * x for x in v)) or 1.0
    return tuple(x / length for x in v)


def ring(radius, y, sides, turn=0.0):
    return [(radius * math.cos(turn + 2 * math.pi * i / sides), y, radius * math.sin(turn + 2 * math.pi * i / sides))
            for i in range(sides)]


def frustum(name, bottom, top, sides):
    """Faceted sides from y 0 to 1, a flat top when top > 0 (a cone otherwise)."""
    m = MeshBuilder(name)
    low, high = ring(bottom, 0.0, sides), ring(top, 1.0, sides)
    for i in range(sides):
        j = (i + 1) % sides
        middle = ((low[i][0] + low[j][0]) / 2, 0.5, (low[i][2] + low[j][2]) / 2)
        if top > 0:
            m.flat([low[i], low[j], high[j], high[i]], outward=middle)
        else:
            m.flat([low[i], low[j], (0.0, 1.0, 0.0)], outward=middle)
    if top > 0:
        m.flat(high, outward=(0, 1, 0))
    return m.record()


def dome(name, rings, sides):
    """A smooth half ellipsoid: radius 0.5 on the ground (y 0), height 1."""
    m = MeshBuilder(name)
    rows = []
    for r in range(rings + 1):
        angle = (math.pi / 2) * r / rings
        radius, y = 0.5 * math.cos(angle), math.sin(angle)
        row = []
        for s in range(sides):
            a = 2 * math.pi * s / sides
            p = (radius * math.cos(a), y, radius * math.sin(a))
            # The ellipsoid's normal: the position scaled by the inverse squares of its radii.
            row.append(m.vertex(p, normalised((p[0] / 0.25, p[1], p[2] / 0.25))))
        rows.append(row)
    for r in range(rings):
        for s in range(sides):
            t = (s + 1) % sides
            a, b, c, d = rows[r][s], rows[r][t], rows[r + 1][t], rows[r + 1][s]
            out = m.normals[a]
            m.triangle(a, b, c, out)
            if r + 1 < rings:
                m.triangle(a, c, d, out)
    return m.record()


def blob(name, rings, sides):
    """A smooth sphere of diameter 1 centred on the origin."""
    m = MeshBuilder(name)
    rows = []
    for r in range(rings + 1):
        angle = math.pi * r / rings - math.pi / 2
        radius, y = 0.5 * math.cos(angle), 0.5 * math.sin(angle)
        rows.append([m.vertex(p, normalised(p)) for p in ring(radius, y, sides)])
    for r in range(rings):
        for s in range(sides):
            t = (s + 1) % sides
            a, b, c, d = rows[r][s], rows[r][t], rows[r + 1][t], rows[r + 1][s]
            out = normalised(tuple(sum(m.positions[i][k] for i in (a, b, c, d)) for k in range(3)))
            if r > 0:
                m.triangle(a, b, c, out)
            if r + 1 < rings:
                m.triangle(a, c, d, out)
    return m.record()


def ground(name, columns, rows):
    """A 1×1 grid in x/z facing +y, fine along z so the world bend can curve it."""
    m = MeshBuilder(name)
    ids = [[m.vertex((c / columns - 0.5, 0.0, r / rows - 0.5), (0, 1, 0), (c / columns, r / rows))
            for c in range(columns + 1)] for r in range(rows + 1)]
    for r in range(rows):
        for c in range(columns):
            m.triangle(ids[r][c], ids[r][c + 1], ids[r + 1][c + 1], (0, 1, 0))
            m.triangle(ids[r][c], ids[r + 1][c + 1], ids[r + 1][c], (0, 1, 0))
    return m.record()


def meshes():
    return {"meshes": [dome("Hill", 5, 14), frustum("Mesa", 0.5, 0.4, 7), frustum("Peak", 0.5, 0.0, 6),
                       blob("Cloud", 5, 10), ground("Ground", 8, 48)]}


# ---- Textures ------------------------------------------------------------------------------------

def png(width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def texture(location):
    light, dark = TEXTURE_COLOURS[location]
    rng = random.Random(location)
    noise = [[rng.randint(-6, 6) for _ in range(TEXTURE_SIZE)] for _ in range(TEXTURE_SIZE)]
    half = TEXTURE_SIZE // 2

    def pick(x, y):
        if location == "meadow":
            return light if (x < half) == (y < half) else dark
        if location == "canyon":
            return dark if (y // 4) % 3 == 0 else light
        return dark if (x + y) % TEXTURE_SIZE < 6 else light

    def pixel(x, y):
        return tuple(max(0, min(255, channel + noise[y][x])) for channel in pick(x, y))

    return png(TEXTURE_SIZE, TEXTURE_SIZE, pixel)


# ---- Templates -----------------------------------------------------------------------------------

def shape(name, mesh, material, at, size, turn=(0, 0, 0), children=()):
    record = {"name": name, "position": [round(v, 2) for v in at], "scale": [round(v, 2) for v in size],
              "components": [
                  {"type": "engine.render.MeshFilter", "values": {"sharedMeshPath": f"{MESHES}%{mesh}"}},
                  {"type": "engine.render.MeshRenderer", "values": {"sharedMaterialPath": material}}]}
    if any(turn):
        record["rotation"] = [round(v, 1) for v in turn]
    if children:
        record["children"] = list(children)
    return record


def ground_piece():
    return shape("ground", "Ground", GROUND_MATERIAL, (0, GROUND_Y, 600), (GROUND_SIZE, 1, GROUND_SIZE))


def scatter(rng, count, near, far):
    """Yields (side, z) along +z between near and far, alternately right and left."""
    for i in range(count):
        yield (-1 if i % 2 else 1), near + (far - near) * (i + rng.random()) / count


def beside(rng, side, width, spread):
    """x of a piece of that width whose near foot stands just outside the corridor."""
    return side * (CORRIDOR + width / 2 + rng.uniform(0, spread))


def meadow(rng):
    pieces = [ground_piece()]
    for i, (side, z) in enumerate(scatter(rng, 24, 200, 1300)):
        width, height = rng.uniform(120, 240), rng.uniform(80, 120)
        material = f"{MATERIALS}/background.meadow.hill" + (".dark" if i % 3 == 0 else "")
        pieces.append(shape(f"hill.{i + 1}", "Hill", material, (beside(rng, side, width, 60), GROUND_Y, z),
                            (width, height, width * 0.8)))
    clouds = []
    for i in range(16):
        x, y, z = rng.uniform(-120, 120), rng.uniform(35, 80), rng.uniform(120, 1200)
        size = rng.uniform(12, 24)
        puffs = [shape(f"puff.{k + 1}", "Cloud", f"{MATERIALS}/background.meadow.cloud", (dx, dy, 0),
                       (s, s * 0.6, s * 0.8))
                 for k, (dx, dy, s) in enumerate([(0, 0, 1.0), (0.55, -0.1, 0.7), (-0.55, -0.12, 0.75)])]
        clouds.append({"name": f"cloud.{i + 1}", "position": [round(x, 2), round(y, 2), round(z, 2)],
                       "scale": [round(size, 2)] * 3, "children": puffs})
    pieces.append({"name": "clouds", "components": [{"type": "Tavrin.Entities.Node"}], "children": clouds})
    return {"name": "background.meadow",
            "components": [{"type": NS + "BackgroundCartoon", "values": {"flyingObjectsContainer": "clouds"}}],
            "children": pieces}


def canyon(rng):
    pieces = [ground_piece()]
    for i, (side, z) in enumerate(scatter(rng, 26, 200, 1300)):
        if i % 4 == 3:
            width, height, material = rng.uniform(16, 28), rng.uniform(130, 180), "background.canyon.butte"
        else:
            width, height = rng.uniform(60, 130), rng.uniform(100, 140)
            material = "background.canyon.mesa" + (".dark" if i % 2 else "")
        pieces.append(shape(f"mesa.{i + 1}", "Mesa", f"{MATERIALS}/{material}",
                            (beside(rng, side, width, 30), GROUND_Y, z),
                            (width, height, width * rng.uniform(0.7, 1.0)), turn=(0, rng.uniform(0, 360), 0)))
    return {"name": "background.canyon", "components": [{"type": NS + "Background"}], "children": pieces}


def glacier(rng):
    pieces = [ground_piece()]
    for i, (side, z) in enumerate(scatter(rng, 26, 200, 1300)):
        width, height = rng.uniform(70, 140), rng.uniform(140, 210)
        cap = shape("snow", "Peak", f"{MATERIALS}/background.glacier.snow", (0, 0.6, 0), (0.44, 0.4, 0.44))
        material = "background.glacier.rock" if i % 3 else "background.glacier.ice"
        pieces.append(shape(f"peak.{i + 1}", "Peak", f"{MATERIALS}/{material}",
                            (beside(rng, side, width, 30), GROUND_Y, z), (width, height, width),
                            turn=(0, rng.uniform(0, 60), 0), children=[cap]))
    return {"name": "background.glacier", "components": [{"type": NS + "Background"}], "children": pieces}


def environment():
    sun = {"name": "sun", "rotation": [50, -30, 0],
           "components": [{"type": "engine.render.Light",
                           "values": {"type": 0, "color": [1.0, 0.96, 0.88, 1], "intensity": 0.85}},
                          {"type": NS + "DirectionalLight"}]}
    return {"name": "environment",
            "components": [{"type": NS + "Entity"},
                           {"type": NS + "SceneFog", "values": {"fog": True, "fogStartDistance": FOG_START,
                                                                "fogEndDistance": FOG_END}}],
            "children": [sun]}


# ---- Output --------------------------------------------------------------------------------------

def material(colour, texture_path=None, tiles=1):
    properties = {"_BaseColor": list(colour), "_BendEnabled": 1}
    if texture_path:
        properties["_BaseMap"] = texture_path
        properties["_BaseMap_ST"] = [tiles, tiles, 0, 0]
    return {"shader": "Tavrin/Lit", "properties": properties}


def outputs():
    """Resource file → text or bytes."""
    files = {f"{MESHES}.mesh": meshes()}
    for name, colour in COLOURS.items():
        files[f"{MATERIALS}/{name}.mat"] = material(colour)
    files[f"{GROUND_MATERIAL}.mat"] = material((1, 1, 1, 1), f"{TEXTURES}/meadow", GROUND_TILES)
    for location in TEXTURE_COLOURS:
        files[f"{TEXTURES}/{location}.png"] = texture(location)
    for location, build in (("meadow", meadow), ("canyon", canyon), ("glacier", glacier)):
        files[f"Prefabs/Backgrounds/{location}.prefab"] = build(random.Random(location))
    files["Prefabs/Misc/environment.prefab"] = environment()
    return {path: content if isinstance(content, bytes) else
            (json.dumps(content, indent=1 if path.endswith(".mesh") else 2) + "\n").encode()
            for path, content in files.items()}


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
