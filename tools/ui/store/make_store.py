#!/usr/bin/env python3
"""Writes the store: its screen with one tab per kind of skin (and each tab's group settings and
page panels), and the pooled templates its tabs fill themselves with: the page, the cell, the page
dot and the two kinds of tab button.

    python3 tools/ui/store/make_store.py            # writes into assets/
    python3 tools/ui/store/make_store.py --check    # fails when a written file would change

The screen is "Prefabs/UI/Screens/store.prefab", the pooled templates are under
"Prefabs/UI/Elements/". A tab has one panel per page, so the page counts are taken from the shipped
item groups under assets/Items. Layout is in canvas units at the 1080x1920 portrait reference,
origin at the centre.
"""

import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent))
sys.path.insert(0, str(HERE.parent / "kit"))
import content_files  # noqa: E402
import widgets as w  # noqa: E402

ITEMS = "Tavrin.Application.Items."
ELEMENTS = "Prefabs/UI/Elements"
INK = w.INK
ORANGE = [1.00, 0.60, 0.10, 1]
SLATE = [0.55, 0.60, 0.76, 1]
DIM = [1, 1, 1, 0.75]
BACKDROP = [0.05, 0.07, 0.12, 0.8]

# Over the menu's panels, under the reset curtain.
ORDER = 40
WIDTH = 1080  # a page is as wide as the screen, so the pages beside it stay out of sight
SCROLL_Y = -470
PAGE_HEIGHT = 660  # three rows of cells 220 apart, the first 130 below the top
CELL = 200

# Tab by tab: its node, its button (an icon sprite or a name), and its groups in page order with the
# caption of their pages and how their skins are won (skins have no price).
TABS = [
    ("gliders", {"icon": w.sprite("icon_glider")},
     [("Gliders", "GLIDERS", "WIN RACES TO UNLOCK"), ("DailyGliders", "DAILY GLIDERS", "FROM DAILY REWARDS"),
      ("MissionGliders", "MISSION GLIDERS", "COMPLETE ALL MISSIONS")]),
    ("jetpacks", {"icon": w.sprite("icon_jetpack")}, [("Jetpacks", "JETPACKS", "WIN RACES TO UNLOCK")]),
    ("parachutes", {"icon": w.sprite("icon_parachute")},
     [("Parachutes", "PARACHUTES", "OFFERED AFTER A WIN")]),
    # Riders are earned from chests one at a time: the owned ones come first.
    ("riders", {"tabName": "RIDERS"}, [("Drivers", "RIDERS", "FOUND IN BEST CHESTS")], True),
]
WAY_COLOUR = [0.36, 0.41, 0.6, 1]
COLUMNS, ROWS = 3, 3


def group_sizes():
    """Items per group name, from the shipped group assets."""
    sizes = {}
    for path in sorted((content_files.ASSETS / "Items").glob("*.json")):
        record = json.loads(path.read_text(encoding="utf-8"))
        sizes[record["groupName"]] = len(record.get("items", []))
    return sizes


