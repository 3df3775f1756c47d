#!/bin/bash
# Runs one command under Wine on displays and a prefix of its own, so tests
# and previews can run in parallel without seeing each other:
#   with-wine.sh [--depth D[,D...]] [--locale L] [--arch win32|win64] [--name N]
#                [--root DIR] [--timeout S] [--keep] [--use-display]
#                [--drive-d DIR] [--unprivileged] [--one-server] [--reg FILE]
#                [--no-host-drives] [--screen WxH] [--dpi N] -- command...
# It starts an Xvfb of each given depth (8, 15, 16 or 24; default 24), copies
# a private prefix of the given
# architecture (default win32) from a template made once per architecture
# under the --root folder (wineboot takes 3 to 4 s, a copy a twentieth of
# one; the displays start meanwhile), maps D: to the --drive-d folder (else
# one of the run), runs the
# command with DISPLAY, WINEPREFIX and LC_ALL set and returns its exit code.
# On the way out, however the command ended, it ends this prefix's Wine
# processes and wineserver and these Xvfbs, and nothing else.
#
# A win64 prefix is what 64-bit Windows looks like to a 32-bit program: Wine's
# 64-bit loader (Debian's wine64) runs the 32-bit programs in it through WoW64.
#
# --unprivileged runs the command, as root, without root's right to read and
# write every file (the DAC override capabilities), so that file permissions
# bind Wine as they bind an ordinary user; Wine refuses a prefix that is not
# its user's own, so it cannot simply run as another user. Not root: nothing
# to drop.
#
# The command sees: TMPDIR (in the run folder), DISPLAY (the first display), PORTICO_RIG_DISPLAYS (all of
# them, in the order of --depth, separated by blanks), WINEPREFIX, WINEARCH,
# WINEDEBUG=-all, LC_ALL, PORTICO_RIG_NAME (the --name) and PORTICO_RIG_DIR
# (the run folder).
#
# --screen WxH sizes the virtual displays (default 1024x768). --dpi N sets
# Wine's LogPixels, the DPI every program of the prefix sees (default 96).
#
# --reg FILE adds the keys of FILE (a REGEDIT4 file of HKEY_CURRENT_USER and
# HKEY_LOCAL_MACHINE keys) to the run's prefix before the command starts.
#
# --one-server starts the prefix's wineserver for the whole run, so that the
# programs the command starts one after another do not each start and stop
# it; the command then cannot wait for the server to end (wineserver -w).
#
# --use-display runs on the display in $DISPLAY instead of a new Xvfb, with
# the window manager in charge of frames, for people to watch.
#
# --no-host-drives leaves the prefix no drive but C: (its own) and D:, and
# no folder of C: that leads to this machine's files (Wine links the
# profile's Documents, Desktop and the like to the user's home), for
# programs that are not to see them. Wine is no sandbox: a program can still
# name host files as \\?\unix\PATH, or make system calls of its own.
set -uo pipefail

