# Reads a DXF file with ezdxf and prints, one fact a line (UTF-8), what the
# import tests of notes, dimension formats and leaders compare with:
#   note <layer> <height> <colour> <text>   a line of a paragraph text: the
#                                height of its words (or "mixed") and their
#                                colour ("aci N", "rgb RRGGBB" or "mixed")
#   dimension <layer> <type> <measurement> <dimdec> <dimzin> <dimadec> <dimazin>
#                                a dimension (type: group 70 and 7) and the
#                                number format its style gives it (ezdxf's
#                                defaults where the style gives none, as
#                                its renderer takes them)
#   leader <layer> <x y> ...     the corners of what ezdxf draws of a leader:
#                                its lines and its arrowhead (the corners of
#                                each line, solid and polyline)
#   part <layer> <line> <height> <text>
#                                a run of one height in a line of a
#                                paragraph text (lines numbered from 1; a
#                                dimension's "\X" parts lines too): its
#                                words and the blanks after them, a stack
#                                "a/b" or "a#b" as "a/b", "a^b" as "^{a}_{b}"
#                                (a superscript a, a subscript b)
#   at <layer> <x> <y>           the point a paragraph text is attached by
#   dimtext <layer> <height>     the text height of a dimension by its style
#                                (DIMTXT times DIMSCALE, the header's where
#                                the style gives none)
#   xref <file> <count>          an external reference: the last part of the
#                                path its block names, and its inserts
# Numbers are rounded to 3 decimals.
import sys

import ezdxf
from ezdxf.entities import DimStyleOverride
from ezdxf.render import leader as leader_render
from ezdxf.tools.text import MTextContext, MTextParser, TokenType

doc = ezdxf.readfile(sys.argv[1])
out = []


def note_lines(mtext):
    ctx = MTextContext()
    ctx.cap_height = mtext.dxf.char_height
    line = []
    for token in MTextParser(mtext.text, ctx):
        if token.type == TokenType.NEW_PARAGRAPH:
            yield line
            line = []
        elif token.type == TokenType.WORD:
            line.append(token)
    yield line


def note_parts(mtext):
    ctx = MTextContext()
    ctx.cap_height = mtext.dxf.char_height
    line, parts = 1, []
    for token in MTextParser(mtext.text, ctx):
        if token.type in (TokenType.NEW_PARAGRAPH, TokenType.WRAP_AT_DIMLINE):
            line += 1
            continue
        if token.type == TokenType.WORD:
            text = token.data
        elif token.type == TokenType.STACK:
            upper, lower, kind = token.data
            if kind == "^":
                text = ("^{%s}" % upper if upper else "") + ("_{%s}" % lower if lower else "")
            else:
                text = upper + ("/" + lower if kind else "")
        elif token.type == TokenType.SPACE:
            if parts and parts[-1][0] == line:
                parts[-1][2] += " "
            continue
        else:
            continue
        height = "%.3f" % token.ctx.cap_height
        if parts and parts[-1][0] == line and parts[-1][1] == height:
            parts[-1][2] += text
        else:
            parts.append([line, height, text])
    return parts


def one(values):
    return values[0] if len(set(values)) == 1 else "mixed"


for e in doc.modelspace():
    layer = e.dxf.layer
    if e.dxftype() == "MTEXT":
        for words in note_lines(e):
            height = one(["%.3f" % w.ctx.cap_height for w in words])
            colour = one(["rgb %02X%02X%02X" % w.ctx.rgb if w.ctx.rgb else "aci %d" % w.ctx.aci for w in words])
            out.append("note %s %s %s %s" % (layer, height, colour, " ".join(w.data for w in words)))
        out.append("at %s %.3f %.3f" % (layer, e.dxf.insert[0], e.dxf.insert[1]))
        for line, height, text in note_parts(e):
            out.append("part %s %d %s %s" % (layer, line, height, text.rstrip()))
    elif e.dxftype() == "DIMENSION":
        style = DimStyleOverride(e)
        out.append("dimension %s %d %.3f %d %d %d %d" % (
            layer, e.dimtype & 7, e.get_measurement(), style.get("dimdec", 2), style.get("dimzin", 8),
            style.get("dimadec", 2), style.get("dimazin", 2)))
        own = doc.dimstyles.get(e.dxf.dimstyle)
        dimtxt = own.dxf.get("dimtxt") or doc.header.get("$DIMTXT", 0)
        dimscale = own.dxf.get("dimscale") or doc.header.get("$DIMSCALE", 1) or 1
        out.append("dimtext %s %.3f" % (layer, dimtxt * dimscale))
    elif e.dxftype() == "LEADER":
        corners = []
        for part in leader_render.virtual_entities(e):
            kind = part.dxftype()
            if kind == "LINE":
                corners += [part.dxf.start, part.dxf.end]
            elif kind == "SOLID":
                corners += [part.dxf.vtx0, part.dxf.vtx1, part.dxf.vtx2, part.dxf.vtx3]
            elif kind == "LWPOLYLINE":
                corners += [p for p in part.vertices_in_wcs()]
            elif kind == "INSERT":
                for inner in part.virtual_entities():
                    if inner.dxftype() == "LINE":
                        corners += [inner.dxf.start, inner.dxf.end]
                    elif inner.dxftype() == "LWPOLYLINE":
                        corners += list(inner.vertices_in_wcs())
                    elif inner.dxftype() == "SOLID":
                        corners += [inner.dxf.vtx0, inner.dxf.vtx1, inner.dxf.vtx2, inner.dxf.vtx3]
        out.append("leader %s %s" % (layer, " ".join("%.3f %.3f" % (p[0], p[1]) for p in corners)))
for block in doc.blocks:
    if block.block.is_xref:
        path = block.block.dxf.xref_path.replace("\\", "/")
        count = len(doc.modelspace().query('INSERT[name=="%s"]' % block.name))
        out.append("xref %s %d" % (path.split("/")[-1], count))
sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))
