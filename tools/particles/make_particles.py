#!/usr/bin/env python3
"""Writes the pooled particle effects and the small clips of the race under assets/.

Run from anywhere: tools/particles/make_particles.py (add --check to fail when a file would
change). The output is deterministic: edit the tables below and run again rather than editing the
files by hand. It writes:
  Prefabs/Particles/<effect>.prefab   one object template per particle kind (each kind gets its
                                      own pool from its template)
  Prefabs/Particles/currency.flight.prefab  the coin flight to the currency counter (canvas units)
  Materials/Particles/particle.mat    the material their quads are drawn with: a round, soft dot
  Textures/Particles/soft_dot.png     that dot, white, its alpha falling off towards the rim
  Materials/Particles/paper.mat       flat quads, for confetti and torn pieces
  Animations/Particles/plane.loop.anim  the loop a decorative plane flies
  Animations/Finish/flag.raise.anim     the new-record flag going up its pole

Effects are a few quads each, in the game's palette: gold coins, cyan keys, orange boosts,
orange fire with grey smoke. Every system draws from its own fixed seed, so effects never take
numbers from the race's random stream.
"""
import pathlib
import sys

TOOLS = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOOLS))
sys.path.insert(0, str(TOOLS / "ui" / "kit"))
import content_files  # noqa: E402
from make_kit import write_png  # noqa: E402

NS = "Tavrin.Application.Entities."

# The palette (r, g, b, a).
GOLD = (1.0, 0.84, 0.25, 1)
PALE_GOLD = (1.0, 0.95, 0.6, 1)
CYAN = (0.55, 0.9, 1.0, 1)
WHITE = (1.0, 1.0, 1.0, 1)
ORANGE = (1.0, 0.5, 0.2, 1)
FLAME = (1.0, 0.72, 0.25, 1)
SMOKE = (0.5, 0.5, 0.52, 0.8)
DARK_SMOKE = (0.3, 0.3, 0.32, 0.8)
GREEN = (0.55, 0.85, 0.65, 1)
ROPE = (0.62, 0.45, 0.28, 1)
BUBBLE = (0.75, 0.92, 1.0, 0.7)
RED = (0.95, 0.3, 0.3, 1)
PINK = (0.98, 0.55, 0.75, 1)
BROWN = (0.6, 0.4, 0.25, 1)
SLATE = (0.55, 0.6, 0.75, 1)
YELLOW = (1.0, 0.88, 0.3, 1)

FADE = (1, 1, 1, 0)  # end colour multiplier: fade out


def system(seed, duration=1.0, looping=False, lifetime=(0.5, 0.8), speed=(2, 4), size=(0.3, 0.5),
           colours=(WHITE,), burst=0, rate=0.0, per_distance=0.0, shape="Sphere", radius=0.5,
           cone=25.0, box=(1, 1, 1), gravity=0.0, drag=0.0, world=False, end_size=1.0, spin=(0.0, 0.0),
           most=64, on_awake=False, material=None):
    """One particle system's values: a burst of `burst` at the start and/or `rate` per second."""
    settings = {
        "duration": duration, "looping": looping, "startLifetime": list(lifetime),
        "startSpeed": list(speed), "startSize": list(size), "angularVelocity": list(spin),
        "startColor": [list(c) for c in colours], "gravityModifier": gravity, "drag": drag,
        "simulationSpace": "World" if world else "Local", "playOnAwake": on_awake,
        "maxParticles": most, "rateOverTime": rate, "rateOverDistance": per_distance,
        "bursts": [{"time": 0, "count": burst}] if burst else [], "shape": shape, "radius": radius,
        "coneAngle": cone, "boxSize": list(box), "endSizeMultiplier": end_size, "endColorMultiplier": list(FADE),
    }
    return [{"type": "engine.fx.ParticleSystem",
             "values": {"useAutoRandomSeed": False, "randomSeed": seed, "settings": settings}},
            {"type": "engine.render.ParticleSystemRenderer", "values": {"sharedMaterialPath": material or MATERIAL}}]


