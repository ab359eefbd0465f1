#!/usr/bin/env python3
"""Plays the game in its real window as a person does, and checks what the person would see.

Under Xvfb, on a fresh save, with real X pointer and key events (xdotool, through XTest): the first
menu, races with holds and releases, the power bar with one click, the jetpack's flight and its
landing, the finish panel with its place, COLLECT, the next menu, and the store opened and closed.
What the game did is read from its own log (--log-level debug) and its race lines, never from
inside it. The checks: the place the finish panel shows is the place the race line finished in,
at least one landing pays more than x1, no frame of the window is blank (all one colour; the reset
curtain's moments excepted), and after loading at most one frame in a thousand takes the game
itself (its main thread) over the frame budget, none over twice it; frames long on the clock alone
are counted as waits for the CPU. Then a
start-up that fails shows its cause in the window until it is clicked away.

The levels are cut to their start block in a copy of the content, and its tutorial is off (its level stops for
its hints): the point is the window, not the tracks.

Usage: play_in_window.py GAME [--races 3] [--shots FOLDER] [--display :N]
Exit code 0 when every check passes; each failed check is printed with what was seen.
"""

import argparse
import json
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

RUN_LIMIT = 60.0  # seconds the whole played run may take
STEP_LIMIT = 20.0  # seconds any one awaited log line may take


class Failure(Exception):
    pass


