#!/usr/bin/python3
# Writes the DXF fixtures of notes whose lines hold several heights and
# stacks, of dimensions whose block's text has no height, of external
# references named by their files, and a binary copy of leader-arrows.dxf,
# with ezdxf (python3-ezdxf 0.18.1 of Debian 12): run in this folder,
# /usr/bin/python3 make_note_parts_dimension_heights.py. Each file is
# described in README; what ezdxf does not write as CAD programs do is put
# into the bytes afterwards.
import ezdxf

import ezdxf_millimetres  # noqa: F401 (drawings in millimetres)

# Notes (MTEXT), each on a layer of its own, and a line "Rahmen" from
# (0, 0) to (100, 0) that shows where the drawing lands: a line whose end
# is a quarter of its height, attached top left, top centre, bottom right
# (after a line of the note's height) and turned 30 degrees; a line of
# three heights wrapped into a column 60 wide; stacks as AutoCAD writes
# them: a superscript ("^ "), a subscript, a fraction ("/"), a diagonal
# one ("#"); and a dimension's text above and below its line ("\X").
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "Rahmen"})
notes = [
    ("Links", 10, "Maßstab {\\H2.5;1:100}", 1, 0, 0),
    ("Mitte", 10, "Maßstab {\\H2.5;1:100}", 2, 0, 0),
    ("Rechts", 10, "Titel\\PMaßstab {\\H2.5;1:100}", 9, 0, 0),
    ("Gedreht", 10, "Maßstab {\\H2.5;1:100}", 1, 30, 0),
    ("Spalte", 5, "Zwei {\\H2x;große} und {\\H0.5x;viele kleine} Wörter im Satz", 1, 0, 60),
    ("Hoch", 5, "Fläche 24 m\\S2^ ;", 1, 0, 0),
    ("Tief", 5, "H\\S^ 2;O", 1, 0, 0),
    ("Bruch", 5, "\\S1/2; Zoll", 1, 0, 0),
    ("Schraeg", 5, "\\S3#4;", 1, 0, 0),
    ("Teilt", 5, "oben\\Xunten", 1, 0, 0),
]
for k, (layer, height, text, attach, rotation, width) in enumerate(notes):
    attribs = {"layer": layer, "char_height": height, "insert": (20 + 200 * (k % 2), 500 - 50 * (k // 2)),
               "attachment_point": attach, "rotation": rotation}
    if width:
        attribs["width"] = width
    msp.add_mtext(text, dxfattribs=attribs)
doc.saveas("note-parts.dxf")


# Dimensions drawn by their blocks, whose texts a CAD program left without
# height (group 40 set to 0 in the blocks' paragraph texts): of the style
# "Standard" (DIMTXT 0.25, as an AutoCAD sheet names it), of "Gross" (DIMTXT
# 0.5, DIMSCALE 4) and of "Ohne", whose DIMTXT and DIMSCALE groups are taken
# out (the header's $DIMTXT 0.25 times $DIMSCALE 2 hold); each on a layer
# of its own, beside the line "Rahmen" from (0, 0) to (100, 0). And one of
# each style without its block (as QCAD writes them), on the layers
# "StandardFrei", "GrossFrei" and "OhneFrei".
doc = ezdxf.new("R2000")
doc.header["$DIMTXT"] = 0.25
doc.header["$DIMSCALE"] = 2
doc.dimstyles.get("Standard").dxf.dimtxt = 0.25
doc.dimstyles.get("Standard").dxf.dimscale = 1
doc.dimstyles.new("Gross", dxfattribs={"dimtxt": 0.5, "dimscale": 4})
doc.dimstyles.new("Ohne", dxfattribs={"dimtxt": 0.125, "dimscale": 0})
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "Rahmen"})
for k, style in enumerate(["Standard", "Gross", "Ohne"]):
    y = 50 * (k + 1)
    d = msp.add_linear_dim(base=(50, y + 10), p1=(0, y), p2=(100, y), dimstyle=style,
                           dxfattribs={"layer": style})
    d.render()
    d = msp.add_linear_dim(base=(250, y + 10), p1=(200, y), p2=(300, y), dimstyle=style,
                           dxfattribs={"layer": style + "Frei"})
    d.render()
    block = d.dimension.dxf.geometry
    d.dimension.dxf.discard("geometry")
    doc.blocks.delete_block(block, safe=False)
doc.saveas("dimension-text-0.dxf")
data = open("dimension-text-0.dxf", "rb").read()
# ezdxf writes no text without height: the blocks' paragraph texts get
# their 0 in the bytes.
at = data.index(b"\nBLOCKS\n")
while True:
    at = data.find(b"\n  0\nMTEXT\n", at, data.index(b"\nENDSEC\n", at))
    if at < 0:
        break
    at = data.index(b"\n 40\n", at) + 5
    stop = data.index(b"\n", at)
    data = data[:at] + b"0.0" + data[stop:]
at = data.index(b"\n  2\nOhne\n")
end = data.index(b"\n  0\n", at)
entry = data[at:end]
for code in (b"140", b" 40"):
    start = entry.index(b"\n" + code + b"\n")
    stop = entry.index(b"\n", start + len(code) + 2)
    entry = entry[:start] + entry[stop:]
open("dimension-text-0.dxf", "wb").write(data[:at] + entry + data[end:])


# External references beside a line: one named by a path of the writing
# machine, inserted twice, and one by a relative path with a blank.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (50, 0))
doc.add_xref_def("C:\\Pläne\\Grundriss_EG.dwg", "Grundriss_EG")
doc.add_xref_def("../Schnitte/Schnitt A.dwg", "Schnitt")
msp.add_blockref("Grundriss_EG", (10, 10))
msp.add_blockref("Grundriss_EG", (100, 10))
msp.add_blockref("Schnitt", (10, 100))
doc.saveas("xrefs-named.dxf")


# The leaders of leader-arrows.dxf in binary DXF.
ezdxf.readfile("leader-arrows.dxf").saveas("leader-arrows-binary.dxf", fmt="bin")
