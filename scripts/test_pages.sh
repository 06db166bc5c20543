#!/usr/bin/env bash
# Builds the browser pages (scripts/web.sh --build-only) and checks them in
# Debian's headless chromium against the native programs of the dev build:
# the converter page's bytes against quilconv's, the PC page's capture road
# against quilpc's scripted one, drive C: across a reload, and screenshots.
# The tests serve build/web/ on 127.0.0.1 themselves and stop it after.
# puppeteer-core comes from npm (no browser of its own), kept in build/web-tests/.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

bash scripts/web.sh --build-only

# The native programs the pages are checked against.
if [ ! -x build/dev/programs/quilconv ] || [ ! -x build/dev/programs/quilpc ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j2 --target quilconv quilpc
fi

modules=build/web-tests
if ! cmp -s tests/web/package-lock.json "$modules/package-lock.json" || [ ! -d "$modules/node_modules" ]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp tests/web/package.json tests/web/package-lock.json "$modules/"
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

timeout 900 node --test tests/web/*.test.mjs
