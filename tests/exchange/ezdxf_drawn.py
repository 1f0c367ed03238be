# Reads a DXF file with ezdxf and prints what it draws of the model space,
# one fact a line (UTF-8), for the import tests to compare:
#   text <line>|<line>...        a visible text, attribute or paragraph text
#                                (attributes flagged invisible are not drawn;
#                                a multi-line one by its embedded text)
#   dimension <type> <measurement>   a dimension (type: group 70 and 7)
#   block of <kind>              an entity drawn by its block or parts (arc-
#                                length and jogged-radius dimensions, tables,
#                                multileaders)
#   placed <alignment> <x1> <y1> <x2> <y2>  a text aligned (3) or fitted (5)
#                                between two points
#   word <x> <y> <word>          a word of a note set in columns, where
#                                ezdxf's layout puts its baseline's start
#   extents <x1> <y1> <x2> <y2>  of the lines drawn, inserts and dimension
#                                blocks exploded (blocks placed with their
#                                shift)
# Numbers are rounded to 3 decimals.
import sys

import ezdxf
from ezdxf.tools.text import plain_mtext

doc = ezdxf.readfile(sys.argv[1])
attmode = doc.header.get("$ATTMODE", 1)
lines = []
xs, ys = [], []


def attribute_text(attrib):
    if attrib.has_embedded_mtext_entity:
        return attrib.plain_mtext().replace("\n", "|")
    return attrib.dxf.text


def walk(entities):
    for e in entities:
        kind = e.dxftype()
        if kind == "LINE":
            for p in (e.dxf.start, e.dxf.end):
                xs.append(p.x)
                ys.append(p.y)
        elif kind == "TEXT":
            lines.append("text " + e.dxf.text)
            if e.dxf.halign in (3, 5):
                p1, p2 = e.dxf.insert, e.dxf.align_point
                lines.append("placed %d %.3f %.3f %.3f %.3f" % (e.dxf.halign, p1.x, p1.y, p2.x, p2.y))
        elif kind == "MTEXT":
            lines.append("text " + "|".join(plain_mtext(e.text, split=True)))
        elif kind == "INSERT":
            for attrib in e.attribs:
                if attmode == 2 or (attmode == 1 and not attrib.is_invisible):
                    lines.append("text " + attribute_text(attrib))
            walk(e.virtual_entities())
        elif kind == "DIMENSION":
            lines.append("dimension %d %.3f" % (e.dimtype & 7, e.get_measurement()))
            walk(e.virtual_entities())
        elif kind in ("ARC_DIMENSION", "LARGE_RADIAL_DIMENSION", "ACAD_TABLE", "MULTILEADER"):
            lines.append("block of " + kind)
            walk(e.virtual_entities())


walk(doc.modelspace())
# The words of the notes set in columns, where ezdxf's own layout puts them
# (exploded into texts, each word at the start of its baseline).
columns = [e for e in doc.modelspace().query("MTEXT") if e.has_columns]
if columns:
    from ezdxf.addons import MTextExplode

    with MTextExplode(doc.modelspace()) as explode:
        for note in columns:
            explode.explode(note)
    for e in doc.modelspace().query("TEXT"):
        if e.dxf.halign == 0:
            lines.append("word %.3f %.3f %s" % (e.dxf.insert.x, e.dxf.insert.y, e.dxf.text))
if xs:
    lines.append("extents %.3f %.3f %.3f %.3f" % (min(xs), min(ys), max(xs), max(ys)))
sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))
