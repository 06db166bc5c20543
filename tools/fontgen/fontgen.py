#!/usr/bin/env python3
"""Builds the code page 437 bitmap fonts of the graphics layer and the text screen.

Reads PSF1 console fonts that carry a Unicode table (Debian's console-setup-linux
package installs them under /usr/share/consolefonts), maps every code page 437
code to its Unicode code point and takes each glyph from the first font, in a
fixed order of preference, that has a glyph for it. Writes
common/font_cp437.h, font_cp437_8x8.cpp and font_cp437_8x16.cpp.

Usage: fontgen.py [--fonts DIR] [--out DIR]
Exit status 1 when a code the system draws is not covered by any font.
"""

import argparse
import gzip
import os
import sys

# Code page 437: the Unicode code point of the shape shown for each code.
# Code 0 is a blank cell by definition and has no entry.
CP437 = [
    None, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
] + list(range(0x20, 0x7F)) + [
    0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
]
assert len(CP437) == 256

# Shapes that fonts commonly file under a neighbouring code point. Used only
# when no font has the code point above.
ALTERNATES = {
    0x10: [0x25B6],          # right-pointing pointer as triangle
    0x11: [0x25C0],          # left-pointing pointer as triangle
    0xE1: [0x03B2],          # sharp s drawn as beta
    0xE6: [0x03BC],          # micro sign as mu
    0xED: [0x03D5, 0x00F8],  # phi
    0xEE: [0x2208],          # epsilon as element-of
    0xF9: [0x00B7],          # bullet operator as middle dot
    0xFA: [0x2219],
    0xFF: [0x0020],          # no-break space looks like a space
    0x07: [0x2219, 0x00B7],
}

# Codes the system draws: they must come from a real glyph.
REQUIRED = sorted(set([22] + list(range(32, 127)) + [177] + list(range(219, 224))
                      + [251, 254] + list(range(179, 219)) + [205, 186, 201, 187, 200, 188]))


def block_elements(height):
    """The full and half blocks drawn exactly: some VGA-style fonts leave a
    row between their upper and lower halves, which shows as a seam in
    half-block pictures on the text screen."""
    half = height // 2
    full = bytes([0xFF] * height)
    return {
        219: full,
        220: bytes(half) + bytes([0xFF] * (height - half)),
        221: bytes([0xF0] * height),
        222: bytes([0x0F] * height),
        223: bytes([0xFF] * half) + bytes(height - half),
    }


PREFERENCE = {
    8: ["Uni2-VGA8", "FullGreek-VGA8", "Uni1-VGA8", "Lat15-VGA8", "Lat2-VGA8",
        "FullCyrSlav-VGA8", "Greek-VGA8", "CyrSlav-VGA8", "Lat7-VGA8", "Lat38-VGA8"],
    16: ["FullGreek-VGA16", "Uni2-VGA16", "Uni1-VGA16", "Lat15-VGA16", "Lat2-VGA16",
         "FullCyrSlav-VGA16", "Greek-VGA16", "CyrSlav-VGA16", "Lat7-VGA16", "Lat38-VGA16"],
}

PSF1_MAGIC = b"\x36\x04"
PSF1_MODE512 = 0x01
PSF1_MODEHASTAB = 0x02
PSF1_SEPARATOR = 0xFFFF
PSF1_STARTSEQ = 0xFFFE


