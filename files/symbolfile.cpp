// Symbol file reader and writer. The reader takes every count and size from
// the file as untrusted: the stream never reads beyond its data, a record
// that does not fit ends the read, and the objects read so far stay as one
// undo step. The writer only reads the user's objects; coordinates are made
// relative to the symbol's corner as they are written.
#include "files/symbolfile.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "files/penmatch.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "kernel/undo.h"
#include "platform/binstream.h"
#include "state/attributes.h"
#include "state/files.h"
#include "state/pens.h"
#include "state/tools.h"
#include "state/view.h"
#include "state/walls.h"

namespace {

struct THeader {
  const char* text;
  int rank;
  bool preview;
};
constexpr THeader kHeaders[] = {
    {"Dorvik Detail", 0, false},   {"KMT97 2D SYMBOL", 0, false}, {"varnex Detail", 0, true},
    {"KelvoraSymbol", 1, true},    {"Kelvora300Sym", 2, true},    {"Kelvora400Sym", 3, true},
    {"Kelvora450Sym", 4, true},    {"Kelvora500Sym", 5, true},    {"Kelvora550Sym", 6, true},
    {"Kelvora600Sym", 7, true},    {"Kelvora650Sym", 8, true},
};

const THeader* FindHeader(const std::string& header) {
  for (const auto& h : kHeaders)
    if (header == h.text) return &h;
  return nullptr;
}

std::string UpperExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (auto& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

// The record stopped in the middle: the file is cut off or damaged.
struct TCutOff {};

struct TSymbolReader {
  platform::BinaryReader in;
  int rank = 0;
  int penCount = 0;
  uint8_t lineStart = 0, lineEnd = 0;
  int32_t firstNew = 0;
  int32_t lastStamped = 0;

  void Check() {
    if (!in.ok()) throw TCutOff{};
  }
  double Coord() { return in.ReadDouble() / gZoom; }
  double Length() { return in.ReadDouble() / gZoom; }
};

// Stamps the objects this read created since the last call and selects them.
void StampAndSelect(TSymbolReader& r) {
  for (int32_t i = r.lastStamped + 1; i <= gObjectCount; ++i) {
    StampNewObject(i);
    SetSelected(i, 1);
    if (r.firstNew == 0) r.firstNew = i;
  }
  r.lastStamped = gObjectCount;
}

int16_t MapLineStyle(const TSymbolReader& r, int16_t style) {
  const int a = std::abs(style);
  if (a < 12 || a > 32) return style;
  int mapped;
  if (r.rank >= 3) {
    // Style 32 has no file pattern (the table holds 20); it is drawn solid.
    if (a == 32) return static_cast<int16_t>(style < 0 ? -1 : 1);
    mapped = gSymbolImportMap[static_cast<size_t>(a - 11)] + 11;
  } else {
    mapped = a + 59;
  }
  return static_cast<int16_t>(style < 0 ? -mapped : mapped);
}

struct TFill {
  std::string hatch;
  uint8_t outline = 0;
  int32_t colour = 0;
  uint16_t texture = 0;
  uint8_t textureSize = 0;
  uint8_t alphaFromName = 0;
  bool alphaInName = false;
};

TFill ReadFillBlock(TSymbolReader& r) {
  TFill f;
  f.hatch = r.in.ReadShortString();
  f.outline = r.in.ReadU8();
  f.colour = r.in.ReadI32();
  if (r.rank >= 1) {
    f.texture = r.in.ReadU16();
    f.textureSize = r.in.ReadU8();
  }
  r.Check();
  // An older way of storing the transparency: "Alpha" and its digits.
  if (f.hatch.rfind("Alpha", 0) == 0) {
    f.alphaInName = true;
    const std::string digits = f.hatch.substr(5);
    int v = 0;
    bool good = !digits.empty() && digits.size() <= 3;
    for (char c : digits) good = good && std::isdigit(static_cast<unsigned char>(c));
    if (good) v = std::stoi(digits);
    f.alphaFromName = good && v <= 255 ? static_cast<uint8_t>(v) : 0;
    f.hatch.clear();
  }
  return f;
}

void ApplyFill(int32_t i, const TFill& f) {
  SetHatchName(i, f.hatch);
  SetHatchAngle(i, gSymbolHatchAngle);
  SetOutlineFlag(i, f.outline);
  SetFillColour(i, f.colour);
  int16_t texture = 0;
  if (f.texture != 0) {
    const size_t entry = 20u + f.texture;
    const uint16_t index = entry < gSymbolImportMap.size() ? gSymbolImportMap[entry] : kTextureNotTaken;
    texture = index == kTextureNotTaken ? 0 : static_cast<int16_t>(index + 1);
  }
  SetTexture(i, texture, f.textureSize, texture == 0 ? 0 : gSymbolTextureValue);
}

void ApplyPlain(int32_t i) {
  SetHatchName(i, "");
  SetHatchAngle(i, gSymbolHatchAngle);
  SetOutlineFlag(i, 0);
  SetFillColour(i, 0);
  SetTexture(i, 0, 0, 0);
}

uint8_t ReadAlpha(TSymbolReader& r) { return r.rank >= 1 ? r.in.ReadU8() : 0; }

// Reads n points into the first point buffer (refusing counts beyond it).
uint16_t ReadPoints(TSymbolReader& r) {
  const uint16_t n = r.in.ReadU16();
  r.Check();
  if (n > kPointBufferSize || static_cast<size_t>(n) * 16 > r.in.Remaining()) throw TCutOff{};
  for (uint16_t k = 1; k <= n; ++k) {
    gPointX[k] = r.Coord();
    gPointY[k] = r.Coord();
  }
  r.Check();
  return n;
}

// Skips a record made of a u32 size and that many bytes.
void SkipSized(TSymbolReader& r) {
  const uint32_t n = r.in.ReadU32();
  r.Check();
  if (!r.in.Skip(n)) throw TCutOff{};
}

void ReadLineRecord(TSymbolReader& r, uint8_t tag) {
  const double x1 = r.Coord(), y1 = r.Coord(), x2 = r.Coord(), y2 = r.Coord();
  r.Check();
  if (!AddLine(gCurrentColour, x1, y1, x2, y2)) return;
  const int32_t i = gObjectCount;
  if (tag == 'L') SetLineEnds(i, r.lineStart, r.lineEnd);
  if (tag == 'W') SetObjectKind(i, kKindWallLine);
  if (tag == 'O') SetObjectKind(i, kKindWallOutline);
}

void ReadArcRecord(TSymbolReader& r, bool filled) {
  const double cx = r.Coord(), cy = r.Coord(), r1 = r.Length(), r2 = r.Length();
  const float a1 = r.in.ReadFloat(), a2 = r.in.ReadFloat(), rot = r.in.ReadFloat();
  TFill fill;
  if (filled) fill = ReadFillBlock(r);
  uint8_t alpha = ReadAlpha(r);
  r.Check();
  if (!AddArc(gCurrentColour, cx, cy, r1, r2, a1, a2, rot)) return;
  if (filled) ApplyFill(gObjectCount, fill);
  else ApplyPlain(gObjectCount);
  if (fill.alphaInName) alpha = fill.alphaFromName;
  SetTransparency(gObjectCount, alpha);
}

void ReadPolyRecord(TSymbolReader& r, uint8_t tag) {
  const bool filled = tag == 'f' || tag == 'a';
  const bool spline = tag == 'A' || tag == 'a';
  const uint16_t n = ReadPoints(r);
  TFill fill;
  if (filled) fill = ReadFillBlock(r);
  int32_t backgroundColour = 0;
  uint8_t background = 0;
  if (tag == 'f' && r.rank >= 8) {
    backgroundColour = r.in.ReadI32();
    background = r.in.ReadU8();
  }
  uint8_t alpha = ReadAlpha(r);
  uint8_t mode = 0;
  if (spline && r.rank >= 4) mode = r.in.ReadU8();
  r.Check();
  gPointCount = n;
  const int32_t keptColour = gWallBackgroundColour;
  const uint8_t kept = gWallBackground;
  if (tag == 'f' && r.rank >= 8) {
    gWallBackgroundColour = backgroundColour;
    gWallBackground = background;
  }
  const bool made = spline ? AddSpline(gCurrentColour) : AddPolygon(gCurrentColour);
  gWallBackgroundColour = keptColour;
  gWallBackground = kept;
  if (!made) return;
  const int32_t i = gObjectCount;
  if (filled) ApplyFill(i, fill);
  else ApplyPlain(i);
  if (fill.alphaInName) alpha = fill.alphaFromName;
  SetTransparency(i, alpha);
  if (spline) SetSplineMode(i, mode);
}

void ReadBezierRecord(TSymbolReader& r, bool filled) {
  double x[4], y[4];
  for (int k = 0; k < 4; ++k) {
    x[k] = r.Coord();
    y[k] = r.Coord();
  }
  TFill fill;
  if (filled) fill = ReadFillBlock(r);
  uint8_t alpha = ReadAlpha(r);
  r.Check();
  if (!AddBezier(gCurrentColour, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3])) return;
  if (filled) ApplyFill(gObjectCount, fill);
  else ApplyPlain(gObjectCount);
  if (fill.alphaInName) alpha = fill.alphaFromName;
  SetTransparency(gObjectCount, alpha);
}

void ReadTextRecord(TSymbolReader& r) {
  const double x = r.Coord(), y = r.Coord();
  const float height = r.in.ReadFloat(), second = r.in.ReadFloat(), angle = r.in.ReadFloat();
  uint8_t style[6];
  r.in.ReadBytes(style, 6);
  const std::string text = r.in.ReadShortString();
  const std::string font = r.in.ReadShortString();
  r.Check();
  AddText(text, font, x, y, height, second, angle, style[0], style[1], style[2], style[3], style[4],
          style[5], gCurrentColour);
}

void ReadGroupBegin(TSymbolReader& r) {
  const double x1 = r.in.ReadDouble(), y1 = r.in.ReadDouble();
  const double x2 = r.in.ReadDouble(), y2 = r.in.ReadDouble();
  const std::string name = r.in.ReadShortString();
  r.Check();
  gSelectionMinX = x1;
  gSelectionMinY = y1;
  gSelectionMaxX = x2;
  gSelectionMaxY = y2;
  gNewGroupName = name;
  if (AddGroupBegin()) ++gSymbolOpenGroups;
}

void CloseGroup(TSymbolReader& r) {
  --gSymbolOpenGroups;
  AddGroupEnd();
  StampAndSelect(r);
  UpdateGroupExtents(gObjectCount);
}

// Records the symbol reader carries over without creating anything here
// (pictures, dimensions, flow texts, gradients): their bytes are walked
// so that the next record is found.
void SkipDimensionRecord(TSymbolReader& r) {
  r.in.Skip(8 * 8 + 1 + 2 * 8);
  r.in.ReadShortString();
  r.in.Skip(2);
  r.in.ReadShortString();
  r.in.Skip(4 + 1 + 4 + 1 + 4 + 4 + 4);
  if (r.rank >= 5) r.in.Skip(3);
  if (r.rank >= 4) {
    r.in.ReadShortString();
    r.in.ReadShortString();
  }
  if (r.rank >= 7) {
    r.in.Skip(8 + 1);
    r.in.ReadShortString();
    r.in.ReadShortString();
  }
  if (r.rank >= 8) r.in.Skip(8);
  r.Check();
}

void SkipFlowTextRecord(TSymbolReader& r) {
  r.in.Skip(8 + 8 + 4 + 4 + 4 + 1);
  const uint8_t m = r.in.ReadU8();
  r.in.ReadShortString();
  for (int k = 0; k < m; ++k) {
    r.in.ReadShortString();
    r.in.ReadShortString();
  }
  r.Check();
}

void SkipGradientRecord(TSymbolReader& r) {
  const uint16_t n = r.in.ReadU16();
  const uint8_t type = r.in.ReadU8();
  if (type == 7 || type == 57 || type == 107) r.in.Skip(2);
  r.in.Skip(8);
  r.Check();
  if (!r.in.Skip(static_cast<size_t>(n) * 16)) throw TCutOff{};
  ReadAlpha(r);
  r.Check();
}

void SkipRasterRecord(TSymbolReader& r, bool axisParallel) {
  r.in.Skip(axisParallel ? 32 : 48);
  const uint16_t w = r.in.ReadU16(), h = r.in.ReadU16();
  r.Check();
  if (!r.in.Skip(static_cast<size_t>(w) * 3 * h)) throw TCutOff{};
  if (r.rank >= 1) r.in.Skip(1);
  if (r.rank >= 3) r.in.Skip(1);
  r.Check();
}

// Reads one record; false at the end record "Z".
bool ReadRecord(TSymbolReader& r) {
  const uint8_t tag = r.in.ReadU8();
  r.Check();
  switch (tag) {
    case 'Z': return false;
    case 'C': gCurrentColour = r.in.ReadI32(); break;
    case 'P': {
      const uint8_t pen = r.in.ReadU8();
      r.Check();
      // A pen without an entry in the file's pen table keeps the current pen.
      if (pen == 0) gCurrentPen = 0;
      else if (pen <= r.penCount && pen <= 24) gCurrentPen = gSymbolPenMap[pen];
      break;
    }
    case 'S': {
      const int16_t s = r.rank >= 4 ? r.in.ReadI16() : static_cast<int16_t>(r.in.ReadI8());
      r.Check();
      gCurrentLineStyle = MapLineStyle(r, s);
      break;
    }
    case 'q':
      r.lineStart = r.in.ReadU8();
      r.lineEnd = r.in.ReadU8();
      break;
    case 'w': gSymbolHatchAngle = r.in.ReadFloat(); break;
    case 'y': gSymbolTextureValue = r.in.ReadI16(); break;
    case 0xE4: ReadSymbolDimensionMSign(r.in); break;
    case 'l': ReadSymbolDimensionPens(r.in); break;
    case 'd': ReadSymbolFlowTextParameters(r.in); break;
    case 'L': case 'R': case 'W': case 'O': ReadLineRecord(r, tag); break;
    case 'B': ReadArcRecord(r, false); break;
    case 'b': ReadArcRecord(r, true); break;
    case 'F': case 'f': case 'A': case 'a': ReadPolyRecord(r, tag); break;
    case 'K': ReadBezierRecord(r, false); break;
    case 'k': ReadBezierRecord(r, true); break;
    case 'T': ReadTextRecord(r); break;
    case 'G': ReadGroupBegin(r); break;
    case 'Y':
      if (gSymbolOpenGroups > 0) CloseGroup(r);
      break;
    case 'M': SkipDimensionRecord(r); break;
    case 'D': SkipFlowTextRecord(r); break;
    case 'V': SkipGradientRecord(r); break;
    case 'I': SkipRasterRecord(r, true); break;
    case 0xD6: SkipRasterRecord(r, false); break;
    case 0xDC: ReadSymbolRasterMask(r.in); break;
    case 'J': r.in.Skip(32); SkipSized(r); break;
    case 'j': r.in.Skip(48); SkipSized(r); break;
    case 'X': case 'x':
      try {
        ReadEmbeddedTexture(r.in, tag);
      } catch (const std::exception&) {
        throw TCutOff{};
      }
      break;
    default: break;  // separators and unknown bytes
  }
  r.Check();
  return true;
}

}  // namespace