def child(name, components, position=(0, 0, 0), rotation=(0, 0, 0), children=(), scale=(1, 1, 1)):
    node = {"name": name, "position": list(position), "rotation": list(rotation), "scale": list(scale),
            "components": components}
    if children:
        node["children"] = list(children)
    return node


def burst(seed, colours, count=16, speed=(3, 6), size=(0.3, 0.5), **more):
    return system(seed, colours=colours, burst=count, speed=speed, size=size, **more)


def explosion(seed, fire, smoke=SMOKE, size=1.0):
    """An orange flash with grey smoke rising after it."""
    flash = burst(seed, fire, count=24, speed=(4 * size, 9 * size), size=(0.5 * size, 0.9 * size),
                  lifetime=(0.3, 0.6), drag=2.0, end_size=0.4)
    cloud = system(seed + 1, colours=(smoke,), burst=12, speed=(1 * size, 2.5 * size), lifetime=(1.0, 1.8),
                   size=(0.7 * size, 1.3 * size), gravity=-0.05, drag=1.0, end_size=1.8)
    return flash, [child("smoke", cloud)]


def confetti(seed, colours, count=40):
    """Paper pieces of the given colours, falling and turning."""
    return burst(seed, colours, count=count, speed=(5, 10), size=(0.2, 0.35), lifetime=(1.2, 2.0),
                 gravity=0.4, drag=1.5, spin=(-360, 360), material=PAPER)


def trail(seed, fire, smoke, size=1.0):
    """Fire behind a moving object: puffs left in the world as it goes."""
    flame = system(seed, duration=1.0, looping=True, colours=fire, rate=20, per_distance=2.0, world=True,
                   lifetime=(0.3, 0.5), speed=(0.2, 0.6), size=(0.35 * size, 0.6 * size), radius=0.3,
                   end_size=0.3)
    puff = system(seed + 1, duration=1.0, looping=True, colours=(smoke,), rate=8, per_distance=0.8,
                  world=True, lifetime=(0.8, 1.4), speed=(0.3, 0.8), size=(0.45 * size, 0.8 * size),
                  radius=0.3, gravity=-0.05, end_size=2.0)
    return flame, [child("smoke", puff)]


