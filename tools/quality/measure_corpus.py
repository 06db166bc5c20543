#!/usr/bin/python3
"""Measures how close quilconv's text pictures come to their sources.

usage: measure_corpus.py MEASURE_DIR [BUILD_DIR] [--photos [PICTURE...]] [--quick]

MEASURE_DIR holds render_ans.py (a text picture drawn as 640 x 400 with 8 x 16
VGA cells) and score.py (PSNR against the source doubled to 640 x 400, and the
SSIM of both after a sigma-2 blur: how alike they look from a viewing
distance; it needs Debian's python3-scipy and python3-skimage).
BUILD_DIR is a build folder with programs/make_corpus and programs/quilconv
(default: build/release). The corpus is made afresh in a temporary folder;
each picture is converted with QUILTON's matcher, with --match best and with
--match eye, over the block glyphs and over all glyphs, with and without
--ice, rendered (bright backgrounds only where --ice was given) and scored.

Prints, for the corpus, Markdown tables of per-pixel PSNR in dB with the cell
PSNR in brackets and the mean over the corpus: one for 79 columns as QUILTON
writes (the last column stays black), one for all 80, and one for each
matcher's default (QUILTON's 79, the others' 80): what a user gets. Then the
summary a user compares matchers by, at each matcher's default width: mean
PSNR, cell PSNR and blurred SSIM.

--photos also measures photographs (PNG or JPEG of any size): each is cut to
the screen's 4:3 shape about its centre, scaled to 320 x 200 and reduced to
256 colours, then measured like the corpus (the summary and the per-picture
table at each matcher's default width). Without pictures after it, the
photographs that Debian's python3-skimage ships are taken. --quick leaves out
the 79- and 80-column tables.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

PICTURES = ["photo", "gradients", "shapes", "lineart", "dither", "colours16"]
SKIMAGE_DATA = "/usr/lib/python3/dist-packages/skimage/data"
SKIMAGE_PHOTOS = ["astronaut.png", "chelsea.png", "coffee.png", "rocket.jpg", "motorcycle_left.png", "camera.png"]
CONFIGS = [
    ("QUILTON", []),
    ("best blocks", ["--match", "best"]),
    ("best blocks --ice", ["--match", "best", "--ice"]),
    ("best all", ["--match", "best", "--glyphs", "all"]),
    ("best all --ice", ["--match", "best", "--glyphs", "all", "--ice"]),
    ("eye blocks", ["--match", "eye"]),
    ("eye blocks --detail high", ["--match", "eye", "--detail", "high"]),
    ("eye blocks --detail low", ["--match", "eye", "--detail", "low"]),
    ("eye blocks --ice", ["--match", "eye", "--ice"]),
    ("eye all", ["--match", "eye", "--glyphs", "all"]),
    ("eye all --detail high", ["--match", "eye", "--glyphs", "all", "--detail", "high"]),
    ("eye all --ice", ["--match", "eye", "--glyphs", "all", "--ice"]),
]


class Measure:
    """Converts, renders and scores, with the measure's own scripts loaded once."""

    def __init__(self, measure_dir, build, folder):
        sys.path.insert(0, measure_dir)
        import render_ans
        import score
        self.render_ans, self.score = render_ans, score
        self.quilconv = os.path.join(build, "programs", "quilconv")
        self.folder = folder

    def __call__(self, source, options, columns, ssim):
        text = os.path.join(self.folder, "out.ans")
        rendered = os.path.join(self.folder, "out.png")
        width = ["--columns", columns] if columns else []
        subprocess.run([self.quilconv, source, "-o", text] + width + options, check=True, stdout=subprocess.DEVNULL)
        with open(text, "rb") as f:
            self.render_ans.render(f.read(), ice="--ice" in options).save(rendered)
        values = self.score.score(source, rendered)
        result = [values["psnr"], values["cell_psnr"]]
        if ssim:
            out = np.asarray(Image.open(rendered).convert("RGB"), float)[:400]
            result.append(self.score.ssim2(self.score.load_ref(source), out))
        return result


