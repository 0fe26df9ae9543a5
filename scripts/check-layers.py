#!/usr/bin/env python3
"""Holds every include of the program's rooms to the README's table of rooms.

    check-layers.py [ROOT]
    check-layers.py --rooms [ROOT]    (prints the rooms' folders, top down)

The README's table (the one after "a room calls only the rooms below it in this table")
lists the rooms from the top down; a row names a folder (`demos/`) or single
files of one (`shell/shell.h`, `shell/services.cpp`), which then belong to that
row instead of their folder's. A C++ file of a room may include headers of its
own row and of the rows below it. The rows of tests, benchmarks and scripts
close the table as a list, not as layers: they may include any room, and no
room may include them. Each include that goes up the table is printed as
file:line and the status is 1.
"""
import os
import re
import sys

# Folders that the table lists after the rooms; they use every room.
OUTSIDE = {"tests", "bench", "scripts"}
TABLE_LEAD = "calls only the rooms below it"
ROW = re.compile(r"^\|\s*(`[^|]*`)\s*\|")
NAME = re.compile(r"`([^`]+)`")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')
SOURCES = (".cpp", ".h")


def read_table(readme):
    """The table's rows from the top: a list of (names, row text, line)."""
    with open(readme, encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = next((i for i, line in enumerate(lines) if TABLE_LEAD in line), None)
    if start is None:
        sys.exit(f"{readme}: no table of rooms (no line with \"{TABLE_LEAD}\")")
    rows = []
    i = start + 1
    while i < len(lines) and not lines[i].startswith("|"):
        i += 1
    while i < len(lines) and lines[i].startswith("|"):
        m = ROW.match(lines[i])
        if m:
            names = [n.rstrip("/") for n in NAME.findall(m.group(1))]
            if names and names[0].split("/")[0] not in OUTSIDE:
                rows.append((names, m.group(1), i + 1))
        i += 1
    if not rows:
        sys.exit(f"{readme}:{start + 1}: the table of rooms has no rows")
    return rows


def level_of(path, rows):
    """The row index a file (path relative to the root) belongs to, or None:
    a row naming the file itself wins over one naming its folder."""
    folder = None
    for index, (names, _, _) in enumerate(rows):
        for name in names:
            if name == path:
                return index
            if folder is None and path.startswith(name + "/"):
                folder = index
    return folder


def main():
    args = sys.argv[1:]
    print_rooms = bool(args) and args[0] == "--rooms"
    if print_rooms:
        args = args[1:]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..")
    rows = read_table(os.path.join(root, "README.md"))
    if print_rooms:
        folders = []
        for names, _, _ in rows:
            folder = names[0].split("/")[0]
            if folder not in folders:
                folders.append(folder)
        print(" ".join(folders))
        return 0
    outside = set(OUTSIDE)
    failures = []
    for folder in sorted({names[0].split("/")[0] for names, _, _ in rows}):
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for file in sorted(files):
                if not file.endswith(SOURCES):
                    continue
                full = os.path.join(directory, file)
                path = os.path.relpath(full, root).replace(os.sep, "/")
                own = level_of(path, rows)
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if target.split("/")[0] in outside:
                            failures.append(f"{path}:{number}: includes {target}, which is not a room")
                            continue
                        theirs = level_of(target, rows)
                        if theirs is not None and theirs < own:
                            failures.append(f"{path}:{number}: includes {target} ({rows[theirs][1]}), "
                                            f"above its own room ({rows[own][1]}) in the README's table")
    for failure in failures:
        print(failure)
    if failures:
        print(f"check-layers: {len(failures)} include(s) going up the table of rooms", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
