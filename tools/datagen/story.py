"""The story file cfg/story.cfg: a story text for every board (one list for the first journey, one for
the journeys at higher ranks), the consolation texts after a lost round, the opening over the scroll
of images/between0.jpg, the rank texts of the screen before the last level, the closing texts, and
the two rank pictures of that screen, drawn from the game's rank medallions.

The board texts stand in the end-of-round dialog's story box (238 x 124 at Liberation Sans 15:
seven lines of about thirty characters); keep each within 150 characters. The other texts stand
on the scroll (96,70 to 704,510; its inner line runs 14 pixels inside), above the screen button."""

from . import art, layout, screens, util
from .art import GOLD, RANK_COLOURS, RANK_DARK

STORY_FILE = "cfg/story.cfg"
OVERLAY = "images/rankladder.gif"
RANK_PICTURE = "images/rankseal.gif"

FONT = screens.BODY_FONT
ITALIC_FONT = "fonts/sansitalic.ttf"
FONT_SIZE = 18
INK = "60,36,12"
INK_SHADOW = "255,244,214"
PARCHMENT = "#ecd9a8"

TEXT_X = 140
TEXT_W = 520
OPENING = [((TEXT_X, 104), (TEXT_W, 126)), ((TEXT_X, 244), (TEXT_W, 100)), ((TEXT_X, 358), (TEXT_W, 130))]
RANK_TEXT = ((TEXT_X, 100), (TEXT_W, 150))
FINAL_TEXT2_BOX = ((TEXT_X, 290), (TEXT_W, 190))

# The rank screen: the ladder of the five ranks under the rank text, the seal of the rank held below it.
LADDER = (500, 96)
LADDER_POS = (150, 262)
SEAL = (150, 118)
SEAL_POS = (325, 368)
LADDER_BADGE = 56

STORY = {
    (1, 1): "The tide has gone out and left a road of wet stones leading to the ruins. Your first find: "
            "gems still set in the old sea wall.",
    (1, 2): "Under the sand lie the tiles of a market square. Someone traded gems here, long before the "
            "sea came in.",
    (1, 3): "A broken jetty points out to sea. Its posts are carved with the same five signs you saw on "
            "the wall.",
    (1, 4): "The gulls cry over a sunken boathouse. In its rafters you find a map, its ink faded but its "
            "path clear: inland.",
    (1, 5): "The last of the shore stones give way to a stair. At its top, a gate of green stone waits "
            "in the morning mist.",
    (2, 1): "The Verdant Gate is wound in vines as thick as your arm. Behind them the stone still "
            "glitters with gems.",
    (2, 2): "A courtyard of fallen pillars. Moss covers the names of the builders, but their gems shine "
            "as on the first day.",
    (2, 3): "Roots have split the floor of a small temple. In the cracks you find bowls filled with "
            "green stones.",
    (2, 4): "A fountain still runs here, fed by a spring under the hill. You fill your flask and rest "
            "a while.",
    (2, 5): "The map marks a garden of statues. Their eyes are gems, and they seem to follow you as "
            "you pass.",
    (2, 6): "Beyond the garden a tunnel runs into the hill. Warm air rises from it, and a faint red "
            "glow.",
    (3, 1): "The Ember Halls are carved deep into the hill. Fire once burned in every hearth; the "
            "stones are warm still.",
    (3, 2): "A smithy of the old people. Their tools hang on the walls, and half-cut gems lie on the "
            "benches.",
    (3, 3): "The air shimmers above a channel of glowing rock. You cross it on a bridge of black "
            "glass.",
    (3, 4): "A great hall with a hundred hearths. Soot on the ceiling draws the five signs of the "
            "map again.",
    (3, 5): "You find the builders' store room, sealed with a gem lock. It opens to a pattern you "
            "know by now.",
    (3, 6): "Inside, ledgers of stone tablets. They speak of a crown of stars kept high above, in the "
            "spires.",
    (3, 7): "A shaft leads up out of the heat. You climb towards the cool air and the first stars of "
            "the evening.",
    (4, 1): "The Twilight Spires rise from the hilltop, thin as needles. Violet light falls through "
            "their windows.",
    (4, 2): "Each spire holds a stair wound around a column of gems. The wind hums through them like "
            "a flute.",
    (4, 3): "A watch room at the top of the first spire. From here the old people charted every star "
            "of the sky.",
    (4, 4): "Bridges of rope once joined the spires. Only one remains, and it sways under your "
            "weight.",
    (4, 5): "A library open to the sky. Rain has taken the books, but the shelves are inlaid with "
            "bright stones.",
    (4, 6): "A star chart on the floor shows a path of lights, from the shore to the crown. It is "
            "your own road.",
    (4, 7): "The tallest spire is locked by a ring of gems. You turn them one by one until the door "
            "gives way.",
    (4, 8): "Beyond the door a stair of light climbs into the night. Above it, the crown glitters "
            "among the stars.",
    (5, 1): "The Starfall Crown: a ring of stone floating above the spires. Fallen stars lie in its "
            "hollows.",
    (5, 2): "Every star here is a gem that fell from the sky. The old people gathered them for a "
            "thousand years.",
    (5, 3): "Pictures on the ring tell how the builders left: not by war, but by boat, towards the "
            "rising sun.",
    (5, 4): "A seat of silver stands at the heart of the ring. The dust on it shows no one has sat "
            "here for ages.",
    (5, 5): "The wind is cold this high. You wrap your coat close and work on by the light of the "
            "gems.",
    (5, 6): "In a niche you find a journal in your own tongue: another explorer reached this place "
            "before you.",
    (5, 7): "Its last page reads: the crown gives its secret to the one who clears every hollow. You "
            "press on.",
    (5, 8): "Far below, the shore is lit by the moon. You can see the whole road you have walked.",
    (5, 9): "One hollow is left dark. As you set the last gems in place, the ring begins to hum.",
    (5, 10): "Light runs around the crown and up into the sky. The ruins remember their builders, "
             "and now you.",
}

