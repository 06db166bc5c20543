#!/usr/bin/env bash
# The installed programs work where they are put: cmake --install into a
# temporary prefix, and the Debian package cpack makes, unpacked with
# dpkg-deb -x; in each prefix every program says the build's version, the
# manual pages are there, and quilconv converts the installed sample picture
# into the text QUILTON writes for it.
#
# usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
golden=$source/tests/scenarios/expected/sample_next_shade.ans
version=$(sed -n 's/^project(quilton VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")

check_prefix() {
  local prefix=$1 what=$2
  local said program
  for program in quilconv quilpc quilton; do
    said=$("$prefix/bin/$program" --version)
    [ "$said" = "$program $version" ] || { echo "$what: $program --version said '$said'" >&2; exit 1; }
  done
  for page in quilconv quilpc; do
    [ -s "$prefix/share/man/man1/$page.1" ] || { echo "$what: no manual page for $page" >&2; exit 1; }
  done
  mkdir -p "$work/$what"
  cp "$prefix/share/quilton/sample/QUILTON.SCR" "$prefix/share/quilton/sample/QUILTON.PAL" "$work/$what/"
  (cd "$work/$what" && "$prefix/bin/quilconv" QUILTON.SCR)
  cmp "$work/$what/QUILTON.ANS" "$golden" || { echo "$what: the sample's text differs" >&2; exit 1; }
  echo "$what: quilconv $version converts the installed sample"
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_prefix "$work/prefix" installed

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
package=$(ls "$work/package"/*.deb)
dpkg-deb -x "$package" "$work/unpacked"
check_prefix "$work/unpacked/usr" packaged
