#!/usr/bin/env bash
# cmake --install into a fresh prefix: the tool and setup.dat side by side,
# the theme library with its public headers, zelk.pc and its CMake package,
# and nothing else; then a C program built with only
# `pkg-config --cflags --libs zelk`, and the same program built by CMake
# through find_package(zelk CONFIG), run.  The prefix is moved before either
# is built: both files find the library from their own place.
# usage: install_test.sh BUILD_DIR C_COMPILER GAME_DIR LIB_DIR INCLUDE_DIR
set -euo pipefail
build=$1 cc=$2 gamedir=$3 libdir=$4 includedir=$5
config=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" | tr '[:upper:]' '[:lower:]')
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fails=0
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

want=$(printf '%s\n' \
  "$gamedir/setup" "$gamedir/setup.dat" \
  "$libdir/libzelk.a" "$libdir/pkgconfig/zelk.pc" \
  "$includedir/zelk/zelk.h" "$includedir/zelk/photon/davuriv.h" \
  "$libdir/cmake/zelk/zelkConfig.cmake" "$libdir/cmake/zelk/zelkConfigVersion.cmake" \
  "$libdir/cmake/zelk/zelkTargets.cmake" "$libdir/cmake/zelk/zelkTargets-$config.cmake" | sort)
got=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
[ "$got" = "$want" ] || fail "installed files differ from the layout:
$(diff <(echo "$want") <(echo "$got") || true)"
[ -x "$prefix/$gamedir/setup" ] || fail "the installed tool is not executable"
cmp -s "$build/setup.dat" "$prefix/$gamedir/setup.dat" || fail "setup.dat is not the built one"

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

unset PKG_CONFIG_PATH
if cmake -S "$here/consumer" -B "$tmp/cmake-consumer" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" >"$tmp/cmake.log" 2>&1 &&
   cmake --build "$tmp/cmake-consumer" >>"$tmp/cmake.log" 2>&1; then
  "$tmp/cmake-consumer/consumer" || fail "the find_package consumer did not run as it should"
else
  cat "$tmp/cmake.log" >&2
  fail "consumer.c does not build through find_package(zelk CONFIG)"
fi

[ "$fails" -eq 0 ] || exit 1
echo "install layout, pkg-config and find_package consumers: ok"
