#!/usr/bin/env python3
"""Symbols of a workshop drawing in quorlin.exe, typed by a user, and their
DXF export.  On a line from (100, 100) to (320, 100): a roughness sign
("roughness", its dialog, tall enough for its value list above the field and
the buttons, taken with Enter, the line clicked, the position
clicked, Enter storing the sign shown), and a second one that follows the
pointer above the line until Enter stores the sign shown; a tolerance frame ("tolerance", the
tolerance 0.05 given in its dialog, the arrow tip and one leader point typed
with K, Enter on the empty line for the frame, its position typed (the side
it stands on), Enter placing it); a welding symbol (its dialog accepted, arrow tip and knee
typed, Enter on the empty line placing it).  The drawing saved as DXF is
read back with ezdxf: no DIMENSION at all (a symbol goes out as the lines,
arcs and texts it is drawn of), the roughness value by its sign, the frame's
tolerance on the end of the typed leader, the welding
symbol's reference line from the typed knee.  LibreCAD draws the file
(librecad dxf2pdf, pdftoppm): the sign and the frame where they stand,
nothing at the origin.  The rendering is kept as symbols_dxf_librecad.png.

    quorlin_symbols_dxf_test.py
"""
import math
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
TITLE = "Quorlin"
check = e2e.check

# The tolerance dialog's items, in the order they are made.
TOL_TOLERANCE, TOL_OK = 3, 18
WELD_OK = 20
ROUGH_AT, ROUGH_FOLLOWED = (180, 100), (210, 100)
TIP, LEADER, FRAME = (250, 100), (250, 125), (280, 125)
WELD_TIP, KNEE = (130, 100), (140, 130)
# The rendering: at half size on LibreCAD's page (A4 upright), so that the
# drawing fits; the drawing's origin at the page's lower left corner.
DPI, SCALE = 100, 0.5


def panel(item, texts=()):
    """A dialog answer of a macro: the fields' texts (by item), then the item
    fired."""
    return ["Panel;+;%d;%d;1;" % (len(texts), item)] + [">Text;%d;%s" % (n, t) for n, t in texts]


def typed_on(x, y, wait=0.4):
    """A further point while the K input is on: its coordinates alone."""
    e2e.type_text("%g,%g" % (x, y))
    e2e.keys("Return")
    time.sleep(wait)


def dialog_answered(run, name, records):
    """A command started and its dialog answered by a played macro; the
    points are typed after it.  Whether the dialog came and went."""
    before = e2e.windows_titled(TITLE)
    e2e.play(run.dir, name + ".mcr", records)
    came = e2e.wait_windows(TITLE, before + 1, 20) or e2e.windows_titled(TITLE) == before
    gone = e2e.wait_windows(TITLE, before, 20)
    time.sleep(0.5)
    return came and gone


def session(run):
    empty, view = e2e.first_line_view("symbols_dxf")
    # Roughness: the line clicked, the position clicked, Enter stores.
    before = e2e.windows_titled(TITLE)
    e2e.command("roughness")
    check(e2e.wait_windows(TITLE, before + 1), "roughness: its dialog opens")
    time.sleep(0.5)
    # The value list's six rows stand in a row of their own, above the
    # field and the buttons (they ran into them in a dialog 168 high).
    box = e2e.smallest_window(TITLE)
    check(box and box[1] > 300, "roughness: the dialog holds its list above the field and buttons: %r" % (box,))
    e2e.keys("Return")
    check(e2e.wait_windows(TITLE, before), "roughness: Enter takes the dialog")
    time.sleep(0.8)
    e2e.click(view, *ROUGH_AT)
    e2e.click(view, ROUGH_AT[0], ROUGH_AT[1] + 12)
    e2e.keys("Return")
    time.sleep(0.5)
    # A second sign: the line clicked, the sign following the pointer above
    # it, Enter storing the sign shown.
    e2e.click(view, *ROUGH_FOLLOWED)
    e2e.pointer_to(view, ROUGH_FOLLOWED[0], ROUGH_FOLLOWED[1] + 12)
    e2e.xdotool("mousemove_relative", "--", "1", "0")
    time.sleep(0.5)
    e2e.Shot(os.path.join(WORK, "symbols_dxf_following.png"))
    e2e.keys("Return")
    time.sleep(0.5)
    e2e.keys("Escape")
    time.sleep(0.5)
    # Tolerance frame: every point typed; Enter on the empty line after the
    # leader point asks the frame position, Enter after it places the frame.
    check(dialog_answered(run, "tol", ["CmdN;+;418"] + panel(TOL_OK, ((TOL_TOLERANCE, "0.05"),))),
          "tolerance: its dialog is answered")
    e2e.typed_point(*TIP, wait=0.4)
    typed_on(*LEADER)
    e2e.keys("Return")
    time.sleep(0.5)
    typed_on(*FRAME)
    e2e.keys("Return")
    time.sleep(0.8)
    e2e.keys("Escape")
    time.sleep(0.5)
    # Welding symbol: arrow tip and knee typed, Enter on the empty line.
    check(dialog_answered(run, "weld", ["CmdN;+;417"] + panel(WELD_OK)), "weld: its dialog is answered")
    e2e.typed_point(*WELD_TIP, wait=0.4)
    typed_on(*KNEE)
    e2e.keys("Return")
    time.sleep(0.8)
    e2e.keys("Escape")
    time.sleep(0.5)
    e2e.park_pointer()
    e2e.Shot(os.path.join(WORK, "symbols_dxf_drawn.png"))
    dxf = os.path.join(run.dir, "symbols.dxf")
    e2e.play(run.dir, "dxf.mcr", ["CmdN;+;118", "File;+;" + e2e.win_path(run.dir, "symbols.dxf")])
    check(e2e.wait_for(lambda: os.path.exists(dxf), 20), "the drawing is saved as symbols.dxf: %s" % e2e.error_log(run.dir))
    time.sleep(1.0)
    e2e.ran_cleanly(run)
    return dxf