def prepare_photo(path, folder):
    """The photograph as NAME.SCR and NAME.PAL: 4:3 about its centre, 320 x 200, 256 colours."""
    image = Image.open(path).convert("RGB")
    w, h = image.size
    if w * 3 > h * 4:
        cut = h * 4 // 3
        image = image.crop(((w - cut) // 2, 0, (w - cut) // 2 + cut, h))
    else:
        cut = w * 3 // 4
        image = image.crop((0, (h - cut) // 2, w, (h - cut) // 2 + cut))
    image = image.resize((320, 200), Image.LANCZOS)
    reduced = image.quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = np.zeros(768, np.uint8)
    used = np.asarray(reduced.getpalette()[:768], np.uint8)
    palette[:len(used)] = used >> 2
    name = os.path.splitext(os.path.basename(path))[0]
    scr = os.path.join(folder, name + ".SCR")
    np.asarray(reduced, np.uint8).tofile(scr)
    palette.tofile(os.path.join(folder, name + ".PAL"))
    return name, scr


def measure_set(measure, sources, columns, ssim):
    return {(name, config): measure(source, options, columns, ssim)
            for name, source in sources for config, options in CONFIGS}


def print_pictures(table, names, title):
    configs = [name for name, _ in CONFIGS]
    print("\n%s\n" % title)
    print("| picture | " + " | ".join(configs) + " |")
    print("|---" * (len(configs) + 1) + "|")
    for picture in names:
        print("| " + picture + " | " + " | ".join("%.2f (%.2f)" % tuple(table[picture, c][:2]) for c in configs) + " |")
    means = [np.mean([table[p, c][:2] for p in names], axis=0) for c in configs]
    print("| mean | " + " | ".join("**%.2f** (%.2f)" % tuple(m) for m in means) + " |")


def print_summary(table, names, title):
    print("\n%s\n" % title)
    print("| matcher | per-pixel PSNR | cell PSNR | SSIM after a sigma-2 blur |")
    print("|---|---|---|---|")
    for config, _ in CONFIGS:
        psnr, cell, ssim = np.mean([table[p, config] for p in names], axis=0)
        print("| %s | %.2f | %.2f | %.3f |" % (config, psnr, cell, ssim))


def main(argv):
    quick = "--quick" in argv
    argv = [a for a in argv if a != "--quick"]
    photos = None
    if "--photos" in argv:
        at = argv.index("--photos")
        photos = argv[at + 1:] or [os.path.join(SKIMAGE_DATA, n) for n in SKIMAGE_PHOTOS]
        argv = argv[:at]
    if len(argv) not in (1, 2) or any(a.startswith("--") for a in argv):
        sys.exit(__doc__)
    build = argv[1] if len(argv) == 2 else "build/release"
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([os.path.join(build, "programs", "make_corpus"), folder], check=True, stdout=subprocess.DEVNULL)
        measure = Measure(argv[0], build, folder)
        corpus = [(p, os.path.join(folder, p + ".SCR")) for p in PICTURES]
        if not quick:
            for columns in ("79", "80"):
                print_pictures(measure_set(measure, corpus, columns, False), PICTURES, "%s columns" % columns)
        table = measure_set(measure, corpus, None, True)
        print_pictures(table, PICTURES, "each matcher's default width")
        print_summary(table, PICTURES, "the corpus, each matcher's default width")
        if photos is not None:
            prepared = [prepare_photo(p, folder) for p in photos]
            names = [name for name, _ in prepared]
            table = measure_set(measure, prepared, None, True)
            print_pictures(table, names, "photographs, each matcher's default width")
            print_summary(table, names, "photographs (%s), each matcher's default width" % ", ".join(names))


if __name__ == "__main__":
    main(sys.argv[1:])
