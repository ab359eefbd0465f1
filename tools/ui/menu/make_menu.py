#!/usr/bin/env python3
"""Writes the menu panels: coins, keys, settings, the level number, the location strip and its
level cell, the new-location banner, the menu buttons with the holder of the side buttons, and
the glider's energy bar.

    python3 tools/ui/menu/make_menu.py            # writes into assets/
    python3 tools/ui/menu/make_menu.py --check    # fails when a written file would change

Each panel is an object template under "Prefabs/UI/Panels/" with one empty data file per
(screen, popup) pair it shows in, "<Panel>-<Screen>-<Popup>" under "Prefabs/UI/Panels/data/". The
level cell is a pooled template of its own there. Layout is in canvas units at the 1080x1920
portrait reference, origin at the centre. The screen's middle stays free: a touch there plays.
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
ENTITIES = "Tavrin.Application.Entities."

# Over the screens and the finish panels, under the develop reset button and the race's hints.
ORDER = 25
TOP = (0.5, 1)  # anchored to the top edge: the counters stay there on any screen height
GOLD = [1.00, 0.82, 0.29, 1]
BAR_Y = -96  # the top bar's centre below the top edge
BUBBLE = [0.08, 0.10, 0.16, 0.75]
KEY_EMPTY = [0.30, 0.34, 0.46, 1]
INK = w.INK
CELL = 100  # a level cell's width; the strip adds 20 between cells
NOTE_Y = 56  # a cell's notification icon sits above its mark

# Where each panel shows: (screen, popup); "null" is no popup.
SHOWN_IN = {
    "MenuButtons": [("Menu", "null")],
    "Currency": [("Menu", "null"), ("Menu", "Missions"), ("Menu", "DailyRewards"), ("Finish", "null"),
                 ("Finish", "Missions"), ("Finish", "Chest")],
    "Keys": [("Menu", "null"), ("Finish", "null")],
    "Level": [("Menu", "null")],
    "LocationsProgress": [("Menu", "null"), ("Finish", "null")],
    "SettingsButton": [("Menu", "null"), ("Finish", "null")],
    "LocationUnlock": [("NewLocationNotification", "null")],
    # The glider's energy slides in on the menu, beside the play area, with the other menu panels.
    "EnergyGlider": [("Menu", "null")],
}


def panel_root(name, kind, children, shown=0.3, hidden=0.2):
    values = {"orderInParent": ORDER, "showingAnimationTime": shown, "hidingAnimationTime": hidden}
    return w.node(name, [w.fill(), w.component("engine.ui.CanvasGroup"), w.entity(NS + kind, values)], children)


def bubble(name, position, size, anchor=(0.5, 0.5)):
    return w.node(name, [w.rect(position=position, size=size, anchor=anchor),
                         w.image("label_bubble", BUBBLE, raycast=False), w.entity()])


def currency():
    at = (-330, BAR_Y)
    return panel_root("currency", "Currency", [
        bubble("back", at, (340, 112), TOP),
        w.icon("icon", "icon_coin", position=(at[0] - 115, at[1]), size=92, anchor=TOP),
        w.node("particlesPoint", [w.rect(position=(at[0] - 115, at[1]), size=(10, 10), anchor=TOP), w.entity()]),
        w.number("text", position=(at[0] + 50, at[1]), size=(220, 96), text_value="0", font_size=64,
                 alignment="MiddleLeft", anchor=TOP),
        # Over the counter; takes taps in develop mode only.
        w.node("buttonDebug", [w.rect(position=at, size=(340, 112), anchor=TOP), w.image("white", [1, 1, 1, 0]),
                               w.entity("Tavrin.Entities.Button", {"interactable": False})]),
    ])


def inactive(record):
    record["active"] = False
    return record


def keys_key(index):
    return w.node(f"key{index}", [w.rect(position=(-84 + 84 * index, 0), size=(76, 76)),
                                  w.entity(ENTITIES + "KeysKey")], [
        w.icon("background", "icon_key", position=(0, 0), size=76, colour=KEY_EMPTY),
        inactive(w.icon("foreground", "icon_key", position=(0, 0), size=76, colour=GOLD)),
    ])


def keys():
    at = (20, BAR_Y)
    return panel_root("keys", "Keys", [
        bubble("back", at, (300, 112), TOP),
        w.node("keys", [w.rect(position=at, size=(260, 90), anchor=TOP), w.entity()],
               [keys_key(i) for i in range(3)]),
    ])


def settings_button():
    return panel_root("settings_button", "SettingsButton", [
        w.button("settingsButton", "blue", position=(250, BAR_Y), size=(124, 124), icon_name="icon_settings",
                 anchor=TOP),
    ])


def level():
    y = 470
    return panel_root("level", "Level", [
        bubble("back", (0, y), (440, 124)),
        w.number("caption", position=(-90, y), size=(220, 100), text_value="LEVEL", font_size=56,
                 alignment="MiddleRight"),
        w.number("currentLevelText", position=(120, y), size=(140, 110), text_value="1", font_size=80,
                 colour=GOLD, alignment="MiddleLeft"),
    ])


def mark(name, size, y=0, children=()):
    """A round mark of a cell, tinted at run time in the location's colour."""
    return w.node(name, [w.rect(position=(0, y), size=(size, size)), w.image("circle", raycast=False), w.entity()],
                  children)


