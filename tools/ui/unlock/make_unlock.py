#!/usr/bin/env python3
"""Writes the skin unlock offers (popups) and the presentations of a newly unlocked skin (screens).

    python3 tools/ui/unlock/make_unlock.py            # writes into assets/
    python3 tools/ui/unlock/make_unlock.py --check    # fails when a written file would change

One popup and one screen per skin kind (glider, jetpack, parachute), under "Prefabs/UI/Popups/"
and "Prefabs/UI/Screens/"; the start-up puts every one under the canvas. Layout is in canvas units
at the 1080x1920 portrait reference; sprites come from the kit atlas.
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent))
sys.path.insert(0, str(HERE.parent / "kit"))
import content_files  # noqa: E402
import widgets as w  # noqa: E402

# Draw order under the canvas: over the finish and menu panels and the hints; the presentation
# over its own offer; both under the reset curtain.
POPUP_ORDER = 70
SCREEN_ORDER = 80

GOLD = [1.00, 0.82, 0.29, 1]
DIM = [0.04, 0.05, 0.10, 0.82]
RAYS = [1.00, 0.90, 0.55, 0.55]
PREVIEW_TEXTURE = 512

KINDS = {
    # kind: (class suffix, title, icon)
    "glider": ("Glider", "NEW GLIDER!", "icon_glider"),
    "jetpack": ("Jetpack", "NEW JETPACK!", "icon_jetpack"),
    "parachute": ("Parachute", "NEW PARACHUTE!", "icon_parachute"),
}


def root(name, kind, order, children, shown, hidden):
    values = {"orderInParent": order, "showingAnimationTime": shown, "hidingAnimationTime": hidden}
    return w.node(name, [w.fill(), w.component("engine.ui.CanvasGroup"), w.entity(kind, values)], children)


def dimmer(name="background"):
    """Darkens what is behind and takes the taps meant for it."""
    return w.node(name, [w.fill(), w.image("white", DIM, raycast=True), w.entity()])


def rays(name, position, size):
    return w.node(name, [w.rect(position=position, size=(size, size)), w.image("glow", RAYS, raycast=False),
                         w.entity()])


def preview(position, size):
    """The skin's 3D view: a raw image the preview widget renders into."""
    return w.node("preview", [w.rect(position=position, size=(size, size)),
                              w.component("engine.ui.RawImage", {"raycastTarget": False}),
                              w.entity("Tavrin.Application.Entities.RendererPreview",
                                       {"textureWidth": PREVIEW_TEXTURE, "textureHeight": PREVIEW_TEXTURE})])


def faded(record, active=False):
    """A button that fades as one and waits for the popup to bring it in."""
    record["components"].insert(1, w.component("engine.ui.CanvasGroup"))
    if not active:
        record["active"] = False
    return record


def popup(kind):
    suffix, title, icon_name = KINDS[kind]
    body = w.panel("foreground", position=(0, 40), size=(920, 1240), children=[
        # The icon leads the title's row, the title centred in the room right of it: a long title
        # ("NEW PARACHUTE!") never runs under the icon.
        w.number("title", position=(55, 520), size=(750, 120), text_value=title, font_size=72, colour=w.INK),
        w.icon("icon", icon_name, position=(-385, 520), size=90),
        rays("decoration1", (0, 130), 820),
        rays("decoration2", (0, 130), 700),
        preview((0, 130), 620),
        faded(w.button("free", "green", position=(0, -340), size=(640, 160), label_text="GET IT FREE",
                       font_size=60)),
        faded(w.incentivized_button("incentivized", "orange", position=(0, -340), size=(640, 160),
                                    label_text="GET IT", font_size=60)),
        faded(w.button("cancel", "grey", position=(0, -520), size=(460, 110), label_text="NO, THANKS",
                       font_size=44)),
    ])
    return root("unlock." + kind, "Tavrin.Application.Popups.Unlock" + suffix, POPUP_ORDER,
                [dimmer(), body], 0.3, 0.2)


def screen(kind):
    suffix, title, _ = KINDS[kind]
    return root("unlock." + kind + ".screen", f"Tavrin.Application.Screens.Unlock{suffix}Screen", SCREEN_ORDER, [
        dimmer("dim"),
        rays("decorationLights1", (0, 150), 1100),
        rays("decorationLights2", (0, 150), 900),
        w.icon("decorationStar", "star", position=(0, 620), size=140),
        w.number("title", position=(0, 480), size=(1000, 130), text_value=title, font_size=88, colour=GOLD),
        preview((0, 150), 760),
        w.number("textContinue", position=(0, -520), size=(900, 110), text_value="TAP TO CONTINUE", font_size=60),
        # The whole screen is the claim button; its invisible image takes the tap.
        w.node("claim", [w.fill(), w.image("white", [1, 1, 1, 0], raycast=True),
                         w.component("Tavrin.Entities.Button")]),
        # The flash as it opens, over everything.
        w.node("foreground", [w.fill(), w.image("white", [1, 1, 1, 1], raycast=False), w.entity()]),
    ], 0.3, 0.2)


def outputs():
    files = {}
    for kind in KINDS:
        files[f"Prefabs/UI/Popups/unlock.{kind}.prefab"] = popup(kind)
        files[f"Prefabs/UI/Screens/unlock.{kind}.prefab"] = screen(kind)
    return files


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
