# Makes the drawings that name their unit ($INSUNITS) for the import
# adjustment's proposal and the opening at their size: a 10 x 8 rectangle in
# metres, a 40000 x 30000 one in millimetres, a 100 x 50 one in inches, a
# 500 x 400 one in centimetres. Run with python3-ezdxf:
#   /usr/bin/python3 make_insunits.py
import ezdxf

for name, unit, w, h in [("insunits_m.dxf", 6, 10, 8), ("insunits_mm.dxf", 4, 40000, 30000),
                         ("insunits_in.dxf", 1, 100, 50), ("insunits_cm.dxf", 5, 500, 400)]:
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = unit
    msp = doc.modelspace()
    corners = [(0, 0), (w, 0), (w, h), (0, h), (0, 0)]
    for a, b in zip(corners, corners[1:]):
        msp.add_line(a, b)
    doc.saveas(name)
