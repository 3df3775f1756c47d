#!/bin/bash
# portico-cd preview --watch end to end: the first round's pictures and
# index.html; a save of the .CD (as editors save, a new file renamed over
# it), of its picture and of its picture for 150 % each give a round that
# names the pictures that changed, and a save that changes nothing says so;
# the page, open in headless Chromium, reloads itself each round and shows
# every picture; and Ctrl-C (SIGINT to the whole process group, as a
# terminal sends it) ends it with nothing left behind: no process, stage or
# Wine run folder.
#   watch_test.sh PORTICO-CD LAUNCHER-EXE
set -uo pipefail
cdtool=$1 launcher=$2
command -v chromium >/dev/null || { echo "chromium is missing: tools/setup-deps.sh installs it" >&2; exit 2; }
[ -f "$launcher" ] || { echo "no launcher at $launcher" >&2; exit 2; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/watch-test-XXXXXX")
watch_pgid= browser_pgid=
finish() {
    # A failed test still lets the rigs end Wine: SIGTERM first.
    if [ -n "$watch_pgid" ] && kill -TERM -- "-$watch_pgid" 2>/dev/null; then
        until_true 30 eval '! kill -0 -- "-$watch_pgid" 2>/dev/null'
        kill -KILL -- "-$watch_pgid" 2>/dev/null
    fi
    [ -n "$browser_pgid" ] && kill -KILL -- "-$browser_pgid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap finish EXIT
mkdir "$tmp/stages" "$tmp/wine"
export TMPDIR=$tmp/stages PORTICO_LAUNCHER=$launcher
# Its own run folders, where a leftover shows; the template is copied in
# from the shared one when there is one (hard links: a twentieth of a second).
if [ -n "${PORTICO_WINE_ROOT:-}" ] && [ -d "$PORTICO_WINE_ROOT/template" ]; then
    cp -al "$PORTICO_WINE_ROOT/template" "$tmp/wine/template"
fi
export PORTICO_WINE_ROOT=$tmp/wine
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# until SECONDS COMMAND...: polls every tenth of a second.
until_true() {
    local n=$(($1 * 10))
    shift
    while [ $n -gt 0 ]; do
        "$@" && return 0
        sleep 0.1
        n=$((n - 1))
    done
    return 1
}

convert -size 441x439 gradient:navy-orange "$tmp/photo.png" || exit 2
"$cdtool" init "$tmp/cd" --picture "$tmp/photo.png" --caption "First Title" >/dev/null || exit 2
# A picture for 150 % too, which a round of its own shows.
"$cdtool" picture --scales 100,150 "$tmp/photo.png" "$tmp/cd/BACKDROP.BMP" >/dev/null || exit 2
sed -i 's/^Bitmap=BACKDROP.BMP/&\nBitmap150=BACKDROP150.BMP/' "$tmp/cd/SETUP.CD" || exit 2
out=$tmp/out
setsid "$cdtool" preview --watch "$tmp/cd" --out "$out" >"$tmp/stdout" 2>"$tmp/stderr" &
watch_pgid=$!

has_line() { grep -q -- "$1" "$tmp/stdout"; }
until_true 240 has_line 'index.html: ' || { fail "no first round: $(cat "$tmp/stdout" "$tmp/stderr")"; exit 1; }
pictures="SETUP-256colours-new SETUP-256colours-old SETUP-256colours-wine-new SETUP-256colours-wine-old
          SETUP-button1-new SETUP-button1-old SETUP-chooser SETUP-truecolour-new SETUP-truecolour-old
          SETUP-truecolour-new-150 SETUP-truecolour-new-200"
for p in $pictures; do
    [ -s "$out/$p.png" ] || fail "round 1 made no $p.png"
    grep -q "^$out/$p.png: " "$tmp/stdout" || fail "round 1 does not name $p.png"
done
cp "$out/SETUP-truecolour-new.png" "$tmp/round1.png"

# The page, from its file: URL, as an author opens it.
chromium_args=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
               --disable-sync --user-data-dir="$tmp/browser" --remote-debugging-port=0)
[ "$(id -u)" -ne 0 ] || chromium_args+=(--no-sandbox)
mkdir "$tmp/browser-tmp"
TMPDIR=$tmp/browser-tmp setsid chromium "${chromium_args[@]}" "file://$out/index.html" >"$tmp/browser.log" 2>&1 &
browser_pgid=$!
until_true 30 test -s "$tmp/browser/DevToolsActivePort" || fail "Chromium gave no debugging port"
port=$(head -n1 "$tmp/browser/DevToolsActivePort" 2>/dev/null)
title() {
    curl -s "http://127.0.0.1:$port/json/list" |
        python3 -c 'import json, sys; print("\n".join(p["title"] for p in json.load(sys.stdin) if p["type"] == "page"))'
}
# The page's title says its round and how many of its pictures have loaded:
# all that round 1 named.
count=$(grep -c "^$out/.*\.png: " "$tmp/stdout")
page_shows() { title | grep -qF "(round $1, $count of $count pictures shown)"; }
until_true 30 page_shows 1 || fail "the page does not show round 1's $count pictures: $(title)"

# A save of the .CD: a new caption, written beside it and renamed over it.
sed 's/^Caption=First Title/Caption=Second Title/' "$tmp/cd/SETUP.CD" >"$tmp/cd/SETUP.CD.new" &&
    mv "$tmp/cd/SETUP.CD.new" "$tmp/cd/SETUP.CD"
until_true 60 has_line '^round 2: ' || fail "no round after the .CD was saved: $(tail -n3 "$tmp/stderr")"
grep '^round 2: ' "$tmp/stdout" | grep -q 'changed: .*SETUP-truecolour-new.png' ||
    fail "round 2 does not name the true-colour picture: $(grep '^round 2' "$tmp/stdout")"
cmp -s "$tmp/round1.png" "$out/SETUP-truecolour-new.png" && fail "the true-colour picture is the same after the save"
until_true 30 page_shows 2 || fail "the page did not reload itself for round 2: $(title)"

# A save that changes nothing of what is shown.
touch "$tmp/cd/SETUP.CD"
until_true 60 has_line '^round 3: ' || fail "no round after the .CD was touched"
grep -qx 'round 3: no picture changed' "$tmp/stdout" || fail "round 3: $(grep '^round 3' "$tmp/stdout")"

# A save of the picture.
convert -size 441x439 gradient:darkgreen-yellow "$tmp/photo2.png" &&
    "$cdtool" picture "$tmp/photo2.png" "$tmp/cd/BACKDROP.BMP" >/dev/null
until_true 60 has_line '^round 4: ' || fail "no round after the picture was saved"
grep '^round 4: ' "$tmp/stdout" | grep -q 'changed: .*SETUP-256colours-new.png.*SETUP-truecolour-new.png' ||
    fail "round 4 does not name the pictures: $(grep '^round 4' "$tmp/stdout")"
until_true 30 page_shows 4 || fail "the page did not reload itself for round 4: $(title)"

# A save of the picture for 150 %: only what 150 and 200 % show (the
# largest picture there is) changes.
"$cdtool" picture --scales 150 "$tmp/photo2.png" "$tmp/cd/BACKDROP.BMP" >/dev/null
until_true 60 has_line '^round 5: ' || fail "no round after the 150 % picture was saved"
grep -qx 'round 5: changed: SETUP-truecolour-new-150.png, SETUP-truecolour-new-200.png' "$tmp/stdout" ||
    fail "round 5: $(grep '^round 5' "$tmp/stdout")"

# Ctrl-C.
kill -INT -- "-$watch_pgid"
until_true 30 eval '! kill -0 -- "-$watch_pgid" 2>/dev/null' || fail "processes are left after Ctrl-C: $(ps -o pid,cmd -g "$watch_pgid")"
wait "$watch_pgid"
rc=$?
[ $rc -eq 130 ] || fail "Ctrl-C ended it with $rc, not 130"
watch_pgid=
[ -z "$(ls -A "$tmp/stages")" ] || fail "a stage is left: $(ls -A "$tmp/stages")"
[ -z "$(find "$tmp/wine" -maxdepth 1 -name 'run-*')" ] || fail "a Wine run folder is left: $(ls "$tmp/wine")"
for pid in $(pgrep -f wineserver); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -q "^WINEPREFIX=$tmp/" && fail "wineserver $pid is left"
done
[ $failures -eq 0 ] && echo "preview --watch: 5 rounds as expected, the page reloading itself, Ctrl-C clean"
exit $((failures > 0))
