#!/usr/bin/env python3
"""The Development menu's labels name what their commands develop: for
every item of the "develop" pull-down of the English menu, the manual's
entry of its command says "<command>: the development of a <label>"
(hyphens read as spaces, case folded).

    development_menu_labels_test.py
"""
import os
import re
import sys

SOURCE = os.environ["QUORLIN_SOURCE_DIR"]


def develop_items():
    """(label, command) of the items of the "develop" pull-down."""
    items, inside = [], False
    with open(os.path.join(SOURCE, "data", "lang", "menu.en"), encoding="ascii") as f:
        for line in f:
            fields = line.rstrip("\r\n").split(";")
            if len(fields) == 2:
                inside = fields[0] == "develop"
                continue
            if inside and len(fields) >= 4 and fields[3]:
                items.append((fields[0], fields[3]))
    return items


def developed(command, manual):
    """What the manual's entry of the command says it develops."""
    m = re.search(r"^%s: the development of an? (.+?)[.,]" % re.escape(command), manual, re.M | re.S)
    return " ".join(m.group(1).split()) if m else None


def words(text):
    return " ".join(text.replace("-", " ").lower().split())


def main():
    with open(os.path.join(SOURCE, "data", "help", "man.en.src"), encoding="ascii") as f:
        manual = f.read()
    items = develop_items()
    failed = [] if len(items) == 5 else ["five items expected: %r" % items]
    for label, command in items:
        what = developed(command, manual)
        if what is None:
            failed.append("%s: no manual entry" % command)
        elif not words(what).startswith(words(label)) and words(label) not in words(what):
            failed.append("%s: the menu says %r, the manual %r" % (command, label, what))
    for f in failed:
        print("FAIL:", f)
    print("PASS" if not failed else "FAILED", len(items), "items")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
