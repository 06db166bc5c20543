#!/usr/bin/env bash
# Builds everything and runs every test twice: in a normal build and in a
# build with the address and undefined-behaviour sanitizers. Then builds the
# libFuzzer targets with clang and runs each over its seed corpus and a fixed
# number of further inputs (scripts/fuzz.sh fuzzes one for longer). Last,
# builds the browser pages and checks them in headless chromium
# (scripts/test_pages.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

for preset in dev asan; do
  echo "=== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  echo "=== $preset tests"
  ctest --preset "$preset" -j"$jobs"
done

echo "=== fuzz targets (regression runs over fuzz/corpus)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs" --target fuzz_regression

echo "=== browser pages"
bash scripts/test_pages.sh
