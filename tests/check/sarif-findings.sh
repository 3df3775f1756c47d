#!/bin/bash
# portico-cd check --format sarif on every fixture CD folder: a valid SARIF
# 2.1.0 log (the 2.1.0 JSON schema, and the SARIF multitool's validate) that
# holds --json's findings with their rules, each result in its file relative
# to the working folder (a finding about the folder or a missing file at the
# information file's line 1), the same exit status, and the same bytes on a
# second run.
#   sarif-findings.sh FIXTURES-DIR CHECKER [SARIF-TOOLS]
# SARIF-TOOLS is where tools/setup-deps.sh installs the npm package
# @microsoft/sarif-multitool (default /usr/local/lib/portico-sarif).
set -u
dir=$(cd "$1" && pwd) || exit 2
checker=$2
tools=${3:-/usr/local/lib/portico-sarif}/node_modules/@microsoft/sarif-multitool-linux
multitool=$tools/Sarif.Multitool schema=$tools/sarif-2.1.0.json
[ -x "$multitool" ] && [ -f "$schema" ] ||
    { echo "no SARIF multitool in $tools: tools/setup-deps.sh installs it" >&2; exit 2; }
python3 -c 'import jsonschema' || { echo "python3-jsonschema is missing" >&2; exit 2; }
"$checker" --version >/dev/null || { echo "no checker at $checker" >&2; exit 2; }
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
cd "$dir" || exit 2
parent=$(basename "$PWD")
status=0
for expected in *.expected; do
    cd "$dir" || exit 2
    name=${expected%.expected}
    args=()
    [ -f "$name.args" ] && read -r -a args <"$name.args"
    # From the fixtures' parent folder, which every path must be relative to.
    cd .. || exit 2
    json=$("$checker" check --json "${args[@]}" "$parent/$name")
    json_rc=$?
    "$checker" check --format sarif "${args[@]}" "$parent/$name" >"$logs/$name.sarif"
    sarif_rc=$?
    "$checker" check --format sarif "${args[@]}" "$parent/$name" | cmp -s - "$logs/$name.sarif" ||
        { echo "$name: a second run gives other bytes" >&2; status=1; }
    [ "$json_rc" = "$sarif_rc" ] || { echo "$name: exit $sarif_rc, not $json_rc as --json" >&2; status=1; }
    printf '%s' "$json" | python3 -c '
import json, os, sys, urllib.parse, jsonschema
name, parent, log_file, schema_file = sys.argv[1:]
log = json.load(open(log_file))
jsonschema.Draft7Validator(json.load(open(schema_file))).validate(log)
expected = json.load(sys.stdin)
assert log["version"] == "2.1.0" and "$schema" in log
run, = log["runs"]
driver = run["tool"]["driver"]
assert driver["name"] == "portico-cd" and driver["version"] and driver["informationUri"], driver.keys()
ids = [r["id"] for r in driver["rules"]]
assert len(ids) == len(set(ids)), "a rule twice"
for r in driver["rules"]:
    assert all(r[k]["text"] for k in ("shortDescription", "fullDescription", "help")), r["id"]
    assert r["defaultConfiguration"]["level"] in ("error", "warning", "note"), r["id"]
info = next((p["infoFile"] for p in expected["launchers"] if p.get("infoFile")), None)
results = run["results"]
assert len(results) == len(expected["findings"]) + len(expected.get("omitted", {})), "%d results" % len(results)
for f, r in zip(expected["findings"], results):
    text = f["message"] + ("; " + f["fix"] if "fix" in f else "")
    assert (r["level"], r["message"]["text"]) == (f["severity"], text), r["message"]["text"]
    assert r.get("ruleId") == f.get("rule"), r.get("ruleId")
    if "ruleId" in r:
        assert ids[r["ruleIndex"]] == r["ruleId"], "ruleIndex"
    where = r["locations"][0]["physicalLocation"]
    uri = urllib.parse.unquote(where["artifactLocation"]["uri"], errors="surrogateescape")
    assert uri.startswith(parent + "/"), "not relative to the working folder: " + uri
    if os.path.isfile(f["file"]):
        region = {"startLine": f.get("line", 1)}
        if "line" in f and "column" in f:
            region["startColumn"] = f["column"]
        assert (uri, where["region"]) == (f["file"], region), (uri, where["region"])
    else:
        # Without an information file to point at, the folder (or file) itself.
        assert (uri, where["region"]) == (info or f["file"], {"startLine": 1}), (uri, f["file"])
' "$name" "$parent" "$logs/$name.sarif" "$schema" || { echo "$name: the SARIF log does not hold as above" >&2; status=1; }
done
# The multitool's own rules, on every log at once: no error and no warning.
"$multitool" validate "$logs"/*.sarif -o "$logs/validation.sarif" >"$logs/validate.out" 2>&1 ||
    { cat "$logs/validate.out" >&2; status=1; }
python3 -c '
import json, sys
problems = [r for run in json.load(open(sys.argv[1]))["runs"] for r in run.get("results", [])
            if r.get("level", "warning") in ("error", "warning")]
for r in problems:
    print("multitool: %s %s" % (r["ruleId"], json.dumps(r["message"])), file=sys.stderr)
sys.exit(1 if problems else 0)
' "$logs/validation.sarif" || { grep -v '^$' "$logs/validate.out" >&2; status=1; }
exit $status
