#!/usr/bin/env python3
"""The tests of a ctest run that failed and then passed when ctest ran them
again (--repeat until-pass), from the run's log:

    second_tries.py BUILD_DIR/Testing/Temporary/LastTest.log

One line each, with the time and the end of the output of the failed try;
nothing when there are none.
"""
import re
import sys

START = re.compile(r'^\d+/\d+ Testing: (.+)$')
TIME = re.compile(r'^Test time = +([0-9.]+) sec')


def tries(lines):
    """(name, passed, seconds, output lines) of each try, in the log's order."""
    name, seconds, output, inside = None, None, [], False
    for line in lines:
        if inside:
            if line == '<end of output>':
                inside = False
            else:
                output.append(line)
            continue
        m = START.match(line)
        if m:
            name, seconds, output = m.group(1), None, []
        elif line == 'Output:' and name is not None:
            inside = True
        elif TIME.match(line):
            seconds = float(TIME.match(line).group(1))
        elif line in ('Test Passed.', 'Test Failed.') and name is not None:
            yield name, line == 'Test Passed.', seconds, output
            name = None


def second_tries(lines):
    """[(name, seconds, output)] of the failed first try of each test that
    passed at a later one."""
    failed, found = {}, []
    for name, passed, seconds, output in tries(lines):
        if not passed:
            failed.setdefault(name, (seconds, output))
        elif name in failed:
            found.append((name,) + failed.pop(name))
    return found


def main():
    with open(sys.argv[1], encoding='utf-8', errors='replace') as f:
        lines = f.read().splitlines()
    for name, seconds, output in second_tries(lines):
        tail = [line.strip() for line in output if line.strip() and line.strip('-')][-3:]
        print('%s: failed after %s s, then passed%s' % (
            name, '?' if seconds is None else '%g' % seconds, ': ' + ' | '.join(tail) if tail else ''))
    return 0


if __name__ == '__main__':
    sys.exit(main())