def pages_of(count):
    per_page = COLUMNS * ROWS
    return max(1, -(-count // per_page))


def inactive(record):
    record["active"] = False
    return record


# ---- The pooled parts ---------------------------------------------------------------------


def cell_look(name, tile, avatar_colour, badge=None, active=True):
    # The skin's picture over its name (the cell puts both in); the star stands in for a skin
    # without a picture.
    children = [w.node("tile", [w.fill(), w.image(tile, raycast=True), w.entity()]),
                w.icon("avatar", "star", position=(0, 20), size=150, colour=avatar_colour)]
    if badge:
        children.append(w.icon("badge", badge, position=(68, 68), size=60))
    record = w.container(name, children)
    return record if active else inactive(record)


def cell():
    settings = {"pressedColor": [0.86, 0.86, 0.86, 1], "contentOffset": [0, -6, 0]}
    return w.node("store.cell", [w.rect(size=(CELL, CELL)), w.entity(ITEMS + "StoreElement", settings)], [
        # A locked skin is shown dimmed, not as a silhouette: skins of one shape differ by colour.
        cell_look("deactivated", "button_grey", [0.78, 0.78, 0.84, 1], "icon_lock"),
        cell_look("activated", "button_blue", w.WHITE, active=False),
        cell_look("selected", "button_green", w.WHITE, "icon_check", active=False),
        w.number("name", (0, -66), (CELL - 12, 40), "", 30, w.WHITE),
        w.node("randomSelect", [w.fill(), w.image("glow", [1, 1, 1, 0], raycast=False), w.entity()]),
    ])


def page():
    return w.node("store.page", [w.rect(size=(WIDTH, PAGE_HEIGHT), anchor=(0, 0.5)), w.entity(ITEMS + "BaseStorePage")], [
        w.node("content", [w.rect(size=(WIDTH, PAGE_HEIGHT)), w.entity()]),
        inactive(w.number("noItems", (0, 0), (800, 120), "NOTHING HERE YET", 48, INK)),
    ])


def dot():
    return w.node("store.dot", [w.rect(size=(36, 36)), w.image("circle", SLATE, raycast=False),
                                w.entity(ITEMS + "StorePagePointer",
                                         {"activeColor": ORANGE, "inactiveColor": SLATE})])


def tab_button(name, kind, face):
    values = {"button": {"pressedColor": [0.86, 0.86, 0.86, 1], "contentOffset": [0, -6, 0]},
              "activeColor": ORANGE, "inactiveColor": SLATE, "activeTextColor": w.WHITE, "inactiveTextColor": DIM}
    return w.node(name, [w.rect(size=(220, 120)), w.entity(ITEMS + kind, values)], [
        w.node("background", [w.fill(), w.image("panel", SLATE, raycast=True), w.entity()]),
        face,
    ])


def tab_button_icon():
    return tab_button("store.tab_icon", "StoreTabButtonWithIcon", w.icon("icon", "icon_glider", (0, 4), 88))


def tab_button_name():
    return tab_button("store.tab_name", "StoreTabButtonWithName", w.number("tabName", (0, 4), (210, 100), "", 40))


# ---- The screen ---------------------------------------------------------------------------


def arrow(name, x):
    return w.button(name, "blue", (x, SCROLL_Y), (100, 150), icon_name="icon_" + name.replace("move", "arrow_")
                    .replace("Button", "").lower())


def tab(name, button, groups, unlocked_first=False, sizes=None):
    settings, panels = [], []
    for group, caption, way in groups:
        settings.append({"linkedGroup": group, "horizontalItemsCount": COLUMNS, "verticalItemsCount": ROWS,
                         "showLocked": True, "showUnlockedFirst": unlocked_first})
        for _ in range(pages_of(sizes[group])):
            # Behind its page's cells, with the group's caption and way to win them over them.
            panels.append(w.panel(f"panel{len(panels)}", (0, SCROLL_Y + 20), (760, 760), kind=ITEMS + "BaseStorePanel",
                                  children=[w.number("caption", (0, 348), (700, 60), caption, 44, INK),
                                            w.number("way", (0, 302), (700, 40), way, 30, WAY_COLOUR)]))
    kind = "BaseStoreTabWithIcon" if "icon" in button else "BaseStoreTabWithName"
    return w.node(name, [w.fill(), w.entity(ITEMS + kind, dict({"groupSettings": settings}, **button))], [
        w.node("panels", [w.fill(), w.entity()], panels),
        # The swipe area takes the touches between the cells too.
        w.node("scroll", [w.rect((0, SCROLL_Y), (WIDTH, PAGE_HEIGHT)), w.image(None, [1, 1, 1, 0], raycast=True),
                          w.entity("Tavrin.Entities.StoreScroll")], [
            w.node("content", [w.rect(size=(WIDTH, PAGE_HEIGHT), anchor=(0, 0.5), pivot=(0, 0.5)), w.entity()]),
        ]),
        arrow("moveLeftButton", -470),
        arrow("moveRightButton", 470),
    ])


def store():
    sizes = group_sizes()
    tabs = [tab(*entry, sizes=sizes) if len(entry) == 3 else tab(*entry[:3], unlocked_first=entry[3], sizes=sizes)
            for entry in TABS]
    view = w.node("viewBG", [w.fill(), w.entity()], [
        w.panel("frame", (0, -30), (1010, 1780)),
        w.number("title", (0, 780), (600, 110), "STORE", 80, INK),
        w.button("returnButton", "red", (410, 780), (130, 130), icon_name="icon_close"),
        w.icon("previewGlow", "glow", (0, 430), 640, [1.0, 0.9, 0.6, 0.8]),
        w.node("preview", [w.rect((0, 430), (600, 600)),
                           w.component("engine.ui.RawImage", {"raycastTarget": False}),
                           w.entity("Tavrin.Application.Entities.RendererPreview",
                                    {"textureWidth": 512, "textureHeight": 512})]),
        w.node("tabButtons", [w.rect((0, 60), (1000, 140)),
                              w.entity(ITEMS + "StoreTabButtonsPanel", {"buttonsIndent": 240})]),
        w.node("tabs", [w.fill(), w.entity()], tabs),
        w.node("pointers", [w.rect((0, -855), (600, 40)),
                            w.entity(ITEMS + "StorePagePointersPanel", {"pointersIndent": 60})]),
    ])
    values = {"orderInParent": ORDER, "showingAnimationTime": 0.4, "hidingAnimationTime": 0.3}
    return w.node("store", [w.fill(), w.entity("Tavrin.Application.Screens.Store", values)], [
        w.node("background", [w.fill(), w.component("engine.ui.CanvasGroup"), w.image(None, BACKDROP, raycast=True),
                              w.entity()]),
        view,
    ])


def outputs():
    return {
        "Prefabs/UI/Screens/store.prefab": store(),
        ELEMENTS + "/store.page.prefab": page(),
        ELEMENTS + "/store.cell.prefab": cell(),
        ELEMENTS + "/store.dot.prefab": dot(),
        ELEMENTS + "/store.tab_icon.prefab": tab_button_icon(),
        ELEMENTS + "/store.tab_name.prefab": tab_button_name(),
    }


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
