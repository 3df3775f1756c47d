#!/bin/bash
# Regenerates the code-page tables from the platform itself: builds
# MakeCodePageTables.cpp with mingw-w64, runs it under Wine (on a prefix of
# its own, through the test rig) and writes platform/CodePageData.h and
# platform/LanguageCodePages.h. Run it after a Wine upgrade and review the
# diff.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${1:-$root/build/codepages}
mkdir -p "$work"
i686-w64-mingw32-g++ -std=c++17 -O2 -Wall -Wextra -Werror -static \
    -o "$work/MakeCodePageTables.exe" "$here/MakeCodePageTables.cpp"
run() {
    "$root/cdtool/preview/with-wine.sh" --root "$work/rig" --name codepages -- \
        wine "$work/MakeCodePageTables.exe" "$1" > "$work/$1.h"
}
run data
run languages
mv "$work/data.h" "$root/platform/CodePageData.h"
mv "$work/languages.h" "$root/platform/LanguageCodePages.h"
echo "wrote platform/CodePageData.h and platform/LanguageCodePages.h"
