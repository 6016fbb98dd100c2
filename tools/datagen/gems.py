"""The nine gem kinds and the curse gem: shapes, frames and strips.

Each kind has its own shape as well as its own colour, so that the board reads without colour:
1 circle, 2 square, 3 triangle, 4 diamond, 5 hexagon, 6 star, 7 heart, 8 drop, 9 pentagon, 10 skull."""

import math

from .shade import facet_light, mix, path_of, points_attr, ramp, regular_polygon, scale_pts

CELL = 40

PALETTE = {
    1: ("#6a0614", "#e3263f", "#ffb0b4"),   # ruby
    2: ("#0a2370", "#2d6ff2", "#b4dcff"),   # sapphire
    3: ("#074d1d", "#22b24a", "#b8f7b0"),   # emerald
    4: ("#7a4a00", "#f2b600", "#fff4a8"),   # topaz
    5: ("#3c0c70", "#9b42e6", "#eac4ff"),   # amethyst
    6: ("#7c2a00", "#ff7b12", "#ffd8a8"),   # amber star
    7: ("#74083f", "#f04fa5", "#ffd0ec"),   # rose heart
    8: ("#04525e", "#18bfd2", "#c4ffff"),   # aquamarine drop
    9: ("#4c5266", "#cfd5e4", "#ffffff"),   # pearl
    10: ("#08040c", "#35203f", "#8c6aa0"),  # curse
}

NAMES = {1: "circle", 2: "square", 3: "triangle", 4: "diamond", 5: "hexagon",
         6: "star", 7: "heart", 8: "drop", 9: "pentagon", 10: "skull"}


def _polygon_gem(pid, kind, outer, table_scale=0.52, table_shift=(-0.6, -0.8)):
    dark, mid, light = PALETTE[kind]
    inner = scale_pts(outer, table_scale, dx=table_shift[0], dy=table_shift[1])
    defs = ('<linearGradient id="%s-t" x1="0" y1="0" x2="1" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.55" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>'
            % (pid, mix(light, mid, 0.25), mid, mix(mid, dark, 0.35)))
    parts = []
    n = len(outer)
    for i in range(n):
        p, q = outer[i], outer[(i + 1) % n]
        b = facet_light(p, q)
        parts.append('<path d="%s" fill="%s"/>' % (path_of([p, q, inner[(i + 1) % n], inner[i]]), ramp(dark, mid, light, b)))
    for i in range(n):
        parts.append('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" stroke-width="0.6" stroke-opacity="0.55"/>'
                     % (outer[i][0], outer[i][1], inner[i][0], inner[i][1], mix(light, "#ffffff", 0.4)))
    parts.append('<path d="%s" fill="url(#%s-t)"/>' % (path_of(inner), pid))
    parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="0.7" stroke-opacity="0.8"/>'
                 % (path_of(inner), mix(light, "#ffffff", 0.5)))
    parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="1.3" stroke-linejoin="round"/>'
                 % (path_of(outer), mix(dark, "#000000", 0.25)))
    gx = min(p[0] for p in inner) * 0.55 + 20 * 0.45
    gy = min(p[1] for p in inner) * 0.55 + 20 * 0.45
    parts.append(sparkle(gx, gy, 3.6, "#ffffff", 0.9))
    return defs, "".join(parts), path_of(outer)


def _star_gem(pid, kind):
    dark, mid, light = PALETTE[kind]
    tips = regular_polygon(5, 17.2, cy=21.0)
    valleys = regular_polygon(5, 7.6, cy=21.0, start_deg=-54)
    c = (20.0, 21.0)
    parts = []
    outline = []
    for i in range(5):
        t, v_prev, v_next = tips[i], valleys[(i - 1) % 5], valleys[i]
        outline += [v_prev, t]
        for v in (v_prev, v_next):
            b = facet_light(t, v, cx=c[0], cy=c[1])
            # one half of each ray faces the light more than the other
            parts.append('<path d="%s" fill="%s"/>' % (path_of([c, t, v]), ramp(dark, mid, light, b)))
    parts.append('<circle cx="20" cy="21" r="3.2" fill="%s" fill-opacity="0.85"/>' % mix(light, "#ffffff", 0.5))
    d = path_of(outline)
    parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="1.3" stroke-linejoin="round"/>' % (d, mix(dark, "#000000", 0.25)))
    return "", "".join(parts), d


