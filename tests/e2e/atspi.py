#!/usr/bin/python3
"""Reads the program's window through the accessibility tree (AT-SPI), as a screen
reader does: controls are found by their role and accessible name, not by position.

  atspi.py dump                      every element: role, name, x, y, width, height
  atspi.py find <name> [role]        the first element with that name (and role), as
                                     "x y width height" in screen coordinates; status 1
                                     when there is none
  atspi.py count <name> [role]       how many elements have that name (and role)
  atspi.py names [role]              the names of every element (of that role), one a line
  atspi.py focused                   the element that has the keyboard focus, as
                                     "role<TAB>name"; status 1 when none has it
  atspi.py states <name> [role]      the states of the first shown element with that
                                     name (and role), as AT-SPI names them ("busy",
                                     "enabled", "focused", ...), one line, in order;
                                     status 1 when there is none

A name ending in "*" matches every name that starts with the rest. The program read is
the one named "Norvik Keral", or $NORVIK_ATSPI_APP.
"""
import os
import sys

import pyatspi
from gi.repository import GLib

APP = os.environ.get("NORVIK_ATSPI_APP", "Norvik Keral")


def elements():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == APP:
            yield from walk(app)


def walk(node):
    stack = [node]
    while stack:
        acc = stack.pop()
        if acc is None:
            continue
        yield acc
        # An element that goes while it is read (a toast closing) is passed over.
        try:
            for i in reversed(range(acc.childCount)):
                stack.append(acc.getChildAtIndex(i))
        except GLib.GError:
            continue


def extents(acc):
    try:
        e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height
    except (NotImplementedError, GLib.GError):
        return None


def matches(acc, name, role):
    try:
        if role and acc.getRoleName() != role:
            return False
        if name.endswith("*"):
            return acc.name.startswith(name[:-1])
        return acc.name == name
    except GLib.GError:  # gone while it was read
        return False


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    command, rest = argv[1], argv[2:]
    if command == "dump":
        for acc in elements():
            box = extents(acc) or (0, 0, 0, 0)
            try:
                print(f"{acc.getRoleName()}\t{acc.name}\t{box[0]} {box[1]} {box[2]} {box[3]}")
            except GLib.GError:  # gone while it was read
                continue
        return 0
    if command == "focused":
        # A dialog that holds the focus reads as focused too: the control is the innermost.
        found = None
        for acc in elements():
            try:
                if acc.getState().contains(pyatspi.STATE_FOCUSED):
                    found = f"{acc.getRoleName()}\t{acc.name}"
            except GLib.GError:  # gone while it was read
                continue
        if found is None:
            return 1
        print(found)
        return 0
    if command == "names":
        role = rest[0] if rest else ""
        for acc in elements():
            if matches(acc, "*", role):
                print(acc.name)
        return 0
    if command == "states" and rest:
        name, role = rest[0], (rest[1] if len(rest) > 1 else "")
        for acc in elements():
            if not matches(acc, name, role):
                continue
            box = extents(acc)
            if not (box and box[2] > 0 and box[3] > 0):
                continue
            try:
                states = acc.getState().getStates()
            except GLib.GError:  # gone while it was read
                continue
            print(" ".join(sorted(pyatspi.stateToString(s) for s in states)))
            return 0
        return 1
    if command in ("find", "count") and rest:
        name, role = rest[0], (rest[1] if len(rest) > 1 else "")
        found = [acc for acc in elements() if matches(acc, name, role)]
        if command == "count":
            print(len(found))
            return 0
        for acc in found:
            box = extents(acc)
            if box and box[2] > 0 and box[3] > 0:
                print(*box)
                return 0
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
