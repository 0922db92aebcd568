"""The waits of the end-to-end driver (tools/quorlin_e2e.py) against a
display of its own: a step returns once what it waits for is drawn and
settled, not before, and waits its whole time where it never comes."""
import os
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quorlin_e2e as e2e  # noqa: E402

W, H = 320, 200
BLACK, FACE, INK = b"\0\0\0\0", b"\xc0\xc0\xc0\0", b"\x10\x10\x10\0"
# The prompt area: face colour from row 150 down, three lines of cells
# 8 pixels wide and 12 high from x 8, the cursor on the two lowest rows of
# a cell; the column x 12, left of the text, all face.
TOP, CELL, LINE_H, LEFT = 150, 8, 13, 16


class FakeScreen:
    """What e2e.Screen gives, over pixels the test draws."""

    def __init__(self):
        self.w, self.h = W, H
        self.data = bytearray(BLACK * (W * H))
        self.fill(0, TOP, W, H - TOP, FACE)

    def fill(self, x, y, w, h, colour):
        for row in range(y, y + h):
            at = 4 * (row * W + x)
            self.data[at:at + 4 * w] = colour * w

    def __bool__(self):
        return True

    def pixel(self, x, y):
        i = 4 * (y * W + x)
        return bytes(self.data[i:i + 4])

    def px(self, x, y):
        return self.pixel(x, y)[:3][::-1]

    def row(self, y, x0, x1):
        return bytes(self.data[4 * (y * W + x0):4 * (y * W + x1)])

    def frame(self):
        return bytes(self.data)

    def area(self, box):
        w, h, x, y = box
        return b"".join(self.row(r, max(0, x), min(W, x + w)) for r in range(max(0, y), min(H, y + h)))

    def close(self):
        pass


class Prompt:
    """A prompt line on the fake screen: characters as ink cells, the
    cursor under the next cell."""

    def __init__(self, screen):
        self.s = screen
        self.line, self.col = 1, 0

    def cell(self, line, col):
        return LEFT + col * CELL, TOP + 6 + line * LINE_H

    def cursor(self, colour):
        x, y = self.cell(self.line, self.col)
        self.s.fill(x, y + 10, CELL, 2, colour)

    def put(self, n):
        for _ in range(n):
            self.cursor(FACE)
            x, y = self.cell(self.line, self.col)
            self.s.fill(x + 1, y + 1, CELL - 2, 8, INK)
            self.col += 1
            self.cursor(INK)

    def prompt(self, text_cells):
        """The area cleared, a prompt of so many cells on the first line and
        the cursor at the start of the second."""
        self.s.fill(4, TOP + 4, W - 8, H - TOP - 8, FACE)
        self.line, self.col = 0, 0
        self.put(text_cells)
        self.cursor(FACE)
        self.line, self.col = 1, 0
        self.cursor(INK)


def later(seconds, action):
    t = threading.Timer(seconds, action)
    t.start()
    return t


