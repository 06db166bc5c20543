#!/usr/bin/env bash
# Builds the project and starts quilton in a window on the bundled sample
# picture (a working folder under build/ holds the picture and QUIL.ANS).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target quilton quilpc quilconv

work=build/sample-run
mkdir -p "$work"
cp sample/QUILTON.SCR sample/QUILTON.PAL "$work"/
cd "$work"
exec ../release/programs/quilton
