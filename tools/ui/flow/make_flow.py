#!/usr/bin/env python3
"""Writes the templates of the phase screens, the loading screen, the new-location notice, the
finish panels, the reset curtain and the touch surface under assets/Prefabs/UI, with their panel
data names.

Layout is in reference pixels of the 1080x1920 portrait canvas, origin at the centre."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2]))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "kit"))
import content_files  # noqa: E402
import widgets as w  # noqa: E402

# The palette: greens go, blues inform, orange is the paid offer, greys decline (the kit's buttons).
GREEN = [0.30, 0.78, 0.31, 1]
BLUE = [0.20, 0.55, 0.95, 1]
ORANGE = [1.00, 0.60, 0.10, 1]
DARK = [0.08, 0.10, 0.16, 1]
TRACK = [0.18, 0.20, 0.28, 1]  # the empty part of a bar
WHITE = [1, 1, 1, 1]
GOLD = [1.00, 0.82, 0.29, 1]
TITLE_PLATE = [0.08, 0.10, 0.16, 0.8]

FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def rect(position=(0, 0), size=(100, 100)):
    return {"anchoredPosition": list(position), "sizeDelta": list(size)}


def obj(name, rect_values, components=(), children=(), active=True):
    node = {"name": name, "layer": "UI",
            "components": [{"type": "engine.ui.RectTransform", "values": rect_values}] + list(components)}
    if not active:
        node["active"] = False
    if children:
        node["children"] = list(children)
    return node


def image(color, raycast=False, **extra):
    return {"type": "engine.ui.Image", "values": dict({"color": color, "raycastTarget": raycast}, **extra)}


def entity(kind="Tavrin.Entities.Node", **values):
    return {"type": kind, "values": values} if values else {"type": kind}


def text(name, value, size, position=(0, 0), box=(900, 120), color=WHITE, parameter=None, align="MiddleCenter"):
    values = {"text": value, "fontSize": size, "alignment": align, "bold": True, "color": color,
              "raycastTarget": False}
    node_values = {"parameter": parameter} if parameter else {}
    return obj(name, rect(position, box),
               [{"type": "engine.ui.Text", "values": values}, entity("Tavrin.Entities.Text", **node_values)])


def fades_as_one(record):
    """A canvas group on the record's root, so its fade takes the label and icons along."""
    record["components"].insert(1, {"type": "engine.ui.CanvasGroup", "values": {"alpha": 1}})
    return record


def button(name, label, colour, position, size=(620, 150), label_size=56, active=True, children=()):
    """A kit button (sliced, in the palette's colour) with its label, fading as one."""
    record = fades_as_one(w.button(name, colour, position, size, label_text=label, font_size=label_size,
                                   children=children))
    if not active:
        record["active"] = False
    return record


def rewarded_button(name, label, position, size=(620, 150)):
    """The kit's rewarded-ad button, hidden until the panel shows it."""
    record = fades_as_one(w.incentivized_button(name, "orange", position, size, label, font_size=52))
    record["active"] = False
    return record


def bar(name, kind, icon_name, position, size, fill_colour):
    """An unlock bar: the kind's icon, the kit's bar back, a fill the bar sets, and its percentage."""
    return obj(name, rect(position, size), [{"type": "engine.ui.CanvasGroup", "values": {"alpha": 1}},
                                            entity("Tavrin.Application.Entities." + kind)], [
        w.icon("icon", icon_name, position=(-size[0] / 2 - 50, 0), size=84),
        node("background", FULL, [w.image("bar_back", raycast=False)]),
        node("foreground", {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-12, -12]},
             [w.image("bar_fill", fill_colour, raycast=False, type="Filled", fillMethod="Horizontal",
                      fillAmount=1)]),
        text("text", "100", 40, (0, 0), (size[0], size[1]), parameter=None)])


