#!/usr/bin/env python3
"""The language-file generators accept the shipped sources and refuse faulty
ones (each case a small source with one fault)."""
import os
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(os.path.dirname(TOOLS), 'data', 'lang')
failures = []


def run(tool, *args):
    return subprocess.run([sys.executable, os.path.join(TOOLS, tool), *args],
                          capture_output=True, text=True)


def expect(ok, what, result):
    if (result.returncode == 0) != ok:
        failures.append(f'{what}: exit {result.returncode}\n{result.stderr}')


def write(tmp, name, text):
    path = os.path.join(tmp, name)
    with open(path, 'w') as f:
        f.write(text)
    return path


def commands_text(rows):
    return ''.join(f'{n}\t{name}\t1\t0\t2\t0\t0\t{esc}\tremark\n' for n, name, esc in rows)


with tempfile.TemporaryDirectory() as tmp:
    out = os.path.join(tmp, 'out')
    commands = os.path.join(DATA, 'commands.en.txt')

    expect(True, 'shipped messages', run('gen_messages.py', os.path.join(DATA, 'messages.en.txt'), out))
    with open(out, 'rb') as f:
        lines = f.read().split(b'\r\n')
    if lines[4104] != b'Error in command file %s on line %d' or lines[0] != b'##':
        failures.append('estr.en: message 4104 or the filling of message 0 is wrong')
    expect(True, 'shipped commands', run('gen_commands.py', commands, out))
    for kind, name in (('ctrlk', 'ctrlk.en'), ('fkeys', 'fkeys.en'), ('menu', 'menu.en'), ('menu', 'menu3.en')):
        expect(True, f'shipped {name}', run('gen_langfile.py', kind, commands, os.path.join(DATA, name), out))

    bad_messages = {
        'duplicate number': '5\t-\tA\n5\t-\tB\n',
        'missing conversion': '5\tsd\tFile %s\n',
        'extra conversion': '5\ts\tFile %s line %d\n',
        'percent in a plain text': '5\t-\t100% done\n',
        'comment without #': '5\t#\tcomment\n',
        'comment with ##': '5\t#\t## comment\n',
        'text too long': '5\t-\t' + 'x' * 79 + '\n',
        'text with ##': '5\t-\tA##B\n',
        'no signature': '5\tjust text\n',
    }
    for what, text in bad_messages.items():
        expect(False, f'messages: {what}', run('gen_messages.py', write(tmp, 'm.txt', text), out))
    expect(True, 'messages: good formats', run('gen_messages.py', write(tmp, 'm.txt', '5\tsdf\t%s %3d %.2f 100%%\n7\t#d\t# panel %d\n'), out))

    # The numbers the sources name must all have a text; the fault names the
    # file and line of the use.
    src = os.path.join(tmp, 'src')
    os.makedirs(os.path.join(src, 'lib', 'sub'))
    texts = write(tmp, 'uses.txt', '5\t-\tA\n6\t-\tB\n7\t-\tC\n')
    def uses(code):
        write(src, os.path.join('lib', 'sub', 'a.cpp'), code)
        return run('gen_messages.py', texts, out, '--used-in', src, 'lib')
    expect(True, 'uses: all have texts', uses('f(MSG(5));\ng(MSG_SPAN(5, 3) + k);\n// MSG(99) in a remark\n/* MSG(98) */\n'))
    for what, code, where in (('one number', 'int a;\nf(MSG( 8 ));\n', 'a.cpp:2: message 8'),
                              ('a span', 'g(MSG_SPAN(6, 3) + k);\n', 'a.cpp:1: message 8')):
        r = uses(code)
        expect(False, f'uses: {what} without a text', r)
        if where not in r.stderr:
            failures.append(f'uses: {what}: the fault does not name "{where}":\n{r.stderr}')
    expect(True, 'shipped messages against the sources',
           run('gen_messages.py', os.path.join(DATA, 'messages.en.txt'), out, '--used-in',
               os.path.dirname(TOOLS), 'core', 'ui', 'model2d', 'files', 'command', 'programs'))

    good = [(0, 'esc', 0), (1, 'zoom', 1)]
    expect(True, 'commands: good', run('gen_commands.py', '--count', '2', write(tmp, 'c.txt', commands_text(good)), out))
    bad_commands = {
        'name of 11 characters': [(0, 'esc', 0), (1, 'abcdefghijk', 0)],
        'gap in the numbers': [(0, 'esc', 0), (2, 'zoom', 0)],
        'duplicate name': [(0, 'esc', 0), (1, 'esc', 0)],
        'no esc': [(0, 'zoom', 0), (1, 'pan', 0)],
        'escape-first esc': [(0, 'esc', 1), (1, 'zoom', 0)],
        'upper-case name': [(0, 'esc', 0), (1, 'Zoom', 0)],
    }
    for what, rows in bad_commands.items():
        path = write(tmp, 'c.txt', commands_text(rows))
        expect(False, f'commands: {what}', run('gen_commands.py', '--count', '2', path, out))
    expect(False, 'commands: wrong count', run('gen_commands.py', write(tmp, 'c.txt', commands_text(good)), out))

    bad_menus = {
        'count beyond the file': 'bar;2\nFile;-;2;open\n',
        'unknown sub-menu': 'bar;1\nFile;-;1;filemenu\n',
        'unknown command': 'bar;1\nFile;-;2;nosuchcmd\n',
        'three-field head': 'bar;1;x\nFile;-;2;open\n',
        'bad separator': 'bar;1\n;-;3;x\n',
        'empty label': 'bar;1\n;-;2;open\n',
    }
    for what, text in bad_menus.items():
        expect(False, f'menu: {what}', run('gen_langfile.py', 'menu', commands, write(tmp, 'menu.x', text), out))
    bad_keys = {
        'two letters': ('ctrlk', 'ab;zoom\n'),
        'duplicate letter': ('ctrlk', 'a;zoom\nA;redraw\n'),
        'unknown command': ('ctrlk', 'a;nosuchcmd\n'),
        'f11': ('fkeys', 'f11;help\n'),
        'g1': ('fkeys', 'g1;help\n'),
        'duplicate key': ('fkeys', 'S10;help\ns10;undo\n'),
    }
    for what, (kind, text) in bad_keys.items():
        expect(False, f'{kind}: {what}', run('gen_langfile.py', kind, commands, write(tmp, 'keys.x', text), out))

    # Captions that promise a well-known action run the command that does it,
    # as the dispatcher says: "Save" saves the drawing, not the selection.
    dispatch = ('--dispatch', os.path.join(os.path.dirname(TOOLS), 'programs', 'cmd_table.cpp'))
    for kind, name in (('ctrlk', 'ctrlk.en'), ('menu', 'menu.en'), ('menu', 'menu3.en')):
        expect(True, f'shipped {name} does what it says',
               run('gen_langfile.py', kind, commands, os.path.join(DATA, name), out, *dispatch))
    broken_promises = {
        'Save on the selection': ('menu', 'bar;1\nSave;-;2;savesel\n'),
        'Save as... on the save': ('menu', 'bar;1\nSave &as...;-;2;save\n'),
        'Open on the insertion': ('menu', 'bar;1\nOpen...;-;2;insdrw\n'),
        'Ctrl+S on the block file': ('ctrlk', 's;saveblock\n'),
        'Zoom on the turn about the screen axes': ('menu', 'bar;1\nZoom;-;2;dynzoom3d\n'),
    }
    for what, (kind, text) in broken_promises.items():
        r = run('gen_langfile.py', kind, commands, write(tmp, 'b.x', text), out, *dispatch)
        expect(False, f'{kind}: {what}', r)
        if 'not what it says' not in r.stderr:
            failures.append(f'{kind}: {what}: the fault does not say why:\n{r.stderr}')
    expect(True, 'a caption without a promise runs anything',
           run('gen_langfile.py', 'menu', commands, write(tmp, 'b.x', 'bar;1\nSave part...;-;2;savesel\n'), out,
               *dispatch))
    icons = os.path.join(os.path.dirname(TOOLS), 'data', 'icons', 'icons.txt')
    expect(True, 'shipped icons do what they say',
           run('gen_icons.py', icons, commands, out, os.path.join(tmp, 'sheets'), *dispatch))
    with open(icons) as f:
        wrong = f.read().replace('icon save save Save the drawing', 'icon save savesel Save the drawing')
    r = run('gen_icons.py', write(tmp, 'icons.txt', wrong), commands, out, os.path.join(tmp, 'sheets'), *dispatch)
    expect(False, 'icons: "Save the drawing" on the selection', r)

    # Help pages: every line fits the help viewer, which cuts what is wider;
    # the control bytes of headings and links take no room.
    help_dir = os.path.join(os.path.dirname(TOOLS), 'data', 'help')
    for name in ('man.en.src', 'man3.en.src', 'upgrades.en.src'):
        expect(True, f'shipped {name}', run('gen_help.py', os.path.join(help_dir, name), out))
    link = '\\x16\\x0eAbout\\x0e\\x16'
    helps = {
        'a line as wide as the viewer': (True, 'x' * 65 + '\n'),
        'a line wider than the viewer': (False, 'x' * 66 + '\n'),
        'a full line with a link': (True, '\\x16\\x02About\\x02\\x16\n' + 'x' * 60 + link + '\n'),
    }
    for what, (ok, text) in helps.items():
        r = run('gen_help.py', write(tmp, 'help.src', text), out)
        expect(ok, f'help: {what}', r)
        if not ok and 'wrap the line' not in r.stderr:
            failures.append(f'help: {what}: the fault does not say why:\n{r.stderr}')

if failures:
    print('\n\n'.join(failures))
    sys.exit(1)
print('all generator checks passed')
