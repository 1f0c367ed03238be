// Object records of the drawing file, both ways: the attribute records that
// carry colour, layer, sub-layer, pen, line style, fixed flag and fill values
// only when they change, and the records of lines, wall lines, polygons,
// splines, arcs, Bézier curves, gradients, groups, raster images and
// metafiles. Dimensions and texts are in IO_Funktionen_dims.cpp.
#include <QByteArray>
#include <QImage>
#include <cmath>
#include <cstring>
#include <span>
#include <fstream>
#include <stdexcept>
#include <type_traits>

#include "state/walls.h"
#include "kernel/hatchnames.h"
#include "state/layers.h"
#include "files/IO_Funktionen.h"
#include "state/drawing.h"
#include "state/files.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/folders.h"
#include "state/view.h"
#include "state/window.h"
#include "platform/numbers.h"
#include "render/hatchpattern.h"

using platform::BinaryWriter;

namespace {

// ===========================================================================
// Writer

[[noreturn]] void Unwritable(const char* what) { throw std::runtime_error(what); }

// Calls f with the record of object i; false when it has none.
template <typename F>
bool VisitObjectRecord(int32_t i, F&& f) {
  const int32_t slot = gRecordIndex[i];
  const TObjectKind kind = gObjectKind[i];
  auto visit = [&](auto& pool) {
    auto* r = pool.Find(slot);
    if (r) f(*r);
    return r != nullptr;
  };
  if (IsLineKind(kind)) return visit(gLinePool);
  if (IsPolygonKind(kind)) return visit(gPolygonPool);
  switch (kind) {
    case kKindArc: return visit(gArcPool);
    case kKindBezier: return visit(gBezierPool);
    case kKindDimension: return visit(gDimensionPool);
    case kKindGroupBegin: return visit(gGroupPool);
    case kKindText: return visit(gTextPool);
    case kKindFlowText: return visit(gFlowTextPool);
    case kKindRaster:
    case kKindFill: return visit(gRasterPool);
    case kKindMetafile: return visit(gMetafilePool);
    default: return false;
  }
}

}  // namespace

// One look at the object's record for what the attribute records carry, with
// the values the kernel's getters give: the own colour (the line colour, the
// first gradient colour, the text colour), layer and sub-layer (0 read as 1),
// the pen (the dimension-line pen of dimensions, 1 for kinds without one)
// and the stored line style (1 for kinds without one; the renumbering that
// property dialogs see does not apply to files).
bool GatherAttributes(int32_t i, TObjectAttributes& a) {
  a = TObjectAttributes{};
  const TObjectKind kind = gObjectKind[i];
  if (IsLineKind(kind)) {  // the common case, without the dispatch
    const TLineRecord* r = gLinePool.Find(gRecordIndex[i]);
    if (!r) return false;
    a.layer = r->Layer == 0 ? 1 : r->Layer;
    a.subLayer = r->SubLayer == 0 ? 1 : r->SubLayer;
    a.hasColour = true;
    a.colour = r->Colour;
    a.pen = r->Pen;
    a.lineStyle = r->LineStyle;
    a.hasLineStyle = true;
    return true;
  }
  return VisitObjectRecord(i, [&](const auto& r) {
    using R = std::decay_t<decltype(r)>;
    a.layer = r.Layer == 0 ? 1 : r.Layer;
    a.subLayer = r.SubLayer == 0 ? 1 : r.SubLayer;
    if constexpr (std::is_same_v<R, TLineRecord> || std::is_same_v<R, tbogendaten> ||
                  std::is_same_v<R, Tbezierdaten> || std::is_same_v<R, Tpolygondaten>) {
      a.hasColour = true;
      a.colour = r.Colour;
      if (kind != kKindGradient) {
        a.pen = r.Pen;
        a.lineStyle = r.LineStyle;
        a.hasLineStyle = true;
      }
    } else if constexpr (std::is_same_v<R, tmessdaten>) {
      a.hasColour = true;
      a.colour = r.Colour;
      a.pen = r.Style.DimLinePen;
    } else if constexpr (std::is_same_v<R, Ttextdaten>) {
      a.hasColour = true;
      a.colour = r.Colour;
    } else if constexpr (std::is_same_v<R, Tfliestextdaten>) {
      a.hasColour = true;
      a.colour = r.TextColour;
    }
  });
}

bool UsesHighLineStyle(int32_t i) {
  TObjectAttributes a;
  if (!GatherAttributes(i, a) || !a.hasLineStyle) return false;
  const int style = std::abs(a.lineStyle);
  return style >= 91 && style <= 124;
}