int SymbolHeaderRank(const std::string& header) {
  const THeader* h = FindHeader(header);
  return h ? h->rank : -1;
}

bool SymbolHeaderHasPreview(const std::string& header) {
  const THeader* h = FindHeader(header);
  return h && h->preview;
}

int32_t LoadSymbolBytes(std::span<const uint8_t> bytes, const std::string& extension) {
  const int32_t keptColour = gCurrentColour;
  const int16_t keptStyle = gCurrentLineStyle;
  const uint8_t keptPen = gCurrentPen;
  const int32_t keptBackgroundColour = gWallBackgroundColour;
  const uint8_t keptBackground = gWallBackground;
  const double keptOriginX = gViewOriginX, keptOriginY = gViewOriginY;
  const std::string keptGroupName = gNewGroupName;
  gWallBackgroundColour = 0;
  gWallBackground = 0;
  gSymbolHatchAngle = 0;
  gSymbolTextureValue = 0;
  gSymbolOpenGroups = 0;
  gSymbolAbort = 0;
  ResetSymbolImportState();

  if (gSelectionPresent == 1 || gSingleObjectMode == 1) {
    SelectionChanged();
    Host().rahmenloeschen();
  }
  gFileTransferActive = 1;
  gViewOriginX = 0;
  gViewOriginY = 0;

  TSymbolReader r;
  r.in = platform::BinaryReader(bytes.data(), bytes.size());
  r.lastStamped = gObjectCount;
  size_t headerSize = 0;
  if (extension == ".KRS" || extension == ".DET" || extension == ".TMP" || extension == ".SY1")
    headerSize = 14;
  else if (extension == ".SY2")
    headerSize = 16;

  gSymbolHeader.clear();
  const THeader* header = nullptr;
  if (headerSize > 0 && bytes.size() >= headerSize) {
    const uint8_t n = bytes[0];
    if (n < headerSize) gSymbolHeader.assign(reinterpret_cast<const char*>(bytes.data()) + 1, n);
    header = FindHeader(gSymbolHeader);
  }
  if (header == nullptr) {
    Host().DrawCanvasText(10, 10, kMsgWrongFormat);
  } else {
    BeginUndoStep();
    r.rank = header->rank;
    r.in.Skip(headerSize);
    try {
      if (header->preview) {
        const uint32_t n = r.in.ReadU32();
        r.Check();
        if (!r.in.Skip(static_cast<size_t>(n) + 1)) throw TCutOff{};
      }
      r.penCount = r.in.ReadU8();
      r.Check();
      for (int p = 1; p <= r.penCount; ++p) {
        const double width = r.in.ReadDouble();
        r.Check();
        if (p <= 24) gSymbolPenMap[p] = NearestPenIndex(width);
      }
      if (r.rank >= 3) {
        for (auto& row : gSymbolPatternRows) r.in.ReadBytes(row, 12);
        r.Check();
        MapSymbolLinePatterns();
      }
      gSymbolScale = r.in.ReadDouble();
      r.Check();
      if (gSymbolScale == 0 || !std::isfinite(gSymbolScale)) gSymbolScale = 100;
      while (gSymbolAbort == 0 && !r.in.AtEnd()) {
        const bool more = ReadRecord(r);
        StampAndSelect(r);
        if (!more) break;
      }
    } catch (const TCutOff&) {
      // A cut-off file keeps what was read; its groups are closed below.
    } catch (const std::exception&) {
    }
    StampAndSelect(r);
    while (gSymbolOpenGroups > 0) CloseGroup(r);
  }

  gInsertedSelection = 1;
  gCurrentColour = keptColour;
  gCurrentLineStyle = keptStyle;
  gCurrentPen = keptPen;
  gWallBackgroundColour = keptBackgroundColour;
  gWallBackground = keptBackground;
  gViewOriginX = keptOriginX;
  gViewOriginY = keptOriginY;
  gNewGroupName = keptGroupName;
  gFileTransferActive = 0;
  gCurrentObject = r.firstNew;
  gSelectionPresent = r.firstNew != 0 ? 1 : 0;
  return r.firstNew == 0 ? 0 : gObjectCount - r.firstNew + 1;
}

