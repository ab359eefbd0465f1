#!/usr/bin/env python3
"""Writes the game's tuning, audio and camera settings and the level pack under assets/.

Run from anywhere: tools/levels/make_levels.py (add --check to change nothing and fail when a file
would change). The output is deterministic; edit the tables below and run again rather than editing
the JSON by hand.
"""
import argparse
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
NS = "Tavrin.Application.Settings."

# Block assets by resource path; the block data itself comes from the block tools.
START_BLOCK = {"Glider": "Data/Blocks/Start/start.glider",
               "Parachute": "Data/Blocks/Start/start.parachute",
               "None": "Data/Blocks/Start/start.run"}
TRACK_BLOCKS = ["Data/Blocks/Track/hills", "Data/Blocks/Track/ramps", "Data/Blocks/Track/rings",
                "Data/Blocks/Track/canyon", "Data/Blocks/Track/bridge", "Data/Blocks/Track/drums"]
# Obstacles between the plain stretches: crates and heavy crates, glass, mines, balloons with barrels.
TRACK_BLOCKS += ["Data/Blocks/Track/crates", "Data/Blocks/Track/windows", "Data/Blocks/Track/mines",
                 "Data/Blocks/Track/balloons"]
# A guide into the lane of a boost pad, for the racer who keeps low.
LANE_BLOCK = "Data/Blocks/Track/lane"
KEY_BLOCK = "Data/Blocks/Track/key"  # holds the level's one key
# A glider in a bubble, for the levels that start without one.
BUBBLE_BLOCK = "Data/Blocks/Track/bubble"
# A jump over a gap in slow motion, for racers that fly.
GAP_BLOCK = "Data/Blocks/Track/gap"
BLOCK_LENGTH = 100.0  # units of track per block

# (folder, colours (sky, equator, ground, fog), levels: (start vehicle, notice, distance, unlock)).
LOCATIONS = [
    ("Meadow", ((0.55, 0.78, 1.0, 1), (0.80, 0.88, 0.85, 1), (0.35, 0.45, 0.25, 1), (0.72, 0.86, 1.0, 1)),
     [("Glider", "Glider", 600, False), ("Glider", "Glider", 700, False), ("None", "None", 700, False),
      ("Glider", "Parachute", 800, False), ("Parachute", "Glider", 900, True)]),
    ("Canyon", ((0.95, 0.70, 0.45, 1), (0.90, 0.62, 0.40, 1), (0.45, 0.25, 0.15, 1), (0.96, 0.74, 0.52, 1)),
     [("Glider", "Glider", 900, False), ("Parachute", "Parachute", 1000, False), ("None", "Glider", 1000, False),
      ("Glider", "None", 1100, False), ("Glider", "Glider", 1200, False)]),
    ("Glacier", ((0.70, 0.85, 1.0, 1), (0.85, 0.92, 0.98, 1), (0.60, 0.70, 0.80, 1), (0.86, 0.93, 1.0, 1)),
     [("Parachute", "Glider", 1200, False), ("Glider", "Glider", 1300, False), ("None", "Parachute", 1300, False),
      ("Glider", "Glider", 1400, False), ("Glider", "Glider", 1600, False)]),
]


CHECK = False  # --check: compare instead of writing
STALE = []


def write(path, record):
    full = os.path.join(ROOT, path + ".json")
    text = json.dumps(record, indent=2) + "\n"
    if CHECK:
        try:
            with open(full) as existing:
                if existing.read() == text:
                    return
        except OSError:
            pass
        STALE.append(path)
        return
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as out:
        out.write(text)


def sound(clip, volume=1.0, **extra):
    ref = {"clip": clip, "chance": 1.0, "volume": volume, "pitch": 1.0, "delay": 0.0, "spatial": False,
           "randomPitch": False, "minRandomPitch": 0.0, "maxRandomPitch": 0.0, "output": None}
    ref.update(extra)
    return ref


