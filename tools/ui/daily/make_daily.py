#!/usr/bin/env python3
"""Writes the daily rewards: the popup, its row and its four cell templates, and the timer's steps.

    python3 tools/ui/daily/make_daily.py            # writes into assets/
    python3 tools/ui/daily/make_daily.py --check    # fails when a written file would change

The popup is "Prefabs/UI/Popups/daily_rewards"; the row and the cells are pooled templates under
"Prefabs/UI/Elements/". Each cell has three looks (complete, current, coming); its coin icons are
the kit's "daily.reward.currency.<look>.<step>" sprites. "Settings/settings.rewards" holds the
steps: coins per step, and 0 for a step that offers the next daily glider. Layout is in canvas
units at the 1080x1920 portrait reference, origin at the centre.
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent))
sys.path.insert(0, str(HERE.parent / "kit"))
import content_files  # noqa: E402
import widgets as w  # noqa: E402

ENTITIES = "Tavrin.Application.Entities."
GOLD = [1.00, 0.82, 0.29, 1]
INK = w.INK
AMOUNT = {"complete": w.WHITE, "current": [0.80, 0.38, 0.02, 1], "coming": INK}  # readable on each frame
# Each look's frame tint: claimed ones go quiet, the one to claim glows, the ones ahead wait.
LOOKS = {"complete": [0.62, 0.66, 0.76, 1], "current": [1.00, 0.86, 0.45, 1], "coming": [0.72, 0.86, 1.00, 1]}

# Over the screens and finish panels, under the coin counter, which shows the claimed coins land.
ORDER = 22
BODY = (940, 1400)
BODY_TOP = 700  # the body's top edge above the centre
PAIR = (410, 230)  # a coin cell in a row of two
LONE = (860, 230)  # a coin cell alone in its row
GLIDER = (860, 300)

# The timer: seven steps a day apart; the first is due at the first start-up, and the seventh step
# offers the circle's daily glider.
REWARDS = {
    "isRemote": "false",
    "shouldResetWhenStepMissed": "true",
    "timeBetweenSteps": 86400,
    "timeDelayWhenFirstLaunch": 0,
    "levelsCompletesAutoShow": 3,
    "defaultStepRewardCurrency": 100,
}
STEPS = [100, 150, 200, 250, 300, 400, 0]


def lights(name, size, alpha):
    return w.node(name, [w.rect(size=(size, size)), w.image("glow", [1, 0.95, 0.6, alpha], raycast=False),
                         w.entity()])


def frame(size, look):
    return w.node("frame", [w.fill(), w.image("panel", LOOKS[look], raycast=False), w.entity()])


def day(position, size=(240, 56), font=40):
    return w.node("textDay", [w.rect(position=position, size=size), *w.text("DAY", font, INK, parameter="DAY {0}")])


def coin_look(look, kind, size, lone):
    """One look of a coin cell: its frame, the day, the pile of coins and the amount."""
    glow = look == "current" or (kind == "Wide" and look == "coming")
    if lone:
        parts = [day((-300, 70)),
                 w.icon("icon", "daily.reward.currency.1.0", position=(-150, -10), size=150),
                 w.number("textCurrency", position=(170, -10), size=(420, 110), text_value="0", font_size=80,
                          colour=AMOUNT[look], parameter="{0}")]
        light_at = (-150, -10)
    else:
        parts = [day((0, 82)),
                 w.icon("icon", "daily.reward.currency.1.0", position=(0, 2), size=112),
                 w.number("textCurrency", position=(0, -78), size=(360, 64), text_value="0", font_size=52,
                          colour=AMOUNT[look], parameter="{0}")]
        light_at = (0, 2)
    extra = []
    if glow:
        extra = [w.node("lights", [w.rect(position=light_at, size=(10, 10)), w.entity()],
                        [lights("decorationLights1", 300, 0.8), lights("decorationLights2", 260, 0.6)])]
    checks = [w.icon("check", "icon_check", position=(size[0] / 2 - 46, size[1] / 2 - 46), size=64,
                     colour=[0.30, 0.78, 0.31, 1])] if look == "complete" else []
    kinds = {"complete": "Currency", "current": "CurrencyCurrent", "coming": "CurrencyComing"}
    values = None if look != "coming" else {"alpha": 0.85}
    return w.node(look, [w.rect(size=size), w.component("engine.ui.CanvasGroup", values),
                         w.entity(ENTITIES + "DailyRewardsElementContainer" + kinds[look])],
                  [frame(size, look), *extra, *parts, *checks])


def coin_cell(name, kind):
    size = PAIR if kind == "" else LONE
    lone = kind != ""
    return w.node(name, [w.rect(size=size), w.entity(ENTITIES + "DailyRewardsElementCurrency" + kind)],
                  [coin_look(look, kind, size, lone) for look in ("complete", "current", "coming")])


def glider_look(look):
    extra = [w.node("lights", [w.rect(position=(-170, 0), size=(10, 10)), w.entity()],
                    [lights("decorationLights1", 380, 0.8), lights("decorationLights2", 320, 0.6)])] \
        if look == "current" else []
    checks = [w.icon("check", "icon_check", position=(GLIDER[0] / 2 - 46, GLIDER[1] / 2 - 46), size=64,
                     colour=[0.30, 0.78, 0.31, 1])] if look == "complete" else []
    preview = w.node("preview", [w.rect(position=(-170, 0), size=(290, 290)),
                                 w.component("engine.ui.RawImage", {"raycastTarget": False}),
                                 w.entity(ENTITIES + "RendererPreview", {"textureWidth": 512, "textureHeight": 512})])
    values = None if look != "coming" else {"alpha": 0.85}
    return w.node(look, [w.rect(size=GLIDER), w.component("engine.ui.CanvasGroup", values),
                         w.entity(ENTITIES + "DailyRewardsElementContainerItem")], [
        frame(GLIDER, look), *extra, day((-300, 112)), preview,
        w.icon("icon", "icon_glider", position=(200, 40), size=110),
        w.number("caption", position=(200, -70), size=(420, 70), text_value="NEW GLIDER", font_size=52,
                 colour=AMOUNT[look]),
        *checks,
    ])


def glider_cell():
    return w.node("daily.item.large", [w.rect(size=GLIDER), w.entity(ENTITIES + "DailyRewardsElementItemLarge")],
                  [glider_look(look) for look in ("complete", "current", "coming")])


def row():
    return w.node("daily.group", [w.rect(size=(LONE[0], PAIR[1])), w.entity(ENTITIES + "DailyRewardsGroup")])


def popup():
    values = {"orderInParent": ORDER, "showingAnimationTime": 0.5, "hidingAnimationTime": 0.3}
    background = w.node("background", [w.fill(), w.image("white", [0.02, 0.03, 0.08, 0.8], raycast=True),
                                       w.component("Tavrin.Entities.Button", {"pressedColor": [1, 1, 1, 1]})])
    # The body's rect is centred on its top edge, where its title comes to rest; its frame hangs below.
    foreground = w.node("foreground", [w.rect(position=(0, BODY_TOP), size=BODY), w.entity()], [
        w.node("frame", [w.rect(position=(0, -BODY[1] / 2), size=BODY), w.image("panel", [0.16, 0.19, 0.31, 1], raycast=True),
                         w.entity()]),
        # Its show lifts it to 60 above the body's top edge.
        w.node("title", [w.rect(position=(0, 60), size=(900, 110)), *w.text("DAILY REWARDS", 80, GOLD)]),
        w.node("content", [w.rect(position=(0, -110), size=(LONE[0], 0)), w.entity()]),
        w.node("counter", [w.rect(position=(0, -1200), size=(800, 64)), w.entity(ENTITIES + "DailyRewardsCounter")], [
            w.node("text", [w.fill(), *w.text("NEXT IN 00:00:00", 44, parameter="NEXT IN {0}:{1}:{2}")])]),
        w.button("claim", "green", position=(0, -1310), size=(560, 140), label_text="CLAIM", font_size=64),
        w.button("none", "grey", position=(0, -1310), size=(560, 140), label_text="COME BACK LATER", font_size=44),
        w.button("close", "red", position=(BODY[0] / 2 - 20, -20), size=(120, 120), icon_name="icon_close"),
        w.button("reset", "grey", position=(-BODY[0] / 2 + 130, -1310), size=(180, 90), label_text="RESET",
                 font_size=36),
    ])
    return w.node("daily_rewards", [w.fill(), w.component("engine.ui.CanvasGroup"),
                                    w.entity("Tavrin.Application.Popups.DailyRewards", values)],
                  [background, foreground])


def rewards_settings():
    lines = ["# Daily rewards, written by tools/ui/daily/make_daily.py: seven steps a day apart, the",
             "# first due at the first start-up; a step of 0 offers the circle's next daily glider."]
    lines += [f"{key}: {value}" for key, value in REWARDS.items()]
    lines.append("stepValues:")
    lines += [f"  - stepRewardCurrency: {value}" for value in STEPS]
    return "\n".join(lines) + "\n"


def outputs():
    return {
        "Prefabs/UI/Popups/daily_rewards.prefab": popup(),
        "Prefabs/UI/Elements/daily.group.prefab": row(),
        "Prefabs/UI/Elements/daily.currency.prefab": coin_cell("daily.currency", ""),
        "Prefabs/UI/Elements/daily.currency.large.prefab": coin_cell("daily.currency.large", "Large"),
        "Prefabs/UI/Elements/daily.currency.wide.prefab": coin_cell("daily.currency.wide", "Wide"),
        "Prefabs/UI/Elements/daily.item.large.prefab": glider_cell(),
        "Settings/settings.rewards.yaml": rewards_settings(),
    }


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
