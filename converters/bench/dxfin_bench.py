#!/usr/bin/env python3
"""The DXF reader's throughput on a DXF file of our own export of a million
entities: makes the file with exchange_bench.exe (unless one is given),
runs dxfin_bench.exe (the reader's stages and the whole conversion inside
the process), then dxfin.exe as the program starts it (the process under
Wine, its start included), and reads the same file with ezdxf; prints each
figure in MB/s and the ratio to ezdxf, the whole conversion against its
target with the machine's load average.

    dxfin_bench.py BUILD_DIR [file.dxf]

Run with the build's Wine environment (QUORLIN_WINE_ENV, QUORLIN_WINE_DIR)
in the current folder, by the system's Python (which has ezdxf).
"""
import os
import re
import subprocess
import sys
import time

import ezdxf

TARGET = 100.0   # MB/s of the whole conversion


def wine(exe, *args, env=None):
    cmd = [os.environ["QUORLIN_WINE_ENV"], "exec", os.environ["QUORLIN_WINE_DIR"], exe] + list(args)
    return subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=3000)


def main():
    build = os.path.abspath(sys.argv[1])
    path = sys.argv[2] if len(sys.argv) > 2 else "exchange_bench.dxf"
    if not os.path.exists(path):
        env = dict(os.environ, QUORLIN_BINARY_DIR="Z:" + build)
        run = wine(os.path.join(build, "files", "exchange", "exchange_bench.exe"), "1000000", env=env)
        if run.returncode != 0 or not os.path.exists(path):
            print(run.stdout)
            return 1
    mb = os.path.getsize(path) / 1e6
    stages = wine(os.path.join(build, "converters", "dxfin_bench.exe"), path, "dxfin_bench.dwb")
    print(stages.stdout, end="")
    m = re.search(r"whole conversion\s+[\d.]+ s\s+([\d.]+) MB/s", stages.stdout)
    inside = float(m.group(1)) if m else 0.0
    base = os.path.splitext(path)[0]
    t0 = time.perf_counter()
    run = wine(os.path.join(build, "image", "bin", "dxfin.exe"), "-s", base)
    seconds = time.perf_counter() - t0
    if run.returncode != 0:
        print(run.stdout)
        return 1
    t1 = time.perf_counter()
    wine(os.path.join(build, "image", "bin", "dxfin.exe"))
    start = time.perf_counter() - t1
    t2 = time.perf_counter()
    doc = ezdxf.readfile(path)
    ez = time.perf_counter() - t2
    print("dxfin.exe under Wine: %.1f MB in %.3f s: %.1f MB/s (%.1f MB/s without the %.2f s of Wine's start)"
          % (mb, seconds, mb / seconds, mb / max(seconds - start, 1e-9), start))
    print("ezdxf %s reads it in %.3f s: %.1f MB/s; %d model space entities"
          % (ezdxf.__version__, ez, mb / ez, len(doc.modelspace())))
    print("dxfin / ezdxf: %.1f" % ((mb / seconds) / (mb / ez)))
    # The machine is shared: the figure stands beside the load it was taken at.
    print("whole conversion %.1f MB/s in the process (target at least %.0f MB/s: %s), load average %.2f %.2f %.2f"
          " on %d cores" % ((inside, TARGET, "met" if inside >= TARGET else "NOT MET") + os.getloadavg()
                            + (os.cpu_count(),)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