STORY2 = {
    (1, 1): "Back on the shore, you know the signs on the sea wall now. Each marks a level of the "
            "ruins above.",
    (1, 2): "You measure the old market square. It was laid out to match the five signs, one stall "
            "for each.",
    (1, 3): "At low tide the jetty shows a second row of posts, older than the first, buried in the "
            "sand.",
    (1, 4): "The boathouse floor hides a cellar. Its walls hold gems you missed on your first "
            "journey.",
    (1, 5): "You climb the shore stair again, counting its steps. There are as many as the boards "
            "of the ruins.",
    (2, 1): "The vines of the Verdant Gate have grown back. Under them you find a second door, "
            "half as tall.",
    (2, 2): "In the courtyard you clean the moss from the names of the builders and copy them into "
            "your book.",
    (2, 3): "The temple bowls sit in a ring. Moved into a line, they point to a hidden spring.",
    (2, 4): "The fountain's spring is warm. It flows from the Ember Halls, deep under the hill.",
    (2, 5): "The statues' eyes do follow you: they are set on pivots, and together they point the "
            "way down.",
    (2, 6): "You light your lamp and map the tunnel. It branches, and one branch climbs to the "
            "spires.",
    (3, 1): "You walk the Ember Halls with the builders' ledgers in hand. The room numbers match.",
    (3, 2): "You sort the half-cut gems of the smithy by size. They were made for the hollows of "
            "the crown.",
    (3, 3): "The bridge of black glass has a twin under the glowing rock, where the builders "
            "crossed first.",
    (3, 4): "You count the hearths of the great hall: one hundred and one. The last is hidden "
            "behind a pillar.",
    (3, 5): "Behind the hidden hearth a second store room, with its own gem lock and a map of the "
            "sky.",
    (3, 6): "The tablets tell of the explorer whose journal you found. The builders called that "
            "one a friend.",
    (3, 7): "You climb the shaft once more, faster now. Your hands know every hold in the stone.",
    (4, 1): "The spires hum a different tune tonight. The wind has turned, and with it the gems.",
    (4, 2): "You note the notes each stair column plays. Together they make the song of the crown.",
    (4, 3): "In the watch room you line up the old sighting tubes. They all point at the same dark "
            "patch of sky.",
    (4, 4): "You mend the rope bridge with new knots. The next explorer will cross it in safety.",
    (4, 5): "On the library shelves, the inlaid stones spell words. You read them slowly, one "
            "shelf a night.",
    (4, 6): "The star chart shows more lights than before. Some are the cities the builders sailed "
            "to.",
    (4, 7): "The ring of gems on the tall spire turns more easily now. It remembers your hand.",
    (4, 8): "The stair of light is brighter this time. The crown above seems to be waiting for you.",
    (5, 1): "The Starfall Crown again. New stars have fallen into its hollows since your last "
            "visit.",
    (5, 2): "You weigh the fallen stars. The heaviest ones came down in the same year as the "
            "builders left.",
    (5, 3): "You copy the pictures of the ring by moonlight. The boats sailed east, and one came "
            "back.",
    (5, 4): "Someone has sat on the silver seat since you were here. There are fresh prints in the "
            "dust.",
    (5, 5): "The cold does not slow you now. You work by the gems' light as the builders once did.",
    (5, 6): "You add your own page to the journal in the niche, for whoever climbs here next.",
    (5, 7): "The journal's last page has a new line, in a hand you do not know: well done, go on.",
    (5, 8): "The moonlit shore below holds the road of every journey you have made.",
    (5, 9): "The last hollow waits. You know the hum that will follow, and you smile.",
    (5, 10): "The crown lights the sky once more. Somewhere far to the east, a light answers.",
}

