"""Sound effects, synthesised with sox: 22050 Hz, mono, 16 bit, brought to one loudness.

A recipe is a list of voices (start in seconds, sox synth arguments, sox effects); the voices are
rendered apart, delayed to their start, mixed and levelled."""

import os
import re
import subprocess

from . import util

RATE = "22050"
TARGET_RMS_DB = -17.0
PEAK_LIMIT_DB = -1.0
# The small sounds heard on every click and landing sit below the others.
TRIM_DB = {"gemclick": -6.0, "gemland": -8.0, "tock": -4.0, "mismatch": -4.0, "bonus": -3.0, "addbonus": -2.0,
           "statue_flicker1": -4.0, "statue_flicker2": -4.0, "statue_flicker3": -4.0, "statue_flicker4": -4.0,
           "statue_flicker5": -4.0}

NOTES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def hz(note):
    """Frequency of a note name such as C5 or F#4."""
    m = re.match(r"([A-G])(#?)(\d)", note)
    n = NOTES[m.group(1)] + (1 if m.group(2) else 0) + 12 * (int(m.group(3)) + 1)
    return 440.0 * 2 ** ((n - 69) / 12.0)


def bell(t, note, length=0.5, gain=0.0):
    f = hz(note)
    return [(t, "%.3f sine %.2f sine %.2f" % (length, f, f * 2.01), "remix 1v0.8,2v0.25 fade 0.004 %.3f %.3f gain %.1f" % (length, length * 0.9, gain)),
            (t, "%.3f pluck %.2f" % (length, f), "fade 0 %.3f %.3f gain %.1f" % (length, length * 0.8, gain - 4))]


def blip(t, note, length=0.08, wave="square", gain=-6.0):
    return [(t, "%.3f %s %.2f" % (length, wave, hz(note)), "lowpass 3000 fade 0.003 %.3f %.3f gain %.1f" % (length, length * 0.5, gain))]


def noise(t, length, kind="whitenoise", effects="", gain=0.0):
    return [(t, "%.3f %s" % (length, kind), "%s fade 0.002 %.3f %.3f gain %.1f" % (effects, length, length * 0.8, gain))]


def sweep(t, length, f0, f1, wave="sine", effects="", gain=0.0):
    return [(t, "%.3f %s %d-%d" % (length, wave, f0, f1), "%s fade 0.005 %.3f %.3f gain %.1f" % (effects, length, length * 0.6, gain))]


def chord(t, notes, length, wave="sine", effects="", gain=0.0):
    out = []
    for n in notes:
        out.append((t, "%.3f %s %.2f" % (length, wave, hz(n)), "%s fade 0.02 %.3f %.3f gain %.1f" % (effects, length, length * 0.7, gain)))
    return out


LEVEL_KEYS = {1: ["C5", "E5", "G5", "C6"], 2: ["D5", "F#5", "A5", "D6"], 3: ["E5", "G5", "B5", "E6"],
              4: ["F5", "A5", "C6", "F6"], 5: ["G5", "B5", "D6", "G6"]}


