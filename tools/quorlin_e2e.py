"""What the end-to-end tests of quorlin.exe share: the test's private display
(an environment of the input pool, tools/wine-env.sh), the program's main
window on it, and real keys typed with xdotool as a user types them.

The environment is the one QUORLIN_WINE_DIR names; QUORLIN_WINE_ENV runs
Windows programs inside it.
"""
import contextlib
import hashlib
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import time

WINE_ENV = os.environ.get("QUORLIN_WINE_ENV", "")
WINE_DIR = os.environ.get("QUORLIN_WINE_DIR", "")
IMAGE = os.environ.get("QUORLIN_INSTALL_DIR", "")
WORK = os.environ.get("QUORLIN_TEST_DIR", "")


def program(name="quorlin.exe"):
    """A program of the installed image."""
    return os.path.join(IMAGE, "bin", name)


def display():
    with open(os.path.join(WINE_DIR, "display")) as f:
        return ":" + f.read().strip().lstrip(":")


def x_env():
    return dict(os.environ, DISPLAY=display())


def xdotool(*args):
    """One xdotool command on the test's display, e.g. ("key", "Return")."""
    subprocess.run(["xdotool", *args], env=x_env(), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=30)


def keys(*names):
    """Key presses by X key name ("Return", "Escape", "ctrl+l", "F2")."""
    xdotool("key", "--delay", "60", *names)


def type_text(text):
    if text.startswith("-"):
        # xdotool would take a leading minus for an option of its own.
        keys("minus")
        text = text[1:]
    if text:
        xdotool("type", "--delay", "60", text)


def window_geometry(title_part):
    """(width, height, x, y) of the largest window whose title holds the
    text: the main window, not a message box of the same title (nor one a
    program killed before on this display left behind)."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    best = None
    for line in out.splitlines():
        if title_part in line:
            m = re.search(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", line)
            if m:
                g = tuple(int(v) for v in m.groups())
                if best is None or g[0] * g[1] > best[0] * best[1]:
                    best = g
    return best


def register_install(image):
    """The installation the program finds through the registry."""
    subprocess.run([WINE_ENV, "run", WINE_DIR, "reg", "add", r"HKLM\SOFTWARE\Quorlin\Quorlin\en",
                    "/v", "Path", "/t", "REG_SZ", "/d", "Z:" + image, "/f"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)


def image_with(image, stand_ins, where):
    """An installation at where that is image with the programs of its bin
    directory that stand_ins names ({"dxfin.exe": path, ...}) replaced by
    those stand-ins (links to everything else): the program starts only the
    converters of its own installation."""
    bin_dir = os.path.join(where, "bin")
    os.makedirs(bin_dir, exist_ok=True)
    for name in os.listdir(os.path.join(image, "bin")):
        link = os.path.join(bin_dir, name)
        if name not in stand_ins and not os.path.lexists(link):
            os.symlink(os.path.join(image, "bin", name), link)
    for name, path in stand_ins.items():
        link = os.path.join(bin_dir, name)
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(path, link)
    for name in os.listdir(image):
        link = os.path.join(where, name)
        if name != "bin" and not os.path.lexists(link):
            os.symlink(os.path.join(image, name), link)
    return where


def grid_off(d):
    """The new drawing of quorlin.exe started in d without its grid: the
    default drawing ("defdr.con") of d/cfg, or the shipped one where d/cfg
    has none (a start copies it there), with header word 17, the third
    number of its fourth line, 0.  The screen checks compare shots before
    and after an erase, and an erase takes the grid dots under the erased
    lines along."""
    own = os.path.join(d, "cfg", "defdr.con")
    shipped = os.path.join(IMAGE, "lib", "cfg", "defdr.con")
    source = own if os.path.exists(own) else shipped
    if not os.path.exists(source):
        return
    with open(source, "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    words = lines[3].split()
    words[2] = "0"
    lines[3] = " ".join(words)
    os.makedirs(os.path.dirname(own), exist_ok=True)
    with open(own, "wb") as f:
        f.write("\r\n".join(lines).encode("latin-1"))


def placing_like_last(d):
    """The settings of d/cfg with new solids placed like the last one moved
    (the shipped settings place each at the origin, unturned): a run that
    builds solids one after the other along the move tool's way."""
    with open(os.path.join(IMAGE, "lib", "cfg", "system.con"), "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    at = next(i for i, line in enumerate(lines) if line.startswith("# Place new solids like the last one"))
    lines[at + 1] = "1"
    os.makedirs(os.path.join(d, "cfg"), exist_ok=True)
    with open(os.path.join(d, "cfg", "system.con"), "wb") as f:
        f.write("\r\n".join(lines).encode("latin-1"))


def message(n):
    """The text of message n of the program's catalogue source."""
    path = os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "data", "lang", "messages.en.txt")
    with open(path, encoding="latin-1") as f:
        for line in f:
            fields = line.rstrip("\r\n").split("\t")
            if fields[0] == str(n):
                return fields[2]
    return None


