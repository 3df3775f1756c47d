#!/bin/bash
# tools/release.sh making a version, and refusing to build what is not one,
# on a scratch git repository of the tree's files: a version sets
# project(), moves CHANGELOG.md's "Unreleased" changes under a dated section,
# commits and tags; it refuses a version that is not after the current one,
# has no changes, or whose tag exists; a build (--check) refuses a commit
# that is not its version's tag, and a version without a CHANGELOG section.
#   versioning.sh WORK-DIR
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$1
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
export GIT_AUTHOR_NAME=Tester GIT_AUTHOR_EMAIL=tester@example.invalid
export GIT_COMMITTER_NAME=Tester GIT_COMMITTER_EMAIL=tester@example.invalid
repo=$work/repo
bash "$root/tools/copy-sources.sh" "$repo" --dirty
git -C "$repo" init -q
git -C "$repo" add -A
git -C "$repo" commit -q -m "the tree as it is"
release=$repo/tools/release.sh
version=$(sed -n 's/^project(portico VERSION \([0-9.]*\) .*/\1/p' "$repo/CMakeLists.txt")
IFS=. read -r major minor _ <<<"$version"
next=$major.$((minor + 1)).0

# expect EXIT TEXT ARGS...: release.sh ARGS exits EXIT and says TEXT.
expect() {
    local want=$1 text=$2
    shift 2
    local said rc
    said=$(bash "$release" "$@" 2>&1)
    rc=$?
    [ $rc -eq "$want" ] || fail "release.sh $*: exit $rc, want $want: $said"
    grep -qF -- "$text" <<<"$said" || fail "release.sh $*: says \"$said\", not \"$text\""
}
# A change under "Unreleased", committed.
add_change() {
    sed -i "0,/^## Unreleased$/s//## Unreleased\n\n### Fixed\n\n- $1/" "$repo/CHANGELOG.md"
    git -C "$repo" commit -q -am "$1"
}
unreleased() {
    awk '/^## / { on = ($0 == "## Unreleased"); next } on && NF' "$1"
}

# The checked-out commit carries no tag yet.
expect 1 "no tag v$version" --check
expect 1 "not a version of three numbers" version 1.2
expect 1 "does not come after $version" version "$version"
expect 2 "usage" version
echo >>"$repo/README.md"
expect 2 "uncommitted changes" version "$next"
git -C "$repo" checkout -q README.md

changes=$(unreleased "$repo/CHANGELOG.md")
[ -n "$changes" ] || add_change "A change to release." && changes=$(unreleased "$repo/CHANGELOG.md")
before=$(git -C "$repo" rev-parse HEAD)
expect 0 "made version $next" version "$next"
grep -q "^project(portico VERSION $next LANGUAGES" "$repo/CMakeLists.txt" || fail "project() has not $next"
[ -z "$(unreleased "$repo/CHANGELOG.md")" ] || fail "changes left under Unreleased"
section=$(awk -v h="## $next - $(date -u +%F)" '/^## / { on = ($0 == h); next } on && NF' "$repo/CHANGELOG.md")
[ "$section" = "$changes" ] || fail "the section of $next, against the changes:$(diff <(echo "$section") <(echo "$changes"))"
[ "$(git -C "$repo" rev-parse HEAD~1)" = "$before" ] || fail "not one commit on top"
[ "$(git -C "$repo" rev-parse "v$next^{commit}")" = "$(git -C "$repo" rev-parse HEAD)" ] || fail "v$next is not HEAD"
[ -z "$(git -C "$repo" status --porcelain)" ] || fail "left uncommitted: $(git -C "$repo" status --porcelain)"
expect 0 "can be built" --check
expect 1 "nothing to release" version "$major.$((minor + 2)).0"

# A commit after the tag is not the release.
add_change "A later change."
expect 1 "not v$next's" --check
git -C "$repo" tag "v$major.$((minor + 2)).0"
expect 1 "tag v$major.$((minor + 2)).0 exists already" version "$major.$((minor + 2)).0"

# A version set by hand, tagged, without its CHANGELOG section.
sed -i "s/^project(portico VERSION $next /project(portico VERSION $major.$((minor + 3)).0 /" "$repo/CMakeLists.txt"
git -C "$repo" commit -q -am "a version by hand"
git -C "$repo" tag "v$major.$((minor + 3)).0"
expect 1 "no section for $major.$((minor + 3)).0" --check

[ $failures -eq 0 ] && rm -rf "$work"
exit $((failures > 0))
