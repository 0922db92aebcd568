#!/usr/bin/env python3
"""The beam data typed with Enter between the fields, in quorlin.exe on the
test's own display: "beam", Enter on Data, then 1000, Enter, Enter, Enter,
150 and Enter four times more: Enter passes on from field to field (the
length, E and Poisson's ratio taken, 150 typed into the stress limit, not
after the length), the last field's Enter goes to OK and the next presses
it: the data dialog closes with every field taken and the beam's scheme is
drawn.  Data opened again shows the values stored: the length 1000 and
the stress limit 150, read from the fields' pixels.  (Were the focus to stay in the length field, it would read
"1000150" and the stress limit would stay empty: the dialog would not
close.)  Screenshots are kept.

    quorlin_beam_enter_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check


shot = e2e.shots("beam_enter")


def beam_enter():
    with e2e.running("beam_enter") as run:
        if not run:
            return
        prog, d = run.prog, run.dir
        e2e.command("beam", wait=0.8)
        check(e2e.wait_shown("Beam calculation", 30), "beam: its dialog opens")
        time.sleep(0.5)
        before = shot("opened")
        box = e2e.window_box("Beam calculation")
        box = (box[2], box[3], box[2] + box[0], box[3] + box[1]) if box else (0, 0, before.w, before.h)
        e2e.keys("Return")   # Data, which has the focus
        check(e2e.wait_shown("Beam data", 30), "beam: Enter on Data opens the data dialog")
        time.sleep(0.5)
        e2e.type_text("1000")
        e2e.keys("Return", "Return", "Return")
        e2e.type_text("150")
        shot("typed")
        # Stress limit, element count, piece threshold, piece length, OK.
        for _ in range(5):
            e2e.keys("Return")
            time.sleep(0.3)
        closed = e2e.gone("Beam data", 10)
        check(closed, "beam data: Enter passes from field to field and the last Enter presses OK")
        taken = shot("taken")
        check(e2e.differs(before, taken, box) > 100, "beam: the scheme of the beam is drawn")
        if closed:
            # Data again (the focus has passed on to Sections): the fields
            # show what the dialog stored, read once the focus has passed
            # on from them to the element count.
            e2e.keys("shift+Tab", "Return")
            check(e2e.wait_shown("Beam data", 30), "beam: Data opens the data dialog again")
            time.sleep(0.5)
            for _ in range(4):
                e2e.keys("Return")
                time.sleep(0.3)
            stored = shot("stored")
            data = e2e.window_box("Beam data")
            fields = e2e.field_boxes(stored, (data[2], data[3], data[2] + data[0], data[3] + data[1])) if data else []
            check(len(fields) == 7, "beam data: its seven fields are found: %r" % fields)
            if len(fields) == 7:
                check(e2e.field_reads(stored, fields[0], "1000.000"), "beam data: the length stored is 1000")
                check(e2e.field_reads(stored, fields[3], "150.000"), "beam data: the stress limit stored is 150")
            for _ in range(4):
                e2e.keys("Return")
                time.sleep(0.3)
            check(e2e.gone("Beam data", 10), "beam data: the values taken again, OK closes it")
        if not closed:
            e2e.keys("Escape")
            time.sleep(0.5)
        e2e.keys("Escape")   # the beam dialog; its question is answered yes
        time.sleep(0.8)
        e2e.keys("Return")
        check(e2e.gone("Beam calculation", 20), "beam: Esc ends the calculation")
        check(prog.poll() is None, "the program runs on")
        e2e.quit_by_typing(prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(beam_enter, "Enter passes on from field to field in the beam data"))