def directory_check_answered(seconds=60):
    """At a first start: the command loop's directory check comes up (its
    title is message 2885), and Enter answers it with its first button,
    which has the focus.  Whether it came and went."""
    title = message(2885)
    came = wait_shown(title, seconds)
    if not came:
        return False
    painted(title, 0.5)
    keys("Return")
    if wait_for(lambda: not shown(title), 5):
        return True
    # Without a window manager the keyboard goes to the dialog by a click
    # on it (on its frame, away from its items).
    box = smallest_window(title)
    if box:
        click_at(box[2] + 3, box[3] + box[1] // 2, wait=0.5)
        keys("Return")
    return wait_for(lambda: not shown(title), 20)


def second_start(d):
    """The working directory d as a start after the first finds it: with the
    configuration and backup directories that the first start's directory
    check made, so that the program asks nothing about them."""
    for sub in ("cfg", "backup"):
        os.makedirs(os.path.join(d, sub), exist_ok=True)


def start(exe, cwd, *args, grid=False, first=False):
    """quorlin.exe started in its own process group, output collected, in
    cwd as a second start finds it (with first, as the first start finds
    it: nothing made, the directory check asks); its new drawing without
    the grid unless grid is set."""
    if os.path.basename(exe).lower() == "quorlin.exe" and not first:
        second_start(cwd)
        if not grid:
            grid_off(cwd)
    return subprocess.Popen([WINE_ENV, "run", WINE_DIR, exe, *args], cwd=cwd, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, start_new_session=True)


def wait_window(prog, title_part, seconds=90):
    """The main window's geometry once it is up; None when the program ended
    first or the time ran out."""
    deadline = time.time() + seconds
    while time.time() < deadline and prog.poll() is None:
        geometry = window_geometry(title_part)
        if geometry:
            return geometry
        time.sleep(0.3)
    return None


def escape_notices(park=True, seconds=10):
    """Escapes what a start shows before its first command (the start-up
    notices and questions, each a box over the main window that waits for
    a key) and parks the pointer out of the drawing area.  The start is
    done when the prompt area, blank while the notices come, shows the
    command prompt with no box open; where that is not seen in time (or
    the display's pixels cannot be read), six Escapes a third of a second
    apart answer whatever waits."""
    screen = Screen()
    done = False
    deadline = time.time() + seconds
    while screen and time.time() < deadline:
        boxes = [t for t in window_titles() if t in NOTICE_TITLES]
        if boxes:
            keys("Escape")
            wait_for(lambda: len([t for t in window_titles() if t in NOTICE_TITLES]) < len(boxes), 5)
        elif command_prompt_shown(screen):
            done = True
            break
        else:
            time.sleep(0.1)
    screen.close()
    if not done:
        for _ in range(6):
            keys("Escape")
            time.sleep(0.3)
    if park:
        park_pointer()


def start_done(seconds):
    """Waits until the start is done: the prompt area shows the command
    prompt and no box is open (nothing more comes before the first
    command); whether it was within the time.  Where the display's pixels
    cannot be read, the whole time is waited."""
    screen = Screen()
    if not screen:
        time.sleep(seconds)
        return False
    try:
        return wait_for(lambda: not [t for t in window_titles() if t in NOTICE_TITLES]
                        and command_prompt_shown(screen), seconds)
    finally:
        screen.close()


# The titles of the program's message boxes and of its yes/no questions.
NOTICE_TITLES = ("Quorlin", "Question")


class Screen:
    """The display's pixels as the file Xvfb keeps them in (-fbdir,
    tools/wine-env.sh), read as they are now: px(x, y) as Shot.px gives it.
    False where the display keeps no such file."""

    def __init__(self):
        import mmap
        import struct
        self._map = None
        if not os.path.exists(os.path.join(WINE_DIR, "xvfb.pid")):
            return
        try:
            with open(os.path.join(WINE_DIR, "Xvfb_screen0"), "rb") as f:
                self._map = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
        except (OSError, ValueError):
            return
        head = struct.unpack(">25I", self._map[:100])
        # header size, width (index 4), height (5), bits per pixel (11),
        # bytes per line (12), colour count (19)
        if head[11] != 32:
            self.close()
            return
        self.w, self.h = head[4], head[5]
        self._data, self._line = head[0] + 12 * head[19], head[12]

    def __bool__(self):
        return self._map is not None

    def px(self, x, y):
        i = self._data + y * self._line + 4 * x
        return self._map[i:i + 3][::-1]

    def area(self, box):
        """The bytes of the rows of a window box (width, height, x, y) as
        the display holds them now, the box cut to the screen."""
        w, h, x, y = box
        x0, y0, x1, y1 = max(0, x), max(0, y), min(self.w, x + w), min(self.h, y + h)
        if x1 <= x0 or y1 <= y0:
            return b""
        rows = []
        for row in range(y0, y1):
            at = self._data + row * self._line
            rows.append(self._map[at + 4 * x0:at + 4 * x1])
        return b"".join(rows)

    def pixel(self, x, y):
        """The 4 bytes of a pixel as the display keeps them."""
        i = self._data + y * self._line + 4 * x
        return self._map[i:i + 4]

    def row(self, y, x0, x1):
        """The bytes of the pixels x0 to x1 (not included) of row y."""
        at = self._data + y * self._line
        return self._map[at + 4 * x0:at + 4 * x1]

    def frame(self):
        """Every pixel of the display as it is now."""
        return self._map[self._data:self._data + self.h * self._line]

    def close(self):
        if self._map is not None:
            self._map.close()
            self._map = None


def painted(title, seconds):
    """Waits until the smallest window so titled (a dialog, a box) is drawn
    and takes keys: its pixels show more than one colour and stayed the same
    over a tenth of a second (a dialog draws itself whole, then waits).
    Whether it was seen so within the time; where the display's pixels
    cannot be read, the whole time is waited."""
    deadline = time.time() + seconds
    screen = Screen()
    if not screen:
        time.sleep(seconds)
        return False
    last = None
    try:
        while time.time() < deadline:
            box = smallest_window(title)
            now = screen.area(box) if box else None
            if now and now == last and len(set(now[i:i + 4] for i in range(0, len(now), 4 * 7))) > 2:
                return True
            last = now
            time.sleep(0.1)
        return False
    finally:
        screen.close()


def command_prompt_shown(shot):
    """Whether the prompt area of the shot (or Screen) shows the command
    loop's prompt: a first line of text ("Command:") above a shorter one
    (the line typed into).  The version lines a start shows there first
    have the longer line below, the blank area none."""
    box = prompt_area(shot)
    if not box:
        return False
    x0, y0, x1, y1 = box
    face = shot.px(x0 + 6, y0 + 6)
    bands = []   # [first row, last row, rightmost ink]
    for y in range(y0 + 5, y1 - 5):
        ink = [x for x in range(x0 + 5, x1 - 5) if shot.px(x, y) != face]
        if not ink:
            continue
        if bands and bands[-1][1] == y - 1:
            bands[-1][1], bands[-1][2] = y, max(bands[-1][2], ink[-1])
        else:
            bands.append([y, y, ink[-1]])
    return bool(bands) and (len(bands) == 1 or bands[1][2] < bands[0][2])


# ------------------------------------------------------------ waits
#
# A step waits for what it expects to see, at most the time it is given: a
# sign of its effect (the prompt line's cursor moved on, the pixels round
# the pointer drawn again, a window redrawn), then the whole display the
# same for a short quiet time, as the confirmation that the answer is drawn
# whole.  Where the sign does not come, or the display's pixels cannot be
# read, the whole time is waited, as a fixed wait would.

# The display unchanged this long after the sign: the answer is drawn.
QUIET = 0.1
# Without a sign of its own (a step whose effect may not show), the display
# unchanged this long.
QUIET_ALONE = 0.25
# How often the display is looked at.
LOOK = 0.02


def settled(sign, seconds, quiet=QUIET, screen=None):
    """Waits until sign(screen) holds (sign None: at once) and the display
    has then stayed the same for the quiet time; whether that was within
    the seconds.  Otherwise all the seconds are waited, as where the
    display's pixels cannot be read."""
    deadline = time.monotonic() + seconds
    own = screen is None
    if own:
        screen = Screen()
    try:
        if not screen:
            time.sleep(max(0.0, deadline - time.monotonic()))
            return False
        seen, last, since = sign is None, None, 0.0
        while True:
            now = time.monotonic()
            if not seen:
                seen = bool(sign(screen))
            if seen:
                frame = screen.frame()
                if frame != last:
                    last, since = frame, now
                elif now - since >= quiet:
                    return True
            if now >= deadline:
                return False
            time.sleep(min(LOOK, deadline - now))
    finally:
        if own and screen:
            screen.close()


def prompt_cursor(screen, box=None):
    """Where the cursor of the prompt line stands in a Screen: (row, right
    end, width) of the lowest row of ink in the prompt area (box, found when
    not given).  The cursor is drawn on the lowest rows of the character
    cells, right of all text, and its width is one cell.  None where the
    prompt area or ink in it is not seen."""
    box = box or prompt_area(screen)
    if not box:
        return None
    x0, y0, x1, y1 = box
    xa, xb = x0 + 5, x1 - 5
    if xb - xa < 10:
        return None
    face = screen.pixel(x0 + 6, y0 + 6)
    blank = face * (xb - xa)
    ground = int.from_bytes(blank, "little")
    for y in range(y1 - 6, y0 + 4, -1):
        row = screen.row(y, xa, xb)
        if row == blank:
            continue
        right = ((int.from_bytes(row, "little") ^ ground).bit_length() - 1) // 32
        run = 1
        while right - run >= 0 and row[4 * (right - run):4 * (right - run) + 4] != face:
            run += 1
        return y, xa + right, run
    return None


def echo_place(before, text):
    """Where the prompt line's cursor stands once the text typed after the
    cursor before (prompt_cursor) is shown, a cell a character: (row, x);
    None where the cursor before is not known."""
    if not before or not 4 <= before[2] <= 24:
        return None
    return before[0], before[1] + len(text) * before[2]


def cursor_at(place):
    """A sign for settled: the prompt line's cursor stands at place (row, x)."""
    def sign(screen):
        now = prompt_cursor(screen)
        return now is not None and now[:2] == place
    return sign


def cursor_left(place):
    """A sign for settled: the prompt line's cursor stands elsewhere than at
    place (row, x), or is not seen (the area cleared, covered)."""
    def sign(screen):
        now = prompt_cursor(screen)
        return now is None or now[:2] != place
    return sign


def answered(press, seconds):
    """press() (keys typed that the prompt line does not show), then a wait
    until the prompt area shows something else than before the keys (the
    program took them and prompts for what comes next) and the display
    settled; at most the seconds.  Whether it was seen."""
    screen = Screen()
    try:
        box = prompt_area(screen) if screen else None
        area = (box[2] - box[0], box[3] - box[1], box[0], box[1]) if box else None
        before = screen.area(area) if area else None
        press()
        if before is None:
            time.sleep(seconds)
            return False
        return settled(lambda s: s.area(area) != before, seconds, screen=screen)
    finally:
        screen.close()


def entered(text, seconds):
    """The text typed on the prompt line and Enter: the line shows the text,
    then after Enter its cursor stands elsewhere (the line was taken and
    what comes next prompted) and the display settled.  At most the seconds
    after Enter less the time the echo took (the program answers the echo,
    then Enter, in the time a fixed wait after Enter gave it).  Where the
    echo is not seen, Enter and then all the seconds.  Whether the answer
    was seen."""
    screen = Screen()
    try:
        place = echo_place(prompt_cursor(screen) if screen else None, text)
        type_text(text)
        typed = time.time()
        if place is None or not settled(cursor_at(place), seconds, quiet=0, screen=screen):
            keys("Return")
            time.sleep(seconds)
            return False
        echo = time.time() - typed
        keys("Return")
        return settled(cursor_left(place), max(0.0, seconds - echo), screen=screen)
    finally:
        screen.close()


def pointer_at():
    """(x, y) of the pointer on the display, or None."""
    out = subprocess.run(["xdotool", "getmouselocation"], env=x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    m = re.search(r"x:(-?\d+) y:(-?\d+)", out)
    return (int(m.group(1)), int(m.group(2))) if m else None


def cursor_arms(screen, x, y):
    """The pixels of a Screen where the program's cursor at the screen
    point (x, y) has its arms, left of and above the point (the cross of
    the point input reaches at least 32 pixels, its pick box less than 20):
    out of the pointer's own picture, which the display server draws into
    its pixels round the point, mostly right of and below it."""
    return screen.area((12, 1, x - 31, y)) + screen.area((1, 12, x, y - 31))


def pointer_moved(x, y, seconds, alone=False):
    """The pointer moved to the screen point (x, y), then a wait until the
    program answered the move: the arms of its cursor drawn at the new
    place or taken away at the old one (cursor_arms), then the display
    settled.  Where the program draws nothing in answer (no cursor
    follows the pointer there), all the seconds are waited; with alone,
    only until the display stayed the same for QUIET_ALONE.  A pointer
    that stands there already is not moved and waits for nothing (with
    alone, for the display to stay the same)."""
    was = pointer_at()
    screen = Screen()
    try:
        if was == (x, y):
            return settled(None, seconds, quiet=QUIET_ALONE, screen=screen) if alone else True
        if not screen:
            xdotool("mousemove", str(x), str(y))
            time.sleep(seconds)
            return False
        places = [(x, y)] + ([was] if was else [])
        before = [cursor_arms(screen, px, py) for px, py in places]
        still = {"frame": None, "since": 0.0}
        xdotool("mousemove", str(x), str(y))

        def drawn(s):
            if any(cursor_arms(s, px, py) != b for (px, py), b in zip(places, before)):
                return True
            if not alone:
                return False
            frame = s.frame()
            if frame != still["frame"]:
                still["frame"], still["since"] = frame, time.time()
                return False
            return time.time() - still["since"] >= QUIET_ALONE
        return settled(drawn, seconds, screen=screen)
    finally:
        if screen:
            screen.close()


class Run:
    """A run of a program: its working directory, its process and its main
    window's geometry (none when the window never came)."""

    def __init__(self, d, prog, geometry):
        self.dir, self.prog, self.geometry = d, prog, geometry

    def __bool__(self):
        return self.geometry is not None


@contextlib.contextmanager
def running(name, title="Quorlin", exe=None, args=(), escape=True, prepared=False, grid=False):
    """quorlin.exe (or exe) started in the fresh directory WORK/name (with
    prepared, the directory the caller has filled), its main window up and
    (with escape) the start-up notices escaped.  The Run is false, with the
    failure noted, when the window did not come; whatever is left of the
    run is stopped at the end."""
    d = os.path.join(WORK, name) if prepared else fresh(WORK, name)
    prog = start(exe or program(), d, *args, grid=grid)
    try:
        geometry = wait_window(prog, title)
        if not geometry:
            check(False, "%s: main window up: %r%s" % (name, error_log(d), ended(prog)))
        elif escape:
            escape_notices()
        yield Run(d, prog, geometry)
    finally:
        stop(prog)


def opened_at_start(shot_path):
    """After a start with a drawing on the command line (escape False): a
    shot kept at shot_path shows what reading the drawing left on the screen
    (its notices too), then the notices are escaped.  A first start asks
    nothing before the drawing is read: the shot is taken once a box is
    up or the command prompt shows (at most after 3 s)."""
    settled(lambda s: [t for t in window_titles() if t in NOTICE_TITLES] or command_prompt_shown(s), 3,
            quiet=QUIET_ALONE)
    park_pointer()
    Shot(shot_path)
    escape_notices()


def each_command_runs(run, names):
    """Every command of names starts and ends with Escape at its first
    question, and none is reported missing."""
    for name in names:
        command(name)
        answered(lambda: keys("Escape"), 0.3)
    ran_cleanly(run)


def ran_cleanly(run):
    """No command of the run was reported missing, and the program runs on."""
    text = error_log(run.dir)
    check("not built yet" not in text, "each command ran: %r" % text)
    check(run.prog.poll() is None, "the program runs on after the commands")


SAVE_QUESTION = NOTICE_TITLES[1]


def quit_by_typing(prog, seconds=60):
    """Ends the program as a user does: Esc answers a notice or a message
    still waiting (on the command line it only shows the prompt again), then
    "quit" and Enter; the question whether to save a changed drawing is
    answered No (Tab to it, Enter), as the test reads back only what it
    saved itself.  Repeated until the program ends; its exit code, or None
    when it did not end in time."""
    deadline = time.time() + seconds
    while prog.poll() is None and time.time() < deadline:
        keys("Escape", "Escape")
        type_text("quit")
        keys("Return")
        end = time.time() + 1.0
        while prog.poll() is None and time.time() < end:
            if shown(SAVE_QUESTION):
                painted(SAVE_QUESTION, 0.6)
                keys("Tab", "Return")
                gone(SAVE_QUESTION, 5)
                end = time.time() + 1.0
            else:
                time.sleep(0.1)
    return prog.poll()


def ended(prog):
    """For a failure note: the exit code and the last output of a run that
    ended by itself (a start that failed at once); empty while it runs."""
    if prog.poll() is None:
        return ""
    try:
        out = prog.communicate(timeout=10)[0] or b""
    except (subprocess.TimeoutExpired, ValueError):
        out = b""
    tail = out.decode("latin-1", "replace").strip().splitlines()[-5:]
    return "; it ended with exit code %d%s" % (prog.returncode, ": " + " | ".join(tail) if tail else "")


def stop(prog):
    """Kills what is left of a run (its whole process group)."""
    if prog.poll() is None:
        os.killpg(prog.pid, signal.SIGTERM)
        try:
            prog.wait(timeout=20)
        except subprocess.TimeoutExpired:
            os.killpg(prog.pid, signal.SIGKILL)


# ------------------------------------------------------------ checks

failures = []


def check(cond, what):
    """Notes a failed check and goes on, so that one run reports them all."""
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def report(passed):
    """The test's exit code: 0 and the passed text when nothing failed."""
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print(passed)
    return 0


def run_test(session, passed, dump=None):
    """A test's whole run: the installation registered, session() run and
    the exit code of report(passed).  dump names the program that reads
    back what the test saves (None: the test needs none); where it was not
    built the test is skipped (exit code 77)."""
    if dump is not None and not dump:
        print("the dump program is not built")
        return 77
    register_install(IMAGE)
    session()
    return report(passed)


def fresh(work, name):
    """An empty working directory work/name."""
    d = os.path.join(work, name)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    return d


def error_log(d):
    """The program's error log "errors" in its working directory d, with
    plain line ends; empty when there is none."""
    try:
        with open(os.path.join(d, "errors"), encoding="latin-1") as f:
            return f.read().replace("\r\n", "\n")
    except OSError:
        return ""


# ------------------------------------------------------------ the screen

def image_bytes(path, kind="ppm"):
    """(width, height, bytes) of an image file by ImageMagick: 8-bit RGB
    rows for kind "ppm", grey rows for "pgm"."""
    raw = subprocess.run(["convert", path, "-depth", "8", kind + ":-"], stdout=subprocess.PIPE,
                         timeout=60).stdout
    # P6 or P5 <w> <h> <max>\n<data>
    fields, pos = [], 0
    while len(fields) < 4:
        while raw[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not raw[pos:pos + 1].isspace():
            pos += 1
        fields.append(raw[start:pos])
    return int(fields[1]), int(fields[2]), raw[pos + 1:]


class Shot:
    """A screenshot of the whole display, kept at path, as rows of RGB bytes."""

    def __init__(self, path):
        self.path = path
        got = root_image()
        if got:
            # The pixels the display shows, as import takes them (without
            # the pointer), kept as a PNG file.
            self.w, self.h, self.data = got
            write_png(path, self.w, self.h, self.data)
        else:
            root_shot(path)
            self.w, self.h, self.data = image_bytes(path, "ppm")

    def px(self, x, y):
        i = 3 * (y * self.w + x)
        return self.data[i:i + 3]


_x = {}


def root_image():
    """(width, height, RGB rows) of the whole display by the X library's
    XGetImage, as import takes it: without the pointer, which the server
    draws into its pixels.  None where the library does not answer so
    (the caller takes a shot by import)."""
    import ctypes

    class XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                    ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                    ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                    ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]
    try:
        name = display()
        if name not in _x:
            lib = ctypes.CDLL("libX11.so.6")
            lib.XOpenDisplay.restype = ctypes.c_void_p
            lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
            lib.XDefaultRootWindow.restype = ctypes.c_ulong
            lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
            lib.XGetImage.restype = ctypes.POINTER(XImage)
            lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
            lib.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
            lib.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
            dpy = lib.XOpenDisplay(name.encode())
            _x[name] = (lib, dpy) if dpy else None
        if not _x[name]:
            return None
        lib, dpy = _x[name]
        root = lib.XDefaultRootWindow(dpy)
        g = [ctypes.c_uint() for _ in range(4)]
        rw, px, py = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        lib.XGetGeometry(dpy, root, ctypes.byref(rw), ctypes.byref(px), ctypes.byref(py), *(ctypes.byref(v) for v in g))
        w, h = g[0].value, g[1].value
        img = lib.XGetImage(dpy, root, 0, 0, w, h, 0xFFFFFFFF, 2)   # all planes, ZPixmap
        if not img:
            return None
        try:
            im = img.contents
            if im.bits_per_pixel != 32 or im.red_mask != 0xFF0000 or im.byte_order != 0:
                return None
            line = im.bytes_per_line
            rows = ctypes.string_at(im.data, line * h)
        finally:
            lib.XDestroyImage(img)
    except (OSError, AttributeError, ValueError):
        return None
    if line != 4 * w:
        rows = b"".join(rows[y * line:y * line + 4 * w] for y in range(h))
    out = bytearray(3 * w * h)
    out[0::3] = rows[2::4]
    out[1::3] = rows[1::4]
    out[2::3] = rows[0::4]
    return w, h, bytes(out)


def write_png(path, w, h, rgb):
    """8-bit RGB rows as a PNG file."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    line = 3 * w
    raw = b"".join(b"\0" + rgb[y * line:(y + 1) * line] for y in range(h))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def named_shot(prefix, name, park=True):
    """A Shot kept as WORK/<prefix>_<name>.png; with park the pointer is
    first moved out of the drawing area."""
    if park:
        park_pointer()
    return Shot(os.path.join(WORK, "%s_%s.png" % (prefix, name)))


def shots(prefix):
    """A test's shot(name): a Shot kept as WORK/<prefix>_<name>.png, the
    pointer parked out of the drawing area first."""
    return lambda name: named_shot(prefix, name)


def shots_until(prefix, seconds=20):
    """A test's shot_until(name, ok): shots kept as WORK/<prefix>_<name>.png,
    the pointer parked first, until ok(shot) holds or the time is up."""
    def until(name, ok, seconds=seconds):
        park_pointer()
        return shot_until(os.path.join(WORK, "%s_%s.png" % (prefix, name)), ok, seconds)
    return until


def shot_until(path, ok, seconds=30):
    """Screenshots until ok(shot) holds (or the time is up); the last shot."""
    end = time.time() + seconds
    while True:
        shot = Shot(path)
        if ok(shot) or time.time() > end:
            return shot
        time.sleep(0.3)



def settled_shot(path, before, area, change=True, seconds=20):
    """Shots until the area differs from before (with change) and two shots
    in a row agree there; the last one."""
    park_pointer()
    last = [None]

    def ok(s):
        if change and differs(before, s, area) == 0:
            return False
        same = last[0] is not None and differs(last[0], s, area) == 0
        last[0] = s
        return same
    return shot_until(path, ok, seconds)

class ScreenWatch:
    """Every picture that a box (x0, y0, x1, y1) of the display shows while
    the watch runs, in order, each as a Picture (when the watch ends); read
    from the file where the display keeps its pixels (Xvfb -fbdir,
    tools/wine-env.sh), so that a picture shown for a few milliseconds is
    caught as well.

        with e2e.ScreenWatch(box) as watch:
            ...
        watch.pictures
    """

    def __init__(self, box):
        self.box = box
        self.pictures = []
        self.available = False

    def __enter__(self):
        import mmap
        import struct
        import threading
        path = os.path.join(WINE_DIR, "Xvfb_screen0")
        # Only the display started for the environment keeps its pixels
        # there (a file left by one that was killed would never change).
        if not os.path.exists(os.path.join(WINE_DIR, "xvfb.pid")):
            return self
        try:
            self._file = open(path, "rb")
            self._map = mmap.mmap(self._file.fileno(), 0, access=mmap.ACCESS_READ)
        except (OSError, ValueError):
            return self
        head = struct.unpack(">25I", self._map[:100])
        # header size, bits per pixel (index 11), bytes per line (12), colour count (19)
        if head[11] != 32:
            return self
        self._data = head[0] + 12 * head[19]
        self._line = head[12]
        self.available = True
        self._rows = []
        self._stop = threading.Event()
        # On a busy machine a picture shown for milliseconds is caught only
        # when the look at the pixels, and the display that draws them, are
        # not kept waiting: both get a higher priority while the watch runs
        # where the system allows it (the old one comes back at the end).
        self._server = self._server_priority = None
        try:
            with open(os.path.join(WINE_DIR, "xvfb.pid")) as f:
                self._server = int(f.read().split()[0])
            self._server_priority = os.getpriority(os.PRIO_PROCESS, self._server)
            os.setpriority(os.PRIO_PROCESS, self._server, -10)
        except (OSError, ValueError, IndexError):
            self._server_priority = None
        self._thread = threading.Thread(target=self._watch, daemon=True)
        self._thread.start()
        return self

    def changes(self):
        """How many pictures were seen so far."""
        return len(self._rows) if self.available else 0

    def _watch(self):
        import threading
        # Whole rows of the screen, one copy a look: the box is cut out of
        # them afterwards.
        try:
            os.setpriority(os.PRIO_PROCESS, threading.get_native_id(), -20)
        except OSError:
            pass
        y0, y1 = self.box[1], self.box[3]
        start, end = self._data + y0 * self._line, self._data + y1 * self._line
        last = None
        while not self._stop.is_set():
            now = self._map[start:end]
            if now != last:
                self._rows.append(now)
                last = now

    def __exit__(self, *exc):
        if self.available:
            self._stop.set()
            self._thread.join(10)
            if self._server_priority is not None:
                try:
                    os.setpriority(os.PRIO_PROCESS, self._server, self._server_priority)
                except OSError:
                    pass
            self._map.close()
            self._file.close()
            x0, y0, x1, y1 = self.box
            line = self._line
            for rows in self._rows:
                data = b"".join(rows[y * line + 4 * x0:y * line + 4 * x1] for y in range(y1 - y0))
                if not self.pictures or self.pictures[-1].data != data:
                    self.pictures.append(Picture(x1 - x0, y1 - y0, data))
        return False


class Picture:
    """The pixels of a box of the screen (32-bit BGRX rows)."""

    def __init__(self, w, h, data):
        self.w, self.h, self.data = w, h, data

    def px(self, x, y):
        i = 4 * (y * self.w + x)
        return self.data[i:i + 3]

    def save(self, path):
        """The picture as an image file (by ImageMagick)."""
        subprocess.run(["convert", "-size", "%dx%d" % (self.w, self.h), "-depth", "8", "bgra:-",
                        "-alpha", "off", path], input=self.data, timeout=60)


def prompt_area(shot, x=12):
    """The box (x0, y0, x1, y1) of the prompt area in a Shot, with its
    frame: the lowest run of at least 30 rows of one colour in the column
    x (left of the text), as wide as that colour goes along its top row."""
    y = shot.h - 1
    while y > 30:
        c, y1 = shot.px(x, y), y
        while y > 0 and shot.px(x, y - 1) == c:
            y -= 1
        if y1 - y >= 30:
            x0, x1 = x, x
            while x0 > 0 and shot.px(x0 - 1, y) == c:
                x0 -= 1
            while x1 < shot.w - 1 and shot.px(x1 + 1, y) == c:
                x1 += 1
            return max(0, x0 - 3), max(0, y - 3), min(shot.w, x1 + 4), min(shot.h, y1 + 4)
        y -= 1
    return None


def prompt_reads(shot, texts):
    """Whether the prompt area of the Shot shows the lines of text from its
    top (more lines may follow)."""
    box = prompt_area(shot)
    if not box:
        return False
    x0, y0, x1, y1 = box
    data = b"".join(bytes(shot.px(x, y)[::-1]) + b"\0" for y in range(y0, y1) for x in range(x0, x1))
    return text_lines_read(Picture(x1 - x0, y1 - y0, data), texts, more=True)


def text_lines_read(pic, texts, more=False, widths=range(5, 20)):
    """Whether the text area that a Picture shows (the bottom-most block of
    rows in its most common colour, without the frame lines around it)
    holds the lines of text given, one a line from the top, in a font of
    fixed pitch; below them at most a cursor (with more, any lines).

    Each line is cut into character cells (the pitch and the left edge
    found here).  It reads as its text when its cells agree exactly where
    the text's characters agree and differ where they differ, the cells of
    spaces are blank and nothing stands after the text: a different text
    passes only if every pair of its characters agrees as the given text's
    do."""
    from collections import Counter
    w, h = pic.w, pic.h
    px = [[pic.data[4 * (y * w + x):4 * (y * w + x) + 3] for x in range(w)] for y in range(h)]
    bg = Counter(px[y][x] for y in range(0, h, 2) for x in range(0, w, 4)).most_common(1)[0][0]
    inside = [sum(1 for x in range(w) if px[y][x] == bg) > w // 2 for y in range(h)]
    bottom = max((y for y in range(h) if inside[y]), default=-1)
    if bottom < 0:
        return False
    top = bottom
    while top > 0 and inside[top - 1]:
        top -= 1
    # the frame: columns not in the background colour on any row of the block
    frame = {x for x in range(w) if all(px[y][x] != bg for y in range(top, bottom + 1))}
    ink = [[px[y][x] != bg and x not in frame for x in range(w)] for y in range(top, bottom + 1)]
    bands = []
    for y, row in enumerate(ink):
        if any(row):
            if bands and y == bands[-1][1] + 1:
                bands[-1][1] = y
            else:
                bands.append([y, y])
    if len(bands) < len(texts):
        return False
    pitch = None
    for (b0, b1), text in zip(bands, texts):
        cols = [x for x in range(w) if any(ink[y][x] for y in range(b0, b1 + 1))]

        def cell(x, cw):
            return b"".join(b"".join(px[top + y][x:x + cw]) for y in range(b0, b1 + 1))

        found = None
        for cw in ([pitch] if pitch else widths):
            lead = len(text) - len(text.lstrip(" "))
            for left in range(max(0, cols[0] - (lead + 1) * cw + 1), max(0, cols[0] - lead * cw + 1)):
                if left + cw * len(text) > w or cols[-1] >= left + cw * len(text):
                    continue
                cells = [cell(left + cw * i, cw) for i in range(len(text))]
                blank = bg * (cw * (b1 - b0 + 1))
                if any((c == " ") != (cells[i] == blank) for i, c in enumerate(text)):
                    continue
                if any((text[i] == text[j]) != (cells[i] == cells[j]) for i in range(len(text)) for j in range(i)):
                    continue
                found = cw
                break
            if found:
                break
        if not found:
            return False
        pitch = found
    # Below the lines at most the cursor, within one cell.
    for b0, b1 in [] if more else bands[len(texts):]:
        cols = [x for x in range(w) if any(ink[y][x] for y in range(b0, b1 + 1))]
        if cols[-1] - cols[0] >= pitch:
            return False
    return True


def changed_box(a, b, box, step=1):
    """The box (x0, y0, x1, y1) round the pixels of every step-th row and
    column of box that differ between two shots, or None."""
    x0, y0, x1, y1 = box
    pts = [(x, y) for y in range(y0, y1, step) for x in range(x0, x1, step) if a.px(x, y) != b.px(x, y)]
    if not pts:
        return None
    return min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts)


def differs(a, b, box, step=2):
    """How many pixels of every second row and column of the box (x0, y0,
    x1, y1) differ between two shots; with step 1 every pixel (a figure of
    one-pixel lines can lie wholly on the rows and columns skipped)."""
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1, step) for x in range(x0, x1, step) if a.px(x, y) != b.px(x, y))


def edge_pixel(empty, drawn, box, on_background=False):
    """A pixel of a drawn edge with more of the edge around it: (length,
    x, y) of the middle of the longest horizontal run in the box that
    differs between the shots, or None.  With on_background only pixels
    that show the background (the box's first pixel) in empty count."""
    best = None
    x0, y0, x1, y1 = box
    back = empty.px(x0, y0)
    for y in range(y0, y1):
        run = 0
        for x in range(x0, x1):
            if empty.px(x, y) != drawn.px(x, y) and (not on_background or empty.px(x, y) == back):
                run += 1
                if best is None or run > best[0]:
                    best = (run, x - run // 2, y)
            else:
                run = 0
    return best


def changed_near(a, b, x, y, r=2):
    """Whether a pixel within r of (x, y) differs between two shots."""
    return any(0 <= x + dx < a.w and 0 <= y + dy < a.h and a.px(x + dx, y + dy) != b.px(x + dx, y + dy)
               for dx in range(-r, r + 1) for dy in range(-r, r + 1))


def colours_near(shot, x, y, r=2):
    """The colours of the pixels within r of (x, y)."""
    return {bytes(shot.px(x + dx, y + dy)) for dx in range(-r, r + 1) for dy in range(-r, r + 1)}


def changed_count(a, b, view, y, x0, x1):
    """Pixels that differ between two shots along the world row y from x0
    to x1."""
    sx0, sy = view.at(x0, y)
    sx1, _ = view.at(x1, y)
    return sum(1 for sx in range(sx0, sx1 + 1) if a.px(sx, sy) != b.px(sx, sy))


def wait_for_change(before, path, seconds=20):
    """A screenshot (kept at path) once the screen differs from before (a
    dialog opened or closed); None when nothing changed in time."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        time.sleep(0.5)
        shot = Shot(path)
        if shot.data != before.data:
            return shot
    return None


def longest_run(a, b):
    """The longest horizontal run of pixels that differ: (row, first, last)."""
    best = (0, 0, -1)
    for y in range(a.h):
        run = 0
        for x in range(a.w):
            if a.px(x, y) != b.px(x, y):
                run += 1
                if run > best[2] - best[1] + 1:
                    best = (y, x - run + 1, x)
            else:
                run = 0
    return best


def background_near(img, x, y, r=3):
    """The colour most pixels around (x, y) show: the background of a
    drawing area, though a grid dot or a line may lie at the point itself."""
    counts = {}
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            p = img.px(x + dx, y + dy)
            counts[p] = counts.get(p, 0) + 1
    return max(counts, key=counts.get)


def background_rows(img, x, y, bg):
    """(top, bottom) rows of the background region through (x, y) along its
    column: it ends where three pixels in a row are not the background (a
    menu bar, a panel or the prompt area), while single pixels (grid dots,
    drawn lines) lie inside it.  Both rows are inside the region."""
    def end(step):
        yy, run = y, 0
        while 0 <= yy + step < img.h:
            yy += step
            run = run + 1 if img.px(x, yy) != bg else 0
            if run == 3:
                return yy - 3 * step
        return yy
    return end(-1), end(1)


class View:
    """World to screen, from the pixels of a first horizontal line drawn
    from (100, 100) to (100 + length, 100)."""

    def __init__(self, hrun, length):
        row, x0, x1 = hrun
        self.s = (x1 - x0) / float(length)
        self.x0, self.y0 = x0, row

    def at(self, x, y):
        return (round(self.x0 + (x - 100) * self.s), round(self.y0 - (y - 100) * self.s))


def park_pointer():
    """The pointer out of the drawing area, so that no cursor shows in a
    shot: once the program took its cursor away there, or the display
    stayed the same a while (at most half a second)."""
    pointer_moved(0, 0, 0.5, alone=True)


def pointer_to(view, x, y, wait=0.8):
    """The pointer moved onto the drawing point (x, y) of the view, and the
    figures that follow it drawn: the cursor drawn round the pointer and
    the display settled (at most wait seconds)."""
    pointer_moved(*view.at(x, y), wait)


def click_at(x, y, wait=0.3):
    """A click of the left button at the screen point (x, y): the pointer
    moved there first (the program answered the move, at most 0.3 s), then
    the click and its answer, the display changed and settled (at most
    wait seconds)."""
    pointer_moved(x, y, 0.3)
    screen = Screen()
    try:
        before = screen.frame() if screen else None
        xdotool("click", "1")
        settled(lambda s: s.frame() != before, wait, screen=screen)
    finally:
        screen.close()


def click(view, x, y, wait=0.3):
    """A click at the drawing point (x, y) of the view."""
    click_at(*view.at(x, y), wait=wait)


def command(name, wait=0.5):
    """A command typed on the command line: once it prompts for what comes
    next (at most wait seconds after Enter)."""
    entered(name, wait)


def extrude_window(view, corner0, corner1, ref, length):
    """Runs "extrude" on what a window from corner0 to corner1 (world points of
    the 2D view) holds, Enter, the reference point ref typed and the length
    typed with Enter; the move tool then shows the new solid."""
    command("extrude", wait=0.8)
    answered(lambda: type_text("i"), 0.3)
    click(view, *corner0, wait=0.4)
    click(view, *corner1, wait=0.4)
    answered(lambda: keys("Return"), 0.5)
    typed_point(*ref, wait=0.5)
    type_text(length)
    keys("Return")


def typed_line(points, wait=0.4):
    """A line through typed points, ended with Enter and left with Escape."""
    command("line")
    for x, y in points:
        typed_point(x, y, wait=wait)
    answered(lambda: keys("Return", "Escape"), 0.4)


def typed_dimension(name, p, q, at):
    """A dimension of two points: the command name, the points p and q and
    the place at typed, Enter accepting it and Esc ending the command."""
    command(name)
    for point in (p, q, at):
        typed_point(*point, wait=0.4)
    answered(lambda: keys("Return"), 0.4)
    answered(lambda: keys("Escape"), 0.4)


def typed_curve(points):
    """A kind-1 smooth curve through typed points: "curve", its kind from
    the menu, the points, Enter, the offered step count, and Escape."""
    command("curve", wait=1.0)
    answered(lambda: type_text("1"), 0.8)
    for x, y in points:
        typed_point(x, y, wait=0.4)
    answered(lambda: keys("Return"), 0.5)
    answered(lambda: keys("Return"), 0.8)
    answered(lambda: keys("Escape"), 0.8)


def typed_point(x, y, wait=0.2):
    """A point typed as absolute coordinates (the K option): "k" once the
    coordinates are asked (at most 0.2 s), then the coordinates and Enter
    once the point is taken (at most wait seconds after Enter)."""
    answered(lambda: type_text("k"), 0.2)
    entered("%g,%g" % (x, y), wait)



# ------------------------------------------------------------ drawing sessions

def first_line_view(prefix):
    """A first line drawn from (100, 100) to (320, 100) gives the view; the
    empty drawing's shot and the View, kept as <prefix>_*.png in WORK."""
    empty = Shot(os.path.join(WORK, prefix + "_empty.png"))
    command("line")
    typed_point(100, 100, wait=0.4)
    typed_point(320, 100, wait=0.4)
    keys("Return", "Escape")
    park_pointer()
    first = Shot(os.path.join(WORK, prefix + "_first_line.png"))
    hrun = longest_run(empty, first)
    check(hrun[2] - hrun[1] > 50, "line: a horizontal run of %d pixels" % (hrun[2] - hrun[1] + 1))
    return empty, View(hrun, 220)


def windows_titled(title):
    """How many mapped windows carry a title beginning with the text."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    return sum(1 for line in out.splitlines() if '"%s' % title in line and re.search(r"\d+x\d+\+", line))


def smallest_window(title):
    """(width, height, x, y) of the smallest window so titled: a dialog in
    front of the main window; None when there is none."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    best = None
    for line in out.splitlines():
        if '"%s' % title in line:
            m = re.search(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", line)
            if m:
                g = tuple(int(v) for v in m.groups())
                if g[0] > 50 and g[1] > 30 and (best is None or g[0] * g[1] < best[0] * best[1]):
                    best = g
    return best


def wait_windows(title, count, seconds=30):
    """Whether the count of windows so titled reaches count in time."""
    end = time.time() + seconds
    while time.time() < end:
        if windows_titled(title) == count:
            return True
        time.sleep(0.2)
    return False


def wait_for(cond, seconds):
    """Whether cond() becomes true within the time, asked every 0.3 s."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        if cond():
            return True
        time.sleep(0.3)
    return False


def held_open(path):
    """Whether a Windows program still holds the file open: a Wine server
    keeps every file its programs have open open itself."""
    real = os.path.realpath(path)
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % pid) as f:
                if not f.read().startswith("wineserver"):
                    continue
        except OSError:
            continue
        fds = "/proc/%s/fd" % pid
        try:
            names = os.listdir(fds)
        except OSError:
            continue
        for fd in names:
            try:
                if os.readlink(os.path.join(fds, fd)) == real:
                    return True
            except OSError:
                pass
    return False


def written(path, seconds=1.0):
    """Whether the file a step writes is there and written whole within the
    time: no process holds it open and its size stayed the same since the
    look before (a writer that closes and opens it again between parts)."""
    deadline = time.time() + seconds
    last = None
    while True:
        try:
            size = os.path.getsize(path)
        except OSError:
            size = None
        if size is not None and size == last and not held_open(path):
            return True
        if time.time() >= deadline:
            return False
        last = size
        time.sleep(0.05)


def titles():
    """The lines of the window tree that name a window of the program."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    return [line.strip() for line in out.splitlines() if "Quorlin" in line]


def current_drawing(name):
    """Whether the main window's title names the drawing name (a star
    follows the name of a modified drawing)."""
    return any(re.search(r'"Quorlin [^"]*\b%s(\.dwb)?\*?"' % name, t, re.I) for t in titles())


def second_drawing(d, first, second, answer=None):
    """The drawing shown saved as first.dwb in d by a played macro, then a
    new drawing second.dwb opened beside it (command 217): answer() fills
    the new drawing's dialog and presses OK (None: Enter takes it as it
    is).  Whether the second drawing became current."""
    play(d, "name.mcr", ["CmdN;+;118", "File;+;" + win_path(d, first + ".dwb")])
    check(wait_for(lambda: os.path.exists(os.path.join(d, first + ".dwb")), 60),
          "saveas: %s.dwb is written: %s" % (first, error_log(d)))
    written(os.path.join(d, first + ".dwb"))
    play(d, "open.mcr", ["CmdN;+;217", "File;+;" + win_path(d, second + ".dwb")])
    check(wait_windows("Quorlin", 2), "217: the new drawing's dialog opens")
    painted("Quorlin", 0.8)
    if answer:
        answer()
    else:
        keys("Return")
    check(wait_windows("Quorlin", 1), "217: the dialog closes")
    opened = wait_for(lambda: current_drawing(second), 60)
    check(opened, "217: the second drawing opens: %r %s" % (titles(), error_log(d)))
    settled(None, 1.0, quiet=QUIET_ALONE)
    return opened


def window_titles():
    """The title of every window of the window tree, in its order."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    return re.findall(r'^\s*0x[0-9a-f]+ "([^"]*)"', out, re.M)


def shown(title):
    """Whether a window of exactly this title is in the window tree."""
    return title in window_titles()


def wait_shown(title, seconds=10, answer=None):
    """Whether a window of the title comes within the time; with answer, a
    window so titled on the way (a notice) is answered with Enter."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        now = window_titles()
        if title in now:
            return True
        if answer and answer in now:
            keys("Return")
        time.sleep(0.3)
    return False


def gone(title, seconds=10):
    """Whether no window of the title is left within the time."""
    return wait_for(lambda: not shown(title), seconds)


def root_shot(path):
    """A picture of the whole display kept at path."""
    subprocess.run(["import", "-window", "root", path], env=x_env(), timeout=60)
    return path


def win_path(d, name):
    """The program's name of the file name in the directory d."""
    return "Z:" + os.path.join(d, name).replace("/", "\\")


# A typed command line holds 77 characters, and the path of a clone can be
# long: a file the test types is named through a short link to its folder.
TYPED_LINKS = "/tmp/quorlin-typed"


def typed_path(path):
    """The program's name of a file as the test types it: through a link
    /tmp/quorlin-typed/KEY to the file's folder (the program reads and writes
    the file itself), so the name stays short wherever the clone lies."""
    full = os.path.abspath(path)
    folder, name = os.path.split(full)
    key = hashlib.sha1(folder.encode()).hexdigest()[:8]
    link = os.path.join(TYPED_LINKS, key)
    os.makedirs(TYPED_LINKS, exist_ok=True)
    if os.path.realpath(link) != os.path.realpath(folder):
        # Replaced in one step: another run may resolve it meanwhile.
        tmp = "%s.%d" % (link, os.getpid())
        if os.path.lexists(tmp):
            os.remove(tmp)
        os.symlink(folder, tmp)
        os.replace(tmp, link)
    return "Z:" + os.path.join(link, name).replace("/", "\\")


def write_crlf(path, lines):
    """The lines into path, each ended by CR LF."""
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode())


def play(d, name, records):
    """Writes a macro of the records into d and types "!path" to play it."""
    write_crlf(os.path.join(d, name), records + ["", ""])
    type_text("!" + typed_path(os.path.join(d, name)))
    keys("Return")


def dxf_saved(d, name):
    """The drawing saved as the DXF file d/name by a played macro and read
    back with ezdxf: the document, or None when it is not written, does not
    read or does not audit clean."""
    import ezdxf
    path = os.path.join(d, name)
    play(d, name + ".mcr", ["CmdN;+;118", "File;+;" + win_path(d, name)])
    if not wait_for(lambda: os.path.exists(path), 20):
        return None
    written(path)
    try:
        doc = ezdxf.readfile(path)
    except Exception as err:  # noqa: BLE001
        print("%s: %s" % (path, err))
        return None
    return None if doc.audit().has_errors else doc


def fill_dialog(values):
    """The dialog opens over the main window; each value goes into its field
    with Enter (the focus passes on, the last to OK), Enter presses OK.
    Whether the dialog closed."""
    if not wait_windows("Quorlin", 2):
        return False
    painted("Quorlin", 0.5)
    box = smallest_window("Quorlin")
    screen = Screen()
    try:
        look = screen and box
        for v in values:
            before = screen.area(box) if look else None
            type_text(v)
            keys("Return")
            # the value shown and the focus on the next field
            settled(lambda s: look and s.area(box) != before, 0.25, screen=screen)
        shown = screen.area(box) if look else b""
        keys("Return")
        closed = wait_windows("Quorlin", 1)
        # The closing's repaint takes what is typed meanwhile: typing goes
        # on once the place of the dialog shows what lies under it.
        settled(lambda s: look and not mostly(s.area(box), shown), 0.8, screen=screen)
    finally:
        screen.close()
    return closed


def mostly(now, picture):
    """Whether the most common pixel of a picture (4 bytes a pixel, the face
    of a dialog) still covers half of the pixels now shown there."""
    from collections import Counter
    if not picture or len(now) != len(picture):
        return False
    face = Counter(picture[i:i + 4] for i in range(0, len(picture), 4 * 7)).most_common(1)[0][0]
    return now.count(face) * 4 * 2 >= len(now)


def solids_dumped(d, name, dump_exe):
    """The drawing saved by a played macro as name.dwb in d and its solids
    written by the dump program into name.txt; the path of the dump, or
    None (a failed check says which step failed)."""
    path = os.path.join(d, name + ".dwb")
    play(d, name + ".mcr", ["CmdN;+;118", "File;+;" + win_path(d, name + ".dwb")])
    if not wait_for(lambda: os.path.exists(path), 60):
        check(False, "%s: the drawing is written: %s" % (name, error_log(d)))
        return None
    written(path)
    dump = os.path.join(d, name + ".txt")
    subprocess.run([WINE_ENV, "run", WINE_DIR, dump_exe, win_path(d, name + ".dwb"), win_path(d, name + ".txt")],
                   timeout=120, check=False)
    if not os.path.exists(dump):
        check(False, "%s: the drawing is read back" % name)
        return None
    return dump


def dumped_boxes(dump):
    """The box (min and max corners) of every evaluated solid of a dump of
    the dump program, in its order (the parts of combinations left out)."""
    lines = open(dump).read().splitlines()
    boxes, at = [], 0
    while at < len(lines) and not lines[at].startswith("end"):
        what, _, _, nv, nt = lines[at].split()
        pts = [[float(x) for x in lines[at + 1 + i].split()] for i in range(int(nv))]
        at += 1 + int(nv) + int(nt)
        if what != "part":
            boxes.append(([min(p[k] for p in pts) for k in range(3)], [max(p[k] for p in pts) for k in range(3)]))
    return boxes


def solid_vertices(d, name, dump_exe):
    """The drawing saved by a played macro as name.dwb in d and read back:
    the vertices of its solids in the order of the file, or None."""
    solids = each_solid_vertices(d, name, dump_exe)
    return None if solids is None else [p for pts in solids for p in pts]


def each_solid_vertices(d, name, dump_exe):
    """As solid_vertices, a list of vertices for each solid."""
    dump = solids_dumped(d, name, dump_exe)
    if not dump:
        return None
    lines = open(dump).read().splitlines()
    solids, at = [], 0
    while at < len(lines) and not lines[at].startswith("end"):
        _, _, _, nv, nt = lines[at].split()
        solids.append([[float(x) for x in lines[at + 1 + i].split()] for i in range(int(nv))])
        at += 1 + int(nv) + int(nt)
    return solids


def steel_taken(cmd, before, shot, lines):
    """In the open result dialog of a mass command: Enter presses its
    material button, Enter takes the density dialog's steel, the lines
    change from the shot before, and Enter presses OK, now the default.
    shot(name) takes a kept screenshot."""
    w, h = before.w, before.h
    keys("Return")
    check(wait_windows("Quorlin", 3), "%s: Enter presses the material button: the density dialog opens" % cmd)
    time.sleep(0.5)
    shot("density")
    keys("Return")
    check(wait_windows("Quorlin", 2), "%s: Enter takes the steel density and its dialog closes" % cmd)
    time.sleep(0.8)
    weighed = shot("weighed")
    check(differs(before, weighed, (0, 0, w, h)) > 20, "%s: %s" % (cmd, lines))
    keys("Return")
    check(wait_windows("Quorlin", 1), "%s: OK, now the default, closes the result dialog" % cmd)


def field_boxes(shot, box, least=80):
    """The entry fields of a dialog in a Shot: the boxes (x0, y0, x1, y1),
    frame included, of the framed rectangles at least least pixels and less
    than half the box wide inside box (x0, y0, x1, y1), from the top down."""
    from collections import Counter
    bx0, by0, bx1, by1 = box
    bg = Counter(shot.px(x, y) for y in range(by0, by1, 3) for x in range(bx0, bx1, 3)).most_common(1)[0][0]
    runs = {}
    for y in range(by0, by1):
        x = bx0
        while x < bx1:
            if shot.px(x, y) == bg:
                x += 1
                continue
            s = x
            while x < bx1 and shot.px(x, y) != bg:
                x += 1
            # Wider than half the dialog: its title bar, not a field.
            if least <= x - s < (bx1 - bx0) // 2:
                runs.setdefault((s, x), []).append(y)
    out = []
    for (s, e), ys in runs.items():
        for a, b in zip(ys, ys[1:]):
            if 12 <= b - a <= 40 and all(shot.px(s, y) != bg and shot.px(e - 1, y) != bg for y in range(a, b)):
                out.append((s, a, e, b + 1))
    return sorted(set(out), key=lambda r: (r[1], r[0]))


def field_reads(shot, field, text):
    """Whether the entry field (a box from field_boxes) of a Shot shows the
    text and nothing after it (text_lines_read, in a font of fixed pitch)."""
    x0, y0, x1, y1 = field
    data = b"".join(bytes(shot.px(x, y)[::-1]) + b"\0" for y in range(y0, y1) for x in range(x0, x1))
    return text_lines_read(Picture(x1 - x0, y1 - y0, data), [text])


def window_box(title):
    """(width, height, x, y) of the window titled exactly so, or None."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=x_env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, timeout=30).stdout
    for line in out.splitlines():
        if '"%s":' % title in line:
            m = re.search(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", line)
            if m:
                return tuple(int(v) for v in m.groups())
    return None


def waited(value, seconds=20):
    """value() once it is true (asked every 0.2 s), or None after the time."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        v = value()
        if v:
            return v
        time.sleep(0.2)
    return None


def dim_icon(n):
    """A click on icon n of the dimensioning panel (4 icons a row).  Bare
    Xvfb has no window manager that keeps the panel above the main window
    once that is clicked; the panel is raised first, as one would keep it."""
    panel = waited(lambda: window_box("Icons"))
    check(panel is not None, "the dimensioning icon panel is open (icon %d)" % n)
    if not panel:
        return
    screen = Screen()
    try:
        before = screen.area(panel) if screen else None
        subprocess.run(["xdotool", "search", "--name", "^Icons$", "windowraise"], env=x_env(),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        settled(lambda s: s.area(panel) != before, 0.3, screen=screen)
    finally:
        screen.close()
    click_at(panel[2] + 27 + 44 * (n % 4), panel[3] + 46 + 44 * (n // 4))
    park_pointer()


def go_on_dimensioning():
    """Esc ends the dimension; the end box asks, and "Go on dimensioning"
    (its first button) goes back to the icons."""
    keys("Escape")
    d = waited(lambda: window_box("Quorlin"))
    check(d is not None, "Esc in the stage asks whether to end")
    if d:
        click_at(d[2] + 110, d[3] + 70)
        waited(lambda: window_box("Quorlin") is None, 10)
    park_pointer()


def bind_dimension(kind, p1, p2, place):
    """A dimension of the binding stage: icon kind, its two ends and its
    place typed, Enter; then back to the icons."""
    dim_icon(kind)
    typed_point(*p1, wait=0.5)
    typed_point(*p2, wait=0.5)
    typed_point(*place, wait=0.5)
    answered(lambda: keys("Return"), 0.5)
    go_on_dimensioning()


def rectangle_view(empty, drawn_path):
    """The rectangle from (100, 100) to (300, 200) drawn as one line through
    five points; the shot of it kept at drawn_path and the View.  Its top
    and bottom are the longest runs: the first found (the top, y 200) gives
    the view."""
    command("line")
    for x, y in ((100, 100), (300, 100), (300, 200), (100, 200), (100, 100)):
        typed_point(x, y)
    keys("Return", "Escape")
    park_pointer()
    drawn = Shot(drawn_path)
    view = View(longest_run(empty, drawn), 200)
    view.y0 += 100 * view.s
    return drawn, view


def bind_rectangle(view, member, corner0, corner1, below, right):
    """"bind" on the figure of the drawn member (a drawing point of the
    view) with a width dimension of the rectangle's bottom from corner0 to
    corner1 at the height below and a height dimension of its right side at
    the x right; the stage is finished and the command left with Escape."""
    (x0, y0), (x1, y1) = corner0, corner1
    command("bind")
    click(view, *member)
    keys("Return")
    bind_dimension(0, (x0, y0), (x1, y0), ((x0 + x1) / 2, below))
    bind_dimension(3, (x1, y0), (x1, y1), (right, (y0 + y1) / 2))
    dim_icon(9)
    check(waited(lambda: window_box("Icons") is None, 10), "bind: finishing closes the icon panel")
    settled(None, 0.5, quiet=QUIET_ALONE)
    answered(lambda: keys("Escape"), 0.5)


def bound_rectangle(shot, prefix):
    """The set-up of the parameter group tests: the empty drawing's shot
    (shot("empty")), the rectangle of rectangle_view drawn (its shot kept as
    WORK/<prefix>_rectangle.png) and bound by bind_rectangle from its bottom
    line, a width dimension below at y 60 and a height dimension at x 340;
    (empty, drawn, view)."""
    empty = shot("empty")
    drawn, view = rectangle_view(empty, os.path.join(WORK, "%s_rectangle.png" % prefix))
    bind_rectangle(view, (200, 100), (100, 100), (300, 200), 60, 340)
    return empty, drawn, view


def edit_group(view, member, fixed):
    """"editgroup" on the group of the drawn member (a drawing point of the
    view), the line at the drawing point fixed picked for its fixed end;
    the parameter dialog's box (w, h, x, y) once it opens, None when it
    does not come."""
    command("editgroup")
    click(view, *member)
    answered(lambda: keys("Return"), 0.5)
    click(view, *fixed)
    return waited(lambda: window_box("Quorlin"))


def new_colour_pixels(before, after, box):
    """How many pixels of the box show in after a colour that no pixel of
    the box has in before (a figure left in the highlight colour)."""
    x0, y0, x1, y1 = box
    pts = [(x, y) for y in range(y0, y1) for x in range(x0, x1)]
    new = {after.px(x, y) for x, y in pts} - {before.px(x, y) for x, y in pts}
    return sum(1 for x, y in pts if after.px(x, y) in new)


def stage_stored(what):
    """Esc in the dimensioning stage of a parameter group and Enter in the
    box that asks how to end it: the group is stored and the panel closes."""
    check(waited(lambda: window_box("Icons")) is not None, "%s: the stage opens its icon panel" % what)
    keys("Escape")
    check(waited(lambda: window_box("Quorlin")) is not None, "%s: Esc in the stage asks to end" % what)
    keys("Return")
    check(waited(lambda: window_box("Icons") is None, 10), "%s: the stored group closes the panel" % what)
    settled(None, 0.5, quiet=QUIET_ALONE)


def user_function_key(d, key, command):
    """The user's function keys in d/cfg with key ("s9" for Shift+F9) given
    to the command's typed name, as the key settings would write them."""
    with open(os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "data", "lang", "fkeys.en")) as f:
        lines = [key + ";" + command if l.startswith(key + ";") else l.rstrip("\r\n") for l in f]
    os.makedirs(os.path.join(d, "cfg"), exist_ok=True)
    write_crlf(os.path.join(d, "cfg", "fkeys.en"), lines)


def saved_drawing(run, name="bound.dwa"):
    """The drawing saved by a played macro (command 118) as run.dir/name:
    {kind: [lines]} of the independent decoder of the drawing files."""
    import sys
    sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
    import dwg_decode
    path = os.path.join(run.dir, name)
    macro = os.path.join(run.dir, "save.mcr")
    with open(macro, "wb") as f:
        f.write(("CmdN;+;118\r\nFile;+;%s\r\n\r\n" % ("Z:" + path.replace("/", "\\"))).encode())
    type_text("!" + typed_path(macro))
    keys("Return")
    check(waited(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 60),
          "the macro saved %s: %s" % (name, error_log(run.dir)))
    written(path)
    out = {}
    if os.path.exists(path):
        for line in dwg_decode.decode(path):
            out.setdefault(line.split()[0], []).append(line)
    return out


def group_records(group_line):
    """The equations of a group line of the independent decoder: a list of
    each one's words."""
    words = [int(v) for v in group_line.split("|")[1].split()]
    out, p = [], 1
    while p + 1 < len(words) and words[p + 1] >= 2:
        out.append(words[p + 2:p + words[p + 1]])
        p += words[p + 1]
    return out


def open_drawing(name):
    """A drawing of the working directory opened with "open"."""
    command("open", wait=0.3)
    check(wait_windows("Files", 1), "open: the file dialog opens")
    painted("Files", 0.5)
    was = titles()
    type_text(name)
    keys("Return")
    check(wait_windows("Files", 0), "open: the file dialog takes the name")
    # Read: the main window's title names the drawing (or a box says why
    # not), and the drawing is drawn.
    settled(lambda s: titles() != was, 2.0, quiet=QUIET_ALONE)


# The file type buttons and the name field of the file dialog ("Files"),
# from its corner.
FILE_TYPE_BUTTON = {".dxf": (100, 160), ".igs": (181, 160)}
FILE_NAME_FIELD = (230, 273)


def named_in_file_dialog(name, command_name, ext=None, shot=None):
    """The command whose file dialog opens typed, the file type of ext
    clicked there (None: the type it opens with), the name typed into its
    name field (the picture kept at shot, when given), Enter.  Whether the
    dialog took the name."""
    command(command_name, wait=0.5)
    check(wait_windows("Files", 1), "%s: the file dialog opens" % command_name)
    painted("Files", 0.5)
    box = window_box("Files")
    if not box:
        return False
    x, y = box[2], box[3]
    if ext:
        click_at(x + FILE_TYPE_BUTTON[ext][0], y + FILE_TYPE_BUTTON[ext][1], wait=0.5)
    click_at(x + FILE_NAME_FIELD[0], y + FILE_NAME_FIELD[1], wait=0.3)
    type_text(name)
    if shot:
        park_pointer()
        Shot(shot)
    keys("Return")
    took = wait_windows("Files", 0)
    check(took, "%s: the dialog takes the name %s" % (command_name, name))
    return took


def place_box(values, empty, area, placing_path):
    """The box command with its values typed into its dialog, the move
    tool's picture of the new box waited for (against the shot empty),
    Enter places it; whether the dialog took the values."""
    command("box", wait=0.8)
    taken = fill_dialog(values)
    check(taken, "box: its dialog takes the values")
    park_pointer()
    shot_until(placing_path, lambda s: differs(empty, s, area) > 10)
    keys("Return")
    return taken


def expose(x, y, w, h, pieces=1):
    """The screen rectangle (x, y, w, h) of the window under its centre
    exposed as when a window of another program is taken away from over it
    (ui/tests/helpers/expose_window.cpp), in the given number of strips."""
    exe = os.path.join(os.environ["QUORLIN_BINARY_DIR"], "ui", "expose_window.exe")
    subprocess.run([WINE_ENV, "run", WINE_DIR, exe, str(x), str(y), str(w), str(h), str(pieces)],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)


def librecad_page(dxf, name, dpi, scale=1):
    """The page LibreCAD draws of a DXF file (librecad dxf2pdf at the scale,
    then pdftoppm at dpi), kept as WORK/name.png: (width, height, the set of
    dark pixels), or None (the failure noted) when it cannot."""
    local = os.path.join(WORK, name + ".dxf")
    if os.path.abspath(dxf) != local:
        shutil.copy(dxf, local)
    pdf = os.path.join(WORK, name + ".pdf")
    if os.path.exists(pdf):
        os.remove(pdf)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        subprocess.run(["librecad", "dxf2pdf", "-s", str(scale), "-m", name + ".dxf"], cwd=WORK, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    except subprocess.TimeoutExpired:
        check(False, "librecad dxf2pdf finishes on %s" % name)
        return None
    if not os.path.exists(pdf):
        check(False, "librecad dxf2pdf writes %s.pdf" % name)
        return None
    base = os.path.join(WORK, name)
    subprocess.run(["pdftoppm", "-png", "-r", str(dpi), "-singlefile", pdf, base], timeout=60)
    if not os.path.exists(base + ".png"):
        check(False, "pdftoppm renders %s" % name)
        return None
    w, h, data = image_bytes(base + ".png", "pgm")
    return w, h, {(i % w, i // w) for i, v in enumerate(data[:w * h]) if v < 128}


# ------------------------------------------------------------ shared set-ups and read-backs

# manifold-3d (installed by npm into the build tree) and the script that
# hands it the solids of a solidops_dwbsolids dump.
MANIFOLD_MODULES = os.path.join(os.environ.get("QUORLIN_BINARY_DIR", ""), "npm", "node_modules", "manifold-3d")
MANIFOLD_JS = os.path.join(os.environ.get("QUORLIN_SOURCE_DIR", ""), "solidops", "tests", "tools",
                           "dwb_manifold.mjs")


def manifold_answers(dump):
    """manifold-3d's answer (a dict of its JSON line) for each solid of the
    dump that solids_dumped wrote."""
    out = subprocess.run(["node", MANIFOLD_JS, dump, MANIFOLD_MODULES], stdout=subprocess.PIPE, text=True,
                         timeout=120)
    return [json.loads(line) for line in out.stdout.splitlines() if line.strip()]


def empty_drawing_area(run, prefix):
    """The shot prefix_empty of the run's empty drawing, and (x0, y0, x1, y1)
    of its drawing area: the runs of the background colour across and down
    from a point a third across and half down the main window."""
    ww, wh, wx, wy = run.geometry
    empty = named_shot(prefix, "empty")
    x, y = wx + ww // 3, wy + wh // 2
    bg = empty.px(x, y)
    y0, y1 = background_rows(empty, x, y, bg)

    def end(step):
        xx = x
        while 0 <= xx + step < empty.w and empty.px(xx + step, y) == bg:
            xx += step
        return xx
    x0, x1 = end(-1), end(1)
    check(x1 - x0 > 400 and y1 - y0 > 300, "the drawing area found: %r" % ((x0, y0, x1, y1),))
    return empty, (x0, y0, x1, y1)


def changed_in(a, b, box):
    """The pixels (x, y) of the box (x0, y0, x1, y1), its edges included,
    where the shots a and b differ."""
    x0, y0, x1, y1 = box
    return [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if b.px(x, y) != a.px(x, y)]


def wait_until(cond, seconds):
    """Whether cond() becomes true within the time, asked every 0.3 s, with
    one last look when the time is up (a file written just then counts)."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        if cond():
            return True
        time.sleep(0.3)
    return cond()


def dwb_entities(path):
    """The entities of the drawing file path read by the independent
    decoder: (kind, [integers], text, [reals]) for each."""
    import sys
    sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "files", "tests"))
    import dwg_decode
    with open(path, "rb") as f:
        dump = dwg_decode.decode_dwb(f.read())
    out = []
    for line in dump:
        if not line.startswith("entity "):
            continue
        parts = [p.strip() for p in line[len("entity "):].split("|")]
        head = [int(v) for v in parts[0].split()]
        ints = [int(v) for v in parts[1].split()] if len(parts) > 1 and parts[1] else []
        text = (bytes.fromhex(parts[2]).split(b"\0")[0].decode("latin-1")
                if len(parts) > 2 and parts[2] not in ("", "-") else "")
        reals = [float(v) for v in parts[3].split()] if len(parts) > 3 and parts[3] else []
        out.append((head[0], ints, text, reals))
    return out


def placed_and_saved(prog, geometry, d, name, records, what):
    """The macro records (placing what, "the symbols" say) played in the
    session that macro_session's at_command_line started, then the drawing
    saved as d/name.dwb: the file waited for, the settled drawing area kept
    as name_placed_kept.png, the program still running and every command
    built.  The saved path, or None."""
    import sys
    sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "draft2d", "tests"))
    import transform_e2e_test as macro
    records = records + ["CmdN;+;118", "File;+;" + win_path(d, name + ".dwb")]
    macro.play(macro.write_macro(d, "place", records), 2)
    saved = os.path.join(d, name + ".dwb")
    check(wait_until(lambda: os.path.exists(saved), 60), "the drawing is saved: %s" % error_log(d))
    time.sleep(1)
    path = macro.settled(geometry, name + "_placed")
    shutil.copy(path, os.path.join(WORK, name + "_placed_kept.png"))
    check(prog.poll() is None, "the program runs on after placing %s" % what)
    check("not built" not in error_log(d), "the commands ran: %s" % error_log(d))
    return saved if os.path.exists(saved) else None


def backups_every(d, steps):
    """d/cfg/system.con: the installed one with an automatic backup copy
    after every so many steps."""
    with open(os.path.join(IMAGE, "lib", "cfg", "system.con"), "rb") as f:
        system = f.read().decode("latin-1").split("\r\n")
    at = next(i for i, r in enumerate(system) if r.startswith("# Automatic backup"))
    system[at + 1] = "%d;0" % steps
    os.makedirs(os.path.join(d, "cfg"), exist_ok=True)
    with open(os.path.join(d, "cfg", "system.con"), "wb") as f:
        f.write("\r\n".join(system).encode("latin-1"))


def backup_records(path):
    """The records of "backup.con": [file, copy, copy newer, current]."""
    with open(path, "rb") as f:
        rows = f.read().decode("latin-1").split("\r\n")
    data = [r for r in rows if r.strip() and not r.startswith("#")]
    return [data[i:i + 4] for i in range(0, len(data) - 3, 4)]


def title_has(part):
    """A main window's title holds part (names are shown in the user's case)."""
    return any(part.lower() in t.lower() for t in titles())


def saved_by_command(d, done):
    """Command 328 played until done() shows the save (a typed line that meets
    the repaint after a box closed is lost; saving twice is harmless)."""
    for _ in range(3):
        play(d, "save.mcr", ["CmdN;+;328"])
        if wait_for(done, 20):
            return True
        keys("Escape")
    return False


def ran_test(name, session, passed):
    """A test's whole run in one start of quorlin.exe: the installation
    registered, the program running in WORK/name (running), session(run)
    once its window is up, then no command reported missing and the
    program still running; the exit code of report(passed)."""
    register_install(IMAGE)
    with running(name) as run:
        if run:
            session(run)
            ran_cleanly(run)
    return report(passed)


def extruded_box(shot_until, view, corner0, corner1, ref, before, area, name):
    """From the 2D view: "extrude" on the outline a window from corner0 to
    corner1 holds (extrude_window, reference point ref, length 20), the move
    tool's picture of the new solid waited for against before (a shot of the
    3D view, area its drawing area) and Enter to place it.  The 3D view once
    it shows the solid; the test's shot_until keeps the shots under name."""
    command("view2d", wait=1.5)
    extrude_window(view, corner0, corner1, ref, "20")
    shot_until(name + "_placing", lambda s: differs(before, s, area) > 20)
    keys("Return")
    time.sleep(0.5)
    return shot_until(name, lambda s: differs(before, s, area) > 20)


def box_to_pick(run, values, shot, shot_until):
    """The run's 3D view and in it a box, its dialog filled with values, placed
    by Enter where the move tool shows it: (the drawing area clear of the
    status panel, the shot of the empty 3D view, the shot with the box, the
    screen point of a straight edge of the box, or None with the failure
    noted); the shots by the test's shot and shot_until."""
    w, h = run.geometry[0], run.geometry[1]
    area = (20, 70, w - 170, h - 80)
    command("view3d", wait=1.5)
    empty3d = shot("empty3d")
    command("box", wait=0.8)
    check(fill_dialog(values), "box: its dialog takes the values")
    placing = shot_until("box_placing", lambda s: differs(empty3d, s, area) > 10)
    keys("Return")
    box = shot_until("box", lambda s: differs(placing, s, area) > 0, seconds=5)
    found = edge_pixel(empty3d, box, area)
    check(found is not None and found[0] >= 10, "box: a straight edge to pick: %r" % (found,))
    return area, empty3d, box, (found[1], found[2]) if found else None


def placed_on_face(name, values, edge, before, area, shot_until):
    """The solid command name, its dialog filled with values, the new solid
    put onto the face the pointer over the screen point edge picks (space),
    its picture in the move tool waited for against the shot before, and
    Enter: the shots of the move tool's picture and of the placed solid."""
    command(name, wait=0.8)
    check(fill_dialog(values), "%s: its dialog takes the values" % name)
    xdotool("mousemove", str(edge[0]), str(edge[1]))
    time.sleep(0.5)
    keys("space")
    time.sleep(0.6)
    placing = shot_until("%s_placing" % name, lambda s: differs(before, s, area) > 10)
    keys("Return")
    time.sleep(1.0)
    placed = shot_until("%s_placed" % name, lambda s: differs(placing, s, area) > 0, seconds=5)
    return placing, placed


def binding_rectangle(shot, prefix):
    """The empty drawing's shot (shot("empty")), the rectangle of
    rectangle_view drawn (its shot kept as WORK/<prefix>_rectangle.png) and
    "bind" started on it from its bottom line, up to the stage's icon panel:
    (empty, drawn, view)."""
    empty = shot("empty")
    drawn, view = rectangle_view(empty, os.path.join(WORK, "%s_rectangle.png" % prefix))
    command("bind")
    click(view, 200, 100)
    keys("Return")
    check(waited(lambda: window_box("Icons")) is not None, "bind: the stage opens its icon panel")
    return empty, drawn, view


def file_text(path):
    """The file's text (read as latin-1), empty when it cannot be read."""
    try:
        with open(path, "rb") as f:
            return f.read().decode("latin-1")
    except OSError:
        return ""


def pixels_differing(a, b):
    """How many pixels differ between the image files a and b (ImageMagick's
    compare); -1 when it cannot tell."""
    out = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True, timeout=60).stdout.strip()
    try:
        return int(float(out.split()[0]))
    except (ValueError, IndexError):
        return -1


def outline_view(shot, points, name, side, prefix=""):
    """The empty drawing's shot (shot(prefix + "empty")), then the outline
    through the points typed as one line, its shot kept as prefix + name.
    The outline's lower side, from (100, 100), is its longest line and gives
    the View; it is checked to be drawn longer than 50 pixels (side names
    it): (empty, drawn, view)."""
    empty = shot(prefix + "empty")
    typed_line(points)
    drawn = shot(prefix + name)
    hrun = longest_run(empty, drawn)
    check(hrun[2] - hrun[1] > 50, "line: %s, %d pixels" % (side, hrun[2] - hrun[1] + 1))
    return empty, drawn, View(hrun, 100)


def box_in_view3d(run, values, shot, prefix, empty_name):
    """The run's 3D view with a box placed in it by place_box (its dialog
    filled with values, the move tool's picture kept as
    WORK/<prefix>_placing.png): (the drawing area clear of the status panel,
    the shot of the empty view, kept under empty_name by the test's shot)."""
    w, h = run.geometry[0], run.geometry[1]
    area = (20, 70, w - 170, h - 80)
    command("view3d", wait=1.5)
    empty = shot(empty_name)
    place_box(values, empty, area, os.path.join(WORK, "%s_placing.png" % prefix))
    return area, empty


def catalogue_names(path):
    """The item names of a catalogue file, in its order: a count after the
    magic number, then each item's length, level and flags before its name."""
    with open(path, "rb") as f:
        data = f.read()
    _, count = struct.unpack_from("<ii", data, 0)
    out, at = [], 8
    for _ in range(count):
        length = struct.unpack_from("<i", data, at)[0]
        out.append(data[at + 12:data.index(b"\0", at + 12)].decode("latin-1"))
        at += length
    return out
