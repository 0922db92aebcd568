#!/usr/bin/env python3
"""The fonts of texts in the DXF export of quorlin.exe.  A drawing of four
texts, one in the block font (whose small letters are drawn as capitals),
one of Cyrillic letters in the azbuka font (their code-page 866 codes), one
in simplex and one in duplex, is opened in quorlin.exe and saved as DXF.
ezdxf reads the file back: a text style for each font of the font list, each
TEXT in its font's style, the block font's text in capitals, the Cyrillic
letters as the letters they are.  LibreCAD draws the file and, beside it, a
file that ezdxf writes of the same texts in the letters the drawing shows
(in the Cyrillic code page): both pictures show the same letters where the texts stand.  The
file converted back by the installed dxfin.exe gives each text again in its
font, the Cyrillic letters in their codes of the azbuka font.  The
renderings are kept as dxf_texts_*.png.

    quorlin_dxf_texts_test.py
"""
import os
import sys
import time

SOURCE = os.environ["QUORLIN_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "tools"))
sys.path.insert(0, os.path.join(SOURCE, "files", "tests"))
sys.path.insert(0, os.path.join(SOURCE, "files", "commands", "tests"))
sys.path.insert(0, os.path.join(SOURCE, "converters", "tests"))
import quorlin_e2e as e2e  # noqa: E402
import drawing_files  # noqa: E402
from dxfin_test import dxfin, entities  # noqa: E402

WORK = e2e.WORK
check = e2e.check

# The shipped font list: 1 block, 2 simplex, 4 duplex, 6 azbuka.
BLOCK, SIMPLEX, DUPLEX, AZBUKA = 1, 2, 4, 6
HEIGHT = 5.0
# (font, the text's bytes, where it stands, the letters the drawing shows)
TEXTS = [
    (BLOCK, b"Shaft 40", (20, 200), "SHAFT 40"),
    (AZBUKA, "\u0412\u0430\u043b A".encode("cp866"), (20, 180), "\u0412\u0430\u043b A"),
    (SIMPLEX, b"Key 12", (20, 160), "Key 12"),
    (DUPLEX, b"Hub", (20, 140), "Hub"),
]
STYLES = {BLOCK: "BLOCK", SIMPLEX: "SIMPLEX", DUPLEX: "DUPLEX", AZBUKA: "AZBUKA"}
DPI = 100


def text_chunk(font, text, at):
    x, y = at
    ints = [3, 1, len(text) + 1, font, -1]
    return drawing_files.entity_chunk(7, 1, 1, 0, ints, text + b"\0", [x, y, HEIGHT, 0, 0, 1, 1.5, x, y], "f")


def exported(run):
    src = os.path.join(run.dir, "texts.dwb")
    drawing_files.drawing_of(src, [text_chunk(f, t, at) for f, t, at, _ in TEXTS])
    dxf = os.path.join(run.dir, "texts.dxf")
    e2e.play(run.dir, "export.mcr", ["CmdN;+;119", "File;+;" + e2e.win_path(run.dir, "texts.dwb"),
                                     "CmdN;+;118", "File;+;" + e2e.win_path(run.dir, "texts.dxf")])
    check(e2e.wait_for(lambda: os.path.exists(dxf), 30), "the drawing is saved as texts.dxf: %s" % e2e.error_log(run.dir))
    time.sleep(1.0)
    e2e.ran_cleanly(run)
    return dxf


def check_ezdxf(dxf):
    import ezdxf
    from ezdxf.lldxf.encoding import decode_dxf_unicode
    doc = ezdxf.readfile(dxf)
    check(not doc.audit().has_errors, "the DXF audits clean")
    styles = {s.dxf.name.upper(): s.dxf.font for s in doc.styles}
    for font, name in STYLES.items():
        check(name in styles, "a text style %s for font %d: %r" % (name, font, styles))
    got = {}
    for e in doc.modelspace().query("TEXT"):
        got[(round(e.dxf.insert[0], 3), round(e.dxf.insert[1], 3))] = (decode_dxf_unicode(e.dxf.text),
                                                                       e.dxf.style.upper())
    for font, _, at, shown in TEXTS:
        t = got.get((at[0], at[1]))
        check(t == (shown, STYLES[font]), "the text at %r reads %r in style %s: %r" % (at, shown, STYLES[font], t))


def check_read_back(dxf):
    """dxfin reads the export back: each text in its font, its bytes those
    of the drawing (the block font's in the capitals it shows)."""
    d = os.path.dirname(dxf)
    rc, err = dxfin(d, "-o", "back.dwb", "-s", "texts")
    check(rc == 0 and err == "", "dxfin reads the export cleanly: %d %r" % (rc, err))
    back = os.path.join(d, "back.dwb")
    got = {(round(r[7], 3), round(r[8], 3)): (ints[3], text) for t, _c, _lt, _l, ints, text, r in
           (entities(back) if os.path.exists(back) else []) if t == 7}
    for font, text, at, _ in TEXTS:
        want = (font, (text.upper() if font == BLOCK else text) + b"\0")
        check(got.get(at) == want, "the text at %r comes back in font %d as %r: %r" % (at, font, want, got.get(at)))


def reference(path):
    """The same texts as ezdxf writes them in a file of the Cyrillic code
    page (millimetres), in styles of the same names and font files."""
    import ezdxf
    from ezdxf import units
    doc = ezdxf.new("R2000")
    doc.units = units.MM
    doc.header["$DWGCODEPAGE"] = "ANSI_1251"
    for name in STYLES.values():
        doc.styles.new(name, dxfattribs={"font": name.lower() + ".shx"})
    msp = doc.modelspace()
    for font, _, at, shown in TEXTS:
        msp.add_text(shown, dxfattribs={"insert": at, "height": HEIGHT, "style": STYLES[font]})
    doc.saveas(path)


def text_pixels(page, at):
    """The dark pixels of a page about a text standing at (x, y), relative
    to the text's corner (both pages have the drawing's origin at their
    lower left corner, whatever their size)."""
    w, h, dark = page
    px = DPI / 25.4
    x0, y0 = round((at[0] - 1) * px), round(h - (at[1] + HEIGHT + 2) * px)
    x1, y1 = round((at[0] + 40) * px), round(h - (at[1] - 2) * px)
    return {(x - x0, y - y0) for x, y in dark if x0 <= x < x1 and y0 <= y < y1}


def check_librecad(dxf):
    ref = os.path.join(WORK, "dxf_texts_reference.dxf")
    reference(ref)
    ours, want = e2e.librecad_page(dxf, "dxf_texts_export", DPI), e2e.librecad_page(ref, "dxf_texts_reference", DPI)
    if not ours or not want:
        return
    def strays(a, b):
        """The pixels of a with no pixel of b within two pixels."""
        return [p for p in a if not any((p[0] + i, p[1] + j) in b for i in range(-2, 3) for j in range(-2, 3))]

    for _, _, at, shown in TEXTS:
        a, b = text_pixels(ours, at), text_pixels(want, at)
        off = len(strays(a, b)) + len(strays(b, a))
        check(b and off <= (len(a) + len(b)) // 50 and abs(len(a) - len(b)) <= len(b) // 10,
              "LibreCAD draws %r as the reference shows it: %d and %d pixels, %d apart" % (shown, len(a), len(b), off))


def main():
    e2e.register_install(e2e.IMAGE)
    dxf = None
    with e2e.running("dxf_texts") as run:
        if not run:
            return e2e.report("")
        dxf = exported(run)
        e2e.quit_by_typing(run.prog)
    if dxf and os.path.exists(dxf):
        check_ezdxf(dxf)
        check_read_back(dxf)
        check_librecad(dxf)
    return e2e.report("texts keep their fonts, the block font's capitals and Cyrillic letters in the DXF export")


if __name__ == "__main__":
    sys.exit(main())
