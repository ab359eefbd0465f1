"""The vehicles' animator controllers and clips, for tools/racers/make_racers.py.

Each vehicle's animator sits on the part's root and moves only its "body" child, so the part's own
collider and the racer's seat stay where physics put them. The parameters are the ones the parts
set every frame; the preview states are played by name from the menus.
"""

FOLDER = "Animations/Vehicles"
BODY = "body"


def clip(name, length, wrap, curves):
    return {"name": name, "length": length, "wrapMode": wrap, "curves": curves}


def rotation(*keys):
    """A rotation curve of the body: keys are (time, x, y, z) in degrees."""
    return {"path": BODY, "property": "Rotation", "keys": [list(k) for k in keys]}


def curve(prop, *keys):
    return {"path": BODY, "property": prop, "keys": [list(k) for k in keys]}


def bool_parameter(name):
    return {"name": name, "type": "Bool", "default": False}


def when(parameter, holds=True):
    return {"parameter": parameter} if holds else {"parameter": parameter, "mode": "IfNot"}


# The glider: level on the ground, a slow roll and bob in the air, the nose up while the player
# climbs, a quick wobble on a boost, level again at the finish.
GLIDER_CLIPS = {
    "Ground": clip("Glider.Ground", 0.25, "ClampForever", [rotation((0, 0, 0, 0)), curve("PositionY", (0, 0))]),
    "Glide": clip("Glider.Glide", 2.4, "Loop", [
        rotation((0, 0, 0, 0), (0.6, 0, 0, 3), (1.2, 0, 0, 0), (1.8, 0, 0, -3), (2.4, 0, 0, 0)),
        curve("PositionY", (0, 0), (1.2, 0.06), (2.4, 0))]),
    "Climb": clip("Glider.Climb", 0.6, "Loop", [
        rotation((0, -9, 0, 0), (0.3, -11, 0, 1.5), (0.6, -9, 0, 0)),
        curve("PositionY", (0, 0.04), (0.3, 0.08), (0.6, 0.04))]),
    "Boost": clip("Glider.Boost", 0.3, "Loop", [
        rotation((0, 4, 0, 0), (0.075, 4, 0, 6), (0.15, 4, 0, 0), (0.225, 4, 0, -6), (0.3, 4, 0, 0)),
        curve("ScaleZ", (0, 1), (0.15, 1.06), (0.3, 1))]),
    "Finished": clip("Glider.Finished", 0.4, "ClampForever", [rotation((0, 0, 0, 0)), curve("PositionY", (0, 0))]),
    "Glider_UI_Preview": clip("Glider.Preview", 4.0, "Loop", [
        rotation((0, -6, 0, 0), (1, -4, 0, 12), (2, -6, 0, 0), (3, -4, 0, -12), (4, -6, 0, 0)),
        curve("PositionY", (0, 0), (2, 0.12), (4, 0))]),
}


def glider_controller():
    finished = when("IsFinished")
    running = [when("IsFinished", False)]
    transitions = [
        {"to": "Finished", "duration": 0.3, "conditions": [finished]},
        {"to": "Boost", "duration": 0.1, "conditions": [when("IsBoosted")] + running},
        {"from": "Boost", "to": "Glide", "duration": 0.25, "conditions": [when("IsBoosted", False)] + running},
        {"to": "Ground", "duration": 0.2,
         "conditions": [when("IsGrounded"), when("IsBoosted", False)] + running},
        {"from": "Ground", "to": "Glide", "duration": 0.3, "conditions": [when("IsGrounded", False)] + running},
        {"from": "Glide", "to": "Climb", "duration": 0.25, "conditions": [when("IsControlled")]},
        {"from": "Climb", "to": "Glide", "duration": 0.35, "conditions": [when("IsControlled", False)]},
        {"from": "Finished", "to": "Ground", "duration": 0.2, "conditions": [when("IsFinished", False)]},
    ]
    return {"name": "Glider",
            "parameters": [bool_parameter(n) for n in ("IsGrounded", "IsControlled", "IsBoosted", "IsFinished")] +
                          [{"name": "SpeedModification", "type": "Float", "default": 1}],
            "states": [{"name": n, "clip": f"{FOLDER}/{c['name']}"} for n, c in GLIDER_CLIPS.items()],
            "defaultState": "Ground", "transitions": transitions}


