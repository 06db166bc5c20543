#!/usr/bin/env bash
# Makes the seed corpus of the picture importer's fuzz target: a few very
# small pictures of each kind and variant the importer reads, with ImageMagick.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/fuzz/corpus/picture_import"
mkdir -p "$out"
cd "$out"
rm -f ./*
src=(-size 12x9 gradient:red-blue)
pal=(-size 12x9 gradient:red-blue -colors 16)
convert "${src[@]}" -strip PNG24:rgb.png
convert "${pal[@]}" -strip PNG8:palette.png
convert "${src[@]}" -strip -interlace PNG PNG24:interlaced.png
convert "${src[@]}" -strip -alpha set -channel A -evaluate set 50% +channel PNG32:alpha.png
convert "${src[@]}" -strip -colorspace Gray PNG:gray.png
convert "${pal[@]}" -strip gif.gif
convert "${pal[@]}" -strip -interlace GIF interlaced.gif
convert "${src[@]}" -strip -quality 80 baseline.jpg
convert "${src[@]}" -strip -quality 80 -interlace JPEG progressive.jpg
convert "${src[@]}" -strip -colorspace Gray gray.jpg
convert "${src[@]}" -strip -colorspace CMYK cmyk.jpg
convert "${src[@]}" -type TrueColor BMP3:rgb24.bmp
convert "${pal[@]}" -type Palette BMP3:palette8.bmp
convert "${pal[@]}" -type Palette -compress RLE BMP3:rle8.bmp
convert "${src[@]}" -monochrome BMP3:mono.bmp
convert "${src[@]}" -define bmp:format=bmp4 -alpha set BMP:rgba32.bmp
convert "${pal[@]}" -type Palette PCX:palette8.pcx
convert "${src[@]}" -type TrueColor PCX:rgb24.pcx
convert "${src[@]}" -monochrome PCX:mono.pcx
ls -l "$out"