# Only absolute PATH entries: "." or an empty one would run whatever the
# current folder holds under a tool's name. Builtins only, until it is set.
clean_path=
IFS=: read -r -a path_entries <<< "${PATH:-}"
for e in "${path_entries[@]}"; do
    [[ $e == /* ]] && clean_path+=${clean_path:+:}$e
done
export PATH=$clean_path
unset clean_path path_entries e

depth=24
loc=C.UTF-8
arch=win32
unprivileged=0
name=run
root=${PORTICO_WINE_ROOT:-${TMPDIR:-/tmp}/portico-wine-$(id -u)}
limit=900
keep=0
use_display=0
drive_d=
one_server=0
reg=
no_host_drives=0
screen=1024x768
dpi=
while [ $# -gt 0 ]; do
    case "$1" in
        --depth) depth=$2; shift 2 ;;
        --locale) loc=$2; shift 2 ;;
        --arch) arch=$2; shift 2 ;;
        --unprivileged) unprivileged=1; shift ;;
        --name) name=$2; shift 2 ;;
        --root) root=$2; shift 2 ;;
        --timeout) limit=$2; shift 2 ;;
        --keep) keep=1; shift ;;
        --use-display) use_display=1; shift ;;
        --drive-d) drive_d=$2; shift 2 ;;
        --one-server) one_server=1; shift ;;
        --reg) reg=$2; shift 2 ;;
        --no-host-drives) no_host_drives=1; shift ;;
        --screen) screen=$2; shift 2 ;;
        --dpi) dpi=$2; shift 2 ;;
        --) shift; break ;;
        *) echo "with-wine: unknown option $1" >&2; exit 2 ;;
    esac
done
if [ $# -eq 0 ]; then
    echo "usage: with-wine.sh [--depth D[,D...]] [--locale L] [--name N] -- command..." >&2
    exit 2
fi
IFS=, read -r -a depths <<< "$depth"
for d in "${depths[@]}"; do
    case "$d" in 8|15|16|24) ;; *) echo "with-wine: depth $d not supported" >&2; exit 2 ;; esac
done
case "$arch" in win32|win64) ;; *) echo "with-wine: architecture $arch not supported" >&2; exit 2 ;; esac
if ! locale -a 2>/dev/null | grep -qix "$(echo "$loc" | sed 's/\.UTF-8$/.utf-\\?8/I')"; then
    echo "with-wine: locale $loc is not generated (run tools/setup-deps.sh)" >&2
    exit 2
fi

export WINEARCH=$arch WINEDEBUG=-all
# No desktop menu entries, and no Mono or Gecko installers during wineboot.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=;mshtml="
unset WINESERVER WINELOADER

mkdir -p "$root"
root=$(cd "$root" && pwd)
# The 32-bit template keeps its old name, so existing rigs stay valid.
template=$root/template
[ "$arch" = win32 ] || template=$root/template-$arch
stamp="wine=$(wine --version 2>/dev/null) script=6"
[ "$arch" = win32 ] || stamp+=" arch=$arch"

# A copy of a prefix hard-links the binaries, which Wine only reads, and
# copies everything else (registry, .ini files), which Wine rewrites in place.
copy_prefix() {
    cp -al "$1" "$2" &&
        (cd "$1" && find . -type f ! -iname '*.dll' ! -iname '*.exe' ! -iname '*.drv' ! -iname '*.sys' \
            ! -iname '*.ocx' ! -iname '*.tlb' ! -iname '*.cpl' ! -iname '*.acm' ! -iname '*.ax' \
            ! -iname '*.ds' ! -iname '*.msstyles' ! -iname '*.ttf' ! -iname '*.fon' ! -iname '*.nls' \
            -print0 | xargs -0 cp -p --parents --remove-destination -t "$2")
}

# What Wine leaves in the temporary folder while a template is made stays
# beside the template, out of the caller's temporary folder.
private_tmp() {
    export TMPDIR=$template.tmp
    rm -rf "$TMPDIR"
    mkdir -p "$TMPDIR"
}

# The Wine processes of prefix $1 but its wineserver: the ones whose
# environment names the prefix, which only this script gives out.
wine_processes() {
    local p comm
    # grep itself must not have the prefix in its environment.
    for p in $(env -u WINEPREFIX grep -lzxF "WINEPREFIX=$1" /proc/[0-9]*/environ 2>/dev/null); do
        p=${p#/proc/}
        p=${p%/environ}
        comm=
        read -r comm < "/proc/$p/comm" 2>/dev/null
        case "$comm" in
            wineserver*|"") ;;
            *) echo "$p" ;;
        esac
    done
}

# Ends the Wine processes of prefix $1, then its wineserver, which writes the
# registry as it ends. Asked to end (wineserver -k), the server waits half a
# second for services.exe, which does not end when asked, and even with no
# process left; wineserver -k then polls a quarter of a second longer. With
# its processes gone, SIGTERM has it write the registry and end at once;
# with some left (none seen: /proc hides them), they would outlive it, so
# then it is asked. A process that was starting meanwhile, which no server
# now serves, goes too.
end_wine() {
    local pids
    pids=$(wine_processes "$1")
    if [ -n "$pids" ]; then
        kill -KILL $pids 2>/dev/null
        WINEPREFIX=$1 wineserver -k15 >/dev/null 2>&1
    else
        WINEPREFIX=$1 wineserver -k >/dev/null 2>&1
    fi
    WINEPREFIX=$1 wineserver -w >/dev/null 2>&1
    pids=$(wine_processes "$1")
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null
}