def cell_container(name, kind, alpha=1.0, extra=()):
    values = None if alpha == 1.0 else {"alpha": alpha}
    return w.node(name, [w.fill(), w.component("engine.ui.CanvasGroup", values), w.entity(ENTITIES + kind)], [
        *extra,
        mark("backgroundSmall", 56),
        mark("backgroundLarge", 88),
        w.icon("notificationParachute", "icon_parachute", position=(0, NOTE_Y), size=56),
        w.icon("notificationDriver", "icon_gift", position=(0, NOTE_Y), size=56),
    ])


def level_cell():
    complete = w.node("complete", [w.fill(), w.component("engine.ui.CanvasGroup"),
                                   w.entity(ENTITIES + "LocationsLevelElementContainerComplete")], [
        mark("backgroundLarge", 88, children=[w.icon("check", "icon_check", position=(0, 0), size=52, colour=INK)]),
    ])
    ring = w.icon("ring", "glow", position=(0, 0), size=150, colour=[1, 1, 1, 0.8])
    return w.node("locations.level", [w.rect(size=(CELL, CELL)), w.entity(ENTITIES + "LocationsLevelElement")], [
        complete,
        cell_container("coming", "LocationsLevelElementContainerComing", alpha=0.55),
        cell_container("current", "LocationsLevelElementContainerCurrent", extra=[ring]),
    ])


def locations_progress():
    return panel_root("locations_progress", "LocationsProgress", [
        w.node("background", [w.rect(position=(0, -860), size=(1020, 170)), w.component("engine.ui.CanvasGroup"),
                              w.image("panel_dark", raycast=False), w.entity()], [
            w.node("content", [w.rect(position=(-70, -14), size=(0, CELL)), w.entity()]),
            w.icon("nextLocationIcon", "circle", position=(420, -10), size=120),
            w.icon("nextLocationLock", "icon_lock", position=(420, -10), size=60, colour=INK),
        ]),
    ])


def location_unlock():
    return panel_root("location_unlock", "LocationUnlock", [
        w.node("background", [w.rect(position=(0, 0), size=(420, 420)), w.component("engine.ui.CanvasGroup"),
                              w.entity()], [
            w.node("frame", [w.rect(position=(0, 330), size=(420, 420)), w.image("panel", raycast=False),
                             w.entity()], [
                w.icon("icon", "circle", position=(0, 0), size=300),
            ]),
        ]),
    ], shown=0.5, hidden=0.3)


def menu_button(slot, colour, icon_name, caption, position):
    button = w.button("button", colour, position=(0, 0), size=(180, 180), icon_name=icon_name, children=[
        w.number("caption", position=(0, -122), size=(260, 50), text_value=caption, font_size=36)])
    return w.node(slot, [w.rect(position=position, size=(180, 180)), w.entity()], [button])


def holder():
    """The drawer of side buttons under the store: closed, the missions icon; open, twice as wide,
    the daily rewards, the missions and the fold. It grows leftwards from the store's right edge,
    and slides in with the store, so its rest place is x = 0 in its slot."""
    def side(name, colour, icon_name, x):
        return w.button(name, colour, position=(x, 8), size=(112, 112), icon_name=icon_name)
    closed = inactive(w.node("close", [w.fill(), w.entity()], [
        w.icon("icon", "icon_missions", position=(0, 8), size=100)]))
    opened = inactive(w.node("open", [w.fill(), w.entity()], [
        side("dailyRewards", "green", "icon_gift", -125),
        side("missions", "orange", "icon_missions", 0),
        side("close", "grey", "icon_close", 125),
    ]))
    button = w.node("button", [w.rect(size=(200, 176), pivot=(1, 0.5)),
                               *w.button_parts("blue", ENTITIES + "HolderButton")], [closed, opened])
    return w.node("holder", [w.rect(position=(510, -120), size=(0, 176)), w.entity()], [button])


def menu_buttons():
    return panel_root("menu_buttons", "MenuButtons", [
        menu_button("store", "orange", "icon_store", "STORE", (420, 160)),
        holder(),
    ])


def energy_glider():
    return panel_root("energy_glider", "EnergyGlider", [
        w.node("background", [w.rect(position=(-80, -600), size=(260, 52)), w.image("bar_back", raycast=False),
                              w.entity()], [
            w.node("progress", [w.fill(), w.image("bar_fill", raycast=False), w.entity()]),
            w.icon("icon", "icon_glider", position=(-150, 0), size=72),
        ]),
    ])


def outputs():
    files = {
        PANELS + "/menu.currency.prefab": currency(),
        PANELS + "/menu.keys.prefab": keys(),
        PANELS + "/menu.settings_button.prefab": settings_button(),
        PANELS + "/menu.level.prefab": level(),
        PANELS + "/menu.locations_progress.prefab": locations_progress(),
        PANELS + "/menu.locations_level.prefab": level_cell(),
        PANELS + "/menu.location_unlock.prefab": location_unlock(),
        PANELS + "/menu.buttons.prefab": menu_buttons(),
        PANELS + "/menu.energy_glider.prefab": energy_glider(),
    }
    files.update(w.panel_data(DATA, SHOWN_IN))
    return files


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
