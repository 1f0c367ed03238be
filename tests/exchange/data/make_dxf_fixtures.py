#!/usr/bin/python3
# Writes the small DXF fixtures of the DXF import tests with ezdxf
# (python3-ezdxf 0.18.1 of Debian 12): run in this folder, /usr/bin/python3
# make_dxf_fixtures.py. Each file is described in README.
import math

import ezdxf
from ezdxf.render import mleader

# A layout viewport with the status flags CAD programs write (819232) and a
# multileader, whose group 90/91 values are flags and colours.
doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0))
msp.add_line((0, 0), (0, 50))
vp = doc.layout("Layout1").add_viewport(center=(100, 100), size=(50, 50),
                                        view_center_point=(50, 25), view_height=60)
vp.dxf.flags = 819232
ml = msp.add_multileader_mtext("Standard")
ml.set_content("Hinweis")
ml.add_leader_line(mleader.ConnectionSide.left, [(40, 40)])
ml.build(insert=ezdxf.math.Vec2(60, 60))
doc.saveas("viewport-flags.dxf")

# Texts and layer names in the file's code page (Windows-1252), with an
# escape for a character it cannot hold, the codes of paragraph texts and
# the special codes of single-line texts.
doc = ezdxf.new("R2000")
doc.header["$DWGCODEPAGE"] = "ANSI_1252"
doc.layers.add("Wände")
msp = doc.modelspace()
msp.add_text("Grundriß Erdgeschoß", dxfattribs={"layer": "Wände", "height": 5}).set_pos((0, 0))
msp.add_text("Ω", dxfattribs={"height": 5}).set_pos((0, 20))  # written as \U+03A9
msp.add_text("30%%d %%c12 %%p0,5 %%uunten%%u", dxfattribs={"height": 5}).set_pos((0, 40))
msp.add_text("A^IB^JC", dxfattribs={"height": 5}).set_pos((0, 60))
msp.add_mtext("\\A1;Zeile eins\\P{\\fArial|b1|i0;fett} und {\\Lunter}\\Pdrei",
              dxfattribs={"char_height": 5, "insert": (0, 100)})
doc.saveas("texts-1252.dxf")

# The same in another code page the file names (Windows-1251).
doc = ezdxf.new("R2000")
doc.header["$DWGCODEPAGE"] = "ANSI_1251"
doc.layers.add("Стены")
doc.modelspace().add_text("План", dxfattribs={"layer": "Стены", "height": 5})
doc.saveas("texts-1251.dxf")

# A leader of two points; an insert of a block in 2 rows and 3 columns; a
# circle and an arc in a block inserted twice as wide as high.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_leader([(0, 0), (30, 20)])
cell = doc.blocks.new("Zelle")
cell.add_line((0, 0), (5, 0))
msp.add_blockref("Zelle", (100, 0), dxfattribs={
    "row_count": 2, "column_count": 3, "row_spacing": 10, "column_spacing": 20})
ring = doc.blocks.new("Ring")
ring.add_circle((0, 0), 10)
ring.add_arc((0, 0), 5, 0, 90)
msp.add_blockref("Ring", (200, 100), dxfattribs={"xscale": 2, "yscale": 1})
doc.saveas("leader-minsert-scaled.dxf")

# What neither import can show: a multiline, a ray and an insert of a block
# the file does not define, beside a line that arrives.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (50, 50))
msp.add_mline([(0, 0), (20, 0), (20, 20)])
msp.add_ray((0, 0), (1, 1))
ghost = doc.blocks.new("Fehlt")
ghost.add_line((0, 0), (1, 1))
msp.add_blockref("Fehlt", (10, 10))
doc.blocks.delete_block("Fehlt", safe=False)
doc.saveas("left-out.dxf")

# An arc dimension (ARC_DIMENSION, which neither import draws) beside a line.
doc = ezdxf.new("R2000", setup=["dimstyles"])
msp = doc.modelspace()
msp.add_line((0, 0), (50, 50))
msp.add_arc_dim_3p(base=(0, 30), center=(0, 0), p1=(20, 0), p2=(0, 20), dimstyle="EZ_CURVED").render()
doc.saveas("arc-dimension.dxf")