def read_psf1(path):
    """Returns (height, {code point: glyph rows}) of a PSF1 font with a Unicode table."""
    with gzip.open(path, "rb") as f:
        data = f.read()
    if data[:2] != PSF1_MAGIC:
        raise ValueError(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    count = 512 if mode & PSF1_MODE512 else 256
    if not mode & PSF1_MODEHASTAB:
        raise ValueError(f"{path}: no Unicode table")
    glyphs = [data[4 + i * height: 4 + (i + 1) * height] for i in range(count)]
    table = {}
    pos = 4 + count * height
    for index in range(count):
        in_sequence = False
        while True:
            value = int.from_bytes(data[pos:pos + 2], "little")
            pos += 2
            if value == PSF1_SEPARATOR:
                break
            if value == PSF1_STARTSEQ:
                in_sequence = True  # combining sequences are of no use here
            elif not in_sequence:
                table.setdefault(value, glyphs[index])
    return height, table


def collect(fonts_dir, height):
    fonts = []
    for name in PREFERENCE[height]:
        path = os.path.join(fonts_dir, name + ".psf.gz")
        if not os.path.exists(path):
            print(f"note: {name} not found, skipped", file=sys.stderr)
            continue
        font_height, table = read_psf1(path)
        if font_height != height:
            raise ValueError(f"{path}: glyphs are {font_height} rows high, expected {height}")
        fonts.append((name, table))
    if not fonts:
        raise SystemExit(f"no 8x{height} font found in {fonts_dir}")

    rows = []
    sources = []
    missing = []
    exact = block_elements(height)
    for code, point in enumerate(CP437):
        if point is None:
            rows.append(bytes(height))
            sources.append("blank")
            continue
        if code in exact:
            rows.append(exact[code])
            sources.append("exact block")
            continue
        found = None
        for candidate in [point] + ALTERNATES.get(code, []):
            for name, table in fonts:
                if candidate in table:
                    found = (table[candidate], name if candidate == point else f"{name}, U+{candidate:04X}")
                    break
            if found:
                break
        if found:
            rows.append(found[0])
            sources.append(found[1])
        else:
            rows.append(bytes(height))
            sources.append("missing, blank")
            missing.append(code)
    return rows, sources, missing


def describe(code):
    point = CP437[code]
    if point is None:
        return "blank"
    char = chr(point)
    shown = char if char.isprintable() and char != " " else ""
    return f"U+{point:04X} {shown}".rstrip()


def write_font(path, height, rows, sources):
    name = f"kFont8x{height}"
    lines = [
        f"// Code page 437 glyphs, 8 pixels wide and {height} rows high, one byte per row",
        "// (bit 7 is the leftmost pixel). Generated by tools/fontgen/fontgen.py from",
        "// Debian's console-setup-linux fonts; do not edit by hand.",
        '#include "common/font_cp437.h"',
        "",
        "namespace common {",
        "",
        f"const std::array<std::array<uint8_t, {height}>, 256> {name} = {{{{",
    ]
    for code, (glyph, source) in enumerate(zip(rows, sources)):
        values = ", ".join(f"0x{b:02X}" for b in glyph)
        lines.append(f"    {{{{{values}}}}},  // {code:3d} {describe(code)} [{source}]")
    lines += ["}};", "", "}  // namespace common", ""]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def write_header(path):
    text = """\
// Code page 437 bitmap fonts: 8x8 for text on the graphics screen, 8x16 for the
// text screen (and for judging and previewing converted text). One byte per
// row, bit 7 the leftmost pixel. The tables are generated by
// tools/fontgen/fontgen.py.
#pragma once

#include <array>
#include <cstdint>

namespace common {

extern const std::array<std::array<uint8_t, 8>, 256> kFont8x8;
extern const std::array<std::array<uint8_t, 16>, 256> kFont8x16;

}  // namespace common
"""
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fonts", default="/usr/share/consolefonts")
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "common"))
    args = parser.parse_args()

    ok = True
    for height in (8, 16):
        rows, sources, missing = collect(args.fonts, height)
        for code in missing:
            print(f"warning: 8x{height}: code {code} ({describe(code)}) is in no font, left blank",
                  file=sys.stderr)
        uncovered = [c for c in REQUIRED if c in missing]
        if uncovered:
            print(f"error: 8x{height}: codes the system draws are not covered: {uncovered}",
                  file=sys.stderr)
            ok = False
        write_font(os.path.join(args.out, f"font_cp437_8x{height}.cpp"), height, rows, sources)
        print(f"8x{height}: {256 - len(missing)} of 256 codes, {len(missing)} missing")
    write_header(os.path.join(args.out, "font_cp437.h"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
