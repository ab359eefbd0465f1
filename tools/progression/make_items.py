#!/usr/bin/env python3
"""Writes the item groups under assets/Items and the looks of their skins: a template and a material
per glider, jetpack and parachute skin, and one mesh per rider skin.

    python3 tools/progression/make_items.py            # writes into assets/
    python3 tools/progression/make_items.py --check    # fails when a written file would change

Every first item of a progress group is the racers' own default template, so a new player looks as
before. Each skin names its store picture in the "UI/items" atlas; after a change here, run
tavrin-icon-tool (tools/icon_tool) to draw them again. The other skins differ in colour (vehicles) or silhouette (riders), which is all a preview
or a race needs to tell them apart; a rider skin's animated look is the rider tool's of its name. Output is deterministic.
"""

import importlib.util
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import content_files  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
ITEMS = "Items"
PREFABS = "Prefabs/Items"
MATERIALS = "Materials/Items"
RIDER_MESHES = "Models/Items/riders"
# The rider tool's skinned looks, one per rider skin under the same name.
ANIMATED_RIDER_MESHES = "Models/Characters/rider"
# The atlas of the skins' store pictures.
ICONS = "UI/items"

# The racers' tool owns the base shapes; the skins reuse its meshes and its mesh builder.
_spec = importlib.util.spec_from_file_location("make_racers", ROOT / "tools/racers/make_racers.py")
racers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(racers)

DEFAULT_GLIDER = "Prefabs/Characters/Gliders/glider.default"
DEFAULT_JETPACK = "Prefabs/Characters/Jetpacks/jetpack.default"
DEFAULT_PARACHUTE = "Prefabs/Characters/Parachutes/parachute.default"

# (item name, base colour); None keeps the racers' default template.
GLIDERS = [("Breeze", None), ("Ember", [0.95, 0.42, 0.25, 1]), ("Moss", [0.42, 0.72, 0.35, 1]),
           ("Plum", [0.60, 0.36, 0.78, 1]), ("Sand", [0.93, 0.80, 0.52, 1]), ("Night", [0.20, 0.24, 0.36, 1])]
DAILY_GLIDERS = [("Sunrise", [0.99, 0.70, 0.40, 1]), ("Lagoon", [0.22, 0.70, 0.74, 1]),
                 ("Candy", [0.97, 0.55, 0.78, 1]), ("Frost", [0.82, 0.92, 0.98, 1])]
MISSION_GLIDERS = [("Gold", [0.96, 0.78, 0.22, 1]), ("Silver", [0.75, 0.77, 0.80, 1]),
                   ("Ruby", [0.80, 0.12, 0.22, 1]), ("Jade", [0.12, 0.62, 0.45, 1])]
JETPACKS = [("Steel", None), ("Copper", [0.78, 0.48, 0.30, 1]), ("Mint", [0.55, 0.88, 0.72, 1]),
            ("Carbon", [0.16, 0.16, 0.18, 1])]
PARACHUTES = [("Rose", None), ("Sky", [0.45, 0.70, 0.98, 1]), ("Lime", [0.72, 0.90, 0.30, 1]),
              ("Stripe", [0.98, 0.86, 0.35, 1])]
# (item name, rider shape): body radius, body top, head radius, and an optional hat (radius, height).
DRIVERS = [("Rookie", (0.34, 2.05, 0.30, None)), ("Tall", (0.30, 2.35, 0.27, None)),
           ("Stout", (0.44, 1.90, 0.31, None)), ("Bighead", (0.32, 2.00, 0.40, None)),
           ("Captain", (0.34, 2.05, 0.30, (0.34, 0.16))), ("Wizard", (0.32, 2.05, 0.28, (0.30, 0.55)))]

# Where the previews put each kind of model: (position, Euler angles, scale).
PLACEMENTS = {
    # Flat on the preview rig's leant-back glider turntable, so the wing shows all the way round.
    "glider": ([0, -0.3, 0], [0, 150, 0], 0.7),
    # The tanks towards the camera, not the plate that lies on the rider's back.
    "jetpack": ([0, 0, 0], [10, 20, 0], 1.9),
    # Upright on the rig's leant-back parachute turntable, its top towards the camera.
    "parachute": ([0, -0.4, 0], [0, 0, 0], 0.9),
    "driver": ([0, -1.2, 0], [0, 180, 0], 1.0),
}


def location(kind):
    position, rotation, scale = PLACEMENTS[kind]
    return {"position": position, "rotation": rotation, "scale": scale}