def _curved_gem(pid, kind, d, hl_d, inner_d):
    dark, mid, light = PALETTE[kind]
    defs = ('<radialGradient id="%s-b" cx="0.38" cy="0.32" r="0.75">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.45" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></radialGradient>'
            '<linearGradient id="%s-h" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0.95"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>'
            % (pid, light, mid, dark, pid))
    parts = ['<path d="%s" fill="url(#%s-b)"/>' % (d, pid)]
    if inner_d:
        parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="0.9" stroke-opacity="0.55"/>' % (inner_d, light))
    parts.append('<path d="%s" fill="url(#%s-h)"/>' % (hl_d, pid))
    parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="1.3" stroke-linejoin="round"/>' % (d, mix(dark, "#000000", 0.25)))
    return defs, "".join(parts), d


def _heart_d(s=1.0, dy=0.0):
    pts = []
    for i in range(64):
        t = 2 * math.pi * i / 64
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((20 + x * 0.98 * s, 19.5 - y * 0.98 * s + dy))
    return path_of(pts)


def _drop_d(s=1.0):
    # a teardrop standing on its round end, point up
    cx, cy, r = 20.0, 24.6, 12.4 * s
    top = (20.0, 24.6 - 22.6 * s)
    a = math.asin(r / (cy - top[1]))
    tx = r * math.cos(a)
    ty = r * math.sin(a)
    left = (cx - tx, cy - ty)
    right = (cx + tx, cy - ty)
    return ("M%.2f,%.2f Q%.2f,%.2f %.2f,%.2f A%.2f,%.2f 0 1 0 %.2f,%.2f Q%.2f,%.2f %.2f,%.2f Z"
            % (top[0], top[1], cx - r * 0.55, cy - r * 1.35, left[0], left[1], r, r, right[0], right[1],
               cx + r * 0.55, cy - r * 1.35, top[0], top[1]))


def _skull_gem(pid):
    dark, mid, light = PALETTE[10]
    defs = ('<radialGradient id="%s-o" cx="0.4" cy="0.35" r="0.7">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.6" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></radialGradient>'
            '<radialGradient id="%s-e" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#ffe060"/><stop offset="0.45" stop-color="#ff2a1a"/>'
            '<stop offset="1" stop-color="#5a0000"/></radialGradient>'
            '<linearGradient id="%s-s" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#f4ecdc"/><stop offset="1" stop-color="#a89a86"/></linearGradient>'
            % (pid, light, mid, dark, pid, pid))
    spikes = []
    for i in range(8):
        a = math.radians(-90 + 45 * i + 22.5)
        b1, b2 = a - 0.26, a + 0.26
        spikes += [(20 + 14.2 * math.cos(b1), 20 + 14.2 * math.sin(b1)),
                   (20 + 18.6 * math.cos(a), 20 + 18.6 * math.sin(a)),
                   (20 + 14.2 * math.cos(b2), 20 + 14.2 * math.sin(b2))]
    outline = path_of(spikes)
    parts = [
        '<path d="%s" fill="#4a2658" stroke="#d8487a" stroke-width="1" stroke-linejoin="round"/>' % outline,
        '<circle cx="20" cy="20" r="15" fill="url(#%s-o)" stroke="#b03a66" stroke-width="1.1"/>' % pid,
        # skull: cranium, cheeks and jaw
        '<path d="M20,8.6 C26.6,8.6 29.4,13 29.4,17.2 C29.4,20.4 27.6,22 26.4,22.8 L26.4,25.6 '
        'L13.6,25.6 L13.6,22.8 C12.4,22 10.6,20.4 10.6,17.2 C10.6,13 13.4,8.6 20,8.6 Z" fill="url(#%s-s)" '
        'stroke="#2a1a10" stroke-width="0.8"/>' % pid,
        '<path d="M15,25.2 L15,29.4 L25,29.4 L25,25.2 Z" fill="url(#%s-s)" stroke="#2a1a10" stroke-width="0.8"/>' % pid,
        '<path d="M17.5,25.4 L17.5,29.2 M20,25.4 L20,29.2 M22.5,25.4 L22.5,29.2" stroke="#2a1a10" stroke-width="0.7"/>',
        '<ellipse cx="16.2" cy="17.6" rx="2.9" ry="3.1" fill="url(#%s-e)"/>' % pid,
        '<ellipse cx="23.8" cy="17.6" rx="2.9" ry="3.1" fill="url(#%s-e)"/>' % pid,
        '<path d="M20,20.6 L18.7,23.2 L21.3,23.2 Z" fill="#3a2418"/>',
        '<path d="M13.2,12.4 C14.6,10.2 17,9.4 19,9.4" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="1.1" stroke-linecap="round"/>',
    ]
    return defs, "".join(parts), outline


