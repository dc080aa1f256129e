#!/usr/bin/env python3
"""Computes the engine's string hash independently of the C++ code, for the test table.

Run it to print the table that StringHashTest.cpp holds; each text is given as its UTF-16
units (bytes count as units with their value).
"""

MASK = 0xFFFFFFFF


def string_hash(units):
    h = 0x9E3779B9
    pairs = len(units) // 2
    for i in range(pairs):
        a, b = units[2 * i], units[2 * i + 1]
        h = (h + a) & MASK
        h = ((h << 16) ^ ((b << 11) ^ h)) & MASK
        h = (h + (h >> 11)) & MASK
    if len(units) % 2:
        h = (h + units[-1]) & MASK
        h ^= (h << 11) & MASK
        h = (h + (h >> 17)) & MASK
    h ^= (h << 3) & MASK
    h = (h + (h >> 5)) & MASK
    h ^= (h << 2) & MASK
    h = (h + (h >> 15)) & MASK
    h ^= (h << 10) & MASK
    return h or 0x80000000


def utf16(text):
    data = text.encode("utf-16-le")
    return [data[i] | data[i + 1] << 8 for i in range(0, len(data), 2)]


CASES = [
    ("empty", []),
    ("a", utf16("a")),
    ("ab", utf16("ab")),
    ("abc", utf16("abc")),
    ("abcd", utf16("abcd")),
    ("#text", utf16("#text")),
    ("#comment", utf16("#comment")),
    ("*", utf16("*")),
    ("Content-Type", utf16("Content-Type")),
    ("NUL unit", [0]),
    ("two NUL units", [0, 0]),
    ("bytes 0x80 0xFF 0xE9", [0x80, 0xFF, 0xE9]),
    ("U+00E9 U+4E2D U+6587", utf16("\u00e9\u4e2d\u6587")),
    ("U+1F600 surrogate pair", utf16("\U0001F600")),
    ("U+FFFF U+FFFF U+FFFF", [0xFFFF] * 3),
    ("the quick brown fox", utf16("the quick brown fox jumps over the lazy dog")),
    # Mixes to 0, so it must come out as 0x80000000 (units found by find_zero_text below).
    ("mixes to zero", [0x0041, 0x0041, 0x7418, 0xFD9C]),
]


def _undo_xor_shift_left(y, k):
    x = y
    for _ in range(32 // k + 1):
        x = y ^ ((x << k) & MASK)
    return x


def _undo_add_shift_right(y, k):
    # x + (x >> k) wraps, so up to two x give the same y.
    found = []
    for target in (y, y + (1 << 32)):
        guess = target * (1 << k) // ((1 << k) + 1)
        for x in range(max(0, guess - 3), min(1 << 32, guess + 4)):
            if (x + (x >> k)) & MASK == y:
                found.append(x)
    return found


def find_zero_text():
    """Four units whose hash before the zero rule is 0: the final mixing is undone step by step,
    then the last pair is solved for after a fixed first pair."""
    befores = []
    for b in _undo_add_shift_right(_undo_xor_shift_left(0, 10), 15):
        for d in _undo_add_shift_right(_undo_xor_shift_left(b, 2), 5):
            befores.append(_undo_xor_shift_left(d, 3))
    for before in befores:
        for after_pair in _undo_add_shift_right(before, 11):
            h = 0x9E3779B9
            h = (h + 0x41) & MASK
            h = ((h << 16) ^ ((0x41 << 11) ^ h)) & MASK
            h = (h + (h >> 11)) & MASK
            for a in range(0x10000):
                h1 = (h + a) & MASK
                rest = after_pair ^ h1 ^ ((h1 << 16) & MASK)
                if not rest & 0x7FF and rest >> 11 < 0x10000:
                    return [0x41, 0x41, a, rest >> 11]
    return None

if __name__ == "__main__":
    import sys

    if sys.argv[1:] == ["--find-zero"]:
        print(["0x%04X" % u for u in find_zero_text()])
        sys.exit(0)
    for name, units in CASES:
        body = ", ".join("0x%04X" % u for u in units)
        print('    {"%s", {%s}, 0x%08XU},' % (name, body, string_hash(units)))
