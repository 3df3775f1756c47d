#!/bin/bash
# Takes one session's screenshots again and again for portico-cd preview
# --watch, in the Wine prefix and on the display that with-wine.sh keeps up:
#   watch-shots.sh OUT EXE DIR NAME WxH [TAB-NAME]
# It reads round numbers from the fifo OUT/requests, one a line, and for
# each round N runs preview-shots.sh (beside this script) with OUT/N as its
# folder, which gets the pictures, their manifest and "done" at the end.
# "stop", or the rig's end, ends it. Waiting on the fifo costs nothing.
set -uo pipefail
out=$1
shift
shots=$(dirname "$0")/preview-shots.sh
# Read and write: the fifo never reads as ended while the caller reopens it.
exec 3<>"$out/requests"
while read -r n <&3; do
    case "$n" in
        stop) exit 0 ;;
        *[!0-9]*|'') continue ;;
    esac
    mkdir -p "$out/$n"
    "$shots" "$out/$n" "$@"
done
