"""A still of the round screen put together from a built data set and its cfg/orvan.cfg, for looking
at the layout: the level background, the round's picture with gems on its cells, the frame, the logo
and the HUD as the configuration places them, and optionally a banner or a dialog over it.

    python3 -m datagen.mockup DATA OUT.png [LEVEL ROUND [banner N | endround | replay | hint N]]"""

import base64
import os
import random
import sys

from . import util

CELL = 40


def read_cfg(path):
    sections, current = {}, None
    with open(path, "rb") as f:
        for raw in f.read().decode("latin-1").split("\r\n"):
            if raw.startswith("[") and raw.endswith("]"):
                current = sections.setdefault(raw[1:-1], {})
            elif "=" in raw and current is not None and not raw.startswith("#"):
                k, v = raw.split("=", 1)
                current[k] = v
    return sections


def point(text):
    x, y = text.split(",")
    return int(x), int(y)


class Still:
    def __init__(self, ws, data):
        self.ws, self.data, self.parts, self.defs = ws, data, [], []

    def _png(self, rel, frame=0, frames=1):
        """The file as a PNG data URI: keyed files lose their key colour, strips give one frame."""
        src = os.path.join(self.data, rel)
        out = self.ws.file(".png")
        args = ["convert", src]
        if not rel.endswith(".png"):
            key = util.run(["convert", src, "-format", "%[pixel:p{0,0}]", "info:-"]).decode().strip()
            args += ["-alpha", "set", "-transparent", key]
        if frames > 1:
            w = int(util.run(["identify", "-format", "%w", src]).decode()) // frames
            args += ["-crop", "%dx0+%d+0" % (w, w * frame), "+repage"]
        util.run(args + ["PNG32:" + out])
        size = util.run(["identify", "-format", "%w %h", out]).decode().split()
        with open(out, "rb") as f:
            return "data:image/png;base64," + base64.b64encode(f.read()).decode(), int(size[0]), int(size[1])

    def image(self, rel, x, y, frame=0, frames=1, keyed=True):
        uri, w, h = self._png(rel, frame, frames) if keyed or rel.endswith(".png") else self._plain(rel)
        self.parts.append('<image x="%d" y="%d" width="%d" height="%d" xlink:href="%s"/>' % (x, y, w, h, uri))
        return w, h

    def _plain(self, rel):
        src = os.path.join(self.data, rel)
        size = util.run(["identify", "-format", "%w %h", src]).decode().split()
        with open(src, "rb") as f:
            kind = "jpeg" if rel.endswith(".jpg") else "gif"
            return "data:image/%s;base64,%s" % (kind, base64.b64encode(f.read()).decode()), int(size[0]), int(size[1])

    def text(self, x, y, text, size, colour, anchor="start", font="Play", weight="bold"):
        self.parts.append('<text x="%d" y="%d" font-family="%s" font-weight="%s" font-size="%d" fill="rgb(%s)" text-anchor="%s">%s</text>'
                          % (x + 1, y + size + 1, font, weight, size, "0,0,0", anchor, text))
        self.parts.append('<text x="%d" y="%d" font-family="%s" font-weight="%s" font-size="%d" fill="rgb(%s)" text-anchor="%s">%s</text>'
                          % (x, y + size, font, weight, size, colour, anchor, text))

    def save(self, out):
        svg = util.svg_doc(800, 600, "".join(self.parts), "".join(self.defs))
        png = util.render_svg(self.ws, svg)
        util.run(["convert", png, out])


