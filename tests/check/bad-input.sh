#!/bin/bash
# portico-cd check on input that must not crash or hang it, each giving one
# clear line: a folder it may not read, an information file of 50 MB and one
# with a value of 70,000 characters (both read in one pass), and random bytes.
#   bad-input.sh CHECKER WORK-DIR
set -u
checker=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
chmod 755 "$work"
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# Runs the checker on a folder; sets out and rc.
check() {
    out=$("$@" 2>&1)
    rc=$?
}

# Misuse exits 2: no folder named, one that does not exist, a file instead.
check "$checker" check
[ "$rc" -eq 2 ] || fail "no folder: exit $rc"
check "$checker" check "$work/none"
[ "$rc" -eq 2 ] || fail "a folder that does not exist: exit $rc: $out"
: > "$work/file"
check "$checker" check "$work/file"
[ "$rc" -eq 2 ] || fail "a file for the folder: exit $rc: $out"
echo "misuse: exit 2 ($out)"

# A folder without read permission. Root reads every folder, so as root the
# checker runs as nobody, as an author without the right would. The folder
# lies in /tmp, which the user nobody may pass through, unlike a build tree
# that may sit in a private folder.
locked_root=$(mktemp -d /tmp/portico-check-XXXXXX)
chmod 755 "$locked_root"
trap 'chmod -R u+rwx "$locked_root" 2>/dev/null; rm -rf "$locked_root"' EXIT
mkdir -p "$locked_root/locked"
printf '[Products]\r\nCount=2\r\n' > "$locked_root/locked/SETUP.CD"
chmod 000 "$locked_root/locked"
if [ "$(id -u)" -eq 0 ]; then
    check setpriv --reuid=65534 --regid=65534 --clear-groups "$checker" check "$locked_root/locked"
else
    check "$checker" check "$locked_root/locked"
fi
chmod 755 "$locked_root/locked"
[ "$rc" -eq 1 ] || fail "unreadable folder: exit $rc"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "unreadable folder: not one line: $out"
case "$out" in *"cannot read the folder: "*) ;; *) fail "unreadable folder: $out" ;; esac
echo "unreadable folder: $out"

# Information files of 1 KB to 50 MB, and a 70,000-character value: the
# findings stay a bounded list however large the file.
make_cd() {   # folder, size in bytes
    mkdir -p "$1"
    python3 - "$1/SETUP.CD" "$2" <<'PY'
import sys
path, size = sys.argv[1], int(sys.argv[2])
head = "[Products]\r\nCount=2\r\nProduct1=A\r\nProduct2=B\r\n[A]\r\nButton=&A\r\nDescription=A.\r\nOpen=A.TXT\r\n[B]\r\nButton=&B\r\nDescription=B.\r\nOpen=A.TXT\r\n[Filler]\r\n"
lines = []
n = len(head)
i = 0
while n < size:
    line = "Key%d=a value of the filler section\r\n" % i
    lines.append(line)
    n += len(line)
    i += 1
open(path, "w", newline="").write(head + "".join(lines))
PY
    : > "$1/SETUP.EXE"
    : > "$1/A.TXT"
    printf '[autorun]\r\nopen=SETUP.EXE\r\n' > "$1/autorun.inf"
}
make_cd "$work/big" $((50 << 20))
start=$(date +%s.%N)
check "$checker" check "$work/big"
end=$(date +%s.%N)
[ "$rc" -eq 0 ] || fail "50 MB file: exit $rc"
lines=$(printf '%s\n' "$out" | wc -l)
[ "$lines" -le 2 ] || fail "50 MB file: $lines lines"
echo "50 MB information file: $(awk "BEGIN { printf \"%.2f\", $end - $start }") s, $lines line(s): $(printf '%s\n' "$out" | head -1)"

mkdir -p "$work/long"
make_cd "$work/long" 0
python3 - "$work/long/SETUP.CD" <<'PY'
import sys
text = open(sys.argv[1], newline="").read().replace("Description=A.", "Description=" + "d" * 70000)
open(sys.argv[1], "w", newline="").write(text)
PY
check "$checker" check "$work/long"
[ "$rc" -eq 0 ] || fail "70,000-character value: exit $rc"
case "$out" in *"70000 characters long; the launcher reads only its first 254"*) ;; *) fail "70,000-character value: $out" ;; esac
echo "70,000-character value: $(printf '%s\n' "$out" | wc -l) line(s)"

# Random bytes as the information file, and as autorun.inf and the picture.
for seed in 1 2 3 4 5 6 7 8; do
    dir="$work/random$seed"
    mkdir -p "$dir"
    : > "$dir/SETUP.EXE"
    python3 -c "import random,sys; r=random.Random($seed); sys.stdout.buffer.write(bytes(r.randrange(256) for _ in range(r.randrange(1, 20000))))" > "$dir/SETUP.CD"
    cp "$dir/SETUP.CD" "$dir/autorun.inf"
    check "$checker" check "$dir"
    [ "$rc" -le 1 ] || fail "random bytes $seed: exit $rc: $out"
    case "$out" in *"SETUP.CD: error: not a text file"*) ;; *) fail "random bytes $seed: $out" ;; esac
done
echo "random bytes: one error each"
rm -rf "$work"
exit $status