class Game:
    """The game's process, its log lines as they come, and its window's pointer and keys."""

    def __init__(self, exe, data, display, log_path):
        self.display = display
        self.lines = []
        self.times = []  # seconds since the start, when each line came
        self.lock = threading.Condition()
        self.log = open(log_path, "w")
        env = dict(os.environ, DISPLAY=display, ALSOFT_DRIVERS="null")
        env.pop("SDL_VIDEODRIVER", None)
        self.process = subprocess.Popen(
            [exe, "--data-dir", data, "--seed", "1", "--log-level", "debug"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, text=True, errors="replace")
        self.started = time.monotonic()
        threading.Thread(target=self._read, daemon=True).start()
        self.window = None
        self.origin = (0, 0)

    def _read(self):
        for line in self.process.stdout:
            self.log.write(f"{time.monotonic() - self.started:7.2f} {line}")
            self.log.flush()
            with self.lock:
                self.lines.append(line.rstrip("\n"))
                self.times.append(time.monotonic() - self.started)
                self.lock.notify_all()
        with self.lock:
            self.lock.notify_all()

    def wait_for(self, pattern, since=0, limit=STEP_LIMIT):
        """The index and match of the first line from `since` on that matches; fails after `limit` s."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + limit
        with self.lock:
            while True:
                for at in range(since, len(self.lines)):
                    found = regex.search(self.lines[at])
                    if found:
                        return at, found
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    raise Failure(f"no log line /{pattern}/ within {limit:.0f} s (last: "
                                  f"{self.lines[-1] if self.lines else 'nothing'})")
                self.lock.wait(min(left, 0.1))

    def find_all(self, pattern, since=0):
        regex = re.compile(pattern)
        with self.lock:
            return [m for m in (regex.search(line) for line in self.lines[since:]) if m]

    def times_of(self, pattern):
        """When the lines that match came, in seconds since the start."""
        regex = re.compile(pattern)
        with self.lock:
            return [t for t, line in zip(self.times, self.lines) if regex.search(line)]

    def mark(self):
        with self.lock:
            return len(self.lines)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display), check=True,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def find_window(self):
        deadline = time.monotonic() + STEP_LIMIT
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--name", "Tavrin Racer"],
                                   env=dict(os.environ, DISPLAY=self.display),
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            if found.stdout.split():
                self.window = found.stdout.split()[0]
                shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window],
                                       env=dict(os.environ, DISPLAY=self.display),
                                       stdout=subprocess.PIPE, text=True).stdout
                values = dict(line.split("=") for line in shape.split())
                self.origin = (int(values["X"]), int(values["Y"]))
                self.size = (int(values["WIDTH"]), int(values["HEIGHT"]))
                return
            time.sleep(0.1)
        raise Failure("the game opened no window")

    def move(self, x, y):
        self.xdotool("mousemove", str(self.origin[0] + x), str(self.origin[1] + y))

    def centre(self):
        self.move(self.size[0] // 2, self.size[1] * 2 // 3)

    def press(self):
        self.xdotool("mousedown", "1")

    def release(self):
        self.xdotool("mouseup", "1")

    def click(self, x=None, y=None):
        if x is not None:
            self.move(x, y)
        self.xdotool("click", "1")

    def key(self, name):
        self.xdotool("key", name)

    def buttons(self, since=0):
        """The buttons on screen now (the game lists them each time they change), from the list
        last given after line `since`: name -> (x, y) in window pixels."""
        listed = self.find_all(r"ui: buttons (.*)$", since)
        if not listed:
            return {}
        found = {}
        for name, x, y in re.findall(r"([\w./]+) \((-?\d+), (-?\d+)\)", listed[-1].group(1)):
            found.setdefault(name, (int(x), int(y)))
        return found

    def click_button(self, name, since=0, limit=STEP_LIMIT):
        """Clicks the button whose listed name ends with `name` once the game lists it on screen."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            for listed, at in self.buttons(since).items():
                if listed.endswith(name):
                    self.click(*at)
                    return
            time.sleep(0.1)
        raise Failure(f"no button {name} on screen within {limit:.0f} s (last list: {self.buttons(since)})")

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        self.log.close()
        return self.process.wait()


class Frames:
    """Pictures of the window, taken through the X server as often as it allows, in the background.
    A picture whose pixels are all one colour is a blank frame."""

    def __init__(self, game, shots):
        self.game = game
        self.shots = shots
        self.taken = 0
        self.blank = []
        self.running = True
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def grab(self):
        picture = subprocess.run(["import", "-window", self.game.window, "-depth", "8", "rgb:-"],
                                 env=dict(os.environ, DISPLAY=self.game.display),
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
        return picture

    def _run(self):
        while self.running:
            picture = self.grab()
            if len(picture) >= 3:
                self.taken += 1
                if picture[:3] * (len(picture) // 3) == picture[: len(picture) // 3 * 3]:
                    self.blank.append((time.monotonic() - self.game.started,
                                       self.game.lines[-1] if self.game.lines else "", "#" + picture[:3].hex()))
            time.sleep(0.2)

    def keep(self, name):
        """Writes the window as it is now to the shots folder (when there is one)."""
        if not self.shots:
            return
        subprocess.run(["import", "-window", self.game.window, str(pathlib.Path(self.shots) / f"{name}.png")],
                       env=dict(os.environ, DISPLAY=self.game.display), check=False)

    def stop(self):
        self.running = False
        self.thread.join(10)


def short_content(exe, into):
    """A copy of the game whose every level is only its start block; the binary finds its assets
    next to itself."""
    source = pathlib.Path(exe).resolve()
    game = pathlib.Path(into) / "game"
    game.mkdir()
    shutil.copy2(source, game / source.name)
    shutil.copytree(source.parent / "assets", game / "assets", symlinks=False)
    # The tutorial's level stops for its hints, which would take the run past its minute.
    settings = game / "assets" / "Settings" / "settings.application.json"
    record = json.loads(settings.read_text())
    record["isTutorialEnabled"] = False
    settings.write_text(json.dumps(record, indent=2))
    # A level's finish is laid after its last block, and its distance must reach it: a level cut
    # short keeps only its start block, so the jetpack flies over the finish's drums.
    blocks = game / "assets"
    for level in (game / "assets" / "Locations").rglob("*.json"):
        record = json.loads(level.read_text())
        if record.get("type") == "Tavrin.Application.Settings.Level":
            record["data"] = record["data"][:1]
            start = json.loads((blocks / f"{record['data'][0]}.json").read_text())
            record["distance"] = float(start["size"][2])
            level.write_text(json.dumps(record, indent=2))
    return game


def start_display(requested):
    """An Xvfb of the window's size on a free display number, or the one asked for."""
    numbers = [int(requested.lstrip(":"))] if requested else range(90, 140)
    for number in numbers:
        if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "540x960x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return server, f":{number}"
            if server.poll() is not None:
                break
            time.sleep(0.1)
        server.kill()
    raise Failure("no display could be started")


def close_popups(game):
    """Takes what a popup offers (a done mission's CLAIM), then closes it with its close button or
    Esc (the phone's back), until the screen shows no popup."""
    for _ in range(8):
        listed = game.find_all(r"ui: screen (\w+), popup (\w+)")
        if listed and listed[-1].group(2) == "null":
            return
        on_screen = game.buttons()
        claim = next((at for name, at in on_screen.items() if name.endswith("claim/claim")), None)
        close = next((at for name, at in on_screen.items() if name.endswith("/close")), None)
        if claim:
            game.click(*claim)
        elif close:
            game.click(*close)
        else:
            game.key("Escape")
        time.sleep(0.7)
    raise Failure(f"a popup stayed open: {game.find_all(r'ui: screen .*')[-1].group(0)}")


def play_race(game, frames, race, checks, last):
    """One race from a menu with no popup to the next menu (the last one to its COLLECT); what it
    saw goes into `checks`."""
    mark = game.mark()
    game.centre()
    game.press()
    game.wait_for(r"race: level \d+ started", mark)
    # Holds and releases until the finish line: the racer climbs while held.
    held = True
    while not game.find_all(r"power bar: shown", mark):
        time.sleep(0.5 if held else 0.35)
        (game.release if held else game.press)()
        held = not held
        if time.monotonic() - checks["start"] > RUN_LIMIT:
            raise Failure(f"race {race} never reached its finish")
    if held:
        game.release()
    if not game.find_all(r"race: the player flies", mark):
        checks["failed"].append(f"race {race}: no hold made the player fly")
    # One click on the bar once it has grown to its size, as a person clicks what they see.
    bar = game.wait_for(r"ui: buttons .*power[\w.]*/background \((\d+), (\d+)\)", mark)[1]
    time.sleep(0.4)
    frames.keep(f"race{race}-power-bar")
    tap = game.mark()
    game.click(int(bar.group(1)), int(bar.group(2)))
    try:
        game.wait_for(r"power bar: power set", tap, limit=3)
    except Failure:
        checks["failed"].append(f"race {race}: one click on the power bar set no power")
        # Clicks as a person would, until the bar takes one, so the rest of the run is seen.
        for _ in range(30):
            if game.find_all(r"power bar: power set|GLOBAL ENTER: Finish", tap):
                break
            game.click()
            time.sleep(0.2)
    game.wait_for(r"jetpack: flight started|GLOBAL ENTER: Finish", tap)
    if not game.find_all(r"jetpack: flight started", tap):
        checks["failed"].append(f"race {race}: the power bar led to no flight")
    time.sleep(0.8)
    frames.keep(f"race{race}-flight")
    game.wait_for(r"GLOBAL ENTER: Finish", tap)
    panel = game.wait_for(r"finish panel: shows place (\d+)", tap)[1]
    line = game.wait_for(r"race \d+: level (\d+) .* position (\d+)/(\d+) coins (\d+) x([\d.]+) (won|lost)", tap)[1]
    checks["races"].append({"race": race, "panel place": int(panel.group(1)), "place": int(line.group(2)),
                            "racers": int(line.group(3)), "multiplier": float(line.group(5)),
                            "result": line.group(6), "line": line.group(0)})
    time.sleep(0.5)
    frames.keep(f"race{race}-finish-panel")
    # COLLECT; a panel that offers more coins for an ad has its "no thanks" in its place. A popup
    # over the panel (the day's missions, one of them done) is closed first.
    shown = game.mark()
    game.wait_for(r"ui: buttons .*buttons/(collect|cancel)", tap)
    close_popups(game)
    game.click_button("buttons/collect" if "buttons/collect" in game.buttons(tap) else "buttons/cancel", tap)
    game.wait_for(r"finish: left for the next race", shown)
    if not last:
        game.wait_for(r"GLOBAL ENTER: Menu", tap)


def visit_store(game, frames, since):
    game.click_button("store/button")
    game.wait_for(r"ui: screen Store", since)
    time.sleep(1.0)
    frames.keep("store")
    opened = game.mark()
    game.click_button("returnButton")
    game.wait_for(r"ui: screen Menu", opened)


def played_run(exe, work, display, races, shots):
    checks = {"failed": [], "races": [], "start": time.monotonic()}
    game = Game(str(exe), str(work / "data"), display, work / "game.log")
    frames = None
    try:
        game.find_window()
        frames = Frames(game, shots)
        menu = game.wait_for(r"GLOBAL ENTER: Menu")[0]
        time.sleep(0.5)
        game.centre()
        close_popups(game)
        frames.keep("first-menu")
        for race in range(1, races + 1):
            play_race(game, frames, race, checks, race == races)
            if race == races:
                break
            time.sleep(0.8)
            close_popups(game)
            if race == 1:
                frames.keep("next-menu")
                visit_store(game, frames, game.mark())
        checks["seconds"] = time.monotonic() - checks["start"]
    finally:
        if frames:
            frames.stop()
        exit_code = game.stop()
    checks["exit code"] = exit_code
    checks["frames taken"] = frames.taken if frames else 0
    # The reset curtain covers the screen in one colour on purpose, between leaving a finish and
    # the next menu: a picture then is the curtain, not a blank screen.
    closed = game.times_of(r"finish: left for the next race")
    opened = game.times_of(r"ui: screen Menu")
    curtains = [(start, next((t for t in opened if t > start), start) + 0.6) for start in closed]
    blank = frames.blank if frames else []
    checks["curtain"] = [b for b in blank if any(start <= b[0] <= end for start, end in curtains)]
    checks["blank"] = [b for b in blank if b not in checks["curtain"]]
    # A frame is over budget when the game's own work on it (its main thread) is: the rest of a long
    # frame is the wait for a CPU on a loaded machine, or for the software renderer's threads.
    hitches = game.find_all(r"frames: frame \d+ took ([\d.]+) ms \(([\d.]+) ms on the main thread, [\d.]+ ms of it "
                            r"in the kernel\), over the budget of (\d+) ms$")
    over = [(float(m.group(2)) / float(m.group(3)), m.group(0)) for m in hitches if float(m.group(2)) > float(m.group(3))]
    checks["over budget"] = [line for _, line in over]
    checks["far over budget"] = [line for ratio, line in over if ratio > 2.0]
    checks["waits"] = len(hitches) - len(checks["over budget"])
    checks["loading over budget"] = len(game.find_all(r"frames: frame \d+ took .*\(loading\)"))
    summary = game.find_all(r"frames: \d+ shown.*")
    checks["frame summary"] = summary[-1].group(0) if summary else "none"
    return checks


def shown_frames(summary):
    """The frames the game showed, from its summary line (0 when it wrote none)."""
    found = re.search(r"frames: (\d+) shown", summary)
    return int(found.group(1)) if found else 0


def failed_start(exe, work, display, shots):
    """A start-up that cannot load its settings shows the cause in the window until clicked."""
    broken = work / "game" / "assets" / "Settings" / "settings.application.json"
    record = json.loads(broken.read_text())
    record["rateLevel"] = 0
    broken.write_text(json.dumps(record))
    game = Game(str(exe), str(work / "data-broken"), display, work / "broken.log")
    problems = []
    try:
        game.find_window()
        time.sleep(2.0)
        frames = Frames(game, shots)
        time.sleep(0.8)
        frames.stop()
        frames.keep("start-up-failure")
        if frames.taken == 0 or frames.blank:
            problems.append(f"the failed start-up's window was blank ({len(frames.blank)} of {frames.taken} frames)")
        if game.process.poll() is not None:
            problems.append("the game was gone before the cause could be read")
        game.centre()
        game.click()
        game.process.wait(10)
    except (Failure, subprocess.TimeoutExpired) as e:
        problems.append(f"failed start-up: {e}")
    code = game.stop()
    if code != 1:
        problems.append(f"the failed start-up exited {code}, not 1")
    if not game.find_all(r"rateLevel"):
        problems.append("the failed start-up did not name its cause")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("--races", type=int, default=3)
    parser.add_argument("--shots", help="keep pictures of the run's moments in this folder")
    parser.add_argument("--display", help="an X display number to start Xvfb on (default: a free one)")
    args = parser.parse_args()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    work = pathlib.Path(tempfile.mkdtemp(prefix="tavrin-window-"))
    server = None
    started = time.monotonic()
    try:
        exe = short_content(args.game, work) / pathlib.Path(args.game).name
        server, display = start_display(args.display)
        checks = played_run(exe, work, display, args.races, args.shots)
        problems = list(checks["failed"])
        for race in checks["races"]:
            print(f"window: {race['line']}; the finish panel showed place {race['panel place']}")
            if race["panel place"] != race["place"]:
                problems.append(f"race {race['race']}: the finish panel showed place {race['panel place']}, "
                                f"the race finished in {race['place']}")
        if len(checks["races"]) < args.races:
            problems.append(f"{len(checks['races'])} of {args.races} races were played")
        if not any(race["multiplier"] > 1.0 for race in checks["races"]):
            problems.append("no landing paid more than x1")
        if checks["blank"]:
            first = checks["blank"][0]
            problems.append(f"{len(checks['blank'])} blank frames (all {first[2]}), the first at {first[0]:.1f} s, "
                            f"after: {first[1]}")
        # One hitch in a thousand frames is a busy machine's (a neighbour's burst on the same core, the
        # kernel reclaiming); more, or one twice the budget, is the game's.
        allowed = max(1, shown_frames(checks["frame summary"]) // 1000)
        if checks["far over budget"] or len(checks["over budget"]) > allowed:
            problems.append(f"{len(checks['over budget'])} frames over budget after loading (at most {allowed}, "
                            f"none over twice the budget), e.g. "
                            f"{(checks['far over budget'] or checks['over budget'])[0]}")
        elif checks["over budget"]:
            print(f"window: one hitch allowed: {checks['over budget'][0]}")
        if checks.get("seconds", RUN_LIMIT + 1) > RUN_LIMIT:
            problems.append(f"the run took {checks.get('seconds', 0):.0f} s, over {RUN_LIMIT:.0f} s")
        if checks["exit code"] != 0:
            problems.append(f"the game exited {checks['exit code']} after SIGTERM, not 0")
        print(f"window: {checks['frames taken']} pictures of the window, {len(checks['blank'])} blank, "
              f"{len(checks['curtain'])} of the reset curtain; "
              f"{checks['frame summary']}; {checks['waits']} of them waited for the CPU or the renderer, not "
              f"the game; {checks['loading over budget']} loading frames over budget")
        problems += failed_start(exe, work, display, args.shots)
    except Failure as e:
        problems = [str(e)]
    finally:
        if server:
            server.terminate()
            server.wait()
    print(f"window: {time.monotonic() - started:.1f} s in all")
    if problems:
        for problem in problems:
            print(f"window: FAILED {problem}")
        print(f"window: the game's log is in {work}")
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print("window: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
