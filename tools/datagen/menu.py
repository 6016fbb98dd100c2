"""The main menu "cfg/menu.cfg": a night-blue picture with the logo and a gold-rimmed panel, one start
button, the player, options, rules and quit buttons on the panel, two link buttons and the update
button, the version and welcome lines, three glints over the logo's gems and a decor gem, and the
menu's own tune. The project has no web address yet: both links are empty and show disabled."""

from . import art, boards, dialogs, gems, hud, screens, util
from .art import GOLD, GOLD_LIGHT

BACKGROUND = "images/menuback.jpg"
MUSIC = "music/menu.ogg"
TUNE = dict(root=63, mode="major", chords=[0, 4, 5, 3], bpm=92, seed=79, bright=0.75, drums=0.3)
VOLUME_SOUND = "sounds/gemclick.wav"
DISPLAY_FONT = "fonts/bnkgothm.ttf"
BODY_FONT = "fonts/arial.ttf"

LOGO_X, LOGO_Y, LOGO_SCALE = 120, 24, 2.0
PANEL = (240, 214, 320, 330)
PANEL_FILL = "#1e285c"
SCENE_MATTE = "#141c48"
LINK_FACE = ("#3a2a08", "#a07a1e", "#f0d890")
GOLD_FACE = ("#6a4a08", "#d8a82a", "#fff0b0")

# (section, label, file, x, y, w, h, face, font size, matte)
BUTTONS = [
    ("startbutton1", "Play", "images/mplay.gif", 280, 250, 240, 56, screens.CONTINUE_FACE, 26, PANEL_FILL),
    ("playerbutton", "Change Player", "images/mplayer.gif", 280, 322, 240, 40, screens.BACK_FACE, 18, PANEL_FILL),
    ("optionsbutton", "Options", "images/moptions.gif", 280, 372, 240, 40, screens.BACK_FACE, 18, PANEL_FILL),
    ("rulesbutton", "How to Play", "images/mrules.gif", 280, 422, 240, 40, screens.BACK_FACE, 18, PANEL_FILL),
    ("quitbutton", "Quit", "images/mquit.gif", 280, 482, 240, 40, screens.MENU_FACE, 18, PANEL_FILL),
    ("hostlink", "Our Website", "images/mhost.gif", 16, 556, 150, 32, LINK_FACE, 15, SCENE_MATTE),
    ("distlink", "More Games", "images/mdist.gif", 176, 556, 150, 32, LINK_FACE, 15, SCENE_MATTE),
    ("update", "Update!", "images/mupdate.gif", 644, 16, 140, 36, GOLD_FACE, 17, SCENE_MATTE),
]

GLINT = 64
GLINT_FRAMES = 8
# (file, centre, begin delay, pause between runs, matte): the two gems of the logo and a decor gem.
DECOR_GEM = (118, 470, 2.4)
GLINTS = [
    ("images/mglint.gif", (LOGO_X + 16 * LOGO_SCALE - 8, LOGO_Y + 31 * LOGO_SCALE), 0, 2600, "#2d6ff2"),
    ("images/mglint.gif", (LOGO_X + (hud.LOGO_SIZE[0] - 16) * LOGO_SCALE - 8, LOGO_Y + 31 * LOGO_SCALE), 1300, 3100,
     "#2d6ff2"),
    ("images/msparkle.gif", (DECOR_GEM[0] + 14, DECOR_GEM[1] + 12), 700, 4200, "#3a2a6a"),
]


def background_svg():
    defs, body = boards.scenery(5)
    lw, lh, ldefs, lbody = hud.logo_svg()
    defs += ldefs
    body += '<g transform="translate(%d,%d) scale(%.1f)">%s</g>' % (LOGO_X, LOGO_Y, LOGO_SCALE, lbody)
    x, y, w, h = PANEL
    pdefs, pbody = art.panel("mpanel", x, y, w, h)
    defs += pdefs
    body += '<rect x="%d" y="%d" width="%d" height="%d" rx="18" fill="#000000" fill-opacity="0.45"/>' % (x + 8, y + 10, w, h)
    body += pbody
    body += '<path d="M%d,%d L%d,%d" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % (x + 40, y + 100, x + w - 40, y + 100, GOLD)
    # a few large gems resting at the foot of the screen, left and right of the panel
    for n, (kind, gx, gy, scale) in enumerate([(5, DECOR_GEM[0], DECOR_GEM[1], DECOR_GEM[2]), (2, 40, 500, 1.6),
                                               (7, 600, 470, 2.2), (1, 690, 500, 1.7)]):
        gdefs, gbody = gems.gem_frame(kind, "mdg%d" % n, shadow=True)
        defs += gdefs
        body += '<g transform="translate(%.1f,%.1f) scale(%.2f) translate(-20,-20)">%s</g>' % (gx, gy, scale, gbody)
    body += '<rect x="0" y="548" width="800" height="52" fill="#000000" fill-opacity="0.35"/>'
    return 800, 600, defs, body


