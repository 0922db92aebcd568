#!/usr/bin/env python3
"""Dialogs of quorlin.exe answered with the keyboard alone, as a user types
into them: what is typed goes to the item holding the focus, and Enter
presses the default button.

- "browser": the Program field holds the focus; a new program typed, Enter,
  new arguments typed, Enter, Enter on OK: "browser.con" holds both;
- "catinf" in a drawing without a name asks the name in a value box: the
  name typed and Enter name the drawing (the window title shows it);
- "insdrw": a drawing inserted at a typed base point, Enter in the Keep /
  Move / Discard dialog keeps it: the dialog closes and the inserted
  drawing stays on the screen;
- "penwidth" with pen 1's width opened by a played macro: the width typed
  goes to its field, Enter takes it, Enter on OK and Enter on the pens' OK
  store it ("wpen.con");
- "prnset"'s printer settings opened by a played macro: the dots and the
  paper width typed into the first two fields, each taken by Enter, Tab to
  OK and Enter, Enter in the setup: "system.con" holds both.

    quorlin_dialog_focus_test.py
"""
import contextlib
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
IMAGE = e2e.IMAGE
check = e2e.check


def shot(name):
    return e2e.Shot(os.path.join(WORK, "focus_%s.png" % name))


def browser_dialog():
    d = e2e.fresh(WORK, "focus_browser")
    cfg = os.path.join(d, "cfg")
    os.makedirs(cfg)
    conf = os.path.join(cfg, "browser.con")
    with open(conf, "wb") as f:
        f.write(b"# browser\r\n# 1\r\n# 2\r\n# 3\r\n0\r\noldprog\r\n-old\r\n")
    with e2e.running("focus_browser", prepared=True) as run:
        if not run:
            return
        e2e.command("browser", wait=0.3)
        check(e2e.wait_windows("Web browser", 1), "browser: the settings dialog opens")
        time.sleep(0.8)
        shot("browser_open")
        # The old program is rubbed out and the new one typed.
        e2e.keys("End", *["BackSpace"] * 7)
        e2e.type_text("newprog")
        shot("browser_program")
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("End", *["BackSpace"] * 4)
        e2e.type_text("newarg %1")
        shot("browser_arguments")
        e2e.keys("Return")
        time.sleep(0.5)
        shot("browser_ok")
        e2e.keys("Return")
        check(e2e.wait_windows("Web browser", 0), "browser: Enter on OK closes the dialog")
        check(e2e.wait_for(lambda: "newprog" in e2e.file_text(conf), 10),
              "browser: the typed program is stored: %r" % e2e.file_text(conf))
        lines = e2e.file_text(conf).split("\r\n")
        values = [l for l in lines if l and not l.startswith("#")]
        check(values[:3] == ["0", "newprog", "newarg %1"], "browser.con values: %r" % values)


def name_value_box():
    with e2e.running("focus_name") as run:
        if not run:
            return
        e2e.command("catinf", wait=0.3)
        check(e2e.wait_windows("Quorlin", 2), "catinf: the name is asked in a value box")
        time.sleep(0.8)
        e2e.type_text("named1")
        e2e.keys("Return")
        check(e2e.wait_for(lambda: e2e.window_geometry("NAMED1") or e2e.window_geometry("named1"), 10),
              "catinf: the typed name names the drawing (window title)")
        # The template's file dialog comes next: left with Esc.
        time.sleep(0.8)
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.keys("Escape")
        check(run.prog.poll() is None, "catinf: the program runs on")