def unlock_bars():
    """The glider and jetpack bars; the holder shows only the kinds that have a target."""
    return obj("unlocks", FULL, [entity("Tavrin.Application.Entities.UnlockElementsGroup")], [
        bar("unlockGlider", "UnlockElementGlider", "icon_glider", (30, 230), (640, 64), BLUE),
        bar("unlockJetpack", "UnlockElementJetpack", "icon_jetpack", (30, 130), (640, 64), ORANGE)])


def presentation(name, kind, order, show=0.3, hide=0.3, rect_values=FULL, components=(), children=()):
    root = obj(name, rect_values, list(components) + [
        {"type": kind, "values": {"orderInParent": order, "showingAnimationTime": show,
                                  "hidingAnimationTime": hide}}], children)
    return root


def node(name, rect_values, components=(), children=(), active=True):
    return obj(name, rect_values, list(components) + [entity()], children, active)


# ---- Screens ------------------------------------------------------------------------------


def preloader():
    return presentation("preloader", "Tavrin.Application.Screens.Preloader", 100, 0, 0.4,
                        components=[image(DARK, raycast=True)], children=[
                            node("lights", rect((0, 300), (900, 900)), [image([1, 1, 1, 0.06])]),
                            node("glow", rect((0, 300), (700, 700)), [image([1, 0.9, 0.5, 0.15])]),
                            obj("logo", rect((0, 300), (900, 300)), [entity()], [
                                text("title", "TAVRIN", 150, (0, 60), (900, 170), GOLD),
                                text("subtitle", "RACER", 90, (0, -80), (900, 110))]),
                            obj("bar", rect((0, -500), (800, 60)), [image(TRACK)], [
                                node("foreground", FULL,
                                     [image(GREEN, type="Filled", fillMethod="Horizontal", fillAmount=0)])]),
                            text("description", "", 32, (0, -580), (900, 60))])


def phase_screen(name, kind, order):
    return presentation(name, "Tavrin.Application.Screens." + kind, order, 0.2, 0.2)


def menu():
    return presentation("menu", "Tavrin.Application.Screens.Menu", 10, 0.2, 0.2, children=[
        # The gold title on a dark plate of its own: over the pale sky of every location it would
        # read at barely 1.2 : 1; on the plate it reads at better than 4.5 : 1.
        obj("titleBack", rect((0, 640), (820, 140)), [image(TITLE_PLATE)],
            [text("title", "TAVRIN RACER", 96, (0, 0), (800, 140), GOLD)]),
        # Under the title and the level panel, clear of the kit's hand and caption near the bottom.
        obj("hintBack", rect((0, 300), (760, 140)), [image([0.08, 0.10, 0.16, 0.6])],
            [text("hint", "TAP TO PLAY", 72, (0, 0), (740, 110))])])


def new_location():
    return presentation("new_location", "Tavrin.Application.Screens.NewLocationNotification", 12, 0.5, 0.5,
                        children=[node("background", FULL, [image([0, 0, 0, 1])]),
                                  text("title", "NEW LOCATION!", 96, (0, 0), (1000, 140), GOLD)])


# ---- Panels -------------------------------------------------------------------------------


def chest_preview():
    """The chest's top, drawn live left of the chest button's label."""
    return obj("preview", rect((-250, 20), (190, 190)), [
        {"type": "engine.ui.RawImage", "values": {"raycastTarget": False}},
        entity("Tavrin.Application.Entities.RendererPreview", textureWidth=256, textureHeight=256)])