int32_t LoadSymbolFile() {
  QFile file(QString::fromStdString(gSymbolOpenFileName));
  QByteArray data;
  if (file.open(QIODevice::ReadOnly)) data = file.readAll();
  const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
  return LoadSymbolBytes({p, static_cast<size_t>(data.size())}, UpperExtension(gSymbolOpenFileName));
}

// ---------------------------------------------------------------------------
// Writer

namespace {

struct TSymbolWriter {
  platform::BinaryWriter out;
  double dx = 0, dy = 0;
  int32_t colour = -1;
  uint8_t pen = 127;
  int16_t style = 127;
  uint8_t lineStart = 0, lineEnd = 0;
  float hatchAngle = 0;
  void X(double v) { out.WriteDouble(v - dx); }
  void Y(double v) { out.WriteDouble(v - dy); }
};

// A 64 x 64 white preview picture as a bitmap file.
QByteArray PreviewBitmap() {
  QImage image(64, 64, QImage::Format_RGB888);
  image.fill(Qt::white);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

bool HasFill(int32_t i) {
  std::string hatch;
  GetHatchName(i, hatch);
  int16_t number = 0, rotation = 0;
  uint8_t size = 0;
  GetTexture(i, number, size, rotation);
  return !hatch.empty() || GetOutlineFlag(i) != 0 || number != 0;
}

void WriteFillBlock(TSymbolWriter& w, int32_t i) {
  std::string hatch;
  GetHatchName(i, hatch);
  w.out.WriteShortString(hatch);
  w.out.WriteU8(GetOutlineFlag(i));
  w.out.WriteI32(GetFillColour(i));
  // Textures are not carried into symbol files: the shape keeps its fill.
  w.out.WriteU16(0);
  w.out.WriteU8(0);
}

void WriteHatchAngle(TSymbolWriter& w, int32_t i) {
  std::string hatch;
  GetHatchName(i, hatch);
  float angle = 0;
  GetHatchAngle(i, angle);
  if (!hatch.empty() && angle != w.hatchAngle) {
    w.out.WriteU8('w');
    w.out.WriteFloat(angle);
    w.hatchAngle = angle;
  }
}

void WritePoints(TSymbolWriter& w, int32_t i) {
  uint16_t n = 0;
  PolygonToPointBuffer(i, n);
  w.out.WriteU16(n);
  for (uint16_t k = 1; k <= n; ++k) {
    w.X(gPointX[k]);
    w.Y(gPointY[k]);
  }
}

void WriteObject(TSymbolWriter& w, int32_t i) {
  const TObjectKind kind = GetObjectKind(i);
  const bool shape = kind == kKindArc || kind == kKindPolygon || kind == kKindSpline || kind == kKindBezier;
  int32_t colour = 0;
  GetObjectColour(i, colour);
  const bool coloured = kind != kKindGroupBegin && kind != kKindGroupEnd;
  if (coloured && colour != w.colour) {
    w.out.WriteU8('C');
    w.out.WriteI32(colour);
    w.colour = colour;
  }
  if (coloured && GetPen(i) != w.pen) {
    w.out.WriteU8('P');
    w.out.WriteU8(GetPen(i));
    w.pen = GetPen(i);
  }
  if (coloured && GetLineStyle(i) != w.style) {
    w.out.WriteU8('S');
    w.out.WriteI16(GetLineStyle(i));
    w.style = GetLineStyle(i);
  }
  const bool filled = shape && (kind == kKindPolygon || GetLineStyle(i) < 0) && HasFill(i);
  if (filled) WriteHatchAngle(w, i);
  switch (kind) {
    case kKindLine: case kKindHatchLine: case kKindWallLine: case kKindWallOutline: {
      double x1, y1, x2, y2;
      GetLinePoints(i, x1, y1, x2, y2);
      if (kind == kKindLine && (gObjLineStart != w.lineStart || gObjLineEnd != w.lineEnd)) {
        w.out.WriteU8('q');
        w.out.WriteU8(gObjLineStart);
        w.out.WriteU8(gObjLineEnd);
        w.lineStart = gObjLineStart;
        w.lineEnd = gObjLineEnd;
      }
      const char tag = kind == kKindLine ? 'L' : kind == kKindHatchLine ? 'R' : kind == kKindWallLine ? 'W' : 'O';
      w.out.WriteU8(static_cast<uint8_t>(tag));
      w.X(x1);
      w.Y(y1);
      w.X(x2);
      w.Y(y2);
      break;
    }
    case kKindArc: {
      double cx, cy, r1, r2;
      float a1, a2, rot;
      GetArcData(i, cx, cy, r1, r2, a1, a2, rot);
      w.out.WriteU8(filled ? 'b' : 'B');
      w.X(cx);
      w.Y(cy);
      w.out.WriteDouble(r1);
      w.out.WriteDouble(r2);
      w.out.WriteFloat(a1);
      w.out.WriteFloat(a2);
      w.out.WriteFloat(rot);
      if (filled) WriteFillBlock(w, i);
      w.out.WriteU8(GetTransparency(i));
      break;
    }
    case kKindPolygon: case kKindSpline: {
      const bool spline = kind == kKindSpline;
      w.out.WriteU8(static_cast<uint8_t>(spline ? (filled ? 'a' : 'A') : (filled ? 'f' : 'F')));
      WritePoints(w, i);
      if (filled) WriteFillBlock(w, i);
      if (filled && !spline) {
        // Hatch background: none is carried over.
        w.out.WriteI32(0);
        w.out.WriteU8(0);
      }
      w.out.WriteU8(GetTransparency(i));
      if (spline) {
        uint8_t mode = 0;
        GetSplineMode(i, mode);
        w.out.WriteU8(mode);
      }
      break;
    }
    case kKindBezier: {
      double x[4], y[4];
      GetBezierPoints(i, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]);
      w.out.WriteU8(filled ? 'k' : 'K');
      for (int k = 0; k < 4; ++k) {
        w.X(x[k]);
        w.Y(y[k]);
      }
      if (filled) WriteFillBlock(w, i);
      w.out.WriteU8(GetTransparency(i));
      break;
    }
    case kKindGroupBegin: {
      double x1, y1, x2, y2;
      GetGroupExtents(i, x1, y1, x2, y2);
      w.out.WriteU8('G');
      w.X(x1);
      w.Y(y1);
      w.X(x2);
      w.Y(y2);
      w.out.WriteShortString(GetGroupName(i));
      break;
    }
    case kKindGroupEnd: w.out.WriteU8('Y'); break;
    default: break;  // kinds the symbol format does not carry
  }
}

}  // namespace

