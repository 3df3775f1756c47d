#!/bin/bash
# The package's copyright file read against what its programs link with:
# it is in the machine-readable form; it lists each shared library that
# portico-cd needs (objdump -p), under the Debian package that brings it on
# this machine, and no library it does not need; as it links libimagequant,
# portico-cd is conveyed under the GPL-3.0-or-later; each licence a Files
# paragraph names has its text; and the launcher imports nothing but
# KERNEL32, USER32 and GDI32, so that it can stay under the MIT licence.
#   copyright.sh COPYRIGHT PORTICO-CD LAUNCHER-EXE
set -uo pipefail
copyright=$1 cdtool=$2 launcher=$3
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

[ "$(head -1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] \
    || fail "not in the machine-readable form: $(head -1 "$copyright")"

# The paragraph of portico-cd, and its list of libraries: "  SONAME (PACKAGE): LICENCE".
paragraph=$(awk '/^Files: usr\/bin\/portico-cd$/ { on = 1 } on && /^$/ { exit } on' "$copyright")
[ -n "$paragraph" ] || fail "no Files paragraph for usr/bin/portico-cd"
listed=$(sed -n 's/^  \(lib[^ ]*\.so[^ ]*\) (\([^)]*\)): \(.\+\)$/\1 \2 \3/p' <<<"$paragraph")
needed=$(objdump -p "$cdtool" | awk '$1 == "NEEDED" { print $2 }' | sort)
[ -n "$needed" ] || fail "objdump -p found no libraries in $cdtool"
[ "$(awk '{ print $1 }' <<<"$listed" | sort)" = "$needed" ] \
    || fail "the libraries listed, against those $cdtool needs:$(diff <(awk '{ print $1 }' <<<"$listed" | sort) <(echo "$needed"))"

# Each library's package as this machine's dynamic linker finds it.
while read -r soname package licence; do
    [ -n "$soname" ] || continue
    path=$(ldd "$cdtool" | awk -v l="$soname" '$1 == l && $3 ~ /^\// { print $3; exit }')
    [ -n "$path" ] || { fail "ldd does not find $soname"; continue; }
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null \
            || dpkg -S "/usr${path#/usr}" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null)
    owner=${owner%%:*}
    [ "$owner" = "$package" ] || fail "$soname comes with ${owner:-no package}, the file says $package"
    [ -n "$licence" ] || fail "$soname has no licence"
done <<<"$listed"

if grep -q '^libimagequant' <<<"$needed"; then
    grep -qx 'License: GPL-3.0-or-later' <<<"$paragraph" \
        || fail "portico-cd links libimagequant, but its paragraph is not under the GPL-3.0-or-later"
fi

# DEP-5: a licence named by a Files paragraph without its text needs a
# stand-alone License paragraph that has it.
for name in $(awk '/^Files:/ { f = 1 } /^$/ { f = 0 } f && /^License:/ { print $2 }' "$copyright" | sort -u); do
    awk -v n="$name" 'BEGIN { RS = "" } $1 == "License:" && $2 == n && NF > 2 { found = 1 } END { exit !found }' \
        "$copyright" || fail "no text for the licence $name"
done

dlls=$(objdump -p "$launcher" | awk '/DLL Name:/ { print toupper($3) }' | sort -u | tr '\n' ' ')
[ "$dlls" = "GDI32.DLL KERNEL32.DLL USER32.DLL " ] || fail "the launcher imports: $dlls"

exit $((failures > 0))
