#!/bin/bash
# portico-cd init makes a CD folder that works at once: the launcher as
# SETUP.EXE, a SETUP.CD whose only findings are the placeholder setup
# programs the note names (and none once they are there), an autorun.inf,
# and with --picture the background. It refuses what it must not touch and
# leaves nothing behind when it fails.
#   init_test.sh PORTICO-CD LAUNCHER SCRATCH
set -u
cd_tool=$1 launcher=$2 scratch=$3
[ -f "$launcher" ] || { echo "no launcher at $launcher" >&2; exit 2; }
rm -rf "$scratch" && mkdir -p "$scratch" || exit 2
cd "$scratch" || exit 2
export PORTICO_LAUNCHER=$launcher
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# The findings of check --strict on FOLDER must be exactly "the setup program
# X is not on the CD" for the placeholders the note of init named; with them
# in place there must be none, and exit 0.
placeholders_only() {
    local folder=$1 note=$2
    local named found
    named=$(printf '%s\n' "$note" | sed -n 's/^note: the setup programs \(.*\) are placeholders:.*/\1/p' |
            sed 's/, / /g; s/ and / /g' | tr ' ' '\n' | sort)
    [ -n "$named" ] || { fail "$folder: init's note names no placeholders: $note"; return; }
    found=$("$cd_tool" check --strict --format json "$folder" | python3 -c '
import json, re, sys
for f in json.load(sys.stdin)["findings"]:
    m = re.match(r"the setup program \"(.*)\" is not on the CD", f["message"])
    print(m.group(1).replace("\\\\", "\\") if m and f["rule"] == "start.setup-not-on-cd" else "OTHER: " + f["message"])
' | sort)
    [ "$named" = "$found" ] || fail "$folder: findings other than the named placeholders:"$'\n'"$found"
    while read -r p; do
        mkdir -p "$folder/${p%%\\*}" && printf "MZ a product's setup" >"$folder/${p%%\\*}/${p#*\\}"
    done <<<"$named"
    out=$("$cd_tool" check --strict "$folder")
    rc=$?
    [ $rc -eq 0 ] && [ -z "$out" ] || fail "$folder: with the placeholders in place, check --strict exits $rc: $out"
}

# The defaults.
note=$("$cd_tool" init cd) || fail "init cd exits $?"
cmp -s cd/SETUP.EXE "$launcher" || fail "cd/SETUP.EXE is not the launcher"
[ "$(grep -c '^Setup=' cd/SETUP.CD)" = 3 ] || fail "not 3 products by default"
grep -q '^;' cd/SETUP.CD || fail "SETUP.CD has no comments"
grep -q '^Bitmap=' cd/SETUP.CD && fail "a Bitmap= without --picture"
[ "$(tr -d '\r' <cd/autorun.inf | sed -n 's/^open=//p')" = SETUP.EXE ] || fail "autorun.inf does not open SETUP.EXE"
[ "$(ls cd | tr '\n' ' ')" = "SETUP.CD SETUP.EXE autorun.inf " ] || fail "cd holds: $(ls cd)"
placeholders_only cd "$note"

# A picture, six products and a caption, into an empty folder.
convert -size 800x600 gradient:navy-orange photo.png || exit 2
mkdir empty
note=$("$cd_tool" init empty --picture photo.png --products 6 --caption "Tools, Café & More") ||
    fail "init --picture exits $?"
[ "$(grep -c '^Setup=' empty/SETUP.CD)" = 6 ] || fail "not 6 products"
grep -q $'^Bitmap=BACKDROP.BMP\r$' empty/SETUP.CD || fail "no Bitmap=BACKDROP.BMP"
# The caption as the launcher reads it: in code page 1252.
grep -q $'^Caption=Tools, Caf\xe9 & More\r$' empty/SETUP.CD || fail "the caption is not in code page 1252"
"$cd_tool" picture photo.png same.bmp >/dev/null && cmp -s same.bmp empty/BACKDROP.BMP ||
    fail "BACKDROP.BMP differs from what picture makes"
sed -i 's/\xe9/e/' empty/SETUP.CD            # the accent's code-page warning is check's, not init's
placeholders_only empty "$note"

# Refusals: exit 2, the folder as it was, nothing left beside it.
mkdir full && echo keep >full/README.TXT
for args in "full" "cd" "none/cd" "new --products 1" "new --products 7" "new --caption Ωmega" \
            "new --picture missing.png"; do
    # shellcheck disable=SC2086
    err=$("$cd_tool" init $args 2>&1 >/dev/null)
    rc=$?
    [ $rc -eq 2 ] || fail "init $args exits $rc, not 2: $err"
    case "$err" in "portico-cd init: error: "*) ;; *) fail "init $args says: $err" ;; esac
done
[ "$(cat full/README.TXT)" = keep ] && [ "$(ls full)" = README.TXT ] || fail "init changed a full folder"
[ ! -e new ] && [ ! -e none ] || fail "a refused init made a folder"
# A picture that cannot be read fails the whole run (exit 1), leaving nothing.
printf 'not a picture' >bad.png
"$cd_tool" init broken --picture bad.png >/dev/null 2>&1
rc=$?
[ $rc -eq 1 ] || fail "init with a broken picture exits $rc, not 1"
[ -z "$(ls -A | grep -e '^broken$' -e '^\.portico-cd')" ] || fail "a failed init left: $(ls -A)"
exit $status