def world_entities(doc):
    """Every LINE, ARC, CIRCLE and TEXT of the model space, the contents of
    its INSERTs taken out where they lie."""
    out = []

    def walk(entities, depth=0):
        for e in entities:
            if e.dxftype() == "INSERT" and depth < 8:
                walk(e.virtual_entities(), depth + 1)
            else:
                out.append(e)
    walk(doc.modelspace())
    return out


def near(p, q, tol):
    return math.hypot(p[0] - q[0], p[1] - q[1]) <= tol


def check_dxf(dxf):
    import ezdxf
    doc = ezdxf.readfile(dxf)
    check(not doc.audit().has_errors, "the DXF audits clean")
    kinds = [e.dxftype() for e in doc.modelspace()]
    check("DIMENSION" not in kinds, "no symbol goes out as a DIMENSION: %r" % kinds)
    ents = world_entities(doc)
    lines = [(tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]) for e in ents if e.dxftype() == "LINE"]
    texts = [(e.dxf.text, tuple(e.dxf.insert)[:2]) for e in ents if e.dxftype() == "TEXT"]
    # The roughness sign: its tip on the line, its value above it.
    for at in (ROUGH_AT, ROUGH_FOLLOWED):
        tip = [s for s in lines if near(s[0], at, 0.5) or near(s[1], at, 0.5)]
        check(len(tip) >= 2, "the roughness sign's legs meet at its tip on the line at %r: %r" % (at, tip))
        value = [t for t in texts if t[0] in ("1.6", "1,6") and abs(t[1][0] - at[0]) < 15 and
                 at[1] < t[1][1] < at[1] + 20]
        check(len(value) == 1, "the roughness value stands above its sign at %r: %r" % (at, texts))
    # The tolerance frame on the leader's end, the leader down to the tip.
    def vertical_to(p):
        return [l for l in lines if (near(l[0], p, 0.5) or near(l[1], p, 0.5)) and abs(l[0][0] - l[1][0]) < 1e-6
                and abs(l[0][0] - TIP[0]) < 1e-6]
    check(vertical_to(TIP) and vertical_to(LEADER), "the leader runs from the arrow tip up to the typed leader point")
    tol = [t for t in texts if t[0] == "0.05"]
    check(len(tol) == 1 and LEADER[0] <= tol[0][1][0] < LEADER[0] + 30 and 0 <= tol[0][1][1] - LEADER[1] < 10,
          "the frame's tolerance stands on the leader's end %r: %r" % (LEADER, tol))
    # The welding symbol's reference line from the typed knee.
    reference = [s for s in lines if (near(s[0], KNEE, 0.5) or near(s[1], KNEE, 0.5)) and abs(s[0][1] - s[1][1]) < 1e-6]
    check(reference, "the welding symbol's reference line starts at the typed knee: %r" % lines)


def check_librecad(dxf):
    page = e2e.librecad_page(dxf, "symbols_dxf_librecad", DPI, SCALE)
    if not page:
        return
    w, h, dark = page
    px = SCALE * DPI / 25.4

    def dark_in(x0, y0, x1, y1):
        a, b = round(x0 * px), round(h - y0 * px)
        c, d = round(x1 * px), round(h - y1 * px)
        return sum(1 for x in range(min(a, c), max(a, c) + 1) for y in range(min(b, d), max(b, d) + 1)
                   if (x, y) in dark)

    check(dark_in(120, 99, 300, 101) > 0, "the line is drawn where it lies (the page's scale)")
    check(dark_in(ROUGH_AT[0] - 3, 102, ROUGH_AT[0] + 8, 112) > 3, "the roughness sign is drawn above the line")
    check(dark_in(LEADER[0] + 1, LEADER[1] + 1, LEADER[0] + 19, LEADER[1] + 7) > 5, "the tolerance frame is drawn")
    check(dark_in(0, 0, 15, 15) == 0, "nothing is drawn at the origin: %d dark pixels" % dark_in(0, 0, 15, 15))


def main():
    e2e.register_install(e2e.IMAGE)
    dxf = None
    with e2e.running("symbols_dxf") as run:
        if not run:
            return e2e.report("")
        dxf = session(run)
    if dxf and os.path.exists(dxf):
        check_dxf(dxf)
        check_librecad(dxf)
    return e2e.report("roughness, tolerance and weld symbols typed and exported as what they are drawn of")


if __name__ == "__main__":
    sys.exit(main())
