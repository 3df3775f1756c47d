#!/bin/bash
# The README's information-file example and its autorun.inf, copied onto a
# CD folder as an author would, must pass portico-cd check without a finding.
#   readme-example.sh CHECKER README WORK-DIR PICTURE
set -u
checker=$1
readme=$2
work=$3
picture=$4
rm -rf "$work"
mkdir -p "$work/DISK1"
# The fenced ini blocks: the one with [autorun], and the one with [Products]
# (not the languages' example, whose variants are each in their own code page).
python3 - "$readme" "$work" <<'PY'
import re, sys, textwrap
text = open(sys.argv[1], encoding="utf-8").read()
blocks = [textwrap.dedent(m.group(2)) for m in re.finditer(r"^( *)```ini\n(.*?)^\1```", text, re.S | re.M)]
autorun = [b for b in blocks if "[autorun]" in b]
info = [b for b in blocks if "[Products]" in b and "[Products." not in b]
if len(autorun) != 1 or len(info) != 1:
    sys.exit("README: expected one autorun.inf and one information-file example, found %d and %d" % (len(autorun), len(info)))
open(sys.argv[2] + "/autorun.inf", "w", newline="").write(autorun[0].replace("\n", "\r\n"))
open(sys.argv[2] + "/SETUP.CD", "w", newline="", encoding="cp1252").write(info[0].replace("\n", "\r\n"))
PY
[ $? -eq 0 ] || exit 1
: > "$work/SETUP.EXE"
: > "$work/DISK1/SETUP.EXE"
echo "What is on this CD." > "$work/README.TXT"
cp "$picture" "$work/BACKDROP.BMP"
out=$("$checker" check --strict "$work" 2>&1)
rc=$?
if [ $rc -ne 0 ] || [ -n "$out" ]; then
    echo "The README's example has findings (exit $rc):" >&2
    printf '%s\n' "$out" >&2
    exit 1
fi
echo "The README's example passes the check."
rm -rf "$work"
