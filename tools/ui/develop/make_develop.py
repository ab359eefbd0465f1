#!/usr/bin/env python3
"""Writes the testers' panels of the menu: the level steps beside the level number, the build's
version, number and branch, and the remote-parameters viewer. Each shows only in develop mode.

    python3 tools/ui/develop/make_develop.py            # writes into assets/
    python3 tools/ui/develop/make_develop.py --check    # fails when a written file would change

Templates go under "Prefabs/UI/Panels/" as "develop.<name>.prefab", with one empty data file per
(screen, popup) pair under "Prefabs/UI/Panels/data/". Layout is in canvas units at the 1080x1920
portrait reference, origin at the centre; the level steps flank the menu's level bubble (y 470).
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent))
sys.path.insert(0, str(HERE.parent / "kit"))
import content_files  # noqa: E402
import widgets as w  # noqa: E402

PANELS = "Prefabs/UI/Panels"
DATA = PANELS + "/data"
NS = "Tavrin.Application.Panels."

ORDER = 26  # over the menu's panels
TOP = (0.5, 1)
LEVEL_Y = 470
STEP = 124
GREY = [0.75, 0.78, 0.86, 1]
BUBBLE = [0.08, 0.10, 0.16, 0.75]

SHOWN_IN = {
    "LevelDebug": [("Menu", "null")],
    "SettingsDebug": [("Menu", "null")],
    "Remote": [("Menu", "null")],
}


def panel_root(name, kind, children, shown=0.2, hidden=0.2):
    values = {"orderInParent": ORDER, "showingAnimationTime": shown, "hidingAnimationTime": hidden}
    return w.node(name, [w.fill(), w.component("engine.ui.CanvasGroup"), w.entity(NS + kind, values)], children)


def inactive(record):
    record["active"] = False
    return record


def level_step(slot, button, label, x):
    """A step button on a fading background that pops in at its slot beside the level bubble."""
    return w.node(slot, [w.rect(position=(x, LEVEL_Y), size=(STEP, STEP)), w.entity()], [
        w.node("background", [w.rect(size=(STEP, STEP)), w.component("engine.ui.CanvasGroup"), w.entity()], [
            inactive(w.button(button, "grey", position=(0, 0), size=(STEP, STEP), label_text=label, font_size=64)),
        ]),
    ])


def level_debug():
    return panel_root("develop.level", "LevelDebug", [
        level_step("previous", "buttonPrevious", "<", -300),
        level_step("next", "buttonNext", ">", 300),
    ])


def settings_debug():
    """One line under the top bar: version, number and branch."""
    y = -196
    texts = [("version", -300, "{0}"), ("build", 0, "build {0}"), ("branch", 300, "{0}")]
    return panel_root("develop.settings", "SettingsDebug", [
        w.node("back", [w.rect(position=(0, y), size=(960, 64), anchor=TOP),
                        w.image("label_bubble", BUBBLE, raycast=False), w.entity()]),
        *[w.number(name, position=(x, y), size=(300, 50), text_value="", font_size=30, colour=GREY,
                   parameter=parameter, anchor=TOP) for name, x, parameter in texts],
    ])


def remote():
    """Under the play hint's caption, clear of the middle of the screen where a touch plays."""
    y = 160
    return panel_root("develop.remote", "Remote", [
        w.node("back", [w.rect(position=(-60, y), size=(560, 90)), w.image("label_bubble", BUBBLE, raycast=False),
                        w.entity()]),
        w.number("textReceivedFailed", position=(-60, y), size=(520, 60), text_value="NO REMOTE PARAMETERS",
                 font_size=30, colour=GREY),
        inactive(w.number("textReceivedSucceed", position=(-120, y), size=(380, 60),
                          text_value="REMOTE PARAMETERS", font_size=30, colour=GREY)),
        inactive(w.number("textVersion", position=(130, y), size=(160, 60), text_value="", font_size=30,
                          parameter="v{0}")),
        w.button("buttonInfo", "blue", position=(280, y), size=(90, 90), label_text="i", font_size=56),
    ])


def outputs():
    files = {
        PANELS + "/develop.level.prefab": level_debug(),
        PANELS + "/develop.settings.prefab": settings_debug(),
        PANELS + "/develop.remote.prefab": remote(),
    }
    files.update(w.panel_data(DATA, SHOWN_IN))
    return files


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
