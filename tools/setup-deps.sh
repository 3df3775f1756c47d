#!/bin/bash
# Installs what building and testing Portico needs on Debian: the mingw-w64
# cross compiler, Wine (32- and 64-bit), Xvfb and screenshot tools, GoogleTest,
# the libraries and disc tools of portico-cd, and the locales the code-page
# tests run under. As root it installs what is missing;
# otherwise it prints the command to run. A second run finds everything and is
# quick.
set -euo pipefail

PACKAGES=(
    g++-mingw-w64-i686 binutils-mingw-w64-i686
    wine wine32:i386 wine64 fonts-wine fonts-liberation
    xvfb imagemagick netpbm xdotool time
    locales
    cmake make g++ googletest libgtest-dev
    clang libclang-rt-14-dev libomp-14-dev
    python3
    libcli11-dev nlohmann-json3-dev
    libpng-dev libjpeg62-turbo-dev libpixman-1-dev libimagequant-dev libsdl2-dev libexif-dev
    xorriso mtools dosfstools osslsigncode openssl
    git dpkg-dev lintian
    pre-commit python3-yaml chromium python3-jsonschema
)
# The SARIF multitool that the SARIF test validates with: npm's package,
# at the version the tests were written against.
SARIF_TOOLS=/usr/local/lib/portico-sarif
SARIF_PACKAGE=@microsoft/sarif-multitool@5.7.0
has_sarif_tools() {
    [ -x "$SARIF_TOOLS/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool" ]
}
# Code pages the tests need from Wine: 932 and 1250 (1252 comes from C.UTF-8),
# and the languages whose variants of an information file the tests read.
LOCALES=(ja_JP pl_PL de_DE fr_FR)

# npm: Debian's package, unless a Node.js of another source brings its own.
command -v npm >/dev/null || PACKAGES+=(npm)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

has_locale() {
    locale -a 2>/dev/null | grep -qix "$1.utf-\?8"
}
missing_locales=()
for l in "${LOCALES[@]}"; do
    has_locale "$l" || missing_locales+=("$l")
done

needs_i386=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    needs_i386=1
fi

if [ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && has_sarif_tools; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages or locales. Run as root:" >&2
    cmd=""
    [ $needs_i386 -eq 1 ] && cmd="dpkg --add-architecture i386 && "
    cmd+="apt-get update && apt-get install -y ${PACKAGES[*]}"
    for l in "${LOCALES[@]}"; do
        cmd+=" && localedef -i $l -f UTF-8 $l.UTF-8"
    done
    cmd+=" && npm install --prefix $SARIF_TOOLS --no-audit --no-fund $SARIF_PACKAGE"
    echo "  sudo sh -c '$cmd'" >&2
    exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
    [ $needs_i386 -eq 1 ] && dpkg --add-architecture i386
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    # With recommends: Wine's fonts and X extensions come that way, and the
    # dialogs' look and metrics depend on them.
    apt-get install -y -q "${missing[@]}"
fi

# localedef writes into the system archive; "locales" provides the sources.
for l in "${LOCALES[@]}"; do
    has_locale "$l" || localedef -i "$l" -f UTF-8 "$l.UTF-8"
done

# The package's postinstall script, which would make its program runnable, is
# not run by every npm: chmod does it.
if ! has_sarif_tools; then
    npm install --prefix "$SARIF_TOOLS" --no-audit --no-fund "$SARIF_PACKAGE"
    chmod a+x "$SARIF_TOOLS/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool"
fi
