#!/usr/bin/python3
# Writes the site plans of the sheet-size tests with ezdxf (python3-ezdxf
# 0.18.1 of Debian 12): run in this folder, /usr/bin/python3
# make_site_plans.py. Each file is described in README.
import ezdxf

for name, width in [("site-plan-70m.dxf", 70000), ("site-plan-60m.dxf", 60000)]:
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4  # millimetres
    doc.layers.add("Grenze")
    doc.layers.add("Gebaeude")
    msp = doc.modelspace()
    # The plot's boundary, a house, a garage, a tree, the road and a title.
    msp.add_lwpolyline([(0, 0), (width, 0), (width, 30000), (0, 30000)], close=True,
                       dxfattribs={"layer": "Grenze"})
    msp.add_lwpolyline([(8000, 6000), (20000, 6000), (20000, 16000), (8000, 16000)], close=True,
                       dxfattribs={"layer": "Gebaeude"})
    msp.add_lwpolyline([(width - 9000, 4000), (width - 3000, 4000), (width - 3000, 10000),
                        (width - 9000, 10000)], close=True, dxfattribs={"layer": "Gebaeude"})
    msp.add_circle((30000, 22000), 2500)
    msp.add_line((0, 27000), (width, 27000))
    msp.add_text("Lageplan", dxfattribs={"height": 1000}).set_pos((2000, 2000))
    doc.saveas(name)
