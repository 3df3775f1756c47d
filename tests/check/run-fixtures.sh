#!/bin/bash
# Runs portico-cd check on each fixture CD folder and compares what it prints,
# and its exit status, with the folder's NAME.expected:
#   run-fixtures.sh FIXTURES-DIR CHECKER...
# CHECKER is the command that runs the checker: build/native/portico-cd, or
# "wine build/windows/portico-cd.exe" for the Windows build, which must print
# the same. Each folder is named relative to FIXTURES-DIR, as an author would,
# after the options in NAME.args when there is one.
set -u
dir=$1
shift
cd "$dir" || exit 2
status=0
count=0
for expected in *.expected; do
    name=${expected%.expected}
    args=()
    [ -f "$name.args" ] && read -r -a args <"$name.args"
    actual=$("$@" check "${args[@]}" "$name" 2>&1; echo "exit $?")
    if ! diff -u --label "$expected" --label "$name (actual)" "$expected" - <<<"$actual"; then
        status=1
    fi
    count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "no fixtures in $dir" >&2; exit 2; }
[ $status -eq 0 ] && echo "$count fixture CDs: the findings are as expected"
exit $status
