#!/usr/bin/env python3
"""quorlin.exe from the installation image, started under Wine from fresh
working directories: options and usage text, exit codes, the error log
"errors", the installation found through the registry, "paths.con" copied on
the first start and the configuration directory made.

    quorlin_start_test.py CMAKE

CMAKE lays out the image first (cmake --install), so that the test runs
against what the build just made.  The registry key is changed for some
cases and set back to the image at the end.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WINE_ENV = os.environ["QUORLIN_WINE_ENV"]
WINE_DIR = os.environ["QUORLIN_WINE_DIR"]
BUILD = os.environ["QUORLIN_BINARY_DIR"]
IMAGE = os.environ["QUORLIN_INSTALL_DIR"]
WORK = os.environ["QUORLIN_TEST_DIR"]
EXE = os.path.join(IMAGE, "bin", "quorlin.exe")

KEY = r"HKLM\SOFTWARE\Quorlin\Quorlin\en"
KEY_PLAIN = r"HKLM\SOFTWARE\Quorlin\Quorlin"
KEY_TOP = r"HKLM\SOFTWARE\Quorlin"

USAGE = (
    "usage : quorlin [-noblock] [-noasoc] [-nopalette] [-help]\n"
    "        [-confdir directory] [filename]\n"
    "\n"
    "-noblock : destroy all blocks in first loaded drawing\n"
    "-noasoc : destroy all parametrical bindings and 3D in first \n"
    "          loaded drawing\n"
    "-nopalette : don't create quorlin color palette\n"
    "-confdir directory : load configurations from directory\n"
    "-help : print this messages\n"
    "filename : name of first loaded file\n"
)
# What the start-up logs of the parts that are not built yet: the drawing
# named on the command line.  The information text of a first start without
# "system.con" comes up in the viewer and logs nothing.
# The icon menu ships with the installation: the start-up logs nothing of
# it; without an installation it is not found, which the log says.
NOTICES = ""
NO_ICON_MENU = "The icon menu is not loaded.\nIcon panels are not available in this run.\n"
NO_WEB_FILES = "Canot open inet.con\nCanot open browser.con\n"
# What a start without a known installation finds in the working directory.
LANGUAGE_FILES = ["estr.en", "commands.en", "ctrlk.en", "fkeys.en", "menu.en", "menu3.en", "simplex.fon"]

check = e2e.check


def crlf(text):
    return text.replace("\n", "\r\n").encode()


def wine(*args, cwd=None):
    return subprocess.run([WINE_ENV, "run", WINE_DIR, *args], cwd=cwd,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)


def reg(*args):
    wine("reg", *args)


def register(key=KEY, value="Path", path="Z:" + IMAGE):
    reg("delete", KEY_TOP, "/f")
    reg("add", key, "/v", value, "/t", "REG_SZ", "/d", path, "/f")


def fresh(name):
    return e2e.fresh(WORK, name)


def quorlin(cwd, *args, answer=False):
    """Runs the program to its end in cwd as the test left it.  Once its
    main window is up it checks the data directories (a dialog when some
    are missing or the configuration directory was made), shows the
    start-up notices and waits for a key each, then for a command: the test
    answers on the display as a user would, Esc for the directory check
    (nothing is created) or, with answer, Enter (the check's first button
    creates), and types "quit"."""
    prog = e2e.start(EXE, cwd, *args, first=True)
    try:
        if e2e.wait_window(prog, "Quorlin", 60):
            if answer:
                check(e2e.directory_check_answered(), "%s: the directory check comes and Enter answers it" % cwd)
            else:
                # The directory check, when it comes, or else the first notice.
                if e2e.wait_shown(e2e.message(2885), 2):
                    e2e.painted(e2e.message(2885), 0.5)
                e2e.keys("Escape")
        e2e.quit_by_typing(prog, 120)
    finally:
        e2e.stop(prog)
    out = prog.communicate()[0]
    return prog.returncode, out


def read(path):
    with open(path, "rb") as f:
        return f.read()


def errors(cwd):
    """The error log without the report of the command loop's directory
    check (its dialog is not built yet: the lists are logged)."""
    p = os.path.join(cwd, "errors")
    if not os.path.exists(p):
        return None
    kept, in_report = [], False
    for line in read(p).split(b"\r\n"):
        if line.startswith(b"directory check dialog not built yet"):
            in_report = True
            continue
        if in_report and line.startswith(b"  "):
            continue
        in_report = False
        kept.append(line)
    return b"\r\n".join(kept)


def dir_check_report(cwd):
    """The directory check logged instead of asked."""
    p = os.path.join(cwd, "errors")
    return os.path.exists(p) and b"directory check without its dialog" in read(p)


def first_start_of_a_new_installation():
    """An installation laid out as the run command lays it out (cmake
    --install of the build into an empty directory, registered) and started
    in an empty working directory: the main window comes up with the
    directory check in front of it, which tells that the configuration
    directory was made and asks for the backup directory (screenshot kept);
    Enter, on its first button, makes it, and the main window is alone.  A
    second start there asks nothing."""
    image = fresh("new_image")
    subprocess.run([sys.argv[1], "--install", BUILD, "--prefix", image], check=True, stdout=subprocess.DEVNULL)
    register(path="Z:" + image)
    d = fresh("new_start")
    exe = os.path.join(image, "bin", "quorlin.exe")
    prog = e2e.start(exe, d, first=True)
    try:
        up = e2e.wait_window(prog, "Quorlin", 60)
        check(up is not None, "new installation: main window up")
        if up:
            asked = e2e.wait_shown(e2e.message(2885), 30)
            check(asked, "new installation: the directory check is shown: %r" % e2e.window_titles())
            e2e.painted(e2e.message(2885), 1)
            e2e.Shot(os.path.join(WORK, "first_start.png"))
            check(not os.path.exists(os.path.join(d, "backup")), "new installation: nothing made before the answer")
            check(os.path.isdir(os.path.join(d, "cfg")), "new installation: the configuration directory made")
            check(e2e.directory_check_answered(5), "new installation: Enter answers the directory check")
            check(e2e.wait_for(lambda: os.path.isdir(os.path.join(d, "backup")), 10),
                  "new installation: its first button makes the backup directory")
            # Nothing more comes once the start shows the command prompt.
            e2e.start_done(2)
            check(e2e.windows_titled("Quorlin") == 1,
                  "new installation: %d windows open after the check" % e2e.windows_titled("Quorlin"))
        e2e.quit_by_typing(prog, 120)
    finally:
        e2e.stop(prog)
    # The second start finds what the first one made.
    prog = e2e.start(exe, d, first=True)
    try:
        up = e2e.wait_window(prog, "Quorlin", 60)
        check(up is not None, "new installation, second start: main window up")
        if up:
            e2e.start_done(4)
            e2e.Shot(os.path.join(WORK, "second_start.png"))
            check(e2e.windows_titled("Quorlin") == 1 and not e2e.shown(e2e.message(2885)),
                  "new installation, second start: %r open" % e2e.window_titles())
        e2e.quit_by_typing(prog, 120)
    finally:
        e2e.stop(prog)
        register()
    log = e2e.error_log(d)
    check(not log, "new installation: errors %r" % log)
    for sub in ["blocks", "symbols", "help", "icons", "macros", "panels", "data"]:
        check(os.path.isdir(os.path.join(image, "lib", sub)), "new installation: lib/%s in the image" % sub)
    shutil.rmtree(image, ignore_errors=True)   # a whole image: not kept


def main():
    subprocess.run([sys.argv[1], "--install", BUILD, "--prefix", IMAGE],
                   check=True, stdout=subprocess.DEVNULL)
    shipped_paths = read(os.path.join(IMAGE, "lib", "paths.con"))
    try:
        first_start_of_a_new_installation()
        register()

        # First start in a new working directory.
        d = fresh("first")
        rc, out = quorlin(d, answer=True)
        check(rc == 0, "first start: exit code %d" % rc)
        check(out == crlf("\nQuorlin 6.2-0.3\nMechanical CAD for drawing and 3D design\n"),
              "first start: banner %r" % out)
        check(errors(d) == crlf(NOTICES), "first start: errors %r" % errors(d))
        check(not dir_check_report(d), "first start: the command loop asks before it makes the data directories")
        check(os.path.exists(os.path.join(d, "paths.con"))
              and read(os.path.join(d, "paths.con")) == shipped_paths,
              "first start: paths.con copied from the image")
        check(os.path.isdir(os.path.join(d, "cfg")), "first start: configuration directory cfg made")
        check(os.path.isdir(os.path.join(d, "backup")), "first start: backup directory made")

        # The working directory's own paths.con is used and kept: an
        # unknown permission word is logged, the new configuration
        # directory made.
        text = read(os.path.join(d, "paths.con")).decode()
        text = text.replace("cfg\\\r\n", "cfg2\\\r\n").replace("-rw-rw-rw-\r\n", "-rwxrwxrwx\r\n", 1)
        with open(os.path.join(d, "paths.con"), "wb") as f:
            f.write(text.encode())
        rc, out = quorlin(d, "a.dwb", "-noblock")
        check(rc == 0, "second start: exit code %d" % rc)
        log = errors(d) or b""
        check(b"file paths.con : unknown permission -rwxrwxrwx on line" in log, "second start: %r" % log)
        check(log.endswith(crlf(NOTICES)), "second start: notices last %r" % log)
        check(os.path.isdir(os.path.join(d, "cfg2")), "second start: cfg2 made")
        check(read(os.path.join(d, "paths.con")) == text.encode(), "second start: paths.con kept")

        # A drawing named last on the command line that does not exist is
        # made as a new drawing of that name: nothing about it is logged.
        rc, out = quorlin(d, "-noasoc", "b.dwb")
        check(rc == 0, "named drawing: exit code %d" % rc)
        log = errors(d) or b""
        check(b"file_open_cmd" not in log, "named drawing: %r" % log)

        # Usage text: exact, exit code 0, before the error log is opened.
        for args, first in [(["-help"], ""),
                            (["-confpath"], ""),
                            (["a.dwb", "-confpath"], ""),
                            (["-confdir", "x"], "unknown argument -confdir\n"),
                            (["-x", "a.dwb"], "unknown argument -x\n"),
                            (["a" * 300], "argument too long: " + "a" * 40 + "...\n")]:
            d = fresh("usage")
            rc, out = quorlin(d, *args)
            check(rc == 0, "%s: exit code %d" % (args[:2], rc))
            check(out == crlf(first + USAGE), "%s: output %r" % (args[:2], out))
            check(errors(d) is None, "%s: no errors file" % args[:2])

        # A quoted directory with a blank reaches -confpath whole.
        d = fresh("confpath")
        conf = os.path.join(d, "my conf")
        rc, out = quorlin(d, "-confpath", "Z:" + conf.replace("/", "\\") + "\\")
        check(rc == 0, "confpath: exit code %d" % rc)
        check(os.path.isdir(conf), "confpath: 'my conf' made")
        check(not os.path.exists(os.path.join(d, "cfg")), "confpath: cfg of paths.con not made")
        check(errors(d) == crlf(NOTICES), "confpath: errors %r" % errors(d))

        # The registry: the dated value first, then "Path"; the key of the
        # language first, then the product's key.
        for name, setup, ok, line in [
                ("dated", lambda: (register(path="Z:/nowhere"),
                                   reg("add", KEY, "/v", "Path 19980824", "/t", "REG_SZ",
                                       "/d", "Z:" + IMAGE, "/f")), True, ""),
                ("plain key", lambda: register(key=KEY_PLAIN), True, ""),
                ("no key", lambda: reg("delete", KEY_TOP, "/f"), False,
                 "Program is not registered, reinstall!\nfile system.con : error on line 0\n"),
                ("no value", lambda: register(value="Other"), False,
                 "Error in register, reinstall!\nfile system.con : error on line 0\n")]:
            setup()
            d = fresh("registry")
            if not ok:
                # Without an installation every file is looked for in the
                # current directory, and no default system.con is found.
                for f in LANGUAGE_FILES:
                    shutil.copy(os.path.join(IMAGE, "lib", f), d)
            rc, out = quorlin(d)
            check(rc == 0, "%s: exit code %d" % (name, rc))
            # Without an installation the web settings read at the end of
            # the start-up files are not found either.
            notices = NOTICES if ok else NO_WEB_FILES + NO_ICON_MENU
            check(errors(d) == crlf(line + notices), "%s: errors %r" % (name, errors(d)))
            check(os.path.exists(os.path.join(d, "paths.con")) == ok, "%s: paths.con copied: %s" % (name, ok))
            check(os.path.isdir(os.path.join(d, "cfg")) == ok, "%s: cfg made: %s" % (name, ok))
    finally:
        register()

    return e2e.report("all start-up checks passed")


if __name__ == "__main__":
    sys.exit(main())