namespace {

// "S" with a signed byte, or "s" with 16 bits for styles beyond +-127.
void WriteLineStyleRecord(BinaryWriter& w, int32_t style) {
  if (std::abs(style) > 127) {
    w.WriteU8('s');
    w.WriteI16(static_cast<int16_t>(style));
  } else {
    w.WriteU8('S');
    w.WriteI8(static_cast<int8_t>(style));
  }
}

void WritePoint(BinaryWriter& w, double x, double y) {
  w.WriteDouble(x);
  w.WriteDouble(y);
}

// No reader takes a point list longer than an object may hold: such an
// object counts as not saved rather than making the file unreadable.
void RefuseLongPointList(uint16_t n) {
  if (n > kObjectPointLimit) Unwritable("point list too long");
}

// Points 1..n of the first point buffer as a point list.
void WritePointList(BinaryWriter& w, uint16_t n) {
  w.WriteU16(n);
  for (int k = 1; k <= n; ++k) WritePoint(w, gPointX[k], gPointY[k]);
}

void WriteFillBlock(BinaryWriter& w, int32_t i, const std::string& hatch) {
  WriteShortText(w, hatch);
  w.WriteU8(GetOutlineFlag(i));
  w.WriteI32(GetFillColour(i));
  int16_t number = 0, value = 0;
  uint8_t size = 0;
  GetTexture(i, number, size, value);
  w.WriteI16(number);
  w.WriteU8(size);
}

// The attribute records a filled closed shape needs before its record.
void WriteHatchAngleRecord(BinaryWriter& w, TWriterState& s, int32_t i) {
  float angle = 0.0f;
  GetHatchAngle(i, angle);
  if (angle == s.hatchAngle) return;
  w.WriteU8('w');
  w.WriteFloat(angle);
  WriteSeparator(w);
  s.hatchAngle = angle;
}
void WriteTextureValueRecord(BinaryWriter& w, TWriterState& s, int32_t i) {
  int16_t number = 0, value = 0;
  uint8_t size = 0;
  GetTexture(i, number, size, value);
  if (value == s.textureValue) return;
  w.WriteU8('y');
  w.WriteI16(value);
  WriteSeparator(w);
  s.textureValue = value;
}
// Readers of format 8 drop the hatch of a filled record whose style lies in
// -99..-1 and take 100 off a style below -100 for the record. The writer
// therefore marks such a record with one extra style record of 100 below the
// last written style (not remembered as written): a hatched shape of style
// -3 gets "S" -103, a shape of style -200 "s" -300. Other styles need no
// mark and read back unchanged with their hatch.
void WriteHatchStyleMark(BinaryWriter& w, const TWriterState& s, const std::string& hatch) {
  if (s.format != kFormatCurrent) return;
  const bool hatchDropped = !hatch.empty() && s.lineStyle >= -99 && s.lineStyle <= -1;
  if (hatchDropped || s.lineStyle < -100) WriteLineStyleRecord(w, s.lineStyle - 100);
}

// Raster images and metafiles: the compact placement when the picture is
// upright (corners 1 and 2 on one whole-number row, 1 and 3 in one column).
bool CompactPlacement(double p1x, double p1y, double p2y, double p3x) {
  return platform::Round(p1y) == platform::Round(p2y) && platform::Round(p1x) == platform::Round(p3x);
}
void WritePlacement(BinaryWriter& w, bool compact, double p1x, double p1y, double p2x, double p2y,
                    double p3x, double p3y) {
  if (compact) {
    w.WriteDouble(p1x);
    w.WriteDouble(p1y);
    w.WriteDouble(p2x);
    w.WriteDouble(p3y);
  } else {
    WritePoint(w, p1x, p1y);
    WritePoint(w, p2x, p2y);
    WritePoint(w, p3x, p3y);
  }
}

void WriteBytesField(BinaryWriter& w, const std::string& bytes) {
  if (bytes.size() > 0xFFFFFFFFull) Unwritable("embedded data too large");
  w.WriteU32(static_cast<uint32_t>(bytes.size()));
  w.WriteBytes(bytes.data(), bytes.size());
}

// Heights as GetLinePoints3D gives them: importers leave noise next to
// nothing and absurd values, which count as 0; a height that is no number
// makes both 0.
void CleanHeights(double& z1, double& z2) {
  if (std::isnan(z1) || std::isnan(z2)) {
    z1 = z2 = 0.0;
    return;
  }
  for (double* z : {&z1, &z2})
    if (std::fabs(*z) < 0.00001 || std::fabs(*z) > 100000000.0) *z = 0.0;
}

// Lines are most of a drawing: each record, its separator included, goes
// into the stream in one piece, read straight from the line's record.
void WriteLine(BinaryWriter& w, TWriterState& s, const TLineRecord& r, TObjectKind kind) {
  double z1 = r.Z1, z2 = r.Z2;
  CleanHeights(z1, z2);
  uint8_t tag = kind == kKindHatchLine ? 'R' : kind == kKindWallLine ? 'W' : 'O';
  if (kind == kKindLine || kind == kKindLine15) {
    if (r.LineStart != s.lineStart || r.LineEnd != s.lineEnd) {
      w.WriteU8('q');
      w.WriteU8(r.LineStart);
      w.WriteU8(r.LineEnd);
      WriteSeparator(w);
      s.lineStart = r.LineStart;
      s.lineEnd = r.LineEnd;
    }
    if (z1 != 0.0 || z2 != 0.0) {
      w.WriteU8('3');
      for (double v : {r.X1, r.Y1, z1, r.X2, r.Y2, z2}) w.WriteDouble(v);
      WriteSeparator(w);
      return;
    }
    tag = 'L';
  }
  uint8_t record[1 + 32 + 3];
  record[0] = tag;
  const double points[4] = {r.X1, r.Y1, r.X2, r.Y2};
  std::memcpy(record + 1, points, sizeof points);
  std::memcpy(record + 33, kSeparator, 3);
  w.WriteBytes(record, sizeof record);
}

void WriteClosedShape(BinaryWriter& w, TWriterState& s, int32_t i, TObjectKind kind) {
  std::string hatch;
  GetHatchName(i, hatch);
  int16_t number = 0, value = 0;
  uint8_t size = 0;
  GetTexture(i, number, size, value);
  const bool filled = !hatch.empty() || GetOutlineFlag(i) != 0 || number != 0;
  uint16_t count = 0;

  switch (kind) {
    case kKindPolygon: {
      PolygonToPointBuffer(i, count);
      RefuseLongPointList(count);
      if (filled) {
        if (gObjBackgroundColour != s.backgroundColour || gObjBackground != s.background) {
          w.WriteU8('%');
          w.WriteI32(gObjBackgroundColour);
          w.WriteU8(gObjBackground);
          WriteSeparator(w);
          s.backgroundColour = gObjBackgroundColour;
          s.background = gObjBackground;
        }
        WriteHatchStyleMark(w, s, hatch);
        WriteHatchAngleRecord(w, s, i);
        WriteTextureValueRecord(w, s, i);
      }
      w.WriteU8(filled ? 'f' : 'F');
      WritePointList(w, count);
      if (filled) WriteFillBlock(w, i, hatch);
      w.WriteU8(GetTransparency(i));
      return;
    }
    case kKindSpline: {
      PolygonToPointBufferWithColour(i, count);
      RefuseLongPointList(count);
      if (filled) {
        WriteHatchStyleMark(w, s, hatch);
        WriteHatchAngleRecord(w, s, i);
        WriteTextureValueRecord(w, s, i);
      }
      w.WriteU8(filled ? 'a' : 'A');
      WritePointList(w, count);
      if (filled) WriteFillBlock(w, i, hatch);
      w.WriteU8(GetTransparency(i));
      uint8_t mode = 0;
      GetSplineMode(i, mode);
      w.WriteU8(mode);
      return;
    }
    case kKindArc: {
      if (filled) {
        WriteHatchAngleRecord(w, s, i);
        WriteTextureValueRecord(w, s, i);
        WriteHatchStyleMark(w, s, hatch);
      }
      double cx = 0, cy = 0, r1 = 0, r2 = 0;
      float start = 0, end = 0, rotation = 0;
      GetArcData(i, cx, cy, r1, r2, start, end, rotation);
      w.WriteU8(filled ? 'b' : 'B');
      for (double v : {cx, cy, r1, r2}) w.WriteDouble(v);
      for (float v : {start, end, rotation}) w.WriteFloat(v);
      if (filled) WriteFillBlock(w, i, hatch);
      w.WriteU8(GetTransparency(i));
      return;
    }
    default: {  // Bézier curve
      if (filled) {
        WriteHatchStyleMark(w, s, hatch);
        WriteHatchAngleRecord(w, s, i);
        WriteTextureValueRecord(w, s, i);
      }
      double x[4] = {}, y[4] = {};
      GetBezierPoints(i, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
      w.WriteU8(filled ? 'k' : 'K');
      for (int k = 0; k < 4; ++k) WritePoint(w, x[k], y[k]);
      if (filled) WriteFillBlock(w, i, hatch);
      w.WriteU8(GetTransparency(i));
      return;
    }
  }
}

void WriteGradient(BinaryWriter& w, int32_t i) {
  uint16_t count = 0, second = 0;
  PolygonToPointBuffer(i, count);
  RefuseLongPointList(count);
  GetPolygonSecondCount(i, second);
  uint8_t type = 0, hls = 0, counterClockwise = 0;
  GetGradientType(i, type, hls, counterClockwise);
  const auto typeByte = static_cast<uint8_t>(type + (hls ? 50 : 0) + (counterClockwise ? 100 : 0));
  int32_t colour1 = 0, colour2 = 0;
  GetGradientColours(i, colour1, colour2);
  w.WriteU8('V');
  w.WriteU16(count);
  w.WriteU8(typeByte);
  if (typeByte == 7 || typeByte == 57 || typeByte == 107) w.WriteU16(second);
  w.WriteI32(colour1);
  w.WriteI32(colour2);
  for (int k = 1; k <= count; ++k) WritePoint(w, gPointX[k], gPointY[k]);
  w.WriteU8(GetTransparency(i));
}

void WriteGroupBegin(BinaryWriter& w, int32_t i) {
  const tgruppendaten& g = gGroupPool[gRecordIndex[i]];
  w.WriteU8('G');
  for (double v : {g.X1, g.Y1, g.X2, g.Y2}) w.WriteDouble(v);
  WriteShortText(w, g.Name);
}

void WriteRaster(BinaryWriter& w, int32_t i, TObjectKind kind) {
  const TRasterRecord& r = gRasterPool[gRecordIndex[i]];
  const bool compact = CompactPlacement(r.P1X, r.P1Y, r.P2Y, r.P3X);
  w.WriteU8(compact ? 'I' : 0xD6);
  WritePlacement(w, compact, r.P1X, r.P1Y, r.P2X, r.P2Y, r.P3X, r.P3Y);
  WriteBytesField(w, r.Image);
  w.WriteU8(r.Transparency);
  WriteSeparator(w);
  w.WriteU8(kind == kKindFill ? 1 : 0);
  if (!r.Mask.empty()) {
    WriteSeparator(w);
    w.WriteU8(0xDC);
    WriteBytesField(w, r.Mask);
  }
}

void WriteMetafile(BinaryWriter& w, int32_t i) {
  const TMetafileRecord& m = gMetafilePool[gRecordIndex[i]];
  const bool compact = CompactPlacement(m.P1X, m.P1Y, m.P2Y, m.P3X);
  w.WriteU8(compact ? 'J' : 'j');
  WritePlacement(w, compact, m.P1X, m.P1Y, m.P2X, m.P2Y, m.P3X, m.P3Y);
  WriteBytesField(w, m.Picture);
}

}  // namespace

void WriteObjectRecord(BinaryWriter& w, TWriterState& s, int32_t i) {
  const TObjectKind kind = GetObjectKind(i);
  TObjectAttributes a;
  if (!GatherAttributes(i, a) && kind != kKindGroupEnd) Unwritable("object without its record");

  const uint8_t fixed = GetFixed(i);
  if (fixed != s.fixed) {
    w.WriteU8('N');
    w.WriteU8(fixed);
    s.fixed = fixed;
  }
  // A group end carries nothing but its place in the table.
  if (kind == kKindGroupEnd) {
    w.WriteU8('Y');
    WriteSeparator(w);
    return;
  }

  const int32_t colour = a.hasColour ? a.colour : s.colour;
  if (colour != s.colour || (a.hasColour && !s.colourWritten)) {
    w.WriteU8('C');
    w.WriteI32(colour);
    s.colour = colour;
    s.colourWritten = true;
  }
  if (a.layer != s.layer) {
    w.WriteU8('H');
    w.WriteU8(a.layer);
    s.layer = a.layer;
  }
  if (a.subLayer != s.subLayer) {
    w.WriteU8('E');
    w.WriteU8(a.subLayer);
    s.subLayer = a.subLayer;
  }
  if (a.pen != s.pen) {
    w.WriteU8('P');
    w.WriteU8(a.pen);
    s.pen = a.pen;
  }
  int16_t style = a.lineStyle;
  if (s.format == kFormatCurrent && style == 127) style = 99;
  if (style != s.lineStyle || (a.hasLineStyle && !s.lineStyleWritten)) {
    WriteLineStyleRecord(w, style);
    s.lineStyle = style;
    s.lineStyleWritten = true;
  }

  switch (kind) {
    case kKindLine:
    case kKindLine15:
    case kKindHatchLine:
    case kKindWallLine:
    case kKindWallOutline:
      WriteLine(w, s, *gLinePool.Find(gRecordIndex[i]), kind);
      return;  // with its separator
    case kKindPolygon:
    case kKindSpline:
    case kKindArc:
    case kKindBezier: WriteClosedShape(w, s, i, kind); break;
    case kKindGradient: WriteGradient(w, i); break;
    case kKindDimension: WriteDimensionObject(w, s, i); break;
    case kKindText: WriteTextObject(w, i); break;
    case kKindFlowText: WriteFlowTextObject(w, i); break;
    case kKindGroupBegin: WriteGroupBegin(w, i); break;
    case kKindRaster:
    case kKindFill: WriteRaster(w, i, kind); break;
    case kKindMetafile: WriteMetafile(w, i); break;
    default: Unwritable("object of an unknown kind");
  }
  WriteSeparator(w);
}

// ===========================================================================
// Reader

bool TDrawingReader::ReadSeparator() {
  uint8_t b[3];
  if (!in.ReadBytes(b, 3)) return false;
  return std::memcmp(b, kSeparator, 3) == 0;
}

void TDrawingReader::ClearFailure() {
  const size_t pos = in.Position();
  in.Reset();
  in.Seek(pos);
}

std::string StoredHatchName(const std::string& name) {
  std::string stored = name;
  if (!stored.empty() && stored.find("()") == std::string::npos) stored += "()" + gHatchCode;
  return clrschraffurbezeichnung(stored);
}

std::string HatchDefinitionPath(const std::string& name) {
  return HatchPatternPath(name, THatchFileUse::Read);
}

int32_t MovedLayer(const TDrawingReader& r, int32_t layer) {
  if (!r.adding) return layer;
  return std::min(layer + r.namedLayers, 64);
}

namespace {

// World coordinates of the file as the creators take them: the view origin
// is 0 while a drawing is read, so a creator's screen value is world / zoom.
double ScreenX(const TDrawingReader& r, double x) { return (x + r.offsetX) / gZoom; }
double ScreenY(const TDrawingReader& r, double y) { return (y + r.offsetY) / gZoom; }
double ScreenLength(double v) { return v / gZoom; }

TRecordResult Result(TDrawingReader& r, bool separatorOk) {
  return r.in.ok() && separatorOk ? TRecordResult::Ok : TRecordResult::Damaged;
}

// Point list into the first point buffer from index 1. A list without points
// is damage. A list longer than the point buffers of the format is read past
// and refused, as are points beyond the coordinate limits.
bool ReadPointList(TDrawingReader& r, bool asBlock) {
  const uint16_t n = r.in.ReadU16();
  if (!r.in.ok() || n == 0) return false;
  if (n > kObjectPointLimit) {
    r.refused = true;
    return r.in.Skip(size_t{n} * 16);
  }
  if (asBlock) {
    auto bytes = r.in.ReadBytes(size_t{n} * 16);
    if (!r.in.ok()) return false;
    const uint8_t* p = bytes.data();
    for (int k = 1; k <= n; ++k, p += 16) {
      std::memcpy(&gPointX[k], p, 8);
      std::memcpy(&gPointY[k], p + 8, 8);
      if (!(std::fabs(gPointX[k]) <= 1e10 && std::fabs(gPointY[k]) <= 1e10)) r.refused = true;
    }
  } else {
    for (int k = 1; k <= n; ++k) {
      gPointX[k] = r.ReadCoordinate();
      gPointY[k] = r.ReadCoordinate();
    }
    if (!r.in.ok()) return false;
  }
  if (r.refused) return true;
  for (int k = 1; k <= n; ++k) {
    gPointX[k] = ScreenX(r, gPointX[k]);
    gPointY[k] = ScreenY(r, gPointY[k]);
  }
  gPointCount = n;
  return true;
}

// The fill block of a filled record.
struct TFillValues {
  std::string hatch;
  uint8_t outline = 0;
  int32_t fillColour = 0;
  int16_t texture = 0;
  uint8_t textureSize = 0;
};
void ReadFillBlock(TDrawingReader& r, TFillValues& f) {
  f.hatch = r.in.ReadShortString();
  f.outline = r.in.ReadU8();
  f.fillColour = r.in.ReadI32();
  if (r.tag == TFileTag::ZEI01) {
    f.texture = r.in.ReadI16();
    f.textureSize = r.in.ReadU8();
  }
}
uint8_t ReadAlpha(TDrawingReader& r) {
  return r.format > 3 || r.oldFile ? r.in.ReadU8() : 0;
}

// What a filled record's hatch name becomes: the stored form, and in files
// before format 9 the style marks of the writer (see WriteHatchStyleMark):
// a hatch without the mark belongs to no shape, the mark is taken off.
std::string AcceptedHatchName(TDrawingReader& r, const std::string& name) {
  std::string stored = name.empty() ? std::string() : StoredHatchName(name);
  if (r.format < kFormatHighStyles && !r.oldFile) {
    if (gCurrentLineStyle >= -99 && gCurrentLineStyle <= -1) stored.clear();
    else if (gCurrentLineStyle < -100) gCurrentLineStyle = static_cast<int16_t>(gCurrentLineStyle + 100);
  }
  return stored;
}

// The file's texture number in the drawing's texture list (the file's
// textures follow the drawing's own when a drawing is added); 0 when the
// list has no such entry.
int16_t AcceptedTexture(const TDrawingReader& r, int16_t number) {
  if (number <= 0) return 0;
  const int32_t entry = number + r.textureBase;
  return entry > gTextureCount ? 0 : static_cast<int16_t>(entry);
}

// The fill values of a new closed shape: plain records clear them, filled
// records set what they carry.
void ApplyPlainFill(int32_t i, const TDrawingReader& r, uint8_t alpha) {
  SetHatchAngle(i, r.hatchAngle);
  SetOutlineFlag(i, 0);
  SetFillColour(i, 0);
  SetTexture(i, 0, 0, 0);
  SetTransparency(i, alpha);
}
void ApplyFill(int32_t i, TDrawingReader& r, const TFillValues& f, const std::string& hatch,
               uint8_t alpha) {
  if (!hatch.empty()) {
    SetHatchName(i, hatch);
    std::string stored;
    GetHatchName(i, stored);
    if (!stored.empty()) r.usedHatches.insert(stored);
  }
  AddDrawingHatchName(hatch);
  SetHatchAngle(i, r.hatchAngle);
  SetOutlineFlag(i, f.outline);
  SetFillColour(i, f.fillColour);
  SetTexture(i, AcceptedTexture(r, f.texture), f.textureSize, r.textureValue);
  SetTransparency(i, alpha);
}

// Lines beyond these bounds (exclusive) are dropped without a word.
bool LineInBounds(double x, double y) {
  return x > -100000000.0 && x < 100000000.0 && y > -10000000.0 && y < 10000000.0;
}

// Takes the value of a one-value attribute record (AttributeSize(tag) bytes).
void TakeAttribute(TDrawingReader& r, uint8_t tag, const uint8_t* value) {
  switch (tag) {
    case 'C': std::memcpy(&gCurrentColour, value, 4); return;
    case 'H': {
      // A layer outside 1..64 has no name: it becomes layer 1, and the
      // object that follows stays.
      const uint8_t layer = value[0];
      const int32_t moved = layer >= 1 && layer <= 64 ? MovedLayer(r, layer) : 1;
      gCurrentLayer = static_cast<uint8_t>(gLayerNames[moved].empty() ? 1 : moved);
      return;
    }
    case 'E': {
      const uint8_t sub = value[0];
      const bool named = sub >= 1 && sub <= 64 && !gSubLayerNames[gCurrentLayer][sub].empty();
      gCurrentSubLayer = named ? sub : 1;
      return;
    }
    case 'P': {
      uint8_t pen = value[0];
      // Pen bytes 128 and above are the marks of special objects and pass;
      // a pen beyond the 24 of the table becomes the last one.
      if (pen > 24 && pen < 128) pen = 24;
      if (r.adding && pen >= 1 && pen <= 24) pen = r.penMap[pen];
      gCurrentPen = pen;
      return;
    }
    case 'S':
    case 's': {
      int16_t wide = 0;
      if (tag == 's') std::memcpy(&wide, value, 2);
      int32_t style = tag == 'S' ? static_cast<int8_t>(value[0]) : wide;
      if (r.format < 6) {
        if (style >= 12 && style <= 32) style += 59;
        else if (style >= -32 && style <= -12) style -= 59;
      }
      if (r.format < kFormatHighStyles) {
        if (style == 99) style = 127;
        else if (!r.oldFile && style > 90) style -= 100;
      }
      gCurrentLineStyle = static_cast<int16_t>(style);
      return;
    }
    default: return;
  }
}

// A plain line of the file's coordinates x1, y1, x2, y2 (world mm). False
// when an end lies beyond the workspace (or is no number): the line is left
// out, and the load counts it among the records it could not read.
bool PlaceLine(TDrawingReader& r, const double* v) {
  const double x1 = ScreenX(r, v[0]), y1 = ScreenY(r, v[1]), x2 = ScreenX(r, v[2]),
               y2 = ScreenY(r, v[3]);
  if (!LineInBounds(x1, y1) || !LineInBounds(x2, y2)) return false;
  AddLine(gCurrentColour, x1, y1, x2, y2);
  if (r.lineStart != 0 || r.lineEnd != 0) SetLineEnds(gObjectCount, r.lineStart, r.lineEnd);
  return true;
}

TRecordResult ReadLineRecord(TDrawingReader& r, uint8_t tag) {
  double v[6] = {};
  const bool withHeights = tag == '3';
  // The end points are bounds-checked below; heights must be numbers.
  for (int k = 0; k < (withHeights ? 6 : 4); ++k)
    v[k] = withHeights && (k == 2 || k == 5) ? r.ReadCoordinate() : r.in.ReadDouble();
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  if (tag == 'L') return PlaceLine(r, v) ? TRecordResult::Ok : TRecordResult::Refused;
  double x1, y1, z1 = 0, x2, y2, z2 = 0;
  if (withHeights) {
    x1 = v[0], y1 = v[1], z1 = v[2], x2 = v[3], y2 = v[4], z2 = v[5];
  } else {
    x1 = v[0], y1 = v[1], x2 = v[2], y2 = v[3];
  }
  x1 = ScreenX(r, x1), y1 = ScreenY(r, y1), x2 = ScreenX(r, x2), y2 = ScreenY(r, y2);
  if (!LineInBounds(x1, y1) || !LineInBounds(x2, y2)) return TRecordResult::Refused;
  const bool created = withHeights ? AddLine3D(gCurrentColour, x1, y1, ScreenLength(z1), x2, y2,
                                               ScreenLength(z2))
                                   : AddLine(gCurrentColour, x1, y1, x2, y2);
  if (!created) return TRecordResult::Ok;
  switch (tag) {
    case 'R': SetObjectKind(gObjectCount, kKindHatchLine); break;
    case 'W': SetObjectKind(gObjectCount, kKindWallLine); break;
    case 'O': SetObjectKind(gObjectCount, kKindWallOutline); break;
    default: SetLineEnds(gObjectCount, r.lineStart, r.lineEnd); break;
  }
  return TRecordResult::Ok;
}

}  // namespace

// Plain lines and the attribute records in front of each object are most of
// a drawing: those that follow one another whole go into the table in one
// pass, without the record loop's dispatch and checks for each. The run
// stops before the position limit, and before a record that is something
// else or not whole in the bytes held, which the record loop then reads as
// usual. The tag of the first record was read.
TRecordResult ReadPlainRun(TDrawingReader& r, uint8_t tag, size_t limit) {
  const size_t start = r.in.Position();
  const std::span<const uint8_t> bytes = r.in.Held();  // bytes[0] is at start
  const size_t line = r.separators ? 32 + 3 : 32;
  // The size of the record at `at` (behind its tag) when it belongs to a run
  // and is whole, else 0.
  const auto whole = [&](uint8_t t, size_t at) -> size_t {
    const size_t n = t == 'L' ? line : AttributeSize(t);
    if (n == 0 || at + n > bytes.size()) return 0;
    if (t == 'L' && r.separators && std::memcmp(bytes.data() + at + 32, kSeparator, 3) != 0) return 0;
    return n;
  };
  size_t at = 0;
  size_t n = whole(tag, at);
  if (n == 0) return ReadObjectRecord(r, tag);
  for (;;) {
    if (tag == 'L') {
      double v[4];
      std::memcpy(v, bytes.data() + at, sizeof v);
      if (!PlaceLine(r, v)) ++r.damagedRecords;
    } else {
      TakeAttribute(r, tag, bytes.data() + at);
    }
    at += n;
    if (start + at >= limit || at >= bytes.size()) break;
    tag = bytes[at];
    n = whole(tag, at + 1);
    if (n == 0) break;
    ++at;
  }
  r.in.Seek(start + at);
  return TRecordResult::Ok;
}

namespace {

TRecordResult ReadPolygonRecord(TDrawingReader& r, uint8_t tag) {
  const bool filled = tag == 'f';
  if (!ReadPointList(r, !filled)) return TRecordResult::Damaged;
  TFillValues f;
  if (filled) ReadFillBlock(r, f);
  const uint8_t alpha = ReadAlpha(r);
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  const std::string hatch = filled ? AcceptedHatchName(r, f.hatch) : std::string();
  if (!AddPolygon(gCurrentColour)) return TRecordResult::Ok;
  if (filled) ApplyFill(gObjectCount, r, f, hatch, alpha);
  else ApplyPlainFill(gObjectCount, r, alpha);
  return TRecordResult::Ok;
}

TRecordResult ReadSplineRecord(TDrawingReader& r, uint8_t tag) {
  const bool filled = tag == 'a';
  if (!ReadPointList(r, false)) return TRecordResult::Damaged;
  TFillValues f;
  if (filled) ReadFillBlock(r, f);
  const uint8_t alpha = ReadAlpha(r);
  const uint8_t mode = r.format > 6 ? r.in.ReadU8() : 0;
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  const std::string hatch = filled ? AcceptedHatchName(r, f.hatch) : std::string();
  if (!AddSpline(gCurrentColour)) return TRecordResult::Ok;
  SetSplineMode(gObjectCount, mode);
  if (filled) ApplyFill(gObjectCount, r, f, hatch, alpha);
  else ApplyPlainFill(gObjectCount, r, alpha);
  return TRecordResult::Ok;
}

TRecordResult ReadArcRecord(TDrawingReader& r, uint8_t tag) {
  const bool filled = tag == 'b';
  const double cx = r.ReadCoordinate(), cy = r.ReadCoordinate();
  const double r1 = r.ReadCoordinate(), r2 = r.ReadCoordinate();
  const float start = r.ReadSize(), end = r.ReadSize(), rotation = r.ReadSize();
  TFillValues f;
  if (filled) ReadFillBlock(r, f);
  const uint8_t alpha = ReadAlpha(r);
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  const std::string hatch = filled ? AcceptedHatchName(r, f.hatch) : std::string();
  if (!AddArc(gCurrentColour, ScreenX(r, cx), ScreenY(r, cy), ScreenLength(r1), ScreenLength(r2),
              start, end, rotation))
    return TRecordResult::Ok;
  if (filled) ApplyFill(gObjectCount, r, f, hatch, alpha);
  else ApplyPlainFill(gObjectCount, r, alpha);
  return TRecordResult::Ok;
}

TRecordResult ReadBezierRecord(TDrawingReader& r, uint8_t tag) {
  const bool filled = tag == 'k';
  double x[4], y[4];
  for (int k = 0; k < 4; ++k) {
    x[k] = r.ReadCoordinate();
    y[k] = r.ReadCoordinate();
  }
  TFillValues f;
  if (filled) ReadFillBlock(r, f);
  const uint8_t alpha = ReadAlpha(r);
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  const std::string hatch = filled ? AcceptedHatchName(r, f.hatch) : std::string();
  for (int k = 0; k < 4; ++k) {
    x[k] = ScreenX(r, x[k]);
    y[k] = ScreenY(r, y[k]);
  }
  if (!AddBezier(gCurrentColour, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]))
    return TRecordResult::Ok;
  if (filled) ApplyFill(gObjectCount, r, f, hatch, alpha);
  else ApplyPlainFill(gObjectCount, r, alpha);
  return TRecordResult::Ok;
}

TRecordResult ReadGradientRecord(TDrawingReader& r) {
  const uint16_t n = r.in.ReadU16();
  const uint8_t type = r.in.ReadU8();
  const bool withPath = type == 7 || type == 57 || type == 107;
  const uint16_t second = withPath ? r.in.ReadU16() : 0;
  const int32_t colour1 = r.in.ReadI32();
  const int32_t colour2 = r.in.ReadI32();
  if (!r.in.ok() || n == 0 || second > n) return TRecordResult::Damaged;
  if (n > kObjectPointLimit) {
    r.refused = true;
    r.in.Skip(size_t{n} * 16);
  } else {
    for (int k = 1; k <= n; ++k) {
      gPointX[k] = ScreenX(r, r.ReadCoordinate());
      gPointY[k] = ScreenY(r, r.ReadCoordinate());
    }
  }
  const uint8_t alpha = r.format > 3 ? r.in.ReadU8() : 0;
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  // A gradient with a path holds n points, the first `second` of them its outline.
  gPointCount = withPath ? second : n;
  gGradientPathCount = withPath ? n : 0;
  if (!AddGradient(type, colour1, colour2, 0, 0)) return TRecordResult::Ok;
  SetTransparency(gObjectCount, alpha);
  return TRecordResult::Ok;
}

// ---------------------------------------------------------------------------
// Groups

TRecordResult ReadGroupBegin(TDrawingReader& r) {
  // Counted also when the record turns out damaged: the group check reports it.
  ++r.openGroups;
  ++r.groupBalance;
  r.openBegins.push_back(0);
  double v[4];
  for (double& d : v) d = r.ReadCoordinate();
  const std::string name = r.in.ReadShortString();
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  gSelectionMinX = v[0] + r.offsetX;
  gSelectionMinY = v[1] + r.offsetY;
  gSelectionMaxX = v[2] + r.offsetX;
  gSelectionMaxY = v[3] + r.offsetY;
  gNewGroupName = name;
  AddGroupBegin();
  r.openBegins.back() = 1;
  return TRecordResult::Ok;
}

}  // namespace

