#!/usr/bin/env python3
"""Builds the message catalogue "estr.*" from its numbered source.

Source lines: number <TAB> signature <TAB> text; '#' lines and blank lines
are remarks.  Message N becomes line N of the catalogue (CR LF line ends);
numbers without a text become "##" lines, which the loader stores as empty
messages that still take their number.

Signature: "-" for a plain text, or the printf conversions its caller passes
(d integer, s text, f real, c character), optionally after a '#' that marks
a comment line of a ".con" file.  The build stops on any fault in the source.

    gen_messages.py source.txt estr.xx [--used-in TOP DIR...]

With --used-in, every C++ source below TOP/DIR... is searched for the
message numbers it names, MSG(n) and MSG_SPAN(first, count), and the build
stops when one of them has no text, naming the file and line.
"""
import os
import re
import sys

MAX_TEXT = 78        # the loader keeps 78 characters
MAX_NUMBER = 65535

CONV = re.compile(r'%(%|[-+ #0]*(\*|\d+)?(\.(\*|\d+))?(hh|h|ll|l|L|z|j|t|I64)?([a-zA-Z]))')
KIND = {'d': 'd', 'i': 'd', 'u': 'd', 'x': 'd', 'X': 'd', 'o': 'd',
        'c': 'c', 's': 's', 'f': 'f', 'g': 'f', 'e': 'f', 'G': 'f', 'E': 'f'}


def conversions(text):
    """Letters of the printf conversions of text; None when one is unknown."""
    out = []
    for m in CONV.finditer(text):
        if m.group(1) == '%':
            continue
        if m.group(2) == '*' or m.group(4) == '*':
            return None
        k = KIND.get(m.group(6))
        if k is None:
            return None
        out.append(k)
    # A '%' that starts no conversion at all (e.g. at the end) is a fault too.
    if text.replace('%%', '').count('%') != len(out):
        return None
    return ''.join(out)


def check(number, sig, text):
    """The fault of one message, or None."""
    if len(text) > MAX_TEXT:
        return f'text longer than {MAX_TEXT} characters ({len(text)})'
    if any(ord(ch) < 32 or ord(ch) > 126 for ch in text):
        return 'text holds a tab, a control character or a non-ASCII byte'
    if '##' in text:
        return 'text holds "##", which would cut the message there'
    comment = sig.startswith('#')
    wanted = sig[1:] if comment else sig
    if wanted == '-':
        wanted = ''
    if not re.fullmatch(r'[dsfc]*', wanted):
        return f'bad signature "{sig}"'
    if comment and not (text.startswith('#') and not text.startswith('##')):
        return 'comment line does not begin with a single "#"'
    if not comment and not text.strip():
        return 'empty text: leave the number out instead'
    got = conversions(text)
    if got is None:
        return 'text holds a "%" that is not a plain conversion'
    if got != wanted:
        return f'conversions "{got}" do not match the signature "{sig}"'
    return None


def read_source(path):
    messages = {}
    faults = []
    with open(path, encoding='ascii') as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip('\r\n')
            if not line.strip() or line.startswith('#'):
                continue
            parts = line.split('\t')
            where = f'{path}:{lineno}'
            if len(parts) != 3:
                faults.append(f'{where}: expected number, signature and text separated by tabs')
                continue
            num, sig, text = parts
            if not num.isdigit() or int(num) > MAX_NUMBER:
                faults.append(f'{where}: bad message number "{num}"')
                continue
            n = int(num)
            if n in messages:
                faults.append(f'{where}: message {n} given twice (first on line {messages[n][2]})')
                continue
            fault = check(n, sig, text)
            if fault:
                faults.append(f'{where}: message {n}: {fault}')
                continue
            messages[n] = (sig, text, lineno)
    return messages, faults


USE = re.compile(r'\bMSG\(\s*(\d+)\s*\)|\bMSG_SPAN\(\s*(\d+)\s*,\s*(\d+)\s*\)')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
SOURCE_ENDINGS = ('.cpp', '.h', '.hpp', '.c', '.inc')


# A catalogue text formatted by the checked formatter: its number and the
# signature the caller passes.
FORMATTED = re.compile(r'\bmsg_(?:format\([^;]*?,|log\()\s*MSG\((\d+)\),\s*"([^"]*)"')


def signature_faults(top, dirs, messages):
    """'file:line: ...' for every call of the checked formatter whose
    signature is not the one of its message in the catalogue source (with a
    closing '*', the message's must begin the caller's)."""
    faults = []
    for rel, code in source_codes(top, dirs):
        for m in FORMATTED.finditer(code):
            n, passed = int(m.group(1)), m.group(2)
            if n not in messages:
                continue
            own = messages[n][0].lstrip('#')
            own = '' if own == '-' else own
            some = passed.endswith('*')
            letters = passed.rstrip('*')
            if (some and not letters.startswith(own)) or (not some and letters != own):
                line = code.count('\n', 0, m.start()) + 1
                faults.append(f'{rel}:{line}: message {n} takes "{own}", the call passes "{passed}"')
    return faults


def source_codes(top, dirs):
    """(path relative to top, text without comments) of every source below
    the folders; comments keep their line breaks so that lines still count."""
    for d in dirs:
        for root, subdirs, files in os.walk(os.path.join(top, d)):
            subdirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    text = f.read()
                yield os.path.relpath(path, top), COMMENT.sub(lambda m: '\n' * m.group(0).count('\n'), text)


def used_numbers(top, dirs):
    """(number, 'file:line') for every message number the sources name."""
    uses = []
    for rel, code in source_codes(top, dirs):
        for m in USE.finditer(code):
            line = code.count('\n', 0, m.start()) + 1
            if m.group(1) is not None:
                numbers = [int(m.group(1))]
            else:
                first, count = int(m.group(2)), int(m.group(3))
                numbers = list(range(first, first + max(count, 1)))
            uses.extend((n, f'{rel}:{line}') for n in numbers)
    return uses


def main(argv):
    args = argv[1:]
    used_in = None
    if '--used-in' in args:
        at = args.index('--used-in')
        used_in = args[at + 1:]
        args = args[:at]
        if not used_in:
            args = []
    if len(args) != 2:
        sys.stderr.write('usage: gen_messages.py source.txt estr.xx [--used-in TOP DIR...]\n')
        return 2
    messages, faults = read_source(args[0])
    if not messages and not faults:
        faults.append(f'{args[0]}: no message')
    if used_in and not faults:
        for n, where in used_numbers(used_in[0], used_in[1:]):
            if n not in messages:
                faults.append(f'{where}: message {n} has no text in {args[0]}')
        faults.extend(signature_faults(used_in[0], used_in[1:], messages))
    if faults:
        sys.stderr.write('\n'.join(faults) + '\n')
        return 1
    top = max(messages)
    with open(args[1], 'wb') as out:
        for n in range(top + 1):
            text = messages[n][1] if n in messages else '##'
            out.write(text.encode('ascii') + b'\r\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
