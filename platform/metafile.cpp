// Enhanced metafile records and the player of both metafile kinds.
#include "platform/metafile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <QString>

#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/numbers.h"

namespace platform {

namespace {

// Turns the records of an enhanced metafile into a list of WmfPrimitive figures and draws such a
// list, from either kind of metafile, into a rectangle of a canvas. PlayMetafile gets the figures
// through ReadMetafileBytes, which picks the reader by the header, then scales their frame to the
// target. ReadEmfBytes walks the records in order and keeps the selected pen, brush, font height,
// mapping and current position as it goes. Each figure takes a copy of what it needs of that
// state, so later records do not change it.
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"

// A pixel position, held in range for positions far outside any target.
int Px(double v) { return static_cast<int>(Round(std::clamp(v, -1.0e8, 1.0e8))); }

// Reads numbers at byte offsets without checking bounds, so the caller must have compared the
// offset with the record size first. memcpy is used because the data need not be aligned. The
// string is held by reference and must outlive the reader.
struct Reader {
  const std::string& d;
  uint32_t U32(std::size_t at) const {
    uint32_t v = 0;
    std::memcpy(&v, d.data() + at, 4);
    return v;
  }
  int32_t I32(std::size_t at) const { return static_cast<int32_t>(U32(at)); }
  int16_t I16(std::size_t at) const {
    int16_t v = 0;
    std::memcpy(&v, d.data() + at, 2);
    return v;
  }
};

// An entry of the object table. Kind None is an empty slot, and selecting it changes nothing; on
// is false for the null pen and the null brush, which draw nothing.
struct EmfObject {
  enum Kind { None, Pen, Brush, Font, Other } kind = None;
  bool on = true;
  uint32_t colour = 0;
  double width = 0;   // pens: logical units; fonts: the height
};

// The mapping of logical units to device units.
struct Mapping {
  // With window origin 100, window extent 1000, viewport extent 200 and viewport origin 10, x =
  // 600 gives (600 - 100) * 0.2 + 10 = 110. Without both extents only the origins shift the point.
  // Extents of opposite sign flip the axis.
  double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
  double vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
  bool scaled = false;  // both extents given
  double X(double x) const { return (x - winOrgX) * (scaled ? vpExtX / winExtX : 1.0) + vpOrgX; }
  double Y(double y) const { return (y - winOrgY) * (scaled ? vpExtY / winExtY : 1.0) + vpOrgY; }
  // Pen widths and text heights use the horizontal factor alone, without its sign, so that a
  // flipped axis gives no negative size.
  double Scale() const { return scaled ? std::abs(vpExtX / winExtX) : 1.0; }
};

// The stock object of a selection index with the high bit set.
EmfObject Stock(uint32_t n) {
  // Numbers not listed, the stock fonts among them, give kind None, so selecting them leaves the
  // current tools and font height as they are.
  switch (n) {
    case 0: return {EmfObject::Brush, true, 0xFFFFFF, 0};
    case 1: return {EmfObject::Brush, true, 0xC0C0C0, 0};
    case 2: return {EmfObject::Brush, true, 0x808080, 0};
    case 3: return {EmfObject::Brush, true, 0x404040, 0};
    case 4: return {EmfObject::Brush, true, 0x000000, 0};
    case 5: return {EmfObject::Brush, false, 0, 0};
    case 6: return {EmfObject::Pen, true, 0xFFFFFF, 0};
    case 7: return {EmfObject::Pen, true, 0x000000, 0};
    case 8: return {EmfObject::Pen, false, 0, 0};
    default: return {};
  }
}

}  // namespace

// The figures gather in a local list and reach out only at the end record; on failure out is empty
// and frame is back at its defaults.
bool ReadEmfBytes(const std::string& d, std::vector<WmfPrimitive>& out, WmfFrame& frame) {
  out.clear();
  frame = WmfFrame{};
  const Reader r{d};
  // The checks cover the header fields read here. The loop below starts at offset 0 again and
  // steps over the header by its size, as a record that draws nothing.
  if (d.size() < 88 || r.U32(0) != 1 || r.U32(40) != kEmfSignature) return false;
  const int32_t bl = r.I32(8), bt = r.I32(12), br = r.I32(16), bb = r.I32(20);
  std::vector<WmfPrimitive> result;
  std::vector<EmfObject> objects;
  // The tools in force until the file selects others: a black pen, which at width 0 is played one
  // pixel wide, and a white brush.
  EmfObject pen{EmfObject::Pen, true, 0, 0}, brush{EmfObject::Brush, true, 0xFFFFFF, 0};
  double fontHeight = 12;
  Mapping m;
  bool winExt = false, vpExt = false;
  double curX = 0, curY = 0;
  // Copies the current tools into a figure, with the pen width scaled by the mapping as it stands
  // now. Open figures pass closed = false and are not filled, whatever the brush.
  auto styled = [&](WmfPrimitive prim, bool closed) {
    prim.stroked = pen.on;
    prim.penColour = pen.colour;
    prim.penWidth = pen.width * m.Scale();
    prim.filled = closed && brush.on;
    prim.brushColour = brush.colour;
    return prim;
  };
  // Gives the table entry for a new object and grows the table up to it. Index 0 stands for the
  // metafile itself and is refused; a refused index skips the creation without failing the file.
  // Growing can move the entries, so the pointer holds only until the next call.
  auto slot = [&](uint32_t index) -> EmfObject* {
    if (index == 0 || index > 65535) return nullptr;
    if (objects.size() <= index) objects.resize(index + 1);
    return &objects[index];
  };
  std::size_t p = 0;
  while (p + 8 <= d.size()) {
    const uint32_t type = r.U32(p), size = r.U32(p + 4);
    // A size of at least 8 makes sure the loop moves on. The remaining length is compared by
    // subtraction, which cannot wrap because the loop condition keeps p within the data.
    if (size < 8 || size % 4 != 0 || size > d.size() - p) return false;
    const std::size_t a = p, end = p + size;
    // Checks that the record is long enough for its fixed fields: two 32-bit values at offsets 8
    // and 12 need 16 bytes.
    auto need = [&](std::size_t bytes) { return bytes <= size; };
    switch (type) {
      case 0x0E:  // EOF
        // The bounds in the header include their last pixel, hence the + 1: 0 to 99 becomes a
        // frame 100 wide. Reversed bounds, as an empty picture has, leave the frame unknown, and
        // PlayMetafile then measures the figures.
        frame.known = br >= bl && bb >= bt;
        frame.left = bl;
        frame.top = bt;
        frame.right = br + 1.0;
        frame.bottom = bb + 1.0;
        out.swap(result);
        return true;
      case 9:   // SetWindowExtEx
      case 10:  // SetWindowOrgEx
      case 11:  // SetViewportExtEx
      case 12: {  // SetViewportOrgEx
        if (!need(16)) return false;
        const double x = r.I32(a + 8), y = r.I32(a + 12);
        // Zero extents are passed over and the former ones stay, since the window extents are
        // divisors in Mapping.
        if (type == 9 && x != 0 && y != 0) m.winExtX = x, m.winExtY = y, winExt = true;
        if (type == 10) m.winOrgX = x, m.winOrgY = y;
        if (type == 11 && x != 0 && y != 0) m.vpExtX = x, m.vpExtY = y, vpExt = true;
        if (type == 12) m.vpOrgX = x, m.vpOrgY = y;
        // Scaling begins once both kinds of extent have been given, in either order; no mapping
        // mode is looked at.
        m.scaled = winExt && vpExt;
        break;
      }
      case 0x1B:  // MoveToEx
        if (!need(16)) return false;
        // The position is kept in logical units and mapped when a line is drawn, so a mapping
        // changed in between applies to the start point too.
        curX = r.I32(a + 8), curY = r.I32(a + 12);
        break;
      case 0x36: {  // LineTo
        if (!need(16)) return false;
        const double x = r.I32(a + 8), y = r.I32(a + 12);
        WmfPrimitive l;
        l.xy = {m.X(curX), m.Y(curY), m.X(x), m.Y(y)};
        result.push_back(styled(l, false));
        curX = x, curY = y;
        break;
      }
      case 3: case 4: case 0x56: case 0x57: {  // Polygon, Polyline (32- and 16-bit points)
        if (!need(28)) return false;
        const bool small = type >= 0x56;
        // The 64-bit count keeps the product from overflowing. Three points take 28 + 3 * 4 = 40
        // bytes in the 16-bit form and 28 + 3 * 8 = 52 in the 32-bit form.
        const uint64_t n = r.U32(a + 24), bytes = n * (small ? 4 : 8);
        if (n > 1000000 || 28 + bytes > size) return false;
        WmfPrimitive l;
        l.kind = (type == 3 || type == 0x56) ? WmfPrimitive::Polygon : WmfPrimitive::Polyline;
        for (uint64_t k = 0; k < n; ++k) {
          const std::size_t at = a + 28 + static_cast<std::size_t>(k) * (small ? 4 : 8);
          const double x = small ? r.I16(at) : r.I32(at), y = small ? r.I16(at + 2) : r.I32(at + 4);
          l.xy.push_back(m.X(x));
          l.xy.push_back(m.Y(y));
        }
        if (n >= 2) result.push_back(styled(l, l.kind == WmfPrimitive::Polygon));
        break;
      }
      case 7: case 8: case 0x5A: case 0x5B: {  // PolyPolyline, PolyPolygon
        if (!need(32)) return false;
        const bool small = type >= 0x5A;
        const uint64_t polys = r.U32(a + 24), total = r.U32(a + 28);
        // The counts of the parts come first, then the points of all parts in one run: two parts
        // with 7 points in the 16-bit form need 32 + 8 + 28 = 68 bytes.
        if (polys > 100000 || total > 1000000 || 32 + polys * 4 + total * (small ? 4 : 8) > size) return false;
        std::size_t at = a + 32 + static_cast<std::size_t>(polys) * 4;
        uint64_t used = 0;
        for (uint64_t k = 0; k < polys; ++k) {
          const uint64_t n = r.U32(a + 32 + static_cast<std::size_t>(k) * 4);
          // The size check above covers total points, so the parts together must not claim more
          // than that, or the reads would leave the record.
          if (used + n > total) return false;
          used += n;
          WmfPrimitive l;
          l.kind = (type == 8 || type == 0x5B) ? WmfPrimitive::Polygon : WmfPrimitive::Polyline;
          // at runs on from part to part, even through parts too short to be drawn; otherwise the
          // next part would start at the wrong point.
          for (uint64_t j = 0; j < n; ++j, at += small ? 4 : 8) {
            const double x = small ? r.I16(at) : r.I32(at), y = small ? r.I16(at + 2) : r.I32(at + 4);
            l.xy.push_back(m.X(x));
            l.xy.push_back(m.Y(y));
          }
          if (n >= 2) result.push_back(styled(l, l.kind == WmfPrimitive::Polygon));
        }
        break;
      }
      case 0x2A: case 0x2B: {  // Ellipse, Rectangle
        if (!need(24)) return false;
        result.push_back(styled(BoxPrimitive(type == 0x2A, m.X(r.I32(a + 8)), m.Y(r.I32(a + 12)),
                                             m.X(r.I32(a + 16)), m.Y(r.I32(a + 20))),
                                true));
        break;
      }
      case 0x26:  // CreatePen: index, style, width (x, y), colour
        if (!need(28)) return false;
        // The low four bits hold the line style, and 5 is the null pen. Dashed styles are not
        // kept, so such pens draw solid. The mask drops the high byte of the colour.
        if (EmfObject* o = slot(r.U32(a + 8)))
          *o = {EmfObject::Pen, (r.U32(a + 12) & 0xF) != 5, r.U32(a + 24) & 0xFFFFFF, std::abs(1.0 * r.I32(a + 16))};
        break;
      case 0x5F:  // ExtCreatePen: index, bitmap offsets, style, width, brush style, colour
        if (!need(44)) return false;
        if (EmfObject* o = slot(r.U32(a + 8)))
          *o = {EmfObject::Pen, (r.U32(a + 28) & 0xF) != 5, r.U32(a + 40) & 0xFFFFFF, 1.0 * r.U32(a + 32)};
        break;
      case 0x27:  // CreateBrushIndirect: index, style, colour, hatch
        if (!need(24)) return false;
        // Style 1 is the null brush; a hatched brush becomes a solid one in its colour.
        if (EmfObject* o = slot(r.U32(a + 8))) *o = {EmfObject::Brush, r.U32(a + 12) != 1, r.U32(a + 16) & 0xFFFFFF, 0};
        break;
      case 0x52:  // ExtCreateFontIndirectW: index, height, ...
        if (!need(16)) return false;
        // The sign of a font height tells cell height from character height; here only the amount
        // is kept, and the rest of the font is not read.
        if (EmfObject* o = slot(r.U32(a + 8))) *o = {EmfObject::Font, true, 0, std::abs(1.0 * r.I32(a + 12))};
        break;
      case 0x25: {  // SelectObject
        if (!need(12)) return false;
        const uint32_t index = r.U32(a + 8);
        // The high bit marks a stock object: 0x80000005 is stock number 5, the null brush. Other
        // indexes go to the table, and one beyond its end counts as an empty slot.
        const EmfObject o = (index & 0x80000000u) ? Stock(index & 0x7FFFFFFFu)
                            : index < objects.size() ? objects[index]
                                                     : EmfObject{};
        if (o.kind == EmfObject::Pen) pen = o;
        else if (o.kind == EmfObject::Brush) brush = o;
        else if (o.kind == EmfObject::Font && o.width > 0) fontHeight = o.width;
        break;
      }
      case 0x28: {  // DeleteObject
        if (!need(12)) return false;
        const uint32_t index = r.U32(a + 8);
        // The selected tools are copies, so deleting an object leaves a pen or brush still in use
        // unchanged.
        if (index < objects.size()) objects[index] = EmfObject{};
        break;
      }
      case 0x54: {  // ExtTextOutW: reference point, character count, offset of the UTF-16 text
        if (!need(76)) return false;
        const uint64_t n = r.U32(a + 44), off = r.U32(a + 48);
        // The text offset counts from the start of the record, and a character takes two bytes: 5
        // characters at offset 76 need 86 bytes.
        if (n > 100000 || off + n * 2 > size) return false;
        std::u16string text;
        for (uint64_t k = 0; k < n; ++k) text.push_back(static_cast<char16_t>(r.I16(a + off + k * 2)));
        WmfPrimitive t;
        t.kind = WmfPrimitive::Text;
        t.text = QString::fromStdU16String(text).toStdString();
        t.xy = {m.X(r.I32(a + 36)), m.Y(r.I32(a + 40))};
        t.height = fontHeight * m.Scale();
        result.push_back(t);
        break;
      }
      default:
        break;  // not drawn by this player
    }
    p = end;
  }
  return false;  // no end record: the data are cut off
}

bool ReadMetafileBytes(const std::string& bytes, std::vector<WmfPrimitive>& out, WmfFrame& frame) {
  // 44 bytes are just enough to read the signature at offset 40; ReadEmfBytes makes its own,
  // stricter length check. Whatever does not match goes to the WMF reader.
  if (bytes.size() >= 44 && Reader{bytes}.U32(0) == 1 && Reader{bytes}.U32(40) == kEmfSignature)
    return ReadEmfBytes(bytes, out, frame);
  return ReadWmfBytes(bytes, out, &frame);
}

// False means that the bytes could not be read; a readable picture with nothing to place gives
// true.
bool PlayMetafile(Canvas& canvas, const std::string& bytes, int left, int top, int right, int bottom) {
  std::vector<WmfPrimitive> figures;
  WmfFrame frame;
  if (!ReadMetafileBytes(bytes, figures, frame)) return false;
  if (!frame.known) {
    frame = FiguresFrame(figures);
    if (frame.right <= frame.left || frame.bottom <= frame.top) return true;  // nothing to place
  }
  // The two axes scale independently. A frame from 0 to 100 on a target from 10 to 210 gives sx =
  // 2, so x = 25 lands on 10 + 50 = 60.
  const double sx = (right - left) / (frame.right - frame.left);
  const double sy = (bottom - top) / (frame.bottom - frame.top);
  // A known frame without width or height divides by zero above; nothing is drawn then.
  if (!std::isfinite(sx) || !std::isfinite(sy)) return true;
  auto X = [&](double x) { return Px(left + (x - frame.left) * sx); };
  auto Y = [&](double y) { return Px(top + (y - frame.top) * sy); };
  canvas.Save();
  canvas.SetBkMode(BkMode::Transparent);
  for (const WmfPrimitive& f : figures) {
    // Pens follow the horizontal factor and never get thinner than a pixel: width 0.2 at factor 2
    // rounds to 0 and is raised to 1.
    const int width = f.penWidth > 0 ? std::max(1, Px(f.penWidth * std::abs(sx))) : 1;
    if (f.stroked) canvas.SetPen(f.penColour, width, PenStyle::Solid);
    else canvas.SetPen(0, 1, PenStyle::Clear);
    if (f.filled) canvas.SetBrushSolid(f.brushColour);
    else canvas.SetBrushClear();
    std::vector<Point> pts;
    // Coordinates come in pairs; an odd one left at the end is dropped.
    for (std::size_t k = 0; k + 1 < f.xy.size(); k += 2) pts.push_back({X(f.xy[k]), Y(f.xy[k + 1])});
    switch (f.kind) {
      case WmfPrimitive::Polyline:
        if (f.stroked) canvas.Polyline(pts);
        break;
      case WmfPrimitive::Polygon:
        if (f.rings.empty()) {
          canvas.Polygon(pts);
          break;
        }
        // Outlines with holes: the outlines joined into one, filled by
        // alternation, then each edged on its own.
        if (f.filled) {
          std::vector<Point> joined;
          std::size_t at = 0;
          for (const int n : f.rings) {
            for (int k = 0; k < n && at + k < pts.size(); ++k) joined.push_back(pts[at + k]);
            if (n > 0 && at < pts.size()) joined.push_back(pts[at]);
            at += static_cast<std::size_t>(n);
          }
          if (!joined.empty()) joined.push_back(joined.front());
          canvas.Save();
          // The pen is cleared for the fill, as the lines that join one outline to the next would
          // show otherwise.
          canvas.SetPen(0, 1, PenStyle::Clear);
          canvas.SetPolyFillMode(FillMode::Alternate);
          canvas.Polygon(joined);
          canvas.Restore();
        }
        if (f.stroked) {
          std::size_t at = 0;
          for (const int n : f.rings) {
            // Stops at the first outline that is too short or runs past the points; those before
            // it are already drawn.
            if (at + n > pts.size() || n < 2) break;
            std::vector<Point> ring(pts.begin() + static_cast<std::ptrdiff_t>(at),
                                    pts.begin() + static_cast<std::ptrdiff_t>(at + n));
            // Polyline does not close a figure by itself, so the first point is added again at the
            // end.
            ring.push_back(ring.front());
            canvas.Polyline(ring);
            at += static_cast<std::size_t>(n);
          }
        }
        break;
      case WmfPrimitive::Bitmap:
        // The corners are sorted, so a target given right to left still yields an ordered
        // rectangle, with the image not mirrored.
        if (pts.size() == 2 && !f.image.isNull())
          canvas.StretchDraw(std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y),
                             std::max(pts[0].x, pts[1].x), std::max(pts[0].y, pts[1].y), f.image);
        break;
      case WmfPrimitive::Ellipse:
        if (pts.size() == 2) canvas.Ellipse(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
        break;
      case WmfPrimitive::Point:
        if (!pts.empty()) canvas.SetPixel(pts[0].x, pts[0].y, f.penColour);
        break;
      case WmfPrimitive::Text: {
        if (pts.empty()) break;
        FontSpec font;
        // Text follows the vertical factor, unlike pens, and keeps a height of at least 1 however
        // small the target is.
        font.height = -std::max(1, Px(f.height * std::abs(sy)));
        canvas.SetFont(font);
        canvas.SetTextColour(f.penColour);
        // A text set on its baseline hangs one ascent above its point.
        canvas.TextOut(pts[0].x, pts[0].y - (f.onBaseline ? GetTextMetrics(font).ascent : 0), f.text);
        break;
      }
    }
  }
  canvas.Restore();
  return true;
}

}  // namespace platform
