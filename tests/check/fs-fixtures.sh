#!/bin/bash
# The fixture CDs whose trouble lies in the file system (links, long names,
# special and unreadable files), checked by the Linux build: those of
# FIXTURES-DIR, and those made here from CLEAN-CD, which git cannot hold.
# FIXTURES-DIR holds links that loop, point to nothing or leave the folder,
# a stopped run's temporary folder and names Joliet cannot hold. Each must
# give its NAME.expected, and --json the rules of its rules.txt.
#   fs-fixtures.sh FIXTURES-DIR CLEAN-CD CHECKER
set -u
fixtures=$1
clean=$2
checker=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d) || exit 2
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
cp -a "$fixtures/." "$work/"
made() { cp -a "$clean" "$work/$1"; }
# A named pipe, which no disc holds.
made special-file && mkfifo "$work/special-file/PIPE"
# A file far past what an information file needs.
made info-too-large
{ cat "$clean/SETUP.CD"; yes '; a comment line' | head -c $((5 << 20)); } >"$work/info-too-large/SETUP.CD"
made unreadable-folder && mkdir "$work/unreadable-folder/LOCKED" && echo x >"$work/unreadable-folder/LOCKED/A.TXT"
made folder-unreadable
chmod -R a+rX "$work"
chmod 000 "$work/unreadable-folder/LOCKED" "$work/folder-unreadable"
# Root reads whatever the modes say: the checks then run as nobody, with
# copies of the scripts and the checker, since the tree they come from may
# lie in a folder only its owner can enter.
as=()
if [ "$(id -u)" = 0 ]; then
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    tools=$(mktemp -d) || exit 2
    trap 'chmod -R u+rwx "$work"; rm -rf "$work" "$tools"' EXIT
    cp "$here/run-fixtures.sh" "$here/json-findings.sh" "$checker" "$tools/"
    chmod -R a+rX "$tools"
    here=$tools
    checker=$tools/$(basename "$checker")
fi
status=0
"${as[@]}" "$here/run-fixtures.sh" "$work" "$checker" || status=1
"${as[@]}" "$here/json-findings.sh" "$work" "$checker" || status=1
exit $status
