"""Covers over buried gems, one material per level, and the four frames of a cover breaking.

Frame 0 the whole cover over the gem, 1 the cover cracked (a cell that keeps layers rests here),
2 the pieces bursting apart, 3 the last fragments flying off with the gem uncovered."""

import math

from . import gems
from .shade import path_of

CENTRE = (20.5, 19.5)
# Ends of the four cracks on the frame's edges and the kink of each crack on its way there.
CRACK_ENDS = [((22.5, -1.0), (19.0, 9.0)), ((41.0, 22.0), (30.0, 17.5)),
              ((17.0, 41.0), (22.5, 30.0)), ((-1.0, 16.5), (10.0, 21.5))]
CORNERS = [(41.0, -1.0), (41.0, 41.0), (-1.0, 41.0), (-1.0, -1.0)]


def _pieces():
    """Four pieces between consecutive cracks, each with the direction it flies off in."""
    out = []
    for i in range(4):
        a_end, a_kink = CRACK_ENDS[i]
        b_end, b_kink = CRACK_ENDS[(i + 1) % 4]
        poly = [CENTRE, a_kink, a_end, CORNERS[i], b_end, b_kink]
        cx = sum(p[0] for p in poly) / len(poly) - 20
        cy = sum(p[1] for p in poly) / len(poly) - 20
        n = math.hypot(cx, cy) or 1
        out.append((poly, (cx / n, cy / n)))
    return out


def _cracks(color, width):
    lines = []
    for end, kink in CRACK_ENDS:
        lines.append('<polyline points="%.1f,%.1f %.1f,%.1f %.1f,%.1f" fill="none" stroke="%s" stroke-width="%.1f" '
                     'stroke-linejoin="round" stroke-linecap="round"/>'
                     % (CENTRE[0], CENTRE[1], kink[0], kink[1], end[0], end[1], color, width))
    lines.append('<polyline points="19,9 14,6.5 11,8" fill="none" stroke="%s" stroke-width="%.1f" stroke-linecap="round"/>'
                 % (color, width * 0.7))
    lines.append('<polyline points="30,17.5 33,12 36.5,11" fill="none" stroke="%s" stroke-width="%.1f" stroke-linecap="round"/>'
                 % (color, width * 0.7))
    return "".join(lines)


def _ice(pid):
    defs = ('<linearGradient id="%s-i" x1="0" y1="0" x2="1" y2="1">'
            '<stop offset="0" stop-color="#f2fdff" stop-opacity="0.78"/>'
            '<stop offset="0.5" stop-color="#bfeaff" stop-opacity="0.5"/>'
            '<stop offset="1" stop-color="#7cc6ec" stop-opacity="0.62"/></linearGradient>' % pid)
    body = ('<rect x="2.5" y="2.5" width="35" height="35" rx="6" fill="url(#%s-i)" stroke="#ffffff" stroke-width="1.5" stroke-opacity="0.95"/>'
            '<rect x="5" y="5" width="30" height="30" rx="4" fill="none" stroke="#e8fbff" stroke-width="0.8" stroke-opacity="0.8"/>'
            '<path d="M6,14 L14,6 L19,6 L6,19 Z" fill="#ffffff" fill-opacity="0.7"/>'
            '<path d="M6,23 L23,6 L25,6 L6,25 Z" fill="#ffffff" fill-opacity="0.45"/>'
            '<path d="M29,34 L34,29 L34,31.5 L31.5,34 Z" fill="#ffffff" fill-opacity="0.6"/>'
            '<circle cx="31" cy="9" r="1" fill="#ffffff"/><circle cx="9" cy="31" r="0.9" fill="#ffffff"/>' % pid)
    return defs, body, ("#ffffff", 1.3)


def _vines(pid):
    leaf = ('<path d="M0,0 C2.6,-3.2 6.4,-3 8,0 C6.4,3 2.6,3.2 0,0 Z" fill="#5cc23a" stroke="#1d4d12" stroke-width="0.7"/>'
            '<path d="M0.8,0 L7,0" stroke="#a8ec80" stroke-width="0.6"/>')
    body = ('<rect x="2" y="2" width="36" height="36" rx="5" fill="#3d8a2a" fill-opacity="0.16"/>'
            '<path d="M2,7 C13,11 17,23 38,33" fill="none" stroke="#1d4d12" stroke-width="6" stroke-linecap="round"/>'
            '<path d="M38,7 C25,11 19,25 2,33" fill="none" stroke="#1d4d12" stroke-width="6" stroke-linecap="round"/>'
            '<path d="M2,7 C13,11 17,23 38,33" fill="none" stroke="#4f9e2c" stroke-width="3.8" stroke-linecap="round"/>'
            '<path d="M38,7 C25,11 19,25 2,33" fill="none" stroke="#4f9e2c" stroke-width="3.8" stroke-linecap="round"/>'
            '<path d="M3,6.4 C13,10 17,22 37,32" fill="none" stroke="#9ade6a" stroke-width="1" stroke-linecap="round"/>'
            '<path d="M37,6.4 C25,10 19,24 3,32" fill="none" stroke="#9ade6a" stroke-width="1" stroke-linecap="round"/>'
            + "".join('<g transform="translate(%.1f,%.1f) rotate(%d)">%s</g>' % (x, y, r, leaf)
                      for x, y, r in ((9, 9.5, -60), (29, 11, 200), (12, 28, 120), (31, 29, 20), (20, 20, -30))))
    return "", body, ("#e8ffd0", 1.1)


