#!/usr/bin/env bash
# The packages that CPack makes: for players, setup-<version>-linux-<cpu>.tar.gz,
# one folder with the stripped tool, setup.dat, README.txt and licence that needs
# no more than Allegro's runtime (or, with Allegro linked in, X11's); for programmers, libzelk-dev, whose fields,
# files and zelk.pc are checked and on which lintian reports nothing.
# Given the end-to-end tests, the unpacked tool runs under them: it shows its
# picture and saves beside itself, started from another folder.
# usage: package_test.sh BUILD_DIR LIB_DIR INCLUDE_DIR VERSION STATIC_ALLEGRO [E2E_TESTS]
# (STATIC_ALLEGRO: ON when the tool has Allegro linked in)
set -euo pipefail
build=$1 libdir=$2 includedir=$3 version=$4 static_allegro=$5 e2e=${6:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }

cpack --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log" >&2
  exit 1
}
got=$(cd "$tmp" && ls -- *.tar.gz *.deb 2>/dev/null || true)
folder=setup-$version-linux-$(uname -m)
arch=$(dpkg --print-architecture)
deb=libzelk-dev_${version}_$arch.deb
[ "$got" = "$(printf '%s\n' "$deb" "$folder.tar.gz")" ] || { echo "FAIL: packages made: $got" >&2; exit 1; }

# the players' archive
want=$(printf '%s\n' \
  "-rw-r--r-- $folder/LICENSE" \
  "-rw-r--r-- $folder/README.txt" \
  "-rwxr-xr-x $folder/setup" \
  "-rw-r--r-- $folder/setup.dat")
got=$(tar tzvf "$tmp/$folder.tar.gz" | awk '$1 !~ /^d/ { print $1, $6 }' | sort -k2)
[ "$got" = "$want" ] || fail "the archive holds:
$(diff <(echo "$want") <(echo "$got") || true)"
mkdir "$tmp/unpacked"
tar xzf "$tmp/$folder.tar.gz" -C "$tmp/unpacked"
tool=$tmp/unpacked/$folder/setup
file -b "$tool" | grep -q ', stripped' || fail "the archived tool is not stripped"
cmp -s "$build/setup.dat" "$tmp/unpacked/$folder/setup.dat" || fail "the archived setup.dat is not the built one"
# Allegro 4.4's runtime, or with Allegro linked in the X11 libraries it
# uses; the X11 client library (the tool ends itself when the display goes
# away); and what every system has, nothing else
needed=$(objdump -p "$tool" | awk '$1 == "NEEDED" { print $2 }' | sort | tr '\n' ' ')
if [ "$static_allegro" = ON ]; then
  want_needed="libX11.so.6 libXcursor.so.1 libXext.so.6 libXpm.so.4 libXxf86vm.so.1 libc.so.6 libgcc_s.so.1 libm.so.6 libstdc++.so.6 "
else
  want_needed="libX11.so.6 liballeg.so.4.4 libc.so.6 libgcc_s.so.1 libm.so.6 libstdc++.so.6 "
fi
[ "$needed" = "$want_needed" ] || fail "the tool needs other libraries: $needed"
if [ "$static_allegro" = ON ]; then
  ldd "$tool" | grep -i alleg && fail "the archived tool loads an Allegro library"
fi
# the players' readme: plain text, of this version, saying where the
# settings go and what to do when a save fails
readme=$tmp/unpacked/$folder/README.txt
file -b "$readme" | grep -q '^ASCII text$' || fail "README.txt is $(file -b "$readme")"
for words in "setup $version" setup.cfg "Save n Exit" Escape "When a save fails"; do
  grep -q "$words" "$readme" || fail "README.txt does not say: $words"
done
if [ -n "$e2e" ]; then
  SETUP_BUILD_DIR=$tmp/unpacked/$folder "$e2e" \
    --gtest_filter='SetupRun.StartPageShowsThePicture:SetupRun.UsesTheFilesBesideItsExecutableFromAnotherWorkingDirectory' \
    >"$tmp/e2e.log" 2>&1 && grep -q "PASSED  \] 2 tests" "$tmp/e2e.log" ||
    { cat "$tmp/e2e.log" >&2; fail "the unpacked tool did not run as it should"; }
elif command -v xvfb-run >/dev/null; then
  # without them: started from another folder, it opens its window and
  # waits for input (still running when timeout ends it), saying nothing
  status=0
  (cd "$tmp" && xvfb-run -a timeout 3 "$tool" >"$tmp/run.log" 2>&1) || status=$?
  [ "$status" -eq 124 ] && [ ! -s "$tmp/run.log" ] ||
    { cat "$tmp/run.log" >&2; fail "the unpacked tool ended with status $status within 3 s"; }
fi

# the programmers' package
field() { dpkg-deb -f "$tmp/$deb" "$1"; }
dpkg-deb -f "$tmp/$deb" Package Version Architecture Section Depends Maintainer
[ "$(field Package)" = libzelk-dev ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = libdevel ] || fail "Section: $(field Section)"
[ "$(field Depends)" = liballegro4-dev ] || fail "Depends: $(field Depends)"
[[ "$(field Maintainer)" == *" <"*@*">" ]] || fail "Maintainer: $(field Maintainer)"

want=$(printf '%s\n' \
  "./usr/$includedir/zelk/photon/davuriv.h" \
  "./usr/$includedir/zelk/slate/slate.h" \
  "./usr/$includedir/zelk/zelk.h" \
  "./usr/$libdir/cmake/zelk/zelkAllegroRoot.cmake" \
  "./usr/$libdir/cmake/zelk/zelkConfig.cmake" \
  "./usr/$libdir/cmake/zelk/zelkConfigVersion.cmake" \
  "./usr/$libdir/cmake/zelk/zelkTargets.cmake" \
  "./usr/$libdir/libzelk.a" \
  "./usr/$libdir/pkgconfig/zelk.pc" \
  "./usr/share/doc/libzelk-dev/changelog.gz" \
  "./usr/share/doc/libzelk-dev/copyright" | sed 's/^/-rw-r--r-- root\/root /')
got=$(dpkg-deb -c "$tmp/$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | grep -v 'zelkTargets-' | sort -k3)
[ "$got" = "$want" ] || fail "package files differ:
$(diff <(echo "$want") <(echo "$got") || true)"
dpkg-deb -x "$tmp/$deb" "$tmp/root"
grep -q '^License: Zlib$' "$tmp/root/usr/share/doc/libzelk-dev/copyright" || fail "the copyright file names no zlib licence"
PKG_CONFIG_PATH=$tmp/root/usr/$libdir/pkgconfig pkg-config --variable=prefix zelk >"$tmp/pc-prefix"
[ "$(realpath "$(cat "$tmp/pc-prefix")")" = "$tmp/root/usr" ] || fail "the packaged zelk.pc does not find its prefix"

# lintian: no error and no warning (informational tags are fine)
if lintian --fail-on error,warning "$tmp/$deb" >"$tmp/lintian.log" 2>&1; then
  cat "$tmp/lintian.log"
else
  cat "$tmp/lintian.log" >&2
  fail "lintian reports on $deb"
fi

[ "$fails" -eq 0 ] || exit 1
echo "packages $folder.tar.gz and $deb: ok"
