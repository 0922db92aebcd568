#!/usr/bin/env python3
"""The warning beep of quorlin.exe follows its beep setting, heard by a
listener of the display's own bell notifications (XKB), not by the program:

- with the shipped system.con, BackSpace on the empty command line beeps;
- "beep", a click on its switch and Enter store level 0 in system.con's
  line 2, and from then on the same key is silent;
- the next start reads level 0 and stays silent too.
"""
import ctypes
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = os.environ["QUORLIN_TEST_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")
TITLE = "Quorlin"
check = e2e.check

XKB_USE_CORE_KBD = 0x0100
XKB_BELL_NOTIFY = 8
XKB_BELL_NOTIFY_MASK = 1 << XKB_BELL_NOTIFY


class Bells:
    """Counts the bells rung on the test's display: a client of its own that
    asks the X server for XKB bell notifications."""

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XkbOpenDisplay.restype = ctypes.c_void_p
        self.x.XkbOpenDisplay.argtypes = [ctypes.c_char_p] + [ctypes.POINTER(ctypes.c_int)] * 5
        self.x.XkbSelectEvents.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
        self.x.XPending.argtypes = [ctypes.c_void_p]
        self.x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        event, error, major, minor, reason = (ctypes.c_int() for _ in range(5))
        major.value, minor.value = 1, 0
        self.display = self.x.XkbOpenDisplay(e2e.display().encode(), ctypes.byref(event), ctypes.byref(error),
                                             ctypes.byref(major), ctypes.byref(minor), ctypes.byref(reason))
        if not self.display:
            raise RuntimeError("no XKB on the display (reason %d)" % reason.value)
        self.event = event.value
        self.x.XkbSelectEvents(self.display, XKB_USE_CORE_KBD, XKB_BELL_NOTIFY_MASK, XKB_BELL_NOTIFY_MASK)
        self.heard = 0
        self.count()

    def count(self):
        """The bells heard so far."""
        buf = ctypes.create_string_buffer(192)   # an XEvent
        while self.x.XPending(self.display):
            self.x.XNextEvent(self.display, buf)
            kind = int.from_bytes(buf.raw[0:4], "little")
            xkb_kind = int.from_bytes(buf.raw[40:44], "little")   # XkbAnyEvent.xkb_type
            if kind == self.event and xkb_kind == XKB_BELL_NOTIFY:
                self.heard += 1
        return self.heard

    def after(self, action, settle=1.5):
        """How many bells the action rang."""
        before = self.count()
        action()
        time.sleep(settle)
        return self.count() - before

    def close(self):
        self.x.XCloseDisplay(self.display)


def beep_line(system):
    """The fields of system.con's second value line (two tones and the level)."""
    values = [l for l in e2e.file_text(system).split("\r\n") if l and not l.startswith("#")]
    return values[1].split(";") if len(values) > 1 else []


def backspace_on_empty_line():
    # The empty command line has nothing to rub out: a beep.
    e2e.keys("BackSpace")


def main():
    e2e.register_install(IMAGE)
    d = e2e.fresh(WORK, "beep")
    system = os.path.join(d, "cfg", "system.con")
    bells = Bells()
    prog = e2e.start(EXE, d)
    try:
        if not e2e.wait_window(prog, TITLE):
            check(False, "main window: " + e2e.error_log(d))
            return e2e.report("")
        e2e.escape_notices()
        check(bells.after(backspace_on_empty_line) >= 1, "the shipped setting beeps")

        e2e.type_text("beep")
        e2e.keys("Return")
        check(e2e.wait_windows(TITLE, 2), "the beep dialog opens")
        time.sleep(0.5)
        box = e2e.smallest_window(TITLE)
        check(box is not None and box[0] < 400, "the beep dialog's window: %r" % (box,))
        if box:
            # The switch is the dialog's first row, under its title.
            e2e.click_at(box[2] + 18, box[3] + 34, wait=0.5)
        e2e.keys("Return")
        check(e2e.wait_windows(TITLE, 1), "OK closes the beep dialog")
        time.sleep(0.8)
        check(beep_line(system)[2:3] == ["0"], "system.con's beep line after the switch: %r" % beep_line(system))
        check(bells.after(backspace_on_empty_line) == 0, "silent once the beep is switched off")
        check(e2e.quit_by_typing(prog) == 0, "the program ends")
    finally:
        e2e.stop(prog)

    prog = e2e.start(EXE, d)
    try:
        if not e2e.wait_window(prog, TITLE):
            check(False, "main window at the second start: " + e2e.error_log(d))
            return e2e.report("")
        e2e.escape_notices()
        check(bells.after(backspace_on_empty_line) == 0, "silent at the next start")
        check(e2e.quit_by_typing(prog) == 0, "the program ends at the second start")
    finally:
        e2e.stop(prog)
        bells.close()
    return e2e.report("the beep follows its setting")


if __name__ == "__main__":
    sys.exit(main())
