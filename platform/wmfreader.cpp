// Windows metafile records that the exchange import takes over: lines,
// polylines, polygons and polygons with holes, rectangles with square or
// round corners, ellipses, arcs, pies, chords, texts (in their font's
// character set), bitmaps, boxes filled with the brush (PatBlt and the blits
// without a bitmap) and single pixels.
#include "platform/wmfreader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>

#include "platform/codepage.h"
#include "platform/imagefiles.h"

namespace platform {

namespace {

struct TWmfBytes {
  const std::string& d;
  std::size_t pos = 0;
  bool ok = true;
  uint16_t U16(std::size_t at) const {
    return static_cast<uint16_t>(static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8);
  }
  int16_t I16(std::size_t at) const { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(std::size_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }
};

// Points of the elliptic arc in the box l, t, r, b (y downward) from the
// ray through the start point counter-clockwise, as the screen shows it,
// to the ray through the end point; the same rays give a whole ellipse.
std::vector<double> ArcPoints(double l, double t, double r, double b, double xs, double ys,
                              double xe, double ye) {
  const double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::fabs(r - l) / 2,
               ry = std::fabs(b - t) / 2;
  if (!(rx > 0) || !(ry > 0)) return {};
  const double a1 = std::atan2(-(ys - cy) / ry, (xs - cx) / rx),
               a2 = std::atan2(-(ye - cy) / ry, (xe - cx) / rx);
  double sweep = a2 - a1;
  if (sweep <= 1e-12) sweep += 2 * std::numbers::pi;
  const int steps = std::max(
      4, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 36) - 1e-9)));  // 5 degrees each
  std::vector<double> out;
  for (int k = 0; k <= steps; ++k) {
    const double a = a1 + sweep * k / steps;
    out.push_back(cx + rx * std::cos(a));
    out.push_back(cy - ry * std::sin(a));
  }
  return out;
}

// A rectangle with corners rounded by ellipses of the width and height given.
std::vector<double> RoundRectPoints(double l, double t, double r, double b, double w, double h) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const double rx = std::min(std::fabs(w) / 2, (r - l) / 2),
               ry = std::min(std::fabs(h) / 2, (b - t) / 2);
  std::vector<double> out;
  // Corner centres counter-clockwise on the screen from the top right, each with its quarter.
  const double corners[4][2] = {
      {r - rx, t + ry}, {l + rx, t + ry}, {l + rx, b - ry}, {r - rx, b - ry}};
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k <= 8; ++k) {
      const double a = (c + k / 8.0) * std::numbers::pi / 2;
      out.push_back(corners[c][0] + rx * std::cos(a));
      out.push_back(corners[c][1] - ry * std::sin(a));
    }
  return out;
}

// A device-independent bitmap (its info header, colours and pixels) as a picture.
QImage DibImage(std::string_view dib) {
  if (dib.size() < 40) return {};
  const std::string head(dib.substr(0, 40));
  const TWmfBytes b{head};
  const uint32_t header = b.U32(0);
  const uint16_t bits = b.U16(14);
  const uint32_t compression = b.U32(16), used = b.U32(32);
  if (header < 12 || header > dib.size()) return {};
  const uint64_t colours = header == 12             ? 0
                           : used != 0              ? used
                           : bits >= 1 && bits <= 8 ? (1u << bits)
                                                    : 0;
  if (colours > 256) return {};
  const uint64_t masks =
      header == 40 && (compression == 3 || compression == 6) ? (compression == 3 ? 12 : 16) : 0;
  const uint64_t offset = 14 + header + masks + colours * 4;
  std::string file = "BM";
  const uint32_t total = static_cast<uint32_t>(std::min<uint64_t>(14 + dib.size(), UINT32_MAX));
  for (uint32_t v : {total, 0u, static_cast<uint32_t>(offset)})
    for (int k = 0; k < 4; ++k) file += static_cast<char>((v >> (8 * k)) & 0xFF);
  file.append(dib);
  return ReadPictureBytes(file, "bmp").picture;
}

