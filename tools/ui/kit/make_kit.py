#!/usr/bin/env python3
"""Builds the interface's sprite atlas from the SVG drawings in tools/ui/kit/svg/.

    python3 tools/ui/kit/make_kit.py            # writes assets/UI/kit.atlas and its texture
    python3 tools/ui/kit/make_kit.py --check    # fails when either would change

Each drawing is rasterised by rsvg-convert (librsvg on cairo, package librsvg2-bin) at the size in
SPRITES, then the sprites are packed in rows, tallest first, into one texture. Around every sprite
its edge pixels are repeated into the gap so filtering never mixes in a neighbour. A sprite is
loaded as "UI/kit%<name>"; its rect counts pixels from the texture's bottom-left corner, as the
engine reads atlases. Buttons and frames carry a nine-slice "border" (left, bottom, right, top in
pixels) that keeps their rounded corners whole when stretched.
"""

import pathlib
import shutil
import struct
import subprocess
import sys
import zlib

TOOLS = pathlib.Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(TOOLS))
import content_files  # noqa: E402

SVG = pathlib.Path(__file__).resolve().parent / "svg"
# The store finds assets by path without extension, so the texture lives apart from the atlas.
TEXTURE = "Textures/UI/kit.png"
ATLAS = "UI/kit.atlas"
ATLAS_WIDTH = 1024
GAP = 6  # pixels between sprites, half of them the repeated edge
EXTRUDE = 2

# The buttons share one drawing; these fill in its face, its darker bottom edge and its shine.
BUTTON_COLOURS = {
    "green": ("#4cd06a", "#2c9a48", "#c2f7cf"),
    "blue": ("#4fb3ff", "#2a7fd2", "#cbe9ff"),
    "orange": ("#ffa53a", "#d9741a", "#ffe2b8"),
    "red": ("#ff5f6d", "#cf3548", "#ffc9ce"),
    "grey": ("#aab3cc", "#7a84a2", "#e6eaf3"),
}
BUTTON_BORDER = (52, 68, 52, 52)


def sprite(svg, size, border=None, pivot=None, colours=None):
    return {"svg": svg, "size": size, "border": border, "pivot": pivot, "colours": colours or {}}


SPRITES = {
    **{
        "button_" + name: sprite("button", (160, 160), BUTTON_BORDER,
                                 colours={"{fill}": fill, "{edge}": edge, "{light}": light})
        for name, (fill, edge, light) in BUTTON_COLOURS.items()
    },
    "panel": sprite("panel", (160, 160), (50, 58, 50, 50)),
    "panel_dark": sprite("panel_dark", (160, 160), (50, 50, 50, 50)),
    "bar_back": sprite("bar_back", (96, 56), (28, 28, 28, 28)),
    "bar_fill": sprite("bar_fill", (80, 56), (24, 24, 24, 24)),
    "label_bubble": sprite("label_bubble", (128, 96), (40, 40, 40, 40)),
    "circle": sprite("circle", (128, 128), (60, 60, 60, 60)),
    **{
        "icon_" + name: sprite("icon_" + name, (128, 128))
        for name in ("coin", "key", "glider", "jetpack", "parachute", "rocket", "settings", "close", "play",
                     "ad", "lock", "check", "store", "missions", "gift")
    },
    # The store's riders tab and its page arrows.
    **{"icon_" + name: sprite("icon_" + name, (128, 128)) for name in ("rider", "arrow_left", "arrow_right")},
    # The settings' rows.
    **{"icon_" + name: sprite("icon_" + name, (128, 128)) for name in ("music", "sound", "vibration", "privacy")},
    "star": sprite("star", (128, 128)),
    "star_empty": sprite("star_empty", (128, 128)),
    # The fingertip is the hand's pivot, so the hand is placed where it points.
    "hand": sprite("hand", (160, 192), pivot=(0.39, 0.97)),
    # The scale and the needle share their pivot: the needle's foot on the arc's centre.
    "power_scale": sprite("power_scale", (512, 288), pivot=(0.5, 16 / 288)),
    "power_needle": sprite("power_needle", (48, 256), pivot=(0.5, 24 / 256)),
    "progress_marker": sprite("progress_marker", (64, 80), pivot=(0.5, 0.05)),
    "glow": sprite("glow", (128, 128)),
    "white": sprite("white", (16, 16), (4, 4, 4, 4)),
    # The daily rewards' coin piles, growing with the step: "daily.reward.currency.<look>.<step>", look 0
    # the claimed one (greyed), 1 the coming and current ones (gold).
    **{
        f"daily.reward.currency.{look}.{step}": sprite(pile, (128, 128), colours=colours)
        for look, colours in enumerate(({"{face}": "#c9cedb", "{edge}": "#8d94a8", "{shine}": "#eef0f5"},
                                        {"{face}": "#ffc928", "{edge}": "#e89a00", "{shine}": "#fff3b0"}))
        for step, pile in enumerate(("daily_coins_small", "daily_coins_small", "daily_coins_medium",
                                     "daily_coins_medium", "daily_coins_large", "daily_coins_large",
                                     "daily_coins_large"))
    },
}