def recipes():
    r = {
        "gemclick": sweep(0, 0.06, 2400, 1300, effects="highpass 400") + noise(0, 0.012, effects="highpass 3000", gain=-14),
        "match": bell(0, "C6", 0.45) + bell(0.05, "E6", 0.45) + bell(0.1, "G6", 0.5),
        "match2": bell(0, "E6", 0.35) + bell(0.04, "G6", 0.35) + bell(0.08, "C7", 0.4) + blip(0.12, "E7", 0.08, "sine", -10),
        "mismatch": [(0, "0.11 square 196", "lowpass 900 fade 0.003 0.11 0.05"), (0.1, "0.16 square 147", "lowpass 700 fade 0.003 0.16 0.1")],
        "extralife": blip(0, "C5", 0.09, "triangle", 0) + blip(0.09, "E5", 0.09, "triangle", 0) + blip(0.18, "G5", 0.09, "triangle", 0)
        + chord(0.27, ["C6", "E6", "G6"], 0.55, "triangle", "tremolo 9 30"),
        "timesup": sweep(0, 0.9, 880, 220, "triangle", "tremolo 7 40") + chord(0.55, ["A2", "E3"], 0.9, "sine", "", -3),
        "curse_good": sweep(0, 0.55, 500, 1800, "sine", "tremolo 14 50") + bell(0.3, "E7", 0.35, -6) + bell(0.4, "B6", 0.4, -6),
        "curse_bad": sweep(0, 0.6, 130, 65, "sawtooth", "lowpass 600 tremolo 18 40") + noise(0, 0.5, "brownnoise", "lowpass 400", -6),
        "buriedmatched": noise(0, 0.1, effects="highpass 2500", gain=0) + sweep(0.01, 0.12, 3400, 2600, gain=-8),
        "buriedunmatched": noise(0, 0.16, "brownnoise", "lowpass 800", 0) + sweep(0, 0.1, 260, 140, gain=-4),
        "buriedappear": chord(0, ["E6", "B6"], 1.0, "sine", "tremolo 10 40 fade q 0.4 1.0 0.5", -2),
        "gemland": sweep(0, 0.05, 640, 380, effects="lowpass 2000") + noise(0, 0.01, "pinknoise", "lowpass 2500", -12),
        "fall": noise(0, 0.45, "pinknoise", "lowpass 1800 highpass 200 fade q 0.15 0.45 0.3"),
        "ready": bell(0, "G5", 0.6) + bell(0, "D6", 0.6, -6),
        "go": bell(0, "C6", 0.7) + bell(0, "E6", 0.7, -3) + bell(0, "G6", 0.7, -3) + sweep(0, 0.25, 400, 1600, "triangle", "", -10),
        "hint": bell(0, "G6", 0.35, 0) + bell(0.12, "D7", 0.3, -6),
        "popuphint": sweep(0, 0.07, 420, 980) + bell(0.05, "A6", 0.3, -6),
        "bonus": blip(0, "B5", 0.06, "square", -4) + blip(0.06, "E6", 0.28, "square", -4),
        "addbonus": sum((blip(0.06 * i, n, 0.07, "square", -5) for i, n in enumerate(["C6", "E6", "G6", "C7", "E7"])), [])
        + bell(0.3, "C7", 0.45, -4),
        "board_out": noise(0, 0.8, "pinknoise", "lowpass 2400 fade q 0.05 0.8 0.6") + sweep(0, 0.8, 900, 180, "sine", "", -6),
        "growl": sweep(0, 0.55, 95, 80, "sawtooth", "lowpass 500 tremolo 22 70"),
        "tock": sweep(0, 0.035, 1100, 800, "sine") + noise(0, 0.008, effects="highpass 2000", gain=-10),
        "statue_win3_crackle": sum((noise(0.045 * i, 0.03, "whitenoise", "highpass %d" % (1500 + 300 * (i % 4)), -2 - (i % 3) * 3)
                                    for i in range(11)), []),
        "statue_win3_flare": noise(0, 0.8, "pinknoise", "highpass 300 fade q 0.4 0.8 0.35") + sweep(0, 0.8, 200, 1400, "sine", "", -8),
    }
    for level in range(1, 6):
        k = LEVEL_KEYS[level]
        low = [n[0] + n[1:-1] + str(int(n[-1]) - 2) for n in k[:3]]
        r["win%d" % level] = (bell(0, k[0], 0.3) + bell(0.1, k[1], 0.3) + bell(0.2, k[2], 0.3)
                              + bell(0.3, k[3], 0.8) + chord(0.3, k[:3], 0.8, "triangle", "tremolo 6 30", -10))
        r["statue_amb%d" % level] = chord(0, low + [k[0]], 1.6, "sine", "tremolo 3 30 fade q 0.5 1.6 0.8", -2)
        r["statue_flash%d" % level] = sweep(0, 0.3, 800 + 100 * level, 2600, "sine", "tremolo 20 60") + noise(0, 0.2, effects="highpass 3000", gain=-10)
        r["statue_flicker%d" % level] = sweep(0, 0.07, 1500 + 150 * level, 900, "square", "lowpass 3000", -3)
        r["statue_punctuate%d" % level] = chord(0, [low[0], low[2]], 1.3, "sine", "fade 0 1.3 1.25", 0) + noise(0, 0.05, "brownnoise", "lowpass 600", -4)
        r["statue_win%d" % level] = bell(0, k[2], 0.4) + bell(0.06, k[3], 0.45, -3)
        r["statue_win5_%d" % level] = (chord(0, [low[0]] + k[:3], 1.8, "triangle", "tremolo 5 25 fade q 0.05 1.8 1.2", -2)
                                       + sum((bell(0.15 * i, n, 0.5, -4) for i, n in enumerate(k[:level if level > 1 else 1] + [k[3]])), []))
    return r


