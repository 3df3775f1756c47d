#!/bin/bash
# portico-cd check --json gives the same findings as the text output, and a
# plan for every launcher: for each fixture CD folder, the JSON findings
# written out as text lines must equal what the text output prints, and
# their rule ids must be those FIXTURES-DIR/rules.txt lists for the folder.
#   json-findings.sh FIXTURES-DIR CHECKER
set -u
dir=$1
checker=$2
cd "$dir" || exit 2
status=0
for expected in *.expected; do
    name=${expected%.expected}
    args=()
    [ -f "$name.args" ] && read -r -a args <"$name.args"
    # The findings alone: a fixture's --plan is compared with the JSON's plan nowhere here.
    for i in "${!args[@]}"; do [ "${args[$i]}" = --plan ] && unset 'args[i]'; done
    text=$("$checker" check "${args[@]}" "$name")
    text_rc=$?
    json=$("$checker" check --json "${args[@]}" "$name")
    json_rc=$?
    rules=$(sed -n "s/^$name://p" rules.txt)
    json_lines=$(printf '%s' "$json" | python3 -c '
import json, sys
out = json.load(sys.stdin)
rules = " " + " ".join(f.get("rule", "(none)") for f in out["findings"]) if out["findings"] else ""
assert rules == sys.argv[1], "rules%s, not%s as rules.txt says" % (rules, sys.argv[1])
for f in out["findings"]:
    where = f["file"] + ("" if "line" not in f else ":%d" % f["line"] + ("" if "column" not in f else ":%d" % f["column"]))
    print("%s: %s: %s%s" % (where, f["severity"], f["message"], "; " + f["fix"] if "fix" in f else ""))
errors = sum(f["severity"] == "error" for f in out["findings"])
assert out["errors"] == errors, "error count"
for plan in out["launchers"]:
    assert "launcher" in plan, "a plan without its launcher"
' "$rules")
    json_ok=$?
    if [ $json_ok -ne 0 ]; then
        echo "$name: the JSON does not hold as above" >&2
        status=1
    elif [ "$text" != "$json_lines" ] || [ "$text_rc" != "$json_rc" ]; then
        echo "$name: --json differs from the text output (exit $text_rc and $json_rc):" >&2
        diff <(printf '%s\n' "$text") <(printf '%s\n' "$json_lines") >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "--json gives the text output's findings for every fixture"
exit $status