// The size in words that a record of this function has by its kind (and,
// for polylines and polygons, by its point counts); 0 for a record whose
// size only its own size field tells. It lets the reading go on past a
// record whose size field is damaged.
std::size_t WordsOfKind(const TWmfBytes& b, std::size_t p, uint16_t fn) {
  static constexpr std::pair<uint16_t, std::size_t> kFixed[] = {
      {0x001E, 3},                                                     // SaveDC
      {0x0102, 4}, {0x0103, 4}, {0x0104, 4}, {0x0106, 4}, {0x0107, 4},  // modes
      {0x0127, 4}, {0x012D, 4}, {0x012E, 4}, {0x01F0, 4},  // RestoreDC, Select-, DeleteObject
      {0x0201, 5}, {0x0209, 5},                            // colours
      {0x020B, 5}, {0x020C, 5}, {0x020D, 5}, {0x020E, 5},  // window and viewport
      {0x0213, 5}, {0x0214, 5},                            // LineTo, MoveTo
      {0x02FA, 8}, {0x02FC, 7},                            // CreatePen-, CreateBrushIndirect
      {0x041B, 7}, {0x0418, 7}, {0x041F, 7}, {0x061C, 9},  // boxes, SetPixel
      {0x0817, 11}, {0x081A, 11}, {0x0830, 11},            // Arc, Pie, Chord
  };
  for (const auto& [kind, words] : kFixed)
    if (kind == fn) return words;
  if (p + 8 > b.d.size()) return 0;
  // Polygon, Polyline: a count, then the points.
  if (fn == 0x0324 || fn == 0x0325) return 4 + 2 * std::size_t{b.U16(p + 6)};
  if (fn != 0x0538) return 0;
  // PolyPolygon: the outlines' count, their point counts, the points.
  const std::size_t outlines = b.U16(p + 6);
  if (p + 8 + 2 * outlines > b.d.size()) return 0;
  std::size_t words = 4 + outlines;
  for (std::size_t k = 0; k < outlines; ++k) words += 2 * std::size_t{b.U16(p + 8 + 2 * k)};
  return words;
}

void LeaveOut(std::vector<WmfLeftOut>* leftOut, const char* singular, const char* plural) {
  if (!leftOut) return;
  for (WmfLeftOut& e : *leftOut)
    if (e.singular == singular) {
      ++e.count;
      return;
    }
  leftOut->push_back({singular, plural, 1});
}

}  // namespace

bool ReadWmfFile(const std::string& fileName, std::vector<WmfPrimitive>& out,
                 std::vector<WmfLeftOut>* leftOut, WmfDamage* damage) {
  out.clear();
  std::ifstream f(fileName, std::ios::binary);
  if (!f) return false;
  const std::string d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return ReadWmfBytes(d, out, nullptr, leftOut, damage);
}

