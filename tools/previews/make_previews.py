#!/usr/bin/env python3
"""Writes the rig of the interface's 3D previews: one camera and a spinning parent per model kind.

    python3 tools/previews/make_previews.py            # writes into assets/
    python3 tools/previews/make_previews.py --check    # fails when a written file would change

The rig hangs far below the play area. Its camera sees only the "ModelsRenderer" layer, on which a
model sits just for its own render, and clears to transparent so the interface shows through
around the model. Every parent turns a degree a frame about its own upright axis; the skins'
placements move it and the model.
"""

import pathlib
import sys

TOOLS = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOOLS))
import content_files  # noqa: E402

RIG = "Prefabs/UI/Previews/RendererHelper.prefab"
KINDS = ("glider", "jetpack", "parachute", "chest", "driver")
RIG_POSITION = [0, -1000, 0]
CAMERA_DISTANCE = 5
# A parent's rest tilt towards the camera (Euler angles). A glider is flat: spun about an upright
# axis at eye level it turns edge-on twice a turn and reads as a stick, so it spins on a turntable
# leant back, which keeps the top of its wing in view the whole way round. A canopy leant on an
# upright turntable would show its undrawn inside half the turn; on a leant one it shows its top.
TILTS = {"glider": [-35, 0, 0], "parachute": [-25, 0, 0]}


def rig():
    camera = {
        "name": "camera",
        "position": [0, 0, -CAMERA_DISTANCE],
        "components": [
            {"type": "engine.render.Camera", "values": {
                "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 50,
                "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 0],
                "cullingMask": ["ModelsRenderer"]}},
        ],
    }
    parents = [{"name": kind, "rotation": TILTS.get(kind, [0, 0, 0]),
                "components": [{"type": "Tavrin.Application.Entities.RendererParent"}]} for kind in KINDS]
    return {
        "name": "RendererHelper",
        "position": RIG_POSITION,
        "components": [{"type": "Tavrin.Application.Entities.RendererHelper"}],
        "children": [camera] + parents,
    }


def outputs():
    return {RIG: rig()}


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
