"""The in-game menu "cfg/menudialog.cfg": a gold-rimmed panel in three pieces (top with the title,
a middle piece the menu repeats as often as its column needs, bottom), one button strip per entry
and a glint that flashes over the title as the menu opens."""

from . import art, dialogs, screens, util
from .art import GOLD, GOLD_LIGHT

W = 240
TOP_H, MID_H, BOTTOM_H = 96, 20, 40
RIM = 4
RADIUS = 18
FILL = "#1e285c"
EDGE = "#151d48"
BUTTON_W, BUTTON_H = 180, 36
GLINT = 48
GLINT_FRAMES = 8
MATTE = "#0c1020"

TOP = "images/gmenutop.gif"
MIDDLE = "images/gmenumid.gif"
BOTTOM = "images/gmenubottom.gif"
GLINT_FILE = "images/gmenuglint.gif"
SOUND = ("AU_MENUOPEN", "sounds/popuphint.wav")

# (id, label, face, file); Esc answers as "Resume". Entry 8 is only in the variant of the menu
# that shows every entry: the round leaves it out.
ENTRIES = [
    (1, "Main Menu", screens.MENU_FACE, "images/gmenumain.gif"),
    (2, "Options", screens.BACK_FACE, "images/gmenuoptions.gif"),
    (3, "Rules", screens.BACK_FACE, "images/gmenurules.gif"),
    (4, "High Scores", screens.BACK_FACE, "images/gmenuscores.gif"),
    (5, "Replay a Board", screens.BACK_FACE, "images/gmenureplay.gif"),
    (6, "Restart Board", screens.BACK_FACE, "images/gmenurestart.gif"),
    (7, "Resume", screens.CONTINUE_FACE, "images/gmenuresume.gif"),
    (8, "Quit Game", screens.MENU_FACE, "images/gmenuquit.gif"),
]
ESC_ID = 7

