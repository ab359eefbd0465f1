#!/usr/bin/env python3
"""Writes the game's sound clips as small mono 16-bit WAV files into assets/Audio/.

Every clip is synthesised from a fixed seed, so running this again gives the same bytes.
Usage: tools/audio/make_clips.py [output folder]
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def envelope(i, n, attack=0.01, release=0.2):
    t = i / RATE
    length = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (length - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def tone(freqs, seconds, shape="sine", attack=0.005, release=0.1, vibrato=0.0):
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        f = freqs[min(len(freqs) - 1, i * len(freqs) // n)]
        f *= 1.0 + vibrato * math.sin(2 * math.pi * 6 * i / RATE)
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
            v *= 0.5
        elif shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase)
        out.append(v * envelope(i, n, attack, release))
    return out


def noise(seconds, seed, lowpass=0.2, decay=4.0):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        last += lowpass * (rng.uniform(-1, 1) - last)
        out.append(last * math.exp(-decay * i / RATE) * 2.5)
    return out


def sweep(f0, f1, seconds, release=0.1):
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 * (f1 / f0) ** (i / n)
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) * envelope(i, n, 0.005, release))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def loop_noise(seconds, seed, lowpass, level):
#A seamless loop : cross - fade the tail into the head.
    body = noise(seconds + 0.25, seed, lowpass, decay=0.0)
    fade = int(0.25 * RATE)
    n = int(seconds * RATE)
    out = body[:n]
    for i in range(fade):
        w = i / fade
        out[i] = out[i] * w + body[n + i] * (1 - w)
    return [v * level for v in out]


def theme(seconds=8.0):
#I–V–vi–IV in C, a plucked arpeggio over a soft bass; loops on the bar.
    chords = [(261.6, 329.6, 392.0), (196.0, 246.9, 293.7), (220.0, 261.6, 329.6), (174.6, 220.0, 261.6)]
    out = [0.0] * int(seconds * RATE)
    step = seconds / 32
    for s in range(32):
        chord = chords[(s // 8) % 4]
        note = tone([chord[s % 3] * 2], step * 1.5, "triangle", 0.003, step * 1.2)
        start = int(s * step * RATE)
        for i, v in enumerate(note):
            if start + i < len(out):
                out[start + i] += 0.35 * v
        if s % 8 == 0:
            bass = tone([chord[0] / 2], step * 8, "sine", 0.02, step * 2)
            for i, v in enumerate(bass):
                if start + i < len(out):
                    out[start + i] += 0.4 * v
    return out


CLIPS = {
    "coin": lambda: tone([1318.5, 1760.0], 0.18, "square", 0.002, 0.08),
    "key": lambda: mix(tone([880, 1108.7, 1318.5, 1760], 0.4, "triangle", 0.002, 0.15)),
    "boost": lambda: sweep(300, 1400, 0.45, 0.2),
    "jump": lambda: sweep(220, 660, 0.2, 0.08),
    "drum": lambda: mix(tone([90, 60], 0.35, "sine", 0.001, 0.3), noise(0.1, 3, 0.5, 30)),
    "explosion": lambda: noise(1.2, 1, 0.08, 3.0),
    "glass": lambda: mix(noise(0.5, 2, 0.9, 8.0), tone([2637, 3520], 0.4, "sine", 0.001, 0.35)),
    "click": lambda: tone([1000], 0.04, "sine", 0.001, 0.03),
    "whoosh": lambda: [v * math.sin(math.pi * i / (0.6 * RATE)) for i, v in enumerate(loop_noise(0.6, 4, 0.3, 1.0))],
    "wind_loop": lambda: loop_noise(2.0, 5, 0.05, 1.2),
    "run_loop": lambda: (mix(*[[0.0] * int(k * 0.25 * RATE) + noise(0.08, 10 + k, 0.4, 40) for k in range(8)])
                         + [0.0] * int(2 * RATE))[: int(2 * RATE)],
    "fly_loop": lambda: loop_noise(2.0, 6, 0.15, 0.8),
    "jetpack_loop": lambda: mix(loop_noise(2.0, 7, 0.35, 0.9), tone([55], 2.0, "square", 0.0, 0.0)),
    "theme": theme,
}


def write(path, samples):
    peak = max(1e-6, max(abs(v) for v in samples))
    gain = 0.9 / peak if peak > 0.9 else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * gain)) * 32767)) for v in samples)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets" / "Audio"
    out.mkdir(parents=True, exist_ok=True)
    for name, make in CLIPS.items():
        write(out / f"{name}.wav", make())
        print(out / f"{name}.wav")


if __name__ == "__main__":
    main()