# A spline through two points only, a straight line.
doc = ezdxf.new("R2000")
doc.modelspace().add_spline(fit_points=[(0, 0), (10, 5)])
doc.saveas("spline-two-points.dxf")

# A door: a block of a leaf and its swing (an arc and an elliptic arc),
# inserted as drawn, mirrored across y and turned, mirrored across x, and
# nested turned inside a wall block that is itself inserted mirrored.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (1, 0))
door = doc.blocks.new("Tuer")
door.add_line((0, 0), (10, 0))
door.add_arc((0, 0), 10, 0, 90)
door.add_ellipse((0, 0), major_axis=(4, 0), ratio=0.5, start_param=0, end_param=math.pi / 2)
msp.add_blockref("Tuer", (100, 0))
msp.add_blockref("Tuer", (200, 0), dxfattribs={"xscale": -1, "rotation": 30})
msp.add_blockref("Tuer", (300, 0), dxfattribs={"yscale": -1})
wall = doc.blocks.new("Wand")
wall.add_blockref("Tuer", (20, 0), dxfattribs={"rotation": 90})
msp.add_blockref("Wand", (400, 0), dxfattribs={"xscale": -1})
doc.saveas("mirrored-doors.dxf")

# A closed slot: two straight sides and two half circles (bulge 1) that
# reach beyond its corners.
doc = ezdxf.new("R2000")
doc.modelspace().add_lwpolyline([(0, 0, 0, 0, 0), (20, 0, 0, 0, 1), (20, 10, 0, 0, 0), (0, 10, 0, 0, 1)],
                                format="xyseb", close=True)
doc.saveas("slot.dxf")

# An elliptic arc seen from below (extrusion 0, 0, -1): centre and axis as
# given, it runs from (10, 0) clockwise to (0, -5).
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (1, 0))
msp.add_ellipse((0, 0), major_axis=(10, 0), ratio=0.5, start_param=0, end_param=math.pi / 2,
                dxfattribs={"extrusion": (0, 0, -1)})
doc.saveas("ellipse-below.dxf")

# A sheet: a line in the model space, a frame line and a title in the
# paper space of the first layout; and a file whose drawing lies only in
# the paper space.
doc = ezdxf.new("R2000")
doc.modelspace().add_line((0, 0), (10, 0), dxfattribs={"layer": "Modell"})
sheet = doc.layout("Layout1")
sheet.add_line((0, 0), (20, 0), dxfattribs={"layer": "Blatt"})
sheet.add_text("Plan", dxfattribs={"layer": "Blatt", "height": 5}).set_placement((0, 10))
doc.saveas("paper-space.dxf")
doc = ezdxf.new("R2000")
doc.layout("Layout1").add_line((0, 0), (20, 0), dxfattribs={"layer": "Blatt"})
doc.saveas("paper-space-only.dxf")

# Binary DXF: the leader, array and scaled circles above and the texts in
# Windows-1252 in the binary form of DXF 2000, and a line, an arc and a
# text in that of DXF 12, which gives its group codes in one byte.
ezdxf.readfile("leader-minsert-scaled.dxf").saveas("leader-minsert-scaled-binary.dxf", fmt="bin")
ezdxf.readfile("texts-1252.dxf").saveas("texts-1252-binary.dxf", fmt="bin")
doc = ezdxf.new("R12")
doc.header["$DWGCODEPAGE"] = "ANSI_1252"
doc.layers.add("Wände")
msp = doc.modelspace()
msp.add_line((0, 0), (30, 20), dxfattribs={"layer": "Wände"})
msp.add_arc((0, 0), 10, 0, 90, dxfattribs={"layer": "Wände"})
msp.add_text("Maß", dxfattribs={"layer": "Wände", "height": 5}).set_placement((0, 30))
doc.saveas("r12-binary.dxf", fmt="bin")

