#!/bin/bash
# A long run of the random differential test of the profile reader against
# the platform's, in code pages 1252, 1250 and 932, each in its own Wine:
#   tests/wine/profile-differential.sh [files per code page] [seed]
# Any difference is shrunk to a minimal file and printed in hex. Needs the
# Windows build (build/windows, $PORTICO_BUILD_DIR/windows, or
# $PORTICO_WINDOWS_BUILD itself); the tests run it on a few files.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
windows=${PORTICO_WINDOWS_BUILD:-${PORTICO_BUILD_DIR:-$root/build}/windows}
files=${1:-20000}
seed=${2:-$(date +%s)}
cmake --build "$windows" --target portico_wine_tests -j4 >/dev/null || exit 1
status=0
pids=()
for entry in "ProfileDifferential C.UTF-8" "ProfileDifferentialCp1250 pl_PL.UTF-8" "ProfileDifferentialCp932 ja_JP.UTF-8"; do
    set -- $entry
    (
        PORTICO_PROFILE_SEED=$seed PORTICO_PROFILE_FILES=$files \
            "$root/cdtool/preview/with-wine.sh" --locale "$2" --name "$1" --root "$windows/wine-rig" --timeout 86400 -- \
            wine "$windows/tests/portico_wine_tests.exe" --gtest_filter="$1.Random*" 2>&1 | grep -v "^\[ *RUN\|^\[ *OK"
        exit "${PIPESTATUS[0]}"
    ) &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
echo "seed $seed, $files files per code page: $([ $status = 0 ] && echo no differences || echo differences above)"
exit $status