def _stat(path):
    out = subprocess.run(["sox", path, "-n", "stats"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=True).stdout.decode()
    rms = float(re.search(r"RMS lev dB\s+(-?[\d.]+)", out).group(1))
    peak = float(re.search(r"Pk lev dB\s+(-?[\d.]+)", out).group(1))
    return rms, peak


def render(ws, voices, dest, trim=0.0, rate=RATE):
    parts = []
    for start, synth, effects in voices:
        v = ws.file(".wav")
        cmd = ["sox", "-R", "-D", "-n", "-r", RATE, "-c", "1", "-b", "16", v, "synth"] + synth.split() + effects.split()
        if start > 0:
            cmd += ["pad", "%.3f" % start]
        util.run(cmd)
        parts.append(v)
    mixed = ws.file(".wav")
    if len(parts) == 1:
        util.run(["sox", "-R", "-D", parts[0], "-b", "32", "-e", "floating-point", mixed])
    else:
        util.run(["sox", "-R", "-D", "-m"] + parts + ["-b", "32", "-e", "floating-point", mixed])
    rms, peak = _stat(mixed)
    gain = TARGET_RMS_DB + trim - rms
    if peak + gain > PEAK_LIMIT_DB:
        gain = PEAK_LIMIT_DB - peak
    util.ensure_dir(dest)
    util.run(["sox", "-R", "-D", mixed, "-c", "1", "-b", "16", "-e", "signed-integer", dest, "gain", "%.2f" % gain, "rate", rate])


def file_of(name):
    return "sounds/%s.wav" % name


def build(ws, out):
    for name, voices in sorted(recipes().items()):
        # the statue's long, soft sounds are kept at half rate, which the mixer doubles cleanly
        rate = "11025" if name.startswith("statue_") else RATE
        render(ws, voices, os.path.join(out, file_of(name)), TRIM_DB.get(name, 0.0), rate)


# Names the configuration declares, and the recipe each one plays. Sounds heard rarely are read
# on first use.
def declarations():
    decl = []
    for name in ["MATCH", "MATCH2", "MISMATCH", "GEMCLICK", "GEMLAND", "FALL", "EXTRALIFE", "TIMESUP",
                 "CURSE_GOOD", "CURSE_BAD", "BURIEDMATCHED", "BURIEDUNMATCHED", "BURIEDAPPEAR", "READY", "GO",
                 "HINT", "POPUPHINT", "BONUS", "ADDBONUS", "BOARD_OUT", "GROWL", "TOCK"]:
        decl.append(("AU_" + name, file_of(name.lower()), False))
    for level in range(1, 6):
        decl.append(("AU_WIN%d" % level, file_of("win%d" % level), False))
    for level in range(1, 6):
        for kind in ("AMB", "FLASH", "FLICKER", "PUNCTUATE", "WIN"):
            decl.append(("AU_STATUE_%s%d" % (kind, level), file_of("statue_%s%d" % (kind.lower(), level)), True))
    decl.append(("AU_STATUE_WIN3_CRACKLE", file_of("statue_win3_crackle"), True))
    decl.append(("AU_STATUE_WIN3_FLARE", file_of("statue_win3_flare"), True))
    for cycle in range(1, 6):
        decl.append(("AU_STATUE_WIN5_%d" % cycle, file_of("statue_win5_%d" % cycle), True))
    return decl
