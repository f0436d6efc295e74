#!/usr/bin/env bash
# Installs what building, running and testing the tool needs on Debian 12;
# with the argument "run", only what building and running it needs; with
# "windows", also what the Windows build and its tests under Wine need.
# Does nothing when everything is there already.  The one place where the
# scripts install packages.
set -euo pipefail

# Building and running the tool: the compiler, CMake and Allegro 4 (whose
# development package brings its runtime and the dat utility).
packages=(
  cmake g++ make pkg-config
  liballegro4-dev
  patch libx11-dev libxext-dev libxcursor-dev libxpm-dev libxxf86vm-dev
)
# The tests, benchmarks, fuzzing, screenshots and packages.
if [ "${1:-all}" != run ]; then
  packages+=(
    libgtest-dev libbenchmark-dev
    libx11-dev libxtst-dev
    xvfb x11-apps imagemagick
    clang libclang-rt-14-dev
    valgrind
    locales
    dpkg-dev file lintian
  )
fi
# The Windows build: the cross compiler, Wine and the packers.
if [ "${1:-all}" = windows ]; then
  packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 zip unzip)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
