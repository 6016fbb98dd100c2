"""The statue beside the board: one idol per level, rebuilt a piece for every won round, and its
glowing eyes.

Every round's image is the whole statue as it stands after that round (the win run flips through
them), drawn as SVG parts in building order and rendered onto the level background where it stands,
so that soft edges blend into the panel it stands on; what stays clear of the statue becomes the
key colour. The eyes are a strip of frames, 0 unlit and 1 to 5 ever brighter, blended over the
completed statue's head.

    python3 -m datagen.statues DATA OUT.png    (a sheet of every statue, piece by piece, from a built data set)
"""

import math
import os
import sys

from . import art, util
from .shade import mix

# Where the statues stand: in the HUD panel between the lives and the menu button (hud.py),
# clear of every board.
SIZE = (128, 156)
POS = (62, 374)
EYE_FRAMES = 6
EYE_SIZE = (44, 20)
# Alpha (in percent) below which a rendered pixel is left to the key.
PIECE_THRESHOLD = 30
EYE_THRESHOLD = 6

# The reward flickers the new piece to this alpha; during play the statue glows between the two.
FLICKER_ALPHA = 230
GLOW_ALPHA = (24, 96)
EYE_SPEED = 90
# The frame at which the eyes ring the level's win sound.
SOUND_FRAME = {1: 5, 2: 5, 3: 4, 4: 5, 5: 5}
SEQUENCES = {
    1: ["0123454321012345543210"],
    2: ["012345012345543210012345"],
    3: ["0123555432135555310135555"],
    4: ["0121232343454543432345543210"],
    5: ["0123455432101234554321",
        "012345543210123455543210",
        "01234555432101234555543210",
        "0123455554321012345555543210",
        "012345555543210123455555554321"],
}


def piece_file(level, rnd):
    return "images/statue%d-%d.gif" % (level, rnd)


def eyes_file(level):
    return "images/statueeyes%d.gif" % level


# ---- drawing helpers ---------------------------------------------------------------------------

def _defs(pid, light, mid, dark):
    """The statue's stone: lit from the top left across the whole figure, rounded left to right
    within each part."""
    w, h = SIZE
    return ('<linearGradient id="%s-a" gradientUnits="userSpaceOnUse" x1="20" y1="10" x2="%d" y2="%d">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.55" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</linearGradient>' % (pid, w - 10, h, light, mid, dark)
            + '<linearGradient id="%s-r" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="%s"/>'
              '<stop offset="0.35" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>' % (pid, light, mid, dark)
            + '<linearGradient id="%s-t" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
              '<stop offset="1" stop-color="%s"/></linearGradient>' % (pid, mix(light, "#ffffff", 0.25), mid)
            + '<filter id="%s-b" x="-30%%" y="-30%%" width="160%%" height="160%%"><feGaussianBlur stdDeviation="3"/></filter>' % pid)


def _solid(d, fill, dark, width=1.3, extra=""):
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="%.1f" stroke-linejoin="round" %s/>'
            % (d, fill, dark, width, extra))


def _carve(d, dark, light, width=1.1, opacity=0.85):
    """A line cut into the stone: dark in the cut, lit on its lower lip."""
    return ('<path d="%s" fill="none" stroke="%s" stroke-opacity="0.4" stroke-width="%.1f" stroke-linecap="round" '
            'transform="translate(0.7,0.9)"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-opacity="%.2f" stroke-width="%.1f" stroke-linecap="round"/>'
            % (d, light, width, d, dark, opacity, width))


def _shine(d, opacity=0.45, width=1.3):
    return ('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity="%.2f" stroke-width="%.1f" stroke-linecap="round"/>'
            % (d, opacity, width))


def _gem_defs(gid, light, mid, dark):
    return ('<radialGradient id="%s" cx="0.35" cy="0.3" r="0.8"><stop offset="0" stop-color="#ffffff"/>'
            '<stop offset="0.25" stop-color="%s"/><stop offset="0.7" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
            '</radialGradient>' % (gid, light, mid, dark))


def _gem(cx, cy, rx, ry, gid, dark):
    """An inlaid oval gem with its glint."""
    return ('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" stroke-opacity="0.6" stroke="#000000" stroke-width="1.6"/>'
            '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#%s)" stroke="%s" stroke-width="0.8"/>'
            '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#ffffff" fill-opacity="0.75"/>'
            % (cx, cy, rx + 1.2, ry + 1.2, dark, cx, cy, rx, ry, gid, dark,
               cx - rx * 0.35, cy - ry * 0.4, max(0.8, rx * 0.28), max(0.6, ry * 0.2)))


