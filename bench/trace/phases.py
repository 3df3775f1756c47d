#!/usr/bin/env python3
"""Turns the traces of bench/trace/TraceShim.cpp into the start-up phase table.

    phases.py TIMES.txt TRACE_DIR LABEL=EXE [LABEL=EXE ...]

TIMES.txt is startup-timer's output (its run lines carry the process ids);
TRACE_DIR holds the trace-<pid>.txt files. Every microsecond from the timer's
start of the process to the moment its thread first goes idle after painting
(when Wine puts the window's pixels on the screen) is given to one phase: the
time inside a system call to the phase of that call, the time in the
program's own code to the phase of the call or message it runs in. The table
shows the median of each phase over the runs, per program, in milliseconds.
"""
import collections
import os
import re
import statistics
import sys

PAINT_MESSAGES = {0x0F: "WM_PAINT", 0x14: "WM_ERASEBKGND", 0x85: "WM_NCPAINT",
                  0x2B: "WM_DRAWITEM", 0x135: "WM_CTLCOLORBTN"}
WM_CREATE, WM_SETICON, WM_QUERYNEWPALETTE = 0x01, 0x80, 0x30F
WM_DRAWITEM, WM_CTLCOLORBTN = 0x2B, 0x135

# Phases in the order of the table.
PHASES = [
    ("start", "process start: loader, DLLs, manifest and activation context"),
    ("crt", "C runtime entry and static construction"),
    ("display", "first USER32 call: the window system's start-up"),
    ("colours", "colour count (desktop DC, GetDeviceCaps)"),
    ("findinfo", "finding the information file"),
    ("inireads", "information-file reads (GetPrivateProfile*)"),
    ("bitmap", "bitmap file read, palette"),
    ("create", "window class and creation until WM_CREATE"),
    ("title", "title and centring"),
    ("cursors", "cursors (LoadCursor, SetCursor)"),
    ("buttons", "button creation"),
    ("icons", "icons (LoadIcon, WM_SETICON)"),
    ("show", "showing and activation (after WM_CREATE)"),
    ("palette", "palette realisation (WM_QUERYNEWPALETTE)"),
    ("paintwnd", "first paint: window (bitmap, backdrop)"),
    ("paintbtn", "first paint: buttons"),
    ("lookup", "window-object lookups (GetPropA, SetPropA, RemovePropA)"),
    ("loop", "message loop (GetMessage, Dispatch, PreTranslate)"),
    ("own", "own code between calls"),
    ("flush", "idle until the frame is seen on the screen"),
]
LABELS = dict(PHASES)

# USER32 calls that only walk text and do not start the window system.
TEXT_CALLS = {"CharNextA", "CharPrevA", "wsprintfA"}
COLOUR_CALLS = {"GetDesktopWindow", "GetDC", "GetDeviceCaps", "ReleaseDC"}
FIND_CALLS = {"GetModuleFileNameA", "GetFileAttributesA"}
INI_CALLS = {"GetPrivateProfileStringA", "GetPrivateProfileIntA"}
BITMAP_CALLS = {"_lread", "_llseek", "_lclose", "GlobalAlloc", "GlobalReAlloc", "GlobalLock",
                "GlobalUnlock", "GlobalFree", "CreatePalette", "ReadFile", "GetFileSize",
                "CloseHandle"}
CREATE_CALLS = {"RegisterClassA", "RegisterClassExA", "GetClassInfoA", "GetSystemMetrics",
                "SystemParametersInfoA"}
TITLE_CALLS = {"GetWindowTextA", "SetWindowTextA", "GetWindow", "GetWindowRect", "SetWindowPos"}
LOOKUP_CALLS = {"GetPropA", "SetPropA", "RemovePropA"}
LOOP_CALLS = {"GetMessageA", "DispatchMessageA", "TranslateMessage", "GetWindowLongA", "GetParent"}
# Phases that the calls made inside them belong to as well.
INHERITED = {"buttons", "icons", "show", "palette", "paintwnd", "paintbtn", "create", "bitmap",
             "colours", "title"}


class Frame:
    def __init__(self, name, args, text, phase):
        self.name, self.args, self.text, self.phase = name, args, text, phase
        self.spent = 0                    # microseconds while on top of the stack


