"""Level backgrounds (800 x 600) and the round pictures: the board's panel with a slot for each cell,
cut from the level's background so that it sits seamlessly where the round stamps it."""

import math
import random

from . import hud
from .layout import CELL
from .shade import mix

THEMES = {
    1: dict(sky=("#0d3a5c", "#2a7a9a", "#f0b080"), glow="#ffe2a8", glow_at=(640, 90), bokeh="#bfefff",
            land="#082a40", panel=("#2a5670", "#16344a", "#7fb8d0"), slot=("#0a1c2a", "#173246")),
    2: dict(sky=("#0a2a14", "#1e5a2a", "#8ab050"), glow="#e8ffb0", glow_at=(150, 70), bokeh="#c8ff9a",
            land="#06200e", panel=("#3a5a2a", "#1e3416", "#9ac070"), slot=("#0a180a", "#163016")),
    3: dict(sky=("#2a0606", "#6a1a0a", "#e0701a"), glow="#ffc060", glow_at=(520, 620), bokeh="#ffb060",
            land="#1a0404", panel=("#6a3020", "#3a160e", "#d0884a"), slot=("#1a0806", "#301410")),
    4: dict(sky=("#140a30", "#3a1a6a", "#c070b0"), glow="#ffc0f0", glow_at=(700, 120), bokeh="#e0b0ff",
            land="#0c0620", panel=("#4a3070", "#24163e", "#b090e0"), slot=("#100a1e", "#1e1436")),
    5: dict(sky=("#02061a", "#0c1a4a", "#3a3a8a"), glow="#fff0b0", glow_at=(400, 40), bokeh="#fff4c0",
            land="#02040e", panel=("#3a3a5a", "#1a1a30", "#e0c060"), slot=("#06060e", "#12122a")),
}

HUD_PANEL = (12, 12, 228, 576)


def scenery(level):
    """The level's sky, lights and skyline, without the HUD panel."""
    t = THEMES[level]
    rnd = random.Random(1000 + level)
    top, middle, bottom = t["sky"]
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.6" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            '<radialGradient id="glow" cx="%d" cy="%d" r="360" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="%s" stop-opacity="0.75"/><stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
            '<radialGradient id="bokeh"><stop offset="0" stop-color="%s" stop-opacity="0.55"/>'
            '<stop offset="0.7" stop-color="%s" stop-opacity="0.25"/><stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
            '<filter id="soft" x="-20%%" y="-20%%" width="140%%" height="140%%"><feGaussianBlur stdDeviation="6"/></filter>'
            % (top, middle, bottom, t["glow_at"][0], t["glow_at"][1], t["glow"], t["glow"], t["bokeh"], t["bokeh"], t["bokeh"]))
    parts = ['<rect width="800" height="600" fill="url(#sky)"/>', '<rect width="800" height="600" fill="url(#glow)"/>']
    for _ in range(26):
        x, y, r = rnd.uniform(0, 800), rnd.uniform(0, 520), rnd.uniform(8, 46)
        parts.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#bokeh)" opacity="%.2f"/>' % (x, y, r, rnd.uniform(0.3, 0.9)))
    if level == 5:
        for _ in range(140):
            x, y = rnd.uniform(0, 800), rnd.uniform(0, 480)
            parts.append('<circle cx="%.1f" cy="%.1f" r="%.2f" fill="#ffffff" opacity="%.2f"/>' % (x, y, rnd.uniform(0.4, 1.3), rnd.uniform(0.3, 1)))
    # a far skyline of hills, trees, halls, spires or peaks along the bottom
    pts = ["0,600"]
    x = 0.0
    while x <= 800:
        if level == 4:
            h = rnd.uniform(40, 150)
            pts += ["%.1f,%.1f" % (x, 600 - 30), "%.1f,%.1f" % (x + 9, 600 - h), "%.1f,%.1f" % (x + 18, 600 - 30)]
            x += rnd.uniform(26, 60)
        else:
            pts.append("%.1f,%.1f" % (x, 600 - 40 - 35 * math.sin(x / 90.0 + level) - rnd.uniform(0, 20)))
            x += 20
    pts.append("800,600")
    parts.append('<polygon points="%s" fill="%s" opacity="0.9"/>' % (" ".join(pts), t["land"]))
    return defs, "".join(parts)


def _background(level):
    t = THEMES[level]
    defs, sky = scenery(level)
    parts = [sky]
    hx, hy, hw, hh = HUD_PANEL
    rim = t["panel"][2]
    parts.append('<rect x="%d" y="%d" width="%d" height="%d" rx="14" fill="#000000" fill-opacity="0.35" filter="url(#soft)"/>'
                 % (hx + 4, hy + 6, hw, hh))
    parts.append('<rect x="%d" y="%d" width="%d" height="%d" rx="14" fill="%s" fill-opacity="0.55" stroke="%s" stroke-width="2" stroke-opacity="0.7"/>'
                 % (hx, hy, hw, hh, t["panel"][1], rim))
    parts.append('<rect x="%d" y="%d" width="%d" height="%d" rx="11" fill="none" stroke="#ffffff" stroke-width="1" stroke-opacity="0.15"/>'
                 % (hx + 5, hy + 5, hw - 10, hh - 10))
    parts.append(hud.hud_recesses(level))
    return defs, "".join(parts)


