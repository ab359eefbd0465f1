#!/usr/bin/env python3
"""Writes the economy's content: the chest room's tables and the three upgrade assets.

    python3 tools/progression/make_economy.py            # writes into assets/
    python3 tools/progression/make_economy.py --check    # fails when a written file would change

The chest room has 9 chests in 3 turns of 3 openings. Every turn holds at most one Best chest, so a
player who watches both extra-key ads meets two; the coins fall from the first visit to the third,
and every later visit pays the third row. Upgrades start at 100 coins and their formulas add 100 a
level, so the first purchase is within reach after two or three races.
"""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import content_files  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"

STEPS = 3  # openings per turn

# types[turn][step]
CHEST_TYPES = [
    ["Regular", "Regular", "Best"],
    ["Regular", "Regular", "Regular"],
    ["Regular", "Best", "Regular"],
]

# currencies[visit][turn][step]: generous on the first visit, then settling.
CHEST_CURRENCIES = [
    [[50, 75, 100], [60, 90, 120], [80, 120, 160]],
    [[40, 60, 80], [50, 75, 100], [60, 90, 120]],
    [[30, 45, 60], [40, 60, 80], [50, 75, 100]],
]

# (asset name, class, rewarded-ad placement, start cost, start value)
UPGRADES = [
    ("upgrade.boost", "BoostUpgrade", "ad_rewarded_upgrade_boost", 100, 1.0),
    ("upgrade.score", "ScoreUpgrade", "ad_rewarded_upgrade_score", 100, 1.0),
    ("upgrade.speed", "SpeedUpgrade", "ad_rewarded_upgrade_speed", 100, 1.0),
]


def check_tables():
    for visit in CHEST_CURRENCIES:
        if len(visit) != len(CHEST_TYPES):
            raise ValueError("every visit needs one coin row per turn")
        for row in visit:
            if len(row) != STEPS:
                raise ValueError("every coin row needs one entry per opening")
    for row in CHEST_TYPES:
        if len(row) != STEPS:
            raise ValueError("every type row needs one entry per opening")


def flow(values):
    return "[" + ", ".join(str(v) for v in values) + "]"


def chest_text():
    lines = ["# The chest room's tables; written by tools/progression/make_economy.py.",
             "isRemote: false", "types:"]
    lines += ["  - " + flow(row) for row in CHEST_TYPES]
    lines.append("currencies:")
    for visit in CHEST_CURRENCIES:
        lines.append("  -")
        lines += ["    - " + flow(row) for row in visit]
    return "\n".join(lines) + "\n"


def upgrade_json(kind, tag, cost, value):
    record = {
        "type": "Tavrin.Application.Managers." + kind,
        "incentivizedTag": tag,
        "startLevel": 1,
        "startCost": cost,
        "startValue": value,
    }
    return json.dumps(record, indent=2) + "\n"


def outputs():
    check_tables()
    files = {"Settings/settings.chest.yaml": chest_text()}
    for name, kind, tag, cost, value in UPGRADES:
        files["Upgrades/" + name + ".json"] = upgrade_json(kind, tag, cost, value)
    return {path: text.encode() for path, text in files.items()}


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
