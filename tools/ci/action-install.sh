#!/bin/bash
# The action's first step: installs the kit, from a release's .deb (checked
# against the release's SHA256SUMS before it is installed) or built from the
# source tree the action runs from. Its inputs come in the environment, so
# that no input is ever read as shell code:
#   PORTICO_INSTALL   release (default) or source
#   PORTICO_VERSION   the release, "1.2.0"; empty: the action's own tag (vX.Y.Z)
#   PORTICO_ACTION_REF, PORTICO_ACTION_REPOSITORY   the action's tag and owner/name
#   PORTICO_RELEASE_URL   where the release's files are (default: the repository's
#                     GitHub release of that version)
#   PORTICO_SOURCE    the source tree (default: this script's), for source
#   PORTICO_BUILD     the build folder for source (default: $RUNNER_TEMP/portico-build)
#   PORTICO_PREFIX    where source installs to (default: /usr/local)
set -euo pipefail

say() { echo "portico-cd action: $*" >&2; }
# As root, or through sudo when that is there (GitHub's runners have it).
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_release() {
    local version=${PORTICO_VERSION:-}
    if [ -z "$version" ]; then
        case "${PORTICO_ACTION_REF:-}" in
            v[0-9]*) version=${PORTICO_ACTION_REF#v} ;;
            *) say "give the kit's version (with: version: 1.2.0): the action's ref '${PORTICO_ACTION_REF:-}' is no release tag"
               exit 2 ;;
        esac
    fi
    case "$version" in
        *[!0-9A-Za-z.~+-]*|'') say "'$version' is not a version"; exit 2 ;;
    esac
    local url=${PORTICO_RELEASE_URL:-https://github.com/${PORTICO_ACTION_REPOSITORY:?no repository}/releases/download/v$version}
    local deb="portico-cd_${version}_amd64.deb"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    curl -fsSL --retry 3 -o "$work/$deb" "$url/$deb"
    curl -fsSL --retry 3 -o "$work/SHA256SUMS" "$url/SHA256SUMS"
    # Only the .deb's own line: the sums file names the Windows zip too.
    if ! grep -E "^[0-9a-f]{64}  $deb\$" "$work/SHA256SUMS" >"$work/sum" || ! (cd "$work" && sha256sum -c --quiet sum); then
        say "$deb does not match the release's SHA256SUMS: not installed"
        exit 1
    fi
    as_root apt-get install -y --no-install-recommends "$work/$deb"
}

install_source() {
    local source=${PORTICO_SOURCE:-$(cd "$(dirname "$0")/../.." && pwd)}
    local build=${PORTICO_BUILD:-${RUNNER_TEMP:-/tmp}/portico-build}
    local prefix=${PORTICO_PREFIX:-/usr/local}
    as_root "$source/tools/setup-deps.sh"
    cmake -S "$source" -B "$build/native" >/dev/null
    cmake --build "$build/native" --target portico-cd -j2
    cmake -S "$source" -B "$build/windows" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-i686.cmake" >/dev/null
    cmake --build "$build/windows" --target portico -j2
    local install=(as_root)
    if [ -w "$prefix" ] || { [ ! -e "$prefix" ] && [ -w "$(dirname "$prefix")" ]; }; then
        install=()
    fi
    "${install[@]}" cmake --install "$build/native" --prefix "$prefix" >/dev/null
    "${install[@]}" cmake --install "$build/windows" --prefix "$prefix" >/dev/null
    if [ -n "${GITHUB_PATH:-}" ]; then
        echo "$prefix/bin" >>"$GITHUB_PATH"
    fi
}

case "${PORTICO_INSTALL:-release}" in
    release) install_release ;;
    source) install_source ;;
    *) say "install is release or source, not '${PORTICO_INSTALL}'"; exit 2 ;;
esac
