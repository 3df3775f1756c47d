#!/bin/bash
# The Windows build of portico-cd, which has check only: its help lists
# check alone, and the Linux build's other commands are answered as not in
# this build (exit 2), not as a missing command. On a console, what it
# prints reads as it does through a pipe, in any language.
#   windows-build.sh WINE PORTICO-CD.EXE FIXTURES-DIR
set -u
wine=$1
exe=$2
fixtures=$3
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# Runs the program; sets out (standard output and error, without the CRs
# of the Windows console) and rc.
run() {
    out=$("$wine" "$exe" "$@" 2>&1)
    rc=$?
    out=${out//$'\r'/}
}

run --help
[ "$rc" -eq 0 ] || fail "--help: exit $rc"
listed=$(printf '%s\n' "$out" | sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }' | tr '\n' ' ')
[ "$listed" = "check " ] || fail "--help lists: '$listed'"
case "$out" in *"Windows build"*"check only"*) ;; *) fail "--help does not say what this build has: $out" ;; esac

for command in preview picture master sign; do
    run "$command" x y
    [ "$rc" -eq 2 ] || fail "$command: exit $rc"
    want="portico-cd $command: error: not in the Windows build, which has only check; $command runs in the Linux build"
    [ "$out" = "$want" ] || fail "$command: '$out'"
done

run chek
[ "$rc" -eq 2 ] && [ "$out" = "portico-cd: error: 'chek' is not a portico-cd command; did you mean check?" ] \
    || fail "chek: exit $rc: '$out'"
# Wine's console on a terminal (script gives it one) shows the text in the
# console's code page; its line wraps and cursor moves are left out by
# comparing without blanks and escape sequences.
bare() { sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g; s/\x1b[][][^\x07]*\x07//g' | tr -d ' \r\n'; }
cd "$fixtures" || exit 2
for args in "check --code-page 1252 names-wide-Ωcafé" "check names-wide-Ωcafé/nothere"; do
    piped=$("$wine" "$exe" $args 2>&1 | bare)
    shown=$(script -qec "'$wine' '$exe' $args" /dev/null </dev/null | bare)
    [ -n "$piped" ] && [ "$shown" = "$piped" ] || fail "$args on a console: '$shown', not '$piped'"
done
[ "$status" -eq 0 ] && echo "the Windows build's help, commands and console: as expected"
exit $status
