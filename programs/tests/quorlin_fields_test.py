#!/usr/bin/env python3
"""Typing into the entry fields of quorlin.exe's dialogs, as a user does,
with real keys, and reading back what the commands stored:

- offset (62): Enter passes from the number of copies to the distance, whose
  "5" is marked: "20" typed replaces it, and the copy of the line lies 20
  away; the distance emptied with End and Backspace takes "-20" typed with
  the keypad's minus, and the copy lies 20 away on the other side of the
  pick (the saved drawing read back by the drawing file decoder);
- the web browser settings (438): "-new" typed into the arguments after
  Enter in the program field is what "browser.con" keeps;
- box (346) a second time: "40", "50", "60" typed over the values of the
  first box make a box of 40 x 50 x 60 (the saved solids read back by the
  solids' dump program).

    quorlin_fields_test.py <dump program>
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import dwg_decode  # noqa: E402

WORK = e2e.WORK
DUMP = sys.argv[1] if len(sys.argv) > 1 else ""
check = e2e.check


shot = e2e.shots("fields")


def dialog_open(what, title="Quorlin", count=2):
    ok = e2e.wait_windows(title, count)
    check(ok, "%s: its dialog opens" % what)
    time.sleep(0.5)
    return ok


def dialog_closed(what, title="Quorlin", count=1):
    ok = e2e.wait_windows(title, count)
    check(ok, "%s: its dialog closes" % what)
    time.sleep(0.8)
    return ok


def line_reals(path):
    """The points of every line of the saved drawing."""
    out = []
    for line in dwg_decode.decode(path):
        if not line.startswith("entity"):
            continue
        head, _, _, reals = [p.strip() for p in line.split("|")[:4]]
        if int(head.split()[1]) & 0x7F == 2 and reals != "-":
            out.append([round(float(v), 6) for v in reals.split()])
    return out


def saved_lines(d, name):
    path = os.path.join(d, name + ".dwa")
    e2e.play(d, "save_%s.mcr" % name, ["CmdN;+;118", "File;+;" + e2e.win_path(d, name + ".dwa")])
    check(e2e.wait_for(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 60),
          "%s is saved: %s" % (name, e2e.error_log(d)))
    time.sleep(1)
    return line_reals(path) if os.path.exists(path) else []


def offset_once(view, distance_keys, name):
    """offset: Enter keeps one copy, distance_keys type the distance, Enter
    moves to OK and Enter presses it; the line at y 100 is picked and the
    side shown above it."""
    e2e.command("offset", wait=0.8)
    if not dialog_open("offset"):
        return
    e2e.keys("Return")
    time.sleep(0.3)
    distance_keys()
    time.sleep(0.3)
    shot(name)
    e2e.keys("Return")
    time.sleep(0.3)
    e2e.keys("Return")
    if not dialog_closed("offset"):
        return
    e2e.click(view, 200, 100, wait=0.6)
    e2e.click(view, 200, 140, wait=0.8)
    e2e.keys("Escape")
    time.sleep(0.3)
    e2e.keys("Escape")
    time.sleep(0.5)


def offset_and_browser():
    d = e2e.fresh(WORK, "fields")
    os.makedirs(os.path.join(d, "cfg"))
    e2e.write_crlf(os.path.join(d, "cfg", "browser.con"), ["# 1", "# 2", "# 3", "# 4", "0", "viewer", "%1"])
    with e2e.running("fields", prepared=True) as run:
        if not run:
            return
        _, view = e2e.first_line_view("fields")
        offset_once(view, lambda: e2e.type_text("20"), "offset_20")

        def emptied_minus_20():
            e2e.keys("End", *["BackSpace"] * 4)
            e2e.keys("KP_Subtract")
            e2e.type_text("20")
        offset_once(view, emptied_minus_20, "offset_minus_20")
        lines = saved_lines(d, "offsets")
        check([100, 120, 320, 120] in lines, "20 typed over the marked 5: the copy lies at y 120: %r" % lines)
        check([100, 80, 320, 80] in lines, "-20 typed: the copy lies at y 80, across the line: %r" % lines)
        check(len(lines) == 3, "the line and its two copies, no other: %r" % lines)

        browser = os.path.join(d, "cfg", "browser.con")
        before = os.path.getmtime(browser)
        e2e.command("browser", wait=0.8)
        if dialog_open("browser", "Web browser", 1):
            e2e.keys("Return")   # the program's name stays; the arguments take the focus
            time.sleep(0.3)
            e2e.type_text("-new")
            shot("browser_arguments")
            e2e.keys("Return")
            time.sleep(0.3)
            e2e.keys("Return")
            dialog_closed("browser", "Web browser", 0)
        check(e2e.wait_for(lambda: os.path.getmtime(browser) > before, 10), "browser: browser.con is written")
        with open(browser, "rb") as f:
            values = [l for l in f.read().decode("latin-1").split("\r\n") if l and not l.startswith("#")]
        check(values[1:3] == ["viewer", "-new"], "browser.con keeps the program and \"-new\": %r" % values)
        e2e.ran_cleanly(run)


def span(pts):
    return sorted(round(max(p[k] for p in pts) - min(p[k] for p in pts), 6) for k in range(3))


def box_twice():
    with e2e.running("box") as run:
        if not run:
            return
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        e2e.command("view3d", wait=1.5)
        empty = shot("empty3d")
        e2e.place_box(["30", "40", "20"], empty, area, os.path.join(WORK, "fields_box_first.png"))
        time.sleep(1.0)
        e2e.xdotool("mousemove", str(w // 3), str(h // 3))
        time.sleep(0.3)
        first = shot("box_first_placed")
        e2e.place_box(["40", "50", "60"], first, area, os.path.join(WORK, "fields_box_second.png"))
        time.sleep(1.0)
        boxes = e2e.each_solid_vertices(run.dir, "boxes", DUMP) or []
        spans = [span(b) for b in boxes if b]
        check(spans == [[20, 30, 40], [40, 50, 60]], "the second box is 40 x 50 x 60, typed over the first's values: %r"
              % spans)


def main():
    e2e.register_install(e2e.IMAGE)
    offset_and_browser()
    box_twice()
    return e2e.report("typed values replace what the fields showed and a minus goes in")


if __name__ == "__main__":
    sys.exit(main())
