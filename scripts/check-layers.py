#!/usr/bin/env python3
"""Holds every include of the program's rooms, and CONTRIBUTING.md's table of rooms,
to the rules file rooms.toml.

    check-layers.py [ROOT]                 the includes against the rules
    check-layers.py --rooms [ROOT]         prints the rooms' folders, top down
    check-layers.py --readme [ROOT]        CONTRIBUTING.md's table against rooms.toml
    check-layers.py --write-readme [ROOT]  writes CONTRIBUTING.md's table from rooms.toml

rooms.toml lists the rooms from the top down ([[room]]: `paths`, `job`,
`must_not_use`) and then the folders outside them ([[outside]]: `paths`,
`job`). A room is a folder (`demos/`) or single files of one
(`shell/shell.h`), which then belong to that room instead of their folder's.
A C++ file of a room may include headers of its own room and of the rooms
below it, and nothing of a room that its room's `must_not_use` names, neither
directly nor through the headers it includes. The outside folders (tests,
benchmarks, scripts) may include any room, and no room may include them. Each
include that breaks a rule is printed as file:line with the rule, and the
status is 1.

CONTRIBUTING.md's table of rooms (the one after the line with "calls only the rooms
below it") is one row a room and one an outside folder, in the file's order:
--readme prints where it differs and fails, --write-readme rewrites it.
"""
import difflib
import os
import re
import sys
import tomllib

RULES = "rooms.toml"
README = "CONTRIBUTING.md"
TABLE_LEAD = "calls only the rooms below it"
TABLE_HEAD = ["| folder | what it holds |", "|---|---|"]
SOURCES = (".cpp", ".h")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')
ROOM_KEYS = {"paths": True, "job": True, "must_not_use": False}
OUTSIDE_KEYS = {"paths": True, "job": True}
RULE_KEYS = {"room": True, "because": False}


class Room:
    """One row of the rules file: its paths as written (`graph/`), its job,
    its index from the top (None outside the rooms) and its rules."""

    def __init__(self, paths, job, index):
        self.paths = paths
        self.job = job
        self.index = index
        self.must_not_use = []  # (Room, reason or None)

    @property
    def name(self):
        return ", ".join(self.paths)

    def row(self):
        return "| " + ", ".join(f"`{p}`" for p in self.paths) + f" | {self.job} |"


def fail(message):
    sys.exit(f"{RULES}: {message}")


def checked_table(entry, keys, where):
    """The entry of the rules file with only the keys given, the required ones present."""
    if not isinstance(entry, dict):
        fail(f"{where}: not a table")
    for key in entry:
        if key not in keys:
            fail(f"{where}: unknown key {key!r} (known: {', '.join(keys)})")
    for key, required in keys.items():
        if required and key not in entry:
            fail(f"{where}: no {key!r}")
    return entry


def read_rules(root):
    """The rooms, top down, and the outside folders from the rules file."""
    try:
        with open(os.path.join(root, RULES), "rb") as f:
            data = tomllib.load(f)
    except (OSError, tomllib.TOMLDecodeError) as error:
        fail(str(error))
    for key in data:
        if key not in ("room", "outside"):
            fail(f"unknown table {key!r} (known: room, outside)")
    rooms, outside, owner = [], [], {}
    for kind, keys, into in (("room", ROOM_KEYS, rooms), ("outside", OUTSIDE_KEYS, outside)):
        for number, entry in enumerate(data.get(kind, []), 1):
            where = f"[[{kind}]] {number}"
            checked_table(entry, keys, where)
            paths, job = entry["paths"], entry["job"]
            if not paths or not all(isinstance(p, str) and p for p in paths):
                fail(f"{where}: 'paths' is not a list of folders and files")
            if not isinstance(job, str) or not job or "\n" in job or "|" in job:
                fail(f"{where}: 'job' is not one line of text without '|'")
            room = Room(paths, job, len(rooms) if kind == "room" else None)
            for path in paths:
                if path.rstrip("/") in owner:
                    fail(f"{where}: {path} is in {owner[path.rstrip('/')].name} already")
                owner[path.rstrip("/")] = room
            into.append(room)
    if not rooms:
        fail("no [[room]]")
    for number, entry in enumerate(data["room"], 1):
        read_must_not_use(rooms[number - 1], entry.get("must_not_use", []), owner, f"[[room]] {number}")
    return rooms, outside


def read_must_not_use(room, rules, owner, where):
    if not isinstance(rules, list):
        fail(f"{where}: 'must_not_use' is not a list")
    for rule in rules:
        checked_table(rule, RULE_KEYS, f"{where}: must_not_use")
        target = owner.get(str(rule["room"]).rstrip("/"))
        if target is None or target.index is None or target is room:
            fail(f"{where}: must_not_use names {rule['room']!r}, which is not another room")
        room.must_not_use.append((target, rule.get("because")))


def owner_of(path, rooms):
    """The room a file (path relative to the root) belongs to, or None: a room
    naming the file itself wins over one naming its folder."""
    folder = None
    for room in rooms:
        for name in room.paths:
            name = name.rstrip("/")
            if name == path:
                return room
            if folder is None and path.startswith(name + "/"):
                folder = room
    return folder