def varied(clip, volume=1.0):
    return sound(clip, volume, randomPitch=True, minRandomPitch=0.9, maxRandomPitch=1.1)


def speed(max_value, min_value, acceleration, deacceleration):
    return {"defaultMaxValue": max_value, "defaultMinValue": min_value, "acceleration": acceleration,
            "deacceleration": deacceleration}


def mechanic(gravity, up_power, default_speed, max_fall, max_up):
    return {"characterGravity": gravity, "characterUpPower": up_power, "characterDefaultSpeed": default_speed,
            "characterMaxFallSpeed": max_fall, "characterMaxUpSpeed": max_up}


def application():
    return {
        "type": NS + "Application",
        "isReleaseFeaturesEnabled": False,
        "rateLevel": 4,
        "cameraSettingsType": 1,
        "additionalBotsCount": 6,
        "lastBotSpawnDistanceBeforeFinish": 250.0,
        "botSpeedModification": 0.96,
        "botSpawnDistance": 60.0,
        "startBotCount": 4,
        # Gravity is the vertical speed lost per second while nobody holds: a released glider
        # turns from its best climb to its steepest dive in about a second, a jump on foot clears
        # a 4-unit step, a parachute sinks gently, and the jetpack's lift carries it over the
        # first drums before it comes down.
        "gliderSettings": mechanic(24.0, 24.0, 22.0, 12.0, 9.0),
        "driverSettings": mechanic(25.0, 0.0, 16.0, 30.0, 12.0),
        "parachuteSettings": mechanic(6.0, 10.0, 14.0, 5.0, 4.0),
        "finishSettings": mechanic(12.0, 18.0, 30.0, 10.0, 10.0),
        "jetpackStartVelocity": [0.0, 12.0, 32.0],
        "driverSkinIndex": 0,
        "controlType": "Hold2Fly",
        "isExplosionsDeadly": True,
        "isObstaclesDeadly": True,
        "baseSpeedMod": speed(1.0, 1.0, 0.0, 0.0),
        "boostSpeedMod": speed(1.6, 1.0, 4.0, 0.8),
        "rideSpeedMod": speed(1.0, 0.85, 0.5, 0.5),
        "fallSpeedModGame": speed(1.25, 1.0, 0.4, 1.0),
        "fallSpeedModFinish": speed(1.5, 1.0, 0.6, 1.0),
        "controlSpeedMod": speed(1.1, 1.0, 0.5, 0.5),
        "stuckSpeedMod": speed(1.0, 0.2, 2.0, 3.0),
        "isLocationNotificationEnabled": True,
        "levelPackIndex": 1,
        "isCoinsMagnetEnabled": True,
        "isFreeUnlockEnabled": True,
        "isUnlockPresentationEnabled": True,
        "gliderUnlockProgressPerFinish": 0.25,
        "jetpackUnlockProgressPerFinish": 0.2,
        "isUpgradesEnabled": True,
        "isFreeUpgradesEnabled": True,
        "upgradesAvailableAfterLevel": 3,
        "succeedFinishCurrencyButtonEvery": 3.0,
        "isTutorialEnabled": True,
        "jetpackEnterTime": 1.2,
        "explosionLoseTime": 1.5,
        "isRocketEnabled": True,
        "rocketCooldown": 6.0,
        "rocketAvailableAfterLevel": 2,
        "jetpackFogStart": 40.0,
        "jetpackFogEnd": 260.0,
        "jetpackCurvaturePower": 0.0015,
        "isFinishFogEnabled": True,
        "isFinishCurvatureEnabled": True,
    }


def character_sounds():
    return {"boosted": varied("Audio/boost"), "losed": sound("Audio/explosion", 0.8),
            "runStarted": varied("Audio/jump"), "runFinished": varied("Audio/whoosh", 0.7),
            "flyStarted": varied("Audio/whoosh"), "flyFinished": varied("Audio/jump", 0.7),
            "runTexture": sound("Audio/run_loop", 0.5), "flyActiveTexture": sound("Audio/fly_loop", 0.6),
            "flyNormalTexture": sound("Audio/fly_loop", 0.35), "bigSpeedTexture": sound("Audio/speed_loop", 0.5)}


