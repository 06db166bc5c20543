#!/usr/bin/env python3
"""Checks that #include lines follow the project's layering.

Inside platform/pc the layers depend one way: core <- calls <- bios <- dos <-
shell, crt. A header under some folder's private/ is for that folder alone
(tests, fuzz targets and benchmarks may look inside). The platform never
includes the system's own logic (converter, capture), and common/ stands on
its own. The picture engine (converter/engine) stands on common/ alone, its
folders one way: colour <- picture <- cells <- output <- conversion <- options;
the batch converter stands on the engine and common/, never on the virtual PC,
the interactive stages or the graphics layer. The browser host stands beside
the other hosts, on them and the platform below. Prints each violation as
FILE:LINE: what is wrong, and exits 1 when there is any.

Usage: check_layers.py [ROOT]   (default: the repository this script is in)
"""
import pathlib
import re
import sys

PC_LAYERS = {
    "core": {"core"},
    "calls": {"core", "calls"},
    "bios": {"core", "calls", "bios"},
    "dos": {"core", "calls", "bios", "dos"},
    "shell": {"core", "calls", "bios", "dos", "shell"},
    "crt": {"core", "calls", "bios", "dos", "crt"},
}

ENGINE_LAYERS = {
    "colour": {"colour"},
    "picture": {"colour", "picture"},
    "cells": {"colour", "picture", "cells"},
    "output": {"colour", "picture", "cells", "output"},
    "conversion": {"colour", "picture", "cells", "output", "conversion"},
    "options": {"colour", "picture", "cells", "output", "conversion", "options"},
}

# Top-level areas and the areas they may include from (None: anything). The
# longest area that a path lies in is the one it belongs to.
AREAS = {
    "common": {"common"},
    "platform/pc": {"platform/pc"},
    "platform/gfx": {"platform/gfx", "platform/pc", "common"},
    "platform/host": {"platform/host", "platform/gfx", "platform/pc", "common"},
    "platform/browser": {"platform/browser", "platform/host", "platform/gfx", "platform/pc", "common"},
    "converter": {"converter", "converter/engine", "converter/batch", "common", "platform/gfx", "platform/pc"},
    "converter/engine": {"converter/engine", "common"},
    "converter/batch": {"converter/batch", "converter/engine", "common"},
    "capture": {"capture", "common", "platform/pc"},
    "programs": None,
    "tests": None,
    "fuzz": None,
    "bench": None,
    "tools": None,
}

# The system's own logic reaches the virtual PC only through these layers.
LOGIC_PC_LAYERS = {"core", "calls", "crt"}

WHITE_BOX = {"tests", "fuzz", "bench"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def area_of(path):
    for area in sorted(AREAS, key=len, reverse=True):
        if path == area or path.startswith(area + "/"):
            return area
    return None


def layer_of(path, top, layers):
    """The layer folder under `top` that the path lies in, or None."""
    prefix = top.split("/")
    parts = path.split("/")
    if len(parts) > len(prefix) and parts[: len(prefix)] == prefix and parts[len(prefix)] in layers:
        return parts[len(prefix)]
    return None


def pc_layer_of(path):
    parts = path.split("/")
    if len(parts) >= 3 and parts[0] == "platform" and parts[1] == "pc":
        return parts[2]
    return None


def private_owner(path):
    """The folder whose private header this is, or None."""
    parts = path.split("/")
    if "private" in parts[:-1]:
        return "/".join(parts[: parts.index("private")])
    return None


def check_include(source, target):
    source_area = area_of(source)
    target_area = area_of(target)
    owner = private_owner(target)
    if owner is not None and not source.startswith(owner + "/") and source_area not in WHITE_BOX:
        return f"includes {target}, a private header of {owner}"
    if source_area is None or target_area is None:
        return None
    allowed = AREAS[source_area]
    if allowed is not None and target_area not in allowed:
        return f"{source_area} must not include {target}"
    source_layer, target_layer = pc_layer_of(source), pc_layer_of(target)
    if source_layer in PC_LAYERS and target_layer is not None and target_layer not in PC_LAYERS[source_layer]:
        return f"the {source_layer} layer must not include {target} (the {target_layer} layer is above it)"
    if source_area in ("converter", "capture") and target_layer is not None and target_layer not in LOGIC_PC_LAYERS:
        return f"{source_area} reaches the PC only through core, calls and crt, not {target}"
    source_engine = layer_of(source, "converter/engine", ENGINE_LAYERS)
    target_engine = layer_of(target, "converter/engine", ENGINE_LAYERS)
    if source_engine is not None and target_engine is not None and target_engine not in ENGINE_LAYERS[source_engine]:
        return f"the engine's {source_engine} must not include {target} (its {target_engine} is built on it)"
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    problems = []
    for file in sorted(root.rglob("*")):
        if file.suffix not in (".h", ".cpp") or "build" in file.relative_to(root).parts[:1]:
            continue
        source = file.relative_to(root).as_posix()
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if match:
                problem = check_include(source, match.group(1))
                if problem:
                    problems.append(f"{source}:{number}: {problem}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
