"""Free fonts from Debian packages, copied under the names the configuration files use."""

import os
import shutil

# (file in the data set, Debian package, font file, licence text to copy beside it)
FONTS = [
    ("fonts/arial.ttf", "fonts-liberation2", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
     "fonts/LICENSE-LiberationSans.txt", "/usr/share/doc/fonts-liberation2/copyright"),
    ("fonts/sansitalic.ttf", "fonts-liberation2", "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf",
     "fonts/LICENSE-LiberationSans.txt", "/usr/share/doc/fonts-liberation2/copyright"),
    ("fonts/bnkgothm.ttf", "fonts-play", "/usr/share/fonts/truetype/play/Play-Bold.ttf",
     "fonts/LICENSE-Play.txt", "/usr/share/doc/fonts-play/copyright"),
]


def build(out):
    for dest, package, src, licence_dest, licence_src in FONTS:
        for path in (src, licence_src):
            if not os.path.exists(path):
                raise RuntimeError("%s is missing: install the Debian package %s" % (path, package))
        os.makedirs(os.path.join(out, "fonts"), exist_ok=True)
        shutil.copyfile(src, os.path.join(out, dest))
        shutil.copyfile(licence_src, os.path.join(out, licence_dest))