def skin(kind, name, start=0, end=1):
    placement = location(kind)
    return {"name": name, "startProgress": start, "endProgress": end,
            "locationOnUnlockScreen": placement, "locationOnDailyScreen": placement,
            "locationOnMissionsScreen": placement, "locationOnStorePreview": placement}


def vehicle_part(slug, entity_class, mesh, material, values=None):
    """The racers' part of that class (body, flames) in the skin's own material."""
    part = racers.part(slug, entity_class, mesh, material, values)
    part["children"][0]["components"][1]["values"]["sharedMaterialPath"] = f"{MATERIALS}/{material}"
    return part


def vehicle_skins(files, kind, folder, entity_class, mesh, default_prefab, entries, values=None, start=0):
    items = []
    for name, colour in entries:
        item = skin(kind, name, start=start)
        if colour is None:
            item["prefab"] = default_prefab
        else:
            slug = f"{kind}.{name.lower()}"
            material = f"{kind.capitalize()}.{name}"
            files[f"{MATERIALS}/{material}.mat"] = {"shader": "Tavrin/Lit", "properties": {"_BaseColor": colour}}
            files[f"{PREFABS}/{folder}/{slug}.prefab"] = vehicle_part(slug, entity_class, mesh, material, values)
            item["prefab"] = f"{PREFABS}/{folder}/{slug}"
        items.append(item)
    return items


def rider_meshes():
    meshes = []
    for name, (radius, top, head, hat) in DRIVERS:
        rider = racers.MeshBuilder(f"Rider.{name}")
        rider.capsule(radius, 0.8, top)
        head_y = top + head - 0.05
        rider.sphere(head, (0, head_y, 0))
        if hat is not None:
            hat_radius, hat_height = hat
            rider.dome(hat_radius, hat_height, (0, head_y + head * 0.6, 0))
        meshes.append(rider.asset())
    return meshes


def group(type_name, group_name, items, default_count, tag=None):
    out = {"type": f"Tavrin.Application.Items.{type_name}", "groupName": group_name,
           "defaultCount": default_count}
    if tag is not None:
        out["unlockIncentivizedTag"] = tag
    # Every skin's store picture, by group and name: the icon tool (tools/icon_tool) draws them.
    out["items"] = [{"name": item["name"], "icon": f"{ICONS}%{group_name}.{item['name']}",
                     **{key: value for key, value in item.items() if key != "name"}} for item in items]
    return out


def outputs():
    files = {}
    seat = {"driverPosition": racers.RIDER_SEAT}
    gliders = vehicle_skins(files, "glider", "Gliders", "Glider", "Glider", DEFAULT_GLIDER, GLIDERS, seat)
    daily = vehicle_skins(files, "glider", "Gliders", "Glider", "Glider", None, DAILY_GLIDERS, seat)
    mission = vehicle_skins(files, "glider", "Gliders", "Glider", "Glider", None, MISSION_GLIDERS, seat)
    jetpacks = vehicle_skins(files, "jetpack", "Jetpacks", "JetPack", "Jetpack", DEFAULT_JETPACK, JETPACKS)
    # Parachutes gain no progress from races: they are offered complete, on the levels that ask.
    parachutes = vehicle_skins(files, "parachute", "Parachutes", "Parachute", "Canopy", DEFAULT_PARACHUTE,
                               PARACHUTES, start=1)
    drivers = []
    for name, _ in DRIVERS:
        item = skin("driver", name)
        item["staticMesh"] = f"{RIDER_MESHES}%Rider.{name}"
        item["dynamicMesh"] = f"{ANIMATED_RIDER_MESHES}%Rider.Animated.{name}"
        drivers.append(item)
    files[f"{RIDER_MESHES}.mesh"] = {"meshes": rider_meshes()}
    files[f"{ITEMS}/drivers.json"] = group("DriverSkinsGroup", "Drivers", drivers, 1)
    files[f"{ITEMS}/gliders.json"] = group("GliderSkinsGroup", "Gliders", gliders, 1, "unlock_glider")
    files[f"{ITEMS}/gliders.daily.json"] = group("DailyGliderSkinsGroup", "DailyGliders", daily, 0)
    files[f"{ITEMS}/gliders.mission.json"] = group("MissionGliderSkinsGroup", "MissionGliders", mission, 0)
    files[f"{ITEMS}/jetpacks.json"] = group("JetPackSkinsGroup", "Jetpacks", jetpacks, 1, "unlock_jetpack")
    files[f"{ITEMS}/parachutes.json"] = group("ParachuteSkinsGroup", "Parachutes", parachutes, 1,
                                              "unlock_parachute")
    return files


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
