#!/bin/bash
# The Wine rig that preview runs, on its own:
#   rig_test.sh WITH-WINE HOSTILE-EXE
# A current folder full of programs named like the tools it runs, reached
# through ".", an empty or a relative PATH entry, runs none of them; killed
# at any moment it leaves nothing in the temporary folder (no Wine server
# folder); and with --no-host-drives a program finds no drive but C: and D:
# and no folder of C: that leads out of the prefix.
set -uo pipefail
rig=$1 hostile=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/rig-test-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
root=${PORTICO_WINE_ROOT:-$tmp/root}
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Tools of the rig's and of Wine's, each a trap that leaves its name behind.
mkdir -p "$tmp/trap/bin"
for t in wine wineserver wineboot Xvfb locale grep sed mkdir cp find xargs flock cat mktemp timeout ln \
         rm mv head seq sleep kill tr awk date id taskset setpriv env sh true; do
    printf '#!/bin/sh\necho %s >> "%s"\nexit 1\n' "$t" "$tmp/trapped" > "$tmp/trap/$t"
    cp "$tmp/trap/$t" "$tmp/trap/bin/$t"
    chmod +x "$tmp/trap/$t" "$tmp/trap/bin/$t"
done
for entries in ".:$PATH" ":$PATH" "$PATH:" "bin:$PATH"; do
    rm -f "$tmp/trapped"
    (cd "$tmp/trap" && PATH=$entries "$rig" --root "$root" --name path -- /bin/sh -c 'exit 0') \
        > "$tmp/path.log" 2>&1
    rc=$?
    [ $rc -eq 0 ] || fail "PATH=$entries: exit $rc: $(cat "$tmp/path.log")"
    [ ! -e "$tmp/trapped" ] || fail "PATH=$entries ran the current folder's $(sort -u "$tmp/trapped" | tr '\n' ' ')"
done

# Stopped while it makes the prefix, while the command runs, and in between.
mkdir "$tmp/user-tmp"
for delay in 0.05 0.2 0.5 1 2; do
    TMPDIR=$tmp/user-tmp "$rig" --root "$root" --name stop --one-server -- sleep 60 > /dev/null 2>&1 &
    pid=$!
    sleep "$delay"
    kill -TERM $pid
    wait $pid
    left=$(ls -A "$tmp/user-tmp")
    [ -z "$left" ] || fail "stopped after $delay s: left $left in the temporary folder"
    rm -rf "${tmp:?}/user-tmp/"* "$tmp/user-tmp/".[!.]* 2>/dev/null
done

# What a program of the prefix reaches, with and without host drives.
mkdir "$tmp/host" "$tmp/drive"
cp "$hostile" "$tmp/drive/HOSTILE.EXE"
probe='cd "$WINEPREFIX/dosdevices/d:" && wine HOSTILE.EXE "$0"
echo drives: $(ls "$WINEPREFIX/dosdevices" | grep ":\$")
find "$WINEPREFIX/drive_c" -type l -lname "/*"'
"$rig" --root "$root" --name drives --drive-d "$tmp/drive" -- sh -c "$probe" "$tmp/host" > "$tmp/with.log" 2>&1
grep -q '^ok z-drive' "$tmp/with.log" || fail "the probe cannot write through Z: even with host drives: $(cat "$tmp/with.log")"
rm -f "$tmp/host/"*
"$rig" --root "$root" --name drives --no-host-drives --drive-d "$tmp/drive" -- sh -c "$probe" "$tmp/host" \
    > "$tmp/without.log" 2>&1
grep -q '^no z-drive' "$tmp/without.log" || fail "Z: reaches the host: $(cat "$tmp/without.log")"
[ ! -e "$tmp/host/by-z.txt" ] || fail "the program wrote into the host's folder through Z:"
grep -qx 'drives: c: d:' "$tmp/without.log" || fail "drives other than C: and D:: $(cat "$tmp/without.log")"
! grep -q '^/' "$tmp/without.log" || fail "links out of the prefix: $(grep '^/' "$tmp/without.log")"
exit $((failures > 0))
