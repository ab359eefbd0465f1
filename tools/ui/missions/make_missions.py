#!/usr/bin/env python3
"""Writes the missions popup and its three kinds of row: the day's missions, the master mission
paying coins and the master mission giving a glider.

    python3 tools/ui/missions/make_missions.py            # writes into assets/
    python3 tools/ui/missions/make_missions.py --check    # fails when a written file would change

The popup is a presentation template under "Prefabs/UI/Popups/"; the rows are pooled templates
under "Prefabs/UI/Elements/", each with one container per state ("inProgress", "claim",
"complete") of the row's size, all hidden until the row shows its state. Layout is in canvas units
at the 1080x1920 portrait reference, origin at the centre.
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent.parent))
sys.path.insert(0, str(HERE.parent / "kit"))
import content_files  # noqa: E402
import widgets as w  # noqa: E402

ENTITIES = "Tavrin.Application.Entities."
# Over the menu's panels and the tutorial hints, under the reset curtain.
ORDER = 60
GOLD = [1.00, 0.82, 0.29, 1]
ROW_BACK = [0.17, 0.21, 0.39, 0.95]
DONE_BACK = [0.17, 0.21, 0.39, 0.55]
BAR_FILL = [0.30, 0.78, 0.31, 1]
NUMBER_PLATE = [0.05, 0.06, 0.10, 0.85]
ROW = (900, 210)
MASTER = (900, 330)


def inactive(record):
    record["active"] = False
    return record


def progress(position, width):
    """A bar that fills from the left in green, with "value/target" over it on a dark plate of its
    own, so the numbers read over the empty bar, the full one and the fill on its way."""
    height = 44
    return w.node("progress", [w.rect(position=position, size=(width, 60)), w.entity(ENTITIES + "MissionsProgress")], [
        w.node("progressBackground", [w.rect(size=(width, height)), w.image("bar_back", raycast=False), w.entity()], [
            w.node("progressForeground", [w.rect(position=(0, 0), size=(width, height), anchor=(0, 0.5), pivot=(0, 0.5)),
                                          w.image("bar_fill", BAR_FILL, raycast=False), w.entity()]),
        ]),
        w.node("textPlate", [w.rect(size=(150, height - 8)), w.image("bar_back", NUMBER_PLATE, raycast=False)]),
        w.number("textProgress", position=(0, 0), size=(width, 60), text_value="0/0", font_size=32,
                 parameter="{0}/{1}"),
    ])


def claim_button(kind, position, size, rewarded=False):
    if rewarded:
        # Named apart from the plain claim: the headless player takes plain claims only.
        record = w.incentivized_button("claimAd", "green", position, size, "CLAIM", font_size=48)
        record["components"][-1]["type"] = ENTITIES + kind
        return record
    return w.button("claim", "green", position, size, label_text="CLAIM", font_size=48, kind=ENTITIES + kind)


def container(name, kind, size, back, children):
    return inactive(w.node(name, [w.rect(size=size), w.component("engine.ui.CanvasGroup"), w.entity(ENTITIES + kind)], [
        w.node("back", [w.fill(), w.image("label_bubble", back, raycast=False), w.entity()]),
        *children,
    ]))


def mission_texts():
    return [
        w.number("textDescription", position=(-90, 50), size=(660, 64), text_value="", font_size=40,
                 alignment="MiddleLeft"),
        w.icon("coin", "icon_coin", position=(300, 52), size=56),
        w.number("textReward", position=(390, 52), size=(120, 64), text_value="0", font_size=44, colour=GOLD,
                 alignment="MiddleLeft"),
    ]


def mission_row():
    in_progress = container("inProgress", "MissionsElementContainerMissionInProgress", ROW, ROW_BACK, [
        *mission_texts(),
        progress((-150, -45), 540),
        # Finishes the mission; develop mode only.
        inactive(w.button("buttonComplete", "grey", position=(175, -45), size=(100, 80), label_text="DONE",
                          font_size=28)),
        w.incentivized_button("buttonSkip", "orange", position=(320, -45), size=(220, 100), label_text="SKIP",
                              font_size=36),
    ])
    claim = container("claim", "MissionsElementContainerMission", ROW, ROW_BACK, [
        *mission_texts(),
        progress((-150, -45), 540),
        claim_button("MissionsElementButtonClaim", (320, -45), (220, 100)),
    ])
    complete = container("complete", "MissionsElementContainerMission", ROW, DONE_BACK, [
        *mission_texts(),
        w.icon("check", "icon_check", position=(320, -40), size=90, colour=GOLD),
    ])
    return w.node("missions.mission", [w.rect(size=ROW), w.entity(ENTITIES + "MissionsElementMission")],
                  [in_progress, claim, complete])


def lights():
    return [w.icon("decorationLights1", "glow", position=(-270, 0), size=320, colour=[1, 0.95, 0.6, 1]),
            w.icon("decorationLights2", "glow", position=(-270, 0), size=260, colour=[1, 1, 1, 1])]


def master_row(name, kind, container_kind, caption, reward, claim):
    def master_container(state, extra, back=ROW_BACK):
        return container(state, container_kind, MASTER, back, [
            *lights(),
            *reward(),
            w.number("caption", position=(150, 100), size=(560, 70), text_value=caption, font_size=40,
                     colour=GOLD),
            *extra,
        ])
    return w.node(name, [w.rect(size=MASTER), w.entity(ENTITIES + kind)], [
        master_container("inProgress", [progress((150, -40), 480)]),
        master_container("claim", [claim]),
        master_container("complete", [w.icon("check", "icon_check", position=(150, -40), size=110, colour=GOLD)],
                         DONE_BACK),
    ])


def coins_reward():
    return [w.icon("icon", "icon_coin", position=(-270, 20), size=170),
            w.number("textReward", position=(-270, -115), size=(280, 80), text_value="0", font_size=64,
                     colour=GOLD)]


def glider_reward():
    return [w.node("preview", [w.rect(position=(-270, 0), size=(300, 300)),
                               w.component("engine.ui.RawImage", {"raycastTarget": False}),
                               w.entity(ENTITIES + "RendererPreview", {"textureWidth": 512, "textureHeight": 512})])]


def currency_row():
    return master_row("missions.currency", "MissionsElementCurrency", "MissionsElementContainerCurrency",
                      "ALL MISSIONS", coins_reward,
                      claim_button("MissionsElementButtonClaim", (150, -60), (360, 120)))


def item_row():
    return master_row("missions.item", "MissionsElementItem", "MissionsElementContainerItem",
                      "ALL MISSIONS: NEW GLIDER", glider_reward,
                      claim_button("MissionsElementButtonClaimItemIncentivized", (150, -60), (380, 120),
                                   rewarded=True))


def popup():
    values = {"orderInParent": ORDER, "showingAnimationTime": 0.5, "hidingAnimationTime": 0.3}
    return w.node("missions", [w.fill(), w.entity("Tavrin.Application.Popups.Missions", values)], [
        # A tap outside the body closes, while the popup may be closed.
        w.node("background", [w.fill(), w.image("white", [0, 0, 0, 0.7]),
                              w.entity("Tavrin.Entities.Button")]),
        w.node("foreground", [w.rect(position=(0, -20), size=(980, 1560)), w.image("panel", [0.93, 0.95, 1, 1]),
                              w.entity()], [
            # Sits on the body's top edge; the popup slides it up there when it has shown.
            w.node("title", [w.rect(position=(0, 60), size=(800, 130), anchor=(0.5, 1), pivot=(0.5, 0)),
                             *w.text("MISSIONS", 96, GOLD)]),
            w.node("rows", [w.rect(position=(0, 100), size=(900, 1120)), w.entity()]),
            w.node("counter", [w.rect(position=(0, -580), size=(800, 70)), w.entity(ENTITIES + "MissionsCounter")], [
                w.number("text", position=(0, 0), size=(800, 70), text_value="NEW MISSIONS IN 00:00:00",
                         font_size=44, colour=w.INK, parameter="NEW MISSIONS IN {0}:{1}:{2}"),
            ]),
            inactive(w.incentivized_button("nextMissions", "orange", position=(0, -690), size=(620, 130),
                                           label_text="NEW MISSIONS", font_size=48)),
            inactive(w.button("close", "red", position=(420, 710), size=(120, 120), icon_name="icon_close")),
        ]),
    ])


def outputs():
    return {
        "Prefabs/UI/Popups/missions.prefab": popup(),
        "Prefabs/UI/Elements/missions.mission.prefab": mission_row(),
        "Prefabs/UI/Elements/missions.currency.prefab": currency_row(),
        "Prefabs/UI/Elements/missions.item.prefab": item_row(),
    }


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