# Texts placed by their alignment, each on a layer named after it (height
# 5): single-line texts left on their baseline at (50, 0), centred at
# (50, 20), right at (50, 40), middle at (50, 60), top centre at (50, 80),
# middle right at (50, 100), aligned from (0, 120) to (40, 120), middle
# centre turned 90 degrees at (100, 0); paragraph texts attached bottom right
# at (150, 0) and top left at (150, 50) turned 30 degrees.
from ezdxf.enums import TextEntityAlignment as Align

import ezdxf_millimetres  # noqa: F401 (drawings in millimetres)
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (1, 0))
for layer, align, at in [("Links", Align.LEFT, (50, 0)), ("Mitte", Align.CENTER, (50, 20)),
                         ("Rechts", Align.RIGHT, (50, 40)), ("Zentrum", Align.MIDDLE, (50, 60)),
                         ("ObenMitte", Align.TOP_CENTER, (50, 80)),
                         ("MitteRechts", Align.MIDDLE_RIGHT, (50, 100))]:
    msp.add_text("Ab", dxfattribs={"layer": layer, "height": 5}).set_placement(at, align=align)
msp.add_text("Ab", dxfattribs={"layer": "Ausgerichtet", "height": 5}).set_placement(
    (0, 120), (40, 120), align=Align.ALIGNED)
msp.add_text("Ab", dxfattribs={"layer": "Gedreht", "height": 5, "rotation": 90}).set_placement(
    (100, 0), align=Align.MIDDLE_CENTER)
msp.add_mtext("Ab", dxfattribs={"layer": "AbsatzUntenRechts", "char_height": 5, "insert": (150, 0),
                                "attachment_point": 9})
msp.add_mtext("Ab", dxfattribs={"layer": "AbsatzGedreht", "char_height": 5, "insert": (150, 50),
                                "rotation": 30})
doc.saveas("text-alignment.dxf")

# A text of height 2 in a block inserted three times as wide and one and a
# half times as high: 3 high in the drawing.
doc = ezdxf.new("R2000")
block = doc.blocks.new("Schild")
block.add_text("Ab", dxfattribs={"height": 2}).set_placement((0, 0))
doc.modelspace().add_blockref("Schild", (10, 10), dxfattribs={"xscale": 3, "yscale": 1.5})
doc.saveas("text-scaled-block.dxf")

# Layers coloured by a true colour (group 420): "Farbe" (10, 20, 30) beside
# its colour index 7, "Aus" (200, 100, 0) switched off; a line on each.
# Layers have true colours from DXF 2004 on.
doc = ezdxf.new("R2010")
doc.layers.add("Farbe", color=7).rgb = (10, 20, 30)
aus = doc.layers.add("Aus", color=1)
aus.rgb = (200, 100, 0)
aus.off()
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Farbe"})
msp.add_line((0, 10), (10, 10), dxfattribs={"layer": "Aus"})
doc.saveas("layer-true-colours.dxf")

# A polygon mesh of 2 rows of 3 vertices, vertex (i, j) at (10 j, 10 i),
# and a polyface mesh of one square face.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
mesh = msp.add_polymesh((2, 3))
for i in range(2):
    for j in range(3):
        mesh.set_mesh_vertex((i, j), (10 * j, 10 * i, 0))
msp.add_polyface().append_face([(40, 0, 0), (50, 0, 0), (50, 10, 0), (40, 10, 0)])
doc.saveas("meshes.dxf")

# An attribute definition outside every block, which neither import draws,
# beside a line and an insert whose block holds one (its attribute arrives
# as a text, the definition with the block is no loss).
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (50, 50))
tag = doc.blocks.new("Schild")
tag.add_attdef("NR", (0, 0), dxfattribs={"height": 2.5}).dxf.text = "1"
msp.add_blockref("Schild", (20, 0)).add_auto_attribs({"NR": "7"})
msp.add_attdef("LOSE", (0, 30), dxfattribs={"height": 2.5}).dxf.text = "frei"
doc.saveas("attdef-loose.dxf")

