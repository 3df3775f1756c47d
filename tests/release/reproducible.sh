#!/bin/bash
# The launcher and the example's setup program, built one after the other
# from copies of the source in two folders of different names and depths,
# come out byte for byte the same:
#   reproducible.sh WORK-DIR
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$1
rm -rf "$work"
# The build itself must give the same bytes, not a time the caller fixed.
unset SOURCE_DATE_EPOCH
builds=("$work/one" "$work/a/second/folder-of-a-longer-name")
for b in "${builds[@]}"; do
    bash "$root/tools/copy-sources.sh" "$b/src" --dirty || exit 1
    cmake -S "$b/src" -B "$b/build" -DCMAKE_TOOLCHAIN_FILE="$b/src/cmake/mingw-i686.cmake" \
          -DPORTICO_TESTS=OFF -DPORTICO_REPRODUCIBLE=ON >/dev/null || exit 1
    cmake --build "$b/build" -j4 --target portico demo-setup >/dev/null || exit 1
done
status=0
for exe in portico.exe demo-setup.exe; do
    if ! cmp "${builds[0]}/build/$exe" "${builds[1]}/build/$exe"; then
        cmp -l "${builds[0]}/build/$exe" "${builds[1]}/build/$exe" | head -5 >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "portico.exe and demo-setup.exe: the same bytes from both folders" && rm -rf "$work"
exit $status
