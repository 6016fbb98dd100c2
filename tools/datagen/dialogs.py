"""The stock dialog look: tiled background, button strips, check box, radio button and icons."""

from . import gems
from .shade import mix

FONT = "font-family=\"Play\" font-weight=\"bold\""

BUTTON_W, BUTTON_H = 100, 34
TOGGLE = 24
ICON = 40

# Button faces: (dark, mid, light) per button.
FACES = {
    "ok": ("#0e5a22", "#2fae4a", "#a8f0a0"),
    "yes": ("#0e5a22", "#2fae4a", "#a8f0a0"),
    "cancel": ("#6a1410", "#c8402e", "#ffb09a"),
    "no": ("#6a1410", "#c8402e", "#ffb09a"),
}


def background_tile():
    """64 x 64, seamless: a deep blue field with a faint diamond lattice meeting at the tile's edges."""
    defs = ('<linearGradient id="db" x1="0" y1="0" x2="1" y2="1">'
            '<stop offset="0" stop-color="#27336e"/><stop offset="0.5" stop-color="#1e285c"/>'
            '<stop offset="1" stop-color="#27336e"/></linearGradient>')
    body = ('<rect width="64" height="64" fill="url(#db)"/>'
            '<path d="M0,32 L32,0 L64,32 L32,64 Z" fill="none" stroke="#3a4a94" stroke-width="1.2" stroke-opacity="0.7"/>'
            '<path d="M0,0 L64,64 M64,0 L0,64" stroke="#182050" stroke-width="0.8" stroke-opacity="0.6"/>'
            '<circle cx="32" cy="32" r="2" fill="#4a5cb0" fill-opacity="0.6"/>'
            '<circle cx="0" cy="0" r="2" fill="#4a5cb0" fill-opacity="0.6"/><circle cx="64" cy="0" r="2" fill="#4a5cb0" fill-opacity="0.6"/>'
            '<circle cx="0" cy="64" r="2" fill="#4a5cb0" fill-opacity="0.6"/><circle cx="64" cy="64" r="2" fill="#4a5cb0" fill-opacity="0.6"/>')
    return 64, 64, defs, body