LOSE = [
    "The gems will wait. Take a breath and try this board again.",
    "Even the builders cut a few stones wrong. Have another go.",
    "Time ran out, but you learned where the gold cells hide.",
    "A good explorer rests, then climbs on. The ruins are patient.",
    "So close! Look for the matches that turn the last cells gold.",
    "Every journey has a stumble. The road ahead is still there.",
    "The ruins keep their secret a little longer. Try again!",
    "Shake off the dust and pick up your tools once more.",
]

OPENING_TEXTS = [
    "A storm has washed away the dunes of the Dawn Shore, and with them the sand that hid a road of old "
    "stones. It leads inland, to ruins no map has named.",
    "They say a people of gem cutters built there, level upon level, and left long ago by sea.",
    "You pack your tools and your notebook. Match the gems of each board, turn every cell to gold, and "
    "follow the road from the shore to the crown of stars.",
]

# The rank screen before the last level, by the rank held on the way in; rank 5 is the closing screen.
RANK_TEXTS = [
    "You have come far as an Explorer. One level is left: the Starfall Crown. Clear it, and the ruins "
    "will call you Adventurer.",
    "As an Adventurer you know the road by heart. Reach the crown again, and you will return to the "
    "ruins as an Excavator.",
    "An Excavator digs where others only look. Clear the crown once more, and you will be named "
    "Surveyor of the ruins.",
    "A Surveyor has mapped every hall and spire. One last climb to the crown, and the title of "
    "Researcher is yours.",
    "Researcher, you have walked every road of the ruins, from the shore to the crown of stars, more "
    "often than anyone since the builders.",
]

FINAL_TEXT2 = ("The crown shines over the ruins every night now. Ships have been seen on the eastern sea, "
               "sailing home. Whoever they are, they will find the road lit, and your name in the journal "
               "at the top of the world. Thank you for playing!")


def _pt(p):
    return "%d,%d" % tuple(p)


def _section(name, pairs):
    return ["", "[%s]" % name] + ["%s=%s" % kv for kv in pairs]


def _boards():
    return [(level, rnd) for level, count in enumerate(layout.ROUNDS_PER_LEVEL, 1) for rnd in range(1, count + 1)]


def _board_texts(texts):
    boards = _boards()
    if sorted(texts) != sorted(boards):
        raise RuntimeError("story texts are needed for exactly the boards %s" % boards)
    for board, text in texts.items():
        if len(text) > 150 or "=" in text:
            raise RuntimeError("story text %d-%d is too long or holds '='" % board)
    return [("s%d-%d" % board, texts[board]) for board in boards]


def lines():
    story = _board_texts(STORY)
    # The second line is set in a real italic face, upright: a slanted upright face spaces badly.
    story += [("betweenfont", FONT), ("betweenfont2", ITALIC_FONT), ("betweenfontsize", str(FONT_SIZE)),
              ("betweenfontstyle", "0"), ("betweenfontstyle2", "0"), ("betweenfontcol", INK), ("betweentextshadow", "0"),
              ("betweenfontshadowcol", INK_SHADOW)]
    for n, (text, (pos, dim)) in enumerate(zip(OPENING_TEXTS, OPENING), 1):
        story += [("between0-%d" % n, text), ("between0-%dpos" % n, _pt(pos)), ("between0-%ddim" % n, _pt(dim))]
    story += [("between5-%d" % n, text) for n, text in enumerate(RANK_TEXTS, 1)]
    story += [("between5pos", _pt(RANK_TEXT[0])), ("between5dim", _pt(RANK_TEXT[1])),
              ("between5-5-2", FINAL_TEXT2), ("between5-2pos", _pt(FINAL_TEXT2_BOX[0])),
              ("between5-2dim", _pt(FINAL_TEXT2_BOX[1])),
              ("between5overlayimg", OVERLAY), ("between5overlaypos", _pt(LADDER_POS)),
              ("between5rankimg", RANK_PICTURE), ("between5rankpos", _pt(SEAL_POS))]
    lose = [("num", str(len(LOSE)))] + [("lose%d" % n, text) for n, text in enumerate(LOSE, 1)]
    return _section("story", story) + _section("story2", _board_texts(STORY2)) + _section("lose", lose)


