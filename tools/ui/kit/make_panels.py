#!/usr/bin/env python3
"""Writes the kit's panels: the four tutorial hints and the rocket button's panel.

    python3 tools/ui/kit/make_panels.py            # writes into assets/
    python3 tools/ui/kit/make_panels.py --check    # fails when a written file would change

Each panel is an object template under "Prefabs/UI/Panels/" (the start-up puts every one under the
canvas), with one empty data file a (screen, popup) pair it shows in, "<Panel>-<Screen>-<Popup>"
under "Prefabs/UI/Panels/data/". Layout is in canvas units at the 1080x1920 portrait reference.
Nothing on a hint takes the pointer, so a touch always reaches the race's input surface below.
"""

import pathlib
import sys

KIT = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(KIT.parent.parent))
sys.path.insert(0, str(KIT))
import content_files  # noqa: E402
import widgets as w  # noqa: E402

PANELS = "Prefabs/UI/Panels"
DATA = PANELS + "/data"
NS = "Tavrin.Application.Panels."

# Draw order under the canvas: over the race HUD, under popups.
ROCKET_ORDER = 40
TUTORIAL_ORDER = 45

HAND_SIZE = (240, 288)  # the drawing's 160 x 192 at 1.5
INK_BUBBLE = [0.17, 0.21, 0.39, 0.8]

# Where each panel shows: (screen, popup); "null" is no popup.
SHOWN_IN = {
    "TutorialMenu": [("Menu", "null")],
    # The idle hints stay up into the jetpack stage, where they wait a shorter while.
    "TutorialGame": [("Game", "null"), ("Jetpack", "null")],
    "TutorialGameStart": [("Game", "null"), ("Jetpack", "null")],
    "TutorialJetpack": [("Jetpack", "null")],
    "Rocket": [("Game", "null")],
}


def panel_root(name, kind, order, children, shown=0.2, hidden=0.2, touchable=False):
    """A panel over the whole canvas whose canvas group fades it; a hint lets every touch through."""
    values = {"orderInParent": order, "showingAnimationTime": shown, "hidingAnimationTime": hidden}
    group = w.component("engine.ui.CanvasGroup", None if touchable else {"blocksRaycasts": False})
    return w.node(name, [w.fill(), group, w.entity(NS + kind, values)], children)


# The power bar of the jetpack stage (tools/ui/hud): its centre and height, from the canvas centre.
POWER_BAR_Y = 520 - 960
POWER_BAR_HEIGHT = 180
# In the jetpack stage the hand waits just under the power bar, pointing up at the needle's foot, so
# it never hides the needle upright; the caption sits above the bar and says what the bar wants.
JETPACK_HAND_AT = (0, POWER_BAR_Y - POWER_BAR_HEIGHT / 2 - 10)
JETPACK_CAPTION_AT = (0, POWER_BAR_Y + POWER_BAR_HEIGHT / 2 + 98)
JETPACK_CAPTION = "TAP IN THE GREEN"


def hand(position, name="hand", active=True):
    record = w.node(name, [w.rect(position=position, size=HAND_SIZE, pivot=(0.39, 0.97)),
                           w.image("hand", raycast=False), w.entity()])
    if not active:
        record["active"] = False
    return record


def caption(position, name="caption", text=None, active=True):
    """A caption in a dark bubble. Without a text it names the control: "HOLD TO FLY" when steered
    by holding, else empty."""
    if text is None:
        label = [*w.text("", 72)[:1], w.component("Tavrin.Application.Entities.TutorialText", {"parameter": "{0}"})]
    else:
        label = w.text(text, 72)
    record = w.node(name, [w.rect(position=position, size=(760, 136)),
                           w.image("label_bubble", INK_BUBBLE, raycast=False), w.entity()], [
        w.node("text", [w.fill(), *label]),
    ])
    if not active:
        record["active"] = False
    return record


def tutorial(name, kind, hand_at, with_caption=True, jetpack_hand=False, jetpack_caption=False):
    """A hint; one that stays up into the jetpack stage carries that stage's hand and caption too."""
    children = [hand(hand_at)]
    if with_caption:
        children.append(caption((0, hand_at[1] - HAND_SIZE[1] - 110)))
    if jetpack_hand:
        children.append(hand(JETPACK_HAND_AT, "hand.jetpack", active=False))
    if jetpack_caption:
        children.append(caption(JETPACK_CAPTION_AT, "caption.jetpack", JETPACK_CAPTION, active=False))
    return panel_root(name, kind, TUTORIAL_ORDER, children)


def rocket_panel():
    side = 220
    available = w.container("available", [w.icon("icon", "icon_rocket", position=(0, 8), size=150)],
                            kind="Tavrin.Application.Entities.ButtonRocketContainerAvailable")
    unavailable = w.container("unavailable", [
        w.icon("icon", "icon_rocket", position=(0, 8), size=150, colour=[0.55, 0.6, 0.75, 1]),
        w.node("foreground", [w.rect(position=(0, 8), size=(176, 176)),
                              w.image("circle", [0.11, 0.14, 0.3, 0.6], raycast=False, type="Filled",
                                      fillMethod="Radial360", fillOrigin=2, fillClockwise=False), w.entity()]),
        w.number("text", position=(0, 8), size=(side, side), text_value="", font_size=96, parameter="{0}"),
    ], kind="Tavrin.Application.Entities.ButtonRocketContainerUnavailable")
    button = w.node("button", [w.rect(position=(-170, 560), size=(side, side), anchor=(1, 0)),
                               w.component("engine.ui.CanvasGroup"),
                               *w.button_parts("orange", "Tavrin.Application.Entities.ButtonRocket")],
                    [available, unavailable])
    return panel_root("rocket", "Rocket", ROCKET_ORDER, [button], shown=0.0, hidden=0.2, touchable=True)


def outputs():
    files = {
        PANELS + "/tutorial.menu.prefab": tutorial("tutorial.menu", "TutorialMenu", (0, -10)),
        PANELS + "/tutorial.game.prefab": tutorial("tutorial.game", "TutorialGame", (0, -360),
                                                   jetpack_hand=True, jetpack_caption=True),
        # The tutorial's power bar carries its own "TAP IN THE GREEN".
        PANELS + "/tutorial.game.start.prefab": tutorial("tutorial.game.start", "TutorialGameStart", (0, -360),
                                                         jetpack_hand=True),
        PANELS + "/tutorial.jetpack.prefab": tutorial("tutorial.jetpack", "TutorialJetpack", (120, -420),
                                                      with_caption=False),
        PANELS + "/rocket.prefab": rocket_panel(),
    }
    files.update(w.panel_data(DATA, SHOWN_IN))
    return files


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