# Adds the keys and values of a REGEDIT4 file to the registry files of a
# prefix whose wineserver is stopped, in the form wineserver reads:
# HKEY_CURRENT_USER's to user.reg, HKEY_LOCAL_MACHINE's to system.reg. A key
# already there gets the values added. No Wine process (a second or two) is
# needed for it.
append_reg() {
    tr -d '\r' < "$1" | awk -v user="$2/user.reg" -v machine="$2/system.reg" -v now="$(date +%s)" '
        function key(hive) {
            name = substr($0, length(hive) + 3, length($0) - length(hive) - 3)
            gsub(/\\/, "&&", name)
            printf "\n[%s] %s\n", name, now >> out
        }
        /^\[HKEY_CURRENT_USER\\/ { out = user; key("HKEY_CURRENT_USER"); next }
        /^\[HKEY_LOCAL_MACHINE\\/ { out = machine; key("HKEY_LOCAL_MACHINE"); next }
        /^\[/ { print "with-wine: only HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE keys: " $0 > "/dev/stderr"; bad = 1; exit }
        /^"/ { if (out == "") { bad = 1; exit } print >> out }
        END { exit bad }'
}

# The template prefix, made once and shared read-only by every run. A lock
# keeps parallel first runs from building it twice.
make_template() {
    # Earlier versions kept a template for each --reg file beside this one.
    rm -rf "$template" "$template"-reg-*
    local t=$template.new
    rm -rf "$t"
    (
        export WINEPREFIX=$t LC_ALL=C.UTF-8
        unset DISPLAY
        private_tmp
        # wineboot and the server it starts trade thousands of small
        # messages; kept on one processor they hand over to each other at
        # once, where across processors each waits for one to wake (on a
        # virtual machine that halts idle processors: 9 s instead of 3.5).
        local cpus
        cpus=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
        taskset -c "${cpus##*[-,]}" wineboot -i >/dev/null 2>&1 9>&- || exit 1
        # Xvfb has no window manager: Wine draws the frame and caption itself,
        # and does not wait for one to withdraw windows (which would cost
        # 2 s for every window hidden). Crashes end the process instead of
        # waiting in a dialog.
        end_wine "$t"
        printf '%s\n' REGEDIT4 '' '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' '"Decorated"="N"' \
            '"Managed"="N"' '' '[HKEY_CURRENT_USER\Software\Wine\WineDbg]' '"ShowCrashDialog"=dword:00000000' \
            > "$TMPDIR/rig.reg"
        append_reg "$TMPDIR/rig.reg" "$t" || exit 1
        # Debian's Wine finds the fonts of fonts-wine in its data folder only
        # when they are in the prefix's Fonts folder (it never looks for them
        # elsewhere): without Marlett it draws the caption buttons' glyphs
        # ("r" for the close box) in another font. Only Marlett: the others
        # would change the dialogs' fonts, which the tests measure.
        if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
            cp /usr/share/wine/fonts/marlett.ttf "$t/drive_c/windows/Fonts/" || exit 1
        fi
    ) || { echo "with-wine: could not make the Wine prefix template" >&2; rm -rf "$t" "$template.tmp"; return 1; }
    rm -rf "$template.tmp"
    echo "$stamp" > "$t/.portico-template"
    mv "$t" "$template"
}
run=$(mktemp -d "$root/run-$name-XXXXXX")
prefix=$run/prefix
# What Wine and the command leave in the temporary folder goes with the run:
# even a wineserver -k on the way out makes its server folder there.
mkdir -p "$run/tmp"
export TMPDIR=$run/tmp
xvfb_pids=()
cmd_pid=
cleanup() {
    # A second signal (Ctrl-C reaches the whole process group, and the
    # caller may pass on a SIGTERM) must not cut the cleanup short and leave
    # a wineserver behind.
    trap - EXIT
    trap '' INT TERM HUP
    [ -n "$cmd_pid" ] && kill "$cmd_pid" 2>/dev/null
    [ -d "$prefix" ] && end_wine "$prefix"
    local p
    for p in "${xvfb_pids[@]}"; do
        kill "$p" 2>/dev/null
        wait "$p" 2>/dev/null
    done
    [ $keep -eq 1 ] || rm -rf "$run"
}
trap cleanup EXIT
# The first signal ends the run; those that follow it (the same Ctrl-C
# passed on by the caller) are ignored from the handler's first step.
trap 'trap "" INT TERM HUP; exit 130' INT
trap 'trap "" INT TERM HUP; exit 143' TERM HUP

# Xvfb prints its display number on the descriptor once it accepts clients.
# The displays start side by side, while the prefix is made.
if [ $use_display -eq 0 ]; then
    for i in "${!depths[@]}"; do
        Xvfb -displayfd 3 -screen 0 "${screen}x${depths[$i]}" -nolisten tcp -noreset \
            3>"$run/display-$i" >"$run/xvfb-$i.log" 2>&1 &
        xvfb_pids+=($!)
    done
fi

(
    flock 9
    if [ "$(cat "$template/.portico-template" 2>/dev/null)" != "$stamp" ]; then
        make_template || exit 1
    fi
) 9>"$template.lock" || exit 1

copy_prefix "$template" "$prefix" || { echo "with-wine: could not copy the Wine prefix template" >&2; exit 1; }
# The keys go straight into the copy, as they would into a template of their
# own: no Wine process reads the registry files before the command.
if [ -n "$reg" ]; then
    append_reg "$reg" "$prefix" || { echo "with-wine: could not import $reg into the prefix" >&2; exit 1; }
fi
if [ -n "$dpi" ]; then
    # Wine reads LogPixels from both places when a process starts.
    hex=$(printf %08x "$dpi")
    printf '%s\n' REGEDIT4 '' '[HKEY_CURRENT_USER\Control Panel\Desktop]' "\"LogPixels\"=dword:$hex" '' \
        '[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts]' \
        "\"LogPixels\"=dword:$hex" > "$run/dpi.reg"
    append_reg "$run/dpi.reg" "$prefix" || { echo "with-wine: could not set the DPI" >&2; exit 1; }
fi
# D: gives tests short paths, like a real CD's.
[ -n "$drive_d" ] || drive_d=$run/drive-d
mkdir -p "$drive_d"
ln -sfn "$(cd "$drive_d" && pwd)" "$prefix/dosdevices/d:"
if [ $no_host_drives -eq 1 ]; then
    find "$prefix/dosdevices" -mindepth 1 -maxdepth 1 ! -name c: ! -name d: -exec rm -f {} +
    # Links that leave the prefix become empty folders.
    find "$prefix/drive_c" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
        rm -f "$link" && mkdir "$link"
    done
fi

if [ $use_display -eq 1 ]; then
    if [ -z "${DISPLAY:-}" ]; then
        echo "with-wine: --use-display needs DISPLAY" >&2
        exit 2
    fi
    # A real desktop has a window manager: let it frame and place windows.
    for v in Decorated Managed; do
        WINEPREFIX=$prefix wine reg add 'HKCU\Software\Wine\X11 Driver' /v $v /d Y /f >/dev/null 2>&1
    done
    display=$DISPLAY
else
    displays=()
    for i in "${!depths[@]}"; do
        for _ in $(seq 1 400); do
            [ -s "$run/display-$i" ] && break
            if ! kill -0 "${xvfb_pids[$i]}" 2>/dev/null; then
                echo "with-wine: Xvfb did not start:" >&2
                cat "$run/xvfb-$i.log" >&2
                exit 1
            fi
            sleep 0.025
        done
        if [ ! -s "$run/display-$i" ]; then
            echo "with-wine: Xvfb gave no display number" >&2
            exit 1
        fi
        displays+=(":$(head -n1 "$run/display-$i")")
    done
    display=${displays[0]}
fi
[ $use_display -eq 0 ] || displays=("$display")
export DISPLAY=$display WINEPREFIX=$prefix LC_ALL=$loc
export PORTICO_RIG_DISPLAYS="${displays[*]}"
export PORTICO_RIG_NAME=$name PORTICO_RIG_DIR=$run
[ $one_server -eq 0 ] || wineserver -p
drop=()
if [ $unprivileged -eq 1 ] && [ "$(id -u)" -eq 0 ]; then
    # Out of the bounding and inheritable sets, the capabilities do not come
    # back when a root process starts another program.
    caps=-dac_override,-dac_read_search
    drop=(setpriv --bounding-set=$caps --inh-caps=$caps --)
fi
timeout --kill-after=10 "$limit" "${drop[@]}" "$@" &
cmd_pid=$!
wait $cmd_pid
rc=$?
[ $rc -eq 124 ] && echo "with-wine: timed out after $limit s: $*" >&2
exit $rc
