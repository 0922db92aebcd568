#!/usr/bin/env python3
"""The modes "system.con" keeps, put to work at start-up in quorlin.exe:
two starts, one with the shipped settings and one whose "system.con" holds
the polar readout (line 9), the cursor step on (line 8) and the back buffer
(line 14).  With the pointer at the same place in the drawing area, the
status panel of the second start reads differently (its readout and its
step letter); the display settings ("display") show the back buffer checked
in the second start only.  Screenshots are kept as quorlin_saved_modes_*.png.

    quorlin_saved_modes_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


def settings_with(d, changes):
    """d/cfg/system.con: the shipped file with value lines replaced
    ({line number: text})."""
    with open(os.path.join(e2e.IMAGE, "lib", "cfg", "system.con"), "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    k = 0
    for i, line in enumerate(lines):
        if not line.strip() or line.startswith("#"):
            continue
        k += 1
        if k in changes:
            lines[i] = changes[k]
    os.makedirs(os.path.join(d, "cfg"), exist_ok=True)
    e2e.write_crlf(os.path.join(d, "cfg", "system.con"), lines)


def shots(name, changes):
    """The status panel and the display dialog of a start with the changes."""
    d = e2e.fresh(WORK, name)
    if changes:
        settings_with(d, changes)
    with e2e.running(name, "NONAME", prepared=True) as run:
        if not run:
            return None, None
        ww, wh, wx, wy = run.geometry
        # The readout follows the pointer while a point is asked.
        e2e.command("line")
        e2e.xdotool("mousemove", str(wx + ww // 3), str(wy + wh // 2))
        time.sleep(0.5)
        e2e.xdotool("mousemove", str(wx + ww // 3 + 40), str(wy + wh // 2 + 30))
        time.sleep(1.0)
        panel = e2e.Shot(os.path.join(WORK, "quorlin_saved_modes_%s_panel.png" % name))
        e2e.keys("Escape")
        e2e.park_pointer()
        e2e.command("display", wait=1.0)
        dialog = e2e.named_shot("quorlin_saved_modes", name + "_dialog")
        e2e.keys("Escape")
        box = e2e.smallest_window("Quorlin")
        return (panel, (wx + ww - 230, wy + 55, wx + ww - 40, wy + 170)), (dialog, box)


def main():
    e2e.register_install(e2e.IMAGE)
    plain = shots("plain", {})
    kept = shots("kept", {8: "0;1;1;5;5", 9: "3;0", 14: "32;0;0.66;3;1"})
    if not plain[0] or not kept[0]:
        check(False, "both starts came up")
        return e2e.report("")
    (a, panel_box), (b, _) = plain[0], kept[0]
    check(e2e.differs(a, b, panel_box) > 20, "the saved readout and step show in the status panel")
    (da, _), (db, _) = plain[1], kept[1]
    area = (0, 0, 700, 500)
    check(e2e.differs(da, db, area) > 5, "the display settings show the saved back buffer")
    return e2e.report("the saved modes are put to work")


if __name__ == "__main__":
    sys.exit(main())
