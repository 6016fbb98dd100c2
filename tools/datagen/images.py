"""Every image of the data set, by file name."""

from . import boards, cells, covers, dialogs, gems, hud, layouts, menu, menudialog, screens, skins, splash, statues, story, util
from .util import svg_doc


def gem_files():
    """File names of the board's images, keyed by their "spacesitems" keys."""
    files = {"normalspaceimg": "images/cellplain.gif", "silverspaceimg": "images/cellsilver.gif",
             "goldspaceimg": "images/cellgold.gif", "silverspaceimg2": "images/cellsilverdone.gif",
             "goldspaceimg2": "images/cellgolddone.gif", "marker": "images/marker.gif"}
    for k in range(1, 11):
        files["item%d" % k] = "images/gem%d.png" % k
        files["item%dm" % k] = "images/gem%dm.png" % k
        for level in range(1, 6):
            files["buried%d-%d" % (level, k)] = "images/buried%d-%d.png" % (level, k)
    for v in (1, 2, 3):
        files["item10m%d" % v] = "images/gem10m%d.gif" % v
    return files


def level_background(level):
    return "images/level%d.jpg" % level


def round_picture(level, rnd):
    return "images/board%d-%d.jpg" % (level, rnd)


GAME_OVER = "images/gameover.jpg"


def _doc(spec):
    w, h, defs, body = spec
    return svg_doc(w, h, body, defs)


def window_icon():
    """The window icon: the first gem at rest on a 32 x 32 field."""
    defs, body = gems.gem_frame(1, "icon", shadow=False)
    return 32, 32, defs, '<g transform="scale(0.8)">%s</g>' % body


def write_icon(ws, dest):
    """A GIF whose outside is its transparent colour: the window manager cuts the icon's mask from it."""
    png = util.render_svg(ws, _doc(window_icon()))
    util.ensure_dir(dest)
    util.run(["convert", png, "-channel", "A", "-threshold", "50%", "+channel", "-dither", "None", "-colors", "255"]
             + util.IM_CLEAN + ["GIF:" + dest])


ICON = "images/orvan.gif"


def build(ws, out, levels):
    f = gem_files()
    path = lambda name: "%s/%s" % (out, name)
    for k in range(1, 11):
        util.write_png_alpha(ws, _doc(gems.rest_strip(k)), path(f["item%d" % k]))
        util.write_png_alpha(ws, _doc(gems.match_strip(k)), path(f["item%dm" % k]))
        for level in range(1, 6):
            util.write_png_alpha(ws, _doc(covers.cover_strip(level, k)), path(f["buried%d-%d" % (level, k)]))
    for v in (1, 2, 3):
        util.write_keyed_gif(ws, _doc(cells.curse_strip(v)), path(f["item10m%d" % v]), matte="#1a1626")
    util.write_keyed_gif(ws, _doc(cells.plain_strip()), path(f["normalspaceimg"]), matte="#16202c")
    util.write_keyed_gif(ws, _doc(cells.silver_strip()), path(f["silverspaceimg"]), matte="#16202c")
    util.write_keyed_gif(ws, _doc(cells.gold_strip()), path(f["goldspaceimg"]), matte="#16202c")
    util.write_keyed_gif(ws, _doc(cells.silver_strip_done()), path(f["silverspaceimg2"]), matte="#16202c")
    util.write_keyed_gif(ws, _doc(cells.gold_strip_done()), path(f["goldspaceimg2"]), matte="#16202c")
    util.write_keyed_gif(ws, _doc(cells.marker_strip()), path(f["marker"]), matte="#202030")
    write_icon(ws, path(ICON))

    util.write_gif(ws, _doc(dialogs.background_tile()), path("images/dback.gif"))
    util.write_keyed_gif(ws, _doc(dialogs.button_strip("ok", "OK")), path("images/dok.gif"), matte="#1e285c", threshold=50)
    util.write_keyed_gif(ws, _doc(dialogs.button_strip("yes", "Yes")), path("images/dyes.gif"), matte="#1e285c", threshold=50)
    util.write_keyed_gif(ws, _doc(dialogs.button_strip("no", "No")), path("images/dno.gif"), matte="#1e285c", threshold=50)
    util.write_jpeg(ws, _doc(dialogs.jpeg_button_strip("cancel", "Cancel")), path("images/dcancel.jpg"), quality=95)
    util.write_keyed_gif(ws, _doc(dialogs.toggle_strip("radio")), path("images/dradio.gif"), matte="#1e285c", threshold=50)
    util.write_keyed_gif(ws, _doc(dialogs.toggle_strip("check")), path("images/dcheck.gif"), matte="#1e285c", threshold=50)
    util.write_keyed_gif(ws, _doc(dialogs.icon_strip()), path("images/dicon.gif"), matte="#1e285c", threshold=50)

    for level in levels:
        util.write_jpeg(ws, _doc(boards.background_svg(level.number)), path(level_background(level.number)), quality=84)
        for rnd in level.rounds:
            x, y, w, h = rnd.picture_rect
            png = util.render_svg(ws, _doc(boards.round_svg(level.number, rnd)))
            dest = path(round_picture(level.number, rnd.number))
            util.ensure_dir(dest)
            util.run(["convert", png, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-background", "black",
                      "-alpha", "remove", "-alpha", "off", "-sampling-factor", "1x1", "-quality", "84"]
                     + util.IM_CLEAN + ["JPEG:" + dest])
    # the statues blend into the backgrounds they stand on, written above
    statues.build(ws, out, levels, level_background)
    util.write_jpeg(ws, _doc(boards.game_over_svg()), path(GAME_OVER), quality=86)
    hud.build(ws, out)
    screens.build(ws, out, levels)
    splash.build_images(ws, out)
    layouts.build_images(ws, out)
    skins.build_images(ws, out)
    menudialog.build_images(ws, out)
    menu.build_images(ws, out)
    story.build_images(ws, out)
