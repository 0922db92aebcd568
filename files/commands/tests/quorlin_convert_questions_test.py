#!/usr/bin/env python3
"""The questions and buttons of the batch conversion dialog (command 254) in
quorlin.exe end to end, with the stand-in readers on the search path.

By a played macro: three DXF files into a folder that holds two of their
outputs, the first existing one skipped ("skip" of the overwrite question)
and the next one asked about again and overwritten; a read-only output
stepped back from (nothing runs, the dialog stays) and then converted all
the same ("go on"); the drive button choosing the drive of the working
folder, whose DXF file is then converted; the target chosen in the folder
chooser.  Typed by the user while a conversion runs: Esc asks whether to
stop, "yes" goes on with the next file, "no" stops the run with the dialog
left open, its status line blank again.  The reader's command lines and
the files are read back; screenshots kept.

    quorlin_convert_questions_test.py
"""
import os
import stat
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
import quorlin_e2e as e2e  # noqa: E402
from drawing_files import drawing  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
STUBS = os.path.join(os.environ["QUORLIN_BINARY_DIR"], "files", "commands", "tests", "bin")
STAND_INS = {name: os.path.join(STUBS, name) for name in ("dxfin.exe", "igesin.exe")}
check = e2e.check

# Answerable items of the dialog, counted in its order.
DRIVE, DIR_FIELD, TARGET_FIELD, PATTERN_FIELD = 8, 9, 10, 11
CHOOSE_TARGET, CONVERT, BACK = 15, 17, 19
# Tab from no focus: the drive button, the three fields, options, choose
# target, target from source, convert.
CONVERT_TABS = 8
# Files the stand-in reader takes two seconds for.
SLOW_FILES = 6
# The overwrite question with several files: overwrite, all, skip, back,
# cancel; the read-only question: go on, back, cancel.
OVERWRITE, SKIP = 1, 3
GO_ON, STEP_BACK = 1, 2


def convert(source=None, target=None, pattern="*.dxf"):
    """The convert button with the fields typed first (None: as shown)."""
    fields = [(DIR_FIELD, source), (TARGET_FIELD, target), (PATTERN_FIELD, pattern)]
    parts = [">Text;%d;%s" % (item, text) for item, text in fields if text is not None]
    return ["Panel;+;%d;%d;1;" % (len(parts), CONVERT)] + parts


def answer(item):
    return "Panel;+;0;%d;1;" % item


def runs(d):
    path = os.path.join(d, "dxfin_runs.txt")
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        return [[w.lower() for w in line.split("|")[1:]] for line in f.read().decode("latin-1").splitlines()]


def content(*parts):
    try:
        with open(os.path.join(*parts), "rb") as f:
            return f.read()
    except OSError:
        return None


def closed_and_saved(d, name):
    """The dialog left by its Back button and the drawing saved as name: the
    macro has played to its end."""
    return [answer(BACK), "CmdN;+;118", "File;+;" + e2e.win_path(d, name)]


def played(d, name, seconds=90):
    ok = e2e.wait_for(lambda: os.path.exists(os.path.join(d, name)), seconds)
    check(ok, "the macro played to its end (%s saved): %s" % (name, e2e.error_log(d)))
    time.sleep(0.5)
    return ok


shot = e2e.shots("convert_questions")


