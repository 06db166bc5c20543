#!/usr/bin/env bash
# Installs what building and testing need on a Debian machine: with apt-get
# when run as root, otherwise it prints the exact command to run.
set -euo pipefail

packages=(g++ cmake make python3 pkg-config libsdl2-dev libpng-dev libgif-dev libjpeg-dev libimagequant-dev
          libgtest-dev libgmock-dev googletest libvterm-dev ansilove
          libbenchmark-dev xvfb xdotool x11-utils x11-xserver-utils imagemagick
          clang-14 libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
