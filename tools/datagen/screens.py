"""The game's dialogs and screens: the end-of-round summary, the replay-any-board and high-score
dialogs (which share one background), the level and story screens, the instructions screen and the
tutorial hints, with their layout and their texts in the game configuration.

Positions inside a dialog are relative to the dialog's top-left corner. Every dialog is 560 x 440;
the three that show the skull share its place."""

import math

from . import art, boards, dialogs, gems, layout, util
from .art import GOLD, GOLD_DARK, GOLD_LIGHT, RANK_COLOURS, RANK_DARK, title
from .shade import mix

DISPLAY_FONT = "fonts/bnkgothm.ttf"
BODY_FONT = "fonts/arial.ttf"

DIALOG = (560, 440)
DIALOG_POS = ((800 - DIALOG[0]) // 2, (600 - DIALOG[1]) // 2)
BUTTON = (130, 36)
BUTTON_Y = 390
BUTTON_LEFT = (150, BUTTON_Y)
BUTTON_RIGHT = (292, BUTTON_Y)
BUTTON_FAR_RIGHT = (404, BUTTON_Y)
BUTTON_MIDDLE = (262, BUTTON_Y)
SKULL_POS = (24, 378)
SKULL_SIZE = 48
SKULL_FRAMES = 12

CONTINUE_FACE = dialogs.FACES["ok"]
BACK_FACE = ("#0e2a6a", "#2f5ad0", "#a8c8ff")
MENU_FACE = dialogs.FACES["cancel"]

RANK_NAMES = ["Explorer", "Adventurer", "Excavator", "Surveyor", "Researcher"]

# End of round.
ER_LEVEL_POS = (0, 20)
ER_SCORE_POS = (20, 78)
ER_PLATE_POS = (20, 112)
ER_PLATE = (250, 112)
ER_HISCORE_POS = (20, 138)
ER_HOLDER_POS = (20, 192)
ER_STORY_POS = (26, 238)
ER_STORY_DIM = (238, 124)
ER_MAP_POS = (282, 70)
ER_MAP = (200, 300)
ER_TRYAGAIN_POS = (296, 292)
ER_TRYAGAIN = (172, 60)
ER_RANK_POS = (496, 80)
ER_RANK_SPACE = 58
RANK_BADGE = 44
ER_MARKS_POS = (488, 72)
ER_MARKS = (60, 4 * ER_RANK_SPACE + 60)
MARKER = 16

# Replay any board (and the high scores, on the same background).
RP_RADIO_POS = (22, 76)
RP_RADIO = (150, 34)
RP_RADIO_SPACING = 44
RP_OVERLAY_POS = (190, 64)
RP_OVERLAY = (350, 310)
RP_BOARDS_POS = (282, 82)
THUMB = (168, 136)
RP_SLIDER_POS = (216, 232)
SLIDER = (300, 22)
KNOB = (22, 30)
RP_LEVEL_POS = (200, 266)
# The title and the board's three score lines are centred on 460 pixels from their x. The lines
# are centred on the panel, so the widest holder name stays inside it; the title on the dialog,
# in the band across its top.
RP_LINE_WIDTH = 460
# A dialog draws a text item's letters 5 pixels right of the item.
TEXT_ITEM_INSET = 5
RP_TITLE_POS = (DIALOG[0] // 2 - RP_LINE_WIDTH // 2 - TEXT_ITEM_INSET, 20)
RP_LINES_X = RP_OVERLAY_POS[0] + RP_OVERLAY[0] // 2 - RP_LINE_WIDTH // 2

# High scores rows.
HS_SCORES_POS5 = (34, 86)
HS_SPACING5 = 56
HS_SCORES_POS = (34, 74)
HS_SPACING = 30
HS_LEVEL_ICON = 24
HS_BOARD_LABEL = (48, 24)
HS_RANK = 24

# Hints.
BALLOON = (280, 150)
BALLOON_BODY_H = 112
BALLOON_FILL = "#fff6dc"
HINT_POS = (14, 10)
HINT_SIZE = (252, 70)
HINT_BUTTON_POS = (212, 82)
HINT_BUTTON = (56, 24)

# Full-screen pictures and their buttons.
SCREEN_BUTTON = (150, 40)
SCREEN_BUTTON_POS = (325, 532)
INSTRUCT_POS = (46, 132)
INSTRUCT_PICTURE = (360, 340)
INSTRUCT_TEXT_POS = (430, 150)

HINTS = {
    1: ["Stuck? These two glowing gems can", "swap places to line up three of a", "kind. Click one, then the other."],
    2: ["Every match turns the cells under its", "gems to gold. Turn every cell gold", "before the time runs out!"],
    3: ["Nearly there! Make a match on the", "last plain cells to turn them gold."],
    4: ["Every cell is gold: the board is won!", "The time left on the gauge is paid", "out as bonus points."],
    5: ["This gem is buried and cannot be", "moved. Line it up with two gems of", "its kind to break its cover."],
    6: ["Buried deep! Each match through", "this cell breaks one layer of its", "cover."],
    7: ["A cursed skull! Line up skulls", "yourself and their gold cells turn", "plain again. Skulls lined up by a", "falling cascade pay a bonus instead."],
    8: ["A swap has to line up three or more", "gems of a kind, or the two gems", "slide back."],
}

TEXTS = [
    ("level", "Level"),
    ("explorer", "Explorer"),
    ("adventurer", "Adventurer"),
    ("excavator", "Excavator"),
    ("surveyor", "Surveyor"),
    ("researcher", "Researcher"),
    ("points", "points"),
    ("highgame", "Best games"),
    ("first", "1st"),
    ("second", "2nd"),
    ("third", "3rd"),
    ("th", "th"),
    ("highlevel", "Board records"),
    ("yourhighest", "Your best"),
    ("highest", "Board record"),
    ("achievedby", "Held by"),
    ("score", "Score"),
    ("skip1", "Skip this board?"),
    ("skip2", "This board has beaten you a few times now."),
    ("skip3", "You may leave it and go on to the next one."),
    ("accept", "Skip to the next board?"),
    ("enterreplay", "Replay this board?"),
    ("replay1", "A replay is for practice and does not count for the game."),
    ("replay2", "You are on your last life: leaving the board"),
    ("replay3", "you are playing now may end your game."),
    ("replay4", "Leaving the board you are playing now may cost a life."),
    ("continue", "Start the replay?"),
    ("return", "Return to the main menu?"),
    ("autosave", "Your game is saved."),
    ("return1", "This is your last life: leaving the board now"),
    ("return2", "costs it and ends your game."),
    ("return3", "Leave anyway?"),
    ("return4", "The progress on this board is not kept,"),
    ("return5", "and leaving it now costs one life."),
    ("return6", "Leave anyway?"),
    ("restart", "Restart this board?"),
    ("endgame1", "End your game?"),
    ("endgame2", "This is your last life."),
    ("endgame3", "Restarting the board now ends your game."),
    ("endgame4", "Restart anyway?"),
    ("alsolose", "Restarting now costs one life."),
    ("empty", "- - -"),
    ("badboard1", "This board could not be loaded."),
    ("badboard2", "Your progress is kept. Back to the menu."),
]


def files():
    out = {
        "er-back": "images/endround.gif",
        "er-plate": "images/endroundplate.gif",
        "er-map": "images/endroundmap.gif",
        "er-tryagain": "images/tryagain.gif",
        "er-continue": "images/bcontinue.gif",
        "er-menu": "images/bmenu.gif",
        "er-arrows": "images/rankarrows.gif",
        "er-x": "images/rankx.gif",
        "er-rank": "images/ranks.gif",
        "er-path": "images/pathmarks.gif",
        "rp-back": "images/replay.gif",
        "rp-overlay": "images/replayoverlay.gif",
        "rp-play": "images/bplay.gif",
        "rp-back-button": "images/bback.gif",
        "rp-boards": "images/boardthumbs.gif",
        "rp-outline": "images/boardoutline.gif",
        "rp-skull": "images/skull.gif",
        "rp-slider": "images/slider.gif",
        "rp-knob": "images/sliderknob.gif",
        "hs-level": "images/hslevel.gif",
        "hs-levels": "images/hsboards.gif",
        "hs-ranks": "images/hsranks.gif",
        "hs-boardscores": "images/bboardscores.gif",
        "hs-bestgames": "images/bbestgames.gif",
        "hs-done": "images/bdone.gif",
        "ld-between0": "images/between0.jpg",
        "ld-betweenback": "images/betweenback.jpg",
        "ld-again": "images/bagain.gif",
        "ld-mainmenu": "images/bmainmenu.gif",
        "ld-continue": "images/bcontinuewide.gif",
        "ld-start": "images/bstart.gif",
        "ld-end": "images/bend.gif",
        "in-back": "images/instruct.jpg",
        "in-picture": "images/instructpic.gif",
        "in-button": "images/bgotit.gif",
        "hi-balloon": "images/balloon.gif",
        "hi-done": "images/bdonesmall.gif",
    }
    for r in range(1, 6):
        out["rp-radio%d" % r] = "images/brank%d.gif" % r
    for level in range(1, 6):
        out["ld-level%d" % level] = "images/between%d.jpg" % level
    for n in HINTS:
        out["hi-hint%d" % n] = "images/hint%d.gif" % n
    return out


# ---- shared pieces -----------------------------------------------------------------------------

def _doc(spec):
    w, h, defs, body = spec
    return util.svg_doc(w, h, body, defs)


def _dialog_back(pid, heading_band=True):
    """The 560 x 440 panel every game dialog stands on, on a keyed transparent corner."""
    w, h = DIALOG
    defs, body = art.panel(pid, 0, 0, w, h, rx=20, rim_w=5)
    if heading_band:
        body += ('<rect x="14" y="12" width="%d" height="44" rx="12" fill="#000000" fill-opacity="0.32"/>'
                 '<path d="M40,58 L%d,58" stroke="%s" stroke-opacity="0.6" stroke-width="1.6"/>' % (w - 28, w - 40, GOLD))
    # the skull's niche and the button ledge
    body += art.well(SKULL_POS[0] - 6, SKULL_POS[1] - 6, SKULL_SIZE + 12, SKULL_SIZE + 12, rx=12, opacity=0.35)
    body += '<path d="M90,%d L%d,%d" stroke="#000000" stroke-opacity="0.35" stroke-width="2"/>' % (BUTTON_Y - 8, w - 24, BUTTON_Y - 8)
    return defs, body


def rank_emblem(rank, size, pid, lit=True):
    """A medallion in the rank's colour with its sign: compass, peak, pick, spyglass, book."""
    s = size / 44.0
    col = RANK_COLOURS[rank - 1] if lit else "#5a5e6a"
    dark = RANK_DARK[rank - 1] if lit else "#22242a"
    defs = ('<radialGradient id="%s" cx="0.38" cy="0.32" r="0.8"><stop offset="0" stop-color="%s"/>'
            '<stop offset="0.6" stop-color="%s"/><stop offset="1" stop-color="%s"/></radialGradient>'
            % (pid, mix(col, "#ffffff", 0.6), col, dark))
    ink = mix(dark, "#000000", 0.45)
    sign = {
        1: '<path d="M22,7 L25,19 L37,22 L25,25 L22,37 L19,25 L7,22 L19,19 Z" fill="#ffffff" stroke="%s" stroke-width="1.4"/>'
           '<circle cx="22" cy="22" r="2.6" fill="%s"/>' % (ink, ink),
        2: '<path d="M8,34 L18,16 L23,24 L27,19 L36,34 Z" fill="#ffffff" stroke="%s" stroke-width="1.4" stroke-linejoin="round"/>'
           '<path d="M18,16 L18,7 L25,10 L18,12" fill="%s" stroke="%s" stroke-width="1.2"/>' % (ink, ink, ink),
        3: '<path d="M12,33 L31,14" stroke="%s" stroke-width="4.4" stroke-linecap="round"/>'
           '<path d="M12,33 L31,14" stroke="#e8c890" stroke-width="2.4" stroke-linecap="round"/>'
           '<path d="M19,8 Q31,6 37,19 Q29,13 23,12 Z" fill="#ffffff" stroke="%s" stroke-width="1.4" stroke-linejoin="round"/>' % (ink, ink),
        4: '<g transform="rotate(-35 22 22)"><rect x="6" y="18" width="20" height="8" rx="2" fill="#ffffff" stroke="%s" stroke-width="1.4"/>'
           '<rect x="25" y="16" width="13" height="12" rx="2" fill="#ffffff" stroke="%s" stroke-width="1.4"/>'
           '<path d="M14,18 L14,26" stroke="%s" stroke-width="1.2"/></g>' % (ink, ink, ink),
        5: '<path d="M22,14 Q15,10 8,12 L8,32 Q15,30 22,34 Q29,30 36,32 L36,12 Q29,10 22,14 Z" fill="#ffffff" stroke="%s" stroke-width="1.4" '
           'stroke-linejoin="round"/><path d="M22,14 L22,34" stroke="%s" stroke-width="1.2"/>'
           '<path d="M11,17 L19,18 M11,21 L19,22 M25,18 L33,17 M25,22 L33,21" stroke="%s" stroke-width="0.9"/>' % (ink, ink, ink),
    }[rank]
    body = ('<g transform="scale(%.3f)"><circle cx="22.6" cy="23.4" r="19.5" fill="#000000" fill-opacity="0.45"/>'
            '<circle cx="22" cy="22" r="19.5" fill="url(#%s)" stroke="%s" stroke-width="2.4"/>'
            '<circle cx="22" cy="22" r="16" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="1"/>%s</g>'
            % (s, pid, GOLD if lit else "#70727a", sign))
    return defs, body


def _button(name, label, face, size=BUTTON, font=18):
    return dialogs.sized_button_strip(name, label, size[0], size[1], face, font)


def skull_strip():
    """The grinning skull of the score dialogs: it rocks, its eyes flare and its jaw clatters."""
    frames = []
    n = SKULL_FRAMES
    for f in range(n):
        t = f / float(n)
        angle = 10 * math.sin(2 * math.pi * t)
        jaw = 3.2 * max(0.0, math.sin(4 * math.pi * t))
        glow = 0.5 + 0.5 * math.sin(2 * math.pi * t) ** 2
        pid = "sk%d" % f
        d, b = gems.gem_frame(10, pid, scale=1.05, glow=glow * 0.8, glow_color="#ff3050")
        body = ('<g transform="translate(4,%.2f) rotate(%.2f 20 20)">%s</g>' % (4 - jaw * 0.3, angle, b)
                + '<g transform="translate(4,%.2f) rotate(%.2f 20 20)"><path d="M15,28.6 L25,28.6 L25,%.1f L15,%.1f Z" fill="#a89a86" '
                  'stroke="#2a1a10" stroke-width="0.8"/></g>' % (4 + jaw, angle, 31 + jaw * 0.2, 31 + jaw * 0.2))
        frames.append((d, body))
    return art.strip(frames, SKULL_SIZE, SKULL_SIZE)


# ---- end of round ------------------------------------------------------------------------------

def _map_spots():
    """Where the 36 boards lie on the journey map, in board order: the trail winds down through the
    five lands, one band per level, each band's rounds spread across it."""
    w, h = ER_MAP
    spots = []
    band = (h - 24) / 5.0
    for li, count in enumerate(layout.ROUNDS_PER_LEVEL):
        y0 = 12 + band * li
        for r in range(count):
            t = (r + 0.5) / count
            x = 22 + (w - 44) * (t if li % 2 == 0 else 1 - t)
            y = y0 + band * (0.3 + 0.4 * t) + 6 * math.sin(r * 1.7 + li)
            spots.append((x, y))
    return spots


def path_positions():
    mx, my = ER_MAP_POS
    return [(int(round(mx + x - MARKER / 2.0)), int(round(my + y - MARKER / 2.0))) for x, y in _map_spots()]


def end_round_back():
    defs, body = _dialog_back("erb")
    w, h = DIALOG
    # the score well, the story well and the five rank sockets of the ladder
    body += art.well(16, 72, 258, 36, rx=10, opacity=0.35)
    body += art.well(ER_STORY_POS[0] - 6, ER_STORY_POS[1] - 6, ER_STORY_DIM[0] + 12, ER_STORY_DIM[1] + 12, rx=12, opacity=0.4)
    rx, ry = ER_RANK_POS
    body += ('<rect x="%d" y="%d" width="8" height="%d" rx="3" fill="%s" stroke="#3a2404" stroke-width="1"/>'
             % (rx + RANK_BADGE // 2 - 4, ry + 10, 4 * ER_RANK_SPACE + RANK_BADGE - 20, GOLD_DARK))
    for i in range(5):
        d, b = rank_emblem(i + 1, RANK_BADGE, "erd%d" % i, lit=False)
        defs += d
        body += '<g transform="translate(%d,%d)" opacity="0.75">%s</g>' % (rx, ry + i * ER_RANK_SPACE, b)
    return w, h, defs, body


def end_round_plate():
    """Drawn into the background: the labels of the two record lines and their wells."""
    w, h = ER_PLATE
    body = (art.well(0, 22, w, 30, rx=9, opacity=0.35) + art.well(0, 78, w, 30, rx=9, opacity=0.35)
            + title(w / 2.0, 16, "Board record", 15, GOLD_LIGHT, shadow=0.5, dy=1)
            + title(w / 2.0, 72, "Held by", 15, GOLD_LIGHT, shadow=0.5, dy=1))
    return w, h, "", body


def end_round_map():
    """The journey map: five lands from the dawn shore down to the starfall crown, with the trail."""
    w, h = ER_MAP
    defs = art.gradient("mp", [(0, "#f4e2b4"), (1, "#d8b878")])
    body = ['<rect x="2" y="2" width="%d" height="%d" rx="10" fill="url(#mp)" stroke="#6a4210" stroke-width="3"/>' % (w - 4, h - 4)]
    band = (h - 24) / 5.0
    for li in range(5):
        t = boards.THEMES[li + 1]
        body.append('<rect x="8" y="%.1f" width="%d" height="%.1f" rx="6" fill="%s" fill-opacity="0.28"/>'
                    % (12 + band * li, w - 16, band - 3, t["sky"][1]))
        body.append('<text x="%d" y="%.1f" font-size="10" %s fill="#5a3a10" fill-opacity="0.8">%d</text>'
                    % (12, 12 + band * li + 12, art.FONT, li + 1))
    spots = _map_spots()
    trail = "M" + " L".join("%.1f,%.1f" % p for p in spots)
    body.append('<path d="%s" fill="none" stroke="#7a4a14" stroke-width="2.2" stroke-dasharray="4 4" stroke-linecap="round"/>' % trail)
    for x, y in spots:
        body.append('<circle cx="%.1f" cy="%.1f" r="5" fill="#7a4a14" fill-opacity="0.45"/>' % (x, y))
    return w, h, defs, "".join(body)


def try_again():
    w, h = ER_TRYAGAIN
    body = ('<g transform="rotate(-8 %d %d)"><rect x="10" y="12" width="%d" height="36" rx="6" fill="#ffffff" fill-opacity="0.12" '
            'stroke="#d8302a" stroke-width="3.5"/>' % (w // 2, h // 2, w - 20)
            + title(w / 2.0, 40, "TRY AGAIN", 24, "#ff4a3a", stroke="#5a0404", stroke_w=2.4, shadow=0.4) + "</g>")
    return w, h, "", body


def rank_badges(size, prefix):
    frames = [rank_emblem(r, size, "%s%d" % (prefix, r)) for r in range(1, 6)]
    return art.strip(frames, size, size)


def _rung_centre(k):
    """Centre of rung k (0 = the first rank) in a frame of the ladder's marks."""
    ox = ER_RANK_POS[0] - ER_MARKS_POS[0] + RANK_BADGE / 2.0
    oy = ER_RANK_POS[1] - ER_MARKS_POS[1] + RANK_BADGE / 2.0 + k * ER_RANK_SPACE
    return ox, oy


def rank_arrows():
    """Frame k rings rung k, the rank the player goes on to, with a chevron down from the one above."""
    w, h = ER_MARKS
    frames = []
    for k in range(5):
        cx, cy = _rung_centre(k)
        body = ('<circle cx="%.1f" cy="%.1f" r="25" fill="none" stroke="#000000" stroke-opacity="0.5" stroke-width="6"/>'
                '<circle cx="%.1f" cy="%.1f" r="25" fill="none" stroke="#7affb0" stroke-width="3.5"/>' % (cx, cy, cx, cy))
        ty = cy - 34
        body += ('<path d="M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" fill="#7affb0" '
                 'stroke="#0a3a1a" stroke-width="1.4" stroke-linejoin="round"/>'
                 % (cx - 6, ty - 12, cx + 6, ty - 12, cx + 6, ty - 4, cx + 12, ty - 4, cx, ty + 6, cx - 12, ty - 4, cx - 6, ty - 4))
        frames.append(("", body))
    return art.strip(frames, w, h)


def rank_crosses():
    """Frame k crosses out rung k, the rank the player leaves on the last board."""
    w, h = ER_MARKS
    frames = []
    for k in range(5):
        cx, cy = _rung_centre(k)
        d = "M%.1f,%.1f L%.1f,%.1f M%.1f,%.1f L%.1f,%.1f" % (cx - 16, cy - 16, cx + 16, cy + 16, cx + 16, cy - 16, cx - 16, cy + 16)
        body = ('<path d="%s" stroke="#3a0404" stroke-width="10" stroke-linecap="round"/>'
                '<path d="%s" stroke="#ff3a2a" stroke-width="6" stroke-linecap="round"/>' % (d, d))
        frames.append(("", body))
    return art.strip(frames, w, h)


def path_markers():
    """Frame b + 36 (rank - 1): the marker of board b at that rank; a level's last board is a star."""
    last = set()
    n = 0
    for count in layout.ROUNDS_PER_LEVEL:
        n += count
        last.add(n - 1)
    frames = []
    for r in range(5):
        col, dark = RANK_COLOURS[r], RANK_DARK[r]
        for b in range(36):
            if b in last:
                pts = []
                for i in range(10):
                    rad = 7.6 if i % 2 == 0 else 3.4
                    a = math.radians(-90 + 36 * i)
                    pts.append("%.2f,%.2f" % (8 + rad * math.cos(a), 8.4 + rad * math.sin(a)))
                body = '<polygon points="%s" fill="%s" stroke="%s" stroke-width="1.2" stroke-linejoin="round"/>' % (" ".join(pts), col, dark)
            else:
                body = ('<circle cx="8" cy="8" r="5.6" fill="%s" stroke="%s" stroke-width="1.4"/>'
                        '<circle cx="6.6" cy="6.4" r="1.6" fill="#ffffff" fill-opacity="0.8"/>' % (col, dark))
            frames.append(("", body))
    return art.strip(frames, MARKER, MARKER)


# ---- replay and high scores --------------------------------------------------------------------

def replay_back():
    defs, body = _dialog_back("rpb")
    return DIALOG[0], DIALOG[1], defs, body


def replay_overlay():
    """Drawn into the background in the per-board view: the frame of the board preview and the
    lines of its records."""
    w, h = RP_OVERLAY
    bx = RP_BOARDS_POS[0] - RP_OVERLAY_POS[0]
    by = RP_BOARDS_POS[1] - RP_OVERLAY_POS[1]
    body = ('<rect x="1" y="1" width="%d" height="%d" rx="14" fill="#000000" fill-opacity="0.22" stroke="%s" stroke-opacity="0.5"/>' % (w - 2, h - 2, GOLD)
            + art.well(bx - 8, by - 10, THUMB[0] + 16, THUMB[1] + 18, rx=10, opacity=0.45)
            + art.well(RP_SLIDER_POS[0] - RP_OVERLAY_POS[0] - 6, RP_SLIDER_POS[1] - RP_OVERLAY_POS[1] - 4, SLIDER[0] + 12, SLIDER[1] + 8, rx=10, opacity=0.3))
    for i in range(3):
        y = 226 + i * 26
        body += '<path d="M12,%d L%d,%d" stroke="#ffffff" stroke-opacity="0.12"/>' % (y + 26, w - 12, y + 26)
    return w, h, "", body


def _thumb(level, rnd, pid):
    """A small picture of one board: its cells in the level's colours on the level's sky."""
    w, h = THUMB
    t = boards.THEMES[level]
    light, dark, rim = t["panel"]
    cell = min((w - 16) // rnd.columns, (h - 16) // rnd.height)
    ox = (w - cell * rnd.columns) / 2.0
    oy = (h - cell * rnd.height) / 2.0
    defs = art.gradient(pid, [(0, t["sky"][0]), (0.7, t["sky"][1]), (1, t["sky"][2])])
    body = ['<rect x="0" y="0" width="%d" height="%d" rx="6" fill="url(#%s)"/>' % (w, h, pid)]
    for i, line in enumerate(rnd.rows_top_first):
        for c, ch in enumerate(line):
            if ch == "0":
                continue
            x, y = ox + c * cell, oy + i * cell
            fill = mix(light, "#ffffff", 0.15) if ch == "1" else mix(rim, "#ffffff", 0.1)
            body.append('<rect x="%.1f" y="%.1f" width="%d" height="%d" rx="2" fill="%s" stroke="%s" stroke-width="0.8"/>'
                        % (x + 0.5, y + 0.5, cell - 1, cell - 1, fill, mix(dark, "#000000", 0.4)))
            if ch != "1":
                body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" fill-opacity="0.7"/>'
                            % (x + cell / 2.0, y + cell / 2.0, cell * 0.22, mix(dark, "#000000", 0.3)))
    body.append(title(w - 8, h - 8, "%d-%d" % (level, rnd.number), 15, "#ffffff", stroke="#000000", stroke_w=2.5, anchor="end", shadow=0))
    return defs, "".join(body)


def board_thumbs(levels):
    """Frames 0 to 35 the boards in order; frame 36 a board still locked."""
    frames = []
    for level in levels:
        for rnd in level.rounds:
            frames.append(_thumb(level.number, rnd, "th%d-%d" % (level.number, rnd.number)))
    w, h = THUMB
    lock = ('<rect x="0" y="0" width="%d" height="%d" rx="6" fill="#1a1c26"/>' % (w, h)
            + '<path d="M72,62 L72,50 Q72,36 84,36 Q96,36 96,50 L96,62" fill="none" stroke="#9aa0b0" stroke-width="6"/>'
            + '<rect x="64" y="60" width="40" height="34" rx="6" fill="#c8ccd6" stroke="#4a4e5a" stroke-width="2"/>'
            + '<circle cx="84" cy="75" r="4" fill="#3a3e4a"/><path d="M84,77 L84,86" stroke="#3a3e4a" stroke-width="3"/>')
    frames.append(("", lock))
    return art.strip(frames, w, h)


def board_outlines():
    """Frame r - 1: the preview's frame in the colour of rank r; the preview stands 2, 4 inside it."""
    w, h = THUMB[0] + 4, THUMB[1] + 8
    frames = []
    for r in range(5):
        col = RANK_COLOURS[r]
        body = ('<rect x="1" y="1" width="%d" height="%d" rx="8" fill="none" stroke="%s" stroke-width="3"/>'
                '<rect x="0.5" y="0.5" width="%d" height="%d" rx="8" fill="none" stroke="#000000" stroke-opacity="0.5" stroke-width="1"/>'
                % (w - 2, h - 2, col, w - 1, h - 1))
        frames.append(("", body))
    return art.strip(frames, w, h)


def rank_button(rank):
    """A rank choice of the replay dialog; its inactive frame is the rank being shown, so it is lit."""
    w, h = RP_RADIO
    col, dark = RANK_COLOURS[rank - 1], RANK_DARK[rank - 1]
    name = RANK_NAMES[rank - 1]
    frames = []
    for s in range(4):
        pid = "rb%d%d" % (rank, s)
        top, bottom = ("#3a4a8a", "#141c44") if s != 1 else ("#141c44", "#2a3a7a")
        if s == 2:
            top, bottom = "#4a5cb0", "#1e285c"
        if s == 3:
            top, bottom = mix(col, "#ffffff", 0.2), dark
        defs = art.gradient(pid, [(0, top), (1, bottom)])
        ed, eb = rank_emblem(rank, 26, pid + "e")
        body = ('<rect x="1" y="2" width="%d" height="%d" rx="9" fill="#000000" fill-opacity="0.45"/>' % (w - 2, h - 3)
                + '<rect x="1" y="1" width="%d" height="%d" rx="9" fill="url(#%s)" stroke="%s" stroke-width="%.1f"/>'
                  % (w - 2, h - 3, pid, GOLD if s == 3 else mix(col, "#000000", 0.2), 2.2 if s == 3 else 1.4)
                + '<g transform="translate(4,3)">%s</g>' % eb
                + title(38, 23, name, 16, "#ffffff" if s == 3 else col, shadow=0.6, dy=1, anchor="start"))
        frames.append((defs + ed, body))
    return art.strip(frames, w, h)


def slider_track():
    w, h = SLIDER
    defs = art.gradient("sl", [(0, "#0a0e24"), (1, "#2a3460")])
    body = ('<rect x="1" y="5" width="%d" height="12" rx="6" fill="url(#sl)" stroke="%s" stroke-width="1.6"/>' % (w - 2, GOLD)
            + "".join('<path d="M%.1f,8 L%.1f,14" stroke="%s" stroke-opacity="0.6" stroke-width="1.2"/>' % (x, x, GOLD_LIGHT)
                      for x in [10 + (w - 20) * i / 5.0 for i in range(6)]))
    return w, h, defs, body


def slider_knob():
    w, h = KNOB
    defs = art.gradient("kn", [(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)])
    body = ('<path d="M3,3 L19,3 L19,20 L11,28 L3,20 Z" fill="url(#kn)" stroke="#3a2404" stroke-width="1.6" stroke-linejoin="round"/>'
            '<path d="M7,8 L15,8 M7,12 L15,12 M7,16 L15,16" stroke="#6a4206" stroke-width="1.2"/>')
    return w, h, defs, body


def hs_level_icon():
    s = HS_LEVEL_ICON
    body = ('<path d="M5,21 L5,3" stroke="%s" stroke-width="2.4" stroke-linecap="round"/>'
            '<path d="M6,4 L20,7 L6,12 Z" fill="#ff6a3a" stroke="#5a1a04" stroke-width="1"/>' % GOLD_LIGHT)
    return s, s, "", body


def hs_board_labels():
    w, h = HS_BOARD_LABEL
    frames = []
    for level, count in enumerate(layout.ROUNDS_PER_LEVEL, 1):
        for r in range(1, count + 1):
            col = boards.THEMES[level]["bokeh"]
            frames.append(("", '<rect x="1" y="2" width="%d" height="%d" rx="6" fill="#000000" fill-opacity="0.35" stroke="%s" stroke-opacity="0.7"/>'
                               % (w - 2, h - 4, col)
                           + title(w / 2.0, 18, "%d-%d" % (level, r), 15, col, shadow=0.5, dy=1)))
    return art.strip(frames, w, h)


# ---- level and story screens, instructions -----------------------------------------------------

def _scene(level, veil):
    """A level's scenery (without its HUD) under a veil, for the full-screen pictures."""
    t = boards.THEMES[level]
    defs, body = boards.scenery(level)
    return defs, body + '<rect width="800" height="600" fill="%s" fill-opacity="%.2f"/>' % (mix(t["land"], "#000000", 0.5), veil)


def _scroll():
    """The parchment scroll the story texts stand on (96,70 to 704,510), between two gold rods."""
    defs = art.gradient("scr", [(0, "#f8ecc8"), (1, "#dcc088")])
    body = ('<rect x="96" y="70" width="608" height="440" rx="18" fill="#000000" fill-opacity="0.45" transform="translate(6,8)"/>'
            '<rect x="96" y="70" width="608" height="440" rx="18" fill="url(#scr)" stroke="#6a4210" stroke-width="4"/>'
            '<rect x="110" y="84" width="580" height="412" rx="12" fill="none" stroke="#8a5a20" stroke-opacity="0.5" stroke-width="1.5"/>')
    for y in (70, 510):
        body += ('<rect x="80" y="%d" width="640" height="22" rx="11" fill="%s" stroke="#3a2404" stroke-width="2"/>'
                 '<path d="M92,%d L708,%d" stroke="#ffffff" stroke-opacity="0.35" stroke-width="3" stroke-linecap="round"/>'
                 % (y - 11, GOLD, y - 4, y - 4))
    return defs, body


# The level dialog keys its picture on the top-left pixel. A JPEG's smooth sky repeats that colour
# here and there, which would punch holes through the picture; a flat block of the key colour, one
# whole 8 x 8 JPEG block, decodes to one colour found nowhere else, so only the corner goes.
KEY_CORNER = '<rect width="8" height="8" fill="%s"/>' % util.KEY_HEX

# The keyed corner shows what lies behind the dialog: the backdrop between levels. It and every
# picture the level dialog stands on shade their top-left corner to one dark colour, so that the
# hole looks like the picture around it.
CORNER_SHADE_DEFS = ('<radialGradient id="cshade" cx="0" cy="0" r="1" gradientUnits="userSpaceOnUse" '
                     'gradientTransform="scale(64)"><stop offset="0.3" stop-color="#080a12"/>'
                     '<stop offset="1" stop-color="#080a12" stop-opacity="0"/></radialGradient>')
CORNER_SHADE = '<rect width="64" height="64" fill="url(#cshade)"/>'


def between0():
    """Opening story and closing screen: a scroll over the dawn shore."""
    defs, body = _scene(1, 0.25)
    sd, sb = _scroll()
    return 800, 600, defs + sd + CORNER_SHADE_DEFS, body + sb + CORNER_SHADE + KEY_CORNER


LEVEL_PLATE = (170, 140, 460, 280)


def between_level(level, name, board_count):
    """The picture of the coming level between levels: its scenery with its number, name and boards on
    a plate. The last level's stands on the story scroll instead, for the rank text and pictures that
    the level dialog lays over it; its name runs above the scroll."""
    t = boards.THEMES[level]
    defs, body = _scene(level, 0.3)
    defs += art.gradient("blt", [(0, "#fffbe0"), (0.5, "#ffd040"), (1, "#c06a08")])
    if level == 5:
        sd, sb = _scroll()
        return 800, 600, defs + sd + CORNER_SHADE_DEFS, body + sb + title(400, 46, "Level %d: %s" % (level, name), 32, "url(#blt)",
                                                                          stroke="#3a1a00", stroke_w=2.5) + CORNER_SHADE + KEY_CORNER
    x, y, w, h = LEVEL_PLATE
    pd, pb = art.panel("blp", x, y, w, h, top=t["panel"][0], bottom=t["panel"][1], rx=22, rim_w=5)
    defs += pd
    body += ('<rect x="%d" y="%d" width="%d" height="%d" rx="22" fill="#000000" fill-opacity="0.4" transform="translate(6,8)"/>'
             % (x, y, w, h) + pb)
    cx = x + w / 2.0
    body += title(cx, y + 62, "LEVEL %d" % level, 28, GOLD_LIGHT, shadow=0.6)
    body += title(cx, y + 132, name, 50, "url(#blt)", stroke="#3a1a00", stroke_w=3)
    body += '<path d="M%d,%d L%d,%d" stroke="%s" stroke-opacity="0.7" stroke-width="2"/>' % (x + 60, y + 158, x + w - 60, y + 158, GOLD)
    body += title(cx, y + 196, "%d boards lie ahead" % board_count, 20, "#ffffff", shadow=0.6, font=art.BODY_FONT)
    # the level's gems in a row at the foot of the plate
    kinds = range(1, 6)
    for i, kind in enumerate(kinds):
        gd, gb = gems.gem_frame(kind, "blg%d" % i, scale=0.8)
        defs += gd
        body += '<g transform="translate(%.1f,%d)">%s</g>' % (cx - 20 + (i - 2) * 48, y + h - 66, gb)
    return 800, 600, defs + CORNER_SHADE_DEFS, body + CORNER_SHADE + KEY_CORNER


def between_back():
    """Behind the level dialogs between levels: the night sky of the crown, dimmed."""
    defs, body = _scene(5, 0.35)
    return 800, 600, defs + CORNER_SHADE_DEFS, body + CORNER_SHADE


def instruct_back():
    defs, body = _scene(2, 0.4)
    pd, pb = art.panel("inp", 24, 24, 752, 552, rx=24, rim_w=5)
    body += pb + title(400, 80, "How to play", 40, "url(#ing)", stroke="#3a1a00", stroke_w=3.5)
    defs += pd + art.gradient("ing", [(0, "#fffbe0"), (0.5, "#ffd040"), (1, "#c06a08")])
    return 800, 600, defs, body


def instruct_picture():
    """A swap that lines up three rubies, the cells such a match turns gold, a buried gem and the
    cursed skull."""
    w, h = INSTRUCT_PICTURE
    defs = []
    body = ['<rect x="2" y="2" width="%d" height="%d" rx="14" fill="#0e1430" stroke="%s" stroke-width="2"/>' % (w - 4, h - 4, GOLD)]

    def cell(x, y, gold=False):
        body.append('<rect x="%d" y="%d" width="38" height="38" rx="5" fill="%s" stroke="#0a1c2a" stroke-width="1.4"/>'
                    % (x + 1, y + 1, "#d09a22" if gold else "#173246"))

    def gem(x, y, kind, pid):
        d, b = gems.gem_frame(kind, pid)
        defs.append(d)
        body.append('<g transform="translate(%d,%d)">%s</g>' % (x, y, b))

    top = 36
    for i, kind in enumerate((1, 1, 2)):
        cell(24 + 40 * i, top)
        gem(24 + 40 * i, top, kind, "ip%d" % i)
    cell(104, top + 40)
    gem(104, top + 40, 1, "ipd")
    # the swap: the sapphire and the ruby under it change places
    body.append('<path d="M152,%d L152,%d" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>' % (top + 12, top + 68))
    for y, dy in ((top + 12, 6), (top + 68, -6)):
        body.append('<path d="M146,%d L152,%d L158,%d" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" '
                    'stroke-linejoin="round"/>' % (y + dy, y, y + dy))
    body.append('<path d="M192,%d L232,%d" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (top + 20, top + 20, GOLD_LIGHT))
    body.append('<path d="M224,%d L234,%d L224,%d" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>'
                % (top + 12, top + 20, top + 28, GOLD_LIGHT))
    for i in range(3):
        cell(248 + 28 * i, top + 6, gold=True)
    body.append(title(w / 2.0, top + 110, "Line up three or more:", 17, GOLD_LIGHT, shadow=0.6))
    body.append(title(w / 2.0, top + 132, "their cells turn gold", 17, GOLD_LIGHT, shadow=0.6))
    cell(70, 210)
    gem(70, 210, 3, "ib")
    cd, cb = _cover_frame()
    defs.append(cd)
    body.append('<g transform="translate(70,210)">%s</g>' % cb)
    body.append(title(90, 278, "Buried: line it", 15, "#ffffff", shadow=0.6))
    body.append(title(90, 296, "up to free it", 15, "#ffffff", shadow=0.6))
    cell(250, 210)
    gem(250, 210, 10, "is")
    body.append(title(270, 278, "Cursed skull:", 15, "#ffffff", shadow=0.6))
    body.append(title(270, 296, "mind the gold", 15, "#ffffff", shadow=0.6))
    return w, h, "".join(defs), "".join(body)


def _cover_frame():
    from . import covers
    _w, _h, defs, body = covers.cover_strip(1, 3)
    return defs, '<svg width="40" height="40" viewBox="0 0 40 40" overflow="hidden">%s</svg>' % body


# ---- hints -------------------------------------------------------------------------------------

def balloon():
    w, h = BALLOON
    bh = BALLOON_BODY_H
    d = ("M14,2 L%d,2 Q%d,2 %d,14 L%d,%d Q%d,%d %d,%d L66,%d L45,%d L40,%d L14,%d Q2,%d 2,%d L2,14 Q2,2 14,2 Z"
         % (w - 14, w - 2, w - 2, w - 2, bh - 12, w - 2, bh, w - 14, bh, bh, h - 2, bh, bh, bh, bh - 12))
    body = ('<path d="%s" fill="#000000" fill-opacity="0.35" transform="translate(0,2)"/>' % d
            + '<path d="%s" fill="%s" stroke="#5a3a10" stroke-width="2.6" stroke-linejoin="round"/>' % (d, BALLOON_FILL))
    return w, h, "", body


def hint_text(n):
    w, h = HINT_SIZE
    texts = HINTS[n]
    body = ('<rect width="%d" height="%d" fill="%s"/>' % (w, h, BALLOON_FILL)
            + art.lines(2, 15, texts, 14, "#2a1a08", 16.5, weight='font-weight="bold"'))
    return w, h, "", body


# ---- configuration -----------------------------------------------------------------------------

def _pt(p):
    return "%d,%d" % tuple(p)


def _colour(c):
    return art.rgb_triplet(c)


TEXT_COLOUR = "255,240,200"


def dialog_sections():
    f = files()
    replay = [
        ("img", f["rp-back"]),
        ("overlayimg", f["rp-overlay"]),
        ("overlaypos", _pt(RP_OVERLAY_POS)),
        ("button1img", f["rp-play"]),
        ("button1posa", _pt(BUTTON_FAR_RIGHT)),
        ("button1posb", _pt(BUTTON_FAR_RIGHT)),
        ("button2imga", f["rp-back-button"]),
        ("button2posa", _pt(BUTTON_MIDDLE)),
        ("button2imgb", f["er-menu"]),
        ("button2posb", _pt(BUTTON_MIDDLE)),
    ]
    replay += [("radio%dimg" % r, f["rp-radio%d" % r]) for r in range(1, 6)]
    replay += [("radiopos", _pt(RP_RADIO_POS)), ("radiospacing", str(RP_RADIO_SPACING))]
    replay += [("color%d" % r, _colour(c)) for r, c in enumerate(RANK_COLOURS, 1)]
    replay += [
        ("boardsimg", f["rp-boards"]),
        ("boardsoutlineimg", f["rp-outline"]),
        ("boardspos", _pt(RP_BOARDS_POS)),
        ("skullimg", f["rp-skull"]),
        ("skullpos", _pt(SKULL_POS)),
        ("skullframes", str(SKULL_FRAMES)),
        ("skullsound", "AU_CURSE_BAD"),
        ("skullspeed", "80"),
        ("skullloops", "2"),
        ("sliderimg", f["rp-slider"]),
        ("sliderknobimg", f["rp-knob"]),
        ("sliderpos", _pt(RP_SLIDER_POS)),
        ("sliderorientation", "1"),  # horizontal: the knob runs along the track
        ("font", DISPLAY_FONT),
        ("fontsize1", "20"),
        ("fontsize2", "18"),
        ("fontstyle", "0"),
        ("fontcol", TEXT_COLOUR),
        ("fontshadowcol", "0,0,0"),
        ("titletext", "Replay any board"),
        ("titlepos", _pt(RP_TITLE_POS)),
        ("titlecol", "255,208,64"),
        ("replaytextshadow", "2"),
        ("replaytextshadowcol", "0,0,0"),
        ("levelpos", _pt(RP_LEVEL_POS)),
        ("levelcol", TEXT_COLOUR),
        ("yourhighestpos", _pt((RP_LINES_X, 300))),
        ("highestpos", _pt((RP_LINES_X, 326))),
        ("achievedbypos", _pt((RP_LINES_X, 352))),
    ]
    end_round = [
        ("dialogpos", _pt(DIALOG_POS)),
        ("img", f["er-back"]),
        ("img1", f["er-plate"]),
        ("img1pos", _pt(ER_PLATE_POS)),
        ("img2", f["er-map"]),
        ("img2pos", _pt(ER_MAP_POS)),
        ("imgtryagain", f["er-tryagain"]),
        ("imgtryagainpos", _pt(ER_TRYAGAIN_POS)),
        ("button1img", f["er-continue"]),
        ("button1pos", _pt(BUTTON_RIGHT)),
        ("button2img", f["er-menu"]),
        ("button2pos", _pt(BUTTON_LEFT)),
        ("arrowsimg", f["er-arrows"]),
        ("arrowspos", _pt(ER_MARKS_POS)),
        ("ximg", f["er-x"]),
        ("xpos", _pt(ER_MARKS_POS)),
        ("rankimg", f["er-rank"]),
        ("rankpos", _pt(ER_RANK_POS)),
        ("rankspace", str(ER_RANK_SPACE)),
        ("pathimg", f["er-path"]),
    ]
    end_round += [("p%d" % (i + 1), _pt(p)) for i, p in enumerate(path_positions())]
    end_round += [
        ("fontcol", TEXT_COLOUR),
        ("textshadow", "2"),
        ("fontshadowcol", "0,0,0"),
        ("levelpos", _pt(ER_LEVEL_POS)),
        ("rankoffsety", "1"),
        ("scorepos", _pt(ER_SCORE_POS)),
        ("hiscorepos", _pt(ER_HISCORE_POS)),
        ("achievedbypos", _pt(ER_HOLDER_POS)),
        ("storypos", _pt(ER_STORY_POS)),
        ("storydim", _pt(ER_STORY_DIM)),
        ("storyfontcol", "240,232,210"),
        ("storyfont", BODY_FONT),
        ("storyfontsize", "15"),
        ("storyfontstyle", "0"),
    ]
    end_round += [("color%d" % r, _colour(c)) for r, c in enumerate(RANK_COLOURS, 1)]
    high_scores = [
        ("textcolor", TEXT_COLOUR),
        ("showlevelscoresimg", f["hs-boardscores"]),
        ("showgamescoresimg", f["hs-bestgames"]),
        ("doneimg", f["hs-done"]),
        ("button1pos", _pt(BUTTON_MIDDLE)),
        ("button2pos", _pt(BUTTON_FAR_RIGHT)),
        ("level", f["hs-level"]),
        ("levelpos", "376,0"),
        ("levels", f["hs-levels"]),
        ("levelspos", "404,0"),
        ("ranks", f["hs-ranks"]),
        ("rankspos", "458,1"),
        ("scorespos5", _pt(HS_SCORES_POS5)),
        ("scorespos", _pt(HS_SCORES_POS)),
        ("verticalspacing5", str(HS_SPACING5)),
        ("verticalspacing", str(HS_SPACING)),
        ("positionwidth", "50"),
        ("namewidth", "200"),
        ("scorewidth", "110"),
        ("nameoffset", "56"),
        ("scoreoffset", "256"),
    ]
    levels_dialog = [
        ("between0img", f["ld-between0"]),
        ("between0continuepos", _pt(SCREEN_BUTTON_POS)),
        ("betweenbackimg", f["ld-betweenback"]),
        ("againimg", f["ld-again"]),
        ("menuimg", f["ld-mainmenu"]),
        ("continueimg", f["ld-continue"]),
        ("startimg", f["ld-start"]),
        ("endimgname", f["ld-end"]),
        ("endimgpos", _pt(SCREEN_BUTTON_POS)),
    ]
    return [("levelsdialog", levels_dialog), ("replay", replay), ("endround", end_round), ("highscores", high_scores)]


def level_pairs(number):
    """The level dialog's keys of a level's section: the picture shown before the level and its
    continue button, where the story screens have theirs."""
    return [("betweenimg", files()["ld-level%d" % number]), ("continuepos", _pt(SCREEN_BUTTON_POS))]


def late_sections():
    f = files()
    instruct = [
        ("img", f["in-back"]),
        ("instructimg", f["in-picture"]),
        ("instructpos", _pt(INSTRUCT_POS)),
        ("instructtextpos", _pt(INSTRUCT_TEXT_POS)),
        ("buttonimg", f["in-button"]),
        ("buttonpos", _pt(SCREEN_BUTTON_POS)),
        ("skullpos", "716,40"),
        ("font", BODY_FONT),
        ("fontsize", "17"),
        ("fontstyle", "0"),
        ("fontcol", "240,232,210"),
    ]
    hints = [
        ("balloon", f["hi-balloon"]),
        ("donesmall", f["hi-done"]),
        ("hintpos", _pt(HINT_POS)),
        ("buttonpos", _pt(HINT_BUTTON_POS)),
    ] + [("hint%d" % n, f["hi-hint%d" % n]) for n in sorted(HINTS)]
    return [("instruct", instruct), ("hints", hints), ("text", TEXTS)]


# ---- building ----------------------------------------------------------------------------------

def build(ws, out, levels):
    f = files()
    path = lambda key: "%s/%s" % (out, f[key] if key in f else key)
    keyed = lambda spec, key, matte="#121a40", threshold=50: util.write_keyed_gif(ws, _doc(spec), path(key), matte=matte, threshold=threshold)
    dialog_matte = "#1a2456"

    util.write_keyed_gif(ws, _doc(end_round_back()), path("er-back"), matte="#1a2030", threshold=50)
    keyed(end_round_plate(), "er-plate", dialog_matte)
    keyed(end_round_map(), "er-map", dialog_matte)
    keyed(try_again(), "er-tryagain", "#e8d09a")
    keyed(rank_arrows(), "er-arrows", dialog_matte)
    keyed(rank_crosses(), "er-x", dialog_matte)
    keyed(rank_badges(RANK_BADGE, "rk"), "er-rank", dialog_matte)
    keyed(path_markers(), "er-path", "#e0c488")
    keyed(_button("bcontinue", "Continue", CONTINUE_FACE), "er-continue", dialog_matte)
    keyed(_button("bmenu", "Main menu", MENU_FACE), "er-menu", dialog_matte)

    util.write_keyed_gif(ws, _doc(replay_back()), path("rp-back"), matte="#1a2030", threshold=50)
    keyed(replay_overlay(), "rp-overlay", dialog_matte)
    keyed(_button("bplay", "Play", CONTINUE_FACE), "rp-play", dialog_matte)
    keyed(_button("bback", "Back", BACK_FACE), "rp-back-button", dialog_matte)
    keyed(board_thumbs(levels), "rp-boards", "#0e1430")
    keyed(board_outlines(), "rp-outline", "#0e1430")
    keyed(skull_strip(), "rp-skull", "#0e1430")
    keyed(slider_track(), "rp-slider", dialog_matte)
    keyed(slider_knob(), "rp-knob", "#0e1430")
    for r in range(1, 6):
        keyed(rank_button(r), "rp-radio%d" % r, dialog_matte)

    keyed(hs_level_icon(), "hs-level", dialog_matte)
    keyed(hs_board_labels(), "hs-levels", dialog_matte)
    keyed(rank_badges(HS_RANK, "hr"), "hs-ranks", dialog_matte)
    keyed(_button("bboardscores", "Board scores", BACK_FACE, font=16), "hs-boardscores", dialog_matte)
    keyed(_button("bbestgames", "Best games", BACK_FACE, font=16), "hs-bestgames", dialog_matte)
    keyed(_button("bdone", "Done", CONTINUE_FACE), "hs-done", dialog_matte)

    util.write_jpeg(ws, _doc(between0()), path("ld-between0"), quality=86)
    util.write_jpeg(ws, _doc(between_back()), path("ld-betweenback"), quality=86)
    for level in levels:
        picture = between_level(level.number, level.values["name"], len(level.rounds))
        util.write_jpeg(ws, _doc(picture), path("ld-level%d" % level.number), quality=86)
    screen_matte = "#1a1a2a"
    keyed(_button("bagain", "Play again", CONTINUE_FACE, SCREEN_BUTTON, 19), "ld-again", screen_matte)
    keyed(_button("bmainmenu", "Main menu", MENU_FACE, SCREEN_BUTTON, 19), "ld-mainmenu", screen_matte)
    keyed(_button("bcontinuewide", "Continue", CONTINUE_FACE, SCREEN_BUTTON, 19), "ld-continue", screen_matte)
    keyed(_button("bstart", "Begin", CONTINUE_FACE, SCREEN_BUTTON, 19), "ld-start", "#c8a868")
    keyed(_button("bend", "The end", CONTINUE_FACE, SCREEN_BUTTON, 19), "ld-end", "#c8a868")

    util.write_jpeg(ws, _doc(instruct_back()), path("in-back"), quality=86)
    keyed(instruct_picture(), "in-picture", "#1a2456")
    keyed(_button("bgotit", "Got it!", CONTINUE_FACE, SCREEN_BUTTON, 19), "in-button", "#1a2456")

    # The hint texts are laid over the balloon's body: both keep its colour exactly.
    keyed(balloon(), "hi-balloon", "#1a2030")
    util.force_colour(path("hi-balloon"), BALLOON[0] // 2, BALLOON_BODY_H // 2, BALLOON_FILL)
    keyed(_button("bdonesmall", "OK", CONTINUE_FACE, HINT_BUTTON, 14), "hi-done", BALLOON_FILL)
    for n in HINTS:
        util.write_gif(ws, _doc(hint_text(n)), path("hi-hint%d" % n), colors=64, dither=False)
        util.force_colour(path("hi-hint%d" % n), 0, 0, BALLOON_FILL)
