#!/bin/bash
# The portico-cd-check hook of pre-commit: checks each CD folder that holds a
# changed file, a CD folder being the nearest folder above it (up to the
# repository's top) that holds a .CD information file. pre-commit gives the
# hook's args first, then the changed files:
#   pre-commit-check.sh [CHECK-OPTIONS...] FILE...
# $PORTICO_CD names the command when it is not portico-cd on PATH.
set -uo pipefail
checker=${PORTICO_CD:-portico-cd}
options=() files=()
while [ $# -gt 0 ]; do
    case "$1" in
        --code-page|--format) options+=("$1" "${2-}"); shift 2 || shift ;;
        -*) options+=("$1"); shift ;;
        *) files+=("$1"); shift ;;
    esac
done
if ! command -v "$checker" >/dev/null; then
    echo "portico-cd-check: $checker is not on PATH; install the kit (its .deb, or cmake --install)" >&2
    exit 2
fi

has_info_file() {
    local f
    for f in "$1"/*; do
        case "$f" in *.[cC][dD]) [ -f "$f" ] && return 0 ;; esac
    done
    return 1
}

declare -A seen=()
folders=()
for file in "${files[@]}"; do
    dir=$(dirname -- "$file")
    while :; do
        if has_info_file "$dir"; then
            [ -n "${seen[$dir]+x}" ] || { seen[$dir]=1; folders+=("$dir"); }
            break
        fi
        [ "$dir" = . ] || [ "$dir" = / ] && break
        dir=$(dirname -- "$dir")
    done
done

status=0
for dir in "${folders[@]}"; do
    "$checker" check "${options[@]}" "$dir" || status=1
done
exit $status
