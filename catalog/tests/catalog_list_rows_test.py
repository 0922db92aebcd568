#!/usr/bin/env python3
"""The rows of the catalogue manager's list in quorlin.exe show their text
after every sub-menu and question the list offers, at once and without
Esc, as a user drives it with the mouse and the keys: a catalogue of 40
items (more than the 25 rows the list shows) is opened with "catalogue"
and its file dialog; then Delete on a heading answered No (its subtree was
marked) and on a drawing answered Yes, Back, the services menu left by a
step back (the right button) and by its Back row, a part written as a
catalogue (the file dialog over the marked subtree) and as text (its name
asked over the marked siblings), the values of an item shown and closed
with Enter, a move whose first pick marks the item and whose menu is left
by a step back, the levels' first pick and Back, the sort dialog left by a
step back, a change whose menu is left by a step back, the values' table
left by a step back, a text export through the file dialog, and on the
list's second page Delete answered No (clicked, then by Enter: No is the
question's default, and the rows stay as they were) and Yes; the question
whether to save the changes is left by Esc (the manager stays open), then
answered No.  After each return every visible row of
the list is read off the screen: each shows pixels of its text, and where
the action left the catalogue as it was, every row shows what it showed
before (the marks are gone again).
Screenshots are kept as catalog_list_rows_*.png.

    catalog_list_rows_test.py
"""
import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
MAGIC = 100146
ROWS = 25          # the rows the list shows on a drawing area 1080 pixels wide or wider
check = e2e.check
shot = e2e.shots("catalog_list_rows")


def item(level, name):
    body = name.encode("latin-1") + b"\0" + struct.pack("<i", 0)
    return struct.pack("<3i", 12 + len(body), level, 0) + body


def catalogue():
    """Four headings, each with nine drawings under it, two of them with a
    drawing of their own under them: 40 items."""
    items = []
    for g, group in enumerate(("Pumps", "Valves", "Gears", "Shafts")):
        items.append(item(0, "*" + group))
        for k in range(9):
            items.append(item(1, "D-%d%02d" % (g + 1, k)))
            if k in (2, 6):
                items.append(item(2, "D-%d%02dA" % (g + 1, k)))
    items = items[:40]
    return struct.pack("<ii", MAGIC, len(items)) + b"".join(items)


def face_of(pic, box):
    """The colour most pixels of a window box (width, height, x, y) show."""
    from collections import Counter
    w, h, x, y = box
    return Counter(pic.px(px, py) for py in range(y, y + h, 5) for px in range(x, x + w, 5)).most_common(1)[0][0]


def runs(pic, y, x0, x1, face, least=20):
    """(first, last) of each run of at least least pixels along the row y
    that are not the face colour."""
    out, start = [], None
    for x in range(x0, x1 + 1):
        on = x < x1 and pic.px(x, y) != face
        if on and start is None:
            start = x
        elif not on and start is not None:
            if x - start >= least:
                out.append((start, x - 1))
            start = None
    return out