def audio():
    write("Settings/settings.music", {"type": NS + "Music", "music": sound("Audio/theme_meadow", 0.7, output="Main/Music"),
                                      "lowPassInGame": 22000.0, "lowPassInMenu": 1200.0, "lowPassChangeTime": 0.6})
    bot = character_sounds()
    for key in bot:
        bot[key] = dict(bot[key], spatial=True, volume=round(bot[key]["volume"] * 0.6, 3))
    write("Settings/settings.sound", {
        "type": NS + "Sound",
        "levelStarted": sound("Audio/whoosh"), "levelSucceed": sound("Audio/key"), "levelFailed": sound("Audio/glass"),
        "playerOnGliderSounds": character_sounds(), "playerOnDriverSounds": character_sounds(),
        "playerOnParachuteSounds": character_sounds(), "botOnGliderSounds": bot,
        "coinCollected": varied("Audio/coin", 0.8),
        "aerostatBlow": [varied("Audio/explosion", 0.7)], "barrelBlow": [varied("Audio/explosion")],
        "mineBlow": [varied("Audio/explosion"), varied("Audio/drum", 0.6)],
        "rocketLaunched": varied("Audio/rocket"), "rocketExploded": varied("Audio/explosion"),
        "buttonClicked": sound("Audio/click"), "buttonFailed": sound("Audio/glass", 0.6),
        "settingsShowed": sound("Audio/click", 0.8), "settingsHidden": sound("Audio/click", 0.6),
        "toggleEnabled": sound("Audio/click"), "toggleDisabled": sound("Audio/click", 0.7),
        "windTexture": sound("Audio/wind_loop", 0.4), "minMusicPitch": 0.6})


def pose(position, rotation, time):
    return {"position": position, "rotation": rotation, "transitionTime": time}


def camera():
    write("CustomSettings/settings.camera.1", {
        "type": NS + "Camera",
        # Behind and above the racer, tipped down just enough that the racer sits in the lower
        # third of a portrait screen and the track runs up to the middle of it.
        "menu": pose([0.0, 2.5, -7.0], [6.0, 0.0, 0.0], 0.8),
        "gameGlider": pose([0.0, 4.0, -9.0], [8.0, 0.0, 0.0], 0.8),
        "gameParachute": pose([0.0, 5.0, -8.0], [14.0, 0.0, 0.0], 0.8),
        "gameDriver": pose([0.0, 3.0, -7.0], [6.0, 0.0, 0.0], 0.6),
        # The finish flight stands further back so the landing drums below and ahead stay in view.
        "jetpackPrepare": pose([2.5, 2.0, -6.0], [8.0, -18.0, 0.0], 1.0),
        "jetpackFly": pose([0.0, 5.0, -12.0], [9.0, 0.0, 0.0], 1.2),
        "loseGlider": pose([0.0, 6.0, -10.0], [30.0, 0.0, 0.0], 1.0),
        "loseDriver": pose([0.0, 4.0, -7.0], [25.0, 0.0, 0.0], 1.0),
        # The landing from close behind and a little to one side, the racer on its drum and the
        # drum's number over it: the move there from the flight's pose never crosses the racer.
        "finish": pose([1.5, 6.0, -9.0], [24.0, -8.0, 0.0], 1.5)})