def read_trace(path):
    head, dlls, events = {}, {}, []
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("# start"):
                m = re.match(r"# start (-?\d+) patched (-?\d+)", line)
                head = {"start": int(m.group(1)), "patched": int(m.group(2))}
            elif line.startswith("# dll"):
                _, _, dll, name = line.split()[:4]
                dlls[name] = dll.upper()
            elif line[0].isdigit() or line[0] == "-":
                parts = line.rstrip("\n").split(" ", 8)
                t, kind, name = int(parts[0]), parts[1], parts[2]
                args = [int(a, 16) for a in parts[3:7]]
                text = parts[7] if len(parts) > 7 else ""
                events.append((t, kind, name, args, text))
    return head, dlls, events


def analyse(path, t_frame):
    """Microseconds per phase for one run, and a few counts."""
    head, dlls, events = read_trace(path)
    spent = collections.Counter()
    counts = collections.Counter()
    spent["start"] = head["start"]
    t_last = head["patched"]
    stack = []
    frame_hwnd = None
    seen_user32 = False
    painted = False
    top_phase = "crt"
    for i, (t, kind, name, args, text) in enumerate(events):
        phase_now = stack[-1].phase if stack else top_phase
        spent[phase_now] += t - t_last
        if stack:
            stack[-1].spent += t - t_last
        t_last = t
        if kind == ">":
            if name == "GetMessageA" and painted and goes_idle(events, i):
                # The first wait for a message after painting: Wine puts the
                # window surface on the screen when the thread goes idle.
                break
            if frame_hwnd is None and name == "WNDPROC":
                frame_hwnd = args[0]      # the first window made is the main one
            parent = stack[-1].phase if stack else None
            phase = classify(name, args, text, dlls, parent, frame_hwnd, stack, not seen_user32)
            if dlls.get(name) == "USER32.DLL" and name not in TEXT_CALLS:
                seen_user32 = True
            if name in INI_CALLS:
                counts["profile calls"] += 1
            if name in LOOKUP_CALLS:
                counts["property calls"] += 1
            if name == "WNDPROC":
                counts["messages"] += 1
            stack.append(Frame(name, args, text, phase))
        else:
            if not stack:
                continue
            f = stack.pop()
            if f.name == "WNDPROC" and f.args[1] == WM_CREATE and stack and stack[-1].name == "CreateWindowExA":
                stack[-1].phase = "show"
            if f.name == "WNDPROC" and f.phase in ("paintwnd", "paintbtn"):
                painted = painted or f.args[1] == 0x0F
                if stack and stack[-1].name == "DispatchMessageA" and stack[-1].phase != f.phase:
                    # A dispatch that turns out to paint (a system control's
                    # paint asking its parent to draw): all of its time is.
                    spent[stack[-1].phase] -= stack[-1].spent
                    spent[f.phase] += stack[-1].spent
                    stack[-1].phase = f.phase
            top_phase = "own"
    t_idle = t_last
    spent["flush"] = max(0, t_frame - t_idle) if t_frame else 0
    return spent, counts, t_idle


def goes_idle(events, i):
    """Whether the GetMessageA entered at events[i] waited for a message
    (more than 0.3 ms) that is not a paint request."""
    depth = 0
    for j in range(i + 1, len(events)):
        kind = events[j][1]
        if kind == ">":
            depth += 1
        elif depth == 0:
            if events[j][0] - events[i][0] <= 300:
                return False
            for t, k, name, args, _ in events[j + 1:]:
                if k == ">" and name == "WNDPROC":
                    return args[1] != 0x0F
            return True
        else:
            depth -= 1
    return True


