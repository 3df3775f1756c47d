#!/bin/bash
# The kit as cmake --install puts it into a prefix, from the native and the
# Windows build: the installed check finds nothing on the example CD laid
# out with the installed launcher, and the installed preview runs the
# installed launcher for a CD that has none of its own.
#   installed-kit.sh NATIVE-BUILD WINDOWS-BUILD DEMO-SETUP WORK-DIR
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
native=$1 windows=$2 demo=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

prefix=$work/prefix
for build in "$native" "$windows"; do
    cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install $build" >&2; exit 1; }
done
for f in bin/portico-cd share/man/man1/portico-cd.1 share/portico/portico.exe share/portico/with-wine.sh \
         share/portico/preview-shots.sh share/portico/watch-shots.sh; do
    [ -f "$prefix/$f" ] || fail "nothing installed as $f"
done
cmp -s "$prefix/share/portico/portico.exe" "$windows/portico.exe" || fail "the installed launcher is not the built one"
[ $failures -eq 0 ] || exit 1
kit=$prefix/bin/portico-cd

bash "$root/tools/lay-out-example-cd.sh" "$work/cd" "$prefix/share/portico/portico.exe" "$demo" || exit 1
out=$("$kit" check --strict "$work/cd" 2>&1)
rc=$?
[ $rc -eq 0 ] && [ -z "$out" ] || fail "installed check on the example CD, exit $rc: $out"

# Without a launcher beside SETUP.CD, preview runs the one installed beside
# itself, and says which.
rm "$work/cd/SETUP.EXE" "$work/cd/CHOOSER.EXE" "$work/cd/CHOOSER.CD"
env -u PORTICO_LAUNCHER -u PORTICO_SHARE_DIR "$kit" preview "$work/cd" --out "$work/shots" \
    >"$work/stdout" 2>"$work/stderr"
rc=$?
[ $rc -eq 0 ] || fail "installed preview, exit $rc: $(cat "$work/stderr")"
grep -qF "$(realpath "$prefix")/share/portico/portico.exe" "$work/stdout" \
    || fail "preview does not name the installed launcher: $(cat "$work/stdout")"
shots=$(sed -n 's/^\(\/.*\.png\): .*/\1/p' "$work/stdout")
[ -n "$shots" ] || fail "preview printed no pictures: $(cat "$work/stdout")"
for png in $shots; do
    [ -s "$png" ] || fail "no picture at $png"
done
[ $failures -eq 0 ] && echo "installed into $prefix: check and preview work" && rm -rf "$work"
exit $((failures > 0))