def blocks(vehicle, distance, seed, tutorial=False):
    count = int(distance // BLOCK_LENGTH)
    track = [TRACK_BLOCKS[(seed + i * 3 + i // 2) % len(TRACK_BLOCKS)] for i in range(count - 1)]
    # One key per level, halfway along, in place of a track block.
    track[len(track) // 2] = KEY_BLOCK
    if tutorial:
        return [START_BLOCK[vehicle]] + track
    # The gap is for racers that fly (the bots keep their start vehicle): a third along from a
    # glider start, and just after the bubble that gives the glider two thirds along from a
    # parachute start. Never last: its slow motion ends past the gap, where the finish would be.
    # The boost lane comes three quarters along a glider level, a quarter along a parachute one.
    if vehicle == "Glider":
        if seed > 1:  # the first level keeps to the plain track
            track[len(track) // 3] = GAP_BLOCK
            track[len(track) * 3 // 4] = LANE_BLOCK
    else:
        if vehicle == "Parachute":
            track[len(track) // 4] = LANE_BLOCK
        bubble = min(len(track) * 2 // 3, len(track) - 3)
        if bubble == len(track) // 2:
            track[bubble - 1] = KEY_BLOCK
        track[bubble] = BUBBLE_BLOCK
        # A new glider gets a clear stretch to find its height before the next obstacles.
        track[bubble + 1] = GAP_BLOCK if vehicle == "Parachute" else LANE_BLOCK
    return [START_BLOCK[vehicle]] + track


def block_length(path):
    """How far a stored block moves the track on: its length plus any shift of its generation marker."""
    with open(os.path.join(ROOT, path + ".json")) as stored:
        block = json.load(stored)
    shift = sum(component["values"]["position"][2] for element in block["maskElementsData"]
                for component in element["componentsInfo"] if component["componentName"] == "CustomBlockGeneration")
    return block["size"][2] + shift


def level_length(data):
    """The race ends where the level's blocks end, so the ceiling and the fall test hold up to the line."""
    return float(sum(block_length(path) for path in data))


def levels():
    pack_locations = []
    number = 0
    for position, (folder, colours, entries) in enumerate(LOCATIONS):
        base = "Locations/" + folder + "/"
        sky, equator, ground, fog = colours
        write(base + "scheme", {"type": NS + "Scheme", "ambientSkyColor": list(sky),
                                "ambientEquatorColor": list(equator), "ambientGroundColor": list(ground),
                                "fogColor": list(fog)})
        write(base + "location.settings", {
            "type": NS + "LocationSettings", "background": "Prefabs/Backgrounds/" + folder.lower(),
            "texture": "Textures/Environment/" + folder.lower(), "scheme": base + "scheme",
            "icon": "Sprites/Locations/" + folder.lower(), "theme": sound("Audio/theme_" + folder.lower(), 0.7, output="Main/Music"),
            "jetpackBlocksFolder": folder})
        level_paths = []
        for vehicle, notice, distance, unlock in entries:
            number += 1
            path = base + "Levels/level.{:02}".format(number)
            level_paths.append(path)
            data = blocks(vehicle, distance, number)
            write(path, {"type": NS + "Level", "data": data,
                         "startVehicle": vehicle, "locationsNotificationType": notice, "isUnlockNeeded": unlock,
                         "distance": level_length(data), "indexes": [number], "locations": [base + "location"]})
        write(base + "location.levels", {"type": NS + "LocationLevels", "levels": level_paths})
        write(base + "location", {"type": NS + "Location", "indexes": [position],
                                  "settings": base + "location.settings", "levels": base + "location.levels"})
        pack_locations.append(base + "location")
    first = "Locations/" + LOCATIONS[0][0] + "/location"
    tutorial = blocks("Glider", 500, 0, tutorial=True)
    write("Locations/Tutorial/level.tutorial", {
        "type": NS + "Level", "data": tutorial, "startVehicle": "Glider",
        "locationsNotificationType": "Glider", "isUnlockNeeded": False, "distance": level_length(tutorial),
        "indexes": [1], "locations": [first]})
    write("Locations/LevelPacks/pack.001", {"type": NS + "LocationsPack", "locations": pack_locations,
                                            "tutorial": "Locations/Tutorial/level.tutorial"})


def main():
    global CHECK
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="fail when a file would change")
    CHECK = parser.parse_args().check
    write("Settings/settings.application", application())
    audio()
    camera()
    levels()
    if STALE:
        print("out of date (run tools/levels/make_levels.py): " + ", ".join(STALE), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