bool ReadWmfBytes(const std::string& d, std::vector<WmfPrimitive>& out, WmfFrame* frame,
                  std::vector<WmfLeftOut>* leftOut, WmfDamage* damage) {
  out.clear();
  if (damage) *damage = WmfDamage{};
  if (frame) *frame = WmfFrame{};
  if (leftOut) leftOut->clear();
  TWmfBytes b{d};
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
  // Where the records end by the header's count of the file's words.
  const std::size_t declaredEnd = p + 2 * std::size_t{b.U32(p + 6)};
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
    double width = 0;    // a pen's width; a font's character height
    int codePage = 1252;  // a font's character set
    bool turned = false;  // a font's escapement: its texts run at an angle
    bool pattern = false;  // a brush of a bitmap pattern, which a grey stands for
  };
  std::vector<Obj> objects;
  Obj pen{Obj::Pen, true, 0, 0}, brush{Obj::Brush, true, 0xFFFFFF, 0}, font{Obj::Font, false, 0, 0};
  bool onBaseline = false;  // the text alignment set last
  // A pattern brush fills with a grey; the pattern itself is named as left out.
  auto patternUsed = [&](const WmfPrimitive& prim) {
    if (prim.filled && brush.pattern) LeaveOut(leftOut, "Füllmuster", "Füllmuster");
  };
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
    patternUsed(prim);
    return prim;
  };
  // A box filled by a raster operation of the brush alone (PatBlt, a blit
  // without a bitmap): the brush, black or white; an operation that mixes
  // with what is drawn below cannot be taken over.
  auto boxFill = [&](uint32_t rop, double x, double y, double w, double h) {
    const uint32_t op = (rop >> 16) & 0xFF;
    WmfPrimitive filledBox;
    filledBox.kind = WmfPrimitive::Polygon;
    filledBox.xy = {x, y, x + w, y, x + w, y + h, x, y + h};
    filledBox.stroked = false;
    if (op == 0xF0) {  // PATCOPY
      filledBox.filled = brush.on;
      filledBox.brushColour = brush.colour;
      patternUsed(filledBox);
    } else if (op == 0x00 || op == 0xFF) {  // BLACKNESS, WHITENESS
      filledBox.filled = true;
      filledBox.brushColour = op == 0 ? 0x000000 : 0xFFFFFF;
    } else {
      LeaveOut(leftOut, "Rasteroperation", "Rasteroperationen");
      return;
    }
    if (filledBox.filled && w != 0 && h != 0) result.push_back(filledBox);
  };
  // The frame and the figures read, at the end record or where a damaged
  // file's reading ends.
  auto finish = [&] {
    if (frame) frame->originX = orgX, frame->originY = orgY;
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
  };
  while (p + 6 <= d.size()) {
    const uint32_t words = b.U32(p);
    const uint16_t fn = b.U16(p + 4);
    if (fn == 0 && words >= 3) {
      // The end record. One that stands where the header says more records
      // follow, and they do (not only zeros), came into the file by damage:
      // the reading goes on behind it.
      const bool more = damage && declaredEnd > p + 6 && declaredEnd <= d.size() &&
                        d.find_first_not_of('\0', p + 6) < declaredEnd;
      if (!more) return finish();
      if (words != 3) {
        damage->stoppedAt = p;
        return finish();
      }
      ++damage->skipped;
      p += 6;
      continue;
    }
    if (words < 3 || words > (d.size() - p) / 2) {
      if (!damage) return false;
      // A record whose kind tells its size is skipped; at any other the
      // reading ends.
      const std::size_t known = WordsOfKind(b, p, fn);
      if (known >= 3 && known <= (d.size() - p) / 2) {
        ++damage->skipped;
        p += 2 * known;
        continue;
      }
      damage->stoppedAt = p;
      return finish();
    }
    const std::size_t a = p + 6, end = p + 2 * static_cast<std::size_t>(words);
    const std::size_t params = (end - a) / 2;
    auto param = [&](std::size_t k) { return b.I16(a + 2 * k); };
    auto colourAt = [&](std::size_t k) {
      return static_cast<uint32_t>(static_cast<uint16_t>(param(k))) |
             (static_cast<uint32_t>(static_cast<uint16_t>(param(k + 1))) << 16 & 0xFF0000u);
    };
    // False for a record whose parameters do not fit it.
    const bool fits = [&]() -> bool {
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
        case 0x02FB: {  // CreateFontIndirect: height (negative: the character height), width,
                        // escapement, orientation, weight, italic, underline, strike-out and
                        // character-set bytes, ...
          if (params < 1) return false;
          Obj f{Obj::Font, true, 0, std::abs(param(0)) * mm};
          if (params >= 7) f.codePage = CodePageOfCharset(static_cast<uint8_t>(d[a + 13]));
          f.turned = params >= 3 && param(2) % 3600 != 0;
          create(f);
          break;
        }
        case 0x01F9:    // CreatePatternBrush
        case 0x0142: {  // DibCreatePatternBrush
          Obj pattern{Obj::Brush, true, 0x808080, 0};
          pattern.pattern = true;
          create(pattern);
          break;
        }
        case 0x00F7:  // CreatePalette
        case 0x06FF:  // CreateRegion
          create({Obj::Other, true, 0, 0});
          break;
        case 0x012E:  // SetTextAlign: TA_BASELINE (24) sets texts on their point
          if (params < 1) return false;
          onBaseline = (param(0) & 24) == 24;
          break;
        case 0x012D: {  // SelectObject
          if (params < 1) return false;
          const std::size_t k = static_cast<uint16_t>(param(0));
          if (k < objects.size()) {
            if (objects[k].kind == Obj::Pen)
              pen = objects[k];
            else if (objects[k].kind == Obj::Brush)
              brush = objects[k];
            else if (objects[k].kind == Obj::Font)
              font = objects[k];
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
          result.push_back(styled(
              BoxPrimitive(fn == 0x0418, X(param(3)), Y(param(2)), X(param(1)), Y(param(0))), true));
          break;
        }
        case 0x0538: {  // PolyPolygon: polygon count, their point counts, the points
          if (params < 1) return false;
          const int polys = param(0);
          if (polys < 0 || static_cast<std::size_t>(1 + polys) > params) return false;
          WmfPrimitive l;
          l.kind = WmfPrimitive::Polygon;
          std::size_t at = 1 + static_cast<std::size_t>(polys);
          for (int k = 0; k < polys; ++k) {
            const int n = param(1 + static_cast<std::size_t>(k));
            if (n < 0 || at + 2 * static_cast<std::size_t>(n) > params) return false;
            for (int j = 0; j < n; ++j, at += 2) {
              l.xy.push_back(X(param(at)));
              l.xy.push_back(Y(param(at + 1)));
            }
            l.rings.push_back(n);
          }
          if (l.rings.size() == 1) l.rings.clear();
          if (l.xy.size() >= 4) result.push_back(styled(l, true));
          break;
        }
        case 0x061C: {  // RoundRect: corner height, corner width, bottom, right, top, left
          if (params < 6) return false;
          WmfPrimitive l;
          l.kind = WmfPrimitive::Polygon;
          l.xy = RoundRectPoints(X(param(5)), Y(param(4)), X(param(3)), Y(param(2)), param(1) * mm,
                                 param(0) * mm);
          result.push_back(styled(l, true));
          break;
        }
        case 0x0817:    // Arc: end y, x; start y, x; bottom, right, top, left
        case 0x081A:    // Pie: the same
        case 0x0830: {  // Chord: the same
          if (params < 8) return false;
          const double l = X(param(7)), t = Y(param(6)), r = X(param(5)), bt = Y(param(4));
          WmfPrimitive arc;
          arc.xy = ArcPoints(l, t, r, bt, X(param(3)), Y(param(2)), X(param(1)), Y(param(0)));
          if (arc.xy.empty()) break;
          if (fn != 0x0817) {
            arc.kind = WmfPrimitive::Polygon;
            if (fn == 0x081A) arc.xy.insert(arc.xy.end(), {(l + r) / 2, (t + bt) / 2});
          }
          result.push_back(styled(arc, fn != 0x0817));
          break;
        }
        case 0x0A32: {  // ExtTextOut: y, x, count, options, [clip box], string (padded to words)
          if (params < 4) return false;
          const int n = param(2);
          const std::size_t clip = (param(3) & 0x0006) != 0 ? 4 : 0;
          if (n < 0 || 4 + clip + (static_cast<std::size_t>(n) + 1) / 2 > params) return false;
          WmfPrimitive t;
          t.kind = WmfPrimitive::Text;
          t.text = CodePageToUtf8(
              std::string_view(d).substr(a + 2 * (4 + clip), static_cast<std::size_t>(n)),
              font.on ? font.codePage : 1252);
          t.xy = {X(param(1)), Y(param(0))};
          t.height = font.on && font.width > 0 ? font.width : 2.5;
          t.onBaseline = onBaseline;
          if (t.text.empty()) break;
          if (font.on && font.turned) LeaveOut(leftOut, "Textdrehung", "Textdrehungen");
          result.push_back(t);
          break;
        }
        case 0x0F43:  // StretchDIB: raster operation (2 words), usage, source box (4), target
                      // height, width, y, x, bitmap
        case 0x0B41:  // DIBStretchBlt: raster operation (2), source box (4), target height, width,
                      // y, x, bitmap
        case 0x0940: {  // DIBBitBlt: raster operation (2), source y, x, target height, width, y, x,
                        // bitmap
          const std::size_t first = fn == 0x0F43 ? 7 : fn == 0x0B41 ? 6 : 4;
          if (fn != 0x0F43 && params == static_cast<std::size_t>(fn >> 8)) {
            // No bitmap: the box (its last four words) filled by the operation.
            boxFill(colourAt(0), X(param(params - 1)), Y(param(params - 2)), param(params - 3) * mm,
                    param(params - 4) * mm);
            break;
          }
          if (params < first + 4) return false;
          const double h = param(first) * mm, w = param(first + 1) * mm;
          const double y = Y(param(first + 2)), x = X(param(first + 3));
          WmfPrimitive bm;
          bm.kind = WmfPrimitive::Bitmap;
          bm.image =
              DibImage(std::string_view(d).substr(a + 2 * (first + 4), end - a - 2 * (first + 4)));
          if (bm.image.isNull()) {
            LeaveOut(leftOut, "Bild", "Bilder");
            break;
          }
          bm.xy = {x, y, x + w, y + h};
          result.push_back(bm);
          break;
        }
        case 0x0922:  // BitBlt and StretchBlt with a device-dependent bitmap
        case 0x0B23:
          if (params == static_cast<std::size_t>(fn >> 8)) {  // without one: as the DIB blits
            boxFill(colourAt(0), X(param(params - 1)), Y(param(params - 2)), param(params - 3) * mm,
                    param(params - 4) * mm);
            break;
          }
          LeaveOut(leftOut, "Bild", "Bilder");
          break;
        case 0x0D33:  // SetDIBitsToDevice
          LeaveOut(leftOut, "Bild", "Bilder");
          break;
        case 0x061D:  // PatBlt: raster operation (2 words), height, width, y, x
          if (params < 6) return false;
          boxFill(colourAt(0), X(param(5)), Y(param(4)), param(3) * mm, param(2) * mm);
          break;
        case 0x041F: {  // SetPixel: colour (2 words), y, x
          if (params < 4) return false;
          WmfPrimitive dot;
          dot.kind = WmfPrimitive::Point;
          dot.xy = {X(param(3)), Y(param(2))};
          dot.penColour = colourAt(0);
          result.push_back(dot);
          break;
        }
        case 0x0228:  // FillRegion, FrameRegion, PaintRegion, InvertRegion
        case 0x0429:
        case 0x012B:
        case 0x012A:
          LeaveOut(leftOut, "Fläche aus Regionen", "Flächen aus Regionen");
          break;
        case 0x0419:  // FloodFill, ExtFloodFill
        case 0x0548:
          LeaveOut(leftOut, "Flutfüllung", "Flutfüllungen");
          break;
        case 0x0521: {  // TextOut: count, string (padded to words), y, x
          if (params < 1) return false;
          const int n = param(0);
          const std::size_t strWords = (static_cast<std::size_t>(n) + 1) / 2;
          if (n < 0 || 1 + strWords + 2 > params) return false;
          WmfPrimitive t;
          t.kind = WmfPrimitive::Text;
          t.text = CodePageToUtf8(std::string_view(d).substr(a + 2, static_cast<std::size_t>(n)),
                                  font.on ? font.codePage : 1252);
          t.xy = {X(param(1 + strWords + 1)), Y(param(1 + strWords))};
          // Without a font of its own a text is 2.5 mm high.
          t.height = font.on && font.width > 0 ? font.width : 2.5;
          t.onBaseline = onBaseline;
          if (font.on && font.turned) LeaveOut(leftOut, "Textdrehung", "Textdrehungen");
          result.push_back(t);
          break;
        }
        default:
          break;
      }
      return true;
    }();
    if (!fits) {
      if (!damage) return false;
      ++damage->skipped;
    }
    p = end;
  }
  // No end record: the file is cut off.
  if (!damage) return false;
  damage->noEnd = true;
  return finish();
}

