#!/bin/bash
# check --json gives the information file's texts as the characters they are
# in the code page check was given, and the names found on the CD as they
# are stored: for each line of the table, the fixture's first launcher's
# plan holds the text at the path.
#   json-texts.sh FIXTURES-DIR CHECKER...
# CHECKER as in run-fixtures.sh: the native build or the Windows build under Wine.
set -u
dir=$1
shift
cd "$dir" || exit 2
status=0
count=0
# fixture <TAB> path in the plan <TAB> the text
while IFS=$'\t' read -r name path want; do
    args=()
    [ -f "$name.args" ] && read -r -a args <"$name.args"
    json=$("$@" check --json "${args[@]}" "$name" 2>&1)
    if ! got=$(printf '%s' "$json" | python3 -c '
import json, re, sys
node = json.load(sys.stdin)["launchers"][0]
for part in re.findall(r"[^.\[\]]+", sys.argv[1]):
    node = node[int(part)] if part.isdigit() else node[part]
sys.stdout.write(node)
' "$path" 2>/dev/null); then
        echo "$name: no $path in its JSON: ${json:0:400}" >&2
        status=1
    elif [ "$got" != "$want" ]; then
        echo "$name: $path is '$got', not '$want'" >&2
        status=1
    fi
    count=$((count + 1))
done <<'TABLE'
accents-named	displays[0].title	Café CD
accents-named	displays[2].rows[1].description	Ouvre les notes, déjà lues.
names-wide-Ωcafé	displays[0].bitmap.file	BÄCK.BMP
names-wide-Ωcafé	displays[0].bitmap.path	names-wide-Ωcafé/BÄCK.BMP
names-wide-Ωcafé	clicks[0].command	Über\Setup.exe /q ARGUMENTS
names-wide-Ωcafé	clicks[0].program	names-wide-Ωcafé/ÜBER/SETUP.EXE
names-wide-Ωcafé	clicks[1].file	Notizen für Sie.txt
cp932-texts	displays[0].title	デモ・セットアップ
cp932-texts	displays[2].title	デモ・セットアップ
cp932-texts	displays[2].rows[0].button	&インストール
cp932-texts	displays[2].rows[0].description	デモをインストールします。
cp932-texts	clicks[1].file	説明書.TXT
cp932-texts	clicks[1].opens	cp932-texts/説明書.TXT
languages	languages[0].language	ja
languages	languages[0].displays[0].title	セットアップ
languages	languages[0].displays[2].rows[0].button	デモ(&D)
languages	languages[1].language	pl
languages	languages[1].displays[0].buttons[0].caption	Pokaz próbny ł
languages	languages[1].displays[2].title	Instalacja
TABLE
[ $status -eq 0 ] && echo "$count texts of the JSON plans: as in the information files"
exit $status
