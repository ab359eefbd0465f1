#!/usr/bin/env python3
"""Writes the settings popup with its switches, the rate screen with its five stars, and the square
promo panel, with the panel's data names.

    python3 tools/ui/settings/make_settings.py            # writes into assets/
    python3 tools/ui/settings/make_settings.py --check    # fails when a written file would change

Layout is in canvas units at the 1080x1920 portrait reference, origin at the centre. A switch's
knob and track are anchored at the switch's left edge: the knob rests 134 units from it when off
and 186 when on, where the code moves it.
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent))
sys.path.insert(0, str(HERE.parent / "kit"))
import content_files  # noqa: E402
import widgets as w  # noqa: E402

ENTITIES = "Tavrin.Application.Entities."
INK = w.INK
GOLD = [1.00, 0.82, 0.29, 1]
DIM = [0.0, 0.0, 0.0, 0.7]
ON = [0.30, 0.78, 0.31, 1]
OFF = [0.62, 0.66, 0.76, 1]
LEFT = (0, 0.5)
# Over the menu's and the finish's panels.
SETTINGS_ORDER = 40
RATE_ORDER = 45


def presentation(name, kind, order, children, shown=0.3, hidden=0.2):
    values = {"orderInParent": order, "showingAnimationTime": shown, "hidingAnimationTime": hidden}
    return w.node(name, [w.fill(), w.component("engine.ui.CanvasGroup"), w.entity(kind, values)], children)


def inactive(record):
    record["active"] = False
    return record


def dim_background():
    """The dimmed screen behind a popup; a tap on it closes the popup."""
    return w.node("background", [w.fill(), w.image("white", DIM, raycast=True),
                                 w.entity("Tavrin.Entities.Button", {"pressedColor": [1, 1, 1, 1]})])


def close_button(name, position):
    return w.button(name, "red", position=position, size=(120, 120), icon_name="icon_close")


def switch(kind):
    """A toggle: the track's frame, the coloured track and the knob, left-anchored."""
    values = {"foregroundColorEnabled": ON, "foregroundColorDisabled": OFF, "isDependentContent": False,
              "pressedColor": [1, 1, 1, 1]}
    return w.node("toggle", [w.rect(position=(70, 0), size=(320, 120), pivot=LEFT),
                             w.image("white", [1, 1, 1, 0], raycast=True),
                             w.entity(ENTITIES + kind, values)], [
        w.node("background", [w.rect(position=(160, 0), size=(184, 92), anchor=LEFT),
                              w.image("bar_back", raycast=False), w.entity()]),
        w.node("foreground", [w.rect(position=(160, 0), size=(164, 72), anchor=LEFT),
                              w.image("bar_fill", OFF, raycast=False), w.entity()]),
        w.node("action", [w.rect(position=(134, 0), size=(84, 84), anchor=LEFT),
                          w.image("circle", raycast=False), w.entity()]),
    ])


def row(name, y, icon_name, caption, kind, active=True):
    record = w.node(name, [w.rect(position=(0, y), size=(760, 130)), w.entity()], [
        w.icon("icon", icon_name, position=(-310, 0), size=100),
        w.number("label", position=(-110, 0), size=(260, 100), text_value=caption, font_size=52, colour=INK,
                 alignment="MiddleLeft"),
        switch(kind),
    ])
    return record if active else inactive(record)


def button_row(name, y, colour, caption, active=True):
    record = w.node(name, [w.rect(position=(0, y), size=(760, 130)), w.entity()], [
        w.button("button", colour, position=(0, 0), size=(560, 130), label_text=caption, font_size=52),
    ])
    return record if active else inactive(record)


def separator(name, y, active=True):
    record = w.node(name, [w.rect(position=(0, y), size=(680, 8)), w.image("white", [0.80, 0.84, 0.92, 1],
                                                                             raycast=False), w.entity()])
    return record if active else inactive(record)


def settings():
    return presentation("settings", "Tavrin.Application.Popups.Settings", SETTINGS_ORDER, [
        dim_background(),
        w.panel("foreground", position=(0, 50), size=(880, 940), children=[
            w.number("title", position=(0, 360), size=(600, 110), text_value="SETTINGS", font_size=80,
                     colour=INK),
            close_button("close", (370, 400)),
            row("sound", 200, "icon_sound", "SOUND", "ButtonToggleSound"),
            row("music", 60, "icon_music", "MUSIC", "ButtonToggleMusic"),
            row("haptic", -80, "icon_vibration", "VIBRO", "ButtonToggleHaptic"),
            row("develop", -220, "icon_settings", "DEVELOP", "ButtonToggleDevelop", active=False),
            separator("separatorMiddle", -150, active=False),
            separator("separatorBottom", -272),
            button_row("privacy", -350, "orange", "PRIVACY"),
            button_row("restore", -350, "blue", "RESTORE", active=False),
        ]),
    ])


def star(index):
    """A star of the rating: its lit and its unlit face, each a button of its own."""
    def face(name, sprite):
        return inactive(w.node(name, [w.fill(), w.component("engine.ui.CanvasGroup"),
                                      w.image(sprite, raycast=True, preserveAspect=True),
                                      w.entity("Tavrin.Entities.Button", {"pressedColor": [0.9, 0.9, 0.9, 1]})]))
    return w.node(f"star{index}", [w.rect(position=(-280 + 140 * index, 0), size=(130, 130)),
                                   w.entity(ENTITIES + "RateStar")],
                  [face("buttonEnable", "star"), face("buttonDisable", "star_empty")])


def rate():
    # A short show: the body settles by its own tweens, and the stars take presses while they light.
    return presentation("rate", "Tavrin.Application.Screens.Rate", RATE_ORDER, [
        w.node("background", [w.fill(), w.image("white", DIM, raycast=True), w.entity()]),
        w.panel("foreground", position=(0, 60), size=(880, 820), children=[
            w.number("title", position=(0, 290), size=(700, 110), text_value="RATE US", font_size=84,
                     colour=INK),
            w.number("question", position=(0, 170), size=(760, 80), text_value="DO YOU LIKE THE GAME?",
                     font_size=48, colour=INK),
            w.node("stars", [w.rect(position=(0, 10), size=(700, 140)), w.entity()],
                   [star(i) for i in range(5)]),
            w.button("buttonRate", "green", position=(0, -230), size=(520, 150), label_text="RATE", font_size=64),
            inactive(close_button("buttonClose", (370, 340))),
        ]),
    ], shown=0.2)


def square():
    return presentation("square", "Tavrin.Application.Panels.Square", RATE_ORDER + 1, [], 0.2, 0.2)


# The square promo panel shows on the rate screen.
DATA_NAMES = [("Square", "Rate", "null")]


def outputs():
    files = {
        "Prefabs/UI/Popups/settings.prefab": settings(),
        "Prefabs/UI/Screens/rate.prefab": rate(),
        "Prefabs/UI/Panels/square.prefab": square(),
    }
    for panel, screen, popup in DATA_NAMES:
        files[f"Prefabs/UI/Panels/data/{panel}-{screen}-{popup}.txt"] = ""
    return files


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
