/*
 * Holds the help text of the quilconv batch converter as one constant string, declared through the
 * options header. The text covers the outputs, the stages (run in the order the command line gives
 * them), the two cell matchers, the batch controls and the three exit statuses.
 */
#include "converter/batch/options.h"

namespace quilton::batch {

const char* const kQuilconvUsage = R"(usage: quilconv IN... [options]

Converts pictures into text pictures of code page 437 characters in the 16
text colours with ANSI escape sequences, as QUILTON does, with no window.
IN is a PNG, GIF, BMP, PCX or JPEG picture, or a raw NAME.SCR (320 x 200, one
colour register a pixel) with NAME.PAL beside it; - reads standard input.
Without options the text is what QUILTON writes to QUIL.ANS after Next on
every bar and the shade style.

Output
  -o, --output OUT       a file, - for standard output, or a folder (one
                         NAME.ANS per input; needed for several inputs unless
                         each goes beside its input). Default: NAME.ANS beside
                         each input, standard output for -.
  --utf8                 Unicode text with LF line ends, for today's terminals
                         (default: code page 437 with CR LF, as QUILTON writes)
  --sauce FIELDS         append a SAUCE record: title=...,author=...,group=...
                         and optionally date=CCYYMMDD (default today); a comma
                         or backslash inside a value is written \, or \\.
                         Title up to 35 characters, author and group up to 20.
  --preview OUT.png      also a picture of the text as a VGA text screen shows
                         it (640 x 400 for 25 rows); a folder for several inputs
  --preview-cells 8|9    cell width of the preview: 9 gives 720 x 400 [8]
  --columns 79|80        79 characters a line as QUILTON writes, or all 80
                         (code page 437 rows then end by the screen's wrap)
                         [79; 80 with --match best]
  --rows 25|auto         25 rows (the picture fitted to the 320 x 200 screen),
                         or as many as a tall picture needs at 320 pixels wide

Stages, applied in the order given; the Color choices come first
  --level R,G,B          Color, Level: gain offsets -20..60 per channel
                         (gain = 100 + 5 x offset per cent)
  --thresh               Color, Thresh: four levels per component
  --mono                 Color, Mono: grey
  --zoom F@X,Y           Scale, 2x/3x/4x: F is 2, 3 or 4; the area whose
                         top-left corner is (X,Y) fills the picture
  --rescale L,T,R,B:L,T,R,B
                         Scale, Box: the source rectangle onto the destination
                         one, each given by two corners as they are clicked
  --median, --blend, --brite, --4x4
                         Filter: MEDIAN, BLEND, BRITE, 4x4
  --fill C@X,Y           Paint, Fill: the area around (X,Y) in colour C
  --box C@L,T,R,B        Paint, Box: a filled box in colour C
  --line C@X1,Y1,X2,Y2[,X3,Y3...]
                         Paint, Line: 3-pixel lines from point to point
  --style shade|half     Scan: the shade style or the half-block style [shade]
  Points are pixels of the 320-pixel-wide picture, (0,0) at the top left.
  Colours are 0..15 or black, blue, green, cyan, red, magenta, brown,
  lightgrey, darkgrey, lightblue, lightgreen, lightcyan, lightred,
  lightmagenta, yellow, white.

Matching
  --match quilton|best   QUILTON's cell matcher, or for each cell the glyph
                         and colours closest to the picture before the
                         reduction [quilton]
  --glyphs blocks|all    with --match best: the block glyphs (space, shades,
                         full and half blocks, small square, bar), or every
                         glyph [blocks]
  --ice                  with --match best: bright backgrounds too, as art
                         viewers show them (recorded in SAUCE)

Batches
  -j, --jobs N           pictures converted at a time [one per core]
  -h, --help             this text

Each output is written whole or not at all. Exit status: 0 when every input
was converted, 1 when one or more failed (each is named), 2 for a bad command
line (nothing is written).
)";

}  // namespace quilton::batch