def classify(name, args, text, dlls, parent, frame_hwnd, stack, first_user32):
    if name in LOOKUP_CALLS:
        return "lookup"
    if name == "WNDPROC":
        msg = args[1]
        if msg in PAINT_MESSAGES:
            # A button's own paint, or its owner drawing or colouring it.
            if (parent == "paintbtn" or msg in (WM_DRAWITEM, WM_CTLCOLORBTN)
                    or (frame_hwnd is not None and args[0] != frame_hwnd)):
                return "paintbtn"
            return "paintwnd"
        if msg == WM_QUERYNEWPALETTE:
            return "palette"
        if parent in INHERITED:
            return parent
        return "own"
    if first_user32 and dlls.get(name) == "USER32.DLL" and name not in TEXT_CALLS:
        return "display"
    if name in INI_CALLS:
        return "inireads"
    if name == "CreateWindowExA":
        return "buttons" if text.upper() == "BUTTON" else "create"
    if name == "SetWindowLongA" and (args[1] & 0xFFFFFFFF) == 0xFFFFFFFC:
        return "buttons"
    if name == "LoadIconA" or (name == "SendMessageA" and args[1] == WM_SETICON):
        return "icons"
    if parent in INHERITED and parent not in ("create",):
        return parent
    if name in ("LoadCursorA", "SetCursor"):
        # The class cursor belongs to the window class.
        if name == "LoadCursorA" and args[1] == 0x7F00 and not any(f.name == "WNDPROC" for f in stack):
            return "create"
        return "cursors"
    if name == "OpenFile" or name == "CreateFileA":
        return "findinfo" if text.upper().endswith(".CD") else "bitmap"
    if not any(f.name == "WNDPROC" for f in stack):
        if name in COLOUR_CALLS:
            return "colours"
        if name in FIND_CALLS:
            return "findinfo"
    if name in BITMAP_CALLS:
        return "bitmap"
    if name in CREATE_CALLS:
        return "create"
    if name in TITLE_CALLS and any(f.name == "WNDPROC" for f in stack):
        return "title"
    if name == "ShowWindow":
        return "show"
    if name in LOOP_CALLS:
        return "loop"
    if parent:
        return parent
    return "own"


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    times_path, trace_dir = sys.argv[1], sys.argv[2]
    programs = [a.split("=", 1) for a in sys.argv[3:]]
    runs = collections.defaultdict(list)
    for line in open(times_path):
        m = re.match(r"run\s+\d+\s+(\S+)\s+([\d.]+) ms\s+pid (\d+)", line)
        if m:
            runs[m.group(1)].append((float(m.group(2)), int(m.group(3))))
    results = {}
    for label, exe in programs:
        per_phase = collections.defaultdict(list)
        per_count = collections.defaultdict(list)
        totals, idles = [], []
        for ms, pid in runs.get(exe, []):
            path = os.path.join(trace_dir, "trace-%d.txt" % pid)
            if not os.path.exists(path):
                continue
            spent, counts, t_idle = analyse(path, int(ms * 1000))
            for key, _ in PHASES:
                per_phase[key].append(spent.get(key, 0) / 1000.0)
            for key, n in counts.items():
                per_count[key].append(n)
            totals.append(ms)
            idles.append(t_idle / 1000.0)
        results[label] = (per_phase, per_count, totals, idles)
    labels = [label for label, _ in programs]
    width = max(len(text) for _, text in PHASES) + 2
    print("%-*s" % (width, "phase (median ms over runs)") + "".join("%12s" % l for l in labels)
          + ("%12s" % "difference" if len(labels) == 2 else ""))
    for key, text in PHASES:
        values = []
        for label in labels:
            v = results[label][0].get(key, [])
            values.append(statistics.median(v) if v else 0.0)
        row = "%-*s" % (width, text) + "".join("%12.2f" % v for v in values)
        if len(values) == 2:
            row += "%12.2f" % (values[0] - values[1])
        print(row)
    for name, pick in (("until idle after painting", 3), ("frame seen by the timer", 2)):
        values = [statistics.median(results[l][pick]) if results[l][pick] else 0.0 for l in labels]
        row = "%-*s" % (width, name) + "".join("%12.2f" % v for v in values)
        if len(values) == 2:
            row += "%12.2f" % (values[0] - values[1])
        print(row)
    for key in ("profile calls", "property calls", "messages"):
        values = [statistics.median(results[l][1][key]) if results[l][1].get(key) else 0 for l in labels]
        print("%-*s" % (width, "count: " + key) + "".join("%12g" % v for v in values))
    print("runs: " + ", ".join("%s %d" % (l, len(results[l][2])) for l in labels))
    return 0


if __name__ == "__main__":
    sys.exit(main())