class Waits(unittest.TestCase):

    def setUp(self):
        self.screen = FakeScreen()
        self.prompt = Prompt(self.screen)
        self.prompt.prompt(8)
        self.kept = e2e.Screen, e2e.type_text, e2e.keys
        e2e.Screen = lambda: self.screen
        self.typed, self.timers = [], []

    def tearDown(self):
        for t in self.timers:
            t.cancel()
        e2e.Screen, e2e.type_text, e2e.keys = self.kept

    def program(self, echo_after, answer_after, answer=None):
        """Typed text echoed a cell a character after echo_after seconds,
        Enter answered after answer_after seconds by a new prompt."""
        def type_text(text):
            self.typed.append(text)
            self.timers.append(later(echo_after, lambda: self.prompt.put(len(text))))

        def keys(*names):
            self.typed.append(names)
            if "Return" in names:
                self.timers.append(later(answer_after, answer or (lambda: self.prompt.prompt(11))))
        e2e.type_text, e2e.keys = type_text, keys

    def test_the_cursor_is_found_right_of_the_text(self):
        self.prompt.put(3)
        row, right, width = e2e.prompt_cursor(self.screen)
        x, y = self.prompt.cell(1, 3)
        self.assertEqual((row, right, width), (y + 11, x + CELL - 1, CELL))

    def test_a_command_returns_once_its_next_prompt_is_drawn(self):
        # The answer puts the cursor back where it stood before the typing:
        # only the echo's place tells the answer from the state before.
        self.program(0.05, 0.2)
        start = time.monotonic()
        e2e.command("line", wait=3.0)
        took = time.monotonic() - start
        self.assertGreaterEqual(took, 0.25 + e2e.QUIET)
        self.assertLess(took, 1.5)
        self.assertEqual(self.typed, ["line", ("Return",)])
        self.assertEqual(self.prompt.col, 0)

    def test_enter_waits_while_the_echo_is_slow(self):
        # A slow echo: Enter goes only once the line shows the text, and the
        # wait ends after the answer.
        self.program(0.6, 0.1)
        start = time.monotonic()
        e2e.command("box", wait=3.0)
        self.assertGreaterEqual(time.monotonic() - start, 0.7 + e2e.QUIET)

    def test_a_drawing_answer_is_waited_for_until_it_is_whole(self):
        # The answer goes on drawing for a while after the cursor moved.
        def answer():
            self.prompt.prompt(11)
            for i in range(6):
                self.timers.append(later(0.05 * (i + 1), lambda i=i: self.screen.fill(10 + 10 * i, 10, 5, 5, INK)))
        self.program(0.02, 0.1, answer)
        start = time.monotonic()
        self.assertTrue(e2e.entered("redraw", 3.0))
        self.assertGreaterEqual(time.monotonic() - start, 0.1 + 0.3 + e2e.QUIET)
        self.assertEqual(self.screen.pixel(62, 12), INK)

    def test_no_answer_waits_the_whole_time(self):
        self.program(0.02, 10.0)
        for seconds in (0.3, 0.6):
            start = time.monotonic()
            self.assertFalse(e2e.entered("x", seconds))
            self.assertGreaterEqual(time.monotonic() - start, seconds)
            self.assertLess(time.monotonic() - start, seconds + 0.3)

    def test_no_echo_waits_the_whole_time_after_enter(self):
        # Keys that the prompt line does not show: Enter, then the time a
        # fixed wait after Enter gave.
        e2e.type_text = lambda text: None
        pressed = []
        e2e.keys = lambda *names: pressed.append(time.monotonic())
        start = time.monotonic()
        self.assertFalse(e2e.entered("x", 0.3))
        self.assertEqual(len(pressed), 1)
        self.assertGreaterEqual(time.monotonic() - pressed[0], 0.3)
        self.assertGreaterEqual(pressed[0] - start, 0.3)

    def test_settled_waits_for_the_sign_and_then_the_quiet(self):
        cases = [
            # (sign comes after, display changes until, seconds, expected result, least time)
            (0.1, 0.0, 2.0, True, 0.1 + e2e.QUIET),
            (0.1, 0.5, 2.0, True, 0.5 + e2e.QUIET),
            (None, 0.0, 0.4, False, 0.4),
            (0.1, 5.0, 0.6, False, 0.6),
        ]
        for sign_at, busy_until, seconds, result, least in cases:
            with self.subTest(sign_at=sign_at, busy_until=busy_until):
                start = time.monotonic()
                flag = []
                if sign_at is not None:
                    self.timers.append(later(sign_at, lambda: flag.append(1)))
                stop = start + busy_until

                def busy():
                    n = 0
                    while time.monotonic() < stop:
                        n += 1
                        self.screen.fill(0, 0, 1, 1, bytes([n % 251, 0, 0, 0]))
                        time.sleep(0.01)
                worker = threading.Thread(target=busy)
                worker.start()

                def sign(s):
                    return bool(flag)
                self.assertEqual(e2e.settled(sign, seconds), result)
                took = time.monotonic() - start
                worker.join()
                self.assertGreaterEqual(took, least)
                self.assertLess(took, max(least, seconds) + 0.3)

    def test_a_key_answered_on_the_prompt(self):
        self.program(0.02, 0.1)
        start = time.monotonic()
        self.assertTrue(e2e.answered(lambda: e2e.keys("Return"), 2.0))
        self.assertGreaterEqual(time.monotonic() - start, 0.1 + e2e.QUIET)
        self.assertLess(time.monotonic() - start, 1.0)


if __name__ == "__main__":
    unittest.main()