def background_svg(level):
    defs, body = _background(level)
    return 800, 600, defs, body


def _board_panel(level, rnd):
    """The panel under one board: the union of its cells widened by a rim, with a slot per cell."""
    t = THEMES[level]
    light, dark, rim = t["panel"]
    slot_dark, slot_light = t["slot"]
    ox, oy = rnd.origin
    cells = rnd.cells()
    defs = ('<linearGradient id="pf" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>'
            '<linearGradient id="sl" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>'
            '<filter id="ps" x="-10%%" y="-10%%" width="120%%" height="120%%"><feGaussianBlur stdDeviation="4"/></filter>'
            % (light, dark, slot_dark, slot_light))

    def union(grow, radius, attrs):
        rects = "".join('<rect x="%d" y="%d" width="%d" height="%d" rx="%d"/>'
                        % (ox + CELL * c - grow, oy - CELL * r - grow, CELL + 2 * grow, CELL + 2 * grow, radius) for c, r in cells)
        return '<g %s>%s</g>' % (attrs, rects)

    parts = [
        '<g transform="translate(3,5)">%s</g>' % union(9, 12, 'fill="#000000" fill-opacity="0.55" filter="url(#ps)"'),
        union(9, 12, 'fill="%s"' % rim),
        union(7, 10, 'fill="url(#pf)"'),
        union(3, 7, 'fill="%s" fill-opacity="0.55"' % mix(dark, "#000000", 0.4)),
    ]
    for c, r in cells:
        x, y = ox + CELL * c, oy - CELL * r
        parts.append('<rect x="%d" y="%d" width="36" height="36" rx="5" fill="url(#sl)"/>' % (x + 2, y + 2))
        parts.append('<path d="M%d,%d L%d,%d" stroke="#000000" stroke-opacity="0.45" stroke-width="2"/>' % (x + 5, y + 3, x + 35, y + 3))
        parts.append('<path d="M%d,%d L%d,%d" stroke="%s" stroke-opacity="0.35" stroke-width="1"/>' % (x + 5, y + 37.5, x + 35, y + 37.5, rim))
    return defs, "".join(parts)


def round_svg(level, rnd):
    bdefs, bbody = _background(level)
    pdefs, pbody = _board_panel(level, rnd)
    return 800, 600, bdefs + pdefs, bbody + pbody


GAME_OVER_SIZE = (480, 340)


def game_over_svg():
    """The game-over dialog's background: a framed panel with its title; the score line and the
    two buttons are drawn over it by the dialog."""
    w, h = GAME_OVER_SIZE
    defs = ('<linearGradient id="go" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2a1030"/>'
            '<stop offset="1" stop-color="#0c0612"/></linearGradient>'
            '<linearGradient id="gt" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff0b0"/>'
            '<stop offset="1" stop-color="#d08a20"/></linearGradient>'
            '<radialGradient id="gg" cx="0.5" cy="0.3" r="0.6"><stop offset="0" stop-color="#a03060" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#a03060" stop-opacity="0"/></radialGradient>')
    body = ('<rect width="%d" height="%d" fill="#0c0612"/>' % (w, h)
            + '<rect x="3" y="3" width="%d" height="%d" rx="18" fill="url(#go)" stroke="#e0b636" stroke-width="4"/>' % (w - 6, h - 6)
            + '<rect x="12" y="12" width="%d" height="%d" rx="12" fill="url(#gg)" stroke="#ffffff" stroke-opacity="0.2"/>' % (w - 24, h - 24)
            + '<text x="%d" y="86" text-anchor="middle" font-family="Play" font-weight="bold" font-size="54" fill="#000000" fill-opacity="0.6">GAME OVER</text>' % (w // 2 + 3)
            + '<text x="%d" y="83" text-anchor="middle" font-family="Play" font-weight="bold" font-size="54" fill="url(#gt)" stroke="#5a2a04" stroke-width="1.2">GAME OVER</text>' % (w // 2)
            + '<path d="M60,112 L%d,112" stroke="#e0b636" stroke-width="2" stroke-opacity="0.7"/>' % (w - 60)
            + '<rect x="50" y="148" width="%d" height="54" rx="10" fill="#000000" fill-opacity="0.35" stroke="#e0b636" stroke-opacity="0.5"/>' % (w - 100))
    return w, h, defs, body
