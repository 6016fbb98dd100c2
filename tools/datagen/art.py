"""Small drawing helpers shared by the screen art: lettering, plates and frame strips."""

from xml.sax.saxutils import escape

FONT = 'font-family="Play" font-weight="bold"'
BODY_FONT = 'font-family="Liberation Sans"'
GOLD = "#e0b636"
GOLD_LIGHT = "#fff0b0"
GOLD_DARK = "#8a5a10"

# One colour per rank (cycle 1 to 5): Explorer, Adventurer, Excavator, Surveyor, Researcher.
RANK_COLOURS = ["#8cd2ff", "#8ef07a", "#ffb54a", "#d79bff", "#ffe066"]
RANK_DARK = ["#1c5a8a", "#1e6a1a", "#8a4a08", "#5a2a8a", "#8a6a08"]


def rgb_triplet(hex_colour):
    h = hex_colour.lstrip("#")
    return "%d,%d,%d" % tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def title(x, y, text, size, fill, stroke=None, stroke_w=0.0, anchor="middle", shadow=0.55, dy=2, font=FONT):
    """Display lettering with a soft drop shadow and an optional outline."""
    t = escape(text)
    out = []
    if shadow:
        out.append('<text x="%.1f" y="%.1f" text-anchor="%s" font-size="%d" %s fill="#000000" fill-opacity="%.2f">%s</text>'
                   % (x + dy * 0.8, y + dy, anchor, size, font, shadow, t))
    if stroke:
        out.append('<text x="%.1f" y="%.1f" text-anchor="%s" font-size="%d" %s fill="none" stroke="%s" stroke-width="%.1f" '
                   'stroke-linejoin="round">%s</text>' % (x, y, anchor, size, font, stroke, stroke_w, t))
    out.append('<text x="%.1f" y="%.1f" text-anchor="%s" font-size="%d" %s fill="%s">%s</text>' % (x, y, anchor, size, font, fill, t))
    return "".join(out)


def lines(x, y, texts, size, fill, leading, anchor="start", font=BODY_FONT, weight=""):
    """Several lines of plain text, one baseline every leading pixels."""
    out = []
    for i, t in enumerate(texts):
        out.append('<text x="%.1f" y="%.1f" text-anchor="%s" font-size="%d" %s %s fill="%s">%s</text>'
                   % (x, y + i * leading, anchor, size, font, weight, fill, escape(t)))
    return "".join(out)


def gradient(gid, stops, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    return ('<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s">%s</linearGradient>'
            % (gid, x2, y2, "".join('<stop offset="%.2f" stop-color="%s"/>' % (o, c) for o, c in stops)))


def panel(pid, x, y, w, h, top="#2a3a7a", bottom="#121a40", rim=GOLD, rx=16, rim_w=4):
    """The house panel: a deep blue field in a gold rim with a faint inner line and a glow at the top."""
    defs = (gradient(pid + "-f", [(0, top), (1, bottom)])
            + '<radialGradient id="%s-g" cx="0.5" cy="0.15" r="0.7"><stop offset="0" stop-color="#6a8aff" stop-opacity="0.35"/>'
              '<stop offset="1" stop-color="#6a8aff" stop-opacity="0"/></radialGradient>' % pid)
    hw = rim_w / 2.0
    body = ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%d" fill="url(#%s-f)" stroke="%s" stroke-width="%d"/>'
            % (x + hw, y + hw, w - rim_w, h - rim_w, rx, pid, rim, rim_w)
            + '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%d" fill="url(#%s-g)"/>' % (x + rim_w, y + rim_w, w - 2 * rim_w, h - 2 * rim_w, rx - 2, pid)
            + '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%d" fill="none" stroke="#ffffff" stroke-opacity="0.18"/>'
              % (x + rim_w + 4, y + rim_w + 4, w - 2 * rim_w - 8, h - 2 * rim_w - 8, max(2, rx - 6)))
    return defs, body


def well(x, y, w, h, rx=8, opacity=0.45):
    """A recess cut into a panel: dark inside, lit on its lower edge."""
    return ('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%d" fill="#000000" fill-opacity="%.2f"/>'
            '<path d="M%.1f,%.1f L%.1f,%.1f" stroke="#000000" stroke-opacity="0.5" stroke-width="2"/>'
            '<path d="M%.1f,%.1f L%.1f,%.1f" stroke="#ffffff" stroke-opacity="0.22" stroke-width="1"/>'
            % (x, y, w, h, rx, opacity, x + rx, y + 1.5, x + w - rx, y + 1.5, x + rx, y + h - 0.5, x + w - rx, y + h - 0.5))


def strip(frames, w, h):
    """(defs, body) frames of w x h side by side in one row, each clipped to its own cell."""
    defs = "".join(f[0] for f in frames)
    body = "".join('<g transform="translate(%d,0)"><svg width="%d" height="%d" viewBox="0 0 %d %d" overflow="hidden">%s</svg></g>'
                   % (w * i, w, h, w, h, f[1]) for i, f in enumerate(frames))
    return w * len(frames), h, defs, body
