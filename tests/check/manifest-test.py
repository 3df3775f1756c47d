#!/usr/bin/env python3
# Reads the launcher's manifest as Windows' loaders read it: well-formed, each
# element in the namespace that the Windows versions reading it know, no
# element declaring one namespace twice, and the DPI settings in place.
#   manifest-test.py MANIFEST
import sys
import xml.parsers.expat

V1 = "urn:schemas-microsoft-com:asm.v1"
V2 = "urn:schemas-microsoft-com:asm.v2"
V3 = "urn:schemas-microsoft-com:asm.v3"
COMPAT = "urn:schemas-microsoft-com:compatibility.v1"
WS2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
WS2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"

# Each element's namespace and parent, as the loaders take them. asm.v1
# holds only what Windows XP knows: it refuses a manifest with newer
# elements there.
EXPECTED = {
    "assembly": (V1, None),
    "assemblyIdentity": (V1, "assembly"),
    "trustInfo": (V2, "assembly"),
    "security": (V2, "trustInfo"),
    "requestedPrivileges": (V3, "security"),
    "requestedExecutionLevel": (V3, "requestedPrivileges"),
    "compatibility": (COMPAT, "assembly"),
    "supportedOS": (COMPAT, "application"),
    "windowsSettings": (V3, "application"),
    "dpiAware": (WS2005, "windowsSettings"),
    "dpiAwareness": (WS2016, "windowsSettings"),
}
TEXTS = {"dpiAware": "true/pm", "dpiAwareness": "PerMonitorV2, PerMonitor"}

errors = []
stack = []             # (namespace, name) of the open elements
scopes = [{}]          # prefix -> namespace, one map per open element
texts = {}
seen = set()


def start(name, attrs):
    scope = dict(scopes[-1])
    declared = []
    for key, value in attrs.items():
        if key == "xmlns" or key.startswith("xmlns:"):
            scope[key[6:]] = value
            declared.append(value)
    for uri in set(declared):
        if declared.count(uri) > 1:
            errors.append(f"<{name}> declares {uri} {declared.count(uri)} times")
    prefix, _, local = name.rpartition(":")
    uri = scope.get(prefix)
    parent = stack[-1] if stack else None
    if local == "application":
        # Two elements of this name: compatibility's and the settings'.
        want = (COMPAT, "compatibility") if parent == (COMPAT, "compatibility") else (V3, "assembly")
    else:
        want = EXPECTED.get(local)
    if want is None:
        errors.append(f"unexpected element <{name}>")
    else:
        got = (uri, parent[1] if parent else None)
        if got != want:
            errors.append(f"<{name}> is in {got[0]} under <{got[1]}>, expected {want[0]} under <{want[1]}>")
    seen.add(local)
    stack.append((uri, local))
    scopes.append(scope)


def end(name):
    stack.pop()
    scopes.pop()


def chars(data):
    if stack:
        texts[stack[-1][1]] = texts.get(stack[-1][1], "") + data


parser = xml.parsers.expat.ParserCreate()
parser.StartElementHandler = start
parser.EndElementHandler = end
parser.CharacterDataHandler = chars
try:
    with open(sys.argv[1], "rb") as f:
        parser.Parse(f.read(), True)
except xml.parsers.expat.ExpatError as e:
    errors.append(f"not well-formed: {e}")
for local, text in TEXTS.items():
    if texts.get(local, "").strip() != text:
        errors.append(f"<{local}> holds {texts.get(local)!r}, expected {text!r}")
for local in ("requestedExecutionLevel", "supportedOS", "dpiAware", "dpiAwareness"):
    if local not in seen:
        errors.append(f"no <{local}>")
for e in errors:
    print(f"{sys.argv[1]}: {e}")
sys.exit(1 if errors else 0)
