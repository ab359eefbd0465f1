#!/usr/bin/env python3
"""Plays the headless autoplay over many seeds and tells how its finishes went.

For each seed, one fresh save played for --races races. From the race lines and the debug log:
won races and how many of them landed on a drum, the multipliers paid (their spread), the places
won and lost races finished in, and the losses.

Usage: autoplay_table.py GAME [--seeds 20] [--races 10] [--jobs 4]
"""

import argparse
import collections
import concurrent.futures
import re
import statistics
import subprocess
import tempfile

RACE = re.compile(r"^race \d+: level (\d+) \(\w+\) position (\d+)/(\d+) coins \d+ x([\d.]+) (won|lost)")
DRUM = re.compile(r"jetpack: landed on a drum of x([\d.]+)")


def play(game, seed, races):
    """The races of one seed: (level, place, field, multiplier, result, drum multiplier or None)."""
    with tempfile.TemporaryDirectory(prefix="tavrin-table-") as data:
        out = subprocess.run([game, "--headless", "--races", str(races), "--seed", str(seed), "--data-dir", data,
                              "--log-level", "debug"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             text=True, errors="replace", check=False).stdout
    played, drum = [], None
    for line in out.splitlines():
        if found := DRUM.search(line):
            drum = float(found.group(1))
        elif found := RACE.match(line):
            level, place, field, multiplier, result = found.groups()
            played.append((int(level), int(place), int(field), float(multiplier), result, drum))
            drum = None
    return played


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--races", type=int, default=10)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        runs = list(pool.map(lambda seed: play(args.game, seed, args.races), range(1, args.seeds + 1)))

    print("seed  races  won  on a drum  multipliers paid            places (won | lost)")
    won_all, lost_all = [], []
    for seed, played in enumerate(runs, 1):
        won = [r for r in played if r[4] == "won"]
        lost = [r for r in played if r[4] == "lost"]
        won_all += won
        lost_all += lost
        paid = " ".join(f"{r[3]:.1f}" for r in won)
        places = " ".join(f"{r[1]}/{r[2]}" for r in won) + " | " + " ".join(f"{r[1]}/{r[2]}" for r in lost)
        on_drum = sum(r[5] is not None for r in won)
        print(f"{seed:4}  {len(played):5}  {len(won):3}  {on_drum:9}  {paid:28}  {places}")

    races = len(won_all) + len(lost_all)
    on_drum = [r for r in won_all if r[5] is not None]
    paid = [r[3] for r in won_all]
    print(f"\nraces {races}, won {len(won_all)}, lost {len(lost_all)}")
    if won_all:
        print(f"won races landing on a drum: {len(on_drum)} of {len(won_all)} ({100 * len(on_drum) / len(won_all):.0f}%)")
        print(f"multipliers paid on won races: min {min(paid):.1f}, median {statistics.median(paid):.1f}, "
              f"max {max(paid):.1f}; x1.0 on {sum(m <= 1.0 for m in paid)}")
        counts = collections.Counter(f"{m:.1f}" for m in paid)
        print("  " + ", ".join(f"x{m}: {n}" for m, n in sorted(counts.items())))
        print(f"places of won races: median {statistics.median(r[1] for r in won_all)}, "
              f"first {sum(r[1] == 1 for r in won_all)}, last {sum(r[1] == r[2] for r in won_all)}")
    if lost_all:
        levels = collections.Counter(r[0] for r in lost_all)
        print(f"losses by level: " + ", ".join(f"{level}: {n}" for level, n in sorted(levels.items())))


if __name__ == "__main__":
    main()
