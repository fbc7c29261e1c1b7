#!/usr/bin/env python3
"""Prints every character the game can show, for cutting the page's fonts down to them.

    glyphs.py OUT.txt FILE...

Text tables (.csv and other resources) count whole. C++ sources count by their string literals
only, escapes decoded as the compiler does, so labels, GUI texts and the emoji the code names by
their UTF-8 bytes ("\\xF0\\x9F\\x8E\\xAE") are all found. Printable ASCII and Latin-1 (what the GUI's
Latin font range covers, and the digits of counters and clocks) are always in.
"""
import re
import sys

LITERAL = re.compile(r'(?<![A-Za-z0-9_\'])(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')
ESCAPE = re.compile(rb'\\(x[0-9A-Fa-f]+|[0-7]{1,3}|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)')
SIMPLE = {b'n': b'\n', b't': b'\t', b'r': b'\r', b'0': b'\0', b'\\': b'\\', b'"': b'"', b"'": b"'",
          b'a': b'\a', b'b': b'\b', b'f': b'\f', b'v': b'\v', b'?': b'?'}


def decode_literal(body: bytes) -> str:
    def replace(match):
        code = match.group(1)
        if code[:1] == b'x':
            return bytes([int(code[1:], 16) & 0xFF])
        if code[:1] in (b'u', b'U'):
            return chr(int(code[1:], 16)).encode('utf-8')
        if code[:1].isdigit() and code != b'0':
            return bytes([int(code, 8) & 0xFF])
        return SIMPLE.get(code, code)

    return ESCAPE.sub(replace, body).decode('utf-8', errors='ignore')


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    chars |= {'\ufffd', '\u2026', '\u3000'}
    for path in sys.argv[2:]:
        with open(path, 'rb') as f:
            data = f.read()
        if path.endswith(('.cpp', '.h')):
            for match in LITERAL.finditer(data.decode('utf-8', errors='ignore')):
                chars |= set(decode_literal(match.group(1).encode('utf-8')))
        else:
            chars |= set(data.decode('utf-8', errors='ignore'))
    chars = sorted(c for c in chars if c.isprintable() or c == '\u3000')
    text = ''.join(chars)
    # Written only when it changes, so the fonts are cut again only then.
    try:
        with open(sys.argv[1], encoding='utf-8') as f:
            if f.read() == text:
                return 0
    except FileNotFoundError:
        pass
    with open(sys.argv[1], 'w', encoding='utf-8') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
