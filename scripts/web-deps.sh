#!/usr/bin/env bash
# Builds the game's two libraries, zlib and libjpeg (libjpeg-turbo), for the
# browser with emscripten, from Debian's own source packages, and installs
# their headers and static libraries into OUTDIR/include and OUTDIR/lib.
# Emscripten's ports would download them from elsewhere; Debian's sources
# keep the build to the one archive the game already trusts.
#
#   scripts/web-deps.sh OUTDIR
#
# Does nothing when OUTDIR already holds both (OUTDIR/web-deps.stamp names
# the source versions). The downloaded and unpacked sources stay in
# OUTDIR/src, so a rebuild after removing the stamp needs no network.
set -euo pipefail

if (($# != 1)) || [[ "$1" == -* ]]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
mkdir -p "$1"
OUT="$(cd "$1" && pwd)"
STAMP="$OUT/web-deps.stamp"
SRC="$OUT/src"
SUITE=bookworm
SOURCES=(zlib libjpeg-turbo)

have_all() {
  [[ -s "$STAMP" && -f "$OUT/lib/libz.a" && -f "$OUT/lib/libjpeg.a" &&
    -f "$OUT/include/zlib.h" && -f "$OUT/include/jpeglib.h" ]]
}
if have_all; then
  echo "web-deps: $OUT is up to date ($(paste -sd' ' "$STAMP"))"
  exit 0
fi

for tool in emcc emcmake emar node cmake make apt-get dpkg-source; do
  command -v "$tool" >/dev/null || {
    echo "web-deps: $tool is missing; run scripts/setup.sh --web" >&2
    exit 1
  }
done
# Emscripten 3.1.6's JavaScript optimizer finds its node modules only here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

SUDO=""
APT_AS=()
# Root's apt downloads as the user _apt, who may not enter OUTDIR; it then
# falls back to root with a warning. Say so up front instead.
if [ "$(id -u)" -eq 0 ]; then APT_AS=(-o APT::Sandbox::User=root); else SUDO="sudo"; fi

# apt-get source needs a deb-src entry; add one for the suite's main if no
# configured source (of any mirror) already provides it.
has_src_index() {
  # shellcheck disable=SC2016 # apt expands the $(FIELD)s itself
  apt-get indextargets --no-release-info --format '$(IDENTIFIER) $(RELEASE) $(COMPONENT)' |
    grep -qx "Sources $SUITE main"
}
if ! has_src_index; then
  echo "web-deps: adding the $SUITE main source entry"
  $SUDO tee /etc/apt/sources.list.d/zumbrel-src.sources >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $SUITE
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
fi
$SUDO apt-get update -qq

mkdir -p "$SRC"
cd "$SRC"
declare -A DIR VERSION
for pkg in "${SOURCES[@]}"; do
  # The newest version apt offers, which apt-get source fetches: an older
  # download left in the cache must not be mistaken for it.
  version=""
  while read -r v; do
    if [[ -z "$version" ]] || dpkg --compare-versions "$v" gt "$version"; then version="$v"; fi
  done < <(apt-cache showsrc --only-source "$pkg" | sed -n 's/^Version: //p')
  [[ -n "$version" ]] || {
    echo "web-deps: apt finds no source package $pkg" >&2
    exit 1
  }
  VERSION[$pkg]="$version"
  dsc="${pkg}_${version#*:}.dsc"
  apt-get source "${APT_AS[@]}" --download-only -qq "$pkg=$version" >/dev/null
  upstream="${VERSION[$pkg]#*:}"
  upstream="${upstream%-*}"
  DIR[$pkg]="$SRC/$pkg-$upstream"
  # Unpacked afresh: a half-built tree from an interrupted run proves nothing.
  rm -rf "${DIR[$pkg]}"
  # apt has checked the files against the archive's signed index; the .dsc's
  # own signature cannot be checked without the uploaders' keys, so its
  # warning is noise unless the unpacking fails.
  dpkg-source -x "$dsc" "${DIR[$pkg]}" >"$SRC/$pkg.unpack.log" 2>&1 || {
    cat "$SRC/$pkg.unpack.log" >&2
    exit 1
  }
done

JOBS="$(($(nproc) < 2 ? $(nproc) : 2))"
rm -rf "${OUT:?}/include" "${OUT:?}/lib" "$STAMP"
mkdir -p "$OUT/include" "$OUT/lib"

# zlib: its configure only writes zconf.h and a Makefile; the library is its
# plain C files, so compile those directly.
(
  cd "${DIR[zlib]}"
  objs=()
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
    inflate inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$c.c" -o "$c.o"
    objs+=("$c.o")
  done
  rm -f libz.a
  emar rcs libz.a "${objs[@]}"
  cp libz.a "$OUT/lib/"
  cp zlib.h zconf.h "$OUT/include/"
)

# libjpeg-turbo: the static libjpeg only (no SIMD in wasm, no tools, no
# TurboJPEG API); its installed headers are the three of the source and the
# jconfig.h its configure step writes.
(
  b="${DIR[libjpeg-turbo]}/build-web"
  # Its configure step measures types by running test programs in node.
  # Emscripten 3.1.6's loader takes Node's own fetch (Node 18 on) for a
  # browser's and fails to load the .wasm from a path: run node without it.
  emcmake cmake -S "${DIR[libjpeg-turbo]}" -B "$b" -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" \
    -DWITH_SIMD=0 -DENABLE_SHARED=0 -DENABLE_STATIC=1 -DWITH_TURBOJPEG=0 >"$b.log" 2>&1 ||
    {
      cat "$b.log" >&2
      exit 1
    }
  cmake --build "$b" --target jpeg-static -j"$JOBS" >>"$b.log" 2>&1 || {
    tail -n 40 "$b.log" >&2
    exit 1
  }
  cp "$b/libjpeg.a" "$OUT/lib/"
  cp "${DIR[libjpeg-turbo]}"/{jpeglib.h,jerror.h,jmorecfg.h} "$b/jconfig.h" "$OUT/include/"
)

for pkg in "${SOURCES[@]}"; do
  echo "$pkg ${VERSION[$pkg]}"
done >"$STAMP"
echo "web-deps: built $(paste -sd' ' "$STAMP") into $OUT"
