#!/bin/bash
# Makes Portico's versions and builds their releases.
#   tools/release.sh version VERSION
# makes a version of the checked-out commit: sets VERSION in CMakeLists.txt's
# project(), moves the changes under "## Unreleased" in CHANGELOG.md into a
# section "## VERSION - DATE" (today, UTC), commits that and tags the commit
# vVERSION. Push the commit and the tag to publish them.
#   tools/release.sh [--out DIR] [--check]
# builds the release of the checked-out commit into dist/: the Windows zip,
# the Debian package of portico-cd and their SHA256SUMS. The commit must be
# the one that the tag of its version names, and CHANGELOG.md must have the
# version's section. It builds from a fresh copy of the tracked files only,
# in a temporary folder, with the commit's date as SOURCE_DATE_EPOCH, so the
# same commit gives the same bytes on any machine with the same Debian
# packages, whatever folder and time it runs in. --check stops after those
# checks, before building.
#   tools/release.sh --dirty [--out DIR]
# builds a trial release of the files as they are in the working tree, with
# uncommitted changes and new files that git does not ignore, from any
# commit (the tests do); not one to publish.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/dist
dirty=0
check_only=0
new_version=
usage() {
    echo "usage: $0 version VERSION | [--out DIR] [--check] | --dirty [--out DIR]" >&2
    exit 2
}
while [ $# -gt 0 ]; do
    case "$1" in
        version) [ $# -eq 2 ] || usage; new_version=$2; shift 2 ;;
        --out) [ $# -ge 2 ] || usage; out=$2; shift 2 ;;
        --dirty) dirty=1; shift ;;
        --check) check_only=1; shift ;;
        *) usage ;;
    esac
done
die() {
    echo "release.sh: error: $*" >&2
    exit 1
}

if ! git -C "$root" rev-parse --verify -q HEAD >/dev/null; then
    echo "release.sh: error: $root is not a git checkout with a commit" >&2
    exit 2