WmfFrame FiguresFrame(const std::vector<WmfPrimitive>& figures) {
  WmfFrame frame{false, 1e300, 1e300, -1e300, -1e300};
  for (const WmfPrimitive& f : figures)
    for (std::size_t k = 0; k + 1 < f.xy.size(); k += 2) {
      frame.known = true;
      frame.left = std::min(frame.left, f.xy[k]);
      frame.right = std::max(frame.right, f.xy[k]);
      frame.top = std::min(frame.top, f.xy[k + 1]);
      frame.bottom = std::max(frame.bottom, f.xy[k + 1]);
    }
  return frame;
}

std::string PlaceableWmf(const std::string& plain) {
  std::vector<WmfPrimitive> figures;
  WmfFrame frame;
  if (plain.size() >= 4 && TWmfBytes{plain}.U32(0) == 0x9AC6CDD7u) return {};
  if (!ReadWmfBytes(plain, figures, &frame)) return {};
  if (!frame.known) {
    const WmfFrame box = FiguresFrame(figures);
    frame.left = box.left, frame.top = box.top, frame.right = box.right, frame.bottom = box.bottom;
  }
  // Millimetres back to logical units at the reader's 1440 per inch.
  const double units = 1440.0 / 25.4;
  const double box[4] = {frame.originX + frame.left * units, frame.originY + frame.top * units,
                         frame.originX + frame.right * units, frame.originY + frame.bottom * units};
  int16_t v[4];
  for (int k = 0; k < 4; ++k) {
    if (!(std::fabs(box[k]) < 32767)) return {};
    v[k] = static_cast<int16_t>(std::lround(box[k]));
  }
  if (v[2] <= v[0] || v[3] <= v[1]) return {};
  // Key, handle, box, units per inch, reserved, and the checksum of the ten words before it.
  const uint16_t words[10] = {0xCDD7,
                              0x9AC6,
                              0,
                              static_cast<uint16_t>(v[0]),
                              static_cast<uint16_t>(v[1]),
                              static_cast<uint16_t>(v[2]),
                              static_cast<uint16_t>(v[3]),
                              1440,
                              0,
                              0};
  uint16_t sum = 0;
  std::string head;
  for (uint16_t w : words) {
    sum ^= w;
    head += static_cast<char>(w & 0xFF);
    head += static_cast<char>(w >> 8);
  }
  head += static_cast<char>(sum & 0xFF);
  head += static_cast<char>(sum >> 8);
  return head + plain;
}

}  // namespace platform