std::vector<uint8_t> BuildSymbolBytes() {
  TSymbolWriter w;
  w.out.WriteShortString(kSymbolHeaderCurrent);
  ComputeSelectionExtentsQuiet();
  if (gSelectionMaxX - gSelectionMinX == 0 && gSelectionMaxY - gSelectionMinY == 0) {
    gSelectionMaxX += 1;
    gSelectionMaxY += 1;
  }
  w.dx = gSelectionMinX;
  w.dy = gSelectionMinY;

  const QByteArray preview = PreviewBitmap();
  w.out.WriteU32(static_cast<uint32_t>(preview.size()));
  w.out.WriteBytes(preview.constData(), static_cast<size_t>(preview.size()));
  uint8_t flags = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && gSelected[i] == 1 &&
        (GetObjectKind(i) == kKindRaster || GetObjectKind(i) == kKindFill))
      flags |= 1;
  w.out.WriteU8(flags);
  w.out.WriteU8(24);
  for (int p = 1; p <= 24; ++p) w.out.WriteDouble(gPenWidths[p] / 10000.0);
  for (const auto& row : gSimpleLinePatternDashes) w.out.WriteBytes(row, 12);
  const double layerScale = gLayerScale[std::clamp<int>(gCurrentLayer, 1, 64)];
  w.out.WriteDouble(layerScale != 0 ? layerScale : gDrawingScale);

  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && gSelected[i] == 1) WriteObject(w, i);
  w.out.WriteU8('Z');
  return w.out.Take();
}

bool SaveSymbolFile() {
  gFileTransferActive = 1;
  gSavingSymbol = 1;
  std::string name = gSymbolSaveFileName;
  const auto slash = name.find_last_of('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (gClipboardCopyActive == 0) {
    const std::string keptName = gNewGroupName;
    gNewGroupName = name;
    CopySelectionForUndo();
    GroupSelection();
    gNewGroupName = keptName;
    if (gObjectCount > 0) UpdateGroupExtents(gObjectCount);
  }
  const std::vector<uint8_t> bytes = BuildSymbolBytes();
  QSaveFile file(QString::fromStdString(gSymbolSaveFileName));
  bool ok = file.open(QIODevice::WriteOnly);
  ok = ok && file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
                 static_cast<qint64>(bytes.size());
  ok = ok && file.commit();
  gSavingSymbol = 0;
  gFileTransferActive = 0;
  return ok;
}
