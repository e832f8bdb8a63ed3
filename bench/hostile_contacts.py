#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes contacts files built to be costly to read, each of about SIZE bytes:
#   commas.csv     a header, then one row of nothing but commas
#   lineends.vcf   one card holding nothing but line ends
#   numbers.vcf    one card with a number and a label in a group of its own on every line pair
#   rows.csv       a header, then rows that each give a different entry
#   columns.csv    a header of number columns, then rows of commas that reach all of them
#   wide.csv       a header of number columns, then one row with a number in each of them
#   params.vcf     one card with one number whose head is nothing but empty parameters (";")
#   types.vcf      one card with one number whose head is nothing but different types
#
#   bench/hostile_contacts.py FOLDER SIZE
import os
import sys


def fill(path, head, unit, tail, size):
    count = max(0, (size - len(head) - len(tail)) // len(unit))
    with open(path, "wb") as f:
        f.write(head)
        f.write(unit * count)
        f.write(tail)


def lines(path, head, make, tail, size):
    with open(path, "wb") as f:
        f.write(head)
        written, i = len(head) + len(tail), 0
        while True:
            line = make(i)
            if written + len(line) > size:
                break
            f.write(line)
            written += len(line)
            i += 1
        f.write(tail)


def main():
    folder, size = sys.argv[1], int(sys.argv[2])
    os.makedirs(folder, exist_ok=True)
    join = lambda name: os.path.join(folder, name)
    fill(join("commas.csv"), b"Name,Phone\r\n", b",", b"\r\n", size)
    fill(join("lineends.vcf"), b"BEGIN:VCARD\r\nFN:A\r\n", b"\n", b"END:VCARD\r\n", size)
    lines(join("numbers.vcf"), b"BEGIN:VCARD\r\nFN:A\r\n",
          lambda i: b"g%d.TEL:%d\r\ng%d.X-ABLabel:Mobile\r\n" % (i, i, i), b"END:VCARD\r\n", size)
    fill(join("params.vcf"), b"BEGIN:VCARD\r\nFN:A\r\nTEL", b";", b":1\r\nEND:VCARD\r\n", size)
    with open(join("types.vcf"), "wb") as f:
        head, tail = b"BEGIN:VCARD\r\nFN:A\r\nTEL", b":1\r\nEND:VCARD\r\n"
        f.write(head)
        written, i = len(head) + len(tail), 0
        while True:
            piece = b";T%d" % i
            if written + len(piece) > size:
                break
            f.write(piece)
            written += len(piece)
            i += 1
        f.write(tail)
    lines(join("rows.csv"), b"Name,Phone\r\n", lambda i: b"n%d,%d\r\n" % (i, i), b"", size)
    half = size // 2
    fill(join("columns.csv"), b"", b"gsm,", b"gsm\r\n", half)
    with open(join("columns.csv"), "ab") as f:
        columns = half // 4
        row = b"," * columns + b"\r\n"
        f.write(row * max(1, (size - half) // len(row)))
    # "gsm," in the header and "NN," in the row: seven bytes a number.
    columns = max(1, (size - 16) // 7)
    with open(join("wide.csv"), "wb") as f:
        f.write(b"Name," + b"gsm," * (columns - 1) + b"gsm\r\n")
        f.write(b"A," + b",".join(b"%d" % (10 + i % 90) for i in range(columns)) + b"\r\n")


if __name__ == "__main__":
    main()
