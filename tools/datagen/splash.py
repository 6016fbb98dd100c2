"""The splash configuration "cfg/splash.cfg": the splash picture, the start-up switches and the three
software cursors (arrow, hand and wait), each a strip of 32 x 32 frames with its own alpha."""

import math

from . import art, boards, gems, hud, util
from .art import GOLD, GOLD_DARK, GOLD_LIGHT

CURSOR = 32
# (file, frames, hot spot, pause after each pass in ms)
CURSORS = {
    "arrowcursor": ("images/cursorarrow.png", 4, (2, 1), 2400),
    "handcursor": ("images/cursorhand.png", 1, (11, 1), 1000),
    "waitcursor": ("images/cursorwait.png", 8, (16, 16), 0),
}
SPLASH_PICTURE = "images/splash.jpg"
DEFAULT_FONT = "fonts/arial.ttf"


def _arrow_path():
    return "M2,1 L2,25 L8,19.5 L12.5,29 L17,27 L12.6,17.8 L20.5,17.4 Z"


def arrow_strip():
    """The pointer; a glint runs down it once every pass."""
    frames = []
    d = _arrow_path()
    for f in range(4):
        pid = "ar%d" % f
        defs = (art.gradient(pid, [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)])
                + gems.shadow_filter(pid + "s", blur=1.0, opacity=0.5)
                + '<clipPath id="%sc"><path d="%s"/></clipPath>' % (pid, d))
        body = ('<path d="%s" fill="#000000" transform="translate(1.5,2)" filter="url(#%ss)"/>' % (d, pid)
                + '<path d="%s" fill="url(#%s)" stroke="#2a1600" stroke-width="1.6" stroke-linejoin="round"/>' % (d, pid)
                + '<path d="M4,5 L4,19" stroke="#ffffff" stroke-opacity="0.6" stroke-width="1.2" stroke-linecap="round"/>')
        if f > 0:
            y = 4 + 8 * f
            body += ('<g clip-path="url(#%sc)"><rect x="-4" y="%d" width="30" height="5" fill="#ffffff" fill-opacity="0.7" '
                     'transform="rotate(-30 12 %d)"/></g>' % (pid, y, y))
        frames.append((defs, body))
    return art.strip(frames, CURSOR, CURSOR)


def hand_strip():
    """A gloved hand pointing up with its index finger; the fingertip is the hot spot."""
    defs = (art.gradient("hd", [(0, "#fff6e0"), (0.6, "#f0d8a8"), (1, "#c89a5a")])
            + gems.shadow_filter("hds", blur=1.0, opacity=0.5))
    hand = ("M9,3 Q9,0.5 11.2,0.5 Q13.4,0.5 13.4,3 L13.4,13 Q14,11 16,11.2 Q18,11.4 18,13.6 Q18.6,12 20.6,12.2 "
            "Q22.6,12.5 22.6,15 Q23.4,13.8 25,14.2 Q27,14.8 27,17.2 L27,23 Q27,29 21,30.5 L14,30.5 Q10.5,30.5 8.5,27 "
            "L3.6,19.5 Q2.6,17.6 4.2,16.6 Q6,15.6 7.6,17.4 L9,19 Z")
    body = ('<path d="%s" fill="#000000" transform="translate(1.5,2)" filter="url(#hds)"/>' % hand
            + '<path d="%s" fill="url(#hd)" stroke="#3a2410" stroke-width="1.4" stroke-linejoin="round"/>' % hand
            + '<path d="M13.4,13 L13.4,18 M18,13.6 L18,18.5 M22.6,15 L22.6,19" stroke="#3a2410" stroke-width="1" stroke-linecap="round"/>'
            + '<path d="M10.4,3.5 L10.4,12" stroke="#ffffff" stroke-opacity="0.7" stroke-width="1" stroke-linecap="round"/>'
            + '<path d="M10,26.5 L25.5,26.5" stroke="%s" stroke-width="2.2"/>' % GOLD)
    return art.strip([(defs, body)], CURSOR, CURSOR)


def wait_strip():
    """Eight gems of the board's colours circling; the lit one moves on by one each frame."""
    frames = []
    colours = [gems.PALETTE[k] for k in (1, 6, 4, 3, 8, 2, 5, 7)]
    for f in range(8):
        parts = ['<circle cx="16" cy="16" r="14.5" fill="#000000" fill-opacity="0.35"/>',
                 '<circle cx="16" cy="16" r="13.6" fill="none" stroke="%s" stroke-width="1.4" stroke-opacity="0.8"/>' % GOLD]
        for i, (dark, mid, light) in enumerate(colours):
            a = math.radians(-90 + 45 * i)
            x, y = 16 + 9.6 * math.cos(a), 16 + 9.6 * math.sin(a)
            age = (f - i) % 8
            r = 3.9 if age == 0 else 3.3 - 0.2 * age
            fill = light if age == 0 else mid
            op = 1.0 if age < 3 else 0.55
            parts.append('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s" fill-opacity="%.2f" stroke="%s" stroke-width="0.8"/>'
                         % (x, y, r, fill, op, dark))
        parts.append(gems.sparkle(16, 16, 4.4, GOLD_LIGHT, 0.95, 22.5 * f))
        frames.append(("", "".join(parts)))
    return art.strip(frames, CURSOR, CURSOR)


def splash_svg():
    defs, body = boards.scenery(1)
    lw, lh, ldefs, lbody = hud.logo_svg()
    scale = 2.0
    body += ('<g transform="translate(%.1f,%.1f) scale(%.1f)">%s</g>' % ((800 - lw * scale) / 2, 200, scale, lbody)
             + art.title(400, 420, "A gem quest in five lands", 26, GOLD_LIGHT, shadow=0.6))
    return 800, 600, defs + ldefs, body


def lines():
    out = ["", "[background]",
           "img=%s" % SPLASH_PICTURE,
           "fadetime=500",
           "music=0",
           "nomenu=0",
           "defaultfont=%s" % DEFAULT_FONT,
           "cursorsuseperpixelalpha=1",
           "cusrorshadow=3,3"]
    for section, (name, frames, hot, delay) in CURSORS.items():
        out += ["", "[%s]" % section, "img=%s" % name, "frames=%d" % frames, "hotspot=%d,%d" % hot, "loopdelay=%d" % delay]
    return out


def build_images(ws, out):
    path = lambda name: "%s/%s" % (out, name)
    doc = lambda spec: util.svg_doc(spec[0], spec[1], spec[3], spec[2])
    util.write_png_alpha(ws, doc(arrow_strip()), path(CURSORS["arrowcursor"][0]))
    util.write_png_alpha(ws, doc(hand_strip()), path(CURSORS["handcursor"][0]))
    util.write_png_alpha(ws, doc(wait_strip()), path(CURSORS["waitcursor"][0]))
    util.write_jpeg(ws, doc(splash_svg()), path(SPLASH_PICTURE), quality=88)
