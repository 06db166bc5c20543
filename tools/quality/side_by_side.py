#!/usr/bin/python3
"""A picture, its best match and its eye match side by side, as the previews show them.

usage: side_by_side.py PHOTO OUT.png [BUILD_DIR] [--crop=L,T,R,B]

PHOTO (PNG or JPEG of any size) is made a 320 x 200 picture of 256 colours the
way measure_corpus.py makes its photographs; quilconv (BUILD_DIR/programs,
default build/release) converts it with --match best and with --match eye and
writes each preview. OUT.png holds the picture doubled to 640 x 400, then the
two previews, each cut to the rectangle --crop gives in their 640 x 400
pixels (default: all of it).
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

from measure_corpus import prepare_photo


def main(argv):
    crop = (0, 0, 640, 400)
    for option in [a for a in argv if a.startswith("--")]:
        if not option.startswith("--crop="):
            sys.exit(__doc__)
        crop = tuple(int(v) for v in option.split("=")[1].split(","))
    args = [a for a in argv if not a.startswith("--")]
    if len(args) not in (2, 3) or len(crop) != 4:
        sys.exit(__doc__)
    quilconv = os.path.join(args[2] if len(args) == 3 else "build/release", "programs", "quilconv")
    with tempfile.TemporaryDirectory() as folder:
        _, scr = prepare_photo(args[0], folder)
        pixels = np.fromfile(scr, np.uint8).reshape(200, 320)
        palette = (np.fromfile(os.path.splitext(scr)[0] + ".PAL", np.uint8).reshape(256, 3).astype(int) & 63) * 255 // 63
        panels = [Image.fromarray(palette.astype(np.uint8)[pixels]).resize((640, 400), Image.NEAREST)]
        for matcher in ("best", "eye"):
            preview = os.path.join(folder, matcher + ".png")
            subprocess.run([quilconv, scr, "--match", matcher, "-o", os.path.join(folder, matcher + ".ans"),
                            "--preview", preview], check=True)
            panels.append(Image.open(preview).convert("RGB"))
        width, height = crop[2] - crop[0], crop[3] - crop[1]
        out = Image.new("RGB", (3 * width, height))
        for i, panel in enumerate(panels):
            out.paste(panel.crop(crop), (i * width, 0))
        out.save(args[1], optimize=True)


if __name__ == "__main__":
    main(sys.argv[1:])
