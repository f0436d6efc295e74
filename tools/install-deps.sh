#!/usr/bin/env bash
# Installs what building, running and testing the tool needs on Debian 12.
# Does nothing when everything is there already.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  liballegro4-dev
  libgtest-dev libbenchmark-dev
  libx11-dev libxtst-dev
  xvfb x11-apps imagemagick
  clang libclang-rt-14-dev
  valgrind
  dpkg-dev file lintian
)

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
