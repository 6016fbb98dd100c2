"""The round screen around the board: the frame and the logo, the HUD column on the left (level
caption, time gauge, score, lives, menu button), the big banner words and the bonus counter.

Screen plan (800 x 600): the HUD panel of the level backgrounds covers x 12..240; the boards and
their pictures stand inside x 286..754, y 92..520 (layout.py); the frame runs round that area
and the logo sits on the frame's top rail."""

from . import art, boards, dialogs, gems, util
from .art import GOLD, GOLD_DARK, GOLD_LIGHT, title
from .shade import mix

SCREEN = (800, 600)

# The frame round the boards: the middle line of its rail, and the four pieces it is cut into.
FRAME_RECT = (268, 72, 508, 468)
FRAME_RAIL = 12
FRAME_PIECES = {
    "top": (256, 56, 532, 34),
    "bottom": (256, 522, 532, 34),
    "left": (256, 90, 28, 432),
    "right": (760, 90, 28, 432),
}
LOGO_POS = (380, 4)
LOGO_SIZE = (280, 76)

# HUD column.
LEVEL_LABEL_POS = (30, 30)
TIMER_POS = (22, 150)
TIMER_SIZE = (208, 64)
TIMER_TICKS = 144
TIMER_BAR_OFFSET = (56, 24)
TONGUE_SIZE = (TIMER_TICKS, 16)
EYE_SIZE = (14, 10)
EYE_IN_HEAD = (22, 16)
SCORE_LABEL_POS = (34, 224)
SCORE_POS = (34, 260)
SCORE_WIDTH = 184
SCORE_FONT_SIZE = 28
LIVES_POS = (36, 318)
LIVES_ICON = (44, 40)
LIVES_NUMS_POS = (86, 320)
LIVES_NUMS = (64, 36)
LIVES_FRAMES = 22
MENU_POS = (60, 540)
MENU_SIZE = (132, 38)

# The banner words stand centred over the boards; the bonus counter pops up over the top of the
# HUD, and its digits fall (213 pixels and more, by the counter's own motion) onto the score.
BANNER_SIZE = (440, 110)
BANNER_CENTRE = (520 - 220, 306 - 55)
BONUS_POS = (22, 2)
BONUS_SIZE = (208, 46)
DIGIT_SIZE = (34, 46)
BONUS_DIGITS_POS = (46, 48)
BONUS_DIGITS_STEP = (40, 0)

BANNERS = {
    1: ("No more moves", ("#ffe0c0", "#ff7a2a", "#7a1e04"), 50),
    2: ("Ready", ("#e8fbff", "#38c8ff", "#083a6a"), 76),
    3: ("Go!", ("#f0ffd0", "#4ade3a", "#0a4a08"), 88),
    5: ("Time's up!", ("#ffe0e0", "#ff3a3a", "#5a0404"), 66),
    6: ("Well done!", ("#fffbd0", "#ffc21a", "#6a3a00"), 66),
}


def level_theme(level):
    return boards.THEMES[level]


# ---- backgrounds: the recesses under the HUD members -------------------------------------------

def hud_recesses(level):
    """SVG drawn into each level background under the HUD: the gauge's groove, the score well and
    the lives well. Each recess lies under a member that fills it; the panel frames nothing else."""
    t = level_theme(level)
    rim = t["panel"][2]
    x, y = TIMER_POS
    bx, by = TIMER_BAR_OFFSET
    parts = [
        art.well(x + bx - 4, y + by - 6, TIMER_TICKS + 8, TONGUE_SIZE[1] + 12, rx=9, opacity=0.6),
        art.well(24, SCORE_LABEL_POS[1] - 6, 204, 82, rx=10, opacity=0.4),
        art.well(24, LIVES_POS[1] - 8, 204, 56, rx=10, opacity=0.4),
        '<path d="M34,%d L218,%d" stroke="%s" stroke-opacity="0.35" stroke-width="1"/>' % (SCORE_POS[1] - 1, SCORE_POS[1] - 1, rim),
    ]
    # tick marks along the groove, one every quarter of the gauge
    for i in range(5):
        gx = x + bx + TIMER_TICKS * i / 4.0
        parts.append('<path d="M%.1f,%d L%.1f,%d" stroke="%s" stroke-opacity="0.55" stroke-width="1.5"/>'
                     % (gx, y + by + TONGUE_SIZE[1] + 7, gx, y + by + TONGUE_SIZE[1] + 11, rim))
    return "".join(parts)


