# Writes the DXF fixtures of tests/exchange/dxfplacement_test.cpp with ezdxf
# (python3-ezdxf 0.18.1 of Debian 12): /usr/bin/python3 dxf-geometry.py
# Every file holds the line "Rahmen" from (0, 0) to (60, 40), by which the
# tests map what arrives back to the file's coordinates.
import ezdxf
from ezdxf.math import OCS

import ezdxf_millimetres  # noqa: F401 (drawings in millimetres)

def new():
    doc = ezdxf.new('R2000')
    doc.modelspace().add_line((0, 0), (60, 40), dxfattribs={'layer': 'Rahmen'})
    return doc, doc.modelspace()

# ocs-mirrored.dxf: entities in a plane seen from below (extrusion 0, 0, -1),
# as CAM programs and mirroring write them; their points are given in that
# plane, where x runs the other way. In the drawing they lie at:
#   Bogen: arc around (10, 10), radius 3, from 90 to 180 degrees
#   Kreis: circle around (20, 10), radius 2
#   LW: LWPOLYLINE (30, 5) arc to (34, 5) over the top, line to (34, 9)
#   PL: 2D POLYLINE (40, 5) (45, 5) (45, 9)
#   Oben: an arc of the drawing plane itself after them, around (10, 30)
#   Schraeg: a circle of radius 4 around (30, 30) in a plane tilted 45
#            degrees about the y axis (extrusion 1, 0, 1)
doc, msp = new()
down = {'extrusion': (0, 0, -1)}
msp.add_arc((-10, 10), 3, 0, 90, dxfattribs={'layer': 'Bogen', **down})
msp.add_circle((-20, 10), 2, dxfattribs={'layer': 'Kreis', **down})
msp.add_lwpolyline([(-30, 5, 0, 0, 0.5), (-34, 5, 0, 0, 0), (-34, 9, 0, 0, 0)], format='xyseb',
                   dxfattribs={'layer': 'LW', **down})
msp.add_polyline2d([(-40, 5), (-45, 5), (-45, 9)], dxfattribs={'layer': 'PL', **down})
msp.add_arc((10, 30), 3, 0, 90, dxfattribs={'layer': 'Oben'})
tilted = (1, 0, 1)
msp.add_circle(OCS(tilted).from_wcs((30, 30, 0)), 4, dxfattribs={'layer': 'Schraeg', 'extrusion': tilted})
doc.saveas('ocs-mirrored.dxf')

# z-3d.dxf: z values that differ only by rounding, and true 3D entities.
#   Rund: LINE (0, 5, 1e-14)-(10, 5, 0); 3D POLYLINE (0, 10, 0) (10, 10, 1e-14) (10, 15, 0)
#   Raum: 3D POLYLINE (20, 5, 0) (30, 5, 5) (30, 15, 10); LINE (40, 5, 0)-(50, 15, 7)
#   Flaeche: 3DFACE (0, 20, 0) (10, 20, 0) (10, 30, 5) (0, 30, 5)
doc, msp = new()
msp.add_line((0, 5, 1e-14), (10, 5, 0), dxfattribs={'layer': 'Rund'})
msp.add_polyline3d([(0, 10, 0), (10, 10, 1e-14), (10, 15, 0)], dxfattribs={'layer': 'Rund'})
msp.add_polyline3d([(20, 5, 0), (30, 5, 5), (30, 15, 10)], dxfattribs={'layer': 'Raum'})
msp.add_line((40, 5, 0), (50, 15, 7), dxfattribs={'layer': 'Raum'})
msp.add_3dface([(0, 20, 0), (10, 20, 0), (10, 30, 5), (0, 30, 5)], dxfattribs={'layer': 'Flaeche'})
doc.saveas('z-3d.dxf')

# hatch-seeds.dxf: hatches with polyline boundaries and seed points.
#   Voll: solid, square (0, 0)-(10, 10) with the island (3, 3)-(7, 7), seed points (1, 1) and (2, 8)
#   Muster: ANSI31, square (20, 0)-(30, 10), seed point (21, 1)
#   Spiegel: a solid hatch and a SOLID seen from below (extrusion 0, 0, -1),
#            in the drawing the squares (40, 0)-(50, 10) and (40, 20)-(50, 30)
doc, msp = new()
h = msp.add_hatch(dxfattribs={'layer': 'Voll'})
h.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True, flags=1)
h.paths.add_polyline_path([(3, 3), (7, 3), (7, 7), (3, 7)], is_closed=True, flags=16)
h.set_seed_points([(1, 1), (2, 8)])
h = msp.add_hatch(dxfattribs={'layer': 'Muster'})
h.set_pattern_fill('ANSI31', scale=1)
h.paths.add_polyline_path([(20, 0), (30, 0), (30, 10), (20, 10)], is_closed=True, flags=1)
h.set_seed_points([(21, 1)])
h = msp.add_hatch(dxfattribs={'layer': 'Spiegel', 'extrusion': (0, 0, -1)})
h.paths.add_polyline_path([(-40, 0), (-50, 0), (-50, 10), (-40, 10)], is_closed=True, flags=1)
msp.add_solid([(-40, 20), (-50, 20), (-40, 30), (-50, 30)], dxfattribs={'layer': 'Spiegel', 'extrusion': (0, 0, -1)})
doc.saveas('hatch-seeds.dxf')
