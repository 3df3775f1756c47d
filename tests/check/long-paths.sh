#!/bin/bash
# The Windows build of the checker on paths Windows tools take: a CD 28
# folders deep (past the old limit of 260 characters), and a \\?\ path. Each
# must give the findings the fixture's NAME.expected lists, under its path,
# and the deep one a finding on a name in it too long for the disc:
#   long-paths.sh FIXTURES-DIR CHECKER...
# CHECKER is "wine build/windows/portico-cd.exe"; run under with-wine.sh,
# which gives the run its own TMPDIR.
set -u
fixtures=$1
shift
name=missing-files
work=$(mktemp -d "${TMPDIR:-/tmp}/long-paths-XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
deep=$work
for i in $(seq 1 28); do deep=$deep/folder$(printf %02d "$i"); done
mkdir -p "$deep" && cp -r "$fixtures/$name" "$deep/" || exit 2
status=0
# The Windows form of a Linux path, through Wine's Z: drive.
windows() { printf 'Z:%s' "${1//\//\\}"; }
for given in "$(windows "$deep/$name")" "\\\\?\\$(windows "$fixtures/$name")"; do
    [ "$given" != "${given#\\\\?}" ] || [ ${#given} -gt 287 ] || { echo "not long: $given" >&2; exit 2; }
    expected=$(sed "s|^$name/|${given//\\/\\\\}\\\\|" "$fixtures/$name.expected")
    actual=$("$@" check "$given" 2>&1; echo "exit $?")
    if ! diff -u --label expected --label "$given" <(printf '%s\n' "$expected") <(printf '%s\n' "$actual"); then
        status=1
    fi
done
# The disc's names are checked down there too: one too long for Joliet.
long=$(printf 'N%.0s' $(seq 1 70)).TXT
: >"$deep/$name/$long"
given=$(windows "$deep/$name")
actual=$("$@" check "$given" 2>&1)
if ! grep -qF "$given\\$long: warning: its name has 74 characters" <<<"$actual"; then
    printf 'no finding on %s in:\n%s\n' "$long" "$actual" >&2
    status=1
fi
[ $status -eq 0 ] && echo "a long and a \\\\?\\ path: the findings are as expected"
exit $status
