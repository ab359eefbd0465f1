#!/usr/bin/env python3
"""Writes the race HUD's templates: the progress bar, the race position, the two power bars, the
labels' panel with the pooled position label, and the panel data naming the screens each shows in.

    python3 tools/ui/hud/make_hud.py            # writes into assets/
    python3 tools/ui/hud/make_hud.py --check    # fails when a written file would change

Layouts are in canvas units of the 1080x1920 portrait reference. No text is under 28 units.
"""

import pathlib
import sys

TOOLS = pathlib.Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(TOOLS))
import content_files  # noqa: E402

PANELS = "Prefabs/UI/Panels"
ELEMENTS = "Prefabs/UI/Elements"
DATA = PANELS + "/data"

WHITE = [1, 1, 1, 1]
INK = [0.13, 0.14, 0.2, 1]
PANEL = [0.12, 0.14, 0.22, 0.78]
PANEL_PRESSED = [0.22, 0.25, 0.36, 0.85]
BAR_BACK = [0.05, 0.06, 0.1, 0.85]
BAR_FILL = [0.36, 0.82, 0.33, 1]
ZONE_LOW = [0.9, 0.3, 0.25, 1]
ZONE_MID = [0.98, 0.78, 0.22, 1]
ZONE_HIGH = [0.36, 0.82, 0.33, 1]

# The panels' (screen, popup) pairs.
SHOWN_IN = {
    "Progress": [("Game", "null")],
    "Position": [("Game", "null")],
    "Power": [("Jetpack", "null")],
    "PowerStart": [("Jetpack", "null")],
}


def rect(anchor=(0.5, 0.5), pivot=(0.5, 0.5), position=(0, 0), size=(100, 100), stretch=False):
    values = {"pivot": list(pivot), "anchoredPosition": list(position), "sizeDelta": list(size)}
    if stretch:
        values.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
    else:
        values.update({"anchorMin": list(anchor), "anchorMax": list(anchor)})
    return {"type": "engine.ui.RectTransform", "values": values}


def image(color, raycast=False):
    return {"type": "engine.ui.Image", "values": {"color": color, "raycastTarget": raycast}}


def node():
    return {"type": "Tavrin.Entities.Node"}


def label(size, template, font_size, color=WHITE, position=(0, 0), layer="UI", shown=""):
    """A text entity filled from its template, showing `shown` until then; bold DejaVu Sans."""
    return {
        "name": "text", "layer": layer,
        "components": [
            rect(position=position, size=size),
            {"type": "engine.ui.Text", "values": {
                "text": shown, "fontSize": font_size, "alignment": "MiddleCenter", "bold": True,
                "wrap": False, "color": color, "raycastTarget": False}},
            {"type": "Tavrin.Entities.Text", "values": {"parameter": template}},
        ],
    }


def ui(name, components, children=None, layer="UI"):
    record = {"name": name, "layer": layer, "components": components}
    if children:
        record["children"] = children
    return record


def panel(name, cls, order, children, showing=0.0, hiding=0.0):
    return ui(name, [
        rect(stretch=True),
        {"type": "Tavrin.Application.Panels." + cls, "values": {
            "orderInParent": order, "showingAnimationTime": showing, "hidingAnimationTime": hiding}},
    ], children)


def progress():
    width = 327
    return panel("progress", "Progress", 10, [
        ui("background", [rect((0.5, 1), (0.5, 1), (0, -70), (420, 130)), image(PANEL),
                          {"type": "engine.ui.CanvasGroup"}, node()], [
            ui("bar", [rect(position=(0, -30), size=(width, 30)), image(BAR_BACK)]),
            # Anchored at the bar's left end; the panel sets its width.
            ui("foreground", [rect(pivot=(0, 0.5), position=(-width / 2, -30), size=(0, 30)), image(BAR_FILL),
                              node()]),
            label((400, 56), "LEVEL {0}", 40, position=(0, 25)),
        ]),
    ], hiding=0.2)


def position():
    return panel("position", "Position", 11, [
        ui("background", [rect((0, 1), (0, 1), (40, -230), (220, 120)), image(PANEL),
                          {"type": "engine.ui.CanvasGroup"}, node()], [
            label((220, 120), "{0}{1}", 72),
        ]),
    ], showing=1.1, hiding=0.2)


# The power bar's shrink, seconds; the press hands over the power once it is over.
POWER_HIDE = 0.5


def power_background():
    """The scale in five zones, green in the middle, and the needle turning about its foot."""
    zones = [ZONE_LOW, ZONE_MID, ZONE_HIGH, ZONE_MID, ZONE_LOW]
    zone_width = 140
    children = [
        ui("zone%d" % i, [rect(position=((i - 2) * zone_width, 0), size=(zone_width, 60)), image(color)])
        for i, color in enumerate(zones)
    ]
    children.append(ui("action", [rect(pivot=(0.5, 0), position=(0, -80), size=(18, 170)), image(INK), node()]))
    # The button tints its own image: normal is the panel's colour, pressed a lighter one.
    return ui("background", [
        rect((0.5, 0), (0.5, 0.5), (0, 520), (720, 180)), image(PANEL, raycast=True), node(),
        {"type": "Tavrin.Entities.Button", "values": {"normalColor": PANEL, "pressedColor": PANEL_PRESSED}},
    ], children)


def power():
    return panel("power", "Power", 20, [power_background()], hiding=POWER_HIDE)


def power_start():
    # Above the bar: the hint's hand waits under it in the jetpack stage.
    press = ui("press", [rect((0.5, 0), position=(0, 850), size=(600, 100)), {"type": "engine.ui.CanvasGroup"},
                         node()], [label((600, 100), "PRESS", 64, shown="PRESS")])
    hint = ui("hint", [rect((0.5, 0), position=(0, 700), size=(760, 110)), image(PANEL), node()],
              [label((760, 110), "TAP IN THE GREEN", 56, shown="TAP IN THE GREEN")])
    return panel("power.start", "PowerStart", 20, [power_background(), press, hint], hiding=POWER_HIDE)


def characters_positions():
    return panel("characters.positions", "CharactersPositions", 0, [])


def character_position():
    """A canvas of its own, drawn by the race camera into its picture, on the racers' layer; its
    group's alpha hides the label while the racer is out of sight."""
    return ui("character.position", [
        {"type": "engine.ui.Canvas", "values": {
            "renderMode": "ScreenSpaceCamera", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}},
        {"type": "engine.ui.CanvasGroup", "values": {"alpha": 1}},
        {"type": "Tavrin.Application.Entities.CharacterPosition"},
    ], [
        ui("label", [rect(pivot=(0.5, 0), position=(0, 70), size=(130, 64)), image(PANEL)], [
            label((130, 64), "{0}{1}", 40, layer="Default"),
        ], layer="Default"),
    ], layer="Default")


def outputs():
    files = {
        PANELS + "/progress.prefab": progress(),
        PANELS + "/position.prefab": position(),
        PANELS + "/power.prefab": power(),
        PANELS + "/power.start.prefab": power_start(),
        PANELS + "/characters.positions.prefab": characters_positions(),
        ELEMENTS + "/character.position.prefab": character_position(),
    }
    for cls, pairs in SHOWN_IN.items():
        for screen, popup in pairs:
            files["%s/%s-%s-%s.txt" % (DATA, cls, screen, popup)] = ""
    return files


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
