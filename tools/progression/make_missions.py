#!/usr/bin/env python3
"""Writes the daily missions: one asset per mission type, the two master missions, the cycle's
config and the sequence the cycles draw their missions from.

    python3 tools/progression/make_missions.py            # writes into assets/
    python3 tools/progression/make_missions.py --check    # fails when a written file would change

Targets are sized so a player who races for a while on one day can finish a cycle's three: a
level is about 1300 m long and holds a handful of each kind of object. The output is
deterministic, so a regenerated tree only differs where this file changed.
"""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import content_files  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
FOLDER = "Missions"
NAMESPACE = "Tavrin.Application.Managers."

# Missions a cycle has, and how long it lasts.
ACTIVE_MISSIONS = 3
CYCLE_SECONDS = 86400

# (file, type, description, target, coins)
MISSIONS = [
    ("finish_races", "FinishRaces", "Finish 5 races", 5, 150),
    ("collect_coins", "CollectCoins", "Collect 150 coins", 150, 100),
    ("open_wings", "OpenWings", "Open the wings 20 times", 20, 100),
    ("fly_distance", "FlyDistance", "Fly 5000 m", 5000, 150),
    ("hit_drums", "HitDrums", "Bounce on 10 drums", 10, 100),
    ("use_upgrades", "UseUpgrades", "Buy 2 upgrades", 2, 200),
    ("complete_races", "CompleteRaces", "Win 3 races in first place", 3, 200),
    ("explode_barrels", "ExplodeBarrels", "Blow up 5 barrels", 5, 150),
    ("use_air_boost", "UseAirBoost", "Fly through 10 boost rings", 10, 100),
    ("unlock_glider", "UnlockGlider", "Unlock a glider", 1, 300),
    ("fly_distance_on_jetpack", "FlyDistanceOnJetpack", "Fly 500 m on the jetpack", 500, 150),
    ("explode_balloons", "ExplodeBalloons", "Pop 5 balloons", 5, 150),
    ("use_ground_boost", "UseGroundBoost", "Drive over 10 ground boosts", 10, 100),
    ("complete_location", "CompleteLocation", "Reach a new location", 1, 300),
    ("hit_objects", "HitObjects", "Knock over 15 objects", 15, 100),
    ("explode_mines", "ExplodeMines", "Set off 3 mines", 3, 150),
    ("unlock_jetpack", "UnlockJetpack", "Unlock a jetpack", 1, 300),
]

# (file, type, description)
MASTERS = [
    ("master_coins", "CompleteMissionsWithCoinReward", "Complete all missions for 2000 coins"),
    ("master_glider", "CompleteMissionsWithNewSkinReward", "Complete all missions for a new glider"),
]


def check_sequence(sequence):
    """Each cycle takes the next ACTIVE_MISSIONS entries, wrapping round: none may repeat a type."""
    types = [entry_type for _, entry_type, *_ in sequence]
    for circle in range(len(types)):
        window = [types[(circle * ACTIVE_MISSIONS + i) % len(types)] for i in range(ACTIVE_MISSIONS)]
        if len(set(window)) != len(window):
            raise SystemExit(f"the window of cycle {circle} repeats a mission type: {window}")


def asset(record):
    return json.dumps(record, indent=2) + "\n"


def outputs():
    check_sequence(MISSIONS)
    files = {}
    for name, kind, description, target, coins in MISSIONS:
        files[f"{FOLDER}/{name}.json"] = asset({"type": NAMESPACE + kind, "description": description,
                                                "reachValue": target, "coinReward": coins})
    for name, kind, description in MASTERS:
        files[f"{FOLDER}/{name}.json"] = asset({"type": NAMESPACE + kind, "description": description})
    files[f"{FOLDER}/MissionsConfig.json"] = asset({
        "type": NAMESPACE + "MissionsConfig",
        "activeMissionsCount": ACTIVE_MISSIONS,
        "cycleUpdateTime": CYCLE_SECONDS,
        "shouldResetWhenNotAllCompleted": True,
    })
    files[f"{FOLDER}/MissionsSequence.json"] = asset({
        "type": NAMESPACE + "MissionsSequence",
        "missionSequence": [f"{FOLDER}/{name}" for name, *_ in MISSIONS],
    })
    return {path: text.encode() for path, text in files.items()}


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
