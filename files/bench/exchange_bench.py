#!/usr/bin/env python3
"""Runs exchange_bench.exe (the DXF and IGES exports of drawings of the
sizes given) and reads the DXF file of its largest size with ezdxf in the
same run: prints ezdxf's MB/s and the ratio of the export's writing speed
to ezdxf's reading speed.

    exchange_bench.py EXE [count ...]     (default 100000 1000000)

Run under the build's Wine environment (QUORLIN_WINE_ENV, QUORLIN_WINE_DIR)
in the current folder.
"""
import os
import re
import subprocess
import sys
import time

import ezdxf


def main():
    exe = sys.argv[1]
    sizes = sys.argv[2:] or ["100000", "1000000"]
    env = dict(os.environ, QUORLIN_BINARY_DIR="Z:" + os.environ["QUORLIN_BINARY_DIR"])
    run = subprocess.run([os.environ["QUORLIN_WINE_ENV"], "run", os.environ["QUORLIN_WINE_DIR"], exe] + sizes,
                         env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=3000)
    print(run.stdout, end="")
    if run.returncode != 0:
        print("exchange_bench failed with exit code %d" % run.returncode)
        return 1
    m = re.search(r"DXF write ([\d.]+) MB/s", run.stdout)
    if not m:
        print("exchange_bench gave no DXF rate")
        return 1
    write_rate = float(m.group(1))
    path = "exchange_bench.dxf"
    mb = os.path.getsize(path) / 1e6
    t0 = time.perf_counter()
    doc = ezdxf.readfile(path)
    seconds = time.perf_counter() - t0
    read_rate = mb / seconds
    print("ezdxf %s reads %.1f MB in %.3f s: %.2f MB/s; %d model space entities" %
          (ezdxf.__version__, mb, seconds, read_rate, len(doc.modelspace())))
    print("DXF writing / ezdxf reading: %.1f" % (write_rate / read_rate))
    return 0


if __name__ == "__main__":
    sys.exit(main())