def _button_face(pid, label, face, state, rounded, w=BUTTON_W, h=BUTTON_H, font_size=17):
    dark, mid, light = face
    if state == 3:  # inactive: greyed
        dark, mid, light = "#3a3c44", "#7a7e88", "#b4b8c2"
    if state == 2:  # mouse over: brighter
        dark, mid, light = mix(dark, "#ffffff", 0.12), mix(mid, "#ffffff", 0.22), mix(light, "#ffffff", 0.3)
    top, bottom = (light, dark) if state != 1 else (dark, mid)
    dy = 1 if state == 1 else 0
    rx = 9 if rounded else 4
    baseline = h // 2 + 5 + (font_size - 17) // 3
    defs = ('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.5" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            % (pid, top, mid, bottom))
    text_col = "#ffffff" if state != 3 else "#d8dae0"
    body = ('<rect x="1" y="%d" width="%d" height="%d" rx="%d" fill="#000000" fill-opacity="0.45"/>' % (2 + dy, w - 2, h - 3, rx)
            + '<rect x="1" y="%d" width="%d" height="%d" rx="%d" fill="url(#%s)" stroke="#e0b636" stroke-width="1.6"/>' % (1 + dy, w - 2, h - 3, rx, pid)
            + '<rect x="4" y="%d" width="%d" height="%d" rx="%d" fill="#ffffff" fill-opacity="%.2f"/>' % (3 + dy, w - 8, (h - 3) * 12 // 31, max(2, rx - 3), 0.28 if state != 1 else 0.1)
            + '<text x="%d" y="%d" text-anchor="middle" font-size="%d" %s fill="#000000" fill-opacity="0.55">%s</text>' % (w // 2, baseline + 1 + dy, font_size, FONT, label)
            + '<text x="%d" y="%d" text-anchor="middle" font-size="%d" %s fill="%s">%s</text>' % (w // 2, baseline + dy, font_size, FONT, text_col, label))
    return defs, body


def button_strip(name, label, rounded=True):
    """Frames: 0 normal, 1 pressed, 2 mouse over, 3 inactive."""
    frames = [_button_face("b%s%d" % (name, s), label, FACES[name], s, rounded) for s in range(4)]
    defs = "".join(f[0] for f in frames)
    body = "".join('<g transform="translate(%d,0)">%s</g>' % (BUTTON_W * i, f[1]) for i, f in enumerate(frames))
    return BUTTON_W * 4, BUTTON_H, defs, body


def sized_button_strip(name, label, w, h, face, font_size=17):
    """A button of any size in the house style; frames as in button_strip."""
    frames = [_button_face("b%s%d" % (name, s), label, face, s, True, w, h, font_size) for s in range(4)]
    defs = "".join(f[0] for f in frames)
    body = "".join('<g transform="translate(%d,0)">%s</g>' % (w * i, f[1]) for i, f in enumerate(frames))
    return w * 4, h, defs, body


def jpeg_button_strip(name, label):
    """A button without transparent corners for a JPEG file: its top-left pixel is the key, so the face
    is a full rectangle whose corner colour occurs nowhere else."""
    width, height, defs, body = button_strip(name, label, rounded=False)
    frames = []
    for i in range(4):
        frames.append('<rect x="%d" y="0" width="%d" height="%d" fill="#1e285c"/>' % (BUTTON_W * i, BUTTON_W, BUTTON_H))
    return width, height, defs, "".join(frames) + body


def _toggle(pid, kind, checked, inactive):
    rim = "#e0b636" if not inactive else "#8a8c94"
    fill_top, fill_bottom = ("#f4f6ff", "#aab4d8") if not inactive else ("#a8aab2", "#70727a")
    defs = ('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (pid, fill_top, fill_bottom))
    if kind == "radio":
        body = ('<circle cx="12" cy="12.6" r="9.6" fill="#000000" fill-opacity="0.45"/>'
                '<circle cx="12" cy="12" r="9.2" fill="url(#%s)" stroke="%s" stroke-width="1.8"/>' % (pid, rim))
        if checked:
            dot = "#2a9a3e" if not inactive else "#55575e"
            body += ('<circle cx="12" cy="12" r="4.6" fill="%s" stroke="#0a3a14" stroke-width="0.8"/>'
                     '<circle cx="10.6" cy="10.4" r="1.4" fill="#ffffff" fill-opacity="0.8"/>' % dot)
    else:
        body = ('<rect x="2.6" y="3.4" width="19" height="19" rx="4" fill="#000000" fill-opacity="0.45"/>'
                '<rect x="2.5" y="2.5" width="19" height="19" rx="4" fill="url(#%s)" stroke="%s" stroke-width="1.8"/>' % (pid, rim))
        if checked:
            tick = "#2a9a3e" if not inactive else "#55575e"
            body += ('<path d="M6,12.4 L10.4,17 L18.6,6.4" fill="none" stroke="#0a3a14" stroke-width="4.2" stroke-linecap="round" stroke-linejoin="round"/>'
                     '<path d="M6,12.4 L10.4,17 L18.6,6.4" fill="none" stroke="%s" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>' % tick)
    return defs, body


def toggle_strip(kind):
    """Frames: 0 off, 1 on, 2 off and inactive, 3 on and inactive."""
    looks = [(False, False), (True, False), (False, True), (True, True)]
    frames = [_toggle("%s%d" % (kind, i), kind, c, d) for i, (c, d) in enumerate(looks)]
    defs = "".join(f[0] for f in frames)
    body = "".join('<g transform="translate(%d,0)">%s</g>' % (TOGGLE * i, f[1]) for i, f in enumerate(frames))
    return TOGGLE * 4, TOGGLE, defs, body


def icon_strip():
    """Frames: 1 information, 2 question, 3 warning (icon number n shows frame n - 1)."""
    looks = [("i", "#1c5ad8", "#8cc4ff", "circle"), ("?", "#2a9a3e", "#a8f0a0", "circle"), ("!", "#d88a10", "#ffe08a", "triangle")]
    frames = []
    for i, (glyph, dark, light, shape) in enumerate(looks):
        pid = "ic%d" % i
        defs = ('<radialGradient id="%s" cx="0.4" cy="0.3" r="0.8"><stop offset="0" stop-color="%s"/>'
                '<stop offset="1" stop-color="%s"/></radialGradient>' % (pid, light, dark))
        if shape == "circle":
            body = ('<circle cx="20.6" cy="21.4" r="17" fill="#000000" fill-opacity="0.45"/>'
                    '<circle cx="20" cy="20" r="17" fill="url(#%s)" stroke="#e0b636" stroke-width="2"/>' % pid)
            ty = 28.5
        else:
            body = ('<path d="M20.6,4.4 L38.4,36.4 L2.8,36.4 Z" fill="#000000" fill-opacity="0.45" stroke-linejoin="round"/>'
                    '<path d="M20,3 L37.6,35 L2.4,35 Z" fill="url(#%s)" stroke="#6a3a04" stroke-width="2" stroke-linejoin="round"/>' % pid)
            ty = 32.5
        if shape == "circle":
            body += '<path d="M9,14 Q12,7 20,6" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="2" stroke-linecap="round"/>'
        body += ('<text x="20.8" y="%.1f" text-anchor="middle" font-size="23" %s fill="#000000" fill-opacity="0.5">%s</text>'
                 '<text x="20" y="%.1f" text-anchor="middle" font-size="23" %s fill="#ffffff">%s</text>'
                 % (ty + 0.8, FONT, glyph, ty, FONT, glyph))
        frames.append((defs, body))
    return gems.strip(frames)
