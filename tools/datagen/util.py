"""Shared helpers of the data generators: running tools, rendering SVG, writing images."""

import os
import subprocess
import tempfile

KEY = (255, 0, 255)
KEY_HEX = "#ff00ff"

# The same bytes on every run: no dates, no comments, no creation stamps.
IM_CLEAN = ["-strip", "+set", "date:create", "+set", "date:modify", "+set", "date:timestamp"]
PNG_CLEAN = ["-define", "png:exclude-chunks=date,time,tEXt,zTXt,iTXt"]


def run(cmd, **kw):
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)
    if result.returncode != 0:
        raise RuntimeError("command failed: %s\n%s" % (" ".join(cmd), result.stderr.decode(errors="replace")))
    return result.stdout


class Workspace:
    """A scratch folder for intermediate files of one build."""

    def __init__(self):
        self._dir = tempfile.TemporaryDirectory(prefix="orvandel-data-")
        self._count = 0

    @property
    def path(self):
        return self._dir.name

    def file(self, suffix):
        self._count += 1
        return os.path.join(self._dir.name, "f%05d%s" % (self._count, suffix))

    def close(self):
        self._dir.cleanup()


def svg_doc(width, height, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="0 0 %d %d"><defs>%s</defs>%s</svg>'
            % (width, height, width, height, defs, body))


def render_svg(ws, svg_text):
    """Renders an SVG document to an RGBA PNG in the workspace and returns its path."""
    src = ws.file(".svg")
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg_text)
    out = ws.file(".png")
    run(["rsvg-convert", "-f", "png", "-o", out, src])
    return out


def ensure_dir(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)


def write_png_alpha(ws, svg_text, dest):
    """An image that keeps its own alpha channel: 32-bit PNG."""
    png = render_svg(ws, svg_text)
    ensure_dir(dest)
    # the engine may key on the top-left pixel: keep it clear
    run(["convert", png, "-alpha", "set", "-fill", "none", "-draw", "color 0,0 point"] + IM_CLEAN + PNG_CLEAN + ["-define", "png:color-type=6", "-define", "png:bit-depth=8",
                                                  "-define", "png:compression-level=9", "PNG32:" + dest])


def write_keyed_gif(ws, svg_text, dest, matte="#202030", threshold=45, colors=255):
    """A colour-keyed GIF: soft edges are blended over the matte colour the image will mostly stand on,
    and every pixel below the alpha threshold becomes the key colour, which the top-left pixel holds."""
    png = render_svg(ws, svg_text)
    keyed_gif_from_png(png, dest, matte, threshold, colors)


def keyed_gif_from_png(png, dest, matte="#202030", threshold=45, colors=255, crop=None):
    """As write_keyed_gif, from a rendered PNG; with crop (x, y, w, h) only that part is kept."""
    ensure_dir(dest)
    cut = ["-crop", "%dx%d+%d+%d" % (crop[2], crop[3], crop[0], crop[1]), "+repage"] if crop else []
    run(["convert", png] + cut + [
         "(", "-clone", "0", "-background", matte, "-alpha", "remove", "-alpha", "off", ")",
         "(", "-clone", "0", "-alpha", "extract", "-threshold", "%d%%" % threshold, ")",
         "-delete", "0", "-alpha", "off", "-compose", "CopyOpacity", "-composite",
         "-background", KEY_HEX, "-compose", "Over", "-alpha", "remove", "-alpha", "off",
         "-fill", KEY_HEX, "-draw", "point 0,0",
         "-dither", "None", "-colors", str(colors)] + IM_CLEAN + ["GIF:" + dest])


def force_colour(dest, x, y, colour):
    """Gives every pixel of the colour at (x, y) exactly this colour, which quantising may have moved."""
    found = run(["convert", dest, "-format", "%[pixel:p{" + "%d,%d" % (x, y) + "}]", "info:-"]).decode().strip()
    run(["convert", dest, "-fill", colour, "-opaque", found] + IM_CLEAN + ["GIF:" + dest])


def write_gif(ws, svg_text, dest, colors=256, dither=True):
    png = render_svg(ws, svg_text)
    ensure_dir(dest)
    run(["convert", png, "-background", "black", "-alpha", "remove", "-alpha", "off"]
        + (["-dither", "FloydSteinberg"] if dither else ["-dither", "None"])
        + ["-colors", str(colors)] + IM_CLEAN + ["GIF:" + dest])


def write_jpeg(ws, svg_text, dest, quality=90):
    png = render_svg(ws, svg_text)
    ensure_dir(dest)
    run(["convert", png, "-background", "black", "-alpha", "remove", "-alpha", "off",
         "-sampling-factor", "1x1", "-quality", str(quality)] + IM_CLEAN + ["JPEG:" + dest])


def write_text(dest, lines):
    """Configuration files: 8-bit text, CR LF line ends."""
    ensure_dir(dest)
    with open(dest, "wb") as f:
        for line in lines:
            f.write(line.encode("latin-1") + b"\r\n")
