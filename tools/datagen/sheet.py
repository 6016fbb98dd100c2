"""A contact sheet of built images, for looking at them: keyed colours are shown as the backdrop
the engine would show through them.  python3 -m datagen.sheet DATA OUT.png [GLOB...]"""

import fnmatch
import os
import sys

from . import util


def main(argv):
    data, out = argv[0], argv[1]
    patterns = argv[2:] or ["images/*"]
    names = sorted(os.path.relpath(os.path.join(b, n), data) for b, _d, ns in os.walk(data) for n in ns)
    names = [n for n in names if any(fnmatch.fnmatch(n, p) for p in patterns)]
    ws = util.Workspace()
    tiles = []
    for name in names:
        src = os.path.join(data, name)
        tile = ws.file(".png")
        if name.endswith(".png"):
            util.run(["convert", src, "-background", "#1e2436", "-alpha", "remove", "-alpha", "off", "-scale", "200%", tile])
        else:
            # the engine keys on the top-left pixel
            key = util.run(["convert", src, "-format", "%[pixel:p{0,0}]", "info:-"]).decode().strip()
            util.run(["convert", src, "-fill", "#1e2436", "-opaque", key, "-scale", "200%", tile])
        tiles.append(tile)
        tiles.append(name)
    args = ["montage"]
    for i in range(0, len(tiles), 2):
        args += ["-label", tiles[i + 1], tiles[i]]
    args += ["-tile", "2x", "-geometry", "+6+6", "-background", "#101018", "-fill", "#dddddd", "-pointsize", "10", out]
    util.run(args)
    ws.close()


if __name__ == "__main__":
    main(sys.argv[1:])