class Includes:
    """The project's includes of each file, read once: (line, target) pairs."""

    def __init__(self, root):
        self.root = root
        self.known = {}

    def exists(self, path):
        return os.path.isfile(os.path.join(self.root, path))

    def of(self, path):
        if path not in self.known:
            found = []
            if self.exists(path):
                with open(os.path.join(self.root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        target = include_target(line)
                        if target is not None:
                            found.append((number, target))
            self.known[path] = found
        return self.known[path]

    def chain_to(self, start, room, rooms):
        """The shortest chain of the project's includes from the file start to
        a file of room (start first), or None."""
        before = {start: None}
        queue = [start]
        while queue:
            path = queue.pop(0)
            if owner_of(path, rooms) is room:
                chain = []
                while path is not None:
                    chain.append(path)
                    path = before[path]
                return chain[::-1]
            for _, target in self.of(path):
                if target not in before and self.exists(target):
                    before[target] = path
                    queue.append(target)
        return None


def include_target(line):
    """The header a line #includes ("..." or <...>), or None."""
    m = INCLUDE.match(line)
    return m.group(1) if m else None


def rule_text(room, target, because):
    text = f"{room.name} must not use {target.name}"
    return f"{text} ({because})" if because else text


def include_faults(path, number, target, own, rooms, outside, includes):
    """What is wrong with one include of a file of the room own: a list of lines."""
    where = f"{path}:{number}: includes {target}"
    if owner_of(target, outside) is not None:
        return [f"{where}, which is not a room"]
    theirs = owner_of(target, rooms)
    if theirs is None:
        if includes.exists(target):
            return [f"{where}, which is in no room of {RULES}"]
        return []
    if theirs.index < own.index:
        return [f"{where} ({theirs.name}), above its own room ({own.name}) in the order of {RULES}"]
    faults = []
    for forbidden, because in own.must_not_use:
        if theirs is forbidden:
            faults.append(f"{where}: {rule_text(own, forbidden, because)}")
        elif theirs is not own:
            chain = includes.chain_to(target, forbidden, rooms)
            if chain:
                through = " -> ".join(chain[1:])
                faults.append(f"{where}, which reaches {through}: {rule_text(own, forbidden, because)}")
    return faults


def room_files(root, rooms):
    """Every C++ file of the rooms' folders, relative to the root, sorted."""
    folders = sorted({p.split("/")[0] for room in rooms for p in room.paths})
    for folder in folders:
        for directory, subdirectories, files in os.walk(os.path.join(root, folder)):
            subdirectories.sort()
            for file in sorted(files):
                if file.endswith(SOURCES):
                    yield os.path.relpath(os.path.join(directory, file), root).replace(os.sep, "/")


def check_includes(root, rooms, outside):
    includes = Includes(root)
    failures = []
    for path in room_files(root, rooms):
        own = owner_of(path, rooms)
        if own is None:
            failures.append(f"{path}:1: is in no room of {RULES}")
            continue
        for number, target in includes.of(path):
            failures += include_faults(path, number, target, own, rooms, outside, includes)
    for failure in failures:
        print(failure)
    if failures:
        print(f"check-layers: {len(failures)} include(s) against the rules of {RULES}", file=sys.stderr)
        return 1
    return 0


def readme_table(lines):
    """Where CONTRIBUTING.md's table of rooms lies: (first line, end) as indices."""
    start = next((i for i, line in enumerate(lines) if TABLE_LEAD in line), None)
    if start is None:
        sys.exit(f"{README}: no table of rooms (no line with \"{TABLE_LEAD}\")")
    first = start + 1
    while first < len(lines) and not lines[first].startswith("|"):
        first += 1
    end = first
    while end < len(lines) and lines[end].startswith("|"):
        end += 1
    if first == end:
        sys.exit(f"{README}:{start + 1}: no table of rooms after this line")
    return first, end


def check_readme(root, rooms, outside, write):
    path = os.path.join(root, README)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    lines = text.split("\n")
    first, end = readme_table(lines)
    table = TABLE_HEAD + [room.row() for room in rooms + outside]
    if lines[first:end] == table:
        return 0
    if write:
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines[:first] + table + lines[end:]))
        print(f"{README}: the table of rooms written from {RULES}")
        return 0
    for line in difflib.unified_diff(lines[first:end], table, f"{README} (lines {first + 1}-{end})", RULES,
                                     lineterm="", n=0):
        print(line)
    print(f"{README}:{first + 1}: the table of rooms is not as {RULES} has it: change {RULES} and "
          "run make rooms (scripts/lint.sh --fix rooms)")
    return 1


def main():
    args = sys.argv[1:]
    mode = args.pop(0) if args and args[0].startswith("--") else None
    if mode not in (None, "--rooms", "--readme", "--write-readme") or len(args) > 1:
        sys.exit(__doc__)
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..")
    rooms, outside = read_rules(root)
    if mode == "--rooms":
        folders = []
        for room in rooms:
            for folder in (p.split("/")[0] for p in room.paths):
                if folder not in folders:
                    folders.append(folder)
        print(" ".join(folders))
        return 0
    if mode in ("--readme", "--write-readme"):
        return check_readme(root, rooms, outside, mode == "--write-readme")
    return check_includes(root, rooms, outside)


if __name__ == "__main__":
    sys.exit(main())
