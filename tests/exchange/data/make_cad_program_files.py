#!/usr/bin/python3
# Writes the DXF fixtures of drawings as QCAD and AutoCAD write them, with
# ezdxf (python3-ezdxf 0.18.1 of Debian 12): run in this folder,
# /usr/bin/python3 make_cad_program_files.py. Each file is described in
# README; what ezdxf does not write as those programs do is put into the
# bytes afterwards.
import struct

import ezdxf

import ezdxf_millimetres  # noqa: F401 (drawings in millimetres)


def drop_group(data, code, value):
    # Removes every group (code, value) of a text DXF as ezdxf writes it.
    return data.replace(b"\n%3d\n%s\n" % (code, value), b"\n")


# QCAD's default colour: the layers "0" and "Kontur" of colour 7 with the
# true colour white, a line on each by layer, a line of its own colour 7
# with the true colour white, one of colour 255 (white on AutoCAD's
# palette), and a red circle on the layer "Rot" for comparison.
doc = ezdxf.new("R2000")
WHITE = 0xFFFFFF
doc.layers.get("0").dxf.true_color = WHITE
doc.layers.add("Kontur", color=7).dxf.true_color = WHITE
doc.layers.add("Rot", color=1)
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "Kontur"})
msp.add_line((0, 10), (100, 10), dxfattribs={"layer": "0"})
msp.add_line((0, 20), (100, 20), dxfattribs={"color": 7, "true_color": WHITE})
msp.add_line((0, 30), (100, 30), dxfattribs={"color": 255})
msp.add_circle((50, 50), 10, dxfattribs={"layer": "Rot"})
doc.saveas("qcad-default-colour.dxf")


# AutoCAD 2018's title block: a block with three attribute definitions,
# inserted at (10, 20) with its attributes: the project as a multi-line
# attribute (its text in the embedded MTEXT, group 1 empty as AutoCAD
# writes it, where ezdxf writes the first line), the drawer in one line,
# and the internal number flagged invisible ($ATTMODE 1, the default).
def title_block(binary):
    doc = ezdxf.new("R2018")
    doc.header["$ATTMODE"] = 1
    block = doc.blocks.new("SCHRIFTFELD")
    block.add_lwpolyline([(0, 0), (180, 0), (180, 40), (0, 40)], close=True)
    block.add_attdef("PROJEKT", (5, 35), dxfattribs={"height": 5})
    block.add_attdef("ZEICHNER", (5, 10), dxfattribs={"height": 2.5})
    block.add_attdef("INTERN", (100, 10), dxfattribs={"height": 2.5, "flags": 1})
    msp = doc.modelspace()
    insert = msp.add_blockref("SCHRIFTFELD", (10, 20))
    project = insert.add_attrib("PROJEKT", "", (15, 55), dxfattribs={"height": 5})
    mtext = msp.add_mtext("Neubau Einfamilienhaus\\PGrundriss Erdgeschoß M 1:100",
                          dxfattribs={"char_height": 5, "insert": (15, 55), "attachment_point": 1})
    project.embed_mtext(mtext)
    insert.add_attrib("ZEICHNER", "Kelm", (15, 30), dxfattribs={"height": 2.5})
    insert.add_attrib("INTERN", "geheim-4711", (110, 30), dxfattribs={"height": 2.5, "flags": 1})
    return doc


doc = title_block(False)
doc.saveas("title-block-2018.dxf")
data = open("title-block-2018.dxf", "rb").read()
# AutoCAD leaves group 1 of a multi-line attribute empty.
data = data.replace(b"\n  1\nNeubau Einfamilienhaus\n", b"\n  1\n\n", 1)
open("title-block-2018.dxf", "wb").write(data)
title_block(True).saveas("title-block-2018-binary.dxf", fmt="bin")
data = open("title-block-2018-binary.dxf", "rb").read()
data = data.replace(struct.pack("<h", 1) + b"Neubau Einfamilienhaus\0", struct.pack("<h", 1) + b"\0", 1)
open("title-block-2018-binary.dxf", "wb").write(data)


# QCAD's dimensions: written without their block (no group 2), with all
# their definition points: a horizontal and an aligned dimension, a radius
# and a diameter of a circle, an angle between two lines, and a
# horizontal one whose text is given ("ca. <>"). The geometry, so that the
# points can be seen against it: a line from (0, 0) to (100, 0), one from
# (0, 0) to (60, 80), a circle of radius 20 around (200, 50), and the
# line from (300, 0) to (400, 0) with one turned 30 degrees from there.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0))
msp.add_line((0, 0), (60, 80))
msp.add_circle((200, 50), 20)
msp.add_line((300, 0), (400, 0))
msp.add_line((300, 0), (386.6025, 50))
dims = [
    msp.add_linear_dim(base=(50, -20), p1=(0, 0), p2=(100, 0)),
    msp.add_aligned_dim(p1=(0, 0), p2=(60, 80), distance=10),
    msp.add_radius_dim(center=(200, 50), radius=20, angle=45),
    msp.add_diameter_dim(center=(200, 50), radius=20, angle=200),
    msp.add_angular_dim_2l(base=(360, 20), line1=((300, 0), (400, 0)), line2=((300, 0), (386.6025, 50))),
    msp.add_linear_dim(base=(50, -40), p1=(0, 0), p2=(100, 0), text="ca. <>"),
]
for d in dims:
    d.render()
# ezdxf writes an aligned dimension as a rotated one (type 0 with its
# angle); QCAD writes type 1. Without a block the type has no block bits.
dims[1].dimension.dxf.dimtype = 1
for d in dims:
    block = d.dimension.dxf.geometry
    d.dimension.dxf.discard("geometry")
    d.dimension.dxf.dimtype &= 7
    doc.blocks.delete_block(block, safe=False)
