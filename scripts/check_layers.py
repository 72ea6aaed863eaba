#!/usr/bin/env python3
"""Checks every #include "..." of src/, server/ and tools/ against the table of layers.

The table (cmake/layers.txt) names each folder and the folders it may include; a folder may always
include itself and the shared protocol header. An include of a folder that the table does not allow,
of a folder the table does not know, or a source file in a folder the table does not know, is
reported as "file:line: ..." and the check exits with 1.

Usage: check_layers.py [REPO_ROOT]
"""

import pathlib
import re
import sys

PROTOCOL_HEADER = "server/Protocol.h"
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".S"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_table(path):
    """{folder: set of folders it may include}, in the order of the file."""
    table = {}
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.split("#", 1)[0].split()
        if not line:
            continue
        folder, deps = line[0], line[1:]
        for dep in deps:
            # Links only point down: a folder names only folders of earlier lines.
            if dep not in table:
                sys.exit(f"{path}:{number}: {folder} names {dep}, which is not on an earlier line")
        table[folder] = set(deps)
    return table


def folder_of(name, table):
    """The longest folder of the table that `name` (a path inside the tree of includes) lies in."""
    best = None
    for folder in table:
        if name == folder or name.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def include_name(path, root):
    """How other files include `path`: relative to src/ for src/, else relative to the root."""
    relative = path.relative_to(root).as_posix()
    return relative[len("src/"):] if relative.startswith("src/") else relative


def check(root):
    table = read_table(root / "cmake" / "layers.txt")
    faults = []
    for top in ("src", "server", "tools"):
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            where = path.relative_to(root).as_posix()
            own = folder_of(include_name(path, root), table)
            if own is None:
                faults.append(f"{where}:1: the folder of this file is not in cmake/layers.txt")
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = match.group(1)
                if included == PROTOCOL_HEADER:
                    continue
                # Files of the same folder may name each other without a folder.
                if "/" not in included and (path.parent / included).exists():
                    continue
                target = folder_of(included, table)
                if target is None:
                    faults.append(f'{where}:{number}: "{included}" is in no folder of cmake/layers.txt')
                elif target != own and target not in table[own]:
                    faults.append(f'{where}:{number}: {own} may not include {target} ("{included}")')
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    faults = check(root.resolve())
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers of cmake/layers.txt")
        return 1
    print("every include follows cmake/layers.txt")
    return 0


if __name__ == "__main__":
    sys.exit(main())