BACKGROUND = [
    ("maxbuttons", str(len(ENTRIES))),
    ("imgtop", TOP),
    ("imgmid", MIDDLE),
    ("imgbottom", BOTTOM),
    ("pos", "%d,560" % ((800 - W) // 2)),
    ("shadow", "8,8"),
    ("fadetime", "300"),
    ("priority", "1"),
    ("dimalpha", "120"),
    ("xoffset", "0"),
    ("orientation", "1"),
    ("buttonspacetop", "84"),
    ("buttonspacebetween", "8"),
    ("buttonspacebottom", "18"),
]

OPEN_ANIM = [
    ("img", GLINT_FILE),
    ("pos", "%d,2" % (W // 2 + 18)),
    ("frames", str(GLINT_FRAMES)),
    ("speed", "50"),
    ("sound", SOUND[0]),
    ("loops", "1"),
]


def _panel(pid, y, h):
    """The panel as one tall rounded frame placed at y: each piece shows the slice [0, its height).
    The outermost columns stay clear, so every piece keys on its own top-left pixel."""
    x0 = 1 + RIM / 2.0
    defs = art.gradient(pid + "-f", [(0, EDGE), (0.18, FILL), (0.82, FILL), (1, EDGE)], vertical=False)
    body = ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%d" fill="url(#%s-f)" stroke="%s" stroke-width="%d"/>'
            % (x0, y + x0, W - 2 - RIM, h - 2 - RIM, RADIUS, pid, GOLD, RIM)
            + '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%d" fill="none" stroke="#ffffff" stroke-opacity="0.18"/>'
            % (1 + RIM + 4.5, y + 1 + RIM + 4.5, W - 2 - 2 * RIM - 9, h - 2 - 2 * RIM - 9, RADIUS - 6))
    return defs, body


def top_piece():
    defs, body = _panel("mt", 0, TOP_H + 200)
    defs += ('<radialGradient id="mt-g" cx="0.5" cy="0.1" r="0.8"><stop offset="0" stop-color="#6a8aff" stop-opacity="0.35"/>'
             '<stop offset="1" stop-color="#6a8aff" stop-opacity="0"/></radialGradient>')
    body += ('<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="url(#mt-g)"/>' % (RIM, RIM, W - 2 * RIM, TOP_H, RADIUS - 2)
             + art.title(W / 2, 54, "Menu", 34, GOLD, stroke="#3a2404", stroke_w=1.2)
             + '<path d="M40,70 L%d,70" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % (W - 40, GOLD)
             + '<path d="M40,72 L%d,72" stroke="#000000" stroke-opacity="0.4" stroke-width="1"/>' % (W - 40)
             + '<circle cx="%d" cy="71" r="3.5" fill="%s" stroke="#3a2404" stroke-width="0.8"/>' % (W // 2, GOLD_LIGHT))
    return W, TOP_H, defs, body


def middle_piece():
    """Uniform from top to bottom, so that repeated pieces meet without a seam."""
    defs, body = _panel("mm", -100, MID_H + 200)
    return W, MID_H, defs, body


def bottom_piece():
    defs, body = _panel("mb", BOTTOM_H - 200, 200)
    return W, BOTTOM_H, defs, body


def _glint_frame(pid, size, turn, opacity):
    if size <= 0:
        return "", ""
    c = GLINT / 2.0
    s = size
    star = "M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" % (
        c, c - s, c + s * 0.18, c - s * 0.18, c + s, c, c + s * 0.18, c + s * 0.18,
        c, c + s, c - s * 0.18, c + s * 0.18, c - s, c, c - s * 0.18, c - s * 0.18)
    defs = ('<radialGradient id="%s" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff" stop-opacity="%.2f"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (pid, 0.8 * opacity, GOLD_LIGHT))
    body = ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#%s)"/>' % (c, c, s * 0.75, pid)
            + '<path d="%s" fill="%s" fill-opacity="%.2f" stroke="%s" stroke-width="0.8" transform="rotate(%d %.1f %.1f)"/>'
            % (star, "#fffbe8", opacity, GOLD, turn, c, c))
    return defs, body


def glint_strip():
    """Frame 0 is empty (the rest look); 1 to 7 a star that flares up and fades."""
    looks = [(0, 0, 0), (6, 0, 0.7), (12, 8, 0.9), (19, 16, 1.0), (22, 24, 1.0), (17, 32, 0.85), (11, 40, 0.6), (5, 48, 0.4)]
    frames = [_glint_frame("mg%d" % i, s, t, o) for i, (s, t, o) in enumerate(looks)]
    return art.strip(frames, GLINT, GLINT)


def _doc(spec):
    w, h, defs, body = spec
    return util.svg_doc(w, h, body, defs)


def build_images(ws, out):
    path = lambda name: "%s/%s" % (out, name)
    util.write_keyed_gif(ws, _doc(top_piece()), path(TOP), matte=MATTE, threshold=50)
    util.write_keyed_gif(ws, _doc(middle_piece()), path(MIDDLE), matte=MATTE, threshold=50)
    util.write_keyed_gif(ws, _doc(bottom_piece()), path(BOTTOM), matte=MATTE, threshold=50)
    util.write_keyed_gif(ws, _doc(glint_strip()), path(GLINT_FILE), matte=FILL, threshold=50)
    for ident, label, face, name in ENTRIES:
        strip = dialogs.sized_button_strip("gm%d" % ident, label, BUTTON_W, BUTTON_H, face, 17)
        util.write_keyed_gif(ws, _doc(strip), path(name), matte=FILL, threshold=50)


def lines():
    out = ["[background]"] + ["%s=%s" % kv for kv in BACKGROUND]
    out += ["[openanim]"] + ["%s=%s" % kv for kv in OPEN_ANIM]
    out.append("[buttons]")
    for n, (ident, _label, _face, name) in enumerate(ENTRIES, 1):
        out += ["button%dimg=%s" % (n, name), "button%did=%d" % (n, ident), "button%desc=%d" % (n, 1 if ident == ESC_ID else 0)]
    out += ["[sounds]", "%s=%s" % SOUND]
    return out
