#!/usr/bin/env python3
"""Reads every IGES file the export tests wrote with OpenCASCADE's reader
(the native checker of tools/iges_check): each must read with no fail in the
load and transfer check lists, with one model entity per DE pair and the
types in DE order (a file without entities reads as empty); the reviewer's drawing gives 14 entities and 6 shapes.

    iges_occt_test.py CHECKER FOLDER
"""
import glob
import os
import subprocess
import sys

checker, folder = sys.argv[1:3]
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


files = sorted(glob.glob(os.path.join(folder, "*.igs")))
check(len(files) >= 10, "the export tests wrote %d files into %s" % (len(files), folder))
for path in files:
    name = os.path.basename(path)
    run = subprocess.run([checker, path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                         timeout=60)
    out = {}
    notes = []
    for line in run.stdout.splitlines():
        key, _, value = line.partition(" ")
        if key in ("fail", "warning"):
            notes.append(line)
        else:
            out[key] = value
    check(run.returncode == 0 and out.get("read") == "1", "%s: ReadFile failed\n%s" % (name, run.stdout))
    if run.returncode != 0:
        continue
    if name == "empty.igs":
        # A model without entities: the reader has nothing to check and says so.
        check(out.get("entities") == "0" and notes == ["fail DATA NOT AVAILABLE FOR CHECK"],
              "empty.igs: %s entities, %s" % (out.get("entities"), notes))
        continue
    check(out.get("load_fails") == "0", "%s: load check fails: %s" % (name, notes))
    check(out.get("transfer_fails") == "0", "%s: transfer check fails: %s" % (name, notes))
    de = out.get("de_types", "").split()
    check(out.get("entities") == str(len(de)), "%s: %s entities for %d DE pairs" % (name, out.get("entities"), len(de)))
    check(out.get("types", "").split() == de, "%s: types %s, DE order %s" % (name, out.get("types"), de))
    if name == "reviewer.igs":
        check(out.get("entities") == "14", "reviewer.igs: %s entities, not 14" % out.get("entities"))
        check(out.get("shapes") == "6", "reviewer.igs: %s shapes, not 6" % out.get("shapes"))
        check(out.get("load_warnings") == "0" and out.get("transfer_warnings") == "0",
              "reviewer.igs: warnings: %s" % notes)
    print(name, "entities", out.get("entities"), "shapes", out.get("shapes"), "warnings",
          out.get("load_warnings"), out.get("transfer_warnings"))

if failures:
    print("%d checks failed" % len(failures))
    sys.exit(1)
print("all files read")
