#!/usr/bin/env bash
# Fuzzes one target for as long as one likes:
#   bash scripts/fuzz.sh TARGET [SECONDS]
# TARGET is the name of a fuzz/TARGET_fuzz.cpp (script_parser, ansi_console,
# drive_path, picture_files, ...); without SECONDS it runs until stopped.
# Inputs it finds are kept in build/fuzz/corpus/TARGET (the seeds in
# fuzz/corpus/TARGET are only read); a failing input is written to
# build/fuzz/crash-TARGET-*, and can be run again as
#   build/fuzz/fuzz/TARGET_fuzz FILE
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || [ ! -f "fuzz/$1_fuzz.cpp" ]; then
  echo "usage: bash scripts/fuzz.sh TARGET [SECONDS]" >&2
  echo "targets: $(cd fuzz && ls ./*_fuzz.cpp | sed 's|^\./||; s|_fuzz\.cpp$||' | tr '\n' ' ')" >&2
  exit 2
fi
target=$1
seconds=${2:-0}

bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target "${target}_fuzz"

work=build/fuzz/corpus/$target
mkdir -p "$work"
exec "build/fuzz/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=65536 \
  -artifact_prefix="build/fuzz/crash-$target-" "$work" "fuzz/corpus/$target"
