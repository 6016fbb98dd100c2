"""Looping music: a small synthesiser of our own (pad, bass, arpeggio, bell melody, soft drums)
renders each piece to WAV; sox adds the room and levels it; oggenc encodes it with a fixed serial."""

import array
import math
import os
import random
import wave

from . import menu, util

RATE = 22050

# key (MIDI note of the root), mode, chord roots as scale degrees, tempo, and the character of the piece
PIECES = {
    "music/level1.ogg": dict(root=60, mode="major", chords=[0, 5, 3, 4], bpm=104, seed=11, bright=0.7, drums=0.6),
    "music/level2.ogg": dict(root=62, mode="dorian", chords=[0, 3, 6, 4], bpm=96, seed=23, bright=0.6, drums=0.5),
    "music/level3.ogg": dict(root=57, mode="minor", chords=[0, 5, 3, 4], bpm=112, seed=37, bright=0.5, drums=0.8),
    "music/level4.ogg": dict(root=58, mode="minor", chords=[0, 3, 5, 4], bpm=90, seed=41, bright=0.45, drums=0.4),
    "music/level5.ogg": dict(root=55, mode="mixolydian", chords=[0, 6, 3, 4], bpm=118, seed=53, bright=0.65, drums=0.9),
    "music/endround.ogg": dict(root=60, mode="major", chords=[0, 3, 4, 0], bpm=84, seed=67, bright=0.8, drums=0.0, bars=8),
    menu.MUSIC: menu.TUNE,
}

MODES = {"major": [0, 2, 4, 5, 7, 9, 11], "minor": [0, 2, 3, 5, 7, 8, 10],
         "dorian": [0, 2, 3, 5, 7, 9, 10], "mixolydian": [0, 2, 4, 5, 7, 9, 10]}


def freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


class Mix:
    def __init__(self, seconds):
        self.buf = array.array("d", bytes(8 * int(seconds * RATE + RATE)))

    def add(self, start, samples):
        i0 = int(start * RATE)
        buf = self.buf
        n = min(len(samples), len(buf) - i0)
        for i in range(n):
            buf[i0 + i] += samples[i]


def envelope(n, attack, release, sustain=1.0):
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        if i < a:
            e = i / a
        elif i > n - r:
            e = max(0.0, (n - i) / r) * sustain
        else:
            e = sustain
        out.append(e)
    return out


def tone(f, seconds, harmonics, attack, release, decay=0.0, amp=1.0):
    n = int(seconds * RATE)
    env = envelope(n, attack, release)
    w = 2 * math.pi * f / RATE
    out = [0.0] * n
    for i in range(n):
        s = 0.0
        for h, a in harmonics:
            s += a * math.sin(w * h * i)
        d = math.exp(-decay * i / RATE) if decay else 1.0
        out[i] = s * env[i] * d * amp
    return out


def bell(f, seconds, amp):
    n = int(seconds * RATE)
    w = 2 * math.pi * f / RATE
    out = [0.0] * n
    for i in range(n):
        d = math.exp(-4.0 * i / RATE)
        out[i] = amp * d * math.sin(w * i + 1.6 * d * math.sin(w * 3.5 * i)) * min(1.0, i / 60.0)
    return out


def kick(amp):
    n = int(0.25 * RATE)
    out, phase = [0.0] * n, 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (50 + 90 * math.exp(-t * 30)) / RATE
        out[i] = amp * math.sin(phase) * math.exp(-t * 14)
    return out


def hat(rng, amp):
    n = int(0.05 * RATE)
    prev, out = 0.0, [0.0] * n
    for i in range(n):
        x = rng.uniform(-1, 1)
        out[i] = amp * (x - prev) * math.exp(-i / RATE * 90)
        prev = x
    return out


def compose(piece):
    rng = random.Random(piece["seed"])
    scale = MODES[piece["mode"]]
    beat = 60.0 / piece["bpm"]
    bar = 4 * beat
    bars = piece.get("bars", 16)
    mix = Mix(bars * bar + 2)

    def degree(d, octave=0):
        return piece["root"] + scale[d % 7] + 12 * (d // 7 + octave)

    melody_degrees = [rng.choice([0, 1, 2, 4, 5, 7, 8, 9]) for _ in range(16)]
    for b in range(bars):
        root_deg = piece["chords"][b % len(piece["chords"])]
        t0 = b * bar
        triad = [degree(root_deg + k) for k in (0, 2, 4)]
        for m in triad:  # pad
            mix.add(t0, tone(freq(m - 12), bar + 0.3, [(1, 0.5), (2, 0.18), (3, 0.08)], 0.35, 0.5, amp=0.09))
        for q in range(4):  # bass
            m = degree(root_deg, -2) + (7 if q == 2 else 0)
            mix.add(t0 + q * beat, tone(freq(m), beat * 0.9, [(1, 1.0), (2, 0.35)], 0.005, 0.08, decay=3.0, amp=0.22))
        for e in range(8):  # arpeggio in eighths
            m = triad[[0, 1, 2, 1, 0, 2, 1, 2][e]] + 12
            mix.add(t0 + e * beat / 2, tone(freq(m), beat * 0.6, [(1, 0.6), (3, 0.12 * piece["bright"])], 0.004, 0.1, decay=6.0, amp=0.12))
        if b % 2 == 1 or bars <= 8:  # bell melody answering every other bar
            for k in range(4):
                d = melody_degrees[(b * 4 + k) % 16]
                if (b + k) % 3 == 2:
                    continue
                mix.add(t0 + k * beat, bell(freq(degree(d, 1)), beat * 1.6, 0.14 * piece["bright"]))
        if piece["drums"] > 0:
            for q in range(4):
                if q in (0, 2):
                    mix.add(t0 + q * beat, kick(0.35 * piece["drums"]))
                mix.add(t0 + q * beat + beat / 2, hat(rng, 0.05 * piece["drums"]))
    # the loop's tail folds back onto its start, so the end runs on into the beginning
    n = int(bars * bar * RATE)
    buf = mix.buf
    for i in range(n, len(buf)):
        buf[i - n] += buf[i]
    return buf[:n]


def write_wav(samples, path):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.9 * 32767 / peak
    pcm = array.array("h", (int(round(s * scale)) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def build(ws, out):
    for serial, (name, piece) in enumerate(sorted(PIECES.items()), start=1):
        raw = ws.file(".wav")
        write_wav(compose(piece), raw)
        room = ws.file(".wav")
        util.run(["sox", "-R", "-D", raw, room, "reverb", "35", "50", "60", "gain", "-n", "-2"])
        dest = os.path.join(out, name)
        util.ensure_dir(dest)
        util.run(["oggenc", "-Q", "-q", "1", "--serial", str(1000 + serial), "-o", dest, room])
