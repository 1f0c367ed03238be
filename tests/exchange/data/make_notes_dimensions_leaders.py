#!/usr/bin/python3
# Writes the DXF fixtures of notes whose codes set their heights and colours,
# of dimensions without their block in the number format of their file, and
# of leaders with their arrowheads, with ezdxf (python3-ezdxf 0.18.1 of
# Debian 12): run in this folder, /usr/bin/python3
# make_notes_dimensions_leaders.py. Each file is described in README; what
# ezdxf does not write as CAD programs do is put into the bytes afterwards.
import ezdxf

import ezdxf_millimetres  # noqa: F401 (drawings in millimetres)

# Notes (MTEXT) whose height and colour codes set what they cover, each on a
# layer of its own, and a line "Rahmen" from (0, 0) to (100, 0) that shows
# where the drawing lands: a height for the whole note (QCAD writes every
# text whose height the user set so), a small one (a cut list's labels),
# heights from a line on and within braces, colours for the whole note by
# index and by true colour, a note of two colours, and a note turned 30
# degrees whose second and third lines are of half its height.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "Rahmen"})
notes = [
    ("Ganz", 5, "\\H30;Seite", 0),
    ("Klein", 20, "\\H0.2;Teil 1", 0),
    ("AbZeile", 5, "Titel\\P\\H0.5x;Kleiner Text\\Pzweite Zeile", 0),
    ("Gruppe", 4, "{\\H2x;Groß}\\Pnormal", 0),
    ("Rot", 3.5, "{\\C1;Rote Notiz}", 0),
    ("Blau", 3.5, "\\c16711680;Blaue Notiz", 0),
    ("Bunt", 3.5, "{\\C1;Rot} und schwarz", 0),
    ("Gedreht", 5, "Titel\\P\\H0.5x;Kleiner Text\\Pzweite Zeile", 30),
]
for k, (layer, height, text, rotation) in enumerate(notes):
    msp.add_mtext(text, dxfattribs={"layer": layer, "char_height": height, "insert": (10, 400 - 45 * k),
                                    "rotation": rotation})
doc.saveas("note-codes.dxf")


# Dimensions without their block, as QCAD writes them, in the number format
# of their file. The header ($DIMDEC 4, $DIMZIN 8, $DIMADEC 3, $DIMAZIN 0)
# differs from the style "Standard" (DIMDEC 2, DIMZIN 8, DIMADEC 2, DIMAZIN
# 2): a horizontal dimension of 250 and an aligned one of 35 of that style,
# an angle of 50.034 degrees, a horizontal one of 12.5 of the style
# "Genau" (DIMDEC 3, DIMZIN 0), one of the style "Leer", whose number
# format groups are taken out (the header's holds), and one of "Genau" with
# the text "ca. <>".
doc = ezdxf.new("R2000")
doc.header["$DIMDEC"] = 4
doc.header["$DIMZIN"] = 8
doc.header["$DIMADEC"] = 3
doc.header["$DIMAZIN"] = 0
standard = doc.dimstyles.get("Standard")
standard.dxf.dimdec = 2
standard.dxf.dimzin = 8
standard.dxf.dimadec = 2
standard.dxf.dimazin = 2
doc.dimstyles.new("Genau", dxfattribs={"dimdec": 3, "dimzin": 0})
doc.dimstyles.new("Leer")
msp = doc.modelspace()
msp.add_line((0, 0), (250, 0))
msp.add_line((300, 0), (400, 0))
msp.add_line((300, 0), (364.2, 76.6))
dims = [
    msp.add_linear_dim(base=(125, -20), p1=(0, 0), p2=(250, 0)),
    msp.add_aligned_dim(p1=(0, 50), p2=(21, 78), distance=10),
    msp.add_angular_dim_2l(base=(360, 30), line1=((300, 0), (400, 0)), line2=((300, 0), (364.2, 76.6))),
    msp.add_linear_dim(base=(10, -60), p1=(0, -50), p2=(12.5, -50), dimstyle="Genau"),
    msp.add_linear_dim(base=(10, -90), p1=(0, -80), p2=(12.5, -80), dimstyle="Leer"),
    msp.add_linear_dim(base=(10, -120), p1=(0, -110), p2=(12.5, -110), dimstyle="Genau", text="ca. <>"),
]
for d in dims:
    d.render()
dims[1].dimension.dxf.dimtype = 1
for d in dims:
    block = d.dimension.dxf.geometry
    d.dimension.dxf.discard("geometry")
    d.dimension.dxf.dimtype &= 7
    doc.blocks.delete_block(block, safe=False)
doc.saveas("dimension-format.dxf")
data = open("dimension-format.dxf", "rb").read()
at = data.index(b"\n  2\nLeer\n")
end = data.index(b"\n  0\n", at)
entry = data[at:end]
for code in (b" 78", b" 79", b"179", b"271"):
    start = entry.index(b"\n" + code + b"\n")
    stop = entry.index(b"\n", start + len(code) + 2)
    entry = entry[:start] + entry[stop:]
open("dimension-format.dxf", "wb").write(data[:at] + entry + data[end:])


# Leaders: one of the style "Standard" (no arrow block: the filled arrow,
# DIMASZ 2.5) on the layer "Gefuellt", one of the style "Offen" (its leader
# arrow the block "_OPEN", DIMASZ 3, DIMSCALE 2) on "Block", one without an
# arrowhead (group 71 0, put into the bytes, as ezdxf does not write it) on
# "Ohne", and the line "Rahmen" from (0, 0) to (100, 0).
doc = ezdxf.new("R2000")
doc.dimstyles.get("Standard").dxf.dimasz = 2.5
open_style = doc.dimstyles.new("Offen", dxfattribs={"dimasz": 3, "dimscale": 2})
open_style.set_arrows(ldrblk="OPEN")
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "Rahmen"})
msp.add_leader([(10, 20), (30, 40), (50, 40)], dxfattribs={"layer": "Gefuellt"})
msp.add_leader([(10, 60), (40, 50), (60, 50)], dimstyle="Offen", dxfattribs={"layer": "Block"})
msp.add_leader([(10, 80), (30, 90)], dxfattribs={"layer": "Ohne"})
doc.saveas("leader-arrows.dxf")
data = open("leader-arrows.dxf", "rb").read()
at = data.index(b"\n  8\nOhne\n")
at = data.index(b"\n 73\n", at)
open("leader-arrows.dxf", "wb").write(data[:at] + b"\n 71\n0" + data[at:])
