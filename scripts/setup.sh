#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run, if missing.
# With --test also what the tests need: an X server with a window manager
# and a robot for the real-window test, the validators of the desktop files,
# pixman for the benchmark's comparison, Chromium and npm (which installs the
# browser tests' driver from their lock file).
# shared-mime-info gives msgfmt the rules for translating the level files'
# MIME type; with --test, update-mime-database, xmllint and mimetype check it.
set -euo pipefail
PACKAGES=(build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libstb-dev libjpeg62-turbo-dev zlib1g-dev libcairo2-dev
  libgtest-dev libbenchmark-dev fonts-comic-neue fonts-dejavu-core gettext shared-mime-info)
if [[ "${1:-}" == "--test" ]]; then
  PACKAGES+=(xvfb xdotool openbox x11-apps x11-utils desktop-file-utils appstream man-db libpixman-1-dev
    debhelper dpkg-dev lintian libfaketime chromium libxml2-utils libfile-mimeinfo-perl)
fi
# With --web also what the browser build needs: the compiler, node for its
# tools, oggenc for the musics, dpkg-source to unpack the libraries' sources.
if [[ " $* " == *" --web "* ]]; then
  PACKAGES+=(emscripten vorbis-tools python3 libstb-dev dpkg-dev)
fi
# Node and npm: Debian's, unless a Node.js of another source is there (its
# own npm conflicts with Debian's). The browser tests need npm.
if [[ " $* " == *" --web "* || "${1:-}" == "--test" ]]; then
  command -v node >/dev/null || PACKAGES+=(nodejs)
  if [[ "${1:-}" == "--test" ]] && ! command -v npm >/dev/null; then PACKAGES+=(npm); fi
fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
