# Imported by the fixture scripts: the drawings they make are drawn in
# millimetres and say so ($INSUNITS 4), where ezdxf's own new drawing names
# metres. Every ezdxf.new after the import makes such a drawing.
import ezdxf

_new_drawing = ezdxf.new


def new_in_millimetres(*args, **kwargs):
    doc = _new_drawing(*args, **kwargs)
    doc.header["$INSUNITS"] = 4
    return doc


ezdxf.new = new_in_millimetres
