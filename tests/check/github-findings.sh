#!/bin/bash
# portico-cd check --format github says what the text output says: for each
# fixture CD folder, each workflow command read back (its escapes undone)
# must give the text output's line, with the same exit status. Both run
# from the fixtures' parent folder, where every path must be relative to.
#   github-findings.sh FIXTURES-DIR CHECKER
set -u
dir=$(cd "$1" && pwd) || exit 2
checker=$2
"$checker" --version >/dev/null || { echo "no checker at $checker" >&2; exit 2; }
cd "$dir" || exit 2
parent=$(basename "$PWD")
status=0
for expected in *.expected; do
    cd "$dir" || exit 2
    name=${expected%.expected}
    args=()
    [ -f "$name.args" ] && read -r -a args <"$name.args"
    # The plans are the text output's alone.
    for i in "${!args[@]}"; do [ "${args[$i]}" = --plan ] && unset "args[$i]"; done
    cd .. || exit 2
    text=$("$checker" check "${args[@]}" "$parent/$name")
    text_rc=$?
    github=$("$checker" check --format github "${args[@]}" "$parent/$name")
    github_rc=$?
    read_back=$(printf '%s' "$github" | python3 -c '
import re, sys
prefix = sys.argv[1] + "/"
kinds = {"error": "error", "warning": "warning", "notice": "note"}
def undo(s):
    return s.replace("%3A", ":").replace("%2C", ",").replace("%0D", "\r").replace("%0A", "\n").replace("%25", "%")
for line in sys.stdin.read().splitlines():
    m = re.fullmatch(r"::(error|warning|notice) (file=[^:]*)::(.*)", line)
    assert m, "not a workflow command: " + line
    props = dict(p.split("=", 1) for p in m.group(2).split(","))
    assert set(props) <= {"file", "line", "col", "title"}, line
    assert "col" not in props or "line" in props, "a column without a line: " + line
    f = undo(props["file"])
    assert f.startswith(prefix), "not relative to the working folder: " + f
    where = f + "".join(":" + props[k] for k in ("line", "col") if k in props)
    print("%s: %s: %s" % (where, kinds[m.group(1)], undo(m.group(3))))
' "$parent")
    if [ $? -ne 0 ]; then
        echo "$name: the workflow commands do not hold as above" >&2
        status=1
    elif [ "$text" != "$read_back" ] || [ "$text_rc" != "$github_rc" ]; then
        echo "$name: --format github differs from the text output (exit $text_rc and $github_rc):" >&2
        diff <(printf '%s\n' "$text") <(printf '%s\n' "$read_back") >&2
        status=1
    fi
done
exit $status
