#!/usr/bin/env python3
"""Whether two folders hold the same files: the same names; cards, patterns and records byte for
byte; SVG and DXF number for number to the digits they print; STL coordinates as equal floats; PDFs
(dated, and set in whatever Japanese font the system has) the same number of pages."""
import os
import re
import struct
import sys

NUMBER = re.compile(rb"-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?")


def files(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def same_printed(a, b):
    # The text between numbers is equal; each number is equal within one unit of its last printed digit.
    if NUMBER.sub(b"#", a) != NUMBER.sub(b"#", b):
        return False
    for x, y in zip(NUMBER.findall(a), NUMBER.findall(b)):
        if x == y:
            continue
        digits = len(x.split(b".")[1]) if b"." in x and b"e" not in x.lower() else 0
        if abs(float(x) - float(y)) > 10 ** -digits * 1.0001:
            return False
    return True


def same_stl(a, b):
    if len(a) != len(b) or len(a) < 84 or a[80:84] != b[80:84]:
        return False
    count = struct.unpack_from("<I", a, 80)[0]
    for i in range(count):
        at = 84 + 50 * i
        for x, y in zip(struct.unpack_from("<12f", a, at), struct.unpack_from("<12f", b, at)):
            if abs(x - y) > 1e-4 * max(1.0, abs(x)):
                return False
    return True


def pages(pdf):
    return len(re.findall(rb"/Type\s*/Page(?![s\w])", pdf))


def main(left, right):
    names = files(left)
    other = files(right)
    ok = True
    if names != other:
        print("only in one:", sorted(names ^ other))
        ok = False
    for name in sorted(names & other):
        with open(os.path.join(left, name), "rb") as f:
            a = f.read()
        with open(os.path.join(right, name), "rb") as f:
            b = f.read()
        if a == b:
            continue
        ext = os.path.splitext(name)[1].lower()
        if ext in (".svg", ".dxf") and same_printed(a, b):
            continue
        if ext == ".stl" and same_stl(a, b):
            continue
        if ext == ".pdf" and pages(a) == pages(b) > 0:
            continue
        print("differs:", name)
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
