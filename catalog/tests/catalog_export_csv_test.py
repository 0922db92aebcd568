#!/usr/bin/env python3
"""A catalogue text export read by python's csv module: the fields that hold
the separator or a double quote, or a first field beginning with "#", come
back as the values were; every row ends in one empty field (each field is
followed by the separator) and the file ends with two empty rows.

    catalog_export_csv_test.py EXPORT
"""
import csv
import sys

with open(sys.argv[1], newline="", encoding="latin-1") as f:
    rows = list(csv.reader(f, delimiter=";"))
want = [["", "", "", ""],
        ["#12", "St;37", 'say "hi"', ""],
        ["  plain  ", "", "#not first", ""],
        [], []]
if rows != want:
    print("FAIL: csv reads %r, not %r" % (rows, want))
    sys.exit(1)
print("csv reads the quoted export back")
