#!/bin/bash
# The composite action's steps, run as a runner runs them (no runner is
# here): each step's script with the env its action.yml maps from the inputs.
# The install step from a release (the .deb checked against SHA256SUMS
# before apt-get sees it, apt-get a stand-in) and from the source tree; the
# check step on fixture CDs with its code-page and strict inputs.
#   action_test.sh SOURCE-TREE PORTICO-CD BUILD-ROOT SCRATCH
# BUILD-ROOT holds the native and windows builds, which the source install reuses.
set -u
source_tree=$1 cd_tool=$2 build_root=$3 scratch=$4
python3 -c 'import yaml' || { echo "python3-yaml is missing" >&2; exit 2; }
[ -x "$cd_tool" ] && [ -d "$build_root/native" ] && [ -d "$build_root/windows" ] ||
    { echo "no $cd_tool, or no builds in $build_root" >&2; exit 2; }
rm -rf "$scratch" && mkdir -p "$scratch/bin" || exit 2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# run_step N INPUT=VALUE...: runs step N of action.yml with those inputs (the
# others at their defaults), printing what it printed; its exit status.
run_step() {
    local n=$1
    shift
    python3 - "$source_tree/action.yml" "$n" "$@" >"$scratch/step.env" <<'PY' || return 99
import re, shlex, sys, yaml
action = yaml.safe_load(open(sys.argv[1]))
step = action["runs"]["steps"][int(sys.argv[2])]
assert action["runs"]["using"] == "composite" and step["shell"] == "bash"
inputs = {k: str(v.get("default", "")) for k, v in action["inputs"].items()}
for a in sys.argv[3:]:
    k, v = a.split("=", 1)
    assert k in inputs, "no input " + k
    inputs[k] = v
github = {"action_path": sys.argv[1].rsplit("/", 1)[0], "action_ref": "TEST_REF", "action_repository": "owner/portico"}
def value(m):
    scope, name = m.group(1).split(".", 1)
    return inputs[name] if scope == "inputs" else github[name]
for k, v in step.get("env", {}).items():
    print("export %s=%s" % (k, shlex.quote(re.sub(r"\$\{\{ *([a-z_]+\.[a-z_-]+) *\}\}", value, str(v)))))
assert "${{" not in step["run"], "an expression in the script itself"
print("export GITHUB_ACTION_PATH=%s" % shlex.quote(github["action_path"]))
print("RUN=%s" % shlex.quote(step["run"]))
PY
    sed -i "s/TEST_REF/${ACTION_REF:-main}/" "$scratch/step.env"
    (. "$scratch/step.env" && bash -c "$RUN")
}

# The release: a .deb and its SHA256SUMS, at a file:// URL; apt-get records its call.
release=$scratch/release
mkdir -p "$release"
printf 'a stand-in package' >"$release/portico-cd_1.2.3_amd64.deb"
(cd "$release" && sha256sum portico-cd_1.2.3_amd64.deb >SHA256SUMS && echo "$(printf x | sha256sum | cut -c1-64)  portico-1.2.3-windows.zip" >>SHA256SUMS)
cat >"$scratch/bin/apt-get" <<STUB
#!/bin/bash
printf '%s\n' "\$@" >"$scratch/apt-get.args"
cp "\${@: -1}" "$scratch/apt-get.deb"
STUB
chmod +x "$scratch/bin/apt-get"
export PATH=$scratch/bin:$PATH PORTICO_RELEASE_URL=file://$release

out=$(ACTION_REF=v1.2.3 run_step 0 2>&1) || fail "release install from tag v1.2.3 exits $?: $out"
cmp -s "$scratch/apt-get.deb" "$release/portico-cd_1.2.3_amd64.deb" || fail "apt-get did not get the release's .deb"
grep -qx install "$scratch/apt-get.args" || fail "apt-get was not asked to install: $(cat "$scratch/apt-get.args")"
rm -f "$scratch/apt-get.args"
printf 'tampered' >"$release/portico-cd_1.2.3_amd64.deb"
out=$(run_step 0 version=1.2.3 2>&1)
[ $? -eq 1 ] && [ ! -e "$scratch/apt-get.args" ] || fail "a .deb that fails its sum was installed: $out"
grep -q 'does not match the release' <<<"$out" || fail "the refused .deb is not explained: $out"
for inputs in "" "version=1.2;rm" "install=docker"; do
    # shellcheck disable=SC2086
    out=$(run_step 0 $inputs 2>&1)
    [ $? -eq 2 ] && [ ! -e "$scratch/apt-get.args" ] || fail "install with '$inputs' at ref main: not refused: $out"
done

# From the source: the builds made again (nothing to do) and installed.
out=$(PORTICO_BUILD=$build_root PORTICO_PREFIX=$scratch/prefix run_step 0 install=source 2>&1) ||
    fail "source install exits $?: $out"
"$scratch/prefix/bin/portico-cd" --version >/dev/null && [ -f "$scratch/prefix/share/portico/portico.exe" ] ||
    fail "source install gave no working kit in the prefix"

# The check step: check's findings as workflow commands, its exit status.
ln -sf "$cd_tool" "$scratch/bin/portico-cd"
cd "$source_tree/tests/fixtures/cd" || exit 2
out=$(run_step 1 folder=count-mismatch)
rc=$?
[ $rc -eq 0 ] && [ "$out" = "$("$cd_tool" check --format github count-mismatch)" ] || fail "check step (exit $rc): $out"
run_step 1 folder=count-mismatch strict=true >/dev/null
[ $? -eq 1 ] || fail "strict=true does not fail on warnings"
out=$(run_step 1 folder=cp932-texts code-page=932)
[ "$out" = "$("$cd_tool" check --format github --code-page 932 cp932-texts)" ] || fail "code-page=932 not passed on: $out"
for inputs in "folder=" "folder=clean strict=yes" "folder=clean code-page=437"; do
    # shellcheck disable=SC2086
    run_step 1 $inputs >/dev/null 2>&1
    [ $? -eq 2 ] || fail "check step with '$inputs' is not refused"
done
exit $status