def main(argv):
    data, out = argv[0], argv[1]
    level = int(argv[2]) if len(argv) > 2 else 1
    rnd = int(argv[3]) if len(argv) > 3 else 1
    extra = argv[4:]
    cfg = read_cfg(os.path.join(data, "cfg", "orvan.cfg"))
    ws = util.Workspace()
    s = Still(ws, data)
    lv = cfg["level%d" % level]
    s.image(lv["img"], 0, 0, keyed=False)
    # the statue as the earlier rounds left it, stamped into the background
    if "r%dstatueimg" % (rnd - 1) in lv:
        s.image(lv["r%dstatueimg" % (rnd - 1)], *point(lv["statuepos"]))
    ox, oy = point(lv["r%doffset" % rnd])
    rx, ry = point(lv["r%drowoffset" % rnd])
    s.image(lv["r%dimg" % rnd], ox, oy, keyed=False)
    rows = []
    j = 0
    while "r%drow%d" % (rnd, j) in lv:
        rows.append(lv["r%drow%d" % (rnd, j)])
        j += 1
    first = int(lv.get("firstitemnum", "1"))
    kinds = int(lv.get("r%ditems" % rnd, "5"))
    rng = random.Random(level * 100 + rnd)
    items = cfg["spacesitems"]
    for j, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch == "0":
                continue
            x, y = ox + rx + CELL * c, oy + ry - CELL * j
            s.image(items["item%d" % rng.randint(first, first + kinds - 1)], x, y, 0, 4)
            if ch not in "01":
                s.image(items["buried%d-%d" % (level, 1)], x, y, 0, 4)
    ov = cfg["overlays"]
    for piece in ("top", "left", "bottom", "right", "logo"):
        s.image(ov[piece], *point(ov[piece + "pos"]))
    tm = cfg["timer"]
    tx, ty = point(tm["pos"])
    bx, by = point(tm["baroffset"])
    ticks = int(tm["ticks"])
    value = ticks * 2 // 3
    s.parts.append('<svg x="%d" y="%d" width="200" height="80" overflow="hidden">' % (tx, ty))
    s.image(tm["imgtongue%d" % level], bx + value - ticks, by)
    s.parts.append("</svg>")
    s.image(tm["img%d" % level], tx, ty, 0, 3)
    s.image(tm["imgeye%d" % level], *point(tm["eyepos"]))
    lab = cfg["levellable"]
    lx, ly = point(lab["pos"])
    s.text(lx, ly, "%s %d-%d" % (cfg["text"]["level"], level, rnd), 20, lab["col1"])
    sc = cfg["score"]
    size = int(sc["fontsize"])
    s.text(*point(sc["lablepos"]), cfg["text"]["score"], size, sc["col"])
    px, py = point(sc["pos"])
    s.text(px + int(sc["width"]), py, "12,340", size, sc["col"], anchor="end")
    li = cfg["lives"]
    s.image(li["img"], *point(li["pos"]), 0, 2)
    s.image(li["imgnums"], *point(li["numspos"]), 3, 22)
    mb = cfg["menubutton"]
    s.image(mb["img%d" % level], *point(mb["pos"]), 0, 4)
    if extra[:1] == ["banner"]:
        bt = cfg["bigtext"]
        n = int(extra[1])
        if n == 4:
            s.image(bt["img4"], *point(bt["bonuspos"]))
            dx, dy = point(bt["bonusdigitspos"])
            sx, sy = point(bt["bonusdigitsoffsetpos"])
            for i, d in enumerate((1, 2, 3, 0)):
                s.image(bt["imgnums"], dx + i * sx, dy + i * sy, d, 10)
        else:
            s.image(bt["img%d" % n], *point(bt["centerpos"]))
    elif extra[:1] == ["hint"]:
        h = cfg["hints"]
        gx, gy = ox + rx + CELL * 2, oy + ry - CELL * 1
        bx, by = gx - 90 + 65, gy - 60 - 80
        s.image(h["balloon"], bx, by)
        s.image(h["hint%s" % extra[1]], bx + point(h["hintpos"])[0], by + point(h["hintpos"])[1])
        hx, hy = point(h["buttonpos"])
        s.image(h["donesmall"], bx + hx, by + hy, 0, 4)
    elif extra[:1] == ["endround"]:
        _end_round(s, cfg, level, rnd, int(extra[1]) if len(extra) > 1 else 2, "lost" in extra)
    elif extra[:1] == ["replay"]:
        _replay(s, cfg, level, rnd)
    s.save(out)
    ws.close()


