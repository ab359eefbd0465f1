#!/usr/bin/env python3
"""Writes the game's sound clips as small mono 16-bit WAV files under assets/Audio.

    python3 tools/audio/make_clips.py            # writes into assets/
    python3 tools/audio/make_clips.py --check    # fails when a written file would change

Everything is synthesised from fixed seeds, so the bytes are the same on every run. The three
location themes are eight-bar loops (a chord progression with bass, an arpeggio or pad, a melody
and soft percussion) at a modest sample rate; the effects are short tones, sweeps and filtered
noise with soft envelopes, and the loops among them join without a click.
"""

import io
import math
import pathlib
import random
import struct
import sys
import wave

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import content_files  # noqa: E402

SFX_RATE = 22050
MUSIC_RATE = 11025
TAU = 2 * math.pi


# ---- Effects -------------------------------------------------------------------------------------


def envelope(i, n, attack=0.01, release=0.2, rate=SFX_RATE):
    t = i / rate
    length = n / rate
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (length - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def tone(freqs, seconds, shape="sine", attack=0.005, release=0.1, vibrato=0.0):
    n = int(seconds * SFX_RATE)
    out = []
    phase = 0.0
    for i in range(n):
        f = freqs[min(len(freqs) - 1, i * len(freqs) // n)]
        f *= 1.0 + vibrato * math.sin(TAU * 6 * i / SFX_RATE)
        phase += TAU * f / SFX_RATE
        if shape == "square":
            v = 0.5 if math.sin(phase) >= 0 else -0.5
        elif shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase)
        out.append(v * envelope(i, n, attack, release))
    return out


def bell(freq, seconds, decay=6.0, level=1.0):
    """A struck tone: a sine with a quickly fading inharmonic partial, for pick-ups and chimes."""
    n = int(seconds * SFX_RATE)
    out = []
    for i in range(n):
        t = i / SFX_RATE
        v = math.sin(TAU * freq * t) + 0.35 * math.sin(TAU * freq * 2.76 * t) * math.exp(-t * decay * 2)
        out.append(level * v * math.exp(-t * decay) * min(1.0, t / 0.002))
    return out


def noise(seconds, seed, lowpass=0.2, decay=4.0):
    rng = random.Random(seed)
    n = int(seconds * SFX_RATE)
    out, last = [], 0.0
    for i in range(n):
        last += lowpass * (rng.uniform(-1, 1) - last)
        out.append(last * math.exp(-decay * i / SFX_RATE) * 2.5)
    return out


def sweep(f0, f1, seconds, release=0.1, attack=0.005):
    n = int(seconds * SFX_RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 * (f1 / f0) ** (i / n)
        phase += TAU * f / SFX_RATE
        out.append(math.sin(phase) * envelope(i, n, attack, release))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def scale(samples, gain):
    return [v * gain for v in samples]


def delayed(seconds, samples):
    return [0.0] * int(seconds * SFX_RATE) + samples


def loop_noise(seconds, seed, lowpass, level):
    """Steady filtered noise whose tail is cross-faded into its head, so it loops without a seam."""
    body = noise(seconds + 0.25, seed, lowpass, decay=0.0)
    fade = int(0.25 * SFX_RATE)
    n = int(seconds * SFX_RATE)
    out = body[:n]
    for i in range(fade):
        w = i / fade
        out[i] = out[i] * w + body[n + i] * (1 - w)
    return [v * level for v in out]


def swell(samples, seconds, rate_hz, depth):
    """A slow gain wave with a whole number of periods in the loop, so gusts loop too."""
    periods = max(1, round(seconds * rate_hz))
    n = len(samples)
    return [v * (1 - depth + depth * (0.5 + 0.5 * math.sin(TAU * periods * i / n))) for i, v in enumerate(samples)]


def hum(freq, seconds, level):
    """A soft engine drone with whole cycles in the loop."""
    n = int(seconds * SFX_RATE)
    f = round(freq * seconds) / seconds
    return [level * (math.sin(TAU * f * i / SFX_RATE) + 0.3 * math.sin(TAU * 2 * f * i / SFX_RATE)) for i in range(n)]


def whoosh(seconds=0.6, seed=4):
    n = int(seconds * SFX_RATE)
    return [v * math.sin(math.pi * i / n) for i, v in enumerate(loop_noise(seconds, seed, 0.3, 1.0))]


def run_loop():
    # Eight soft footfalls in two seconds.
    steps = mix(*[delayed(k * 0.25, scale(mix(noise(0.08, 10 + k, 0.4, 40), tone([90], 0.06, "sine", 0.002, 0.05)),
                                          0.9 if k % 2 == 0 else 0.7)) for k in range(8)])
    return (steps + [0.0] * int(2 * SFX_RATE))[: int(2 * SFX_RATE)]


EFFECTS = {
    # Pick-ups and rewards: bright, short, struck.
    "coin": lambda: mix(bell(987.8, 0.12, 14.0, 0.8), delayed(0.06, bell(1318.5, 0.3, 9.0))),
    "key": lambda: mix(*[delayed(k * 0.07, bell(f, 0.45, 6.0, 0.7)) for k, f in
                         enumerate([880.0, 1108.7, 1318.5, 1760.0])]),
    # Movement.
    "boost": lambda: mix(sweep(300, 1200, 0.45, 0.25, 0.02), scale(whoosh(0.45, 11), 0.5)),
    "jump": lambda: sweep(220, 520, 0.18, 0.1, 0.01),
    "whoosh": whoosh,
    "landing": lambda: mix(sweep(140, 45, 0.35, 0.3, 0.002), scale(noise(0.25, 12, 0.15, 14.0), 0.6)),
    # World objects.
    "drum": lambda: mix(sweep(160, 55, 0.4, 0.35, 0.001), scale(noise(0.1, 3, 0.5, 30), 0.5)),
    "explosion": lambda: mix(noise(1.2, 1, 0.08, 3.0), scale(sweep(90, 30, 0.8, 0.6, 0.002), 0.7)),
    "glass": lambda: mix(noise(0.5, 2, 0.9, 8.0), bell(2637.0, 0.4, 8.0, 0.5), delayed(0.05, bell(3520.0, 0.3, 10.0, 0.3))),
    "rocket": lambda: mix(scale(swell(loop_noise(0.9, 13, 0.25, 1.0), 0.9, 1.1, 0.0), 0.8),
                          sweep(180, 700, 0.9, 0.4, 0.05)),
    # Interface.
    "click": lambda: tone([1000], 0.04, "sine", 0.001, 0.03),
    # Loops.
    "wind_loop": lambda: swell(loop_noise(2.0, 5, 0.05, 1.2), 2.0, 0.5, 0.35),
    "speed_loop": lambda: swell(loop_noise(2.0, 14, 0.22, 0.9), 2.0, 2.0, 0.2),
    "run_loop": run_loop,
    "fly_loop": lambda: mix(loop_noise(2.0, 6, 0.15, 0.7), hum(110.0, 2.0, 0.12)),
    "jetpack_loop": lambda: mix(loop_noise(2.0, 7, 0.35, 0.8), hum(55.0, 2.0, 0.25)),
}


# ---- Music ---------------------------------------------------------------------------------------


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def pluck(t, f):
    return (math.sin(TAU * f * t) + 0.4 * math.sin(TAU * 2 * f * t) * math.exp(-t * 8)) * math.exp(-t * 4)


def bass(t, f):
    return (math.sin(TAU * f * t) + 0.25 * math.sin(TAU * 2 * f * t)) * math.exp(-t * 1.2)


def flute(t, f):
    vib = 1 + 0.004 * math.sin(TAU * 5 * t) * min(1.0, t / 0.3)
    return math.sin(TAU * f * vib * t) + 0.15 * math.sin(TAU * 2 * f * vib * t)


def reed(t, f):
    # A soft triangle: a few odd harmonics falling off as 1/n².
    return sum(((-1) ** k) * math.sin(TAU * (2 * k + 1) * f * t) / (2 * k + 1) ** 2 for k in range(3))


def glass(t, f):
    return (math.sin(TAU * f * t) + 0.3 * math.sin(TAU * f * 2.0 * t) * math.exp(-t * 3)
            + 0.15 * math.sin(TAU * f * 3.0 * t) * math.exp(-t * 6)) * math.exp(-t * 1.6)


def pad(t, f):
    return (math.sin(TAU * f * t) + math.sin(TAU * f * 1.004 * t) + math.sin(TAU * f * 0.996 * t)) / 3


def kick(t, _f):
    return math.sin(TAU * (50 * t + 70 / 18 * (1 - math.exp(-18 * t)))) * math.exp(-t * 10)


class Song:
    """Notes laid on a loop of whole bars; a note ringing past the end comes back in at the start."""

    def __init__(self, bpm, bars, seed):
        self.beat = 60.0 / bpm
        self.n = int(round(bars * 4 * self.beat * MUSIC_RATE))
        self.out = [0.0] * self.n
        self.rng = random.Random(seed)

    def note(self, beat, beats, freq, voice, gain, attack=0.005, release=0.08):
        start = int(round(beat * self.beat * MUSIC_RATE))
        held = beats * self.beat
        total = int((held + release) * MUSIC_RATE)
        for i in range(total):
            t = i / MUSIC_RATE
            env = min(1.0, t / attack) if attack > 0 else 1.0
            if t > held:
                env *= max(0.0, 1 - (t - held) / release)
            self.out[(start + i) % self.n] += gain * env * voice(t, freq)

    def hat(self, beat, gain):
        start = int(round(beat * self.beat * MUSIC_RATE))
        last = 0.0
        for i in range(int(0.05 * MUSIC_RATE)):
            x = self.rng.uniform(-1, 1)
            last, v = x, x - last  # a first difference leaves the hiss, not the rumble
            self.out[(start + i) % self.n] += gain * v * math.exp(-i / MUSIC_RATE * 70)

    def chords(self, progression, octave_shift=0):
        """progression: one chord (MIDI notes, root first) per bar."""
        return [[n + 12 * octave_shift for n in chord] for chord in progression]

    def melody(self, line, voice, gain, octave=0, attack=0.02, release=0.12):
        """line: (MIDI note or None for a rest, beats) in order from beat 0."""
        beat = 0.0
        for note, beats in line:
            if note is not None:
                self.note(beat, beats * 0.95, midi(note + 12 * octave), voice, gain, attack, release)
            beat += beats

    def samples(self):
        return self.out


def meadow():
    # C major, I–V–vi–IV twice with a IV–V turn: a light plucked arpeggio, round bass, a flute tune.
    song = Song(132, 8, 21)
    C, G, Am, F = (48, 52, 55), (43, 47, 50), (45, 48, 52), (41, 45, 48)
    bars = [C, G, Am, F, C, G, F, G]
    arp = [0, 1, 2, 1, 0, 2, 1, 2]
    for bar, chord in enumerate(bars):
        for k, idx in enumerate(arp):
            note = chord[idx] + 24 + (12 if k == 3 else 0)
            song.note(bar * 4 + k * 0.5, 0.45, midi(note), pluck, 0.16)
        song.note(bar * 4, 1.9, midi(chord[0] - 12), bass, 0.42, 0.01, 0.1)
        song.note(bar * 4 + 2, 1.9, midi(chord[0] - 12 + (7 if bar % 2 else 0)), bass, 0.36, 0.01, 0.1)
        song.note(bar * 4, 1, 0, kick, 0.35, 0.001, 0.05)
        song.note(bar * 4 + 2, 1, 0, kick, 0.25, 0.001, 0.05)
        for k in range(4):
            song.hat(bar * 4 + k + 0.5, 0.05)
    song.melody([(76, 1), (79, 1), (81, 1.5), (79, 0.5), (74, 2), (None, 1), (71, 1),
                 (72, 1), (76, 1), (79, 1), (76, 1), (77, 2), (81, 1), (77, 1),
                 (76, 1), (79, 1), (84, 1.5), (83, 0.5), (79, 2), (None, 1), (74, 1),
                 (77, 1), (76, 1), (74, 1), (72, 1), (74, 3), (None, 1)], flute, 0.22, 0)
    return song.samples()


def canyon():
    # A minor, the falling Am–G–F–E line: a walking bass, strummed chords on the off-beats, a reedy
    # pentatonic tune and a shaker.
    song = Song(120, 8, 22)
    Am, G, F, E = (45, 48, 52), (43, 47, 50), (41, 45, 48), (40, 44, 47)
    bars = [Am, G, F, E, Am, G, F, E]
    for bar, chord in enumerate(bars):
        root = chord[0] - 12
        for k, step in enumerate([0, 7, 12, 7]):
            song.note(bar * 4 + k, 0.9, midi(root + step), bass, 0.4, 0.01, 0.08)
        for off in (1, 3):
            for j, n in enumerate(chord):
                song.note(bar * 4 + off + j * 0.03, 0.6, midi(n + 12), pluck, 0.11)
        song.note(bar * 4, 1, 0, kick, 0.3, 0.001, 0.05)
        for k in range(8):
            song.hat(bar * 4 + k * 0.5 + 0.25, 0.06 if k % 2 else 0.035)
    song.melody([(69, 1.5), (72, 0.5), (74, 1), (76, 1), (74, 1.5), (72, 0.5), (71, 2),
                 (69, 1), (67, 1), (65, 1.5), (64, 0.5), (68, 3), (None, 1),
                 (69, 1.5), (72, 0.5), (76, 1), (79, 1), (77, 1.5), (76, 0.5), (74, 2),
                 (72, 1), (71, 1), (69, 1), (71, 1), (68, 2), (64, 1), (None, 1)], reed, 0.3, 0)
    return song.samples()


def glacier():
    # D major in half time, Dmaj7–Bm7–Gmaj7–A: a slow shimmering pad, glassy bells in broken chords and
    # a long-breathed tune, no drums.
    song = Song(120, 8, 23)
    Dmaj7, Bm7, Gmaj7, A = (50, 54, 57, 61), (47, 50, 54, 57), (43, 47, 50, 54), (45, 49, 52, 57)
    bars = [Dmaj7, Bm7, Gmaj7, A, Dmaj7, Bm7, Gmaj7, A]
    for bar, chord in enumerate(bars):
        for n in chord[:3]:
            song.note(bar * 4, 3.6, midi(n), pad, 0.08, 0.6, 0.6)
        song.note(bar * 4, 3.8, midi(chord[0] - 12), bass, 0.32, 0.05, 0.3)
        for k, idx in enumerate([0, 2, 3, 1, 2, 3]):
            song.note(bar * 4 + k * 0.666, 0.6, midi(chord[idx] + 24), glass, 0.09, 0.002, 0.3)
    song.melody([(78, 3), (76, 1), (74, 2), (73, 2), (71, 3), (73, 1), (74, 4),
                 (78, 2), (81, 2), (74, 2), (78, 1), (76, 1), (74, 3), (73, 1), (76, 4)],
                flute, 0.2, 0, attack=0.12, release=0.4)
    return song.samples()


THEMES = {"theme_meadow": meadow, "theme_canyon": canyon, "theme_glacier": glacier}


# ---- Files ---------------------------------------------------------------------------------------


def wav(samples, rate):
    peak = max(1e-6, max(abs(v) for v in samples))
    gain = 0.9 / peak if peak > 0.9 else 1.0
    frames = struct.pack("<%dh" % len(samples), *(int(max(-1.0, min(1.0, v * gain)) * 32767) for v in samples))
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
    return out.getvalue()


def outputs():
    files = {f"Audio/{name}.wav": wav(make(), SFX_RATE) for name, make in EFFECTS.items()}
    files.update({f"Audio/{name}.wav": wav(make(), MUSIC_RATE) for name, make in THEMES.items()})
    return files


if __name__ == "__main__":
    sys.exit(content_files.main(__doc__, outputs))
