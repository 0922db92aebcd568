#!/usr/bin/env python3
"""Settings commands of quorlin.exe typed on its command line and answered
with keys, as a user does:

- "backup" with a stored backup interval of 5: the dialog checks "4", Enter
  on its OK stores 4 and system.con's line 3 becomes "4;0" at once;
- "beep" left with Esc stores nothing: system.con stays as it was;
- "catview" and "level" open their dialogs, which Esc closes; no command of
  them is logged as not built.
"""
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


def value_lines(text):
    return [l for l in text.split("\r\n") if l and not l.startswith("#")]


def main():
    e2e.register_install(IMAGE)
    d = e2e.fresh(WORK, "settings")
    cfg = os.path.join(d, "cfg")
    os.makedirs(cfg)
    # Backups are kept only where their directory can be written ("backup\"
    # of paths.con); without it the backup setting switches them off again.
    os.makedirs(os.path.join(d, "backup"))
    shipped = e2e.file_text(os.path.join(IMAGE, "lib", "cfg", "system.con"))
    check(len(value_lines(shipped)) > 3, "the shipped system.con has its value lines")
    # The shipped file with a backup interval of 5.
    lines = shipped.split("\r\n")
    n = 0
    for i, l in enumerate(lines):
        if l and not l.startswith("#"):
            n += 1
            if n == 3:
                lines[i] = "5;0"
    system = os.path.join(cfg, "system.con")
    with open(system, "wb") as f:
        f.write("\r\n".join(lines).encode("latin-1"))

    prog = e2e.start(EXE, d)
    try:
        if not e2e.wait_window(prog, TITLE):
            check(False, "main window: " + e2e.error_log(d))
            return e2e.report("")
        for _ in range(6):
            e2e.keys("Escape")
            time.sleep(0.3)
        before = time.time()
        e2e.type_text("backup")
        e2e.keys("Return")
        time.sleep(1.5)
        e2e.keys("Return")
        check(e2e.wait_for(lambda: os.path.getmtime(system) >= before - 1 and len(value_lines(e2e.file_text(system))) > 3
                           and value_lines(e2e.file_text(system))[2] == "4;0", 15),
              "backup: line 3 of system.con is %r" % (value_lines(e2e.file_text(system))[2:3],))
        kept = e2e.file_text(system)
        e2e.type_text("beep")
        e2e.keys("Return")
        time.sleep(1.5)
        e2e.keys("Escape")
        time.sleep(1)
        check(e2e.file_text(system) == kept, "beep left with Esc: system.con unchanged")
        for name in ("catview", "level"):
            e2e.type_text(name)
            e2e.keys("Return")
            time.sleep(1.5)
            e2e.keys("Escape")
            time.sleep(0.5)
        check(prog.poll() is None, "the program runs on after the settings commands")
        rc = e2e.quit_by_typing(prog)
        check(rc == 0, "exit code %r after quit" % rc)
        text = e2e.error_log(d)
        for cmd in ("cfgdlg_backup_interval", "cfgdlg_beep", "cfgdlg_catalogue_view", "lev_set_current_cmd"):
            check(cmd not in text, "%s ran: %r" % (cmd, text))
        check(value_lines(e2e.file_text(system))[2] == "4;0", "after quit line 3 stays 4;0")
    finally:
        e2e.stop(prog)
    return e2e.report("settings commands typed and answered")


if __name__ == "__main__":
    sys.exit(main())
