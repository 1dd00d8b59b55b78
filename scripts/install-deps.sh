#!/usr/bin/env bash
# Installs what the build, the tests and the screenshots need from Debian's packages; with --fuzz, also the
# compiler and libFuzzer for scripts/fuzz.sh.
set -euo pipefail
packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev qt6-webengine-dev qt6-webengine-dev-tools libgl-dev
    qt6-pdf-dev qt6-image-formats-plugins
    libgtest-dev libgmock-dev libbenchmark-dev strace libx11-dev libxdamage-dev python3-icalendar
    xvfb xauth imagemagick fonts-dejavu-core fonts-liberation
    desktop-file-utils appstream dpkg-dev file
    poppler-utils dbus-daemon python3-dbus python3-gi
    libzip-dev unzip
    libtesseract-dev libleptonica-dev tesseract-ocr-eng tesseract-ocr-osd
)
# clang 14 cannot compile g++ 12's <expected>; clang 19 can, with the same standard library.
if [ "${1:-}" = --fuzz ]; then
    packages+=(clang-19 libclang-rt-19-dev)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