# A text in a block inserted as drawn, mirrored across y (x scale -1), and
# mirrored across y and turned 30 degrees: it stands readable at each
# mirrored place.
doc = ezdxf.new("R2000")
door = doc.blocks.new("Tuer")
door.add_text("Tür", dxfattribs={"height": 2}).set_placement((2, 1))
msp = doc.modelspace()
msp.add_blockref("Tuer", (0, 0))
msp.add_blockref("Tuer", (100, 0), dxfattribs={"xscale": -1})
msp.add_blockref("Tuer", (300, 0), dxfattribs={"xscale": -1, "rotation": 30})
doc.saveas("text-mirrored-block.dxf")

# Splines of control points as CAD programs write them, each with the knots
# and weights that define its curve, and a line from (0, 0) to (100, 50)
# that shows where the drawing lands: a cubic clamped at its ends, a
# quarter circle and a full circle with weights (degree 2), a quadratic,
# a closed cubic on uniform knots running on over its first control points,
# and a polyline of degree 1.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (100, 50))
msp.add_open_spline([(0, 0), (10, 20), (20, -10), (30, 10), (40, 0)], degree=3)
msp.add_rational_spline([(70, 0), (70, 10), (60, 10)], weights=[1, math.sqrt(0.5), 1], degree=2)
msp.add_spline().apply_construction_tool(
    ezdxf.math.rational_bspline_from_arc(center=(90, 10), radius=10, start_angle=0, end_angle=360))
msp.add_open_spline([(0, 30), (10, 50), (20, 30), (30, 50)], degree=2)
closed = msp.add_spline()
closed.apply_construction_tool(
    ezdxf.math.closed_uniform_bspline([(50, 30), (70, 30), (70, 50), (50, 50)], order=4))
closed.closed = True
msp.add_open_spline([(80, 30), (90, 50), (100, 30)], degree=1)
doc.saveas("spline-curves.dxf")

# Pattern hatches whose names the program's table lacks (ESCHER twice, HONEY
# once) beside one it knows (ANSI31), and a solid hatch that is half
# transparent (group 440, which DXF 2004 and later keep).
doc = ezdxf.new("R2010")
msp = doc.modelspace()
for k, name in enumerate(["ESCHER", "HONEY", "ESCHER", "ANSI31"]):
    hatch = msp.add_hatch(color=1)
    hatch.set_pattern_fill(name, scale=0.5)
    hatch.paths.add_polyline_path([(20 * k, 0), (20 * k + 10, 0), (20 * k + 10, 10), (20 * k, 10)])
hatch = msp.add_hatch(color=5)
hatch.paths.add_polyline_path([(100, 0), (110, 0), (110, 10), (100, 10)])
hatch.transparency = 0.5
doc.saveas("hatch-patterns.dxf")

# Two lines in a drawing set up with ezdxf's standard styles: its BLOCKS
# section holds the arrowhead blocks of its dimension style, which nothing
# inserts.
doc = ezdxf.new("R2010", setup=True)
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0))
msp.add_line((0, 0), (0, 50))
doc.saveas("arrowheads.dxf")

# 80 objects, one a text of 1,500 characters on one line, longer than
# dxflib reads a line, and one a spline whose counts the tests damage:
# 40 lines, the text, the spline and 38 circles.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for k in range(40):
    msp.add_line((0, k), (100, k))
msp.add_text("Lang " * 300, dxfattribs={"height": 2.5}).set_pos((0, -10))
msp.add_open_spline([(0, 0), (30, 40), (60, -20), (100, 10)])
for k in range(38):
    msp.add_circle((200, k * 3), 1)
doc.saveas("long-line.dxf")

# A line, a circle and an image whose picture file is an SVG drawing under a
# PNG's name (svg-named.png, written by hand): the picture is refused, the
# rest arrives.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (100, 0))
msp.add_circle((50, 50), 20)
image_def = doc.add_image_def(filename="svg-named.png", size_in_pixel=(4, 2))
msp.add_image(image_def, insert=(200, 0), size_in_units=(2, 1))
doc.saveas("image-svg-named.dxf")