def _glint_frame(pid, size, turn, opacity):
    if size <= 0:
        return "", ""
    c = GLINT / 2.0
    defs = ('<radialGradient id="%s" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff" stop-opacity="%.2f"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>' % (pid, 0.85 * opacity, GOLD_LIGHT))
    body = ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#%s)"/>' % (c, c, size * 0.7, pid)
            + gems.sparkle(c, c, size, "#fffbe8", opacity, turn)
            + gems.sparkle(c, c, size * 0.55, "#ffffff", opacity, turn + 45))
    return defs, body


def glint_strip(name):
    """Frame 0 is empty (the rest look); the others a twinkle that flares up and fades."""
    looks = [(0, 0, 0), (6, 0, 0.7), (12, 10, 0.9), (18, 20, 1.0), (21, 30, 1.0), (16, 40, 0.85), (10, 50, 0.6), (5, 60, 0.4)]
    frames = [_glint_frame("%s%d" % (name, i), s, t, o) for i, (s, t, o) in enumerate(looks)]
    return art.strip(frames, GLINT, GLINT)


def _doc(drawing):
    w, h, defs, body = drawing
    return util.svg_doc(w, h, body, defs)


def build_images(ws, out):
    path = lambda name: "%s/%s" % (out, name)
    util.write_jpeg(ws, _doc(background_svg()), path(BACKGROUND), quality=88)
    for section, label, name, _x, _y, w, h, face, size, matte in BUTTONS:
        strip = dialogs.sized_button_strip("m" + section, label, w, h, face, size)
        util.write_keyed_gif(ws, _doc(strip), path(name), matte=matte, threshold=50)
    for name, matte in sorted({(g[0], g[4]) for g in GLINTS}):
        util.write_keyed_gif(ws, _doc(glint_strip(name[7:-4])), path(name), matte=matte, threshold=50)


def _button_lines(section):
    for sec, _label, name, x, y, _w, _h, _face, _size, _matte in BUTTONS:
        if sec == section:
            return ["img=%s" % name, "pos=%d,%d" % (x, y)]
    raise KeyError(section)


def lines():
    out = ["[background]", "img=%s" % BACKGROUND, "fadetime=400", "music=%s" % MUSIC, "volumesound=%s" % VOLUME_SOUND,
           "dropshadowdefault=7,7", "numstartbuttons=1"]
    out += ["[startbutton1]"] + _button_lines("startbutton1") + ["shadow=4,4", "pri=2", "alpha=255"]
    for section in ("playerbutton", "optionsbutton", "rulesbutton", "quitbutton"):
        out += ["[%s]" % section] + _button_lines(section) + ["shadow=4,4", "pri=2", "alpha=255"]
    for section in ("hostlink", "distlink"):
        out += ["[%s]" % section, "url="] + _button_lines(section) + ["shadow=3,3", "imgusecolorkey=1", "imgperpixel=0",
                                                                      "imgperpixelaccuracy=1"]
    out += ["[update]"] + _button_lines("update") + ["shadow=3,3", "pri=1", "alpha=255"]
    out += ["updateavailable=Update Available!", "newerversion=A newer version of Orvandel is ready.",
            "downloadnow=Would you like to download it now?", "news=News from Orvandel!",
            "clickyes=Click Yes to read all about it!"]
    out += ["[version]", "pos=590,572", "width=196", "justify=3", "col=200,210,255", "shadowcol=0,0,0", "shadow=1,1",
            "font=%s" % BODY_FONT, "fontsize=12", "fontstyle=0"]
    out += ["[welcome]", "pos=0,184", "width=800", "justify=2", "col=%s" % art.rgb_triplet("#ffe08c"),
            "shadowcol=40,24,0", "shadow=2,2", "font=%s" % DISPLAY_FONT, "fontsize=22", "fontstyle=0", "pri=5"]
    out += ["[animations]", "num=%d" % len(GLINTS)]
    for n, (name, (cx, cy), begin, pause, _matte) in enumerate(GLINTS, 1):
        out += ["anim%dimg=%s" % (n, name), "anim%dframes=%d" % (n, GLINT_FRAMES),
                "anim%dpos=%d,%d" % (n, cx - GLINT // 2, cy - GLINT // 2), "anim%dshadow=0,0" % n, "anim%dpri=3" % n,
                "anim%dloops=0" % n, "anim%dspeed=60" % n, "anim%dbegindelay=%d" % (n, begin),
                "anim%dloopdelay=%d" % (n, pause), "anim%dtransparency=1" % n, "anim%dalpha=255" % n]
    out += ["[promolink]", "url=0"]
    return out
