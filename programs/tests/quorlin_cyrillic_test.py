#!/usr/bin/env python3
"""Cyrillic letters typed on a Cyrillic keyboard layout in quorlin.exe: with
the Cyrillic font "azbuka" (the sixth of the font list) chosen in the text
settings, "Privet" written in Cyrillic letters with the text command is
stored as the font's letters (their code-page 866 codes), capitals, small
letters of both halves and the Yo alike, not as question marks.  The saved
drawing is read back by the independent decoder; screenshots are kept as
quorlin_cyrillic_*.png.

    quorlin_cyrillic_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

check = e2e.check
AZBUKA = 6
# "Privet, Yozh": capitals, small letters below and above the national
# range, the Yo of both cases.
TYPED = "\u041f\u0440\u0438\u0432\u0435\u0442 \u0401\u0436 \u0451\u042f"


def main():
    e2e.register_install(e2e.IMAGE)
    with e2e.running("cyrillic", "NONAME") as run:
        if not run:
            return e2e.report("")
        ww, wh, wx, wy = run.geometry
        # The text settings: the font button's chooser, the Cyrillic font by
        # its digit, OK.
        e2e.command("textset", wait=1.0)
        dialog = e2e.smallest_window("Quorlin")
        check(dialog is not None, "textset opens its dialog")
        if dialog is None:
            return e2e.report("")
        _, _, x, y = dialog
        e2e.click_at(x + 176, y + 324, wait=1.0)
        e2e.type_text(str(AZBUKA))
        time.sleep(0.5)
        e2e.click_at(x + 112, y + 371, wait=1.0)
        e2e.command("text")
        e2e.type_text(TYPED)
        e2e.keys("Return", "Return")
        time.sleep(0.5)
        e2e.click_at(wx + ww // 2, wy + wh // 2)
        e2e.keys("Return")
        time.sleep(0.5)
        e2e.keys("Escape")
        e2e.named_shot("quorlin_cyrillic", "typed")
        saved = e2e.saved_drawing(run, "cyrillic.dwa")
        texts = [line for line in saved.get("entity", []) if line.startswith("entity 7 ")]
        check(len(texts) == 1, "one text was written: %r" % (texts,))
        if texts:
            fields = texts[0].split("|")
            font = int(fields[1].split()[3])
            stored = bytes.fromhex(fields[2].strip()).split(b"\0")[0]
            want = TYPED.encode("cp866")
            check(font == AZBUKA, "the text is in the Cyrillic font: font %d" % font)
            check(stored == want, "the typed letters are stored as the font's letters: %r, not %r" %
                  (stored, want))
    return e2e.report("Cyrillic letters typed in the Cyrillic font are its letters")


if __name__ == "__main__":
    sys.exit(main())