def gem_parts(kind, pid):
    """(defs, body, outline path) of one gem at rest, drawn in a 40 x 40 cell."""
    if kind == 1:
        return _polygon_gem(pid, kind, regular_polygon(16, 16.0, start_deg=-90 + 11.25), table_scale=0.55)
    if kind == 2:
        return _polygon_gem(pid, kind, [(6.0, 6.0), (34.0, 6.0), (34.0, 34.0), (6.0, 34.0)], table_scale=0.56)
    if kind == 3:
        return _polygon_gem(pid, kind, regular_polygon(3, 19.0, cy=23.5), table_scale=0.48, table_shift=(-0.4, 0.8))
    if kind == 4:
        return _polygon_gem(pid, kind, [(20.0, 2.6), (35.0, 20.0), (20.0, 37.4), (5.0, 20.0)], table_scale=0.5)
    if kind == 5:
        return _polygon_gem(pid, kind, regular_polygon(6, 17.0, start_deg=-90), table_scale=0.55)
    if kind == 6:
        return _star_gem(pid, kind)
    if kind == 7:
        return _curved_gem(pid, kind, _heart_d(), _heart_highlight(), _heart_d(0.62, -0.6))
    if kind == 8:
        return _curved_gem(pid, kind, _drop_d(), _drop_highlight(), "")
    if kind == 9:
        return _polygon_gem(pid, kind, regular_polygon(5, 17.6, cy=21.0), table_scale=0.52)
    return _skull_gem(pid)


def _heart_highlight():
    return "M9.6,12.2 C10.4,8.6 14.6,7.6 17,10.6 C15,11 12.4,12.6 11.4,15.6 C10.4,15 9.4,13.6 9.6,12.2 Z"


def _drop_highlight():
    return "M17.8,9.2 C16.4,13 13.6,17 13.2,21.6 C12.8,25 14.4,27.2 15.6,27.8 C14.2,23.6 16,16.6 17.8,9.2 Z"


def shadow_filter(fid, blur=1.2, opacity=0.45):
    return ('<filter id="%s" x="-30%%" y="-30%%" width="160%%" height="160%%">'
            '<feGaussianBlur stdDeviation="%.2f"/>'
            '<feComponentTransfer><feFuncA type="linear" slope="%.2f"/></feComponentTransfer></filter>'
            % (fid, blur, opacity))


def glow_filter(fid, blur):
    return ('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%"><feGaussianBlur stdDeviation="%.2f"/></filter>'
            % (fid, blur))


