#!/usr/bin/env python3
"""Checks that includes point down the layers, and that no namespace defines a class twice."""

import re
import sys
from pathlib import Path

# A layer may include itself and those before it.
LAYERS = ["runtime", "platform", "framework", "engine", "ecs", "communication", "data", "services", "ui",
          "game_logic", "server", "game", "battle", "screens", "minigames", "debug", "app"]
WITHOUT_PLATFORM = {"framework", "ecs"}
HALVES = {"shared", "server", "client"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
NOT_CODE = re.compile(r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])\''
                      r'|^[ \t]*#(?:\\\n|[^\n])*', re.DOTALL | re.MULTILINE)
SCOPE = re.compile(r'\bnamespace\s*(?P<namespace>[\w:]*)\s*\{'
                   r'|\b(?:class|struct|enum)\s+(?:\[\[\w+\]\]\s*)?(?P<type>\w+)\s*(?:final\s*)?(?::(?!:)[^{};()]*)?\{'
                   r'|[{}]')


def half_of(parts):
    return next((part for part in parts[:-1] if part in HALVES), None) if parts[0] == "game_logic" else None


def include_fault(source, included):
    """Why `source` may not include `included` (both paths under src/, split), or None."""
    if included[0] not in LAYERS:
        return "includes are written from src/"
    if LAYERS.index(included[0]) > LAYERS.index(source[0]):
        return f"{source[0]} lies below {included[0]}"
    if source[0] in WITHOUT_PLATFORM and included[0] == "platform":
        return f"{source[0]} does not know platform"
    own, other = half_of(source), half_of(included)
    if own and other and other not in (own, "shared"):
        return f"a {own} half does not see a {other} half"
    return None


def defined_types(text):
    """The full names of the types that `text` defines directly in a named namespace."""
    scopes = []
    for match in SCOPE.finditer(NOT_CODE.sub(" ", text)):
        if match[0] == "}":
            scopes = scopes[:-1]
            continue
        if match["type"] and all(scopes):
            yield "::".join(scopes + [match["type"]])
        scopes.append(match["namespace"])


def faults(root):
    owners = {}
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        source = path.relative_to(root).parts
        shown = path.relative_to(root.parent)
        if source[0] not in LAYERS:
            yield f"{shown}: {source[0]} is not a layer"
            continue
        text = path.read_text(encoding="utf-8")
        for included in INCLUDE.findall(text):
            if fault := include_fault(source, included.split("/")):
                yield f'{shown}: includes "{included}", but {fault}'
        for name in defined_types(text):
            if owners.setdefault(name, shown) != shown:
                yield f"{shown}: {name} is also defined in {owners[name]}"


if __name__ == "__main__":
    found = list(faults(Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src"))
    for line in found:
        print(line)
    sys.exit(1 if found else 0)
