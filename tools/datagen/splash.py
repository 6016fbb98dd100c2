"""The splash configuration "cfg/splash.cfg": the splash picture, the start-up switches and the three
software cursors (arrow, hand and wait), each a strip of 32 x 32 frames with its own alpha; and the
splash scene "cfg/splashanim.cfg" with its art: a night and a dawn sky, the title lettering, five
large gems and a twinkle, played from key frames."""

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
    build_scene_images(ws, out)


# ---- the splash scene ----------------------------------------------------------------------------

SCENE_FILE = "cfg/splashanim.cfg"
SCENE_NIGHT = "images/splashnight.jpg"
SCENE_DAWN = "images/splashdawn.jpg"
SCENE_TITLE = "images/splashtitle.png"
SCENE_TWINKLE = "images/splashtwinkle.png"
SCENE_GEM = "images/splashgem%d.png"
SCENE_GEM_KINDS = (1, 2, 3, 4, 5)
SCENE_GEM_SIZE = 64
SCENE_TWINKLE_SIZE = 40
SCENE_TWINKLE_FRAMES = 6
SCENE_TITLE_SCALE = 2.0
SCENE_MUSIC = "music/level1.ogg"
SCENE_LAND_SOUND = "sounds/gemland.wav"
SCENE_TITLE_SOUND = "sounds/bonus.wav"
SCENE_FONT = "fonts/bnkgothm.ttf"
FRAME_MS = 100
SECONDS = 7

# The command codes the scene file stores.
SHOW, ALPHA, PRIORITY, MOVE, SCALE, ROTATE, ROTATE_TO, LOOP, FRAME, MIRROR = range(10)
MUSIC, BACKGROUND, SUBTITLE, ZOOM, SOUND = 94, 95, 96, 97, 98


def night_svg():
    """The fifth land's starry sky, darkened: the scene opens before dawn."""
    defs, body = boards.scenery(5)
    body += '<rect width="800" height="600" fill="#02040c" fill-opacity="0.35"/>'
    return 800, 600, defs, body


def dawn_svg():
    """The first land's morning, with a band of light where the title stands."""
    defs, body = boards.scenery(1)
    defs += ('<radialGradient id="dawnband" cx="400" cy="200" r="380" gradientUnits="userSpaceOnUse">'
             '<stop offset="0" stop-color="%s" stop-opacity="0.35"/><stop offset="1" stop-color="%s" stop-opacity="0"/>'
             '</radialGradient>' % (GOLD_LIGHT, GOLD_LIGHT))
    body += '<rect width="800" height="600" fill="url(#dawnband)"/>'
    return 800, 600, defs, body


def title_svg():
    """The title lettering: the logo drawn twice its size."""
    lw, lh, ldefs, lbody = hud.logo_svg()
    w, h = int(lw * SCENE_TITLE_SCALE), int(lh * SCENE_TITLE_SCALE)
    return w, h, ldefs, '<g transform="scale(%.1f)">%s</g>' % (SCENE_TITLE_SCALE, lbody)


def gem_strip(kind):
    """A board gem drawn large: at rest, then its glint pulse (frames 1 to 3)."""
    frames = [
        gems.gem_frame(kind, "sg%da" % kind),
        gems.gem_frame(kind, "sg%db" % kind, scale=1.05, glow=0.5),
        gems.gem_frame(kind, "sg%dc" % kind, scale=1.1, glow=0.9, whiten=0.12),
        gems.gem_frame(kind, "sg%dd" % kind, scale=1.05, glow=0.45),
    ]
    size = SCENE_GEM_SIZE
    defs = "".join(f[0] for f in frames)
    body = "".join('<g transform="translate(%d,0)"><svg width="%d" height="%d" viewBox="0 0 %d %d" overflow="hidden">%s</svg></g>'
                   % (size * i, size, size, gems.CELL, gems.CELL, f[1]) for i, f in enumerate(frames))
    return size * len(frames), size, defs, body


def twinkle_strip():
    """A twinkle that swells, turns and fades: frames 0 to 5."""
    c = SCENE_TWINKLE_SIZE / 2.0
    frames = []
    for f in range(SCENE_TWINKLE_FRAMES):
        r = 5 + 2.2 * f
        glow = '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" fill-opacity="%.2f"/>' % (c, c, r * 0.6, GOLD_LIGHT, 0.10 + 0.04 * f)
        body = glow + gems.sparkle(c, c, r, "#ffffff", 0.95, 9 * f) + gems.sparkle(c, c, r * 0.5, GOLD_LIGHT, 0.6, 45 + 9 * f)
        frames.append(("", body))
    return art.strip(frames, SCENE_TWINKLE_SIZE, SCENE_TWINKLE_SIZE)


def _gem_x(i):
    return 400 + (i - 2) * 96 - SCENE_GEM_SIZE // 2


