#!/bin/bash
# portico-cd check against cat of the same files: the example CD (its
# information files, picture, autorun.inf and programs), information files
# from 1 KB to 50 MB, then the growth with the lines of a read section, each
# the median of alternating runs.
# Usage: bench/check-bench.sh [build folder]   (default build/bench; the
# example CD's programs come from build/windows, built if missing)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
windows=${PORTICO_BUILD_DIR:-$root/build}/windows
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target portico-cd -j4 >/dev/null
if [ ! -f "$windows/portico.exe" ] || [ ! -f "$windows/demo-setup.exe" ]; then
    cmake -S "$root" -B "$windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
    cmake --build "$windows" --target portico demo-setup -j4 >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The example CD as tools/run-example.sh lays it out.
cd_dir=$work/example-cd
"$root/tools/lay-out-example-cd.sh" "$cd_dir" "$windows/portico.exe" "$windows/demo-setup.exe"

python3 - "$build/portico-cd" "$cd_dir" "$work" <<'PY'
import os, statistics, subprocess, sys, time
checker, cd_dir, work = sys.argv[1:4]

def run(cmd):
    t = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - t

def compare(check_cmd, cat_cmd, n):
    checks, cats = [], []
    for _ in range(n):                    # alternating, so both see the same machine
        checks.append(run(check_cmd))
        cats.append(run(cat_cmd))
    return statistics.median(checks), statistics.median(cats)

files = sorted(os.path.join(cd_dir, f) for f in os.listdir(cd_dir) if os.path.isfile(os.path.join(cd_dir, f)))
size = sum(os.path.getsize(f) for f in files)
check, cat = compare([checker, "check", cd_dir], ["cat"] + files, 101)
print("example CD (%d files, %d KB): check %.2f ms, cat %.2f ms, ratio %.2f (aim: under 20 ms)"
      % (len(files), size // 1024, check * 1e3, cat * 1e3, check / cat))

print("%-8s %12s %12s %8s %14s" % ("size", "check ms", "cat ms", "ratio", "check ms/MB"))
head = ("[Products]\r\nCount=2\r\nProduct1=A\r\nProduct2=B\r\n[A]\r\nButton=&A\r\nDescription=A.\r\n"
        "Open=A.TXT\r\n[B]\r\nButton=&B\r\nDescription=B.\r\nOpen=A.TXT\r\n[Filler]\r\n")
for label, target in (("1 KB", 1 << 10), ("10 KB", 10 << 10), ("100 KB", 100 << 10), ("1 MB", 1 << 20),
                      ("10 MB", 10 << 20), ("50 MB", 50 << 20)):
    folder = os.path.join(work, "size-" + label.replace(" ", ""))
    os.makedirs(folder)
    lines, n, i = [], len(head), 0
    while n < target:
        line = "Key%d=a value of the filler section\r\n" % i
        lines.append(line)
        n += len(line)
        i += 1
    info = os.path.join(folder, "SETUP.CD")
    with open(info, "w", newline="") as f:
        f.write(head + "".join(lines))
    for name in ("SETUP.EXE", "A.TXT"):
        open(os.path.join(folder, name), "w").close()
    with open(os.path.join(folder, "autorun.inf"), "w", newline="") as f:
        f.write("[autorun]\r\nopen=SETUP.EXE\r\n")
    runs = 31 if target <= (1 << 20) else 5
    check, cat = compare([checker, "check", folder], ["cat", info], runs)
    print("%-8s %12.2f %12.2f %8.2f %14.2f" % (label, check * 1e3, cat * 1e3, check / cat,
                                              check * 1e3 / (os.path.getsize(info) / (1 << 20))))

# Growth: lines in [Products], which check reads key by key. Each line
# is 4 bytes, so that a million of them fit in the 4 MB that check reads
# of an information file (kMaxTextFileBytes in cdtool/check/CdFolder.h): keys of
# 1296 names of two characters (the rest of them repeated), and comment
# lines. Linear checking grows tenfold from each size to the next, less
# where starting the process still counts. The last row is over the bound:
# check reads its first 4 MB, cat all of it.
def names(count):
    digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    return "".join("%s%s=\n" % (digits[i // 36 % 36], digits[i % 36]) for i in range(count))

print("%-10s %-9s %9s %12s %12s %8s %8s" % ("lines", "kind", "MB", "check ms", "cat ms", "ratio", "growth"))
rows = [(kind, label, count, body) for kind, body in (("keys", names), ("comments", lambda n: ";c\r\n" * n))
        for label, count in (("10 k", 10000), ("100 k", 100000), ("1 M", 1000000))]
rows.append(("long keys", "1 M", 1000000,
             lambda n: "".join("Key%d=a value in a read section\r\n" % i for i in range(n))))
last = {}
for kind, label, count, body in rows:
    folder = os.path.join(work, "lines-%s-%d" % (kind.replace(" ", "-"), count))
    os.makedirs(folder)
    info = os.path.join(folder, "SETUP.CD")
    with open(info, "w", newline="") as f:
        f.write(head.replace("[A]", body(count) + "[A]"))
    for name in ("SETUP.EXE", "A.TXT"):
        open(os.path.join(folder, name), "w").close()
    with open(os.path.join(folder, "autorun.inf"), "w", newline="") as f:
        f.write("[autorun]\r\nopen=SETUP.EXE\r\n")
    runs = 11 if count <= 100000 else 5
    check, cat = compare([checker, "check", folder], ["cat", info], runs)
    size = os.path.getsize(info)
    note = "  (over the bound: check reads the first 4 MB)" if size > (4 << 20) else ""
    growth = "%.1f" % (check / last[kind]) if kind in last else "-"
    print("%-10s %-9s %9.2f %12.2f %12.2f %8.1f %8s%s" % (label, kind, size / (1 << 20), check * 1e3, cat * 1e3,
                                                       check / cat, growth, note))
    last[kind] = check
PY