// A group end closes the innermost open group (the record loop passes it only
// while one is open). The end of a begin record that was damaged adds
// nothing. The extents the begin record brought are recomputed for all
// groups at once after the load (RecomputeGroupExtents): once per group end
// would make reading a drawing of many groups quadratic.
TRecordResult ReadGroupEnd(TDrawingReader& r) {
  --r.openGroups;
  if (!r.CheckSeparator()) {
    r.openGroups = 0;
    return TRecordResult::Damaged;
  }
  --r.groupBalance;
  if (r.openBegins.empty()) return TRecordResult::Ok;
  const bool added = r.openBegins.back() == 1;
  r.openBegins.pop_back();
  if (added) AddGroupEnd();
  return TRecordResult::Ok;
}

TRecordResult ReadObjectRecord(TDrawingReader& r, uint8_t tag) {
  switch (tag) {
    // Attribute records.
    case 'N': {
      const uint8_t b = r.in.ReadU8();
      if (!r.in.ok()) return TRecordResult::Damaged;
      if (b == 0 || b == 1) r.fixed = b;
      else r.in.Seek(r.in.Position() - 1);  // not a flag: the next tag
      return TRecordResult::Ok;
    }
    case 'C':
    case 'H':
    case 'E':
    case 'P':
    case 'S':
    case 's': {
      const std::span<const uint8_t> value = r.in.ReadBytes(AttributeSize(tag));
      if (!r.in.ok()) return TRecordResult::Damaged;
      TakeAttribute(r, tag, value.data());
      return TRecordResult::Ok;
    }
    case 'q': {
      const uint8_t start = r.in.ReadU8(), end = r.in.ReadU8();
      if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
      r.lineStart = start;
      r.lineEnd = end;
      return TRecordResult::Ok;
    }
    case 'w': {
      const float angle = r.ReadSize();
      if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
      r.hatchAngle = angle;
      return TRecordResult::Ok;
    }
    case 'y': {
      const int16_t value = r.in.ReadI16();
      if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
      r.textureValue = value;
      return TRecordResult::Ok;
    }
    case '%': {
      const int32_t colour = r.in.ReadI32();
      const uint8_t flag = r.in.ReadU8();
      if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
      gWallBackgroundColour = colour;
      gWallBackground = flag;
      return TRecordResult::Ok;
    }
    case 'm':
      r.in.ReadU8();
      return Result(r, true);

    // Objects.
    case 'L':
    case '3':
    case 'R':
    case 'W':
    case 'O': return ReadLineRecord(r, tag);
    case 'F':
    case 'f': return ReadPolygonRecord(r, tag);
    case 'A':
    case 'a': return ReadSplineRecord(r, tag);
    case 'B':
    case 'b': return ReadArcRecord(r, tag);
    case 'K':
    case 'k': return ReadBezierRecord(r, tag);
    case 'V': return ReadGradientRecord(r);
    case 'G': return ReadGroupBegin(r);
    default: {
      const TRecordResult result = ReadDimensionRecord(r, tag);
      return result != TRecordResult::Unknown ? result : ReadImageRecord(r, tag);
    }
  }
}
