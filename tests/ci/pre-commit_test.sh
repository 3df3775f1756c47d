#!/bin/bash
# The portico-cd-check hook as pre-commit runs it from this repository
# (pre-commit try-repo), in a scratch repository holding a CD folder: a
# broken .CD fails the commit with check's finding, the fixed one passes,
# and a change outside any CD folder checks nothing.
#   pre-commit_test.sh SOURCE-TREE PORTICO-CD LAUNCHER SCRATCH
set -u
source_tree=$1 cd_tool=$2 launcher=$3 scratch=$4
command -v pre-commit >/dev/null || { echo "pre-commit is missing: tools/setup-deps.sh installs it" >&2; exit 2; }
[ -x "$cd_tool" ] && [ -f "$launcher" ] || { echo "no $cd_tool or $launcher" >&2; exit 2; }
rm -rf "$scratch" && mkdir -p "$scratch/bin" "$scratch/repo" || exit 2
ln -s "$cd_tool" "$scratch/bin/portico-cd"
export PATH=$scratch/bin:$PATH PRE_COMMIT_HOME=$scratch/cache
export GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@example.invalid GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@example.invalid
cd "$scratch/repo" && git init -q . || exit 2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

hook() {
    git add -A && pre-commit try-repo "$source_tree" portico-cd-check "$@" 2>&1
}

mkdir -p discs/one/DISK1 docs
cp "$launcher" discs/one/SETUP.EXE
printf 'MZ setup' >discs/one/DISK1/SETUP.EXE
printf '[autorun]\r\nopen=SETUP.EXE\r\n' >discs/one/autorun.inf
# SETUP.CD whose product B starts the program $1.
write_cd() {
    printf '[Products]\r\nCount=2\r\nCaption=One\r\nProduct1=A\r\nProduct2=B\r\n' >discs/one/SETUP.CD
    printf '\r\n[A]\r\nButton=&A\r\nDescription=A.\r\nSetup=DISK1\\SETUP.EXE\r\n' >>discs/one/SETUP.CD
    printf '\r\n[B]\r\nButton=&B\r\nDescription=B.\r\nSetup=%s\r\n' "$1" >>discs/one/SETUP.CD
}

write_cd 'DISK2\SETUP.EXE'
out=$(hook --files discs/one/SETUP.CD)
rc=$?
[ $rc -ne 0 ] || fail "the hook passed a broken .CD: $out"
grep -q 'discs/one/SETUP.CD:15:7: error: ' <<<"$out" || fail "the hook does not show check's finding: $out"

# A change to another file of the CD folder checks the folder too.
out=$(hook --files discs/one/DISK1/SETUP.EXE)
[ $? -ne 0 ] && grep -q 'discs/one/SETUP.CD:15:7: error: ' <<<"$out" || fail "a file beside the .CD does not check it: $out"

write_cd 'DISK1\SETUP.EXE'
out=$(hook --files discs/one/SETUP.CD)
[ $? -eq 0 ] || fail "the hook fails a fixed .CD: $out"

# Outside any CD folder there is nothing to check, even with the broken .CD.
write_cd 'DISK2\SETUP.EXE'
echo notes >docs/README.TXT
out=$(hook --files docs/README.TXT)
[ $? -eq 0 ] || fail "a file outside the CD folders was checked: $out"
exit $status
