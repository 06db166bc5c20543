#!/usr/bin/python3
"""Measures how close quilconv's text pictures come to their sources.

usage: measure_corpus.py MEASURE_DIR [BUILD_DIR]

MEASURE_DIR holds render_ans.py (a text picture drawn as 640 x 400 with 8 x 16
VGA cells) and score.py (PSNR against the source doubled to 640 x 400).
BUILD_DIR is a build folder with programs/make_corpus and programs/quilconv
(default: build/release). The corpus is made afresh in a temporary folder;
each picture is converted with QUILTON's matcher and with --match best over
the block glyphs and over all glyphs, with and without --ice, rendered
(bright backgrounds only where --ice was given) and scored. Prints a
Markdown table of per-pixel PSNR in dB, with the cell PSNR in brackets, and
the mean over the corpus: one for 79 columns as QUILTON writes (the last
column stays black), one for all 80, and one for each matcher's default
(QUILTON's 79, the best match's 80): what a user gets.
"""
import os
import re
import subprocess
import sys
import tempfile

PICTURES = ["photo", "gradients", "shapes", "lineart", "dither", "colours16"]
CONFIGS = [
    ("QUILTON", []),
    ("best blocks", ["--match", "best"]),
    ("best blocks --ice", ["--match", "best", "--ice"]),
    ("best all", ["--match", "best", "--glyphs", "all"]),
    ("best all --ice", ["--match", "best", "--glyphs", "all", "--ice"]),
]


def run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def score(measure, source, rendered):
    out = subprocess.run(["/usr/bin/python3", os.path.join(measure, "score.py"), source, rendered],
                         check=True, capture_output=True, text=True).stdout
    values = dict(re.findall(r"(\w+)=([\d.]+)", out))
    return float(values["psnr"]), float(values["cell_psnr"])


def main(argv):
    if len(argv) not in (1, 2):
        sys.exit(__doc__)
    measure = argv[0]
    build = argv[1] if len(argv) == 2 else "build/release"
    quilconv = os.path.join(build, "programs", "quilconv")
    with tempfile.TemporaryDirectory() as folder:
        run([os.path.join(build, "programs", "make_corpus"), folder])
        for columns in ("79", "80", None):
            table = {}
            for picture in PICTURES:
                source = os.path.join(folder, picture + ".SCR")
                for name, options in CONFIGS:
                    text = os.path.join(folder, "out.ans")
                    rendered = os.path.join(folder, "out.png")
                    width = ["--columns", columns] if columns else []
                    run([quilconv, source, "-o", text] + width + options)
                    ice = [] if "--ice" in options else ["--no-ice"]
                    run(["/usr/bin/python3", os.path.join(measure, "render_ans.py"), text, rendered] + ice)
                    table[picture, name] = score(measure, source, rendered)
            print_table(table, columns)


def print_table(table, columns):
    names = [name for name, _ in CONFIGS]
    print("\n%s\n" % ("%s columns" % columns if columns else "each matcher's default width"))
    print("| picture | " + " | ".join(names) + " |")
    print("|---" * (len(names) + 1) + "|")
    for picture in PICTURES:
        cells = ["%.2f (%.2f)" % table[picture, name] for name in names]
        print("| " + picture + " | " + " | ".join(cells) + " |")
    means = []
    for name in names:
        values = [table[picture, name] for picture in PICTURES]
        means.append("**%.2f** (%.2f)" % (sum(v[0] for v in values) / len(values), sum(v[1] for v in values) / len(values)))
    print("| mean | " + " | ".join(means) + " |")

if __name__ == "__main__":
    main(sys.argv[1:])