# ---- PNG -----------------------------------------------------------------------------------------

def read_png(data, where):
    """Pixels of an 8-bit RGB or RGBA PNG as RGBA rows of bytes, top row first."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{where}: rsvg-convert did not write a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SystemExit(f"{where}: expected 8-bit RGB or RGBA without interlace from rsvg-convert")
    bpp = 4 if colour == 6 else 3
    raw, stride, rows = zlib.decompress(idat), width * bpp, []
    previous = bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up, corner = previous[i], previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        if bpp == 3:
            line = b"".join(line[x:x + 3] + b"\xff" for x in range(0, stride, 3))
        rows.append(bytes(line))
    return width, height, rows


def write_png(width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    pixels = b"".join(b"\x00" + bytes(row) for row in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


# ---- Atlas ---------------------------------------------------------------------------------------

def rasterise(name, entry):
    if shutil.which("rsvg-convert") is None:
        raise SystemExit("make_kit.py: rsvg-convert not found; install librsvg2-bin (scripts/setup does)")
    path = SVG / (entry["svg"] + ".svg")
    text = path.read_text(encoding="utf-8")
    for key, value in entry["colours"].items():
        text = text.replace(key, value)
    width, height = entry["size"]
    result = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png"],
                            input=text.encode("utf-8"), capture_output=True, check=False)
    if result.returncode != 0:
        raise SystemExit(f"{path}: rsvg-convert failed for {name}: {result.stderr.decode(errors='replace')}")
    w, h, rows = read_png(result.stdout, path)
    if (w, h) != (width, height):
        raise SystemExit(f"{path}: rasterised at {w}x{h}, wanted {width}x{height}")
    return rows


def pack(sizes):
    """Places rects in shelves, tallest first; returns top-left corners and the texture height."""
    order = sorted(sizes, key=lambda n: (-sizes[n][1], -sizes[n][0], n))
    places, x, y, shelf = {}, GAP, GAP, 0
    for name in order:
        w, h = sizes[name]
        if x + w + GAP > ATLAS_WIDTH:
            x, y, shelf = GAP, y + shelf + GAP, 0
        places[name] = (x, y)
        x, shelf = x + w + GAP, max(shelf, h)
    height = 1
    while height < y + shelf + GAP:
        height *= 2
    return places, height


def build():
    images = {name: rasterise(name, entry) for name, entry in SPRITES.items()}
    places, height = pack({name: entry["size"] for name, entry in SPRITES.items()})
    canvas = [bytearray(ATLAS_WIDTH * 4) for _ in range(height)]
    sprites = {}
    for name in sorted(SPRITES):
        entry, rows, (left, top) = SPRITES[name], images[name], places[name]
        w, h = entry["size"]
        for dy in range(-EXTRUDE, h + EXTRUDE):
            source = rows[min(max(dy, 0), h - 1)]
            line = bytearray(source[:4]) * EXTRUDE + bytearray(source) + bytearray(source[-4:]) * EXTRUDE
            canvas[top + dy][(left - EXTRUDE) * 4:(left + w + EXTRUDE) * 4] = line
        record = {"rect": [left, height - top - h, w, h]}
        if entry["pivot"]:
            record["pivot"] = [round(v, 4) for v in entry["pivot"]]
        if entry["border"]:
            record["border"] = list(entry["border"])
        sprites[name] = record
    atlas = {"texture": TEXTURE.rsplit(".", 1)[0], "pixelsPerUnit": 100, "sprites": sprites}
    return {TEXTURE: write_png(ATLAS_WIDTH, height, canvas), ATLAS: atlas}


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, build))