def questions_by_macro(d, w, drawing_bytes):
    e2e.play(d, "questions.mcr",
             ["CmdN;+;254"]
             + convert(w("skip"), w("skipout")) + [answer(SKIP), answer(OVERWRITE)]
             + convert(w("ro"), w("roout")) + [answer(STEP_BACK)]
             + convert(w("ro"), w("roout")) + [answer(GO_ON)]
             + [answer(DRIVE), "Panel;+;0;1;0;Z:"] + convert(None, w("driveout"))
             + closed_and_saved(d, "done1.dwb"))
    if not played(d, "done1.dwb"):
        return
    r = runs(d)
    skip_runs = [x for x in r if "\\skipout\\" in x[1]]
    check([x[1].rsplit("\\", 1)[1] for x in skip_runs] == ["a2.dwb", "a3.dwb"],
          "skip: a1 (existing) is not converted, a2 is asked about again and overwritten, a3 is new: %r" % skip_runs)
    check(content(d, "skipout", "a1.dwb") == b"OLD1", "the skipped output keeps its old bytes")
    check(content(d, "skipout", "a2.dwb") == drawing_bytes and content(d, "skipout", "a3.dwb") == drawing_bytes,
          "a2 and a3 are the reader's drawings")
    ro_runs = [x for x in r if "\\roout\\" in x[1]]
    check(len(ro_runs) == 1 and ro_runs[0][1].endswith("\\roout\\r.dwb"),
          "read-only output: back runs nothing, go on runs the reader once on it: %r" % ro_runs)
    drive_runs = [x for x in r if "\\driveout\\" in x[1]]
    here = e2e.win_path(d, "here.dxf").lower()
    check(len(drive_runs) == 1 and drive_runs[0][-1] == here,
          "the drive button took the working folder of drive Z: as the source: %r (want %s)" % (drive_runs, here))
    check(content(d, "driveout", "here.dwb") == drawing_bytes, "here.dxf became driveout\\here.dwb")


# The folder chooser: its folder field and OK.
CHOOSER_FOLDER, CHOOSER_OK = 2, 5


def target_chosen(d, w, drawing_bytes):
    """The choose-target button opens the folder chooser at the target shown;
    a folder typed into its folder field and OK make it the target."""
    e2e.play(d, "choose.mcr",
             ["CmdN;+;254", "Panel;+;1;%d;1;" % CHOOSE_TARGET, ">Text;%d;%s" % (TARGET_FIELD, w("elsewhere")),
              "Panel;+;0;%d;0;%s" % (CHOOSER_FOLDER, w("chosen")), answer(CHOOSER_OK)]
             + convert(w("src2"), None) + closed_and_saved(d, "done2.dwb"))
    if not played(d, "done2.dwb"):
        shot("chooser")
        return
    chosen = [x for x in runs(d) if "\\src2\\" in x[-1]]
    check(len(chosen) == 1 and "\\chosen\\c.dwb" in chosen[0][1],
          "the run writes into the chosen folder: %r" % chosen)
    check(content(d, "chosen", "c.dwb") == drawing_bytes, "c.dxf became chosen\\c.dwb")
    check(not os.path.exists(os.path.join(d, "elsewhere", "c.dwb")), "nothing went to the folder typed before")