# The kinds: class name -> (template file name, root components, children).
def effects():
    kinds = {}

    def kind(cls, name, components, children=()):
        kinds[cls] = (name, components, list(children))

    kind("ParticlesCoinPickup", "coin.pickup",
         burst(11, (GOLD, PALE_GOLD), count=14, speed=(2, 5), size=(0.25, 0.45), lifetime=(0.3, 0.6),
               drag=2.0, end_size=0.2))
    kind("ParticlesKeyIdle", "key.idle",
         system(12, duration=2.0, looping=True, colours=(CYAN, WHITE), rate=6, speed=(0.1, 0.3),
                size=(0.2, 0.35), lifetime=(0.8, 1.4), radius=0.6, gravity=-0.1, end_size=0.3))
    kind("ParticlesKeyPickup", "key.pickup",
         burst(13, (CYAN, WHITE), count=24, speed=(3, 7), size=(0.3, 0.5), lifetime=(0.4, 0.8), drag=2.0,
               end_size=0.2))
    kind("ParticlesBoostAir", "boost.air",
         burst(14, (ORANGE, FLAME), count=30, speed=(6, 9), size=(0.4, 0.6), lifetime=(0.3, 0.5),
               shape="Sphere", radius=4.0, drag=3.0, end_size=0.3))
    kind("ParticlesBoostGround", "boost.ground",
         burst(15, (ORANGE, FLAME), count=24, speed=(0.5, 1.5), size=(0.3, 0.5), lifetime=(0.4, 0.7),
               shape="Box", box=(8, 0.2, 4), gravity=-0.6, end_size=0.3))
    kind("ParticlesDrum", "drum",
         system(16, duration=1.0, looping=True, colours=(GREEN, GOLD), rate=10, speed=(0.2, 0.6),
                size=(0.25, 0.4), lifetime=(0.8, 1.2), radius=1.5, gravity=-0.25, end_size=0.3))
    kind("ParticlesVehicleBubble", "vehicle.bubble",
         burst(17, (BUBBLE, WHITE), count=20, speed=(2, 4), size=(0.3, 0.6), lifetime=(0.3, 0.6),
               radius=1.5, drag=2.0, end_size=1.6))
    flame, smoke = trail(18, (ORANGE, FLAME), SMOKE)
    kind("ParticlesFireTrail", "fire.trail", flame, smoke)
    # A wreck's trail, about the racer's size: the camera follows it from behind.
    flame, smoke = trail(20, (ORANGE, RED), DARK_SMOKE, size=1.1)
    kind("ParticlesDeathFireTrail", "death.fire.trail", flame, smoke)
    for cls, name, seed, fire, size in (
            ("ParticlesMineExplosion", "mine.explosion", 30, (ORANGE, FLAME), 1.0),
            ("ParticlesBarrelExplosion", "barrel.explosion", 32, (ORANGE, RED), 1.2),
            ("ParticlesAerostatExplosion", "aerostat.explosion", 34, (ORANGE, FLAME), 1.5),
            ("ParticlesCartoonAerostatExplosion", "cartoon.aerostat.explosion", 36, (PINK, YELLOW), 1.5)):
        flash, cloud = explosion(seed, fire, size=size)
        kind(cls, name, flash, cloud)
    kind("ParticlesCrackerExplosion", "cracker.explosion", confetti(40, (PINK, YELLOW)),
         [child("sparks", burst(41, (CYAN, WHITE), count=16, speed=(4, 8), size=(0.2, 0.3),
                               lifetime=(0.3, 0.5), drag=2.0))])
    for cls, name, seed, colour in (
            ("ParticlesInflatableBearExplosion", "inflatable.bear.explosion", 42, BROWN),
            ("ParticlesInflatableDogExplosion", "inflatable.dog.explosion", 44, SLATE),
            ("ParticlesInflatableGiraffeExplosion", "inflatable.giraffe.explosion", 46, YELLOW)):
        kind(cls, name, confetti(seed, (colour, WHITE)),
             [child("puff", system(seed + 1, colours=(WHITE,), burst=8, speed=(1, 2), size=(1.0, 1.6),
                                   lifetime=(0.4, 0.7), end_size=1.8))])
    kind("ParticlesRopePieces", "rope.pieces",
         burst(50, (ROPE,), count=12, speed=(2, 5), size=(0.15, 0.3), lifetime=(1.0, 1.6), gravity=1.0,
               spin=(-180, 180), material=PAPER))
    kind("AsianAerostatParticles", "asian.aerostat",
         system(52, duration=2.0, looping=True, colours=(RED, GOLD), rate=5, speed=(0.4, 1.0),
                size=(0.3, 0.5), lifetime=(1.0, 1.6), gravity=-0.1, end_size=0.3))
    # A light glows from the moment it is placed: blocks lay it from its pool as it is.
    kind("AsianLight", "asian.light",
         system(54, duration=2.0, looping=True, colours=((1.0, 0.8, 0.45, 0.6),), burst=2, rate=3, speed=(0, 0.2),
                size=(1.2, 1.6), lifetime=(0.8, 1.2), radius=0.2, end_size=1.3, on_awake=True))
    kind("ParticlesCartoonPropellerRotationEffect", "cartoon.propeller",
         system(56, duration=1.0, looping=True, colours=((1, 1, 1, 0.6),), rate=16, speed=(0.5, 1.0),
                size=(0.2, 0.3), lifetime=(0.2, 0.3), shape="Sphere", radius=1.0, spin=(720, 720)))
    # A small plane flying one loop on a pivot, its smoke left behind in the world as a ring.
    plane_smoke = system(58, duration=1.0, looping=True, colours=(WHITE,), rate=20, per_distance=1.0,
                         world=True, lifetime=(1.5, 2.0), speed=(0, 0.2), size=(1.5, 2.0), radius=0.1,
                         end_size=2.0, most=128)
    plane = child("plane", [{"type": "engine.render.MeshFilter",
                             "values": {"sharedMeshPath": "Models/Blocks/shapes%Cube"}},
                            {"type": "engine.render.MeshRenderer",
                             "values": {"sharedMaterialPath": "Materials/Blocks/record_pole"}}] + plane_smoke,
                  position=(0, -8, 0), scale=(3, 0.4, 1.5))
    pivot = child("pivot", [{"type": "engine.fx.Animation",
                             "values": {"clipPath": PLANE_LOOP, "playAutomatically": True}}], children=[plane])
    kind("ParticlesPlanesWithLoops", "planes.loops",
         system(60, colours=(WHITE,), burst=6, speed=(0.5, 1), size=(0.4, 0.6), lifetime=(0.3, 0.5)), [pivot])
    return kinds


