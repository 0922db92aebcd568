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
import time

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
SEAM = "start-up stopped before the command loop: not built yet\n"
# No icon menu ships yet; the start-up says so in the log and goes on.
NOTICES = "The icon menu is not loaded.\nIcon panels are not available in this run.\n"
# What a start without a known installation finds in the working directory.
LANGUAGE_FILES = ["estr.en", "commands.en", "ctrlk.en", "fkeys.en", "menu.en", "menu3.en", "simplex.fon"]

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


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
    d = os.path.join(WORK, name)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    return d


def display():
    with open(os.path.join(WINE_DIR, "display")) as f:
        return f.read().strip()


def quorlin(cwd, *args):
    """Runs the program to its end.  Once its main window is up it shows the
    start-up notices and waits for a key each: the test answers with Return
    on the display, as a user would."""
    prog = subprocess.Popen([WINE_ENV, "run", WINE_DIR, EXE, *args], cwd=cwd,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    env = dict(os.environ, DISPLAY=display())
    deadline = time.time() + 120
    while prog.poll() is None and time.time() < deadline:
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "Return"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if prog.poll() is None:
        prog.kill()
    out = prog.communicate()[0]
    return prog.returncode, out


def read(path):
    with open(path, "rb") as f:
        return f.read()


def errors(cwd):
    p = os.path.join(cwd, "errors")
    return read(p) if os.path.exists(p) else None


def main():
    subprocess.run([sys.argv[1], "--install", BUILD, "--prefix", IMAGE],
                   check=True, stdout=subprocess.DEVNULL)
    shipped_paths = read(os.path.join(IMAGE, "lib", "paths.con"))
    try:
        register()

        # First start in a new working directory.
        d = fresh("first")
        rc, out = quorlin(d)
        check(rc == 0, "first start: exit code %d" % rc)
        check(out == crlf("\nQuorlin 6.2-0.3\nMechanical CAD for drawing and 3D design\n"),
              "first start: banner %r" % out)
        check(errors(d) == crlf(NOTICES + SEAM), "first start: errors %r" % errors(d))
        check(os.path.exists(os.path.join(d, "paths.con"))
              and read(os.path.join(d, "paths.con")) == shipped_paths,
              "first start: paths.con copied from the image")
        check(os.path.isdir(os.path.join(d, "cfg")), "first start: configuration directory cfg made")
        check(not os.path.exists(os.path.join(d, "backup")),
              "first start: only the configuration directory is made")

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
        check(log.endswith(crlf(SEAM)), "second start: seam line last")
        check(os.path.isdir(os.path.join(d, "cfg2")), "second start: cfg2 made")
        check(read(os.path.join(d, "paths.con")) == text.encode(), "second start: paths.con kept")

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
        check(errors(d) == crlf(NOTICES + SEAM), "confpath: errors %r" % errors(d))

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
            check(errors(d) == crlf(line + NOTICES + SEAM), "%s: errors %r" % (name, errors(d)))
            check(os.path.exists(os.path.join(d, "paths.con")) == ok, "%s: paths.con copied: %s" % (name, ok))
            check(os.path.isdir(os.path.join(d, "cfg")) == ok, "%s: cfg made: %s" % (name, ok))
    finally:
        register()

    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("all start-up checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
