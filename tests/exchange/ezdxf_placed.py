# Reads a DXF file with ezdxf and prints where it places the lines, arcs
# and texts of the model space, inserts exploded, by the layer each is drawn
# on (an entity on layer 0 inside an insert takes the insert's), one a line:
#   <layer>|L <x1>,<y1> <x2>,<y2>      a line as it projects onto the drawing,
#                                      the end with the smaller x (then y) first
#   <layer>|B <cx>,<cy> r<r> from <a> sweep <s>   an arc of a plane parallel
#                                      to the drawing, counter-clockwise
#   <layer>|T <x>,<y> <text>           a text's insertion point
# Numbers are rounded to 2 decimals, as the import tests write them.
import math
import sys

import ezdxf


def n(v):
    return "%.2f" % (0.0 if abs(v) < 0.005 else v)


def p(v):
    return n(v.x) + "," + n(v.y)


def angle(c, q):
    return math.degrees(math.atan2(q.y - c.y, q.x - c.x)) % 360.0


out = []


def walk(entities, outer_layer=None):
    for e in entities:
        layer = outer_layer if outer_layer and e.dxf.layer == "0" else e.dxf.layer
        kind = e.dxftype()
        if kind == "LINE":
            a, b = sorted([(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)])
            out.append("%s|L %s,%s %s,%s" % (layer, n(a[0]), n(a[1]), n(b[0]), n(b[1])))
        elif kind == "ARC":
            z = e.dxf.extrusion.z
            if abs(abs(z) - 1) > 1e-9:
                continue
            c = e.ocs().to_wcs(e.dxf.center)
            start, end = e.start_point, e.end_point
            if z < 0:
                start, end = end, start
            a1, a2 = angle(c, start), angle(c, end)
            sweep = (a2 - a1) % 360.0 or 360.0
            out.append("%s|B %s r%s from %s sweep %s" % (layer, p(c), n(e.dxf.radius), n(a1), n(sweep)))
        elif kind == "TEXT":
            out.append("%s|T %s %s" % (layer, p(e.ocs().to_wcs(e.dxf.insert)), e.dxf.text))
        elif kind == "INSERT":
            walk(e.virtual_entities(), layer)


walk(ezdxf.readfile(sys.argv[1]).modelspace())
sys.stdout.buffer.write(("\n".join(sorted(out)) + "\n").encode("utf-8"))
