"""Colour and geometry helpers for the hand-built SVG shapes."""

import math

LIGHT_DIR = (-0.55, -0.83)  # light comes from the top left


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    a, b = hex_rgb(a), hex_rgb(b)
    return rgb_hex(tuple(a[i] + (b[i] - a[i]) * t for i in range(3)))


def ramp(dark, mid, light, t):
    """t in 0..1 from the dark shade through the middle one to the light one."""
    t = max(0.0, min(1.0, t))
    if t < 0.5:
        return mix(dark, mid, t * 2)
    return mix(mid, light, (t - 0.5) * 2)


def regular_polygon(n, r, cx=20.0, cy=20.0, start_deg=-90.0):
    pts = []
    for i in range(n):
        a = math.radians(start_deg + 360.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def points_attr(pts):
    return " ".join("%.2f,%.2f" % p for p in pts)


def path_of(pts):
    return "M" + " L".join("%.2f,%.2f" % p for p in pts) + " Z"


def scale_pts(pts, s, cx=20.0, cy=20.0, dx=0.0, dy=0.0):
    return [(cx + (x - cx) * s + dx, cy + (y - cy) * s + dy) for (x, y) in pts]


def facet_light(p, q, cx=20.0, cy=20.0):
    """Brightness 0..1 of the bevel facet on the outer edge p-q: facets facing the light are bright."""
    mx, my = (p[0] + q[0]) / 2 - cx, (p[1] + q[1]) / 2 - cy
    ln = math.hypot(mx, my) or 1.0
    d = (mx / ln) * LIGHT_DIR[0] + (my / ln) * LIGHT_DIR[1]
    return 0.5 + 0.45 * d