# The parachute: the canopy fills while the player holds it open and spills half its air when let
# go; deployed in the previews, it sways.
CANOPY_OPEN = [curve("ScaleX", (0, 1)), curve("ScaleY", (0, 1)), curve("ScaleZ", (0, 1))]
PARACHUTE_CLIPS = {
    "Closed": clip("Parachute.Closed", 0.5, "ClampForever", [
        curve("ScaleX", (0, 1), (0.5, 0.7)), curve("ScaleY", (0, 1), (0.5, 1.25)),
        curve("ScaleZ", (0, 1), (0.5, 0.7))]),
    "Open": clip("Parachute.Open", 1.6, "Loop", CANOPY_OPEN[:1] + [
        curve("ScaleY", (0, 1), (0.8, 0.94), (1.6, 1)), CANOPY_OPEN[2],
        rotation((0, 0, 0, 0), (0.8, 0, 0, 2.5), (1.6, 0, 0, 0))]),
    "Deployed_UI_preview": clip("Parachute.Preview", 3.0, "Loop", CANOPY_OPEN + [
        rotation((0, 0, 0, -6), (1.5, 0, 0, 6), (3, 0, 0, -6))]),
}


def parachute_controller():
    return {"name": "Parachute", "parameters": [bool_parameter("IsControlled")],
            "states": [{"name": n, "clip": f"{FOLDER}/{c['name']}"} for n, c in PARACHUTE_CLIPS.items()],
            "defaultState": "Closed", "transitions": [
                {"from": "Closed", "to": "Open", "duration": 0.2, "conditions": [when("IsControlled")]},
                {"from": "Open", "to": "Closed", "duration": 0.3, "conditions": [when("IsControlled", False)]}]}


# The jetpack: still on the back until lit, a thrumming shake in the flight; in the previews it
# turns slowly and bobs.
JETPACK_CLIPS = {
    "Idle": clip("Jetpack.Idle", 0.25, "ClampForever", [rotation((0, 0, 0, 0)), curve("PositionY", (0, 0))]),
    "Fly": clip("Jetpack.Fly", 0.16, "Loop", [
        curve("PositionY", (0, 0), (0.04, 0.025), (0.08, 0), (0.12, -0.02), (0.16, 0)),
        rotation((0, 0, 0, 0), (0.08, 0, 0, 2), (0.16, 0, 0, 0))]),
    "Jetpack_UI_Preview": clip("Jetpack.Preview", 3.0, "Loop", [
        rotation((0, 0, -15, 0), (1.5, 0, 15, 0), (3, 0, -15, 0)),
        curve("PositionY", (0, 0), (1.5, 0.1), (3, 0))]),
}


def jetpack_controller():
    return {"name": "Jetpack", "parameters": [bool_parameter("IsStarted")],
            "states": [{"name": n, "clip": f"{FOLDER}/{c['name']}"} for n, c in JETPACK_CLIPS.items()],
            "defaultState": "Idle", "transitions": [
                {"from": "Idle", "to": "Fly", "duration": 0.1, "conditions": [when("IsStarted")]},
                {"from": "Fly", "to": "Idle", "duration": 0.2, "conditions": [when("IsStarted", False)]}]}


CONTROLLERS = {"Glider": glider_controller, "Parachute": parachute_controller, "JetPack": jetpack_controller}
CLIPS = {"Glider": GLIDER_CLIPS, "Parachute": PARACHUTE_CLIPS, "JetPack": JETPACK_CLIPS}


def controller_path(entity_class):
    return f"{FOLDER}/{CONTROLLERS[entity_class]()['name']}"


def outputs():
    files = {}
    for entity_class, controller in CONTROLLERS.items():
        files[f"{controller_path(entity_class)}.controller"] = controller()
        for c in CLIPS[entity_class].values():
            files[f"{FOLDER}/{c['name']}.anim"] = c
    return files