# ---- frame and logo ----------------------------------------------------------------------------

def frame_svg():
    """The whole frame on a transparent screen; the four overlay pieces are cut from it."""
    fx, fy, fw, fh = FRAME_RECT
    defs = (art.gradient("rail", [(0, GOLD_LIGHT), (0.45, GOLD), (1, GOLD_DARK)])
            + art.gradient("stud", [(0, "#ffd0ec"), (0.5, "#f04fa5"), (1, "#74083f")]))
    parts = [
        '<rect x="%d" y="%d" width="%d" height="%d" rx="18" fill="none" stroke="#000000" stroke-opacity="0.5" stroke-width="%d" transform="translate(2,3)"/>'
        % (fx, fy, fw, fh, FRAME_RAIL + 2),
        '<rect x="%d" y="%d" width="%d" height="%d" rx="18" fill="none" stroke="#4a2e04" stroke-width="%d"/>' % (fx, fy, fw, fh, FRAME_RAIL + 2),
        '<rect x="%d" y="%d" width="%d" height="%d" rx="18" fill="none" stroke="url(#rail)" stroke-width="%d"/>' % (fx, fy, fw, fh, FRAME_RAIL - 1),
        '<rect x="%d" y="%d" width="%d" height="%d" rx="18" fill="none" stroke="#fff6d0" stroke-opacity="0.75" stroke-width="1.2"/>'
        % (fx - 3, fy - 3, fw + 6, fh + 6),
        '<rect x="%d" y="%d" width="%d" height="%d" rx="14" fill="none" stroke="#5a3a08" stroke-opacity="0.9" stroke-width="1.4"/>'
        % (fx + 4, fy + 4, fw - 8, fh - 8),
    ]
    # rivets along the rail, then a gem stud on each corner
    for i in range(1, 8):
        for yy in (fy, fy + fh):
            parts.append(_rivet(fx + fw * i / 8.0, yy))
    for i in range(1, 7):
        for xx in (fx, fx + fw):
            parts.append(_rivet(xx, fy + fh * i / 7.0))
    for cx, cy in ((fx + 6, fy + 6), (fx + fw - 6, fy + 6), (fx + 6, fy + fh - 6), (fx + fw - 6, fy + fh - 6)):
        parts.append('<path d="M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" fill="url(#stud)" stroke="#3a0420" stroke-width="1.2"/>'
                     % (cx, cy - 11, cx + 11, cy, cx, cy + 11, cx - 11, cy))
        parts.append(gems.sparkle(cx - 3, cy - 4, 3.2, "#ffffff", 0.9))
    return SCREEN[0], SCREEN[1], defs, "".join(parts)


def _rivet(x, y):
    return ('<circle cx="%.1f" cy="%.1f" r="2.6" fill="%s" stroke="#4a2e04" stroke-width="0.8"/>'
            '<circle cx="%.1f" cy="%.1f" r="0.9" fill="#ffffff" fill-opacity="0.85"/>' % (x, y, GOLD_LIGHT, x - 0.7, y - 0.8))


