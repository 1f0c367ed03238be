# Reads a DXF file with ezdxf, as another CAD program would, and prints what
# arrived, one fact a line (UTF-8), for the DXF export tests to compare:
#   audit <errors> <fixes>
#   codepage <$DWGCODEPAGE>
#   units <$INSUNITS> <$DIMSCALE>
#   layer <name>
#   ltype <name> <dash lengths, rounded to 4 decimals>
#   <entity type> <layer> <line type> <colour index> <true colour as RRGGBB or ->
#   line <x1 y1 x2 y2>                (of a LINE)
#   text <text>
#   at <insertion x y> <rotation> <horizontal alignment> <alignment point x y> <height>
#   hatch <solid|gradient> [<first RRGGBB> <second RRGGBB> <angle>]
#   weight <entity type> <line weight>
#   transparency <opacity 0..255>     (only where the entity has one)
#   image <file> <width> <height> <insertion x y> <u x y> <v x y>
# Coordinates are rounded to 3 decimals, pixel steps to 5.
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
lines = [
    "audit %d %d" % (len(auditor.errors), len(auditor.fixes)),
    "codepage %s" % doc.header.get("$DWGCODEPAGE", ""),
    "units %d %g" % (doc.header.get("$INSUNITS", 0), doc.header.get("$DIMSCALE", 1)),
]
lines += ["layer " + layer.dxf.name for layer in doc.layers]
for lt in doc.linetypes:
    tags = getattr(lt.pattern_tags, "tags", None) or []
    dashes = [("%.4f" % t.value).rstrip("0").rstrip(".") for t in tags if t.code == 49]
    lines.append(" ".join(["ltype", lt.dxf.name] + dashes))


def rgb(value):
    return "-" if value is None else "%06X" % value


for e in doc.modelspace():
    true_colour = e.dxf.true_color if e.dxf.hasattr("true_color") else None
    lines.append("%s %s %s %d %s" % (e.dxftype(), e.dxf.layer, e.dxf.linetype, e.dxf.color, rgb(true_colour)))
    lines.append("weight %s %d" % (e.dxftype(), e.dxf.lineweight))
    if e.dxf.hasattr("transparency"):
        lines.append("transparency %d" % (e.dxf.transparency & 0xFF))
    if e.dxftype() == "LINE":
        lines.append("line %.3f %.3f %.3f %.3f" % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
    if e.dxftype() == "TEXT":
        lines.append("text " + e.dxf.text)
        align = e.dxf.align_point if e.dxf.hasattr("align_point") else e.dxf.insert
        lines.append("at %.3f %.3f %.3f %d %.3f %.3f %.3f" % (e.dxf.insert.x, e.dxf.insert.y, e.dxf.rotation,
                                                            e.dxf.halign, align.x, align.y, e.dxf.height))
    if e.dxftype() == "IMAGE":
        d = e.image_def
        lines.append("image %s %d %d %.3f %.3f %.5f %.5f %.5f %.5f" % (
            d.dxf.filename if d else "-", e.dxf.image_size.x, e.dxf.image_size.y, e.dxf.insert.x,
            e.dxf.insert.y, e.dxf.u_pixel.x, e.dxf.u_pixel.y, e.dxf.v_pixel.x, e.dxf.v_pixel.y))
    if e.dxftype() == "HATCH":
        gradient = e.gradient
        if gradient is None:
            lines.append("hatch solid" if e.dxf.solid_fill else "hatch pattern")
        else:
            lines.append("hatch gradient %s %s %.0f" % (
                "%02X%02X%02X" % tuple(gradient.color1), "%02X%02X%02X" % tuple(gradient.color2),
                gradient.rotation))
sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))