TITLE_POS = (400 - int(hud.LOGO_SIZE[0] * SCENE_TITLE_SCALE) // 2, 110)
GEM_Y = 400
TWINKLES = [(150, 118), (602, 236), (360, 96)]


def scene_sprites():
    """The sprite entries in index order: (image, frames, keys beyond the image and frame count)."""
    sprites = [(SCENE_TITLE, 1, [("pos", "%d,%d" % TITLE_POS), ("pri", "4"), ("transparency", "2"), ("visible", "0"),
                                 ("scale", "0.4")])]
    # The gems carry their shadow in their own alpha channel: the stage makes none for such images.
    for i, kind in enumerate(SCENE_GEM_KINDS):
        sprites.append((SCENE_GEM % kind, 4, [("pos", "%d,%d" % (_gem_x(i), -SCENE_GEM_SIZE - 20)),
                                             ("pri", "6"), ("transparency", "2"), ("visible", "0")]))
    for x, y in TWINKLES:
        sprites.append((SCENE_TWINKLE, SCENE_TWINKLE_FRAMES, [("pos", "%d,%d" % (x, y)), ("pri", "2"), ("transparency", "2"),
                                                              ("visible", "0"), ("sequence", "0")]))
    return sprites


TITLE = 0
GEMS = [1 + i for i in range(len(SCENE_GEM_KINDS))]
TWINKLE_SPRITES = [1 + len(SCENE_GEM_KINDS) + i for i in range(len(TWINKLES))]


def timeline():
    """(frame, sprite, argument text, command): frames run every FRAME_MS from frame 1."""
    t = [(1, TITLE, "%s,2000" % SCENE_MUSIC, MUSIC)]
    # the gems drop in one after another and land with a knock
    for n, g in enumerate(GEMS):
        f = 3 + 2 * n
        t += [(f, g, "fadein,400", SHOW), (f, g, "%d,%d,700" % (_gem_x(n), GEM_Y), MOVE), (f + 7, TITLE, SCENE_LAND_SOUND, SOUND)]
    # dawn breaks as the title swells in
    t += [(20, TITLE, "fadein,700", SHOW), (20, TITLE, "1.0,800", SCALE), (20, TITLE, SCENE_TITLE_SOUND, SOUND),
          (20, TITLE, SCENE_DAWN, BACKGROUND)]
    t += [(21, g, "140,-1", LOOP) for g in GEMS]
    t += [(24, TITLE, "1.04,-16,-12", ZOOM), (26, TITLE, "A gem quest in five lands", SUBTITLE)]
    for n, s in enumerate(TWINKLE_SPRITES):
        f = 28 + 2 * n
        t += [(f, s, "show", SHOW), (f, s, "0,1,2,3,4,5,4,3,2,1", FRAME), (f, s, "%d,60" % (4 + 2 * n), ROTATE)]
    middle = GEMS[len(GEMS) // 2]
    t += [(30, middle, "360,900", ROTATE_TO),
          (32, TWINKLE_SPRITES[1], "h", MIRROR), (32, TWINKLE_SPRITES[2], "v", MIRROR),
          (34, GEMS[0], "2", FRAME), (38, GEMS[0], "90,-1", LOOP),
          (36, TITLE, "210", ALPHA), (44, TITLE, "255", ALPHA),
          (40, TWINKLE_SPRITES[0], "1", PRIORITY), (40, TITLE, "5", PRIORITY),
          (42, GEMS[1], "1.25,300", SCALE), (42, GEMS[3], "1.25,300", SCALE),
          (46, GEMS[1], "1.0,300", SCALE), (46, GEMS[3], "1.0,300", SCALE),
          (48, TITLE, "Match three and free the five lands", SUBTITLE)]
    for n, g in enumerate(GEMS):
        t += [(54 + n, g, "fadeout,800", SHOW), (54 + n, g, "%d,%d,800" % (_gem_x(n), GEM_Y + 60), MOVE)]
    t += [(58, TITLE, "fadeout,1500", MUSIC)]
    for s in TWINKLE_SPRITES:
        t += [(60, s, "0,0", ROTATE), (60, s, "-1", FRAME), (60, s, "off", MIRROR), (62, s, "hide", SHOW)]
    return t


def scene_lines():
    limit = (1000 // FRAME_MS) * SECONDS
    out = ["", "[main]", "background=%s" % SCENE_NIGHT, "seconds=%d" % SECONDS, "framemillis=%d" % FRAME_MS,
           "bgoffset=0", "bgcolor=0,0,0",
           "", "[subtitle]", "pos=0,296", "shadow=2,2", "col=255,240,176", "shadowcol=0,0,0", "justify=2", "width=800",
           "font=%s" % SCENE_FONT, "fontsize=28", "fontstyle=0"]
    sprites = scene_sprites()
    out += ["", "[animations]", "num=%d" % len(sprites)]
    for i, (img, frames, keys) in enumerate(sprites):
        out += ["anim%dimg=%s" % (i, img), "anim%dframes=%d" % (i, frames)]
        out += ["anim%d%s=%s" % (i, k, v) for k, v in keys]
    sections = {}
    for frame, sprite, text, code in timeline():
        assert 1 <= frame < limit, "frame %d never runs" % frame
        assert 0 <= sprite < len(sprites)
        keys = sections.setdefault((frame, sprite), [])
        # one command of each kind per frame and sprite, and the text is the key
        assert code not in [c for _, c in keys] and text not in [k for k, _ in keys], (frame, sprite, text)
        keys.append((text, code))
    for (frame, sprite) in sorted(sections):
        out += ["", "[frame%05d-%05d]" % (frame, sprite)]
        out += ["%s=%d" % (text, code) for text, code in sections[(frame, sprite)]]
    return out


def build_scene_images(ws, out):
    path = lambda name: "%s/%s" % (out, name)
    doc = lambda drawing: util.svg_doc(drawing[0], drawing[1], drawing[3], drawing[2])
    util.write_jpeg(ws, doc(night_svg()), path(SCENE_NIGHT), quality=86)
    util.write_jpeg(ws, doc(dawn_svg()), path(SCENE_DAWN), quality=86)
    util.write_png_alpha(ws, doc(title_svg()), path(SCENE_TITLE))
    util.write_png_alpha(ws, doc(twinkle_strip()), path(SCENE_TWINKLE))
    for kind in SCENE_GEM_KINDS:
        util.write_png_alpha(ws, doc(gem_strip(kind)), path(SCENE_GEM % kind))
