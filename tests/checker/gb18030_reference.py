#!/usr/bin/env python3
"""Writes GB18030 codes and their characters as Python's own codec reads
them, for checker_text_test to hold quenlay-check's decoder against.

    gb18030_reference.py <output.txt>

Each line is the bytes of one code in hex and its code point in hex, or "-"
when the code is no character: every two-byte code; every four-byte code
from 81 30 81 30 to 84 39 FE 39 (the characters of the Basic Multilingual
Plane and the unassigned codes after them); from there to FE 39 FE 39 one
code in 101, and every code around the start and the end of the
supplementary planes (90 30 81 30, E3 32 9A 35).

Python's codec reads the edition of 2000. The later editions moved a few
characters, and their lists are applied here:
  - 2005: A8BC is U+1E3F, and 81 35 F4 37 the private-use U+E7C7 it had;
  - 2022: the ten vertical punctuation marks at A6D9-A6F3 and the eight
    ideographs at FE59-FEA0 are their own characters (U+FE10-U+FE19,
    U+9FB4-U+9FBB), and the four-byte codes those had are the private-use
    characters the two-byte codes had.
"""
import sys

CHANGED_2022 = {
    0xA6D9: 0xFE10, 0xA6DA: 0xFE12, 0xA6DB: 0xFE11, 0xA6DC: 0xFE13, 0xA6DD: 0xFE14,
    0xA6DE: 0xFE15, 0xA6DF: 0xFE16, 0xA6EC: 0xFE17, 0xA6ED: 0xFE18, 0xA6F3: 0xFE19,
    0xFE59: 0x9FB4, 0xFE61: 0x9FB5, 0xFE66: 0x9FB6, 0xFE67: 0x9FB7, 0xFE6D: 0x9FB8,
    0xFE7E: 0x9FB9, 0xFE90: 0x9FBA, 0xFEA0: 0x9FBB,
}


def python_codec(code):
    try:
        text = code.decode("gb18030")
    except UnicodeDecodeError:
        return None
    return ord(text) if len(text) == 1 else None


def later_editions():
    moved = {b"\xa8\xbc": 0x1E3F, b"\x81\x35\xf4\x37": 0xE7C7}
    for two_byte, character in CHANGED_2022.items():
        two_byte = two_byte.to_bytes(2, "big")
        moved[chr(character).encode("gb18030")] = python_codec(two_byte)
        moved[two_byte] = character
    return moved


def four_byte(index):
    return bytes([0x81 + index // 12600, 0x30 + index // 1260 % 10, 0x81 + index // 10 % 126, 0x30 + index % 10])


def main():
    moved = later_editions()
    trails = list(range(0x40, 0x7F)) + list(range(0x80, 0xFF))
    codes = [bytes([lead, trail]) for lead in range(0x81, 0xFF) for trail in trails]
    supplementary = 189000  # the index of 90 30 81 30
    indexes = set(range(4 * 12600))
    indexes.update(range(4 * 12600, 126 * 12600, 101))
    for edge in (supplementary, supplementary + 0x100000):
        indexes.update(range(edge - 30, edge + 30))
    codes += [four_byte(index) for index in sorted(indexes)]
    with open(sys.argv[1], "w", encoding="ascii", newline="\n") as out:
        for code in codes:
            character = moved[code] if code in moved else python_codec(code)
            out.write(code.hex().upper() + " " + ("-" if character is None else "%X" % character) + "\n")


if __name__ == "__main__":
    main()
