#!/usr/bin/env bash
# Counts the instructions (callgrind) of the conversion's hot paths, so that a
# change can be compared with the one before it whatever else the machine does:
#   convert_picture  QUILTON's matcher and writer over the reduced sample, one pass
#   best_match       the best match over the block glyphs, one sample picture
#   quilconv         quilconv converting the sample .SCR, as its own process
#   headless_run     quilpc --headless running QUILTON on the sample to QUIL.ANS
#
# usage: tools/measure_instructions.sh [BIN_DIR]
#   BIN_DIR holds ansi_bench, quilconv_bench, quilconv and quilpc (default:
#   build/release's bench/ and programs/, built with the release preset).
#   CONVERT_FUNCTION and BEST_FUNCTION name the functions the two benchmarks
#   time, as callgrind's --toggle-collect takes them (blank-separated), for
#   builds that call them otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

if [ $# -ge 1 ]; then
  bin_of() { echo "$1/$2"; }
  bins=$1
else
  bin_of() { case "$2" in *_bench) echo "$1/bench/$2" ;; *) echo "$1/programs/$2" ;; esac; }
  bins=build/release
fi
for tool in ansi_bench quilconv_bench quilconv quilpc; do
  [ -x "$(bin_of "$bins" $tool)" ] || { echo "measure_instructions: $(bin_of "$bins" $tool) is not built" >&2; exit 2; }
done
command -v valgrind >/dev/null || { echo "measure_instructions: valgrind is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp sample/QUILTON.SCR sample/QUILTON.PAL "$work/"

# Total instructions of a callgrind run, or of the calls below one function.
total() { grep -E '^(summary|totals):' "$1" | head -n 1 | awk '{print $2}'; }
run_callgrind() {
  local out=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1
}

# One benchmark iteration (min_time 0 runs one), counted from the functions it
# times down (blank-separated patterns), so that its own set-up is left out.
bench_iteration() {
  local bench=$1 name=$2 out=$work/$2.out toggles=()
  for function in $3; do toggles+=("--toggle-collect=$function"); done
  run_callgrind "$out" "${toggles[@]}" "$(bin_of "$bins" "$bench")" \
    --benchmark_filter="^${name}\$" --benchmark_min_time=0
  total "$out"
}

printf '%-16s %15s\n' what instructions
printf '%-16s %15s\n' convert_picture \
  "$(bench_iteration ansi_bench BM_ConvertPicture \
    "${CONVERT_FUNCTION:-quilton::engine::ScanCells* quilton::engine::WriteAnsiText*}")"
printf '%-16s %15s\n' best_match \
  "$(bench_iteration quilconv_bench BM_BestMatchBlocksPicture "${BEST_FUNCTION:-quilton::engine::Converter::convert*}")"

(cd "$work" && run_callgrind "$work/quilconv.out" "$(cd "$source_dir" && realpath "$(bin_of "$bins" quilconv)")" \
  QUILTON.SCR -o out.ans)
printf '%-16s %15s\n' quilconv "$(total "$work/quilconv.out")"

cat >"$work/s.txt" <<'SCRIPT'
key space
click 279 12
click 279 12
click 279 12
click 279 12
click 80 12
SCRIPT
(cd "$work" && run_callgrind "$work/headless.out" "$(cd "$source_dir" && realpath "$(bin_of "$bins" quilpc)")" \
  --headless --script s.txt QUILTON)
printf '%-16s %15s\n' headless_run "$(total "$work/headless.out")"
