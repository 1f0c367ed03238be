#!/usr/bin/python3
# Writes the DXF fixtures of blocks and texts placed in a plane of their own
# (group 210 not 0, 0, 1) and of external references with ezdxf
# (python3-ezdxf 0.18.1 of Debian 12): run in this folder, /usr/bin/python3
# make_extrusions.py. Each file is described in README.
import ezdxf_millimetres  # noqa: F401  (the drawings name millimetres)
import ezdxf

doc = ezdxf.new("R2000")
msp = doc.modelspace()
below = {"extrusion": (0, 0, -1)}
for name in ("Rahmen", "Unten", "Stehend", "Schraeg", "Wand", "WandUnten", "Text", "BogenUnten", "UntenKopf"):
    doc.layers.add(name)
msp.add_line((0, 0), (60, 40), dxfattribs={"layer": "Rahmen"})

door = doc.blocks.new("Tuer")
door.add_line((0, 0), (10, 0))
door.add_line((0, 0), (2, 3))
door.add_text("T", dxfattribs={"height": 1, "insert": (3, 1)})

# Seen from below and turned: at (20, 10), its x axis pointing along -x.
msp.add_blockref("Tuer", (-20, 10), dxfattribs=dict(below, layer="Unten", rotation=30))
# Standing upright (a door's elevation): its y axis is the drawing's z,
# so it lies along a line at (30, 30).
msp.add_blockref("Tuer", (30, 0, -30), dxfattribs={"layer": "Stehend", "extrusion": (0, -1, 0)})
# Tilted: at (45, 10), its y axis shortened to 0.8 as seen from above.
msp.add_blockref("Tuer", (45, 8, -6), dxfattribs={"layer": "Schraeg", "extrusion": (0, -0.6, 0.8)})

# Seen from below and upside down (y scale -1): a half turn that mirrors
# nothing, at (40, 30).
msp.add_blockref("Tuer", (-40, 30), dxfattribs=dict(below, layer="UntenKopf", yscale=-1))

# A wall holding a door and a text of a plane seen from below, inserted as
# drawn and seen from below, turned.
wall = doc.blocks.new("Wand")
wall.add_line((0, 0), (40, 0))
wall.add_blockref("Tuer", (-10, 0), dxfattribs=below)
wall.add_text("W", dxfattribs=dict(below, height=2, insert=(-20, 2)))
msp.add_blockref("Wand", (100, 0), dxfattribs={"layer": "Wand"})
msp.add_blockref("Wand", (-100, 20), dxfattribs=dict(below, layer="WandUnten", rotation=90))

# A text of its own plane seen from below, turned 20 degrees, at (5, 35).
msp.add_text("Unten", dxfattribs=dict(below, layer="Text", height=2, rotation=20, insert=(-5, 35)))

# An arc in a block seen from below: at (50, 30), running from 90 to 180 degrees.
bow = doc.blocks.new("Bogen")
bow.add_arc((0, 0), 5, 0, 90)
msp.add_blockref("Bogen", (-50, 30), dxfattribs=dict(below, layer="BogenUnten"))
doc.saveas("extrusions.dxf")

# An external reference beside a line: its block holds nothing of the
# drawing it names.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_line((0, 0), (50, 0))
doc.add_xref_def("Nachbar.dwg", "Nachbar")
msp.add_blockref("Nachbar", (10, 10))
doc.saveas("xref.dxf")