def _stone(pid):
    defs = ('<linearGradient id="%s-s" x1="0" y1="0" x2="1" y2="1">'
            '<stop offset="0" stop-color="#c8c0b2"/><stop offset="1" stop-color="#5e574d"/></linearGradient>' % pid)
    bracket = ('<path d="M2,2 L17,2 L17,8 L8,8 L8,17 L2,17 Z" fill="url(#%s-s)" stroke="#2e2a24" stroke-width="1" stroke-linejoin="round"/>'
               '<path d="M3,3 L16,3 M3,3 L3,16" stroke="#ece6da" stroke-width="0.9" stroke-opacity="0.8"/>'
               '<circle cx="5" cy="5" r="1.4" fill="#3e3830"/><circle cx="4.6" cy="4.6" r="0.6" fill="#d8d0c2"/>' % pid)
    body = ('<rect x="2" y="2" width="36" height="36" rx="4" fill="#cfc6b4" fill-opacity="0.32"/>'
            + "".join('<g transform="rotate(%d 20 20)">%s</g>' % (a, bracket) for a in (0, 90, 180, 270))
            + '<rect x="2" y="2" width="36" height="36" rx="4" fill="none" stroke="#3a342c" stroke-width="1.2"/>')
    return defs, body, ("#2a2620", 1.3)


def _chains(pid):
    links = []
    for j, (x0, y0, x1, y1) in enumerate(((3, 3, 37, 37), (37, 3, 3, 37))):
        ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
        for i in range(7):
            t = i / 6.0
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            if i % 2 == 0:
                links.append('<ellipse cx="%.1f" cy="%.1f" rx="4.2" ry="2.4" transform="rotate(%.1f %.1f %.1f)" '
                             'fill="none" stroke="#2a2c34" stroke-width="2.8"/>' % (x, y, ang, x, y))
                links.append('<ellipse cx="%.1f" cy="%.1f" rx="4.2" ry="2.4" transform="rotate(%.1f %.1f %.1f)" '
                             'fill="none" stroke="#d4d8e2" stroke-width="1.5"/>' % (x, y, ang, x, y))
            else:
                links.append('<rect x="%.1f" y="%.1f" width="8" height="2.2" rx="1.1" transform="rotate(%.1f %.1f %.1f)" '
                             'fill="#9aa0ae" stroke="#2a2c34" stroke-width="0.9"/>' % (x - 4, y - 1.1, ang, x, y))
    body = '<rect x="2" y="2" width="36" height="36" rx="5" fill="#586070" fill-opacity="0.18"/>' + "".join(links)
    return "", body, ("#f4f6ff", 1.1)


def _crystal(pid):
    defs = ('<linearGradient id="%s-c" x1="0" y1="0" x2="1" y2="1">'
            '<stop offset="0" stop-color="#e6b8ff" stop-opacity="0.7"/>'
            '<stop offset="0.55" stop-color="#8a3ad0" stop-opacity="0.42"/>'
            '<stop offset="1" stop-color="#3a0a6a" stop-opacity="0.66"/></linearGradient>' % pid)
    body = ('<path d="M8,2.5 L32,2.5 L37.5,8 L37.5,32 L32,37.5 L8,37.5 L2.5,32 L2.5,8 Z" fill="url(#%s-c)" '
            'stroke="#f6c8ff" stroke-width="1.4"/>'
            '<path d="M8,2.5 L20,10 L32,2.5 M37.5,8 L30,20 L37.5,32 M32,37.5 L20,30 L8,37.5 M2.5,32 L10,20 L2.5,8" '
            'fill="none" stroke="#ff9cff" stroke-width="0.8" stroke-opacity="0.75"/>'
            '<path d="M7,12 L12,7 L16,7 L7,16 Z" fill="#ffffff" fill-opacity="0.55"/>' % pid)
    return defs, body, ("#ffb8ff", 1.3)


MATERIALS = {1: _ice, 2: _vines, 3: _stone, 4: _chains, 5: _crystal}
MATERIAL_NAMES = {1: "ice", 2: "vines", 3: "stone brackets", 4: "chains", 5: "dark crystal"}


def cover_frame(level, kind, frame):
    pid = "c%d-%d-%d" % (level, kind, frame)
    gdefs, gbody = gems.gem_frame(kind, pid + "g")
    cdefs, cbody, (crack_col, crack_w) = MATERIALS[level](pid)
    defs = gdefs + cdefs
    if frame == 0:
        return defs, gbody + cbody
    if frame == 1:
        return defs, gbody + cbody + _cracks(crack_col, crack_w)
    out = [gbody]
    for i, (poly, (dx, dy)) in enumerate(_pieces()):
        cid = "%s-p%d" % (pid, i)
        defs += '<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, path_of(poly))
        if frame == 2:
            dist, rot, sc, op = 4.5, (12 if i % 2 else -12), 1.0, 0.8
        else:
            dist, rot, sc, op = 13.0, (35 if i % 2 else -35), 0.5, 0.55
        pcx = sum(p[0] for p in poly) / len(poly)
        pcy = sum(p[1] for p in poly) / len(poly)
        out.append('<g opacity="%.2f" transform="translate(%.2f,%.2f) rotate(%d %.2f %.2f) translate(%.2f,%.2f) scale(%.2f) translate(%.2f,%.2f)">'
                   '<g clip-path="url(#%s)">%s%s</g></g>'
                   % (op, dx * dist, dy * dist, rot, pcx, pcy, pcx, pcy, sc, -pcx, -pcy, cid, cbody, _cracks(crack_col, crack_w)))
    return defs, "".join(out)


def cover_strip(level, kind):
    return gems.strip([cover_frame(level, kind, f) for f in range(4)])
