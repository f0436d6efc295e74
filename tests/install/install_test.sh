#!/usr/bin/env bash
# cmake --install into a fresh prefix: the tool and setup.dat side by side,
# the theme library with its public headers and zelk.pc, and nothing else;
# then a C program built with only `pkg-config --cflags --libs zelk` runs.
# usage: install_test.sh BUILD_DIR C_COMPILER GAME_DIR LIB_DIR INCLUDE_DIR
set -euo pipefail
build=$1 cc=$2 gamedir=$3 libdir=$4 includedir=$5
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
  "$includedir/zelk/zelk.h" "$includedir/zelk/photon/davuriv.h" | sort)
got=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
[ "$got" = "$want" ] || fail "installed files differ from the layout:
$(diff <(echo "$want") <(echo "$got") || true)"
[ -x "$prefix/$gamedir/setup" ] || fail "the installed tool is not executable"
cmp -s "$build/setup.dat" "$prefix/$gamedir/setup.dat" || fail "setup.dat is not the built one"

export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
[ "$(pkg-config --variable=prefix zelk)" = "$prefix" ] || fail "zelk.pc does not name the prefix"
flags=$(pkg-config --cflags --libs zelk)
echo "pkg-config --cflags --libs zelk: $flags"
# shellcheck disable=SC2086  # the flags are words
"$cc" -Wall -Wextra -Werror -o "$tmp/consumer" "$here/consumer.c" $flags || fail "consumer.c does not build"
if [ -x "$tmp/consumer" ]; then
  "$tmp/consumer" || fail "the consumer did not run as it should"
fi

[ "$fails" -eq 0 ] || exit 1
echo "install layout and pkg-config consumer: ok"
