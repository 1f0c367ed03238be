#!/usr/bin/python3
# Writes the DXF fixtures of a paragraph text with and without its embedded
# object, of objects marked invisible, and of site plans in metres, with
# ezdxf (python3-ezdxf 0.18.1 of Debian 12): run in this folder,
# /usr/bin/python3 make_notes_states_plans.py. Each file is described in
# README; what ezdxf does not write as CAD programs do is put into the
# bytes afterwards.
import struct

import ezdxf

import ezdxf_millimetres  # noqa: F401 (drawings in millimetres)

NOTE = "Die Stütze wird bauseits gestellt und lotrecht ausgerichtet."


def note_drawing(columns):
    # The note 2.5 high in a column 40 wide at (5, 55), and a line from
    # (0, 0) to (100, 0) that shows where the drawing lands.
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 0))
    attribs = {"char_height": 2.5, "insert": (5, 55)}
    if columns:
        # One static column 40 wide: ezdxf writes its data as AutoCAD 2018
        # and later do, in an embedded object after group 101.
        msp.add_mtext_static_columns([NOTE], width=40, gutter_width=2, height=20, dxfattribs=attribs)
    else:
        attribs["width"] = 40
        msp.add_mtext(NOTE, dxfattribs=attribs)
    return doc


# The embedded object's group 41 is 0 in AutoCAD's files; ezdxf writes the
# column height there.
MARK = b"Embedded Object"

note_drawing(False).saveas("note-plain.dxf")
note_drawing(True).saveas("note-embedded.dxf")
data = open("note-embedded.dxf", "rb").read()
at = data.index(MARK)
data = data[:at] + data[at:].replace(b"\n 41\n20.0\n", b"\n 41\n0.0\n", 1)
open("note-embedded.dxf", "wb").write(data)
note_drawing(True).saveas("note-embedded-binary.dxf", fmt="bin")
data = open("note-embedded-binary.dxf", "rb").read()
at = data.index(MARK)
data = data[:at] + data[at:].replace(struct.pack("<hd", 41, 20.0), struct.pack("<hd", 41, 0.0), 1)
open("note-embedded-binary.dxf", "wb").write(data)

# A door block with two states as a dynamic block keeps them: open (the
# leaf at right angles to the wall and its swing) and shut (the leaf along
# the wall), the shut one invisible; inserted at (50, 0) beside a line from
# (0, 0) to (100, 0). Outside the block an invisible circle and an
# invisible polyline of three vertices (POLYLINE, VERTEX, SEQEND). ezdxf
# does not write group 60 (visibility): "60 1" is put after the layer of
# each invisible entity.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
door = doc.blocks.new("TUER")
door.add_line((0, 0), (0, 10))
door.add_arc((0, 0), 10, 0, 90)
hidden = [door.add_line((0, 0), (10, 0))]
msp.add_line((0, 0), (100, 0))
msp.add_blockref("TUER", (50, 0))
hidden.append(msp.add_circle((20, 20), 5))
hidden.append(msp.add_polyline2d([(60, 20), (70, 30), (80, 20)]))
doc.saveas("hidden-states.dxf")
text = open("hidden-states.dxf", "rb").read().decode("ascii")
for entity in hidden:
    at = text.index("\n  5\n%s\n" % entity.dxf.handle)
    at = text.index("\n  8\n", at)
    at = text.index("\n", at + 5) + 1
    text = text[:at] + " 60\n1\n" + text[at:]
open("hidden-states.dxf", "wb").write(text.encode("ascii"))

# Site plans of 65.5 x 30 m and 99 x 30 m drawn in metres ($INSUNITS 6):
# the plot's boundary, a house and the road.
for name, width in [("site-plan-65.5m.dxf", 65.5), ("site-plan-99m.dxf", 99.0)]:
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 6
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (width, 0), (width, 30), (0, 30)], close=True)
    msp.add_lwpolyline([(8, 6), (20, 6), (20, 16), (8, 16)], close=True)
    msp.add_line((0, 27), (width, 27))
    doc.saveas(name)