def gem_frame(kind, pid, scale=1.0, glow=0.0, whiten=0.0, shadow=True, glow_color=None):
    """One gem in a 40 x 40 cell, scaled about its centre, with an optional halo and a wash toward white."""
    defs, body, outline = gem_parts(kind, pid)
    out = []
    tf = "translate(20,20) scale(%.3f) translate(-20,-20)" % scale
    if glow > 0:
        col = glow_color or PALETTE[kind][2]
        defs += glow_filter(pid + "-g", 2.6)
        out.append('<g transform="%s" filter="url(#%s-g)" opacity="%.2f"><path d="%s" fill="%s" stroke="%s" stroke-width="4"/></g>'
                   % (tf, pid, glow, outline, col, col))
    if shadow:
        defs += shadow_filter(pid + "-sh")
        out.append('<g transform="translate(1.2,1.8) %s" filter="url(#%s-sh)"><path d="%s" fill="#000000"/></g>' % (tf, pid, outline))
    out.append('<g transform="%s">%s' % (tf, body))
    if whiten > 0:
        out.append('<path d="%s" fill="#ffffff" fill-opacity="%.2f"/>' % (outline, whiten))
    out.append("</g>")
    return defs, "".join(out)


def sparkle(x, y, r, color="#ffffff", opacity=1.0, rot=0.0):
    """A four-pointed twinkle."""
    w = r * 0.22
    d = ("M%.2f,%.2f Q%.2f,%.2f %.2f,%.2f Q%.2f,%.2f %.2f,%.2f Q%.2f,%.2f %.2f,%.2f Q%.2f,%.2f %.2f,%.2f Z"
         % (x, y - r, x + w, y - w, x + r, y, x + w, y + w, x, y + r, x - w, y + w, x - r, y, x - w, y - w, x, y - r))
    return ('<path d="%s" fill="%s" fill-opacity="%.2f" transform="rotate(%.1f %.2f %.2f)"/>'
            % (d, color, opacity, rot, x, y))


def strip(frames):
    """Lays (defs, body) frames side by side in one row of 40 x 40 cells."""
    defs = "".join(f[0] for f in frames)
    body = "".join('<g transform="translate(%d,0)"><svg width="40" height="40" viewBox="0 0 40 40" overflow="hidden">%s</svg></g>'
                   % (CELL * i, f[1]) for i, f in enumerate(frames))
    return CELL * len(frames), CELL, defs, body


def rest_strip(kind):
    """Frame 0 at rest, frames 1 to 3 the hint pulse (played 1, 2, 3, 0)."""
    return strip([
        gem_frame(kind, "k%da" % kind),
        gem_frame(kind, "k%db" % kind, scale=1.07, glow=0.55),
        gem_frame(kind, "k%dc" % kind, scale=1.13, glow=0.95, whiten=0.12),
        gem_frame(kind, "k%dd" % kind, scale=1.06, glow=0.45),
    ])


def match_strip(kind):
    """The removal after a match, one frame every 75 ms: flash, shrink into a burst, sparks, last twinkles."""
    light = PALETTE[kind][2]
    d0, b0 = gem_frame(kind, "m%da" % kind, scale=1.1, glow=1.0, whiten=0.35, glow_color="#ffffff")
    d1, b1 = gem_frame(kind, "m%db" % kind, scale=0.78, glow=1.0, whiten=0.6, glow_color=light)
    b1 += "".join(sparkle(20 + 13 * math.cos(math.radians(a)), 20 + 13 * math.sin(math.radians(a)), 4.2, light)
                  for a in (-45, 45, 135, 225))
    d2, b2 = gem_frame(kind, "m%dc" % kind, scale=0.42, glow=0.9, whiten=0.85, shadow=False, glow_color="#ffffff")
    b2 = ('<circle cx="20" cy="20" r="12.5" fill="none" stroke="%s" stroke-width="2.2" stroke-opacity="0.8"/>' % light) + b2
    b2 += "".join(sparkle(20 + 16 * math.cos(math.radians(a)), 20 + 16 * math.sin(math.radians(a)), 3.4, "#ffffff", 0.95, 20)
                  for a in (0, 72, 144, 216, 288))
    b3 = ('<circle cx="20" cy="20" r="17" fill="none" stroke="%s" stroke-width="1.2" stroke-opacity="0.35"/>' % light)
    b3 += "".join(sparkle(20 + 17 * math.cos(math.radians(a)), 20 + 17 * math.sin(math.radians(a)), 2.8, mix(light, "#ffffff", 0.4), 0.95)
                  for a in (30, 102, 174, 246, 318))
    return strip([(d0, b0), (d1, b1), (d2, b2), ("", b3)])
