#!/usr/bin/env python3
"""Writes the chest room's popup template: nine chest slots, the key row, the prize on top, the
headers and the more-keys, cancel and close buttons, in the kit's style.

    python3 tools/ui/chest/make_chest.py            # writes into assets/
    python3 tools/ui/chest/make_chest.py --check    # fails when a written file would change

Layout is in reference pixels of the 1080x1920 portrait canvas, origin at the centre. Every slot
shows its own 3D chest (a preview texture); its closed state is one transparent tap target over
it. The popup's background takes every tap, so nothing of the finish screen behind reacts.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2]))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "kit"))
import content_files  # noqa: E402
import widgets as w  # noqa: E402

TEMPLATE = "Prefabs/UI/Popups/chest.prefab"
ENTITIES = "Tavrin.Application.Entities."
GOLD = [1.00, 0.82, 0.29, 1]
SLOT = 300      # a slot's side
PITCH = 320     # slot to slot
GRID_Y = -40    # the grid's middle row
SLOTS = 9
KEYS = 3
PREVIEW_TEXTURE = 256  # a slot's chest needs no more pixels than it covers on a phone


def preview(name, position, size, texture=PREVIEW_TEXTURE):
    """A raw image showing a 3D model drawn by the preview renderers."""
    return w.node(name, [w.rect(position=position, size=(size, size)),
                         w.component("engine.ui.RawImage", {"raycastTarget": False}),
                         w.entity(ENTITIES + "RendererPreview",
                                  {"textureWidth": texture, "textureHeight": texture})])


def group(name, position, size, kind, children=(), values=None, active=True):
    """A node that fades as one."""
    record = w.node(name, [w.rect(position=position, size=size), w.component("engine.ui.CanvasGroup"),
                           w.entity(kind, values)], children)
    if not active:
        record["active"] = False
    return record


def slot(index):
    column, row = index % 3, index // 3
    position = ((column - 1) * PITCH, GRID_Y - (row - 1) * PITCH)
    holder = w.node("previewHolder", [w.fill(), w.entity(ENTITIES + "ChestPreviewHolder")], [
        w.node("decorationLights", [w.rect(size=(SLOT + 60, SLOT + 60)),
                                    w.image("glow", [1, 0.85, 0.35, 0.9], raycast=False), w.entity()]),
        w.icon("decorationStart", "star", position=(SLOT / 2 - 40, SLOT / 2 - 40), size=64, colour=GOLD)])
    holder["active"] = False
    close = group("close", (0, 0), (SLOT, SLOT), ENTITIES + "ChestElementContainerClose", [
        # Clear but hit: the tap target over the 3D chest.
        w.node("background", [w.fill(), w.image(colour=[1, 1, 1, 0], raycast=True),
                              w.component("Tavrin.Entities.Button")])])
    coins = group("currency", (0, -SLOT / 2 + 50), (SLOT, 90), ENTITIES + "ChestElementContainerOpenWithCurrency", [
        w.node("back", [w.rect(size=(SLOT - 40, 86)), w.image("label_bubble", [0.08, 0.10, 0.16, 0.8],
                                                                 raycast=False)]),
        w.icon("icon", "icon_coin", position=(-70, 0), size=64),
        w.number("text", (40, 0), (170, 80), "0", font_size=56, colour=GOLD)], active=False)
    item = group("item", (0, 0), (SLOT, SLOT), ENTITIES + "ChestElementContainerOpenWithItem",
                 [preview("preview", (0, 20), SLOT - 20)], active=False)
    return w.node(f"chest{index + 1}", [w.rect(position=position, size=(SLOT, SLOT)),
                                        w.entity(ENTITIES + "ChestElement")],
                  [holder, w.node("back", [w.fill(), w.image("panel_dark", [1, 1, 1, 0.55], raycast=False)]),
                   preview("preview", (0, 0), SLOT), close, coins, item])


def key(index):
    return w.node(f"key{index}", [w.rect(position=((index - 1) * 110, 0), size=(96, 96)),
                                  w.entity(ENTITIES + "ChestKeysHolderElement")], [
        w.icon("background", "icon_key", position=(0, 0), size=96, colour=[0, 0, 0, 0.35]),
        w.icon("foreground", "icon_key", position=(0, 0), size=96, colour=GOLD)])


def header(name, value, colour, active=True):
    record = w.node(name, [w.rect(size=(1000, 130)), w.component("engine.ui.CanvasGroup"),
                           *w.text(value, 88, colour), ])
    if not active:
        record["active"] = False
    return record


def button(name, colour, position, size, label, kind="Tavrin.Entities.Button", icon=None, font_size=56):
    record = w.button(name, colour, position, size, label_text=label, icon_name=icon, font_size=font_size,
                      kind=kind)
    record["components"].insert(1, w.component("engine.ui.CanvasGroup"))
    record["active"] = False
    return record


def room():
    headers = w.node("headers", [w.rect(position=(0, 830), size=(1000, 130)), w.entity(ENTITIES + "ChestHeaders")],
                     [header("headerNormal", "PICK A CHEST", [1, 1, 1, 1]),
                      header("headerBest", "BEST PRIZE!", GOLD, active=False)])
    foreground = w.node("foreground", [w.fill(), w.entity()], [
        headers,
        w.node("prizeBack", [w.rect(position=(0, 600), size=(300, 300)),
                             w.image("glow", [1, 0.85, 0.35, 0.6], raycast=False)]),
        preview("preview", (0, 600), 260, 512),
        w.node("chests", [w.rect(position=(0, 0), size=(3 * PITCH, 3 * PITCH)), w.entity()],
               [slot(i) for i in range(SLOTS)]),
        w.node("keys", [w.rect(position=(0, -560), size=(360, 110)), w.component("engine.ui.CanvasGroup"),
                        w.entity(ENTITIES + "ChestKeysHolder")], [key(i) for i in range(KEYS)]),
        button("buttonMoreKeys", "orange", (0, -700), (620, 150), "+3 KEYS", ENTITIES + "ChestButtonMoreKeys",
               icon="icon_ad"),
        button("buttonCancel", "grey", (0, -860), (460, 110), "NO, THANKS", font_size=44),
        button("buttonClose", "green", (0, -760), (620, 150), "CLOSE"),
    ])
    return w.node("chest", [w.fill(), w.component("engine.ui.CanvasGroup", {"alpha": 1}),
                            w.component("Tavrin.Application.Screens.Chest", {
                                # The room sets which of its buttons take taps; a show must not
                                # hand them all back when it ends.
                                "shouldLockContentOnStartShowing": False,
                                "orderInParent": 50, "showingAnimationTime": 0.3, "hidingAnimationTime": 0.3})], [
        w.node("background", [w.fill(), w.image(colour=[0.05, 0.06, 0.12, 0.92], raycast=True), w.entity()]),
        foreground])


def outputs():
    return {TEMPLATE: room()}


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