# The quads' materials: vertex colours over the soft dot, or over nothing for paper (a renderer's
# record without a material would leave it with none).
MATERIAL = "Materials/Particles/particle"
PAPER = "Materials/Particles/paper"
DOT = "Textures/Particles/soft_dot"
DOT_SIZE = 64


def soft_dot():
    """White, with an alpha that is full at the centre and eases to nothing at the rim, so a puff
    reads as a round blob rather than a tile; the outermost pixels stay clear for the filtering."""
    rows = []
    half = DOT_SIZE / 2
    for y in range(DOT_SIZE):
        row = bytearray()
        for x in range(DOT_SIZE):
            r = min(1.0, ((x + 0.5 - half) ** 2 + (y + 0.5 - half) ** 2) ** 0.5 / (half - 1))
            alpha = (1 - r * r) ** 1.5
            row += bytes((255, 255, 255, round(255 * alpha)))
        rows.append(bytes(row))
    return write_png(DOT_SIZE, DOT_SIZE, rows)

PLANE_LOOP = "Animations/Particles/plane.loop"
FLAG_RAISE = "Animations/Finish/flag.raise"

CLIPS = {
    # One full loop about z (a ring facing the race) in the effect's 2 s of life.
    PLANE_LOOP: {"name": "Plane.Loop", "length": 2.0, "wrapMode": "Loop",
                 "curves": [{"path": "", "property": "RotationZ", "keys": [[0, 0], [2, 360]]}]},
    # The cloth runs up the pole and the flag springs to full height (names of the stage block's
    # flag pieces).
    FLAG_RAISE: {"name": "Finish.Flag.Raise", "length": 0.8, "wrapMode": "Once",
                 "curves": [{"path": "cloth", "property": "PositionY", "keys": [[0, 0.8], [0.8, 3.4]]},
                            {"path": "", "property": "ScaleY", "keys": [[0, 0.2], [0.25, 1.1], [0.4, 1]]}]},
}


def template(cls, name, components, children):
    node = {"name": "particles." + name, "layer": "Default",
            "components": [{"type": NS + cls}] + components}
    if children:
        node["children"] = children
    return node


def currency_flight():
    """Coins trailing behind the flight, and a flash where they reach the counter (canvas pixels)."""
    move = system(70, duration=1.0, looping=True, colours=(GOLD, PALE_GOLD), rate=40, world=True,
                  lifetime=(0.2, 0.35), speed=(10, 30), size=(14, 22), radius=6, end_size=0.4)
    stop = burst(71, (GOLD, WHITE), count=16, speed=(80, 160), size=(12, 20), lifetime=(0.2, 0.4),
                 radius=4, drag=3.0, end_size=0.2)
    return {"name": "currency.flight", "layer": "UI",
            "components": [{"type": NS + "ParticlesCurrency"}],
            "children": [child("move", move), child("stop", stop)]}


def outputs():
    files = {}
    for cls, (name, components, children) in effects().items():
        files["Prefabs/Particles/" + name + ".prefab"] = template(cls, name, components, children)
    files["Prefabs/Particles/currency.flight.prefab"] = currency_flight()
    files[MATERIAL + ".mat"] = {"shader": "Tavrin/Sprite", "properties": {"_BaseMap": DOT}}
    files[DOT + ".png"] = soft_dot()
    files[PAPER + ".mat"] = {"shader": "Tavrin/Sprite", "properties": {}}
    for path, clip in CLIPS.items():
        files[path + ".anim"] = clip
    return files


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
