#!/usr/bin/env bash
# Builds the picture libraries (zlib, libpng, giflib, libjpeg-turbo,
# libimagequant) for WebAssembly from Debian's source packages, so that the
# pages decode and reduce pictures exactly as the native programs do.
# Emscripten's own ports download from the internet; these come from the
# archive. Each build is kept in build/wasm-libs/KEY, KEY naming the source
# versions and the recipe, and is reused while they stay the same.
# Prints the folder of the built libraries (include/, lib/) on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."

# Versions the main archive serves; a newer one it serves instead is taken
# with a warning (the archive keeps only the current one of a release).
pinned=(zlib=1:1.2.13.dfsg-1 libpng1.6=1.6.39-2+deb12u5 giflib=5.2.1-2.5+deb12u1
        libjpeg-turbo=1:2.1.5-2 libimagequant=2.17.0-1)
recipe=1  # raise when the build steps below change

served_version() {  # the newest version of a source package the archive serves
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

versions=()
for entry in "${pinned[@]}"; do
  name=${entry%%=*} want=${entry#*=}
  if apt-cache showsrc "$name" 2>/dev/null | grep -qx "Version: $want"; then
    versions+=("$name=$want")
  else
    have=$(served_version "$name")
    [ -n "$have" ] || { echo "web_libs: the archive serves no source of $name (is the deb-src line there?)" >&2; exit 1; }
    echo "web_libs: $name $want is no longer served; taking $have" >&2
    versions+=("$name=$have")
  fi
done

emver=$(emcc --version | head -1 | awk '{print $NF}')
key=$( (printf '%s\n' "${versions[@]}" "emcc $(emcc -dumpversion) $emver" "recipe $recipe") | sha256sum | cut -c1-16)
root=$PWD/build/wasm-libs
prefix=$root/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$root/src-$key
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib/pkgconfig"
echo "Building the picture libraries for WebAssembly into $prefix" >&2
(cd "$work" && apt-get source -qq "${versions[@]}" >/dev/null 2>"$work/apt-source.log") || {
  cat "$work/apt-source.log" >&2
  exit 1
}

cflags=(-O2 -DNDEBUG)
archive() {  # archive NAME SOURCES...: compiles the sources into lib/libNAME.a
  local name=$1
  shift
  local objects=()
  for source in "$@"; do
    emcc "${cflags[@]}" "${extra[@]}" -c "$source" -o "${source%.c}.o"
    objects+=("${source%.c}.o")
  done
  emar rcs "$prefix/lib/lib$name.a" "${objects[@]}"
}

# zlib
cd "$work"/zlib-*/
extra=(-DHAVE_UNISTD_H -DHAVE_STDARG_H)
archive z adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c infback.c inffast.c \
  inflate.c inftrees.c trees.c uncompr.c zutil.c
cp zlib.h zconf.h "$prefix/include/"

# libpng, with the configuration it ships for builds without its scripts
cd "$work"/libpng1.6-*/
cp scripts/pnglibconf.h.prebuilt pnglibconf.h
extra=(-I"$prefix/include" -DPNG_ARM_NEON_OPT=0)
archive png png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c pngrutil.c pngset.c \
  pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
cp png.h pngconf.h pnglibconf.h "$prefix/include/"

# giflib
cd "$work"/giflib-*/
extra=()
archive gif dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c openbsd-reallocarray.c quantize.c
cp gif_lib.h "$prefix/include/"

# libimagequant. Built for x86-64, it sums a colour difference's channels in
# the order its SSE code takes them (green, then red plus blue); the portable
# code sums red, green, blue. Single-precision sums in another order differ in
# the last bit for some colours, which can tip a nearest-colour choice, so the
# wasm build sums as x86-64 does and its differences are the same bit for bit.
cd "$work"/libimagequant-*/
python3 - <<'EOF'
import pathlib, re
path = pathlib.Path("pam.h")
text = path.read_text()
old = """    return colordifference_ch(px.r, py.r, alphas) +
           colordifference_ch(px.g, py.g, alphas) +
           colordifference_ch(px.b, py.b, alphas);"""
new = """    return colordifference_ch(px.g, py.g, alphas) +
           (colordifference_ch(px.r, py.r, alphas) +
            colordifference_ch(px.b, py.b, alphas));"""
if old not in text:
    raise SystemExit("web_libs: libimagequant's colour difference is not where it was expected")
path.write_text(text.replace(old, new))
EOF
extra=(-std=c99)
archive imagequant libimagequant.c blur.c mediancut.c mempool.c nearest.c pam.c kmeans.c
cp libimagequant.h "$prefix/include/"
version=$(cat version.txt 2>/dev/null || echo 2)
sed -e "s|@PREFIX@|$prefix|" -e "s|@VERSION@|$version|" imagequant.pc.in >"$prefix/lib/pkgconfig/imagequant.pc"

# libjpeg-turbo: its configuration checks run their probes under node, or
# they fail silently and guess wrong sizes. No SIMD: wasm has none of its kernels.
cd "$work"/libjpeg-turbo-*/
emcmake cmake -S . -B wasm -DCMAKE_BUILD_TYPE=Release -DWITH_SIMD=0 -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
  -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" >"$work/jpeg-configure.log" 2>&1 || {
  tail -30 "$work/jpeg-configure.log" >&2
  exit 1
}
grep -Eq "SIZEOF_SIZE_T +4$" wasm/jconfigint.h || { echo "web_libs: libjpeg-turbo's configuration went wrong" >&2; exit 1; }
cmake --build wasm -j2 --target jpeg-static >"$work/jpeg-build.log" 2>&1 || { tail -30 "$work/jpeg-build.log" >&2; exit 1; }
cp wasm/libjpeg.a "$prefix/lib/"
cp jpeglib.h jmorecfg.h jerror.h wasm/jconfig.h "$prefix/include/"

printf '%s\n' "${versions[@]}" >"$prefix/versions.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
