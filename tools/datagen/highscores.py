"""The layout of the engine's own high-score and replay screens, cfg/dhighscores.cfg. The screens
look as the game's: the "replay", "highscores" and texts are those the game's configuration
carries (screens.py), its dialog fade and shadow from the game section, and the dialog back of
the replay screen is the background of both."""

from . import screens

# The keys of the "text" section the layout reader takes; the game's table holds many more.
TEXT_KEYS = ("level", "explorer", "adventurer", "excavator", "surveyor", "researcher", "highgame", "first",
             "second", "third", "th", "highlevel", "yourhighest", "highest", "achievedby", "empty")


def _section(name, pairs):
    return ["", "[%s]" % name] + ["%s=%s" % kv for kv in pairs]


def lines(game):
    """game: the (key, value) pairs of the game configuration's "game" section."""
    game = dict(game)
    dialog = dict(screens.dialog_sections())
    texts = dict(screens.TEXTS)
    out = _section("game", [(key, game[key]) for key in ("dialogfadetime", "dialogshadow")])
    out += _section("replay", dialog["replay"])
    out += _section("highscores", dialog["highscores"])
    out += _section("text", [(key, texts[key]) for key in TEXT_KEYS])
    # What the resizable dialog under both screens reads: its text options, the back it stands
    # on, centred on the screen, with the game's dialog shadow and fade.
    out += _section("layout", [("maxlines", "12"), ("shortestfullline", "300"), ("margin", "24"), ("justify", "2"),
                               ("xoffset", "0"), ("buttonspacebetween", "10"), ("orientation", "2"),
                               ("font", screens.BODY_FONT), ("fontsize", "16"), ("fontstyle", "0")])
    out += _section("background", [("img", screens.files()["rp-back"]), ("pos", "%d,%d" % screens.DIALOG_POS),
                                   ("id", "0"), ("pin", "0"), ("minsize", "60,20"),
                                   ("shadow", game["dialogshadow"]), ("fadetime", game["dialogfadetime"]),
                                   ("tileimage", "0")])
    return out