def _shadow(pid, cx, cy, rx, ry, opacity=0.55):
    return ('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#000000" fill-opacity="%.2f" filter="url(#%s-b)"/>'
            % (cx, cy, rx, ry, opacity, pid))


def _socket(cx, cy, rx, ry, dark):
    """An empty eye socket: the lit eyes are drawn into it."""
    return ('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" stroke="#000000" stroke-opacity="0.5" stroke-width="0.8"/>'
            % (cx, cy, rx, ry, mix(dark, "#000000", 0.55)))


def _mirror(d):
    """The path drawn mirrored about the statue's middle."""
    return '<g transform="translate(%d,0) scale(-1,1)">%s</g>' % (SIZE[0], d)


# ---- the five idols ----------------------------------------------------------------------------
# Each design gives its defs, its parts in building order (one per round of its level, the last
# one completing the statue) and the middle of its eyes with their spacing.

class Design:
    def __init__(self, defs, parts, eyes, spacing, glow):
        self.defs, self.parts, self.eyes, self.spacing, self.glow = defs, parts, eyes, spacing, glow


def tide_warden():
    """Dawn Shore: a warden of sea-worn stone in a robe of scales, an aquamarine in her hands and
    a shell crest behind her head."""
    light, mid, dark = "#cfe4ec", "#7aa0b2", "#243e4c"
    p = "s1"
    defs = _defs(p, light, mid, dark) + _gem_defs("s1-g", "#b8fbff", "#22b8d8", "#064a62")
    a, r = "url(#s1-a)", "url(#s1-r)"
    plinth = (_shadow(p, 64, 150, 56, 5)
              + _solid("M12,134 Q12,128 18,128 L110,128 Q116,128 116,134 L116,146 Q116,151 110,151 L18,151 Q12,151 12,146 Z", a, dark)
              + _solid("M22,120 L106,120 L110,128 L18,128 Z", "url(#s1-t)", dark)
              + _carve("M20,140 Q28,133 36,140 T52,140 T68,140 T84,140 T100,140 T112,140", dark, light)
              + _shine("M16,131 L108,131", 0.35))
    robe = (_solid("M34,120 L38,84 Q64,78 90,84 L94,120 Q64,126 34,120 Z", r, dark)
            + "".join(_carve("M%d,%d q5,4 10,0" % (x, y), dark, light, 1.0, 0.7)
                      for y in (92, 100, 108, 116) for x in range(40 + (y // 4) % 2 * 5, 88, 10))
            + _shine("M40,88 L37,118", 0.3))
    torso = (_solid("M40,86 L42,62 Q64,54 86,62 L88,86 Q64,80 40,86 Z", r, dark)
             + _solid("M36,66 Q30,76 40,86 Q54,90 64,82 Q74,90 88,86 Q98,76 92,66 Q84,72 76,74 Q64,76 52,74 Q44,72 36,66 Z", a, dark)
             + _gem(64, 78, 7, 6, "s1-g", "#064a62")
             + _carve("M48,78 Q54,81 58,79 M70,79 Q74,81 80,78", dark, light))
    head = (_solid("M56,62 L56,54 L72,54 L72,62 Q64,65 56,62 Z", r, dark)
            + _solid("M64,20 C78,20 82,32 81,42 C80,52 72,58 64,58 C56,58 48,52 47,42 C46,32 50,20 64,20 Z", r, dark)
            + _carve("M52,34 Q57,31 61,34 M67,34 Q71,31 76,34", dark, light, 1.3)
            + _socket(57, 39, 4.2, 2.6, dark) + _socket(71, 39, 4.2, 2.6, dark)
            + _carve("M64,40 L62,47 L65,48", dark, light, 1.0) + _carve("M59,52 Q64,54 69,52", dark, light, 1.1)
            + _shine("M54,25 Q50,32 50,40", 0.4))
    ribs = "".join('<path d="M64,30 L%.1f,%.1f" stroke="%s" stroke-width="1.2" stroke-opacity="0.7"/>' % (64 + 40 * c, 30 - 32 * s, dark)
                   for c, s in ((-0.94, 0.34), (-0.77, 0.64), (-0.5, 0.87), (-0.17, 0.98), (0.17, 0.98), (0.5, 0.87),
                                (0.77, 0.64), (0.94, 0.34)))
    crest = ('<g>' + _solid("M24,36 Q20,6 64,0 Q108,6 104,36 Q90,26 64,30 Q38,26 24,36 Z", "url(#s1-t)", dark)
             + ribs + _shine("M30,26 Q34,10 60,4", 0.5) + '</g>')
    # the crest stands behind the head
    parts = [plinth, robe, torso, head, (crest, "")]
    return Design(defs, parts, (64, 39), 14, ("#e8ffff", "#40e8ff", "#0080c0"))


def verdant_owl():
    """Verdant Gate: a jade owl on a mossy branch, wings folded, with leafy ear tufts."""
    light, mid, dark = "#c8f0b0", "#5aa462", "#163a1e"
    p = "s2"
    defs = (_defs(p, light, mid, dark) + _gem_defs("s2-g", "#fff6b0", "#e0b636", "#6a4a08")
            + art.gradient("s2-m", [(0, "#8ac050"), (1, "#3a6a1a")]))
    a, r = "url(#s2-a)", "url(#s2-r)"
    plinth = (_shadow(p, 64, 150, 56, 5)
              + _solid("M14,130 L114,130 L118,150 L10,150 Z", a, dark)
              + _solid("M14,130 Q30,122 44,128 Q58,120 72,127 Q88,121 100,128 Q110,124 114,130 Z", "url(#s2-m)", "#1e3a10", 1.0)
              + _carve("M30,144 q6,-8 12,0 q6,-8 12,0 M74,144 q6,-8 12,0 q6,-8 12,0", dark, light)
              + _shine("M16,134 L112,134", 0.3))
    branch = (_solid("M20,122 Q64,114 108,122 L108,130 Q64,124 20,130 Z", "#6a4a2a", "#2a1a08")
              + _carve("M30,125 Q50,121 70,124 M78,123 Q92,122 102,125", "#2a1a08", "#a07a4a", 1.0)
              + "".join(_solid("M%d,118 l-4,8 l4,-2 l2,5 l2,-5 l4,2 l-4,-8 Z" % x, "#e0d0a0", "#4a3a10", 0.9)
                        for x in (50, 74)))
    body = (_solid("M64,54 C92,54 98,84 94,100 C90,116 78,122 64,122 C50,122 38,116 34,100 C30,84 36,54 64,54 Z", r, dark)
            + "".join(_carve("M%d,%d l5,4 l5,-4" % (x, y), dark, light, 1.0, 0.75)
                      for y in (80, 90, 100, 110) for x in range(50 + (y // 10) % 2 * 5, 76, 10)))
    wings = "".join(p_ for p_ in (
        _solid("M40,62 C24,72 22,100 34,118 C40,110 42,92 46,76 Z", a, dark),
        _mirror(_solid("M40,62 C24,72 22,100 34,118 C40,110 42,92 46,76 Z", "url(#s2-t)", dark)),
        _carve("M32,80 Q30,94 34,108 M38,74 Q36,90 38,104", dark, light),
        _mirror(_carve("M32,80 Q30,94 34,108 M38,74 Q36,90 38,104", dark, light))))
    head = (_solid("M64,18 C90,18 96,34 94,46 C92,60 78,66 64,66 C50,66 36,60 34,46 C32,34 38,18 64,18 Z", r, dark)
            + '<ellipse cx="52" cy="42" rx="11" ry="10" fill="%s" fill-opacity="0.55"/>' % mix(light, mid, 0.3)
            + '<ellipse cx="76" cy="42" rx="11" ry="10" fill="%s" fill-opacity="0.4"/>' % mix(light, mid, 0.5)
            + _socket(52, 42, 5.5, 5, dark) + _socket(76, 42, 5.5, 5, dark)
            + _solid("M64,46 L60,52 L64,60 L68,52 Z", "url(#s2-g)", "#4a3006", 1.0)
            + _carve("M42,30 Q52,26 62,32 M66,32 Q76,26 86,30", dark, light, 1.3)
            + _shine("M42,24 Q36,32 37,42", 0.4))
    tufts = (_solid("M40,26 C30,18 28,6 36,0 C38,10 44,14 50,20 Z", "url(#s2-m)", "#1e3a10", 1.0)
             + _mirror(_solid("M40,26 C30,18 28,6 36,0 C38,10 44,14 50,20 Z", "url(#s2-m)", "#1e3a10", 1.0))
             + _carve("M36,4 Q38,14 46,20", "#1e3a10", "#c0f080", 0.9)
             + _mirror(_carve("M36,4 Q38,14 46,20", "#1e3a10", "#c0f080", 0.9))
             + "".join('<path d="M%d,%d q4,-6 9,-3 q-3,6 -9,3 Z" fill="url(#s2-m)" stroke="#1e3a10" stroke-width="0.8"/>' % (x, y)
                       for x, y in ((40, 118), (82, 116), (58, 126))))
    parts = [plinth, branch, body, wings, head, tufts]
    return Design(defs, parts, (64, 42), 24, ("#f4ffd0", "#a8ff40", "#40a010"))


def ember_idol():
    """Ember Halls: a squat basalt idol veined with embers, horned and crowned with flame."""
    light, mid, dark = "#8a7a74", "#443634", "#140c0c"
    p = "s3"
    defs = (_defs(p, light, mid, dark) + _gem_defs("s3-g", "#fff0a0", "#ff7a1a", "#8a1a04")
            + art.gradient("s3-f", [(0, "#fff4b0"), (0.4, "#ffb030"), (1, "#d02a08")])
            + '<filter id="s3-h" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="1.4"/></filter>')
    a, r = "url(#s3-a)", "url(#s3-r)"

    def lava(d, width=1.6):
        return ('<path d="%s" fill="none" stroke="#ff7a1a" stroke-width="%.1f" stroke-opacity="0.8" filter="url(#s3-h)"/>'
                '<path d="%s" fill="none" stroke="#ffd060" stroke-width="%.1f" stroke-linecap="round"/>' % (d, width * 2.2, d, width * 0.6))

    plinth = (_shadow(p, 64, 150, 58, 5)
              + _solid("M10,132 L20,124 L108,124 L118,132 L118,150 L10,150 Z", a, dark)
              + lava("M24,150 L30,140 L26,134 M70,150 L74,138 L84,134 L88,126 M104,150 L100,142")
              + _shine("M22,127 L106,127", 0.25))
    legs = (_solid("M36,124 L38,100 L58,100 L58,124 Z", r, dark) + _solid("M70,124 L70,100 L90,100 L92,124 Z", r, dark)
            + _carve("M38,116 L56,116 M72,116 L90,116", dark, light) + lava("M46,124 L48,112 M80,104 L82,114", 1.2))
    belly = (_solid("M64,72 C90,72 96,86 94,96 C92,106 80,110 64,110 C48,110 36,106 34,96 C32,86 38,72 64,72 Z", r, dark)
             + lava("M58,80 L62,88 L58,96 L64,104") + _carve("M44,100 Q64,108 84,100", dark, light))
    arms = (_solid("M30,60 C18,66 16,88 20,104 L32,106 C32,92 34,76 40,68 Z", a, dark)
            + _mirror(_solid("M30,60 C18,66 16,88 20,104 L32,106 C32,92 34,76 40,68 Z", r, dark))
            + _solid("M17,102 Q16,114 26,114 Q35,114 34,104 Z", a, dark)
            + _mirror(_solid("M17,102 Q16,114 26,114 Q35,114 34,104 Z", r, dark))
            + lava("M24,72 L22,84 L26,92", 1.1))
    chest = (_solid("M26,58 Q64,46 102,58 L96,78 Q64,86 32,78 Z", r, dark)
             + _gem(64, 68, 7, 7, "s3-g", "#5a1004")
             + _carve("M36,66 L52,70 M76,70 L92,66", dark, light) + _shine("M30,59 Q50,52 62,51", 0.35))
    head = (_solid("M46,56 L44,30 Q64,20 84,30 L82,56 Q64,62 46,56 Z", r, dark)
            + _carve("M48,34 L60,37 M68,37 L80,34", dark, light, 1.6)
            + _socket(56, 42, 4.6, 3.0, dark) + _socket(72, 42, 4.6, 3.0, dark)
            + _solid("M52,50 L76,50 L72,55 L56,55 Z", mix(dark, "#000000", 0.4), dark, 0.8)
            + "".join('<path d="M%d,50 l2,4 l2,-4 Z" fill="#e8d8c0"/>' % x for x in (56, 62, 68))
            + lava("M80,30 L78,40", 1.0))
    horns = (_solid("M46,34 C30,32 20,22 22,8 C28,18 36,22 48,26 Z", "url(#s3-t)", dark)
             + _mirror(_solid("M46,34 C30,32 20,22 22,8 C28,18 36,22 48,26 Z", "url(#s3-t)", dark))
             + '<path d="M64,26 C52,18 58,10 56,0 C64,6 66,2 68,0 C72,10 78,16 64,26 Z" fill="url(#s3-f)" stroke="#8a1a04" stroke-width="0.8"/>'
             + '<path d="M64,24 C60,18 62,14 62,8 C66,12 68,16 64,24 Z" fill="#fff8d0" fill-opacity="0.85"/>')
    parts = [plinth, legs, belly, arms, chest, head, horns]
    return Design(defs, parts, (64, 42), 16, ("#fff4c0", "#ff9a20", "#d02000"))


def twilight_seer():
    """Twilight Spires: a hooded seer of amethyst holding a crystal, spires rising from her hood."""
    light, mid, dark = "#ecd4ff", "#9a6ad0", "#2e1456"
    p = "s4"
    defs = (_defs(p, light, mid, dark) + _gem_defs("s4-g", "#ffffff", "#d8a8ff", "#5a2a9a")
            + art.gradient("s4-c", [(0, "#ffffff"), (0.45, "#e0c0ff"), (1, "#7a4ac0")], vertical=False)
            + '<linearGradient id="s4-h" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0c0418"/>'
              '<stop offset="1" stop-color="#3a1a6a"/></linearGradient>')
    a, r = "url(#s4-a)", "url(#s4-r)"

    def crystal(x, y, w, h, lean=0):
        return ('<path d="M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" fill="url(#s4-c)" stroke="%s" stroke-width="0.9"/>'
                '<path d="M%.1f,%.1f L%.1f,%.1f" stroke="#ffffff" stroke-opacity="0.7" stroke-width="0.8"/>'
                % (x - w / 2, y, x + lean, y - h, x + w / 2, y, x + lean * 0.3, y + w * 0.3, dark,
                   x + lean * 0.9 - w * 0.12, y - h * 0.85, x - w * 0.2, y - h * 0.1))

    plinth = (_shadow(p, 64, 150, 56, 5)
              + _solid("M16,136 L28,126 L100,126 L112,136 L112,150 L16,150 Z", a, dark)
              + _solid("M16,136 L112,136", "none", dark, 1.0)
              + _carve("M40,143 L88,143", dark, light) + _shine("M30,129 L98,129", 0.35))
    cluster = (crystal(24, 136, 9, 22, -3) + crystal(32, 136, 7, 14, 2) + crystal(104, 136, 9, 24, 3)
               + crystal(96, 136, 6, 13, -2))
    robe_lower = (_solid("M40,128 Q36,110 42,92 L86,92 Q92,110 88,128 Q64,134 40,128 Z", r, dark)
                  + _carve("M52,96 Q50,112 52,128 M64,96 L64,130 M76,96 Q78,112 76,128", dark, light, 1.0, 0.6))
    robe_upper = (_solid("M44,94 L46,66 Q64,58 82,66 L84,94 Q64,98 44,94 Z", r, dark)
                  + "".join('<path d="M%d,%d l1.5,-3.5 l1.5,3.5 l-3,-2 h4 Z" fill="#fff4ff" fill-opacity="0.75"/>' % (x, y)
                            for x, y in ((52, 76), (74, 72), (60, 88), (78, 86), (66, 70))))
    arms = (_solid("M44,68 C34,72 34,88 46,92 Q56,94 64,86 Q72,94 82,92 C94,88 94,72 84,68 Q80,80 64,80 Q48,80 44,68 Z", a, dark)
            + crystal(64, 88, 10, 20, 0)
            + '<ellipse cx="64" cy="80" rx="9" ry="4" fill="#e0c0ff" fill-opacity="0.35"/>')
    hood = (_solid("M64,22 C86,22 90,44 88,64 Q64,72 40,64 C38,44 42,22 64,22 Z", r, dark)
            + '<path d="M64,32 C78,32 80,46 78,58 Q64,62 50,58 C48,46 50,32 64,32 Z" fill="url(#s4-h)"/>'
            + _socket(58, 45, 3.6, 2.2, "#000000") + _socket(70, 45, 3.6, 2.2, "#000000")
            + _shine("M46,36 Q44,48 45,60", 0.4))
    side_spires = (crystal(44, 32, 8, 24, -6) + crystal(84, 32, 8, 24, 6)
                   + crystal(38, 44, 6, 14, -6) + crystal(90, 44, 6, 14, 6))
    crown = (crystal(64, 26, 10, 22, 0)
             + '<path d="M64,0 l3,6 l6,1 l-5,4 l1,6 l-5,-3 l-5,3 l1,-6 l-5,-4 l6,-1 Z" fill="#fff8ff" stroke="%s" stroke-width="0.6"/>' % mid)
    # the spires and the crown rise from behind the hood
    parts = [plinth, cluster, robe_lower, robe_upper, arms, hood, (side_spires, ""), (crown, "")]
    return Design(defs, parts, (64, 45), 12, ("#ffffff", "#e0a8ff", "#8040ff"))


def starfall_monarch():
    """Starfall Crown: a golden monarch in a star-strewn robe, crowned with a star."""
    light, mid, dark = "#fff4c0", "#d8aa30", "#5a3a06"
    p = "s5"
    defs = (_defs(p, light, mid, dark) + _gem_defs("s5-g", "#c8dcff", "#3a6aff", "#0a1a6a")
            + _gem_defs("s5-rg", "#ffd0e0", "#e0306a", "#5a0420")
            + art.gradient("s5-v", [(0, "#3a4a9a"), (1, "#141a4a")], vertical=False))
    a, r = "url(#s5-a)", "url(#s5-r)"

    def star(cx, cy, s, fill="#fff8d0"):
        pts = []
        for i in range(10):
            rad = s if i % 2 == 0 else s * 0.45
            ang = math.radians(-90 + 36 * i)
            pts.append("%.1f,%.1f" % (cx + rad * math.cos(ang), cy + rad * math.sin(ang)))
        return '<polygon points="%s" fill="%s" stroke="%s" stroke-width="0.6"/>' % (" ".join(pts), fill, dark)

    low_step = (_shadow(p, 64, 150, 58, 5)
                + _solid("M8,140 L120,140 L120,151 L8,151 Z", a, dark) + _shine("M10,142 L118,142", 0.35))
    high_step = (_solid("M18,128 L110,128 L114,140 L14,140 Z", "url(#s5-t)", dark)
                 + star(40, 134, 3.5) + star(64, 134, 3.5) + star(88, 134, 3.5))
    hem = _solid("M30,128 Q34,118 40,112 L88,112 Q94,118 98,128 Z", "url(#s5-v)", "#0a0e30")
    robe = (_solid("M40,114 L44,84 L84,84 L88,114 Z", "url(#s5-v)", "#0a0e30")
            + "".join(star(x, y, 2.2, "#fff0b0") for x, y in ((50, 96), (64, 106), (78, 94), (56, 118), (72, 120), (44, 124), (86, 122)))
            + _solid("M62,84 L66,84 L68,128 L60,128 Z", r, dark, 0.8))
    belt = (_solid("M42,80 L86,80 L86,88 L42,88 Z", r, dark)
            + _gem(64, 84, 5, 4, "s5-rg", "#5a0420") + _gem(50, 84, 2.4, 2.4, "s5-g", "#0a1a6a")
            + _gem(78, 84, 2.4, 2.4, "s5-g", "#0a1a6a"))
    torso = (_solid("M46,82 L46,62 Q64,56 82,62 L82,82 Z", r, dark)
             + _gem(64, 70, 5, 6, "s5-g", "#0a1a6a") + _carve("M52,66 Q58,72 56,78 M76,66 Q70,72 72,78", dark, light))
    cape = (_solid("M42,64 C30,74 26,104 30,126 L40,126 C38,104 40,82 48,70 Z", "url(#s5-v)", "#0a0e30")
            + _mirror(_solid("M42,64 C30,74 26,104 30,126 L40,126 C38,104 40,82 48,70 Z", "url(#s5-v)", "#0a0e30"))
            + _solid("M30,122 Q36,130 42,122 Q40,112 34,112 Z", a, dark)
            + _mirror(_solid("M30,122 Q36,130 42,122 Q40,112 34,112 Z", r, dark)))
    mantle = (_solid("M32,68 Q40,56 64,56 Q88,56 96,68 Q88,74 80,70 Q72,66 64,68 Q56,66 48,70 Q40,74 32,68 Z", a, dark)
              + "".join('<circle cx="%d" cy="%d" r="1.6" fill="#fff8e0" stroke="%s" stroke-width="0.5"/>' % (x, y, dark)
                        for x, y in ((40, 66), (50, 62), (64, 60), (78, 62), (88, 66))))
    head = (_solid("M58,58 L58,52 L70,52 L70,58 Z", r, dark)
            + _solid("M64,26 C76,26 80,36 79,44 C78,52 71,56 64,56 C57,56 50,52 49,44 C48,36 52,26 64,26 Z", r, dark)
            + _carve("M54,38 Q58,35 62,38 M66,38 Q70,35 74,38", dark, light)
            + _socket(58, 42, 3.6, 2.3, dark) + _socket(70, 42, 3.6, 2.3, dark)
            + _carve("M64,43 L62,48 L65,49 M60,52 Q64,53 68,52", dark, light, 1.0)
            + _shine("M54,30 Q50,36 51,44", 0.45))
    crown = (_solid("M48,32 L46,16 L54,24 L58,10 L64,20 L70,10 L74,24 L82,16 L80,32 Q64,28 48,32 Z", "url(#s5-t)", dark)
             + _gem(64, 27, 2.6, 2.2, "s5-rg", "#5a0420") + _gem(53, 28, 1.8, 1.6, "s5-g", "#0a1a6a")
             + _gem(75, 28, 1.8, 1.6, "s5-g", "#0a1a6a")
             + star(64, 7, 7, "#fffbe0") + '<circle cx="64" cy="7" r="9" fill="#fff8c0" fill-opacity="0.25"/>')
    parts = [low_step, high_step, hem, robe, belt, torso, cape, mantle, head, crown]
    return Design(defs, parts, (64, 42), 12, ("#ffffff", "#fff0a0", "#ffb020"))


DESIGNS = {1: tide_warden, 2: verdant_owl, 3: ember_idol, 4: twilight_seer, 5: starfall_monarch}


def _layers(parts, upto):
    """The SVG of the first upto parts; a (behind, front) part puts behind under all built before."""
    behind, front = [], []
    for part in parts[:upto]:
        if isinstance(part, tuple):
            behind.append(part[0])
        else:
            front.append(part)
    return "".join(behind + front)


def piece_svg(design, upto):
    w, h = SIZE
    return util.svg_doc(w, h, _layers(design.parts, upto), design.defs)


def eye_frame(design, f):
    """Frame f of the eyes: nothing at 0, then a glow in both sockets, brighter frame by frame."""
    w, h = EYE_SIZE
    if f == 0:
        return ""
    inner, middle, outer = design.glow
    cx, cy = w / 2.0, h / 2.0
    out = []
    for side in (-1, 1):
        x = cx + side * design.spacing / 2.0
        halo = 2.5 + 1.4 * f
        out.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#eg)" opacity="%.2f"/>'
                   % (x, cy, halo + 2, halo * 0.8, 0.35 + 0.13 * f))
        out.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s"/>' % (x, cy, 2.0 + 0.35 * f, 1.2 + 0.2 * f, middle))
        out.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s"/>' % (x, cy, 0.8 + 0.3 * f, 0.6 + 0.15 * f, inner))
        if f >= 4:
            ray = 4 + 3 * (f - 3)
            out.append('<path d="M%.1f,%.1f L%.1f,%.1f M%.1f,%.1f L%.1f,%.1f" stroke="%s" stroke-width="1" stroke-opacity="0.8" stroke-linecap="round"/>'
                       % (x - ray, cy, x + ray, cy, x, cy - ray * 0.45, x, cy + ray * 0.45, inner))
    defs = ('<radialGradient id="eg"><stop offset="0" stop-color="%s"/><stop offset="0.45" stop-color="%s" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (inner, middle, outer))
    return defs, "".join(out)


def eyes_pos(design):
    ex, ey = design.eyes
    return (POS[0] + ex - EYE_SIZE[0] // 2, POS[1] + ey - EYE_SIZE[1] // 2)


# ---- rendering ---------------------------------------------------------------------------------

def _keyed_over(ws, png, under, dest, threshold):
    """png drawn over under (a picture of the same size): what png covers keeps the blend, the rest
    becomes the key colour, which the top-left pixel holds."""
    util.ensure_dir(dest)
    util.run(["convert", under, png, "-compose", "Over", "-composite", "-alpha", "off",
              "(", png, "-alpha", "extract", "-threshold", "%d%%" % threshold, ")",
              "-compose", "CopyOpacity", "-composite",
              "-background", util.KEY_HEX, "-compose", "Over", "-alpha", "remove", "-alpha", "off",
              "-fill", util.KEY_HEX, "-draw", "point 0,0",
              "-dither", "None", "-colors", "255"] + util.IM_CLEAN + ["GIF:" + dest])


def _crop(ws, src, x, y, w, h):
    out = ws.file(".png")
    util.run(["convert", src, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-alpha", "off", "PNG24:" + out])
    return out


def build(ws, out, levels, background):
    """The pieces and eyes of every level; background(level) names the level's built background."""
    w, h = SIZE
    for level in levels:
        design = DESIGNS[level.number]()
        if len(design.parts) != len(level.rounds):
            raise ValueError("the statue of level %d has %d parts for %d rounds" % (level.number, len(design.parts), len(level.rounds)))
        under = _crop(ws, os.path.join(out, background(level.number)), POS[0], POS[1], w, h)
        for rnd in level.rounds:
            png = util.render_svg(ws, piece_svg(design, rnd.number))
            _keyed_over(ws, png, under, os.path.join(out, piece_file(level.number, rnd.number)), PIECE_THRESHOLD)
        # the eyes blend over the completed statue's head, as it stands on the panel
        whole = ws.file(".png")
        util.run(["convert", under, util.render_svg(ws, piece_svg(design, len(design.parts))), "-compose", "Over",
                  "-composite", "-alpha", "off", "PNG24:" + whole])
        ex, ey = eyes_pos(design)
        head = _crop(ws, whole, ex - POS[0], ey - POS[1], EYE_SIZE[0], EYE_SIZE[1])
        frames = [eye_frame(design, f) for f in range(EYE_FRAMES)]
        strip_w = EYE_SIZE[0] * EYE_FRAMES
        defs = frames[1][0]
        body = "".join('<g transform="translate(%d,0)">%s</g>' % (EYE_SIZE[0] * i, fr[1]) for i, fr in enumerate(frames) if fr)
        glow = util.render_svg(ws, util.svg_doc(strip_w, EYE_SIZE[1], body, defs))
        under_strip = ws.file(".png")
        util.run(["convert", head, "-write", "mpr:head", "+delete"] + ["mpr:head"] * EYE_FRAMES
                 + ["+append", "PNG24:" + under_strip])
        _keyed_over(ws, glow, under_strip, os.path.join(out, eyes_file(level.number)), EYE_THRESHOLD)


def level_pairs(level):
    """The statue keys of a level section, and the statue piece of each round."""
    design = DESIGNS[level.number]()
    sequences = SEQUENCES[level.number]
    pairs = [
        ("statuepos", "%d,%d" % POS),
        ("statuealpha", str(FLICKER_ALPHA)),
        ("statueplayingalphastart", str(GLOW_ALPHA[0])),
        ("statueplayingalphaend", str(GLOW_ALPHA[1])),
        ("statueeyesimg", eyes_file(level.number)),
        ("statueeyesframes", str(EYE_FRAMES)),
        ("statueeyespos", "%d,%d" % eyes_pos(design)),
        ("statueeyesanimspeed", str(EYE_SPEED)),
        ("statueeyessequence", sequences[0]),
    ]
    for n, sequence in enumerate(sequences[1:], 2):
        pairs.append(("statueeyessequence%d" % n, sequence))
    pairs.append(("statueeyessoundframe", str(SOUND_FRAME[level.number])))
    return pairs


def round_pairs(level, rnd):
    return [("r%dstatueimg" % rnd.number, piece_file(level.number, rnd.number))]


def sheet(data, dest):
    """Every level's pieces in a row, each over its background, with the lit eyes on the last."""
    ws = util.Workspace()
    try:
        rows = []
        for level in range(1, 6):
            tiles = []
            back = os.path.join(data, "images", "level%d.jpg" % level)
            n = 1
            while os.path.exists(os.path.join(data, piece_file(level, n))):
                tile = ws.file(".png")
                args = ["convert", back, "-crop", "%dx%d+%d+%d" % (SIZE + POS), "+repage",
                        "(", os.path.join(data, piece_file(level, n)), "-transparent", util.KEY_HEX, ")",
                        "-composite"]
                nxt = os.path.exists(os.path.join(data, piece_file(level, n + 1)))
                if not nxt:
                    design = DESIGNS[level]()
                    ex, ey = eyes_pos(design)
                    args += ["(", os.path.join(data, eyes_file(level)), "-crop", "%dx%d+%d+0" % (EYE_SIZE[0], EYE_SIZE[1], EYE_SIZE[0] * 5),
                             "+repage", "-transparent", util.KEY_HEX, ")", "-geometry", "+%d+%d" % (ex - POS[0], ey - POS[1]), "-composite"]
                util.run(args + ["PNG24:" + tile])
                tiles.append(tile)
                n += 1
            row = ws.file(".png")
            util.run(["convert"] + tiles + ["+append", row])
            rows.append(row)
        util.run(["convert"] + rows + ["-background", "#101010", "-gravity", "west", "-append", dest])
    finally:
        ws.close()


if __name__ == "__main__":
    sheet(sys.argv[1], sys.argv[2])