def finish_panel(name, kind, headline, headline_color):
    return presentation(name, "Tavrin.Application.Panels." + kind, 20, 0.3, 0.2, children=[
        node("background", FULL, [image([0, 0, 0, 0.7])]),
        text("headline", headline, 110, (0, 720), (1000, 150), headline_color),
        obj("position", rect((0, 470), (600, 260)), [{"type": "engine.ui.CanvasGroup", "values": {"alpha": 1}},
                                                      entity()], [
            text("value", "1", 200, (-70, 0), (300, 240), GOLD, align="MiddleRight"),
            text("prefix", "st", 80, (190, 40), (180, 120), GOLD, align="MiddleLeft"),
            text("caption", "PLACE", 44, (0, -140), (600, 70))]),
        unlock_bars(),
        obj("buttons", rect((0, -420), (1080, 600)), [], [
            rewarded_button("currency", "+500", (0, 60)),
            button("chest", "OPEN CHEST", "blue", (0, 60), active=False, children=[chest_preview()]),
            button("collect", "COLLECT", "green", (0, 60), active=False),
            button("cancel", "NO, THANKS", "grey", (0, -150), (460, 110), 44, active=False)])])


def reward():
    return presentation("reward", "Tavrin.Application.Panels.Reward", 21, 0.3, 0.2, children=[
        obj("container", rect((0, -70), (900, 160)), [{"type": "engine.ui.CanvasGroup", "values": {"alpha": 1}},
                                                       entity()], [
            text("coins", "0", 110, (-250, 0), (400, 150), GOLD, align="MiddleRight"),
            node("coinsTarget", rect((-150, 0), (10, 10))),
            text("separator", "x", 72, (0, 0), (80, 120)),
            text("multiplier", "1.0", 90, (180, 0), (280, 140), parameter="{0}", align="MiddleLeft")])])


def reset_curtain():
    return presentation("reset", "Tavrin.Application.Panels.Reset", 200, 0.4, 0.3, children=[
        node("background", FULL, [image(DARK)])])


def reset_button():
    return presentation("reset_button", "Tavrin.Application.Panels.ResetButton", 30, 0.2, 0.2,
                        rect_values={"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                     "anchoredPosition": [-30, -30], "sizeDelta": [200, 100]},
                        children=[button("button", "RESET", "grey", (0, 0), (200, 100), 40)])


def control():
    """The race's touch surface: an invisible button over the whole canvas, behind everything. It
    raises the game's pointer events and none of the button events, so a race press is no click;
    its press tint is as clear as its image, or a press would whiten the race."""
    clear = [1, 1, 1, 0]
    return obj("Control", FULL, [image(clear, raycast=True),
                                 entity("Tavrin.Application.Entities.Control", disableStaticHandlers=True,
                                        normalColor=clear, pressedColor=clear)])


def data_names():
    """(panel, screen, popup) pairs; the finish panels stay up behind the popups of the finish."""
    names = []
    for panel in ("Succeed", "Fail", "Reward"):
        for popup in ("null", "Missions", "Chest", "UnlockGlider", "UnlockJetpack"):
            names.append((panel, "Finish", popup))
    names.append(("ResetButton", "Menu", "null"))
    return names


def outputs():
    files = {
        "Prefabs/UI/Screens/preloader.prefab": preloader(),
        "Prefabs/UI/Screens/menu.prefab": menu(),
        "Prefabs/UI/Screens/game.prefab": phase_screen("game", "Game", 10),
        "Prefabs/UI/Screens/jetpack.prefab": phase_screen("jetpack", "Jetpack", 10),
        "Prefabs/UI/Screens/finish.prefab": phase_screen("finish", "Finish", 10),
        "Prefabs/UI/Screens/new_location.prefab": new_location(),
        "Prefabs/UI/Panels/finish.succeed.prefab": finish_panel("finish.succeed", "Succeed", "LEVEL PASSED", GREEN),
        "Prefabs/UI/Panels/finish.fail.prefab": finish_panel("finish.fail", "Fail", "LEVEL FAILED", ORANGE),
        "Prefabs/UI/Panels/reward.prefab": reward(),
        "Prefabs/UI/Panels/reset.prefab": reset_curtain(),
        "Prefabs/UI/Panels/reset_button.prefab": reset_button(),
        "Prefabs/UI/control.prefab": control(),
    }
    for panel, screen, popup in data_names():
        files[f"Prefabs/UI/Panels/data/{panel}-{screen}-{popup}.txt"] = ""
    return files


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
