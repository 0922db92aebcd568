#!/usr/bin/env python3
"""second_tries.py over the log of a real ctest run with --repeat
until-pass:2: each test that failed (or timed out) and then passed is named,
those that passed at once or failed both times are not, and output that
looks like the log's own lines does not mislead it."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import second_tries  # noqa: E402

# name: (shell command, timeout or None, named by second_tries)
CASES = {
    "fails_once": ('test -f {b}/a || {{ touch {b}/a; exit 1; }}', None, True),
    "hangs_once": ("echo 'Test Passed.'; echo '1/9 Testing: passes'; "
                   'test -f {b}/h || {{ touch {b}/h; sleep 60; }}', 2, True),
    "passes": ("echo 'Test Failed.'", None, False),
    "fails_twice": ("exit 1", None, False),
}


def main():
    with tempfile.TemporaryDirectory() as top:
        src, b = os.path.join(top, "src"), os.path.join(top, "b")
        os.makedirs(src)
        with open(os.path.join(src, "CMakeLists.txt"), "w") as f:
            f.write("cmake_minimum_required(VERSION 3.20)\nproject(t NONE)\nenable_testing()\n")
            for name, (cmd, timeout, _) in CASES.items():
                f.write('add_test(NAME %s COMMAND sh -c "%s")\n' % (name, cmd.format(b=b).replace('"', '\\"')))
                if timeout:
                    f.write("set_tests_properties(%s PROPERTIES TIMEOUT %d)\n" % (name, timeout))
        subprocess.run(["cmake", "-S", src, "-B", b], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["ctest", "-j", "4", "--repeat", "until-pass:2"], cwd=b,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(os.path.join(b, "Testing", "Temporary", "LastTest.log")) as f:
            found = second_tries.second_tries(f.read().splitlines())
    named = sorted(name for name, _, _ in found)
    expected = sorted(name for name, (_, _, second) in CASES.items() if second)
    if named != expected:
        print("named %s, expected %s" % (named, expected))
        return 1
    hang = next(seconds for name, seconds, _ in found if name == "hangs_once")
    if hang is None or hang < 1.5:
        print("the timed-out try of hangs_once took %r s, expected about 2" % hang)
        return 1
    print("second tries named:", ", ".join(named))
    return 0


if __name__ == "__main__":
    sys.exit(main())
