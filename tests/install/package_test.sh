#!/usr/bin/env bash
# The Debian package that CPack makes: its name, architecture and version,
# dependencies found by dpkg-shlibdeps, its files, their modes, and a zelk.pc
# that names /usr.
# usage: package_test.sh BUILD_DIR GAME_DIR LIB_DIR INCLUDE_DIR VERSION
set -euo pipefail
build=$1 gamedir=$2 libdir=$3 includedir=$4 version=$5
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }

cpack --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log" >&2
  exit 1
}
debs=("$tmp"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: not one package: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "setup_${version}_${arch}.deb" ] || fail "package file name: $(basename "$deb")"

dpkg-deb -f "$deb" Package Version Architecture Section Depends
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = setup ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"

# What the tool is linked against, each with the lowest version of it that
# has the symbols used: dpkg-shlibdeps writes those, nobody types them.
depends=$(field Depends)
for lib in liballegro4.4 libc6 libstdc++6; do
  [[ ", $depends" == *", $lib (>= "* ]] || fail "Depends lacks a versioned $lib: $depends"
done
# a sanitizer runtime or a development package has no place there
grep -Eq 'libasan|libubsan|-dev( |,|$)' <<<"$depends" && fail "Depends names a build-only package: $depends"

# files, with their modes and owners
want=$(printf '%s\n' \
  "-rwxr-xr-x root/root ./usr/$gamedir/setup" \
  "-rw-r--r-- root/root ./usr/$gamedir/setup.dat" \
  "-rw-r--r-- root/root ./usr/$libdir/libzelk.a" \
  "-rw-r--r-- root/root ./usr/$libdir/pkgconfig/zelk.pc" \
  "-rw-r--r-- root/root ./usr/$includedir/zelk/zelk.h" \
  "-rw-r--r-- root/root ./usr/$includedir/zelk/photon/davuriv.h" \
  "-rw-r--r-- root/root ./usr/$libdir/cmake/zelk/zelkConfig.cmake" \
  "-rw-r--r-- root/root ./usr/$libdir/cmake/zelk/zelkConfigVersion.cmake" \
  "-rw-r--r-- root/root ./usr/$libdir/cmake/zelk/zelkTargets.cmake" \
  "-rw-r--r-- root/root ./usr/$libdir/cmake/zelk/zelkTargets-relwithdebinfo.cmake" | sort -k3)
got=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort -k3)
[ "$got" = "$want" ] || fail "package files differ:
$(diff <(echo "$want") <(echo "$got") || true)"

dpkg-deb -x "$deb" "$tmp/root"
PKG_CONFIG_PATH=$tmp/root/usr/$libdir/pkgconfig pkg-config --variable=prefix zelk >"$tmp/pc-prefix"
[ "$(realpath "$(cat "$tmp/pc-prefix")")" = "$tmp/root/usr" ] || fail "the packaged zelk.pc does not find its prefix"
file -b "$tmp/root/usr/$gamedir/setup" | grep -q 'stripped' && ! file -b "$tmp/root/usr/$gamedir/setup" | grep -q 'not stripped' \
  || fail "the packaged tool is not stripped"

[ "$fails" -eq 0 ] || exit 1
echo "package $(basename "$deb"): ok"
