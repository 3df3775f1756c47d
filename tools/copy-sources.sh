#!/bin/bash
# Copies the source tree's files that git knows into a new folder, without
# build output or anything else lying about in the tree:
#   tools/copy-sources.sh DEST [--dirty]
# Without --dirty it copies the committed files as they are in the working
# tree (tracked ones only); with it, also new files that git does not ignore.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dest=$1
files=(--cached)
[ "${2:-}" = --dirty ] && files+=(--others --exclude-standard)
mkdir -p "$dest"
# A tracked file deleted in the working tree is left out.
(cd "$root" && git ls-files -z "${files[@]}" | while IFS= read -r -d '' f; do
    if [ -e "$f" ]; then printf '%s\0' "$f"; fi
done | tar --null -T - -cf -) | tar -xf - -C "$dest"
