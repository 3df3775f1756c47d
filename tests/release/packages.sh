#!/bin/bash
# tools/release.sh end to end, its packages read back: SHA256SUMS verifies;
# the .deb holds portico-cd, its manual page, the launcher and the preview
# scripts under /usr, owned by root with the commit's time, and names the
# libraries and tools it needs, with a machine-readable copyright file that
# lists them and their licences, and a changelog; lintian finds no fault;
# its portico-cd, run from the unpacked tree, prints the version and finds
# nothing on the zip's example CD; the zip
# holds the launcher, portico-cd.exe, the documents and the example CD as
# tools/lay-out-example-cd.sh lays it out, in name order, with the commit's
# time; no file carries a path of the tree it was built from.
#   packages.sh VERSION WORK-DIR
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
export TZ=UTC
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

dist=$work/dist
if ! bash "$root/tools/release.sh" --dirty --out "$dist" >"$work/release.log" 2>&1; then
    cat "$work/release.log" >&2
    echo "FAIL: tools/release.sh" >&2
    exit 1
fi
zip=portico-$version-windows.zip
deb=portico-cd_${version}_amd64.deb
(cd "$dist" && sha256sum --quiet --strict -c SHA256SUMS) || fail "SHA256SUMS does not verify"
[ "$(awk '{ print $2 }' "$dist/SHA256SUMS")" = "$(printf '%s\n' "$zip" "$deb")" ] \
    || fail "SHA256SUMS lists: $(cat "$dist/SHA256SUMS")"
stamp=$(date -d "@$(git -C "$root" log -1 --format=%ct)" '+%Y-%m-%d %H:%M')

# The Debian package.
listing=$(dpkg-deb -c "$dist/$deb") || fail "dpkg-deb -c $deb"
for path in ./usr/bin/portico-cd ./usr/share/man/man1/portico-cd.1.gz ./usr/share/doc/portico-cd/copyright \
            ./usr/share/portico/portico.exe ./usr/share/portico/with-wine.sh ./usr/share/portico/preview-shots.sh \
            ./usr/share/portico/watch-shots.sh; do
    grep -q " $path\$" <<<"$listing" || fail "$deb has no $path"
done
odd=$(awk -v stamp="$stamp" '$2 != "root/root" || $4 " " $5 != stamp || $6 !~ /^\.\/(usr\/.*)?$/' <<<"$listing")
[ -z "$odd" ] || fail "entries not root's, not of the commit's time or outside /usr: $odd"
[ "$(dpkg-deb -f "$dist/$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$dist/$deb" Version)"
depends=$(dpkg-deb -f "$dist/$deb" Depends)
for p in libpng16-16 libjpeg62-turbo libpixman-1-0 libimagequant0 xorriso mtools dosfstools osslsigncode openssl; do
    grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends has no $p: $depends"
done
recommends=$(dpkg-deb -f "$dist/$deb" Recommends)
for p in wine xvfb; do
    grep -qE "(^|, )$p(,|$)" <<<"$recommends" || fail "Recommends has no $p: $recommends"
done
unpacked=$work/deb
dpkg-deb -x "$dist/$deb" "$unpacked" || fail "dpkg-deb -x $deb"
for flag in --version -V; do
    out=$("$unpacked/usr/bin/portico-cd" $flag 2>&1)
    [ "$out" = "portico-cd $version" ] || fail "portico-cd $flag: $out"
done
zcat "$unpacked/usr/share/man/man1/portico-cd.1.gz" | grep -q '^\.TH PORTICO-CD 1 ' || fail "the manual page has no title"
bash "$root/tests/release/copyright.sh" "$unpacked/usr/share/doc/portico-cd/copyright" \
    "$unpacked/usr/bin/portico-cd" "$unpacked/usr/share/portico/portico.exe" || fail "the package's copyright file"
zcat "$unpacked/usr/share/doc/portico-cd/changelog.gz" | grep -qx "portico-cd ($version) unstable; urgency=medium" \
    || fail "the package's changelog has no entry for $version"
# Debian's own checks of a package: no errors or warnings (informational tags
# such as the hardening hints are not failures).
tags=$(lintian --tag-display-limit 0 "$dist/$deb" 2>&1 | grep -E '^[EW]: ')
[ -z "$tags" ] || fail "lintian: $tags"

# The Windows zip.
zipped=$work/zip
python3 - "$dist/$zip" "$zipped" >"$work/zip-listing" <<'PY' || fail "the zip does not read back"
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for i in z.infolist():
        print("%04d-%02d-%02d %02d:%02d" % i.date_time[:5], i.filename)
    z.extractall(sys.argv[2])
PY
top=portico-$version
layout=$work/layout
mkdir -p "$layout/exe"
touch "$layout/exe/portico.exe" "$layout/exe/demo-setup.exe"
bash "$root/tools/lay-out-example-cd.sh" "$layout/$top/example-cd" "$layout/exe/portico.exe" "$layout/exe/demo-setup.exe"
touch "$layout/$top/"{CHANGELOG.md,LICENSE,README.md,THIRD-PARTY.txt,portico.exe,portico-cd.exe}
expected=$(cd "$layout" && find "$top" -mindepth 0 \( -type d -printf '%p/\n' \) -o -printf '%p\n' | LC_ALL=C sort)
[ "$(cut -d' ' -f3- "$work/zip-listing")" = "$expected" ] \
    || fail "the zip's entries, against the expected in name order:$(diff <(cut -d' ' -f3- "$work/zip-listing") <(echo "$expected"))"
odd=$(awk -v stamp="$stamp" '$1 " " $2 != stamp' "$work/zip-listing")
[ -z "$odd" ] || fail "zip entries not of the commit's time ($stamp): $odd"
for notice in "==== libcli11 " "License: BSD-3-clause" "==== nlohmann-json3 " "License: Expat"; do
    grep -q "$notice" "$zipped/$top/THIRD-PARTY.txt" || fail "THIRD-PARTY.txt lacks \"$notice\""
done
for exe in example-cd/SETUP.EXE example-cd/CHOOSER.EXE; do
    cmp -s "$zipped/$top/portico.exe" "$zipped/$top/$exe" || fail "$exe is not the zip's portico.exe"
done
cmp -s "$zipped/$top/portico.exe" "$unpacked/usr/share/portico/portico.exe" || fail "the zip and the package differ in the launcher"

# The package's portico-cd on the zip's example CD.
out=$("$unpacked/usr/bin/portico-cd" check --strict "$zipped/$top/example-cd" 2>&1)
rc=$?
[ $rc -eq 0 ] && [ -z "$out" ] || fail "the package's check on the zip's example CD, exit $rc: $out"

leaks=$(grep -rlF -e "$root" -e portico-release. "$unpacked" "$zipped")
[ -z "$leaks" ] || fail "build paths in: $leaks"

[ $failures -eq 0 ] && echo "$zip and $deb read back" && rm -rf "$work"
exit $((failures > 0))
