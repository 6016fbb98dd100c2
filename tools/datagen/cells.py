"""Cell images, the selection marker and the three curse-removal strips."""

import math

from . import gems
from .shade import mix

SWEEP = (8.0, 20.0, 32.0)  # where the shine band crosses the cell in frames 1 to 3


def _shine(pid, x, strength):
    """A diagonal band of light crossing a 40 x 40 cell at x."""
    defs = ('<linearGradient id="%s" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0"/>'
            '<stop offset="0.5" stop-color="#ffffff" stop-opacity="%.2f"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>' % (pid, strength))
    body = '<rect x="%.1f" y="-12" width="11" height="64" fill="url(#%s)" transform="rotate(30 20 20)"/>' % (x - 5.5, pid)
    return defs, body


def _tile(pid, dark, mid, light, rim, inner):
    defs = ('<linearGradient id="%s-f" x1="0" y1="0" x2="1" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.5" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            '<radialGradient id="%s-c" cx="0.5" cy="0.5" r="0.6">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></radialGradient>'
            % (pid, light, mid, dark, pid, inner, mix(inner, mid, 0.6)))
    body = ('<rect x="1" y="1" width="38" height="38" rx="5" fill="url(#%s-f)" stroke="%s" stroke-width="1"/>'
            '<rect x="5" y="5" width="30" height="30" rx="3.5" fill="url(#%s-c)" stroke="%s" stroke-width="0.8" stroke-opacity="0.7"/>'
            '<path d="M3,8 Q3,3 8,3 L32,3" fill="none" stroke="#ffffff" stroke-opacity="0.75" stroke-width="1.1"/>'
            % (pid, rim, pid, mix(dark, "#000000", 0.3)))
    return defs, body


def _cell_frames(pid, tile, glow=False):
    frames = []
    for f in range(4):
        defs, body = tile("%s%d" % (pid, f))
        if glow:
            body = ('<rect x="0" y="0" width="40" height="40" rx="6" fill="#fff6d0" fill-opacity="%.2f"/>' % (0.12 * f)) + body
        if f > 0:
            sd, sb = _shine("%s%ds" % (pid, f), SWEEP[f - 1], 0.75 if not glow else 0.95)
            defs += sd
            body += '<svg x="1" y="1" width="38" height="38" viewBox="1 1 38 38" overflow="hidden">%s</svg>' % sb
            if glow:
                body += "".join(gems.sparkle(20 + (7 + 5 * f) * math.cos(math.radians(a + 20 * f)),
                                             20 + (7 + 5 * f) * math.sin(math.radians(a + 20 * f)), 2.4 + f * 0.8, "#ffffff")
                                for a in (45, 165, 285))
        frames.append((defs, body))
    return gems.strip(frames)


def _silver(pid):
    return _tile(pid, "#5e6678", "#a4acbd", "#e6eaf2", "#3a404e", "#7c8598")


def _gold(pid):
    return _tile(pid, "#7a4c08", "#d09a22", "#fff0a0", "#4a2e04", "#9a6612")


def _silver_bright(pid):
    return _tile(pid, "#7a8496", "#c6cede", "#ffffff", "#4a5262", "#a2abbe")


def _gold_bright(pid):
    return _tile(pid, "#9a6410", "#f0bc36", "#fffbd0", "#5a3806", "#c48a1c")


def silver_strip():
    return _cell_frames("sv", _silver)


def gold_strip():
    return _cell_frames("gd", _gold)


def silver_strip_done():
    return _cell_frames("sv2", _silver_bright, glow=True)


def gold_strip_done():
    return _cell_frames("gd2", _gold_bright, glow=True)


def plain_strip():
    """The open cell is drawn by the board's picture, so frame 0 is clear; frames 1 to 3 a faint glint."""
    frames = [("", "")]
    for f in range(1, 4):
        sd, sb = _shine("pl%d" % f, SWEEP[f - 1], 0.45)
        frames.append((sd, '<svg x="3" y="3" width="34" height="34" viewBox="3 3 34 34" overflow="hidden">%s</svg>' % sb))
    return gems.strip(frames)