doc.saveas("qcad-dimensions.dxf")


# AutoCAD's pasted dimension: made at (0, 0)..(100, 0) and moved by
# (500, 300), its block left where it was made and the move kept in group
# 12; the same in a block "DETAIL" inserted at (0, 200). A line from
# (500, 300) to (600, 300) shows where the measured edge lies.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((500, 300), (600, 300))


def pasted(layout):
    d = layout.add_linear_dim(base=(50, 20), p1=(0, 0), p2=(100, 0))
    d.render()
    d.dimension.dxf.insert = (0, 0, 0)
    d.dimension.translate(500, 300, 0)


pasted(msp)
pasted(doc.blocks.new("DETAIL"))
msp.add_blockref("DETAIL", (0, 200))
doc.saveas("dimension-pasted.dxf")


# Site plans of DXF 12, which names no unit, drawn in millimetres: 70 m
# and 120 m wide, 30 m high (the plot's boundary and a house as closed
# polylines, the road as a line).
def site_plan(name, width):
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    msp.add_polyline2d([(0, 0), (width, 0), (width, 30000), (0, 30000)], close=True)
    msp.add_polyline2d([(10000, 10000), (22000, 10000), (22000, 20000), (10000, 20000)], close=True)
    msp.add_line((0, -5000), (width, -5000))
    doc.saveas(name)


site_plan("site-plan-r12-70m.dxf", 70000)
site_plan("site-plan-r12-120m.dxf", 120000)


# AutoCAD's arc-length and jogged-radius dimensions and its table, each
# drawn by its block (group 2): an arc-length dimension of the arc of
# radius 20 around (0, 0) from 0 to 90 degrees, a jogged radius of the
# circle of radius 30 around (200, 0) (a radius dimension with its block,
# the entity renamed LARGE_RADIAL_DIMENSION), and a table of 2 x 2 cells
# at (100, -100) drawn by its block "*T1" (its grid and texts): ezdxf
# writes no table, so the ACAD_TABLE entity is put into the bytes.
doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_arc((0, 0), 20, 0, 90)
msp.add_circle((200, 0), 30)
msp.add_arc_dim_3p(base=(0, 30), center=(0, 0), p1=(20, 0), p2=(0, 20)).render()
msp.add_radius_dim(center=(200, 0), radius=30, angle=45).render()
table = doc.blocks.new_anonymous_block("T")
for y in (0, -10, -20):
    table.add_line((0, y), (60, y))
for x in (0, 30, 60):
    table.add_line((x, 0), (x, -20))
table.add_text("Raum", dxfattribs={"height": 2.5, "insert": (2, -7)})
table.add_text("Fläche", dxfattribs={"height": 2.5, "insert": (32, -7)})
doc.saveas("drawn-by-blocks.dxf")
data = open("drawn-by-blocks.dxf", "rb").read()
entities = data.index(b"\nENTITIES\n")
radius = data.index(b"\n  0\nDIMENSION\n", entities)
data = data[:radius] + b"\n  0\nLARGE_RADIAL_DIMENSION\n" + data[radius + len(b"\n  0\nDIMENSION\n"):]
owner = doc.modelspace().block_record_handle.encode()
acad_table = (b"  0\nACAD_TABLE\n  5\nFFF0\n330\n" + owner + b"\n100\nAcDbEntity\n  8\n0\n"
              b"100\nAcDbBlockReference\n  2\n" + table.name.encode() + b"\n 10\n100.0\n 20\n-100.0\n 30\n0.0\n"
              b"100\nAcDbTable\n280\n0\n 11\n1.0\n 21\n0.0\n 31\n0.0\n 90\n22\n 91\n2\n 92\n2\n")
end = data.index(b"  0\nENDSEC\n", entities)
data = data[:end] + acad_table + data[end:]
open("drawn-by-blocks.dxf", "wb").write(data)


# Texts placed by two points and notes set in columns (DXF 2018): a text
# aligned between (0, 0) and (60, 0) (ezdxf gives it the height 2.5, which
# CAD programs change so that it reaches from one point to the other),
# fitted texts between (0, -20) and (40, -10), which holds it at its height
# 2.5, and between (0, -40) and (20, -40), which does not; a note of two
# static columns 40 wide 5 apart at (0, 100), and one of two columns 30
# wide 4 apart, the first 10 high, at (0, 50), its text flowing from one
# into the other. A line from (0, 0) to (100, 0) shows where the drawing
# lands.
from ezdxf.enums import TextEntityAlignment  # noqa: E402

doc = ezdxf.new("R2018")
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0))
placed = [("Wandaufbau", (0, 0), (60, 0), TextEntityAlignment.ALIGNED),
          ("Dämmung 120 mm", (0, -20), (40, -10), TextEntityAlignment.FIT),
          ("Stahlbetondecke C25/30", (0, -40), (20, -40), TextEntityAlignment.FIT)]
for text, p1, p2, align in placed:
    msp.add_text(text, dxfattribs={"height": 2.5}).set_placement(p1, p2, align=align)
msp.add_mtext_static_columns(["Erste Spalte mit Text", "Zweite Spalte"], width=40, gutter_width=5, height=30,
                             dxfattribs={"char_height": 2.5, "insert": (0, 100)})
msp.add_mtext_dynamic_manual_height_columns("Die Wand wird verputzt. " * 6, width=30, gutter_width=4,
                                            heights=[10, 10], dxfattribs={"char_height": 2.5, "insert": (0, 50)})
doc.saveas("texts-placed-columns.dxf")