def esc_during_run(d, w, drawing_bytes):
    """Esc while the reader converts a file asks, once that file is done,
    whether to stop: "yes" goes on with the next one, "no" stops the run and
    the dialog stays open until Esc.  The user starts the run: during a
    played macro Esc ends the playback instead."""
    count = lambda: len([x for x in runs(d) if "\\slowout\\" in x[1]])  # noqa: E731
    e2e.play(d, "slow.mcr", ["CmdN;+;254", "Panel;+;1;%d;0;%s" % (DIR_FIELD, w("slow")),
                             ">Text;%d;%s" % (TARGET_FIELD, w("slowout"))])
    if not e2e.wait_shown("Files", seconds=30):
        check(False, "the macro opens the conversion dialog: %r" % e2e.window_titles())
        return
    time.sleep(1.0)
    e2e.keys(*["Tab"] * CONVERT_TABS)
    time.sleep(0.5)
    ready = shot("ready")
    e2e.keys("Return")
    if not e2e.wait_for(lambda: count() == 1, 30):
        shot("slow_not_started")
        check(False, "Tab to the convert button and Enter start the run: %s" % e2e.error_log(d))
        return
    time.sleep(0.3)
    running = shot("running")
    asked_at = []
    for answer_keys, what in ((["Return"], "yes, the default"), (["Tab", "Return"], "no")):
        e2e.keys("Escape")
        asked = e2e.wait_shown("Question", seconds=20)
        check(asked, "Esc during the run asks whether to stop (%s): %r" % (what, e2e.window_titles()))
        if not asked:
            shot("not_asked")
            return
        asked_at.append(count())   # the file of the Esc is done, the next waits
        time.sleep(0.6)
        shot("stop_question_%d" % len(asked_at))
        e2e.keys(*answer_keys)
        check(e2e.gone("Question"), "%s closes the question" % what)
        if len(asked_at) == 1:
            check(e2e.wait_for(lambda: count() > asked_at[0], 20), "%s: the next file is converted" % what)
            # With no window manager on the display the keyboard stays with
            # the closed question; it goes back to the dialog as a window
            # manager would give it.
            e2e.xdotool("search", "--name", "^Files$", "windowfocus", "%1")
    time.sleep(5)                               # more than two files' time
    n = asked_at[-1]
    check(count() == n and n < SLOW_FILES, "no: the run stops before the next file (%d runs, %d before)" % (count(), n))
    check(e2e.shown("Files"), "no: the conversion dialog stays open: %r" % e2e.window_titles())
    stopped = shot("stopped")
    # The status line, where the running shows which file it converts, is
    # blank again once the run has stopped.
    box = e2e.window_box("Files")
    if box:
        w_, h_, x_, y_ = box
        line = [(x, y) for y in range(y_, y_ + h_) for x in range(x_, x_ + w_)
                if running.px(x, y) != ready.px(x, y)]
        left = [p for p in line if stopped.px(*p) != ready.px(*p)]
        check(line and not left, "the stopped run leaves the status line blank (%d of its %d pixels differ)"
              % (len(left), len(line)))
    made = [i for i in range(1, SLOW_FILES + 1) if os.path.exists(os.path.join(d, "slowout", "s%d.dwb" % i))]
    check(len(made) == n, "the files converted before the stop have their drawings, no other: %r" % made)
    e2e.keys("Escape")
    check(e2e.gone("Files"), "Esc closes the conversion dialog")


def main():
    # The stand-ins take the place of the installation's readers.
    e2e.register_install(e2e.image_with(IMAGE, STAND_INS, os.path.join(WORK, "image")))
    d = e2e.fresh(WORK, "convert_questions")
    w = lambda *names: e2e.win_path(d, os.path.join(*names))  # noqa: E731
    for sub in ("skip", "skipout", "ro", "roout", "driveout", "src2", "chosen", "elsewhere", "slow", "slowout"):
        os.makedirs(os.path.join(d, sub))
    drawing(os.path.join(d, "template.dwb"), [(0.0, 0.0, 100.0, 50.0)])
    drawing_bytes = content(d, "template.dwb")
    files = {("skip", "a1.dxf"): b"WRITE", ("skip", "a2.dxf"): b"WRITE", ("skip", "a3.dxf"): b"WRITE",
             ("ro", "r.dxf"): b"WRITE", ("here.dxf",): b"WRITE", ("src2", "c.dxf"): b"WRITE"}
    files.update({("slow", "s%d.dxf" % i): b"SLOW" for i in range(1, SLOW_FILES + 1)})
    for parts, head in files.items():
        with open(os.path.join(d, *parts), "wb") as f:
            f.write(head + drawing_bytes)
    for name, data in (("a1.dwb", b"OLD1"), ("a2.dwb", b"OLD2")):
        with open(os.path.join(d, "skipout", name), "wb") as f:
            f.write(data)
    kept = os.path.join(d, "roout", "r.dwb")
    with open(kept, "wb") as f:
        f.write(b"KEPT")
    os.chmod(kept, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
    with e2e.running("convert_questions", prepared=True) as run:
        if run:
            questions_by_macro(d, w, drawing_bytes)
            esc_during_run(d, w, drawing_bytes)
            # Last: the keyboard does not come back to the main window by
            # itself after the chooser a macro opened and closed.
            target_chosen(d, w, drawing_bytes)
            check(run.prog.poll() is None, "the program runs on")
    os.chmod(kept, stat.S_IRUSR | stat.S_IWUSR)
    return e2e.report("convert: skip, read-only, drive, chosen target and Esc during a run")


if __name__ == "__main__":
    sys.exit(main())