def marker_strip():
    """The selection marker blinks through its four frames, 100 ms each."""
    frames = []
    looks = [(1.0, 0.0, 1.0), (0.85, 0.6, 0.8), (0.65, 1.1, 0.6), (0.85, 0.6, 0.8)]
    for f, (op, inset, glow) in enumerate(looks):
        a = 1.5 + inset
        b = 38.5 - inset
        arm = 10.0
        corner = ("M{a},{a2} L{a},{a3} Q{a},{a} {a3},{a} L{a2b},{a}".format(a=a, a2=a + arm, a3=a + 4, a2b=a + arm))
        body = []
        for ang in (0, 90, 180, 270):
            body.append('<path d="%s" transform="rotate(%d 20 20)" fill="none" stroke="#402800" stroke-width="4.6" stroke-linecap="round"/>'
                        % (corner, ang))
            body.append('<path d="%s" transform="rotate(%d 20 20)" fill="none" stroke="%s" stroke-width="2.8" stroke-linecap="round"/>'
                        % (corner, ang, mix("#ffb020", "#fff6c0", glow)))
            body.append('<path d="%s" transform="rotate(%d 20 20)" fill="none" stroke="#ffffff" stroke-width="1" stroke-linecap="round" '
                        'stroke-opacity="%.2f"/>' % (corner, ang, op))
        body.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="5" fill="none" stroke="#ffe9a0" stroke-width="0.9" '
                    'stroke-opacity="%.2f"/>' % (a + 1.6, a + 1.6, b - a - 3.2, b - a - 3.2, 0.5 * op))
        frames.append(("", "".join(body)))
    return gems.strip(frames)


def _smoke(x, y, r, color, edge):
    return ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" stroke="%s" stroke-width="0.8"/>' % (x, y, r, color, edge))


def curse_strip(variant):
    """The cursed gem leaves the board in 20 frames: it shudders and glows, then bursts into smoke
    (variant 1, a plain cell), draining silver shards (2) or draining gold sparks (3)."""
    tint = {1: ("#8a3ad0", "#3a1050"), 2: ("#dfe4ee", "#6a7284"), 3: ("#ffd24a", "#8a5a08")}[variant]
    frames = []
    for f in range(20):
        pid = "cu%d-%d" % (variant, f)
        if f < 8:
            shake = (1.2 if f % 2 else -1.2) * (f / 7.0)
            d, b = gems.gem_frame(10, pid, scale=1.0 + 0.02 * f, glow=0.35 + 0.08 * f, glow_color="#ff3050")
            b = '<g transform="translate(%.2f,0)">%s</g>' % (shake, b)
            if variant > 1:
                # the cell's metal is drawn in toward the skull
                for i in range(6):
                    ang = math.radians(60 * i + 18 * f)
                    rr = 19 - f * 1.4
                    b += gems.sparkle(20 + rr * math.cos(ang), 20 + rr * math.sin(ang), 2.6, tint[0], 1.0, 15 * f)
        else:
            t = (f - 8) / 11.0
            sc = max(0.0, 1.0 - t * 1.6)
            d, b = ("", "")
            if sc > 0.05:
                d, b = gems.gem_frame(10, pid, scale=sc, glow=0.8, whiten=0.0, shadow=False, glow_color="#ff3050")
            puffs = []
            for i in range(7):
                ang = math.radians(i * 360 / 7 + 25)
                dist = 4 + t * 13
                r = (2.5 + 5.5 * math.sin(math.pi * min(1.0, t * 1.15))) * (0.8 + 0.25 * (i % 3))
                if r < 0.8:
                    continue
                col = "#4a2a5e" if variant == 1 else mix(tint[0], "#4a2a5e", 0.45)
                puffs.append(_smoke(20 + dist * math.cos(ang), 20 + dist * math.sin(ang) - t * 5, r, col, mix(col, "#000000", 0.4)))
            b = "".join(puffs) + b
            if variant > 1:
                for i in range(5):
                    ang = math.radians(72 * i + 40 * t)
                    rr = 6 + t * 14
                    b += gems.sparkle(20 + rr * math.cos(ang), 20 + rr * math.sin(ang), 3.0 * (1 - t) + 0.9, tint[0], 1.0)
        frames.append((d, b))
    return gems.strip(frames)
