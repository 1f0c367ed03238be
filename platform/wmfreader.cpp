// Windows metafile records that the exchange import takes over: lines,
// polylines, polygons, rectangles, ellipses and texts.
#include "platform/wmfreader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/codepage.h"

namespace platform {

namespace {

struct Bytes {
  const std::string& d;
  std::size_t pos = 0;
  bool ok = true;
  uint16_t U16(std::size_t at) const {
    return static_cast<uint16_t>(static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8);
  }
  int16_t I16(std::size_t at) const { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(std::size_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }
};

}  // namespace

bool ReadWmfFile(const std::string& fileName, std::vector<WmfPrimitive>& out) {
  out.clear();
  std::ifstream f(fileName, std::ios::binary);
  if (!f) return false;
  const std::string d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return ReadWmfBytes(d, out);
}

bool ReadWmfBytes(const std::string& d, std::vector<WmfPrimitive>& out, WmfFrame* frame) {
  out.clear();
  if (frame) *frame = WmfFrame{};
  Bytes b{d};
  std::size_t p = 0;
  double unitsPerInch = 1440.0;  // twips when the file names no scale
  bool placeable = false;
  int box[4] = {0, 0, 0, 0};  // the placeable header's left, top, right, bottom
  if (d.size() >= 22 && b.U32(0) == 0x9AC6CDD7u) {
    const uint16_t inch = b.U16(14);
    if (inch != 0) unitsPerInch = inch;
    placeable = true;
    for (int k = 0; k < 4; ++k) box[k] = b.I16(6 + 2 * static_cast<std::size_t>(k));
    p = 22;
  }
  if (d.size() < p + 18) return false;
  const uint16_t type = b.U16(p), headerWords = b.U16(p + 2);
  if ((type != 1 && type != 2) || headerWords != 9) return false;
  p += 18;
  const double mm = 25.4 / unitsPerInch;
  double orgX = 0, orgY = 0, curX = 0, curY = 0, extX = 0, extY = 0;
  bool extent = false;
  auto X = [&](int v) { return (v - orgX) * mm; };
  auto Y = [&](int v) { return (v - orgY) * mm; };
  std::vector<WmfPrimitive> result;
  // The object table: pens and brushes as the figures use them; other
  // objects only hold their slot.
  struct Obj {
    enum { None, Pen, Brush, Font, Other } kind = None;
    bool on = true;
    uint32_t colour = 0;
    double width = 0;  // a pen's width; a font's character height
  };
  std::vector<Obj> objects;
  Obj pen{Obj::Pen, true, 0, 0}, brush{Obj::Brush, true, 0xFFFFFF, 0}, font{Obj::Font, false, 0, 0};
  auto create = [&](const Obj& o) {
    for (Obj& slot : objects)
      if (slot.kind == Obj::None) {
        slot = o;
        return;
      }
    if (objects.size() < 65535) objects.push_back(o);
  };
  auto styled = [&](WmfPrimitive prim, bool closed) {
    prim.stroked = pen.on;
    prim.penColour = pen.colour;
    prim.penWidth = pen.width;
    prim.filled = closed && brush.on;
    prim.brushColour = brush.colour;
    return prim;
  };
  while (p + 6 <= d.size()) {
    const uint32_t words = b.U32(p);
    const uint16_t fn = b.U16(p + 4);
    if (fn == 0) {
      if (frame && extent && extX != 0 && extY != 0) {
        frame->known = true;
        frame->left = std::min(0.0, extX * mm);
        frame->right = std::max(0.0, extX * mm);
        frame->top = std::min(0.0, extY * mm);
        frame->bottom = std::max(0.0, extY * mm);
      } else if (frame && placeable && box[2] != box[0] && box[3] != box[1]) {
        frame->known = true;
        frame->left = X(std::min(box[0], box[2]));
        frame->right = X(std::max(box[0], box[2]));
        frame->top = Y(std::min(box[1], box[3]));
        frame->bottom = Y(std::max(box[1], box[3]));
      }
      out.swap(result);
      return true;
    }
    if (words < 3 || words > (d.size() - p) / 2) return false;
    const std::size_t a = p + 6, end = p + 2 * static_cast<std::size_t>(words);
    const std::size_t params = (end - a) / 2;
    auto param = [&](std::size_t k) { return b.I16(a + 2 * k); };
    auto colourAt = [&](std::size_t k) {
      return static_cast<uint32_t>(static_cast<uint16_t>(param(k))) |
             (static_cast<uint32_t>(static_cast<uint16_t>(param(k + 1))) << 16 & 0xFF0000u);
    };
    switch (fn) {
      case 0x020B:  // SetWindowOrg: y, x
        if (params < 2) return false;
        orgY = param(0), orgX = param(1);
        break;
      case 0x020C:  // SetWindowExt: y, x
        if (params < 2) return false;
        extY = param(0), extX = param(1);
        extent = true;
        break;
      case 0x02FA:  // CreatePenIndirect: style, width (x, y), colour
        if (params < 5) return false;
        create({Obj::Pen, (param(0) & 0xF) != 5, colourAt(3), std::abs(param(1)) * mm});
        break;
      case 0x02FC:  // CreateBrushIndirect: style, colour, hatch
        if (params < 3) return false;
        create({Obj::Brush, param(0) != 1, colourAt(1), 0});
        break;
      case 0x02FB:  // CreateFontIndirect: height (negative: the character height), ...
        if (params < 1) return false;
        create({Obj::Font, true, 0, std::abs(param(0)) * mm});
        break;
      case 0x00F7:  // CreatePalette
      case 0x01F9:  // CreatePatternBrush
      case 0x06FF:  // CreateRegion
      case 0x0142:  // DibCreatePatternBrush
        create({Obj::Other, true, 0, 0});
        break;
      case 0x012D: {  // SelectObject
        if (params < 1) return false;
        const std::size_t k = static_cast<uint16_t>(param(0));
        if (k < objects.size()) {
          if (objects[k].kind == Obj::Pen) pen = objects[k];
          else if (objects[k].kind == Obj::Brush) brush = objects[k];
          else if (objects[k].kind == Obj::Font) font = objects[k];
        }
        break;
      }
      case 0x01F0: {  // DeleteObject
        if (params < 1) return false;
        const std::size_t k = static_cast<uint16_t>(param(0));
        if (k < objects.size()) objects[k] = Obj{};
        break;
      }
      case 0x0214:  // MoveTo: y, x
        if (params < 2) return false;
        curY = param(0), curX = param(1);
        break;
      case 0x0213: {  // LineTo: y, x
        if (params < 2) return false;
        WmfPrimitive l;
        l.xy = {X(static_cast<int>(curX)), Y(static_cast<int>(curY)), X(param(1)), Y(param(0))};
        result.push_back(styled(l, false));
        curY = param(0), curX = param(1);
        break;
      }
      case 0x0325:    // Polyline
      case 0x0324: {  // Polygon
        if (params < 1) return false;
        const int n = param(0);
        if (n < 0 || static_cast<std::size_t>(1 + 2 * n) > params || n > 32000) return false;
        WmfPrimitive l;
        l.kind = fn == 0x0324 ? WmfPrimitive::Polygon : WmfPrimitive::Polyline;
        for (int k = 0; k < n; ++k) {
          l.xy.push_back(X(param(1 + 2 * k)));
          l.xy.push_back(Y(param(2 + 2 * k)));
        }
        if (n >= 2) result.push_back(styled(l, fn == 0x0324));
        break;
      }
      case 0x041B:    // Rectangle: bottom, right, top, left
      case 0x0418: {  // Ellipse: the same box
        if (params < 4) return false;
        const double x1 = X(param(3)), y1 = Y(param(2)), x2 = X(param(1)), y2 = Y(param(0));
        WmfPrimitive l;
        if (fn == 0x0418) {
          l.kind = WmfPrimitive::Ellipse;
          l.xy = {x1, y1, x2, y2};
        } else {
          l.kind = WmfPrimitive::Polygon;
          l.xy = {x1, y1, x2, y1, x2, y2, x1, y2};
        }
        result.push_back(styled(l, true));
        break;
      }
      case 0x0521: {  // TextOut: count, string (padded to words), y, x
        if (params < 1) return false;
        const int n = param(0);
        const std::size_t strWords = (static_cast<std::size_t>(n) + 1) / 2;
        if (n < 0 || 1 + strWords + 2 > params) return false;
        WmfPrimitive t;
        t.kind = WmfPrimitive::Text;
        t.text = Cp1252ToUtf8(std::string_view(d).substr(a + 2, static_cast<std::size_t>(n)));
        t.xy = {X(param(1 + strWords + 1)), Y(param(1 + strWords))};
        // Without a font of its own a text is 2.5 mm high.
        t.height = font.on && font.width > 0 ? font.width : 2.5;
        result.push_back(t);
        break;
      }
      default:
        break;
    }
    p = end;
  }
  return false;  // no end record: the file is cut off
}

}  // namespace platform
