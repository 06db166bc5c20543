#!/usr/bin/env bash
# Builds the browser pages into build/web/ and serves that folder on
# http://127.0.0.1:8000/ until stopped:
#   bash scripts/web.sh [--build-only]
# The pages are static files: build/web/ can be put on any web host as it is.
# Installs what is missing as scripts/setup.sh does (Debian's emscripten, and
# the source packages of the picture libraries, which scripts/web_libs.sh
# builds for WebAssembly once and keeps under build/wasm-libs/).
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
case "${1:-}" in
  --build-only) build_only=1 ;;
  "") ;;
  *) echo "usage: bash scripts/web.sh [--build-only]" >&2; exit 2 ;;
esac

# The picture libraries come from the main archive's source packages.
source_list=/etc/apt/sources.list.d/debian-src.sources
needs_sources() {
  ! grep -rqs "^Types:.*deb-src" /etc/apt/sources.list.d/ && ! grep -qs "^deb-src" /etc/apt/sources.list
}
packages=(emscripten cmake make python3 dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if needs_sources || [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing: the Debian source list or packages. Run as root:" >&2
    needs_sources && printf '  printf %q > %s\n' \
      "Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n" \
      "$source_list" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  if needs_sources; then
    echo "Adding Debian's source packages to apt ($source_list)"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      >"$source_list"
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
fi

# emcc links through node, which finds Debian's JavaScript modules only here.
export NODE_PATH=/usr/share/nodejs
libs=$(bash scripts/web_libs.sh | tail -1)
cmake --preset web -DQUIL_WASM_LIBS="$libs" >/dev/null
cmake --build --preset web -j2 --target quilconv_page quilpc_page web_pages

echo "The pages are in build/web/ (static files for any web host)."
[ "$build_only" -eq 1 ] && exit 0
echo "Serving them on http://127.0.0.1:8000/ (the converter) and http://127.0.0.1:8000/pc.html (the PC); Ctrl-C stops."
exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web
