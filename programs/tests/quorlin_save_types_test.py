#!/usr/bin/env python3
"""Save as in quorlin.exe writes the file type chosen in its dialog, as a
user chooses it on the test's own display: a line drawn, "saveas", the
type "*.dxf" or "*.igs" clicked and a bare name typed: the file written
has that type's extension (a DXF that ezdxf reads, an IGES file whose
Start section opens it) and no drawing file ".dwb" is written under the
name.  In the 3D view, with a box in the model, "*.igs" and a bare name
write nothing and a message box says so.  Screenshots are kept in the
test directory.

    quorlin_save_types_test.py
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.environ["QUORLIN_SOURCE_DIR"], "tools"))
import quorlin_e2e as e2e  # noqa: E402

WORK = e2e.WORK
check = e2e.check


shot = e2e.shots("save_types")


def saved_as(ext, name):
    """saveas, the type of ext clicked, the bare name typed with Enter."""
    e2e.named_in_file_dialog(name, "saveas", ext, os.path.join(WORK, "save_types_%s_dialog.png" % name))


def types(run):
    d = run.dir
    e2e.typed_line([(0, 0), (100, 50)])
    for ext, name in ((".dxf", "plan"), (".igs", "plate")):
        saved_as(ext, name)
        path = os.path.join(d, name + ext)
        check(e2e.waited(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 30),
              "%s: the file %s%s is written: %r" % (ext, name, ext, sorted(os.listdir(d))))
        check(not os.path.exists(os.path.join(d, name + ".dwb")), "%s: no %s.dwb is written" % (ext, name))
    dxf = os.path.join(d, "plan.dxf")
    if os.path.exists(dxf):
        import ezdxf
        doc = ezdxf.readfile(dxf)
        check(len(doc.modelspace().query("LINE")) == 1, "plan.dxf: ezdxf reads the line")
    igs = os.path.join(d, "plate.igs")
    if os.path.exists(igs):
        with open(igs, "rb") as f:
            first = f.readline()
        check(len(first.rstrip(b"\r\n")) == 80 and first[72:73] == b"S", "plate.igs: an IGES Start record first: %r" % first)

    e2e.command("view3d", wait=1.5)
    check(e2e.place_box(["10", "60", "40"], shot("empty3d"), (20, 70, 1000, 900), os.path.join(WORK, "save_types_placing.png")),
          "box: placed in the 3D view")
    time.sleep(1.0)
    saved_as(".igs", "solid")
    told = e2e.waited(lambda: e2e.windows_titled("Quorlin") > 1, 10)
    shot("refused_3d")
    check(told, "3D view: a message box says that nothing is written as IGES")
    if told:
        e2e.keys("Return")
        time.sleep(0.5)
    written = [n for n in os.listdir(d) if n.startswith("solid.")]
    check(not written, "3D view: nothing is written for the name: %r" % written)


def main():
    return e2e.ran_test("save_types", types, "save as writes the file type chosen, and nothing as IGES in the 3D view")


if __name__ == "__main__":
    sys.exit(main())
