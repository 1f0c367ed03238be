#!/usr/bin/python3
# Writes the DXF fixtures of texts with line breaks and wrap widths, and of
# solid fills, with ezdxf (python3-ezdxf 0.18.1 of Debian 12): run in this
# folder, /usr/bin/python3 make_notes_fills.py. Each file is described in
# README.
import ezdxf

import ezdxf_millimetres  # noqa: F401 (drawings in millimetres)

# A text and a paragraph text with line breaks in binary DXF, as CAD
# programs write them there: raw, a carriage return and line feed in the
# text, a line feed alone in the paragraph text (ezdxf writes "\P" for a
# line break, so the breaks are put into the bytes afterwards), then three
# lines and a circle.
doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_text("Erste Zeile@CRLF@zweite Zeile", dxfattribs={"height": 2.5}).set_pos((0, 50))
msp.add_mtext("Absatz eins@LF@Absatz zwei", dxfattribs={"char_height": 2.5, "insert": (0, 40)})
for k in range(3):
    msp.add_line((0, 10 * k), (100, 10 * k))
msp.add_circle((120, 10), 5)
doc.saveas("notes-binary.dxf", fmt="bin")
data = open("notes-binary.dxf", "rb").read()
data = data.replace(b"@CRLF@", b"\r\n").replace(b"@LF@", b"\n")
open("notes-binary.dxf", "wb").write(data)

# A paragraph text wrapped into a column 40 wide (group 41): one sentence
# of about 190 at height 2.5, then a line break (\P) and a short line.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_mtext("Die Stütze wird bauseits gestellt und vor dem Betonieren "
              "lotrecht ausgerichtet und gesichert.\\PEnde",
              dxfattribs={"char_height": 2.5, "width": 40, "insert": (0, 100)})
doc.saveas("note-40.dxf")

# Solid fills as CAD programs draw arrowheads, dots and boxes: a square
# SOLID (its corners in the DXF order, the third and fourth across), a
# triangular SOLID (fourth corner the third), a TRACE, a flat 3DFACE
# (corners around its outline) and a 3DFACE standing in space, whose edges
# are drawn.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_solid([(0, 0), (10, 0), (0, 10), (10, 10)], dxfattribs={"color": 1})
msp.add_solid([(20, 0), (30, 0), (25, 10)], dxfattribs={"color": 2})
msp.add_trace([(40, 0), (50, 0), (40, 2), (50, 2)], dxfattribs={"color": 3})
msp.add_3dface([(60, 0), (70, 0), (70, 10), (60, 10)], dxfattribs={"color": 4})
msp.add_3dface([(80, 0, 0), (90, 0, 0), (90, 10, 5), (80, 10, 5)], dxfattribs={"color": 5})
doc.saveas("fills.dxf")