# ---- the rank screen's pictures ------------------------------------------------------------------

def _emblem_at(rank, x, y, size, pid, lit):
    defs, body = screens.rank_emblem(rank, size, pid, lit)
    return defs, '<g transform="translate(%.1f,%.1f)">%s</g>' % (x, y, body)


def ladder():
    """Frame k (rank k + 1 held): the five medallions on a gold road, lit up to the rank held, the rank
    held ringed and a chevron towards the rank the last level leads to."""
    w, h = LADDER
    step = (w - 40 - LADDER_BADGE) / 4.0
    cy = h / 2.0
    frames = []
    for k in range(4):
        pid = "ld%d" % k
        defs = art.gradient(pid + "p", [(0, "#5a3a12"), (1, "#2a1a06")])
        body = ('<rect x="2" y="8" width="%d" height="%d" rx="18" fill="url(#%sp)" fill-opacity="0.9" stroke="%s" '
                'stroke-width="3"/>' % (w - 4, h - 16, pid, GOLD))
        x0 = 20 + LADDER_BADGE / 2.0
        body += ('<path d="M%.1f,%.1f L%.1f,%.1f" stroke="#000000" stroke-opacity="0.5" stroke-width="8" stroke-linecap="round"/>'
                 '<path d="M%.1f,%.1f L%.1f,%.1f" stroke="%s" stroke-width="4" stroke-linecap="round" stroke-dasharray="2,8"/>'
                 % (x0, cy, x0 + 4 * step, cy, x0, cy, x0 + 4 * step, cy, GOLD))
        for r in range(1, 6):
            cx = x0 + (r - 1) * step
            d, b = _emblem_at(r, cx - LADDER_BADGE / 2.0, cy - LADDER_BADGE / 2.0, LADDER_BADGE, "%se%d" % (pid, r), r <= k + 1)
            defs += d
            body += b
        held = x0 + k * step
        body += ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="none" stroke="#ffffff" stroke-width="3"/>'
                 % (held, cy, LADDER_BADGE / 2.0 + 3))
        mid = held + step / 2.0
        body += ('<path d="M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Z" fill="%s" stroke="#2a1a06" stroke-width="1.4" stroke-linejoin="round"/>'
                 % (mid - 7, cy - 10, mid + 8, cy, mid - 7, cy + 10, RANK_COLOURS[k + 1]))
        frames.append((defs, body))
    return art.strip(frames, w, h)


def seal():
    """Frame k: the medallion of rank k + 1, large, on a ribbon with the rank's name."""
    w, h = SEAL
    size = 76
    frames = []
    for k in range(4):
        pid = "sl%d" % k
        col, dark = RANK_COLOURS[k], RANK_DARK[k]
        body = ('<path d="M22,74 L128,74 L140,88 L128,102 L22,102 L10,88 Z" fill="%s" stroke="%s" stroke-width="2.4" '
                'stroke-linejoin="round"/>' % (dark, GOLD))
        defs, b = _emblem_at(k + 1, (w - size) / 2.0, 0, size, pid, True)
        body += b
        body += art.title(w / 2.0, 95, screens.RANK_NAMES[k], 17, col, shadow=0.6, dy=1)
        frames.append((defs, body))
    return art.strip(frames, w, h)


def _doc(spec):
    w, h, defs, body = spec
    return util.svg_doc(w, h, body, defs)


def build_images(ws, out):
    util.write_keyed_gif(ws, _doc(ladder()), "%s/%s" % (out, OVERLAY), matte=PARCHMENT, threshold=50)
    util.write_keyed_gif(ws, _doc(seal()), "%s/%s" % (out, RANK_PICTURE), matte=PARCHMENT, threshold=50)