def keep_by_enter():
    d = e2e.fresh(WORK, "focus_keep")
    shutil.copy(os.path.join(IMAGE, "lib", "icons", "edit.dwb"), os.path.join(d, "part.dwb"))
    with e2e.running("focus_keep", prepared=True) as run:
        if not run:
            return
        w, h = run.geometry[0], run.geometry[1]
        area = (20, 70, w - 170, h - 80)
        empty = e2e.Shot(os.path.join(WORK, "focus_keep_empty.png"))
        e2e.command("insdrw", wait=0.3)
        check(e2e.wait_windows("Files", 1), "insdrw: the file dialog opens")
        time.sleep(0.8)
        e2e.type_text("part.dwb")
        e2e.keys("Return")
        check(e2e.wait_windows("Files", 0), "insdrw: the file dialog takes the typed name")
        shot("keep_base_point")
        time.sleep(0.8)
        e2e.typed_point(100, 100)
        check(e2e.wait_windows("Quorlin", 2), "insdrw: Keep / Move / Discard is asked")
        time.sleep(0.8)
        shot("keep_asked")
        e2e.keys("Return")
        check(e2e.wait_windows("Quorlin", 1, seconds=10), "insdrw: Enter keeps the inserted drawing")
        e2e.park_pointer()
        kept = e2e.shot_until(os.path.join(WORK, "focus_keep_kept.png"), lambda s: e2e.differs(empty, s, area) > 10)
        check(e2e.differs(empty, kept, area) > 10, "insdrw: the kept drawing is on the screen")


@contextlib.contextmanager
def opened_by_macro(name, records, title, count, what):
    """The program with a configuration of its own, in which a played macro
    opens count windows titled title; the configuration folder, or None."""
    d = e2e.fresh(WORK, name)
    os.makedirs(os.path.join(d, "cfg"))
    with e2e.running(name, prepared=True) as run:
        opened = False
        if run:
            e2e.play(d, name + ".mcr", records)
            opened = e2e.wait_windows(title, count)
            check(opened, what)
            time.sleep(0.8)
        yield os.path.join(d, "cfg") if opened else None


def pen_width_typed():
    # A played macro opens pen 1's width; the user types the rest.
    with opened_by_macro("focus_pen", ["Cmd;+;penwidth", "Menu;+;1", "Panel;+;0;1;1;;"], "Choose", 2,
                         "penwidth: pen 1's width is asked over the pens") as cfg:
        if not cfg:
            return
        wpen = os.path.join(cfg, "wpen.con")
        e2e.keys("End", *["BackSpace"] * 8)
        e2e.type_text("0.5")
        shot("pen_width_typed")
        e2e.keys("Return")                  # the width taken, OK has the focus
        time.sleep(0.5)
        e2e.keys("Return")                  # OK of the width
        check(e2e.wait_windows("Choose", 1), "penwidth: Enter twice closes the width's dialog")
        time.sleep(0.5)
        e2e.keys("Return")                  # OK of the pens
        check(e2e.wait_for(lambda: "\r\n1;0.5\r\n" in e2e.file_text(wpen), 10),
              "penwidth: the typed width is stored for pen 1: %r" % e2e.file_text(wpen))


def matrix_settings_typed():
    # A played macro opens the dot-matrix printer's settings from its setup;
    # the user types the rest.
    with opened_by_macro("focus_matrix", ["Cmd;+;prnset", "Panel;+;0;3;1;;"], "Quorlin", 3,
                         "prnset: the settings open over the setup") as cfg:
        if not cfg:
            return
        system = os.path.join(cfg, "system.con")
        for value in ("1440", "100"):       # the dots, then the paper width
            e2e.keys("End", *["BackSpace"] * 10)
            e2e.type_text(value)
            e2e.keys("Return")              # checked, the focus on the next field
            time.sleep(0.4)
        shot("matrix_typed")
        e2e.keys(*["Tab"] * 4, "Return")    # past the other four fields to OK
        check(e2e.wait_windows("Quorlin", 2), "prnset: OK closes the settings")
        time.sleep(0.5)
        e2e.keys("Return")                  # OK of the setup
        check(e2e.wait_for(lambda: "\r\n1440;100;" in e2e.file_text(system), 10),
              "prnset: the typed dots and paper width are stored: %r" % e2e.file_text(system)[:400])


def main():
    e2e.register_install(IMAGE)
    only = os.environ.get("QUORLIN_FOCUS_ONLY")
    for part in (browser_dialog, name_value_box, keep_by_enter, pen_width_typed, matrix_settings_typed):
        if not only or only in part.__name__:
            part()
    return e2e.report("dialogs take typed text in their focus item and Enter on their default button")


if __name__ == "__main__":
    sys.exit(main())
