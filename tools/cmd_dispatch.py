"""What each command of quorlin runs, read from the command dispatcher
(programs/cmd_table.cpp), and the check that a menu item, an icon or a key
whose caption promises a well-known action runs the command that does it:
"Save" must save the drawing under its name, not the selection.

The generators of the menus, key tables and the icon menu call
binding_fault for every binding they check.
"""
import re

CASE = re.compile(r'\bcase (\d+):')

# A caption (lower case, without "&" and a closing "...") and the call of the
# dispatcher that does what it says.
PROMISES = {
    'open': 'file_open_cmd(1)',
    'open a drawing': 'file_open_cmd(1)',
    'save': 'file_save_as(2)',
    'save the drawing': 'file_save_as(2)',
    'save as': 'file_save_as(1)',
    'close': 'cmd_quit_or_close(1)',
    'quit': 'cmd_quit_or_close(0)',
    'undo': 'ent_undo_redo(0)',
    'redo': 'ent_undo_redo(1)',
    'zoom': 'view_dynamic_cmd(0)',
}

# The Ctrl+letter keys that every Windows program gives the same meaning.
KEY_CAPTIONS = {'o': 'open', 's': 'save'}


def read_dispatch(path):
    """{command number: the statements its case runs, blanks removed}."""
    calls, open_numbers, body = {}, [], ''
    inside = False
    with open(path, encoding='utf-8') as f:
        for line in f:
            if not inside:
                inside = 'switch (number)' in line
                continue
            numbers = CASE.findall(line)
            if numbers:
                if open_numbers and body:
                    for n in open_numbers:
                        calls.setdefault(n, body)
                    open_numbers, body = [], ''
                open_numbers += [int(n) for n in numbers]
                line = CASE.sub('', line)
            if open_numbers:
                body += re.sub(r'\s+', '', line.split('//')[0])
                if 'break;' in line or 'return' in line:
                    for n in open_numbers:
                        calls.setdefault(n, body.split('break;')[0])
                    open_numbers, body = [], ''
            if line.rstrip() == '}':
                break
    return calls


def caption_of(label):
    return label.replace('&', '').rstrip('.').strip().lower()


def binding_fault(caption, word, numbers, calls):
    """Why the binding of caption to the command word breaks the caption's
    promise, or None.  numbers maps command names to numbers."""
    want = PROMISES.get(caption_of(caption))
    if want is None or word not in numbers:
        return None
    n = numbers[word]
    got = calls.get(n, '')
    if want.replace(' ', '') in got:
        return None
    doers = sorted(name for name, m in numbers.items() if want in calls.get(m, ''))
    return (f'"{caption}" runs "{word}" (command {n}: {got or "nothing"}), '
            f'not what it says ({want}: {", ".join(doers) or "no command"})')
