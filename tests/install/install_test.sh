#!/usr/bin/env bash
# cmake --install into a fresh prefix: the theme library with its public
# headers, zelk.pc, its CMake package and the licence, and nothing else; the
# tool's component into a game's folder: the tool, setup.dat, README.txt and
# licence side by side.  Then a C program built with only
# `pkg-config --cflags --libs zelk` (and the README's demo, built the same
# way), and the same program built by CMake
# through find_package(zelk CONFIG), run.  The prefix is moved before either
# is built: both files find the library from their own place.
# Given the prefix of our patched static Allegro, the find_package consumer
# is built once more with -DALLEGRO_ROOT on it: no Allegro library loaded.
# usage: install_test.sh BUILD_DIR C_COMPILER LIB_DIR INCLUDE_DIR DATA_DIR [ALLEGRO_ROOT]
set -euo pipefail
build=$1 cc=$2 libdir=$3 includedir=$4 datadir=$5 allegro_root=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
readme=$here/../../README.md
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fails=0
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

want=$(printf '%s\n' \
  "$libdir/libzelk.a" "$datadir/doc/zelk/LICENSE" "$libdir/pkgconfig/zelk.pc" \
  "$includedir/zelk/zelk.h" "$includedir/zelk/photon/davuriv.h" "$includedir/zelk/slate/slate.h" \
  "$libdir/cmake/zelk/zelkConfig.cmake" "$libdir/cmake/zelk/zelkConfigVersion.cmake" \
  "$libdir/cmake/zelk/zelkTargets.cmake" "$libdir/cmake/zelk/zelkAllegroRoot.cmake" | sort)
# (zelkTargets-<build type>.cmake aside)
got=$(cd "$prefix" && find . -type f -printf '%P\n' | grep -v '/zelkTargets-[a-z]*\.cmake$' | sort)
[ "$got" = "$want" ] || fail "installed files differ from the layout:
$(diff <(echo "$want") <(echo "$got") || true)"

game=$tmp/game
cmake --install "$build" --component tool --prefix "$game" >/dev/null
got=$(cd "$game" && find . -mindepth 1 -printf '%P\n' | sort)
[ "$got" = "$(printf '%s\n' LICENSE README.txt setup setup.dat)" ] || fail "the tool's folder holds: $got"
[ -x "$game/setup" ] || fail "the installed tool is not executable"
cmp -s "$build/setup.dat" "$game/setup.dat" || fail "setup.dat is not the built one"

mv "$prefix" "$tmp/moved"
prefix=$tmp/moved
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
[ "$(realpath "$(pkg-config --variable=prefix zelk)")" = "$prefix" ] || fail "zelk.pc does not find the prefix"
flags=$(pkg-config --cflags --libs zelk)
echo "pkg-config --cflags --libs zelk: $flags"
# shellcheck disable=SC2086  # the flags are words
"$cc" -Wall -Wextra -Werror -o "$tmp/consumer" "$here/consumer.c" $flags || fail "consumer.c does not build"
if [ -x "$tmp/consumer" ]; then
  "$tmp/consumer" || fail "the consumer did not run as it should"
fi
# the README's demo, as a reader copies it, builds without a warning even
# under -pedantic (it needs a display to run)
sed -n '/^\/\* demo\.c \*\/$/,/^```$/p' "$readme" | sed '$d' >"$tmp/demo.c"
[ -s "$tmp/demo.c" ] || fail "no demo.c in the README"
# shellcheck disable=SC2086
"$cc" -Wall -Wextra -pedantic -Werror -o "$tmp/demo" "$tmp/demo.c" $flags || fail "the README's demo.c does not build cleanly"

unset PKG_CONFIG_PATH
if cmake -S "$here/consumer" -B "$tmp/cmake-consumer" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" >"$tmp/cmake.log" 2>&1 &&
   cmake --build "$tmp/cmake-consumer" >>"$tmp/cmake.log" 2>&1; then
  "$tmp/cmake-consumer/consumer" || fail "the find_package consumer did not run as it should"
else
  cat "$tmp/cmake.log" >&2
  fail "consumer.c does not build through find_package(zelk CONFIG)"
fi

if [ -n "$allegro_root" ]; then
  if cmake -S "$here/consumer" -B "$tmp/static-consumer" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" \
       -DALLEGRO_ROOT="$allegro_root" >"$tmp/static.log" 2>&1 &&
     cmake --build "$tmp/static-consumer" >>"$tmp/static.log" 2>&1; then
    ldd "$tmp/static-consumer/consumer" | grep -i alleg && fail "the ALLEGRO_ROOT consumer loads an Allegro library"
    "$tmp/static-consumer/consumer" || fail "the ALLEGRO_ROOT consumer did not run as it should"
  else
    cat "$tmp/static.log" >&2
    fail "consumer.c does not build through find_package(zelk CONFIG) with ALLEGRO_ROOT"
  fi
fi

[ "$fails" -eq 0 ] || exit 1
echo "install layout, pkg-config and find_package consumers: ok"
