#!/usr/bin/python3
# Writes the small DXF fixtures of the DXF import tests with ezdxf
# (python3-ezdxf 0.18.1 of Debian 12): run in this folder, /usr/bin/python3
# make_dxf_fixtures.py. Each file is described in README.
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
