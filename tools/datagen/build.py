"""Rebuilds the whole data set into a staging folder, then brings data/ in line with it:
new and changed files are written, unchanged ones are left untouched, stale ones are removed."""

import argparse
import filecmp
import os
import shutil
import sys

from . import config, fonts, images, layout, music, sounds, util

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.dirname(TOOLS)


# The folders the pipeline makes. Files elsewhere in the target are never removed: pointed at a
# game directory by mistake, a rebuild must not take the player's settings, scores and progress.
PARTS = ("cfg", "fonts", "images", "music", "sounds")


def _files(top):
    out = set()
    for part in PARTS:
        for base, _dirs, names in os.walk(os.path.join(top, part)):
            for name in names:
                out.add(os.path.relpath(os.path.join(base, name), top))
    return out


def sync(stage, data):
    new = _files(stage)
    old = _files(data) if os.path.isdir(data) else set()
    changed = 0
    for rel in sorted(new):
        src, dst = os.path.join(stage, rel), os.path.join(data, rel)
        if rel in old and filecmp.cmp(src, dst, shallow=False):
            continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(src, dst)
        print("wrote   %s" % rel)
        changed += 1
    for rel in sorted(old - new):
        os.remove(os.path.join(data, rel))
        print("removed %s" % rel)
        changed += 1
    for part in PARTS:
        for base, dirs, names in os.walk(os.path.join(data, part), topdown=False):
            if not dirs and not names:
                os.rmdir(base)
    return changed


def main(argv):
    parser = argparse.ArgumentParser(description="Rebuild data/ from the sources under tools/.")
    parser.add_argument("--data", default=os.path.join(ROOT, "data"), help="folder to bring up to date")
    parser.add_argument("--only", choices=list(PARTS), action="append",
                        help="rebuild only these parts (the others are kept as they are)")
    args = parser.parse_args(argv)

    levels = layout.load(os.path.join(TOOLS, "src", "levels.txt"))
    ws = util.Workspace()
    stage = os.path.join(ws.path, "data")
    try:
        parts = args.only or ["fonts", "images", "sounds", "music", "cfg"]
        if args.only:
            # keep what is not rebuilt: start the stage from the current data set
            if os.path.isdir(args.data):
                shutil.copytree(args.data, stage)
            for part in parts:
                shutil.rmtree(os.path.join(stage, part), ignore_errors=True)
        os.makedirs(stage, exist_ok=True)
        if "fonts" in parts:
            fonts.build(stage)
        if "images" in parts:
            images.build(ws, stage, levels)
        if "sounds" in parts:
            sounds.build(ws, stage)
        if "music" in parts:
            music.build(ws, stage)
        if "cfg" in parts:
            config.build(stage, levels)
        changed = sync(stage, args.data)
        print("data set up to date (%d file%s changed)" % (changed, "" if changed == 1 else "s"))
    finally:
        ws.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
