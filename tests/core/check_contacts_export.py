#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Exported contacts read by independent parsers: Python's csv module and vobject.

Writes a phonebook file, has contacts_export_tool export it as CSV and vCard, and checks that
both files give back the directory's entries as address books would read them.

    check_contacts_export.py TOOL
"""
import csv
import io
import os
import subprocess
import sys
import tempfile

import vobject

# The phonebook file holds no ";" in a name; the other special characters are all here.
ENTRIES = {
    1: ("Receptie", "200"),
    2: ("Günter Müller", "+491712345678"),
    4: ("Jansen, Jan \"de Oude\" \\ zn", "0205550101"),
    5: ("Zonder nummer", ""),
    6: ("", "201"),
    7: ("€ 5 – “Café” Ærø Œuvre", "*31#"),
    9: ("Héél lange naam " + "é" * 40 + " van der Heijden tot Oud-Zuilen en Zoëtermeer", "1"),
    99: ("Negenennegentig", "099"),
    100: ("Honderd", "100"),
}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        qlf, out_csv, out_vcf = (os.path.join(folder, n) for n in ("in.qlf", "uit.csv", "uit.vcf"))
        with open(qlf, "wb") as f:
            for row in range(1, 101):
                name, number = ENTRIES.get(row, ("", ""))
                f.write(f"{row};{name};{number}\r\n".encode("cp1252"))
        subprocess.run([tool, qlf, out_csv, out_vcf], check=True)

        with_data = [e for _, e in sorted(ENTRIES.items()) if e[0] or e[1]]
        raw = open(out_csv, "rb").read()
        if not raw.startswith(b"\xef\xbb\xbf"):
            fail("CSV has no UTF-8 BOM")
        if raw.replace(b"\r\n", b"").count(b"\n") or raw.replace(b"\r\n", b"").count(b"\r"):
            fail("CSV has a line end other than CR LF")
        rows = list(csv.reader(io.StringIO(raw.decode("utf-8-sig"), newline="")))
        if rows[0] != ["Naam", "Nummer"]:
            fail(f"CSV header {rows[0]!r}")
        if [tuple(r) for r in rows[1:]] != with_data:
            fail(f"CSV rows {rows[1:]!r}")

        raw = open(out_vcf, "rb").read()
        for line in raw.split(b"\r\n"):
            if len(line) > 75:
                fail(f"vCard line of {len(line)} octets")
            if b"\n" in line or b"\r" in line:
                fail("vCard has a line end other than CR LF")
        cards = list(vobject.readComponents(raw.decode("utf-8")))
        with_number = [e for e in with_data if e[1]]
        got = []
        for card in cards:
            if card.version.value != "3.0":
                fail("vCard version " + card.version.value)
            if card.tel.params.get("TYPE") != ["VOICE"]:
                fail(f"TEL parameters {card.tel.params!r}")
            got.append((card.fn.value, card.tel.value))
            if card.n.value.family != card.fn.value:
                fail(f"N {card.n.value!r} for {card.fn.value!r}")
        if got != with_number:
            fail(f"vCard cards {got!r}")
    print(f"ok: {len(with_data)} CSV rows and {len(cards)} vCards read back")


if __name__ == "__main__":
    main()
