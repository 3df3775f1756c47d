#!/bin/bash
# portico-cd check on the example CD laid out with the real launcher, as
# tools/run-example.sh lays it out: no findings; then with NOCD.EXE, a copy of
# the launcher known by its bytes alone, the one error of a missing .CD.
#   example-cd.sh WORK-DIR LAUNCHER DEMO-SETUP CHECKER...
set -u
work=$1
launcher=$2
demo=$3
shift 3
rm -rf "$work"
bash "$(dirname "$0")/../../tools/lay-out-example-cd.sh" "$work/cd" "$launcher" "$demo" || exit 1
cd "$work"
status=0
out=$("$@" check --strict cd 2>&1)
rc=$?
if [ $rc -ne 0 ] || [ -n "$out" ]; then
    echo "the example CD has findings (exit $rc):" >&2
    printf '%s\n' "$out" >&2
    status=1
fi
cp "$launcher" cd/NOCD.EXE
out=$("$@" check cd 2>&1)
rc=$?
expected='cd/NOCD.EXE: error: no information file NOCD.CD beside the launcher: it shows message 1000 "Unable to find CD information file (xxx.CD)."; add NOCD.CD beside it'
if [ $rc -ne 1 ] || [ "$out" != "$expected" ]; then
    echo "with NOCD.EXE (exit $rc):" >&2
    printf '%s\n' "$out" >&2
    status=1
fi
[ $status -eq 0 ] && echo "the example CD: no findings; NOCD.EXE is known as the launcher by its bytes"
exit $status