def buttons_in(pic, box, face, y0=None):
    """The centres of the push buttons of a window box (width, height, x,
    y) below y0, a row of buttons from the top: in each band between the
    lines across the window, the row with the most runs of the buttons'
    top edges."""
    w, h, x, y = box
    y0 = y + 25 if y0 is None else y0
    across = [cy for cy in range(y0, y + h - 2) if runs(pic, cy, x + 2, x + w - 2, face, least=w * 3 // 4)]
    bands, last = [], y0
    for cy in across + [y + h - 2]:
        if cy - last > 12:
            bands.append((last + 1, cy - 1))
        last = cy
    rows = []
    for b0, b1 in bands:
        best = max(((len(runs(pic, cy, x + 2, x + w - 2, face)), cy) for cy in range(b0, b1 + 1)), default=(0, 0))
        if best[0] == 0:
            continue
        found = runs(pic, best[1], x + 2, x + w - 2, face)
        if all(b - a < w // 2 for a, b in found):
            rows.append([((a + b) // 2, (b0 + b1) // 2) for a, b in found])
    return rows


class Manager:
    """The manager's window on the screen: its list's rows and its buttons."""

    NAMES = [["Delete", "Move", "Add", "Change", "Levels", "Tools"],
             ["Open", "Show values", "Edit values", "Sort", "Filter"],
             ["List settings", "Other", "Services", "Save", "Back", "Close"]]

    def __init__(self, box, pic):
        self.box = box
        self.face = face_of(pic, box)
        self.frame = self.list_frame(pic)
        self.buttons = {}
        if self.frame:
            rows = buttons_in(pic, box, self.face, self.frame[3] + 2)
            for names, row in zip(self.NAMES, [r for r in rows if len(r) >= 5]):
                if len(names) == len(row):
                    self.buttons.update(zip(names, row))

    def list_frame(self, pic):
        """(x0, y0, x1, y1) of the list's sunken frame: the longest run of
        one colour that is not the face down a column of the window's left
        third (shorter than the window's own edges), the frame's left edge,
        and its top edge along to the right."""
        w, h, x, y = self.box
        best = None
        for cx in range(x + 8, x + w // 3):   # inside the window's own edges
            run, start, prev = 0, y, None
            for cy in range(y + 25, y + h):
                p = pic.px(cx, cy)
                if p != self.face and p == prev:
                    run += 1
                else:
                    run, start = 1, cy
                prev = p
                if p != self.face and run < h - 100 and (best is None or run > best[0]):
                    best = (run, cx, start, cy)
        if not best or best[0] < ROWS * 10:
            return None
        _, x0, y0, y1 = best
        edge = pic.px(x0, y0)
        x1 = x0
        while x1 + 1 < x + w and pic.px(x1 + 1, y0) == edge:
            x1 += 1
        return x0, y0, x1, y1

    def row_boxes(self):
        """The inside of each row, without the selection frame's lines."""
        x0, y0, x1, y1 = self.frame
        h = (y1 - y0 + 1 - 8) / float(ROWS)
        return [(x0 + 8, int(y0 + 3 + j * h) + 4, x1 - 8, int(y0 + 3 + (j + 1) * h) - 4) for j in range(ROWS)]

    def blank_rows(self, pic):
        """The rows (from 0) that show nothing but the face colour."""
        return [j for j, (a, b, c, d) in enumerate(self.row_boxes())
                if not any(pic.px(px, py) != self.face for py in range(b, d + 1) for px in range(a, c + 1))]

    def changed_rows(self, a, b):
        """The rows whose insides differ between two pictures."""
        return [j for j, (x0, y0, x1, y1) in enumerate(self.row_boxes())
                if any(a.px(px, py) != b.px(px, py) for py in range(y0, y1 + 1) for px in range(x0, x1 + 1))]

    def click_row(self, j):
        a, b, c, d = self.row_boxes()[j]
        e2e.click_at(a + 30, (b + d) // 2, wait=0.5)

    def click(self, name):
        e2e.click_at(*self.buttons[name], wait=0.5)

    def page_down(self):
        """A click on the scroll bar's track just above its down arrow."""
        x0, y0, x1, y1 = self.frame
        e2e.click_at(x1 + 11, y1 - 20, wait=0.5)


def main():
    e2e.register_install(IMAGE)
    with e2e.running("catalogue_list_rows") as run:
        if not run:
            return e2e.report("")
        d = run.dir
        data = catalogue()
        with open(os.path.join(d, "rows.arc"), "wb") as f:
            f.write(data)
        names_before = e2e.catalogue_names(os.path.join(d, "rows.arc"))
        e2e.command("catalogue")
        files = e2e.message(2842)
        check(e2e.wait_shown(files, 20), "catalogue: the file dialog opens: %r" % e2e.window_titles())
        e2e.painted(files, 2.0)
        e2e.type_text("rows.arc")   # the file dialog opens in the working directory
        e2e.keys("Return")
        title = e2e.message(2994)
        check(e2e.wait_shown(title, 20), "the manager opens: %r" % e2e.window_titles())
        e2e.painted(title, 5.0)
        box = e2e.window_box(title)
        opened = shot("opened")
        m = Manager(box, opened) if box else None
        if not m or not m.frame or len(m.buttons) != 17:
            check(False, "the manager's list and its 17 buttons are found: %r %r" % (box, m and m.buttons))
            return e2e.report("")
        question, choose = e2e.message(3542), e2e.message(2841)

        def rows_shown(name):
            """Every row of the list shows its text, waited for."""
            s = e2e.shot_until(os.path.join(e2e.WORK, "catalog_list_rows_%s.png" % name),
                               lambda s: not m.blank_rows(s), 8)
            check(not m.blank_rows(s), "%s: every row shows its text, blank: %r" % (name, m.blank_rows(s)))
            return s

        def as_before(before, after, name):
            """The marks are gone again: every row shows what it showed
            before the action."""
            if before and after:
                changed = m.changed_rows(before, after)
                check(not changed, "%s: the rows show what they showed before, changed: %r" % (name, changed))

        def comes(title, what):
            check(e2e.wait_shown(title, 15), "%s: %r comes: %r" % (what, title, e2e.window_titles()))
            e2e.painted(title, 3.0)
            return e2e.window_box(title)

        def answer(what, button):
            """The question's button (0 Yes, 1 No) clicked."""
            q = comes(question, what)
            if q:
                pic = e2e.named_shot("catalog_list_rows", what.replace(" ", "_") + "_question")
                rows = buttons_in(pic, q, face_of(pic, q))
                check(rows and len(rows[-1]) == 4, "%s: the question's four buttons: %r" % (what, rows))
                if rows and len(rows[-1]) == 4:
                    e2e.click_at(*rows[-1][button], wait=0.3)
            check(e2e.gone(question, 10), "%s: the question is answered" % what)

        def new_window(before, what):
            """The title of the window that comes besides those of before."""
            got = e2e.waited(lambda: [t for t in e2e.window_titles() if t not in before], 15)
            check(got, "%s: its window comes: %r" % (what, e2e.window_titles()))
            if got:
                e2e.painted(got[0], 3.0)
            return got[0] if got else None

        def step_back(title, what):
            """The right button (a step back) on the window of the title."""
            b = e2e.window_box(title)
            if b:
                e2e.xdotool("mousemove", str(b[2] + b[0] // 2), str(b[3] + b[1] // 2))
                time.sleep(0.3)
                e2e.xdotool("click", "3")
            check(e2e.gone(title, 10), "%s: the step back closes %r" % (what, title))

        last = rows_shown("opened")
        # Delete: the marked subtree kept when No is answered, deleted on Yes.
        m.click("Delete")
        m.click_row(12)
        answer("delete no", 1)
        as_before(last, rows_shown("delete_no"), "delete no")
        m.click_row(3)
        answer("delete yes", 0)
        rows_shown("delete_yes")
        m.click("Back")
        last = rows_shown("back")

        # Services left by a step back, and by its Back row.
        m.click("Services")
        comes(choose, "services")
        step_back(choose, "services")
        as_before(last, rows_shown("services_step_back"), "services step back")
        m.click("Services")
        p = comes(choose, "services")
        if p:
            e2e.click_at(p[2] + 40, p[3] + p[1] - 44, wait=0.3)   # Back, above Break at the bottom
        check(e2e.gone(choose, 10), "the Back row leaves the services menu")
        as_before(last, rows_shown("services_back_row"), "services back row")

        # A part written as a catalogue: the file dialog over the marked subtree.
        m.click("Services")
        comes(choose, "services")
        e2e.keys("1")
        check(e2e.gone(choose, 10), "write part: chosen by its number")
        m.click_row(10)   # *Valves, two rows up after the delete
        comes(files, "write part")
        e2e.type_text("part.arc")
        e2e.keys("Return")
        check(e2e.gone(files, 10), "write part: the name is taken")
        as_before(last, rows_shown("write_part"), "write part")
        check(e2e.wait_for(lambda: os.path.exists(os.path.join(d, "part.arc")), 10), "write part: part.arc is written")
        if os.path.exists(os.path.join(d, "part.arc")):
            got = e2e.waited(lambda: e2e.catalogue_names(os.path.join(d, "part.arc")), 5)
            check(got and got[0] == "*Valves" and len(got) == 12, "part.arc holds the Valves subtree: %r" % got)

        # A part written as text: the name asked over the marked siblings.
        m.click("Services")
        comes(choose, "services")
        before = e2e.window_titles()
        e2e.keys("4")
        check(e2e.gone(choose, 10), "text of a part: chosen by its number")
        m.click_row(1)
        new_window(before, "text of a part")
        e2e.type_text("part.txt")
        e2e.keys("Return")
        check(e2e.wait_for(lambda: os.path.exists(os.path.join(d, "part.txt")), 10), "text of a part: part.txt is written")
        as_before(last, rows_shown("text_part"), "text of a part")

        # The values of an item, shown in a box of their own.
        m.click("Show values")
        before = e2e.window_titles()
        m.click_row(2)
        values = new_window(before, "show values")
        e2e.keys("Return")
        check(values and e2e.gone(values, 10), "show values: Enter closes the values")
        as_before(last, rows_shown("show_values"), "show values")

        # A move: the first pick marks the item alone, the menu of the second
        # is left by a step back.
        m.click("Move")
        m.click_row(5)
        rows_shown("move_first_pick")
        m.click_row(0)
        comes(choose, "move")
        step_back(choose, "move")
        as_before(last, rows_shown("move_menu_back"), "move menu back")

        # The levels' first pick, then Back.
        m.click("Levels")
        m.click_row(4)
        rows_shown("levels_first_pick")
        m.click("Back")
        as_before(last, rows_shown("levels_back"), "levels back")

        # The sort dialog left by a step back.
        before = e2e.window_titles()
        m.click("Sort")
        sort = new_window(before, "sort")
        if sort:
            step_back(sort, "sort")
        as_before(last, rows_shown("sort_back"), "sort back")

        # A change whose menu is left by a step back, then Back.
        m.click("Change")
        m.click_row(6)
        comes(choose, "change")
        step_back(choose, "change")
        as_before(last, rows_shown("change_menu_back"), "change menu back")
        m.click("Back")
        rows_shown("change_back")

        # The values edited in their table, left by a step back: the item
        # is put back as it was edited.
        m.click("Edit values")
        before = e2e.window_titles()
        m.click_row(7)
        table = new_window(before, "edit values")
        if table:
            step_back(table, "edit values")
        rows_shown("edit_values")
        m.click("Back")
        last = rows_shown("edit_values_back")

        # Exported as text through the services menu and the file dialog.
        m.click("Services")
        comes(choose, "export")
        e2e.keys("7")
        check(e2e.gone(choose, 10), "export: chosen by its number")
        comes(files, "export")
        e2e.type_text("rows.csv")
        e2e.keys("Return")
        check(e2e.gone(files, 10), "export: the name is taken")
        exported = os.path.join(d, "rows.csv")
        check(e2e.wait_for(lambda: os.path.exists(exported), 10), "export: rows.csv is written")
        # What the export reports (the values it found missing) is closed with Enter.
        extra = e2e.waited(lambda: [t for t in e2e.window_titles() if t not in before and t != files], 5)
        if extra:
            e2e.painted(extra[0], 3.0)
            e2e.keys("Return")
            check(e2e.gone(extra[0], 10), "export: Enter closes %r" % extra[0])
        as_before(last, rows_shown("export"), "export")

        # The list's second page: a delete answered No there.
        first_page = e2e.Shot(os.path.join(e2e.WORK, "catalog_list_rows_first_page.png"))
        m.page_down()
        second = rows_shown("second_page")
        check(e2e.differs(first_page, second, m.row_boxes()[0]) > 0, "the list shows its second page")
        m.click("Delete")
        m.click_row(9)   # *Gears with its subtree
        answer("second page delete no", 1)
        kept = rows_shown("second_page_delete_no")
        as_before(second, kept, "second page delete no")
        m.click_row(20)
        comes(question, "second page delete enter")
        e2e.keys("Return")   # the question's default: No
        check(e2e.gone(question, 10), "second page delete enter: Enter answers the question")
        as_before(kept, rows_shown("second_page_delete_enter"), "second page delete enter")
        m.click_row(20)
        answer("second page delete yes", 0)
        last = rows_shown("second_page_delete_yes")
        if kept and last:
            check(m.changed_rows(kept, last), "second page delete yes: the row is deleted")

        # The question whether to save the changes: Esc keeps the manager open.
        m.click("Close")
        comes(question, "close")
        e2e.keys("Escape")
        check(e2e.gone(question, 10), "close: Esc answers the save question")
        as_before(last, rows_shown("close_question_esc"), "close question esc")
        check(e2e.shown(title), "close: Esc keeps the manager open")

        # Closed: the changed catalogue is not saved.
        m.click("Close")
        answer("close", 1)
        check(e2e.gone(title, 10), "the manager closes")
        check(e2e.catalogue_names(os.path.join(d, "rows.arc")) == names_before, "rows.arc keeps what it held")
        check(run.prog.poll() is None, "the program runs on")
    return e2e.report("the catalogue list's rows show their text after every sub-menu and question")


if __name__ == "__main__":
    sys.exit(main())
