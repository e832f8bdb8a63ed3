#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a vCard 3.0 export with a photo in every card, as iCloud and Outlook write one: two
# numbers, an e-mail address and a JPEG photo of about 20 KB in base64, folded at 75 octets.
#
#   photo_contacts.py FILE SIZE_MIB     writes cards until the file holds SIZE_MIB mebibytes
import base64
import os
import sys

path, mib = sys.argv[1], int(sys.argv[2])
target = mib << 20
# A few different photos, so that nothing repeats card after card.
photos = []
for _ in range(16):
    data = base64.b64encode(b"\xff\xd8\xff\xe0" + os.urandom(20 * 1024)).decode()
    first = "PHOTO;ENCODING=b;TYPE=JPEG:"
    lines = [first + data[: 75 - len(first)]]
    data = data[75 - len(first):]
    lines += [" " + data[i:i + 74] for i in range(0, len(data), 74)]
    photos.append("\r\n".join(lines) + "\r\n")

written = 0
n = 0
with open(path, "w", encoding="utf-8", newline="") as out:
    while written < target:
        n += 1
        card = (
            "BEGIN:VCARD\r\nVERSION:3.0\r\n"
            f"N:Jansen {n};Anna;;;\r\nFN:Anna Jansen {n}\r\nORG:Kantoor {n % 50}\r\n"
            f"TEL;type=CELL;type=VOICE;type=pref:+31 6 {n:08d}\r\n"
            f"TEL;type=WORK;type=VOICE:+31 20 {n:07d}\r\n"
            f"EMAIL;type=INTERNET;type=WORK:anna.{n}@example.org\r\n"
            + photos[n % len(photos)]
            + "END:VCARD\r\n"
        )
        out.write(card)
        written += len(card)
print(f"{path}: {n} contacts, {written} bytes")
