#!/usr/bin/env python3
"""Writes the upgrades panel: the backdrop that slides in from below on the menu and one card per
upgrade that does something in the race (the jetpack's top speed, the coins at the finish).

    python3 tools/ui/upgrades/make_upgrades.py            # writes into assets/
    python3 tools/ui/upgrades/make_upgrades.py --check    # fails when a written file would change

The panel is the object template "Prefabs/UI/Panels/upgrades.prefab" with its data file
"Upgrades-Menu-null" under "Prefabs/UI/Panels/data/". A card names its upgrade by class; it shows
the value and the next level's gain in percent and exactly one of its three buttons (free, paid
with the price, rewarded ad). Layout is in canvas units at the 1080x1920 portrait reference, origin
at the centre; the cards sit low, above the location strip, and leave the middle free to play.
The speed upgrade gets no card: no race code reads it, so it would sell nothing.
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent))
sys.path.insert(0, str(HERE.parent / "kit"))
sys.path.insert(0, str(HERE.parent.parent / "particles"))
import content_files  # noqa: E402
import make_particles as fx  # noqa: E402
import widgets as w  # noqa: E402

PANELS = "Prefabs/UI/Panels"
DATA = PANELS + "/data"
MANAGERS = "Tavrin.Application.Managers."

ORDER = 25  # with the menu's panels
BOTTOM_Y = -630  # the backdrop's rest, above the location strip
CARD = (490, 250)
CARD_X = 252
BUTTON = (400, 104)
BUTTON_Y = -62
GAIN = [0.55, 0.95, 0.45, 1]
BUBBLE = [0.08, 0.10, 0.16, 0.75]

# (object name, upgrade class, caption, icon)
CARDS = [
    ("boost", "BoostUpgrade", "BOOST", "icon_jetpack"),
    ("score", "ScoreUpgrade", "COINS", "icon_coin"),
]

SHOWN_IN = [("Menu", "null")]


def particles(seed):
    """The card's celebrations, in canvas units: a burst per button, confetti and a glow."""
    def burst(name, offset, colours, count, speed, size, **more):
        return w.node(name, fx.system(seed + offset, colours=colours, burst=count, speed=speed, size=size,
                                      lifetime=(0.5, 0.9), **more))
    return w.node("particles", [w.rect(size=(10, 10)), w.entity()], [
        burst("free", 1, (fx.GREEN, fx.WHITE), 18, (300, 520), (14, 24)),
        burst("normal", 2, (fx.GOLD, fx.PALE_GOLD), 18, (300, 520), (14, 24)),
        burst("incentivized", 3, (fx.CYAN, fx.WHITE), 18, (300, 520), (14, 24)),
        burst("confetti", 4, (fx.RED, fx.YELLOW, fx.CYAN, fx.PINK), 30, (400, 800), (10, 18), gravity=60.0,
              spin=(-360.0, 360.0)),
        burst("glow", 5, (fx.PALE_GOLD,), 1, (0, 0), (320, 320), end_size=1.4),
    ])


def card(name, upgrade, caption, icon_name, x):
    values = {"upgrade": MANAGERS + upgrade}
    normal = w.button("buttonNormal", "orange", position=(0, BUTTON_Y), size=BUTTON, children=[
        w.icon("icon", "icon_coin", position=(-120, 8), size=64),
        w.number("textCost", position=(40, 8), size=(240, 90), text_value="100", font_size=56,
                 parameter="{0}"),
    ])
    return w.node(name, [w.rect(position=(x, 0), size=CARD), w.image("panel_dark", BUBBLE, raycast=False),
                         w.entity("Tavrin.Application.Entities.UpgradesElement", values)], [
        w.icon("icon", icon_name, position=(-178, 76), size=80),
        w.number("caption", position=(10, 76), size=(300, 70), text_value=caption, font_size=44,
                 alignment="MiddleLeft"),
        w.number("textProgressCurrent", position=(-90, 8), size=(200, 70), text_value="100%", font_size=52,
                 parameter="{0}%"),
        w.number("textProgressNext", position=(60, 8), size=(180, 70), text_value="+50%", font_size=44,
                 colour=GAIN, parameter="+{0}%"),
        w.button("buttonFree", "green", position=(0, BUTTON_Y), size=BUTTON, label_text="FREE", font_size=56),
        normal,
        w.incentivized_button("buttonIncentivized", "blue", position=(0, BUTTON_Y), size=BUTTON,
                              label_text="GET", font_size=56),
        particles(7100 + 10 * len(name)),
    ])


def panel():
    values = {"orderInParent": ORDER, "showingAnimationTime": 0.4, "hidingAnimationTime": 0.3}
    cards = [card(name, upgrade, caption, icon_name, CARD_X * (2 * i - 1))
             for i, (name, upgrade, caption, icon_name) in enumerate(CARDS)]
    # The backdrop rests at the bottom node's centre and slides from 500 below it.
    background = w.node("background", [w.rect(size=(1020, 280)), w.entity()], cards)
    bottom = w.node("bottom", [w.rect(position=(0, BOTTOM_Y), size=(1020, 280)), w.entity()], [background])
    return w.node("upgrades", [w.fill(), w.component("engine.ui.CanvasGroup"),
                               w.entity("Tavrin.Application.Panels.Upgrades", values)], [bottom])


def outputs():
    files = {PANELS + "/upgrades.prefab": panel()}
    for screen, popup in SHOWN_IN:
        files[f"{DATA}/Upgrades-{screen}-{popup}.txt"] = ""
    return files


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