def logo_svg():
    w, h = LOGO_SIZE
    defs = (art.gradient("lg", [(0, "#fffbe0"), (0.45, "#ffd040"), (1, "#c06a08")])
            + art.gradient("lp", [(0, "#2a3a7a"), (1, "#0e1430")])
            + '<filter id="lb" x="-20%" y="-40%" width="140%" height="180%"><feGaussianBlur stdDeviation="3"/></filter>'
            + art.gradient("lgem", [(0, "#b4dcff"), (0.5, "#2d6ff2"), (1, "#0a2370")]))
    cx = w / 2.0
    body = [
        '<rect x="22" y="14" width="%d" height="52" rx="26" fill="#000000" fill-opacity="0.5" filter="url(#lb)"/>' % (w - 44),
        '<rect x="24" y="12" width="%d" height="50" rx="25" fill="url(#lp)" stroke="%s" stroke-width="3"/>' % (w - 48, GOLD),
        '<rect x="30" y="17" width="%d" height="16" rx="8" fill="#ffffff" fill-opacity="0.12"/>' % (w - 60),
        title(cx, 52, "ORVANDEL", 40, "url(#lg)", stroke="#3a1a00", stroke_w=4.0, shadow=0.6),
    ]
    for gx in (16, w - 16):
        body.append('<path d="M%.1f,37 L%.1f,23 L%.1f,37 L%.1f,51 Z" fill="url(#lgem)" stroke="#06163a" stroke-width="1.4"/>'
                    % (gx - 14, gx, gx + 14, gx))
        body.append('<path d="M%.1f,37 L%.1f,30 L%.1f,37 L%.1f,44 Z" fill="#ffffff" fill-opacity="0.35"/>' % (gx - 7, gx, gx + 7, gx))
        body.append(gems.sparkle(gx - 4, 31, 4, "#ffffff", 0.95))
    return w, h, defs, "".join(body)


# ---- time gauge --------------------------------------------------------------------------------

def _stone(level):
    """Dark, middle and light stone of the level's gauge head and its tongue's glow."""
    t = level_theme(level)
    light, dark, rim = t["panel"]
    return mix(dark, "#000000", 0.3), mix(light, rim, 0.35), mix(rim, "#ffffff", 0.35), t["bokeh"]


