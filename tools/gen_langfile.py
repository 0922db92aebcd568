#!/usr/bin/env python3
"""Checks a key or menu file of quorlin and writes it with CR LF line ends.

  gen_langfile.py ctrlk|fkeys|menu commands.xx.txt source output [--dispatch cmd_table.cpp]

The checks are those of the program's loaders (a file they would refuse
stops the build), and every command text must name a command of the
command table, so that no key or menu item runs an unknown word.  With the
dispatcher's source, a menu item or Ctrl key whose caption promises a
well-known action ("Save", "Open...", Ctrl+S) must run the command that does
it (tools/cmd_dispatch.py).
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_commands import read_commands  # noqa: E402
from cmd_dispatch import KEY_CAPTIONS, binding_fault, read_dispatch  # noqa: E402

LINE_MAX = 179
OPTION_MARKERS = '">?[`{}'


def value_lines(path):
    with open(path, encoding='ascii') as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip('\r\n')
            if not line.strip() or line.startswith('#'):
                continue
            yield lineno, line


def command_word(text):
    """The command name a command text begins with."""
    word = text.strip().split(' ')[0].split('\t')[0]
    return word[1:] if word.startswith('_') else word


def command_fault(text, names):
    """Why a command text runs no known command, or None."""
    word = command_word(text)
    if word[:1] in ('@', '!') or word[:1] in OPTION_MARKERS:
        return None
    # A panel command of the input routine: open icon panel n, or show it in
    # the status panel.
    if len(word) >= 3 and word[0] == '+' and word[1] in '%^+-' and word[2:].isdigit():
        return None
    if word.lower() not in names:
        return f'"{word}" is not a command'
    return None


def promise_fault(caption, text, names, calls):
    """Why the command text does not do what its caption says, or None."""
    if calls is None or caption is None:
        return None
    return binding_fault(caption, command_word(text).lower(), names, calls)


def check_keys(kind, path, names, calls=None):
    faults, seen = [], {}
    for lineno, line in value_lines(path):
        where = f'{path}:{lineno}'
        if ';' not in line:
            faults.append(f'{where}: expected "key;command"')
            continue
        key, cmd = line.split(';', 1)
        if kind == 'ctrlk':
            code = ord(key.lower()) - 96 if re.fullmatch(r'[A-Za-z]', key) else None
        else:
            m = re.fullmatch(r'([fFsS])(\d+)', key)
            code = None
            if m and 1 <= int(m.group(2)) <= 10:
                code = (187 if m.group(1) in 'fF' else 212) + int(m.group(2)) - 1
        if code is None:
            faults.append(f'{where}: bad key "{key}"')
            continue
        cmd = cmd.lstrip(''.join(chr(c) for c in range(1, 33))).rstrip(' ')
        if not cmd:
            faults.append(f'{where}: no command')
            continue
        if len(cmd) > 14 or ' ' in cmd or '\t' in cmd:
            faults.append(f'{where}: the command must be one word of at most 14 characters')
        if code in seen:
            faults.append(f'{where}: key "{key}" already bound on line {seen[code]}')
        seen[code] = lineno
        fault = command_fault(cmd, names)
        promise = promise_fault(KEY_CAPTIONS.get(key.lower()) if kind == 'ctrlk' else None, cmd, names, calls)
        if promise:
            fault = f'Ctrl+{key.upper()}: {promise}'
        if fault:
            faults.append(f'{where}: {fault}')
    return faults


def check_menu(path, names, calls=None):
    faults, blocks, links = [], [], []
    lines = list(value_lines(path))
    i = 0
    while i < len(lines):
        lineno, head = lines[i]
        where = f'{path}:{lineno}'
        fields = head.split(';')
        if len(fields) != 2 or not fields[0] or not fields[1].isdigit() or not 1 <= int(fields[1]) <= 64:
            faults.append(f'{where}: expected a head line "name;count" with a count of 1 to 64')
            return faults
        count = int(fields[1])
        blocks.append(fields[0])
        items = lines[i + 1:i + 1 + count]
        if len(items) < count:
            faults.append(f'{where}: block "{fields[0]}" announces {count} items, the file ends after {len(items)}')
            return faults
        for lineno, item in items:
            where = f'{path}:{lineno}'
            f = item.split(';')
            if len(f) < 4 or not re.fullmatch(r'[1-4]', f[2]):
                faults.append(f'{where}: expected "label;-;type;target" with a type of 1 to 4')
                continue
            label, kind, target = f[0], int(f[2]), f[3]
            if kind != 3 and not label:
                faults.append(f'{where}: empty label')
            if kind == 3 and target[:1] not in '1234' or kind == 3 and not target:
                faults.append(f'{where}: a separator\'s target begins with 1 to 4')
            if kind == 1:
                links.append((where, target))
            if kind == 2:
                fault = command_fault(target, names) or promise_fault(label, target, names, calls)
                if fault:
                    faults.append(f'{where}: {fault}')
        i += 1 + count
    if not blocks:
        faults.append(f'{path}: no menu')
    for where, target in links:
        if target not in blocks:
            faults.append(f'{where}: no menu named "{target}"')
    return faults


def main(argv):
    calls = None
    if len(argv) == 7 and argv[5] == '--dispatch':
        calls = read_dispatch(argv[6])
        argv = argv[:5]
    if len(argv) != 5 or argv[1] not in ('ctrlk', 'fkeys', 'menu'):
        sys.stderr.write('usage: gen_langfile.py ctrlk|fkeys|menu commands.xx.txt source output'
                         ' [--dispatch cmd_table.cpp]\n')
        return 2
    rows, faults = read_commands(argv[2])
    names = {r[1]: r[0] for r in rows}
    if not faults:
        faults = (check_menu(argv[3], names, calls) if argv[1] == 'menu'
                  else check_keys(argv[1], argv[3], names, calls))
    with open(argv[3], encoding='ascii') as f:
        text = [line.rstrip('\r\n') for line in f]
    faults += [f'{argv[3]}:{n}: line longer than {LINE_MAX} characters'
               for n, line in enumerate(text, 1) if len(line) > LINE_MAX]
    if faults:
        sys.stderr.write('\n'.join(faults) + '\n')
        return 1
    with open(argv[4], 'wb') as out:
        out.write(''.join(line + '\r\n' for line in text).encode('ascii'))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
