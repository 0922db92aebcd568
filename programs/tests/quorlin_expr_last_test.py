#!/usr/bin/env python3
"""The named values "Ll" and "La" of typed numbers in quorlin.exe end to
end: a circle whose radius is measured with Shift+F1 between (0, 0) and
(30, 40), then one whose radius is typed as "Ll/2"; a circle whose radius
is an angle measured with Shift+F2 by two points (45 degrees), then one
typed as "La/3".  The saved drawing, read back by the independent decoder,
holds the radii 50, 25, 45 and 15.

    quorlin_expr_last_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("expr_last", "NONAME") as run:
        if not run:
            return e2e.report("")
        # A radius measured inside the number input.
        e2e.command("circle")
        e2e.typed_point(100, 100)
        ww, wh, wx, wy = run.geometry
        with e2e.ScreenWatch((wx + 10, wy + wh - 110, wx + ww - 240, wy + wh - 10)) as watch:
            e2e.keys("shift+F1")
            time.sleep(0.8)
        # The measurement says what it measures.
        check(any(e2e.text_lines_read(p, ["Measure a distance: first point"], more=True) for p in watch.pictures),
              "Shift+F1 asks for the distance to measure")
        e2e.typed_point(0, 0)
        # The typed coordinates stay the way of the next point.
        e2e.type_text("30,40")
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Return")
        time.sleep(0.5)
        # The next circle takes half the measured distance by its name.
        e2e.typed_point(200, 100)
        e2e.type_text("Ll/2")
        e2e.keys("Return")
        time.sleep(0.5)
        # A radius taken as an angle measured by two points (45 degrees),
        # then one typed as "La/3".
        e2e.typed_point(300, 100)
        e2e.keys("shift+F2")
        time.sleep(0.8)
        e2e.type_text("2")
        time.sleep(0.5)
        e2e.typed_point(0, 0)
        e2e.type_text("30,30")
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.named_shot("expr", "angle", park=False)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.typed_point(400, 100)
        e2e.type_text("La/3")
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape", "Escape")
        time.sleep(0.5)
        saved = e2e.saved_drawing(run, "last.dwa")
        arcs = [line.split("|")[3].split() for line in saved.get("entity", []) if line.startswith("entity 3 ")]
        radii = sorted(round(abs(float(a[2])), 3) for a in arcs if len(a) >= 3)
        check(radii == [15.0, 25.0, 45.0, 50.0],
              "the circles have the measured distance and angle and the values typed by their names: %r" % (radii,))
    return e2e.report("the last measured distance is typed by its name")


if __name__ == "__main__":
    sys.exit(main())
