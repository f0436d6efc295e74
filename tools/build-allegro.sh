#!/usr/bin/env bash
# Builds Allegro 4.4 from Debian's upstream source with our patches, into a
# cache folder that later runs reuse.
#
#   bash tools/build-allegro.sh TARGET PATCH_DIR CACHE_DIR
#
# TARGET is windows-x86_64 (cross-built with mingw-w64, static) or linux
# (the build machine's compiler; static unless ALLEGRO_SHARED=ON).
# PATCH_DIR holds *.patch files named NN-what.patch, each with a number of
# its own, applied (-p1) in the order of their numbers; CACHE_DIR keeps
# the source tarball and one install prefix per target, source, patch set
# and ALLEGRO_C_FLAGS (extra compiler flags, e.g. -fsanitize=thread).
# The last line on stdout is that prefix: its lib/pkgconfig/allegro.pc gives
# the compile and link flags.  Progress and build logs go to stderr.
set -euo pipefail

if [ $# -ne 3 ]; then
   echo "usage: $0 windows-x86_64|linux PATCH_DIR CACHE_DIR" >&2
   exit 2
fi
target=$1
patch_dir=$(cd "$2" && pwd)
shared_numbers=$(ls "$patch_dir" | { grep -o '^[0-9]*-' || true; } | sort | uniq -d)
if [ -n "$shared_numbers" ]; then
   echo "two patches in $patch_dir share a number: $shared_numbers" >&2
   exit 1
fi
mkdir -p "$3"
cache=$(cd "$3" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
shared=${ALLEGRO_SHARED:-OFF}
extra_cflags=${ALLEGRO_C_FLAGS:-}

case $target in
   windows-x86_64) toolchain=("-DCMAKE_TOOLCHAIN_FILE=$here/../cmake/mingw-w64-x86_64.cmake") ;;
   # every driver inside the library (no modules looked up at start-up in
   # a folder of the build machine), and no sound: the tool plays none
   linux) toolchain=(-DWANT_MODULES=OFF -DWANT_OSS=OFF -DWANT_ALSA=OFF -DWANT_JACK=OFF -DWANT_SGIAUDIO=OFF) ;;
   *) echo "unknown target: $target" >&2; exit 2 ;;
esac

# The upstream tarball through apt's source mechanism, with a deb-src entry
# of our own: apt reads it from a private list and keeps its index in the
# cache, so the machine's sources and package lists stay as they are.
# apt-get source also asks for Debian's own patch tarball, which is gone from
# the mirror (404, and a non-zero status); the .orig.tar.gz it fetched first
# is all we need, so apt's messages are shown only when that is missing.
fetch_source() {
   local apt=$cache/apt
   mkdir -p "$apt/lists/partial" "$apt/archives/partial"
   echo "deb-src http://deb.debian.org/debian bookworm main" > "$apt/sources.list"
   local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
               -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt" -o APT::Sandbox::User=root)
   apt-get "${opts[@]}" -qq update >&2
   (cd "$cache" && apt-get "${opts[@]}" -qq source --download-only allegro4.4 >"$apt/source.log" 2>&1) || true
   rm -rf "$apt/lists"
}

# One run at a time per cache folder: a second one (another build folder
# configuring at the same moment) waits, then reuses what the first built.
exec 9>"$cache/.lock"
flock 9

tarball=$(ls "$cache"/allegro4.4_*.orig.tar.gz 2>/dev/null | tail -n1 || true)
if [ -z "$tarball" ]; then
   echo "fetching Allegro 4.4's source" >&2
   fetch_source
   tarball=$(ls "$cache"/allegro4.4_*.orig.tar.gz 2>/dev/null | tail -n1 || true)
   [ -n "$tarball" ] || {
      cat "$cache/apt/source.log" >&2
      echo "apt did not fetch allegro4.4's .orig.tar.gz" >&2
      exit 1
   }
fi

# One prefix per target, tarball, patch set, library kind, extra flags and
# this script, by their contents: the same prefix however the script and
# the cache folder are named (the configure step names them by absolute
# paths).
key=$( { echo "$target $shared $extra_cflags"; sha256sum <"$tarball"; sha256sum <"$0"; cat "$patch_dir"/*.patch 2>/dev/null; } \
       | sha256sum | cut -c1-12)
prefix=$cache/allegro-$target-$key
if [ -f "$prefix/.complete" ]; then
   echo "Allegro for $target: reusing $prefix" >&2
   echo "$prefix"
   exit 0
fi

echo "building Allegro for $target into $prefix (a few minutes)" >&2
work=$cache/work-$target-$key
rm -rf "$work" "$prefix"
mkdir -p "$work"
tar -xzf "$tarball" -C "$work" --strip-components=1
for p in "$patch_dir"/*.patch; do
   [ -e "$p" ] || continue
   echo "  patch $(basename "$p")" >&2
   patch -d "$work" -p1 --quiet --forward < "$p" >&2
done

cmake -S "$work" -B "$work/build" "${toolchain[@]}" \
   -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
   -DSHARED="$shared" -DWANT_EXAMPLES=OFF -DWANT_TOOLS=OFF -DWANT_TESTS=OFF -DWANT_DOCS=OFF \
   -DWANT_ALLEGROGL=OFF -DWANT_LOADPNG=OFF -DWANT_LOGG=OFF -DWANT_JPGALLEG=OFF \
   -DCMAKE_C_FLAGS="-w $extra_cflags" > "$work/configure.log" 2>&1 \
   || { tail -n 40 "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" -j"$(nproc)" > "$work/build.log" 2>&1 \
   || { tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" > "$work/install.log" 2>&1 \
   || { tail -n 40 "$work/install.log" >&2; exit 1; }

if [ "$target" = windows-x86_64 ]; then
   # Allegro installs no allegro.pc for Windows.
   mkdir -p "$prefix/lib/pkgconfig"
   cat > "$prefix/lib/pkgconfig/allegro.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: allegro
Description: Allegro 4.4 game programming library, static, for Windows
Version: $(basename "$tarball" | sed 's/allegro4.4_\(.*\)\.orig\.tar\.gz/\1/')
Cflags: -I\${includedir} -DALLEGRO_STATICLINK
Libs: -L\${libdir} -lalleg -lkernel32 -luser32 -lgdi32 -lcomdlg32 -lole32 -ldinput -lddraw -ldxguid -lwinmm -ldsound
EOF
fi

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
