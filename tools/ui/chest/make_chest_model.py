#!/usr/bin/env python3
"""Writes the chest room's 3D chest: its mesh, materials, the four clips it plays and its template.

    python3 tools/ui/chest/make_chest_model.py            # writes into assets/
    python3 tools/ui/chest/make_chest_model.py --check    # fails when a written file would change

The chest is a few boxes: a wooden body with gold bands and a lock plate on its front (-z, towards
the preview camera), and a lid hinged on the back top edge. The clips move the "model" node (the
whole chest) and "model/lid": a wobble at rest, a springy appearance, the lid flying open and a
short "no" shake for a tap without keys. The preview renderers place the chest by the template's
two locations: small in a room slot, larger for the prize on top.
"""

import pathlib
import sys

TOOLS = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(TOOLS))
sys.path.insert(0, str(TOOLS / "racers"))
import content_files  # noqa: E402
from make_racers import MeshBuilder, component  # noqa: E402

MESHES = "Models/UI/chest"
MATERIALS = "Materials/UI/Chest"
CLIPS = "Animations/Chest"
TEMPLATE = "Prefabs/UI/Chestroom/Chest.prefab"

MATERIAL_COLOURS = {
    "Chest.Wood": [0.62, 0.36, 0.18, 1],
    "Chest.Gold": [1.00, 0.80, 0.22, 1],
}

WIDTH, DEPTH = 1.2, 0.8
BODY_HEIGHT, LID_HEIGHT = 0.6, 0.32
BAND = 0.1  # width of a gold band
HINGE = (0, BODY_HEIGHT / 2, DEPTH / 2)  # the lid turns about the back top edge


def meshes():
    body = MeshBuilder("Chest.Body")
    body.box((WIDTH, BODY_HEIGHT, DEPTH))
    lid = MeshBuilder("Chest.Lid")
    # Modelled about the hinge, so the lid's node sits on the hinge and turns about x.
    lid.box((WIDTH, LID_HEIGHT, DEPTH), (0, LID_HEIGHT / 2, -DEPTH / 2))
    gold = MeshBuilder("Chest.Bands")
    for x in (-WIDTH / 2 + 0.18, WIDTH / 2 - 0.18):
        gold.box((BAND, BODY_HEIGHT + 0.02, DEPTH + 0.02), (x, 0, 0))
    gold.box((0.24, 0.26, 0.04), (0, BODY_HEIGHT / 2 - 0.08, -DEPTH / 2 - 0.02))  # the lock plate
    lid_gold = MeshBuilder("Chest.LidBands")
    for x in (-WIDTH / 2 + 0.18, WIDTH / 2 - 0.18):
        lid_gold.box((BAND, LID_HEIGHT + 0.02, DEPTH + 0.02), (x, LID_HEIGHT / 2, -DEPTH / 2))
    return [body.asset(), lid.asset(), gold.asset(), lid_gold.asset()]


def shape(name, mesh, material, position=(0, 0, 0)):
    return {"name": name, "position": list(position), "components": [
        component("engine.render.MeshFilter", {"sharedMeshPath": f"{MESHES}%{mesh}"}),
        component("engine.render.MeshRenderer", {"sharedMaterialPath": f"{MATERIALS}/{material}"})]}


def keys(*pairs):
    return [list(p) for p in pairs]


def scale_curves(path, pairs):
    return [{"path": path, "property": p, "keys": keys(*pairs)} for p in ("ScaleX", "ScaleY", "ScaleZ")]


# name: (length, wrap mode, curves)
CLIPS_TABLE = {
    # A wobble and a little lift of the lid, as if something inside moved.
    "Chest.Idle": (0.8, "Once", [
        {"path": "model", "property": "RotationZ", "keys": keys((0, 0), (0.15, 6), (0.3, -6), (0.45, 3), (0.6, 0))},
        {"path": "model/lid", "property": "RotationX", "keys": keys((0, 0), (0.2, -12), (0.4, 0), (0.55, -5),
                                                                    (0.7, 0))}]),
    # Grows from nothing past its size and settles.
    "Chest.Appear": (0.45, "Once", scale_curves("model", ((0, 0), (0.25, 1.15), (0.45, 1)))),
    # A hop, then the lid flies back and stays open.
    "Chest.Unlock": (0.7, "ClampForever", [
        {"path": "model", "property": "PositionY", "keys": keys((0, 0), (0.15, 0.2), (0.3, 0))},
        *scale_curves("model", ((0, 1), (0.12, 0.9), (0.3, 1.08), (0.45, 1))),
        {"path": "model/lid", "property": "RotationX", "keys": keys((0, 0), (0.25, 0), (0.5, 120), (0.7, 105))}]),
    # Shakes its head: no key, no opening.
    "Chest.NotUnlockable": (0.5, "Once", [
        {"path": "model", "property": "RotationY", "keys": keys((0, 0), (0.1, 12), (0.2, -12), (0.3, 8), (0.4, -5),
                                                                (0.5, 0))}]),
}


def clip(name, length, wrap, curves):
    return {"name": name, "length": length, "wrapMode": wrap, "curves": curves}


def location(position, rotation, scale):
    return {"position": list(position), "rotation": list(rotation), "scale": scale}


def template():
    return {"name": "Chest", "layer": "Default", "components": [
        # The legacy player holds the idle clip as its default and the others by name.
        component("engine.fx.Animation", {"clipPath": f"{CLIPS}/Chest.Idle", "playAutomatically": False}),
        component("Tavrin.Application.Entities.Chest", {
            "clips": [f"{CLIPS}/{name}" for name in CLIPS_TABLE],
            # In a slot: the whole chest, seen a little from above.
            "locationItem": location((0, -0.25, 0), (24, 0, 0), 1.45),
            # The prize and the finish button: closer, the lid filling the top.
            "locationTop": location((0, -0.35, 0), (35, 0, 0), 1.9)})],
        "children": [{"name": "model", "components": [component("Tavrin.Entities.Node")], "children": [
            shape("body", "Chest.Body", "Chest.Wood"),
            shape("bands", "Chest.Bands", "Chest.Gold"),
            {"name": "lid", "position": list(HINGE), "children": [
                shape("lid.wood", "Chest.Lid", "Chest.Wood"),
                shape("lid.bands", "Chest.LidBands", "Chest.Gold")]}]}]}


def outputs():
    files = {f"{MESHES}.mesh": {"meshes": meshes()}}
    for name, colour in MATERIAL_COLOURS.items():
        files[f"{MATERIALS}/{name}.mat"] = {"shader": "Tavrin/Lit", "properties": {"_BaseColor": colour}}
    for name, (length, wrap, curves) in CLIPS_TABLE.items():
        files[f"{CLIPS}/{name}.anim"] = clip(name, length, wrap, curves)
    files[TEMPLATE] = template()
    return files


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