def _gauge_frame(level, f):
    """Frame f of the gauge: 0 open, 1 half open, 2 shut. A serpent's head on the left whose forked
    tongue (drawn under this picture) runs out along the groove; the head hides the tongue's root."""
    dark, mid, light, glow = _stone(level)
    pid = "g%d%d" % (level, f)
    w, h = TIMER_SIZE
    gap = (10, 5, 0)[f]  # half height of the mouth
    my = TIMER_BAR_OFFSET[1] + TONGUE_SIZE[1] / 2.0
    defs = (art.gradient(pid + "s", [(0, light), (0.5, mid), (1, dark)])
            + '<radialGradient id="%s-m" cx="0.3" cy="0.5" r="0.8"><stop offset="0" stop-color="#5a0a14"/>'
              '<stop offset="1" stop-color="#1a0206"/></radialGradient>' % pid)
    # The mouth's edge is the gauge's zero: the tongue's tip stands one pixel out of it per unit
    # of time left, so the last unit still shows and an empty gauge shows none.
    snout = TIMER_BAR_OFFSET[0]
    parts = []
    # coil of the neck, wrapped round the left end
    parts.append('<rect x="1" y="6" width="22" height="52" rx="10" fill="url(#%ss)" stroke="%s" stroke-width="1.5"/>' % (pid, dark))
    for yy in (16, 28, 40):
        parts.append('<path d="M4,%d Q12,%d 20,%d" fill="none" stroke="%s" stroke-width="1.2" stroke-opacity="0.8"/>' % (yy, yy + 5, yy, dark))
    # upper and lower jaw, opened by gap
    upper = ("M14,%.1f C14,8 26,4 40,6 C50,7 %d,14 %d,%.1f L%d,%.1f L22,%.1f Z"
             % (my, snout - 2, snout + 2, my - gap - 1, snout - 6, my - gap, my))
    lower = ("M14,%.1f L22,%.1f L%d,%.1f L%d,%.1f C%d,52 46,58 34,58 C22,58 14,52 14,%.1f Z"
             % (my, my, snout - 6, my + gap, snout + 1, my + gap + 1, snout - 4, my))
    if gap:
        parts.append('<path d="M20,%.1f L%d,%.1f L%d,%.1f Z" fill="url(#%s-m)"/>' % (my, snout, my - gap - 1, snout, my + gap + 1, pid))
    parts.append('<path d="%s" fill="url(#%ss)" stroke="%s" stroke-width="1.6" stroke-linejoin="round"/>' % (lower, pid, dark))
    parts.append('<path d="%s" fill="url(#%ss)" stroke="%s" stroke-width="1.6" stroke-linejoin="round"/>' % (upper, pid, dark))
    # fangs on both jaws
    for tx in (snout - 14, snout - 7):
        parts.append('<path d="M%d,%.1f L%d,%.1f L%d,%.1f Z" fill="#fff8e8" stroke="%s" stroke-width="0.6"/>'
                     % (tx, my - gap, tx + 3, my - gap + 5, tx + 6, my - gap, dark))
        parts.append('<path d="M%d,%.1f L%d,%.1f L%d,%.1f Z" fill="#fff8e8" stroke="%s" stroke-width="0.6"/>'
                     % (tx + 2, my + gap, tx + 5, my + gap - 4, tx + 8, my + gap, dark))
    # scales, brow and the empty eye socket (the warning eye is drawn into it)
    ex, ey = EYE_IN_HEAD
    parts.append('<path d="M%d,%d Q%d,%d %d,%d" fill="none" stroke="%s" stroke-width="2.2" stroke-linecap="round"/>'
                 % (ex - 4, ey - 2, ex + 7, ey - 8, ex + 18, ey - 1, dark))
    parts.append('<ellipse cx="%.1f" cy="%.1f" rx="7.5" ry="5.5" fill="#0a0608" stroke="%s" stroke-width="1"/>'
                 % (ex + EYE_SIZE[0] / 2.0, ey + EYE_SIZE[1] / 2.0, light))
    parts.append('<circle cx="%d" cy="%d" r="1.3" fill="%s"/>' % (snout - 10, int(my - gap - 8), dark))
    parts.append('<path d="M18,10 C26,6 36,5 44,9" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="1.4" stroke-linecap="round"/>')
    # the groove's rails, so that the gauge reads as one piece when the tongue is short
    gx0, gx1 = snout + 2, w - 4
    for yy in (my - 12, my + 12):
        parts.append('<path d="M%d,%.1f L%d,%.1f" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (gx0, yy, gx1, yy, dark))
        parts.append('<path d="M%d,%.1f L%d,%.1f" stroke="%s" stroke-width="1.2" stroke-linecap="round"/>' % (gx0, yy - 0.6, gx1, yy - 0.6, light))
    parts.append('<circle cx="%d" cy="%.1f" r="5" fill="url(#%ss)" stroke="%s" stroke-width="1.2"/>' % (gx1 - 1, my - 12, pid, dark))
    parts.append('<circle cx="%d" cy="%.1f" r="5" fill="url(#%ss)" stroke="%s" stroke-width="1.2"/>' % (gx1 - 1, my + 12, pid, dark))
    return defs, "".join(parts)


def gauge_strip(level):
    w, h = TIMER_SIZE
    return art.strip([_gauge_frame(level, f) for f in range(3)], w, h)


def tongue_svg(level):
    """The bar: a glowing forked tongue whose tip is the gauge's end. The prongs end square, so
    that the tongue's last pixels, all that shows in the round's last seconds, still read."""
    _dark, _mid, _light, glow = _stone(level)
    w, h = TONGUE_SIZE
    core = mix(glow, "#ffffff", 0.35)
    edge = mix(glow, "#000000", 0.45)
    defs = art.gradient("tg", [(0, mix(glow, "#ffffff", 0.7)), (0.5, glow), (1, edge)])
    body = ('<path d="M3,3 L%d,3 L%d,1.5 L%d,5.5 L%d,8 L%d,10.5 L%d,14.5 L%d,13 L3,13 Q0.5,8 3,3 Z" fill="url(#tg)" stroke="%s" stroke-width="1.2" stroke-linejoin="round"/>'
            % (w - 10, w - 0.6, w - 0.6, w - 5, w - 0.6, w - 0.6, w - 10, edge)
            + '<path d="M6,6 L%d,6" stroke="%s" stroke-width="1.6" stroke-linecap="round" stroke-opacity="0.9"/>' % (w - 16, core))
    for i in range(8, w - 16, 12):
        body += '<path d="M%d,4 L%d,12" stroke="%s" stroke-opacity="0.35" stroke-width="1"/>' % (i, i - 3, edge)
    return w, h, defs, body


def eye_svg(level):
    w, h = EYE_SIZE
    defs = ('<radialGradient id="ey" cx="0.5" cy="0.5" r="0.55"><stop offset="0" stop-color="#fffbd0"/>'
            '<stop offset="0.45" stop-color="#ffd21a"/><stop offset="1" stop-color="#ff3a00"/></radialGradient>')
    body = ('<ellipse cx="7" cy="5" rx="6.6" ry="4.6" fill="url(#ey)" stroke="#5a0a00" stroke-width="0.8"/>'
            '<ellipse cx="7" cy="5" rx="1.5" ry="4.2" fill="#1a0400"/>'
            '<circle cx="4.6" cy="3.2" r="1" fill="#ffffff"/>')
    return w, h, defs, body


# ---- menu button, lives ------------------------------------------------------------------------

def menu_face(level):
    t = level_theme(level)
    light, dark, rim = t["panel"]
    return (mix(dark, "#000000", 0.2), mix(light, rim, 0.4), mix(rim, "#ffffff", 0.5))


def lives_icon_svg():
    """Frame 0 the life amulet, frame 1 the same with the endless sign of a replay."""
    frames = []
    for f in range(2):
        pid = "lv%d" % f
        d, b = gems.gem_frame(7, pid, scale=0.78)
        ring = ('<circle cx="22" cy="21" r="18.5" fill="#000000" fill-opacity="0.35"/>'
                '<circle cx="22" cy="20" r="18" fill="none" stroke="%s" stroke-width="3"/>'
                '<circle cx="22" cy="20" r="15.6" fill="none" stroke="#6a4206" stroke-width="1"/>' % GOLD)
        body = ring + '<g transform="translate(2,0)">%s</g>' % b
        if f == 1:
            body += ('<path d="M14,34 C14,30 19,30 22,34 C25,38 30,38 30,34 C30,30 25,30 22,34 C19,38 14,38 14,34 Z" '
                     'fill="none" stroke="#1a0a00" stroke-width="4"/>'
                     '<path d="M14,34 C14,30 19,30 22,34 C25,38 30,38 30,34 C30,30 25,30 22,34 C19,38 14,38 14,34 Z" '
                     'fill="none" stroke="%s" stroke-width="2.2"/>' % GOLD_LIGHT)
        frames.append((d, body))
    return art.strip(frames, LIVES_ICON[0], LIVES_ICON[1])


def lives_count_svg():
    """Frame n shows n lives."""
    w, h = LIVES_NUMS
    defs = art.gradient("ln", [(0, "#fffbe0"), (0.5, "#ffd040"), (1, "#d07a10")])
    frames = [("", title(6, 28, "\u00d7", 22, "url(#ln)", stroke="#3a1a00", stroke_w=3.0, anchor="start", shadow=0.5)
               + title(24, 29, str(n), 28, "url(#ln)", stroke="#3a1a00", stroke_w=3.5, anchor="start", shadow=0.5))
              for n in range(LIVES_FRAMES)]
    sw, sh, d2, body = art.strip(frames, w, h)
    return sw, sh, defs + d2, body


# ---- banners and the bonus counter -------------------------------------------------------------

def banner_svg(n):
    text, (light, mid, dark), size = BANNERS[n]
    w, h = BANNER_SIZE
    gid = "bn%d" % n
    defs = (art.gradient(gid, [(0, light), (0.5, mid), (1, mix(mid, dark, 0.5))])
            + '<filter id="%sb" x="-10%%" y="-30%%" width="120%%" height="160%%"><feGaussianBlur stdDeviation="5"/></filter>' % gid)
    base = h / 2.0 + size * 0.36
    body = ('<text x="%.1f" y="%.1f" text-anchor="middle" font-size="%d" %s fill="none" stroke="%s" stroke-width="10" '
            'stroke-opacity="0.6" stroke-linejoin="round" filter="url(#%sb)">%s</text>' % (w / 2.0, base, size, art.FONT, mid, gid, text.replace("'", "&#39;"))
            + title(w / 2.0, base, text, size, "url(#%s)" % gid, stroke=dark, stroke_w=7.0, shadow=0)
            + title(w / 2.0, base, text, size, "url(#%s)" % gid, stroke="#ffffff", stroke_w=1.2, shadow=0))
    return w, h, defs, body


def bonus_svg():
    """Picture 4 of the banners: the plate of the win bonus counter."""
    w, h = BONUS_SIZE
    defs = (art.gradient("bp", [(0, "#7a1e6a"), (1, "#2a0624")])
            + art.gradient("bt", [(0, "#fffbd0"), (0.5, "#ffc21a"), (1, "#b85a00")]))
    body = ('<path d="M4,10 L18,4 L%d,4 L%d,10 L%d,36 L%d,42 L18,42 L4,36 Z" fill="url(#bp)" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
            % (w - 18, w - 4, w - 4, w - 18, GOLD)
            + '<path d="M12,12 L%d,12" stroke="#ffffff" stroke-opacity="0.25" stroke-width="4" stroke-linecap="round"/>' % (w - 12)
            + title(w / 2.0, 34, "TIME BONUS", 26, "url(#bt)", stroke="#3a0a00", stroke_w=3.5, shadow=0.5))
    return w, h, defs, body


def digits_svg():
    w, h = DIGIT_SIZE
    defs = art.gradient("dg", [(0, "#fffbe0"), (0.5, "#ffd040"), (1, "#c86a08")])
    frames = [("", title(w / 2.0, 38, str(n), 42, "url(#dg)", stroke="#3a1a00", stroke_w=4.0, shadow=0)) for n in range(10)]
    sw, sh, d2, body = art.strip(frames, w, h)
    return sw, sh, defs + d2, body


# ---- file names and building -------------------------------------------------------------------

def files():
    out = {
        "logo": "images/logo.png",
        "lives": "images/lives.png",
        "livesnums": "images/livesnums.png",
        "bonus": "images/bigbonus.gif",
        "digits": "images/bignums.gif",
    }
    for piece in FRAME_PIECES:
        out["frame-" + piece] = "images/frame%s.gif" % piece
    for n in BANNERS:
        out["banner%d" % n] = "images/bigtext%d.gif" % n
    for level in range(1, 6):
        out["gauge%d" % level] = "images/gauge%d.gif" % level
        out["tongue%d" % level] = "images/tongue%d.gif" % level
        out["eye%d" % level] = "images/eye%d.gif" % level
        out["menu%d" % level] = "images/menu%d.gif" % level
    return out


def _doc(spec):
    w, h, defs, body = spec
    return util.svg_doc(w, h, body, defs)


def build(ws, out):
    f = files()
    path = lambda name: "%s/%s" % (out, name)
    frame_png = util.render_svg(ws, _doc(frame_svg()))
    for piece, crop in FRAME_PIECES.items():
        util.keyed_gif_from_png(frame_png, path(f["frame-" + piece]), matte="#1a2434", crop=crop)
    util.write_png_alpha(ws, _doc(logo_svg()), path(f["logo"]))
    util.write_png_alpha(ws, _doc(lives_icon_svg()), path(f["lives"]))
    util.write_png_alpha(ws, _doc(lives_count_svg()), path(f["livesnums"]))
    for n in BANNERS:
        util.write_keyed_gif(ws, _doc(banner_svg(n)), path(f["banner%d" % n]), matte="#1a2030", threshold=50)
    util.write_keyed_gif(ws, _doc(bonus_svg()), path(f["bonus"]), matte="#14202e", threshold=50)
    util.write_keyed_gif(ws, _doc(digits_svg()), path(f["digits"]), matte="#14202e", threshold=50)
    for level in range(1, 6):
        t = level_theme(level)
        panel_matte = mix(t["panel"][1], "#000000", 0.3)
        util.write_keyed_gif(ws, _doc(gauge_strip(level)), path(f["gauge%d" % level]), matte=panel_matte, threshold=50)
        util.write_keyed_gif(ws, _doc(tongue_svg(level)), path(f["tongue%d" % level]), matte="#0a0c14", threshold=50)
        util.write_keyed_gif(ws, _doc(eye_svg(level)), path(f["eye%d" % level]), matte="#0a0608", threshold=50)
        mw, mh = MENU_SIZE
        util.write_keyed_gif(ws, _doc(dialogs.sized_button_strip("menu%d" % level, "Menu", mw, mh, menu_face(level), 19)),
                             path(f["menu%d" % level]), matte=panel_matte, threshold=50)
