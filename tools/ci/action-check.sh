#!/bin/bash
# The action's second step: portico-cd check --format github on the folder,
# so that GitHub shows each finding on its line. Inputs in the environment:
#   PORTICO_FOLDER     the CD folder (required)
#   PORTICO_CODE_PAGE  the users' ANSI code page (default 1252)
#   PORTICO_STRICT     true: warnings fail the step too (default false)
#   PORTICO_CD         the command (default portico-cd on PATH)
set -uo pipefail
say() { echo "portico-cd action: $*" >&2; }
folder=${PORTICO_FOLDER:-}
[ -n "$folder" ] || { say "the folder input is required"; exit 2; }
args=(check --format github --code-page "${PORTICO_CODE_PAGE:-1252}")
case "${PORTICO_STRICT:-false}" in
    true) args+=(--strict) ;;
    false) ;;
    *) say "strict is true or false, not '${PORTICO_STRICT}'"; exit 2 ;;
esac
# "--" keeps a folder named like an option a folder.
exec "${PORTICO_CD:-portico-cd}" "${args[@]}" -- "$folder"
