#!/usr/bin/env python3
"""The prompts and the series of a parameter group's horizontal dimensions
in quorlin.exe.  A rectangle from (100, 100) to (300, 200) with a corner in
its bottom at (200, 100), drawn as one line, is bound.

- The stage's second icon starts a series in which each dimension starts
  at the second point of the one before; its first point prompt offers to
  turn the end search on, and after the switch key (F4) to turn it off;
  F4 again turns it back.
- The first dimension of the series from (100, 100) to (200, 100) is
  placed; at the second point of the next one the step-back key (F12) ends
  the series as Escape would: the stage asks for an icon again.

    quorlin_group_series_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check


def prompt(name, text):
    return e2e.prompt_reads(e2e.named_shot("group_series", name), [text])


def session():
    with e2e.running("group_series") as run:
        if not run:
            return
        empty = e2e.named_shot("group_series", "empty")
        e2e.command("line")
        for x, y in ((100, 100), (200, 100), (300, 100), (300, 200), (100, 200), (100, 100)):
            e2e.typed_point(x, y)
        e2e.keys("Return", "Escape")
        drawn = e2e.named_shot("group_series", "drawn")
        view = e2e.View(e2e.longest_run(empty, drawn), 200)
        view.y0 += 100 * view.s
        e2e.command("bind")
        e2e.click(view, 150, 100)
        e2e.keys("Return")
        check(e2e.waited(lambda: e2e.window_box("Icons")) is not None, "bind: the stage opens its icon panel")

        e2e.dim_icon(1)
        time.sleep(0.5)
        first = "Horizontal dimension: first point (switch: end search %s)"
        check(prompt("search_off", first % "on"), "the first point offers to turn the end search on")
        e2e.keys("F4")
        time.sleep(0.5)
        check(prompt("search_on", first % "off"), "F4: the first point offers to turn the end search off")
        e2e.keys("F4")
        time.sleep(0.5)
        check(prompt("search_off_again", first % "on"), "F4 again: the end search is off")

        e2e.typed_point(100, 100, wait=0.5)
        e2e.typed_point(200, 100, wait=0.5)
        e2e.typed_point(150, 60, wait=0.5)
        e2e.keys("Return")
        time.sleep(0.8)
        check(prompt("next_second", "Horizontal dimension: second point (switch: end search on)"),
              "the series asks for the next dimension's second point")
        e2e.keys("F12")
        time.sleep(0.8)
        check(prompt("stepped_back", "Dimension the figure: choose an icon (Esc cancels)"),
              "F12 at the second point ends the series: the stage asks for an icon")
        e2e.stage_stored("bind")
        e2e.keys("Escape")
        time.sleep(0.5)
        e2e.ran_cleanly(run)
        e2e.quit_by_typing(run.prog)


if __name__ == "__main__":
    sys.exit(e2e.run_test(session, "the end search prompts and the end of a series"))