def _end_round(s, cfg, level, rnd, rank, lost):
    er, rp = cfg["endround"], cfg["replay"]
    dx, dy = point(er["dialogpos"])
    at = lambda key, sec=er: tuple(a + b for a, b in zip((dx, dy), point(sec[key])))
    s.image(er["img"], dx, dy)
    s.image(er["img2"], *at("img2pos"))
    s.image(er["img1"], *at("img1pos"))
    if lost:
        s.image(er["imgtryagain"], *at("imgtryagainpos"))
    s.image(er["button1img"], *at("button1pos"), 0, 4)
    s.image(er["button2img"], *at("button2pos"), 0, 4)
    board = sum((5, 6, 7, 8, 10)[:level - 1]) + rnd - 1
    for i in range(board + 1):
        s.image(er["pathimg"], *at("p%d" % (i + 1)), i + 36 * (rank - 1), 180)
    rx, ry = at("rankpos")
    s.image(er["rankimg"], rx, ry + (rank - 1) * int(er["rankspace"]), rank - 1, 5)
    if level == 5 and rnd == 10:
        s.image(er["arrowsimg"], *at("arrowspos"), min(rank, 4), 5)
        s.image(er["ximg"], *at("xpos"), rank - 1, 5)
    s.image(rp["skullimg"], *at("skullpos", rp), 0, int(rp["skullframes"]))
    col = er["fontcol"]
    lx, ly = at("levelpos")
    s.text(lx + 280, ly, "%s %d-%d  %s" % (cfg["text"]["level"], level, rnd, "Adventurer"), 24, col, anchor="middle")
    for key, text in (("scorepos", "12,340 " + cfg["text"]["points"]), ("hiscorepos", "25,960"), ("achievedbypos", "Marta")):
        x, y = at(key)
        s.text(x + 125, y, text, 20, col, anchor="middle")
    sx, sy = at("storypos")
    s.text(sx, sy, "The tide has gone out and left", 15, er["storyfontcol"], font="Liberation Sans", weight="normal")


def _replay(s, cfg, level, rnd):
    rp = cfg["replay"]
    dx, dy = 120, 80
    at = lambda key: tuple(a + b for a, b in zip((dx, dy), point(rp[key])))
    s.image(rp["img"], dx, dy)
    s.image(rp["overlayimg"], *at("overlaypos"))
    bx, by = at("boardspos")
    board = sum((5, 6, 7, 8, 10)[:level - 1]) + rnd - 1
    s.image(rp["boardsoutlineimg"], bx - 2, by - 4, 1, 5)
    s.image(rp["boardsimg"], bx, by, board, 37)
    rx, ry = at("radiopos")
    for k in range(1, 6):
        s.image(rp["radio%dimg" % k], rx, ry + (k - 1) * int(rp["radiospacing"]), 3 if k == 2 else 0, 4)
    s.image(rp["sliderimg"], *at("sliderpos"))
    sx, sy = at("sliderpos")
    s.image(rp["sliderknobimg"], sx + 120, sy - 4)
    s.image(rp["button1img"], *at("button1posa"), 0, 4)
    s.image(rp["button2imga"], *at("button2posa"), 0, 4)
    s.image(rp["skullimg"], *at("skullpos"), 3, int(rp["skullframes"]))
    s.text(*at("titlepos"), rp["titletext"], 22, rp["titlecol"])
    lx, ly = at("levelpos")
    s.text(lx + 160, ly, "Level %d-%d  Adventurer" % (level, rnd), 20, rp["levelcol"], anchor="middle")
    for key, label in (("yourhighestpos", "yourhighest"), ("highestpos", "highest"), ("achievedbypos", "achievedby")):
        s.text(*at(key), cfg["text"][label] + " 12,340", 18, rp["fontcol"])


if __name__ == "__main__":
    main(sys.argv[1:])
