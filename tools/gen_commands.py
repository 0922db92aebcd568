#!/usr/bin/env python3
"""Builds the command table "commands.*" from its numbered source.

Source lines: number, name, kind, undo, switch, nested, level, esc, remark,
separated by tabs; '#' lines and blank lines are remarks.  The numbers must
run 0, 1, 2 ... without a gap, because the command loop takes a command's
position in the table as its command number; the number field written is the
same number (the help topic), except -1 for the commands that show help on
the running command and input (a help key runs them inside another command,
whose topic they keep).  The build stops on any fault in the source.
"""
import re
import sys

COMMAND_COUNT = 446      # numbers 0..445 of the dispatcher
NAME_MAX = 10
KEEP_TOPIC = ('helpctx', 'helpinput')   # help topic -1: cmd_current stays
FIELDS = (('kind', 1, 3), ('undo', 0, 1), ('switch', 0, 2),
          ('nested', 0, 255), ('level', 0, 255), ('esc', 0, 255))


def read_commands(path, count=COMMAND_COUNT):
    """[(number, name, fields...)], faults."""
    rows, faults, names = [], [], {}
    with open(path, encoding='ascii') as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip('\r\n')
            if not line.strip() or line.startswith('#'):
                continue
            where = f'{path}:{lineno}'
            parts = line.split('\t')
            if len(parts) < 8:
                faults.append(f'{where}: expected number, name and six policy fields')
                continue
            num, name = parts[0], parts[1]
            if not num.isdigit() or int(num) != len(rows):
                faults.append(f'{where}: number "{num}" where {len(rows)} comes next')
                continue
            if not re.fullmatch(r'[a-z][a-z0-9]*', name) or len(name) > NAME_MAX:
                faults.append(f'{where}: name "{name}" is not a lower-case word of at most {NAME_MAX} characters')
            elif name in names:
                faults.append(f'{where}: name "{name}" already used by command {names[name]}')
            names[name] = int(num)
            values = []
            for (field, lo, hi), text in zip(FIELDS, parts[2:8]):
                if not re.fullmatch(r'\d+', text) or not lo <= int(text) <= hi:
                    faults.append(f'{where}: {field} "{text}" outside {lo}..{hi}')
                    text = str(lo)
                values.append(int(text))
            rows.append((int(num), name, *values))
    if len(rows) != count and not faults:
        faults.append(f'{path}: {len(rows)} commands where {count} are needed')
    esc = [r for r in rows if r[1] == 'esc']
    if not esc:
        faults.append(f'{path}: no command "esc" (escape-first commands run through it)')
    elif esc[0][7] != 0:
        faults.append(f'{path}: "esc" must not itself be escape-first')
    return rows, faults


def main(argv):
    count = COMMAND_COUNT
    if len(argv) == 5 and argv[1] == '--count' and argv[2].isdigit():
        count = int(argv[2])
        argv = argv[:1] + argv[3:]
    if len(argv) != 3:
        sys.stderr.write('usage: gen_commands.py [--count n] commands.xx.txt commands.xx\n')
        return 2
    rows, faults = read_commands(argv[1], count)
    if faults:
        sys.stderr.write('\n'.join(faults) + '\n')
        return 1
    with open(argv[2], 'wb') as out:
        out.write(b'# Command table of quorlin, generated: edit data/lang/commands.*.txt\r\n')
        out.write(b'# name;number;kind;undo;switch;nested;level;esc\r\n')
        for r in rows:
            topic = -1 if r[1] in KEEP_TOPIC else r[0]
            out.write((f'{r[1]};' + ';'.join(str(v) for v in (topic,) + r[2:]) + '\r\n').encode('ascii'))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
