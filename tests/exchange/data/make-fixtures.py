#!/usr/bin/env python3
# Writes the hand-assembled binary fixtures of this folder, record by record
# as the file formats lay them out (run it here; the files are committed).
import struct


def wmf_record(fn, *words, raw=b""):
    body = b"".join(struct.pack("<H", w & 0xFFFF) for w in words) + raw
    if len(body) % 2:
        body += b"\0"
    return struct.pack("<IH", 3 + len(body) // 2, fn) + body


def font(height, charset, face, escapement=0):
    # height, width, escapement (tenths of a degree), orientation, weight,
    # then the bytes italic, underline, strike-out, charset, out precision,
    # clip precision, quality, pitch and family, and the face name.
    return wmf_record(0x02FB, height, 0, escapement, escapement, 400,
                      raw=bytes([0, 0, 0, charset, 0, 0, 0, 0]) + face + b"\0")


def text_out(text, x, y):
    padded = text + (b"\0" if len(text) % 2 else b"")
    return wmf_record(0x0521, len(text), raw=padded + struct.pack("<hh", y, x))


# bars.wmf: a placeable metafile at 1440 units per inch (twips), as a chart
# program writes bar charts: bars filled by PatBlt and by a DIBBitBlt without
# bitmap, two pixels set, one box inverted (which cannot be taken over), and
# texts in Japanese (Shift-JIS) and Russian (Windows-1251) fonts, the second
# turned a quarter (which is not taken over either).
records = [
    wmf_record(0x020B, 0, 0),                      # SetWindowOrg
    wmf_record(0x020C, 1440, 2880),                # SetWindowExt: 2 x 1 inch
    wmf_record(0x02FC, 0, 0x00FF, 0x0000, 0),      # CreateBrushIndirect solid red -> 0
    wmf_record(0x012D, 0),                         # SelectObject 0
    wmf_record(0x061D, 0x0021, 0x00F0, 567, 283, 100, 200),          # PatBlt PATCOPY
    wmf_record(0x0940, 0x0021, 0x00F0, 0, 0, 0, 283, 283, 384, 600),  # DIBBitBlt, no bitmap
    wmf_record(0x041F, 0xFF00, 0x0000, 1000, 2000),  # SetPixel green
    wmf_record(0x041F, 0xFF00, 0x0000, 1010, 2010),
    wmf_record(0x061D, 0x0049, 0x005A, 100, 100, 50, 50),            # PatBlt PATINVERT
    font(-200, 128, b"MS Gothic"),                 # -> 1
    wmf_record(0x012D, 1),
    text_out("日本".encode("cp932"), 100, 1200),
    font(-200, 204, b"Arial", 900),                # -> 2
    wmf_record(0x012D, 2),
    text_out("Мир".encode("cp1251"), 1500, 1200),
]
body = b"".join(records) + wmf_record(0)
longest = max(struct.unpack_from("<I", r)[0] for r in records)
header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, 3, longest, 0)
key = [0xCDD7, 0x9AC6, 0, 0, 0, 2880, 1440, 1440, 0, 0]
checksum = 0
for w in key:
    checksum ^= w
placeable = b"".join(struct.pack("<H", w) for w in key) + struct.pack("<H", checksum)
open("bars.wmf", "wb").write(placeable + header + body)

# character.cgm: the start of a metafile in the character encoding of CGM
# (BEGIN METAFILE 3/0 2/0 with its name, then END METAFILE 3/0 2/1).
open("character.cgm", "wb").write(b"\x30\x20" + b"\x1bXPlan\x1b\\" + b"\x30\x21")