fi
if [ $dirty -eq 0 ] && [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
    echo "release.sh: error: the tracked files have uncommitted changes; commit them first" >&2
    exit 2
fi
# The version that project() in CMakeLists.txt sets.
project_version() {
    sed -n 's/^project(portico VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt"
}
version=$(project_version)
[ -n "$version" ] || die "CMakeLists.txt sets no version in project(portico VERSION ...)"

if [ -n "$new_version" ]; then
    [ $dirty -eq 0 ] && [ $check_only -eq 0 ] || usage
    [[ "$new_version" =~ ^(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)$ ]] \
        || die "$new_version is not a version of three numbers, such as 1.2.0"
    [ "$(printf '%s\n' "$version" "$new_version" | sort -V | tail -1)" = "$new_version" ] \
        && [ "$new_version" != "$version" ] || die "$new_version does not come after $version"
    ! git -C "$root" rev-parse -q --verify "refs/tags/v$new_version" >/dev/null \
        || die "the tag v$new_version exists already"
    ! grep -q "^## $new_version " "$root/CHANGELOG.md" || die "CHANGELOG.md has a section for $new_version already"
    # The lines under "## Unreleased" up to the next version's section.
    changes=$(awk '/^## / { on = ($0 == "## Unreleased") ; next } on && NF' "$root/CHANGELOG.md")
    grep -q "^## Unreleased$" "$root/CHANGELOG.md" || die "CHANGELOG.md has no \"## Unreleased\" section"
    [ -n "$changes" ] && grep -qv "^### " <<<"$changes" || die "CHANGELOG.md lists no changes under \"## Unreleased\": nothing to release"
    sed -i "s/^project(portico VERSION $version /project(portico VERSION $new_version /" "$root/CMakeLists.txt"
    sed -i "s/^## Unreleased\$/## Unreleased\n\n## $new_version - $(date -u +%F)/" "$root/CHANGELOG.md"
    git -C "$root" commit -q -m "Portico $new_version" -- CMakeLists.txt CHANGELOG.md
    git -C "$root" tag -a -m "Portico $new_version" "v$new_version"
    echo "made version $new_version: commit $(git -C "$root" rev-parse --short HEAD), tag v$new_version"
    exit 0
fi

grep -q "^## $version - " "$root/CHANGELOG.md" || die "CHANGELOG.md has no section for $version (\"## $version - DATE\")"
if [ $dirty -eq 0 ]; then
    tagged=$(git -C "$root" rev-parse -q --verify "refs/tags/v$version^{commit}") \
        || die "no tag v$version: make the version with \"$0 version $version\", or check out its tag"
    [ "$tagged" = "$(git -C "$root" rev-parse HEAD)" ] \
        || die "the commit checked out is not v$version's ($(git -C "$root" rev-parse --short "$tagged")): check out the tag"
fi
if [ $check_only -eq 1 ]; then
    echo "release.sh: $version can be built from $(git -C "$root" rev-parse --short HEAD)"
    exit 0
fi
bash "$root/tools/setup-deps.sh"

# Everything that could differ between two machines is fixed here: time,
# time zone, locale, permissions of new files.
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
export TZ=UTC LC_ALL=C.UTF-8
umask 022
jobs=${JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8

work=$(mktemp -d "${TMPDIR:-/tmp}/portico-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
src=$work/src
copy_flags=()
[ $dirty -eq 1 ] && copy_flags=(--dirty)
bash "$root/tools/copy-sources.sh" "$src" "${copy_flags[@]}"

# Both builds as the tests build them, without the tests, with no paths of
# this machine's folders in what they make, for installing under /usr.
release_flags=(-DPORTICO_TESTS=OFF -DPORTICO_REPRODUCIBLE=ON -DCMAKE_INSTALL_PREFIX=/usr)
cmake -S "$src" -B "$work/windows" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-i686.cmake" "${release_flags[@]}" >/dev/null
cmake --build "$work/windows" -j"$jobs" --target portico portico-cd demo-setup >/dev/null
cmake -S "$src" -B "$work/native" "${release_flags[@]}" >/dev/null
cmake --build "$work/native" -j"$jobs" --target portico-cd >/dev/null

built=$(sed -n 's/^#define PORTICO_VERSION  *"\(.*\)"$/\1/p' "$work/native/res/PorticoVersion.h")
[ "$built" = "$version" ] || die "the build says version $built, CMakeLists.txt $version"

# Gives every file in a folder the commit's time and plain permissions.
normalise() {
    chmod -R u+rwX,go+rX,go-w "$1"
    find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# The Debian package: what `cmake --install` of both builds puts under /usr,
# the manual page compressed as Debian keeps them, and the licence.
pkg=$work/pkg/debian/portico-cd
maintainer=${PORTICO_MAINTAINER:-Portico authors <portico-authors@users.noreply.invalid>}
DESTDIR=$pkg cmake --install "$work/native" --strip >/dev/null
DESTDIR=$pkg cmake --install "$work/windows" >/dev/null
gzip -9n "$pkg/usr/share/man/man1/portico-cd.1"
# The copyright file in the machine-readable form, with our licence's text.
doc=$pkg/usr/share/doc/portico-cd
mkdir -p "$doc"
{ cat "$src/tools/debian-copyright"; printf '\nLicense: MIT\n'; sed 's/^$/./; s/^/ /' "$src/LICENSE"; } >"$doc/copyright"
# A package of its own making (no Debian revision) keeps its history as
# changelog.gz in Debian's form: one entry per released version of
# CHANGELOG.md, its lines as they are there.
python3 - "$src/CHANGELOG.md" "$maintainer" >"$doc/changelog" <<'PY'
import email.utils, re, sys, datetime
text = open(sys.argv[1], encoding="utf-8").read()
sections = re.split(r"^## ", text, flags=re.M)[1:]
for section in sections:
    head, _, body = section.partition("\n")
    m = re.fullmatch(r"(\d+\.\d+\.\d+) - (\d{4}-\d{2}-\d{2})", head.strip())
    if not m:
        continue                         # "Unreleased"
    day = datetime.datetime.strptime(m.group(2), "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc)
    print("portico-cd (%s) unstable; urgency=medium\n" % m.group(1))
    for line in body.strip("\n").split("\n"):
        if line.startswith("### "):
            print("  [ %s ]" % line[4:])
        elif line.startswith("- "):
            print("  * " + line[2:])
        elif line.strip():
            print("    " + line.strip())
    print("\n -- %s  %s\n" % (sys.argv[2], email.utils.format_datetime(day)))
PY
gzip -9n "$doc/changelog"
mkdir -p "$work/pkg/debian" "$pkg/DEBIAN"
printf 'Source: portico\n\nPackage: portico-cd\nArchitecture: amd64\n' >"$work/pkg/debian/control"
libs=$(cd "$work/pkg" && dpkg-shlibdeps -O "$pkg/usr/bin/portico-cd" | sed -n 's/^shlibs:Depends=//p')
size=$(find "$pkg" -path "$pkg/DEBIAN" -prune -o -type f -printf '%s\n' | awk '{ k += int(($1 + 1023) / 1024) } END { print k }')
cat >"$pkg/DEBIAN/control" <<EOF
Package: portico-cd
Version: $version
Architecture: amd64
Maintainer: $maintainer
Installed-Size: $size
Depends: $libs, xorriso, mtools, dosfstools, osslsigncode, openssl
Recommends: wine, wine32, xvfb, imagemagick, xdotool
Section: devel
Priority: optional
Description: check, preview, master and sign CDs with the Portico launcher
 portico-cd takes the author of an installation CD from a picture to a disc
 image around the Portico launcher, a small Windows program that offers the
 CD's products: it checks the CD's information file as the launcher reads it,
 makes the launcher's background bitmap, masters ISO and USB-stick images and
 signs the launcher. preview shows the launcher under Wine; it needs Wine,
 Xvfb, ImageMagick and xdotool. The launcher itself is in /usr/share/portico.
EOF
(cd "$pkg" && find usr -type f | sort | xargs md5sum) >"$pkg/DEBIAN/md5sums"
normalise "$pkg"
mkdir -p "$out"
deb=portico-cd_${version}_amd64.deb
zip=portico-${version}-windows.zip
rm -f "$out/$deb" "$out/$zip" "$out/SHA256SUMS"
dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$pkg" "$out/$deb" >/dev/null

# The Windows zip: the launcher, the Windows build of portico-cd (check), the
# README, the licence, the changes and the example CD as it ships, in one
# folder, its entries in name order with the commit's time.
top=$work/zip/portico-$version
mkdir -p "$top"
cp "$work/windows/portico.exe" "$work/windows/portico-cd.exe" "$src/README.md" "$src/LICENSE" "$src/CHANGELOG.md" "$top/"
# portico-cd.exe carries the code of two header-only libraries, whose
# notices must travel with it.
{
    echo "portico-cd.exe includes code of these libraries, under their own terms."
    echo "The launcher, portico.exe, includes none: it is under the MIT licence in LICENSE alone."
    for lib in libcli11-dev nlohmann-json3-dev; do
        printf '\n==== %s (from Debian'"'"'s %s)\n\n' "${lib%-dev}" "$lib"
        cat "/usr/share/doc/$lib/copyright"
    done
} >"$top/THIRD-PARTY.txt"
bash "$src/tools/lay-out-example-cd.sh" "$top/example-cd" "$work/windows/portico.exe" "$work/windows/demo-setup.exe"
normalise "$work/zip"
python3 - "$work/zip" "$out/$zip" <<'EOF'
import os, sys, time, zipfile
base, target = sys.argv[1], sys.argv[2]
stamp = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800))[:6]
names = []
for folder, dirs, files in os.walk(base):
    names += [os.path.relpath(os.path.join(folder, n), base) + "/" for n in dirs]
    names += [os.path.relpath(os.path.join(folder, n), base) for n in files]
with zipfile.ZipFile(target, "w") as z:
    for name in sorted(names):
        path = os.path.join(base, name)
        is_dir = name.endswith("/")
        info = zipfile.ZipInfo(name, stamp)
        info.create_system = 3
        info.external_attr = ((0o40755 << 16) | 0x10) if is_dir else (0o100644 << 16)
        if is_dir:
            z.writestr(info, b"")
        else:
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
EOF

(cd "$out" && sha256sum "$zip" "$deb" >SHA256SUMS && cat SHA256SUMS)
