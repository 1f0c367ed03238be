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
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "files/penmatch.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/objectstore_insert.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "kernel/undo.h"
#include "platform/binstream.h"
#include "platform/canvas.h"
#include "platform/counts.h"
#include "platform/messages.h"
#include "platform/safefile.h"
#include "render/renderer.h"
#include "state/attributes.h"
#include "state/drawing.h"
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
  // When the read began by deselecting everything: the first entry it may
  // append. Selection flags then lie only on its own entries (0: unknown).
  int32_t ownFrom = 0;
  // Picture records whose object could not be made from their data.
  int32_t damagedRecords = 0;
  // Bytes where a record should begin that begin none.
  bool skippedBytes = false;
  // Masks read whole whose bitmaps could not be read.
  int32_t lostMasks = 0;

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
  // The texture value of the last "y" record holds also without a texture.
  SetTexture(i, texture, f.textureSize, gSymbolTextureValue);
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
  if (r.ownFrom > 0)
    UpdateGroupExtents(gObjectCount, r.ownFrom, gObjectCount);
  else
    UpdateGroupExtents(gObjectCount);
}

// The pixel block of a raster record: w x 3 x h bytes taken as one run from
// the memory of a bottom-up 24-bit bitmap whose rows are padded to 4 bytes.
// Where w x 3 is no multiple of 4 the run holds the padding bytes and ends
// before the last rows are complete; files exchanged between programs rely
// on exactly this layout, so the reader and the writer both keep it.
size_t PaddedRowBytes(size_t w) { return (w * 3 + 3) & ~size_t{3}; }

QImage PixelBlockToImage(std::span<const uint8_t> block, int w, int h) {
  std::vector<uint8_t> dib(PaddedRowBytes(static_cast<size_t>(w)) * static_cast<size_t>(h), 0);
  std::memcpy(dib.data(), block.data(), std::min(block.size(), dib.size()));
  QImage image(w, h, QImage::Format_RGB888);
  const size_t stride = PaddedRowBytes(static_cast<size_t>(w));
  for (int row = 0; row < h; ++row) {
    const uint8_t* src = dib.data() + static_cast<size_t>(h - 1 - row) * stride;
    uint8_t* dst = image.scanLine(row);
    for (int x = 0; x < w; ++x) {
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
  return image;
}

std::vector<uint8_t> ImageToPixelBlock(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB888);
  const int w = image.width(), h = image.height();
  const size_t stride = PaddedRowBytes(static_cast<size_t>(w));
  std::vector<uint8_t> dib(stride * static_cast<size_t>(h), 0);
  for (int row = 0; row < h; ++row) {
    const uint8_t* src = image.constScanLine(row);
    uint8_t* dst = dib.data() + static_cast<size_t>(h - 1 - row) * stride;
    for (int x = 0; x < w; ++x) {
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
  dib.resize(static_cast<size_t>(w) * 3 * static_cast<size_t>(h));
  return dib;
}

// The longest pixel row the reader takes: a little under 64 KiB for records
// parallel to the axes, a little over 32 KiB for turned ones.
constexpr size_t kAxisRowLimit = 65000;
constexpr size_t kTurnedRowLimit = 33000;

// The corners P1, P2, P3 of a picture record: two opposite corners of a
// record parallel to the axes, three of a turned one.
void ReadPlacementCorners(TSymbolReader& r, bool axisParallel, double (&x)[3], double (&y)[3]) {
  if (axisParallel) {
    const double x1 = r.Coord(), y1 = r.Coord(), x2 = r.Coord(), y2 = r.Coord();
    x[0] = x1, y[0] = y1, x[1] = x2, y[1] = y1, x[2] = x1, y[2] = y2;
  } else {
    for (int k = 0; k < 3; ++k) {
      x[k] = r.Coord();
      y[k] = r.Coord();
    }
  }
}

void ReadRasterRecord(TSymbolReader& r, bool axisParallel) {
  double x[3], y[3];
  ReadPlacementCorners(r, axisParallel, x, y);
  const uint16_t w = r.in.ReadU16(), h = r.in.ReadU16();
  r.Check();
  const size_t row = size_t{w} * 3;
  const std::span<const uint8_t> block = r.in.ReadBytes(row * h);
  const uint8_t transparency = r.rank >= 1 ? r.in.ReadU8() : 0;
  const uint8_t fill = r.rank >= 3 ? r.in.ReadU8() : 0;
  r.Check();
  // A picture that cannot be made (its rows longer than the reader takes) is
  // left out with its record; reading goes on with the next record.
  if (row > (axisParallel ? kAxisRowLimit : kTurnedRowLimit)) {
    ++r.damagedRecords;
    return;
  }
  try {
    if (w == 0 || h == 0) return;
    const QImage image = PixelBlockToImage(block, w, h);
    if (image.isNull()) {
      ++r.damagedRecords;
      return;
    }
    gNextRasterIsFill = fill == 1 ? 1 : 0;
    if (AddRasterImage(image, transparency, x[0], y[0], x[1], y[1], x[2], y[2]))
      gLastSymbolRaster = gObjectCount;
    gNextRasterIsFill = 0;
  } catch (const std::exception&) {
    gNextRasterIsFill = 0;
    ++r.damagedRecords;
  }
}

void ReadMetafileRecord(TSymbolReader& r, bool axisParallel) {
  double x[3], y[3];
  ReadPlacementCorners(r, axisParallel, x, y);
  const uint32_t size = r.in.ReadU32();
  r.Check();
  const std::span<const uint8_t> bytes = r.in.ReadBytes(size);
  r.Check();
  try {
    if (!bytes.empty())
      AddMetafile(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), x[0], y[0], x[1],
                  y[1], x[2], y[2]);
  } catch (const std::exception&) {
    ++r.damagedRecords;
  }
}

void ReadGradientRecord(TSymbolReader& r) {
  const uint16_t n = r.in.ReadU16();
  const uint8_t type = r.in.ReadU8();
  const bool withPath = type == 7 || type == 57 || type == 107;
  const uint16_t second = withPath ? r.in.ReadU16() : 0;
  const int32_t colour1 = r.in.ReadI32();
  const int32_t colour2 = r.in.ReadI32();
  r.Check();
  if (static_cast<size_t>(n) * 16 > r.in.Remaining()) throw TCutOff{};
  const bool fits = n > 0 && n <= kObjectPointLimit && second <= n;
  for (uint16_t k = 1; k <= n; ++k) {
    const double px = r.Coord(), py = r.Coord();
    if (fits) {
      gPointX[k] = px;
      gPointY[k] = py;
    }
  }
  const uint8_t alpha = ReadAlpha(r);
  r.Check();
  // A gradient that does not fit is left out; reading goes on behind it.
  if (!fits) return;
  gPointCount = withPath ? second : n;
  gGradientPathCount = withPath ? n : 0;
  if (!AddGradient(type, colour1, colour2, 0, 0)) return;
  SetTransparency(gObjectCount, alpha);
}

// The dimension style fields that a symbol's dimensions set while it is read
// and that are put back afterwards.
struct TKeptDimensionStyle {
  TDimensionStyle s = CurrentDimensionSettings;
  void Restore() const {
    TDimensionStyle& d = CurrentDimensionSettings;
    d.Terminator = s.Terminator;
    d.TextPosition = s.TextPosition;
    d.FontName = s.FontName;
    d.TextHeight = s.TextHeight;
    d.Decimals = s.Decimals;
    d.TerminatorSize = s.TerminatorSize;
    d.TerminatorPen = s.TerminatorPen;
    d.DimLineOverhang = s.DimLineOverhang;
    d.ExtLineOverhang = s.ExtLineOverhang;
    d.ExtLineLength = s.ExtLineLength;
    d.NoTrailingZeros = s.NoTrailingZeros;
    d.NoDimLine = s.NoDimLine;
    d.LevelMarkStyle = s.LevelMarkStyle;
  }
};

void ReadDimensionRecord(TSymbolReader& r) {
  double x[4], y[4];
  for (int k = 0; k < 4; ++k) {
    x[k] = r.in.ReadDouble();
    y[k] = r.in.ReadDouble();
  }
  const uint8_t kind = r.in.ReadU8();
  const double tx = r.in.ReadDouble(), ty = r.in.ReadDouble();
  const std::string valueText = r.in.ReadShortString();
  TDimensionStyle d = CurrentDimensionSettings;
  d.Terminator = r.in.ReadU8();
  d.TextPosition = r.in.ReadU8();
  d.FontName = r.in.ReadShortString();
  if (d.FontName.empty()) d.FontName = "Arial";
  d.TextHeight = r.in.ReadFloat();
  d.Decimals = r.in.ReadU8();
  d.TerminatorSize = r.in.ReadFloat();
  d.TerminatorPen = r.in.ReadU8();
  d.DimLineOverhang = r.in.ReadFloat();
  d.ExtLineOverhang = r.in.ReadFloat();
  d.ExtLineLength = r.in.ReadFloat();
  if (r.rank >= 5) {
    d.NoTrailingZeros = r.in.ReadU8();
    d.NoDimLine = r.in.ReadU8();
    d.LevelMarkStyle = r.in.ReadU8();
  }
  std::string before, after;
  if (r.rank >= 4) {
    before = r.in.ReadShortString();
    after = r.in.ReadShortString();
  }
  d.LevelReference = 0;
  d.TextFlags = 0;
  if (r.rank >= 7) {
    d.LevelReference = r.in.ReadDouble();
    d.TextFlags = r.in.ReadU8();
    d.UpperTolerance = r.in.ReadShortString();
    d.LowerTolerance = r.in.ReadShortString();
  }
  d.LevelSymbolSize = r.rank >= 8 ? r.in.ReadDouble() : 0.0;
  r.Check();

  const double keptSymbolSize = CurrentDimensionSettings.LevelSymbolSize;
  const std::string keptValueText = gDimValueText;
  const uint8_t keptOpening = gDimOpeningHeightPending;
  CurrentDimensionSettings = d;
  gDimValueText = valueText;
  gDimPendingOffset = 0.0;
  gDimOpeningHeightPending = d.LevelMarkStyle == 1 && kind == 2 ? 1 : 0;
  // Point 4 of an angle dimension is no position: it is passed as it stands.
  const double z = gZoom;
  bool made = false;
  try {
    made = AddDimension(kind, gCurrentColour, x[0] / z, y[0] / z, x[1] / z, y[1] / z, x[2] / z, y[2] / z,
                        x[3] / z, y[3] / z, tx / z, ty / z);
  } catch (...) {
    made = false;
  }
  gDimOpeningHeightPending = keptOpening;
  gDimValueText = keptValueText;
  CurrentDimensionSettings.LevelSymbolSize = keptSymbolSize;
  if (made) SetDimensionTexts(gObjectCount, before, after, true, true);
}

void ReadFlowTextRecord(TSymbolReader& r) {
  const double x = r.Coord(), y = r.Coord();
  const float fontHeight = r.in.ReadFloat(), width = r.in.ReadFloat(), angle = r.in.ReadFloat();
  const uint8_t alignment = r.in.ReadU8();
  const uint8_t m = r.in.ReadU8();
  const std::string font = r.in.ReadShortString();
  r.Check();
  std::vector<std::string> lines(static_cast<size_t>(m) + 1), styles(static_cast<size_t>(m) + 1);
  for (int k = 1; k <= m; ++k) {
    lines[static_cast<size_t>(k)] = r.in.ReadShortString();
    styles[static_cast<size_t>(k)] = r.in.ReadShortString();
    r.Check();
  }
  // The program's line lists are the text tool's: they are lent for the
  // creation and put back.
  std::vector<std::string> keptLines(std::begin(gFlowTextLines), std::end(gFlowTextLines));
  std::vector<std::string> keptStyles(std::begin(gFlowTextStyles), std::end(gFlowTextStyles));
  const uint8_t keptCount = gFlowTextLineCount;
  for (int k = 1; k <= m; ++k) {
    gFlowTextLines[k] = lines[static_cast<size_t>(k)];
    gFlowTextStyles[k] = styles[static_cast<size_t>(k)];
  }
  try {
    AddFlowText(font, m, x, y, width, fontHeight, angle, alignment, gCurrentColour, gSymbolFlowTextColour2,
                gSymbolFlowTextFormat[0], gSymbolFlowTextFormat[1], gSymbolFlowTextFormat[2],
                gSymbolFlowTextSpacing);
  } catch (...) {
  }
  std::copy(keptLines.begin(), keptLines.end(), std::begin(gFlowTextLines));
  std::copy(keptStyles.begin(), keptStyles.end(), std::begin(gFlowTextStyles));
  gFlowTextLineCount = keptCount;
}

// Whether the pen table, the line patterns (from rank 3 on) and the scale
// could begin at `at` behind the preview's content-flags byte: a flags byte
// of 0 or 1, at least one pen, widths of 0 to 100 mm of which one is not 0,
// and a scale of 0 (read as 100) or above. Such bytes hardly occur by chance
// in a picture of white and a few lines.
bool SymbolHeadFits(std::span<const uint8_t> bytes, size_t at, int rank) {
  if (at + 2 > bytes.size() || bytes[at] > 1 || bytes[at + 1] == 0) return false;
  platform::BinaryReader in(bytes.data(), bytes.size());
  in.Seek(at + 2);
  bool drawn = false;
  for (int p = 0; p < bytes[at + 1]; ++p) {
    const double width = in.ReadDouble();
    if (!in.ok() || !(width >= 0 && width <= 100)) return false;
    drawn = drawn || width > 0;
  }
  if (rank >= 3) in.Skip(20 * 12);
  const double scale = in.ReadDouble();
  return drawn && in.ok() && scale >= 0 && scale < 1e7;
}

// Where the pen table begins when the preview's stated length does not lead
// to it: behind the picture by the length its bitmap header gives (the
// stated length damaged), else the flags byte nearest to the stated place,
// a few kilobytes at most away, that a pen table follows (a block of the
// picture lost or doubled). 0 when there is none.
size_t FindSymbolHead(std::span<const uint8_t> bytes, size_t previewStart, size_t stated, int rank) {
  if (previewStart + 6 <= bytes.size() && bytes[previewStart] == 'B' && bytes[previewStart + 1] == 'M') {
    platform::BinaryReader in(bytes.data(), bytes.size());
    in.Seek(previewStart + 2);
    const size_t own = previewStart + in.ReadU32();
    if (SymbolHeadFits(bytes, own, rank)) return own;
  }
  constexpr size_t kReach = 8192;
  stated = std::clamp(stated, previewStart, bytes.size());
  const size_t back = std::min(stated - previewStart, kReach), ahead = std::min(bytes.size() - stated, kReach);
  for (size_t d = 0; d <= std::max(back, ahead); ++d) {
    if (d <= back && SymbolHeadFits(bytes, stated - d, rank)) return stated - d;
    if (d > 0 && d < ahead && SymbolHeadFits(bytes, stated + d, rank)) return stated + d;
  }
  return 0;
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
    case 'M': ReadDimensionRecord(r); break;
    case 'D': ReadFlowTextRecord(r); break;
    case 'V': ReadGradientRecord(r); break;
    case 'I': ReadRasterRecord(r, true); break;
    case 0xD6: ReadRasterRecord(r, false); break;
    case 0xDC:
      if (!ReadSymbolRasterMask(r.in)) ++r.lostMasks;
      break;
    case 'J': ReadMetafileRecord(r, true); break;
    case 'j': ReadMetafileRecord(r, false); break;
    case 'X': case 'x':
      try {
        ReadEmbeddedTexture(r.in, tag);
      } catch (const std::exception&) {
        throw TCutOff{};
      }
      break;
    case '{': case '|': case '}': break;  // the separators some records end with
    default:
      // No record begins with this byte: the reading lost its way. It goes
      // on byte by byte, as ever, but the symbol is not whole.
      r.skippedBytes = true;
      break;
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
  const TKeptDimensionStyle keptDimensionStyle;
  gWallBackgroundColour = 0;
  gWallBackground = 0;
  gSymbolHatchAngle = 0;
  gSymbolTextureValue = 0;
  gSymbolOpenGroups = 0;
  gSymbolAbort = 0;
  ResetSymbolImportState();

  const bool deselected = gSelectionPresent == 1 || gSingleObjectMode == 1;
  if (deselected) {
    SelectionChanged();
    Host().rahmenloeschen();
  }
  gFileTransferActive = 1;
  gViewOriginX = 0;
  gViewOriginY = 0;

  TSymbolReader r;
  r.in = platform::BinaryReader(bytes.data(), bytes.size());
  size_t headerSize = 0;
  if (extension == ".KRS" || extension == ".DET" || extension == ".TMP" || extension == ".SY1")
    headerSize = 14;
  else if (extension == ".SY2")
    headerSize = 16;

  gSymbolHeader.clear();
  gSymbolDamage = {};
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
    // The new step drops the versions of steps undone before it, which moves
    // the entries behind them: the symbol's objects follow the entries as
    // they stand now.
    r.lastStamped = gObjectCount;
    if (deselected) r.ownFrom = gObjectCount + 1;
    r.rank = header->rank;
    r.in.Skip(headerSize);
    try {
      if (header->preview) {
        const uint32_t n = r.in.ReadU32();
        r.Check();
        // The picture is skipped by its length; where that does not lead to
        // the pen table, the pen table is searched, so that a damaged
        // picture does not cost the symbol.
        const size_t previewStart = r.in.Position();
        const size_t stated = previewStart + n;
        if (!SymbolHeadFits(bytes, stated, r.rank)) {
          // Nothing found: read on from the stated place, as the reader did.
          const size_t found = FindSymbolHead(bytes, previewStart, stated, r.rank);
          r.skippedBytes = found != 0;
          if (!r.in.Seek(found != 0 ? found : stated)) throw TCutOff{};
        } else {
          r.in.Seek(stated);
        }
        if (!r.in.Skip(1)) throw TCutOff{};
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
      // The file is whole when its end record is its last byte: a file cut
      // off, or one whose damage derailed the reading, ends elsewhere.
      bool ended = false;
      while (gSymbolAbort == 0 && !r.in.AtEnd()) {
        const bool more = ReadRecord(r);
        StampAndSelect(r);
        if (!more) {
          ended = r.in.AtEnd();
          break;
        }
      }
      gSymbolDamage.cut = !ended && gSymbolAbort == 0;
    } catch (const TCutOff&) {
      // A cut-off file keeps what was read; its groups are closed below.
      gSymbolDamage.cut = true;
    } catch (const std::exception&) {
      gSymbolDamage.cut = true;
    }
    gSymbolDamage.records = r.damagedRecords;
    gSymbolDamage.skipped = r.skippedBytes;
    gSymbolDamage.masks = r.lostMasks;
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
  keptDimensionStyle.Restore();
  gFileTransferActive = 0;
  gCurrentObject = r.firstNew;
  gSelectionPresent = r.firstNew != 0 ? 1 : 0;
  return r.firstNew == 0 ? 0 : gObjectCount - r.firstNew + 1;
}

std::string SymbolDamageMessage(const std::string& file, int32_t read) {
  std::string text = "Die Symboldatei \"" + file + "\" ist beschädigt: ";
  if (gSymbolDamage.records > 0) text += platform::UnreadCount(gSymbolDamage.records, "Objekt", "Objekte") + ". ";
  if (gSymbolDamage.masks > 0)
    text += platform::UnreadCount(gSymbolDamage.masks, "Transparenzmaske", "Transparenzmasken") + ". ";
  if (gSymbolDamage.skipped) text += "Unlesbare Stellen wurden übersprungen. ";
  if (gSymbolDamage.cut) text += "Die Datei endet vorzeitig oder ist ab einer Stelle unlesbar. ";
  return text + platform::ReadCount(read, "Objekt", "Objekte") +
         (gSymbolDamage.cut ? ", alle weiteren fehlen." : ".");
}

int32_t LoadSymbolFile() {
  QFile file(QString::fromStdString(gSymbolOpenFileName));
  QByteArray data;
  if (file.open(QIODevice::ReadOnly)) data = file.readAll();
  const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
  const int32_t read = LoadSymbolBytes({p, static_cast<size_t>(data.size())}, UpperExtension(gSymbolOpenFileName));
  // What was read stays; the user learns that the symbol is not whole.
  if (gSymbolDamage.Any())
    platform::ShowMessage(platform::MsgType::Warning, SymbolDamageMessage(gSymbolOpenFileName, read));
  return read;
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
  int16_t textureValue = 0;
  // The drawing's texture numbers in the order their pictures were written;
  // a shape refers to its texture by the position in this list (1-based).
  std::vector<int16_t> textures;
  void X(double v) { out.WriteDouble(v - dx); }
  void Y(double v) { out.WriteDouble(v - dy); }
};

// The 64 x 64 preview as a 24-bit bitmap file: the drawing around the
// selection's extents, the longer side 56 pixels, drawn through the
// renderer's origin and scale (the objects are only read). The renderer
// takes its origin in whole units; the part below a unit is made up by
// drawing a little more and cutting the picture out of it.
QByteArray PreviewBitmap(double minX, double minY, double maxX, double maxY) {
  QImage image(64, 64, QImage::Format_RGB888);
  image.fill(Qt::white);
  const double size = std::max(maxX - minX, maxY - minY);
  if (size > 0 && std::isfinite(size) && gObjectCount > 0) {
    const double u = size / 56.0;
    const double fx = minX - 2 * size / 128, fy = minY - 2 * size / 128;
    const double x0 = std::floor(fx), y0 = std::floor(fy);
    const double ox = (fx - x0) / u, oy = (fy - y0) / u;
    if (ox < 4096 && oy < 4096 && std::fabs(x0) < 2e9 && std::fabs(y0) < 2e9) {
      const int w = 64 + static_cast<int>(std::ceil(ox)), h = 64 + static_cast<int>(std::ceil(oy));
      QImage big(w, h, QImage::Format_RGB32);
      big.fill(Qt::white);
      try {
        platform::Canvas canvas(big);
        DrawObjects(canvas, 0, gObjectCount, static_cast<int32_t>(x0), static_cast<int32_t>(y0), w - 2, h - 2,
                    0, 0, w, h, u, gDrawingScale);
      } catch (...) {
      }
      image = big.copy(static_cast<int>(std::lround(ox)), static_cast<int>(std::lround(oy)), 64, 64)
                  .convertToFormat(QImage::Format_RGB888);
    }
  }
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

// The position of the shape's texture among the pictures written, 0 when
// it has none (or its picture is not in the drawing's list).
uint16_t WrittenTexture(const TSymbolWriter& w, int32_t i) {
  int16_t number = 0, value = 0;
  uint8_t size = 0;
  GetTexture(i, number, size, value);
  for (size_t k = 0; k < w.textures.size(); ++k)
    if (w.textures[k] == number) return static_cast<uint16_t>(k + 1);
  return 0;
}

// Before a filled shape: its texture value when that differs from the last
// one, then the picture of its texture when it is used for the first time.
void WriteTextureRecords(TSymbolWriter& w, int32_t i) {
  int16_t number = 0, value = 0;
  uint8_t size = 0;
  GetTexture(i, number, size, value);
  if (value != w.textureValue) {
    w.out.WriteU8('y');
    w.out.WriteI16(value);
    w.out.WriteBytes("{|}", 3);
    w.textureValue = value;
  }
  if (number < 1 || static_cast<size_t>(number) > bildtexturnamen.size() ||
      static_cast<size_t>(number) > gTexturePictures.size())
    return;
  if (WrittenTexture(w, i) == 0) {
    std::string name = bildtexturnamen[static_cast<size_t>(number) - 1];
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    std::string upper = name;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool jpeg = upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".JPG") == 0;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!gTexturePictures[static_cast<size_t>(number) - 1].save(&buffer, jpeg ? "JPG" : "PNG")) return;
    w.out.WriteU8(jpeg ? 'x' : 'X');
    w.out.WriteShortString(name);
    w.out.WriteU32(static_cast<uint32_t>(bytes.size()));
    w.out.WriteBytes(bytes.constData(), static_cast<size_t>(bytes.size()));
    w.textures.push_back(number);
  }
}

void WriteFillBlock(TSymbolWriter& w, int32_t i) {
  std::string hatch;
  GetHatchName(i, hatch);
  w.out.WriteShortString(hatch);
  w.out.WriteU8(GetOutlineFlag(i));
  w.out.WriteI32(GetFillColour(i));
  int16_t number = 0, value = 0;
  uint8_t size = 0;
  GetTexture(i, number, size, value);
  const uint16_t written = WrittenTexture(w, i);
  w.out.WriteU16(written);
  w.out.WriteU8(written != 0 ? size : 0);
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

void WriteText(TSymbolWriter& w, int32_t i) {
  const Ttextdaten* t = RecordOfKind(gTextPool, i, kKindText);
  if (!t) return;
  w.out.WriteU8('T');
  w.X(t->X);
  w.Y(t->Y);
  w.out.WriteFloat(t->Height);
  w.out.WriteFloat(t->SecondSize);
  w.out.WriteFloat(t->Angle);
  for (uint8_t b : {t->Bold, t->Italic, t->Underline, t->Style4, t->Style5, t->Style6}) w.out.WriteU8(b);
  w.out.WriteShortString(t->Text);
  w.out.WriteShortString(t->FontName);
}

void WriteSeparatorBytes(TSymbolWriter& w) { w.out.WriteBytes("{|}", 3); }

void WriteFlowText(TSymbolWriter& w, int32_t i) {
  const Tfliestextdaten* f = RecordOfKind(gFlowTextPool, i, kKindFlowText);
  if (!f) return;
  w.out.WriteU8('d');
  w.out.WriteI32(f->SecondColour);
  w.out.WriteU8(f->Gradient);
  w.out.WriteU8(f->Direction3D);
  w.out.WriteU8(f->Depth3D);
  w.out.WriteU8(f->LineSpacing);
  WriteSeparatorBytes(w);
  w.out.WriteU8('D');
  w.X(f->X);
  w.Y(f->Y);
  w.out.WriteFloat(f->FontHeight);
  w.out.WriteFloat(f->BoxWidth);
  w.out.WriteFloat(f->Angle);
  w.out.WriteU8(f->Alignment);
  const uint8_t m = f->LineCount;
  w.out.WriteU8(m);
  w.out.WriteShortString(f->FontName);
  f->Lines.Visit(m, [&](std::string_view line, std::string_view style) {
    w.out.WriteShortString(line);
    w.out.WriteShortString(style);
  });
}

void WriteDimension(TSymbolWriter& w, int32_t i) {
  const tmessdaten* d = RecordOfKind(gDimensionPool, i, kKindDimension);
  if (!d) return;
  w.out.WriteU8(0xE4);
  w.out.WriteU8(d->Style.PrefixM);
  w.out.WriteU8('l');
  w.out.WriteU8(d->Style.DimLinePen);
  w.out.WriteU8(d->Style.ExtLinePen);
  w.out.WriteU8('M');
  w.X(d->X1);
  w.Y(d->Y1);
  w.X(d->X2);
  w.Y(d->Y2);
  w.X(d->X3);
  w.Y(d->Y3);
  // Point 4 of an angle dimension is no position and stays as it is.
  if (d->DimKind == 10) {
    w.out.WriteDouble(d->X4);
    w.out.WriteDouble(d->Y4);
  } else {
    w.X(d->X4);
    w.Y(d->Y4);
  }
  w.out.WriteU8(d->DimKind);
  if (d->TextX == 0 && d->TextY == 0) {
    w.out.WriteDouble(0);
    w.out.WriteDouble(0);
  } else {
    w.X(d->TextX);
    w.Y(d->TextY);
  }
  w.out.WriteShortString(d->ValueText);
  w.out.WriteU8(d->Style.Terminator);
  w.out.WriteU8(d->Style.TextPosition);
  w.out.WriteShortString(d->Style.FontName);
  w.out.WriteFloat(d->Style.TextHeight);
  w.out.WriteU8(d->Style.Decimals);
  w.out.WriteFloat(d->Style.TerminatorSize);
  w.out.WriteU8(d->Style.TerminatorPen);
  w.out.WriteFloat(d->Style.DimLineOverhang);
  w.out.WriteFloat(d->Style.ExtLineOverhang);
  w.out.WriteFloat(d->Style.ExtLineLength);
  w.out.WriteU8(d->Style.NoTrailingZeros);
  w.out.WriteU8(d->Style.NoDimLine);
  w.out.WriteU8(d->Style.LevelMarkStyle);
  w.out.WriteShortString(d->Style.TextBefore);
  w.out.WriteShortString(d->Style.TextAfter);
  w.out.WriteDouble(d->Style.LevelReference);
  w.out.WriteU8(d->Style.TextFlags);
  w.out.WriteShortString(d->Style.UpperTolerance);
  w.out.WriteShortString(d->Style.LowerTolerance);
  w.out.WriteDouble(d->Style.LevelSymbolSize);
}

void WriteGradient(TSymbolWriter& w, int32_t i) {
  const Tpolygondaten* g = RecordOfKind(gPolygonPool, i, kKindGradient);
  if (!g) return;
  const uint16_t n = g->PointCount;
  const bool withPath = g->GradientType == 7 || g->GradientType == 57 || g->GradientType == 107;
  w.out.WriteU8('V');
  w.out.WriteU16(n);
  w.out.WriteU8(g->GradientType);
  if (withPath) w.out.WriteU16(g->OutlineCount);
  w.out.WriteI32(g->Colour);
  w.out.WriteI32(g->SecondColour);
  for (size_t k = 0; k < n; ++k) {
    w.X(k < g->X.size() ? g->X[k] : 0.0);
    w.Y(k < g->Y.size() ? g->Y[k] : 0.0);
  }
  w.out.WriteU8(g->Fill.Alpha);
}

// "I"/"J" when the picture's box is parallel to the axes (corners compared
// rounded to whole units), else "Ö"/"j" with all three corners.
bool AxisParallel(double p1x, double p1y, double p2y, double p3x) {
  return std::lround(p1y) == std::lround(p2y) && std::lround(p1x) == std::lround(p3x);
}

void WriteCorners(TSymbolWriter& w, bool axisParallel, double p1x, double p1y, double p2x, double p2y,
                  double p3x, double p3y) {
  w.X(p1x);
  w.Y(p1y);
  if (axisParallel) {
    w.X(p2x);
    w.Y(p3y);
  } else {
    w.X(p2x);
    w.Y(p2y);
    w.X(p3x);
    w.Y(p3y);
  }
}

void WriteRaster(TSymbolWriter& w, int32_t i, bool fill) {
  double p1x = 0, p1y = 0, p2x = 0, p2y = 0, p3x = 0, p3y = 0;
  uint8_t transparency = 0;
  QImage picture;
  try {
    GetRasterImage(i, p1x, p1y, p2x, p2y, p3x, p3y, transparency, picture);
  } catch (const std::exception&) {
    return;  // a picture that does not decode is left out
  }
  if (picture.isNull() || picture.width() > 0xFFFF || picture.height() > 0xFFFF) return;
  const bool axis = AxisParallel(p1x, p1y, p2y, p3x);
  w.out.WriteU8(axis ? 'I' : 0xD6);
  WriteCorners(w, axis, p1x, p1y, p2x, p2y, p3x, p3y);
  w.out.WriteU16(static_cast<uint16_t>(picture.width()));
  w.out.WriteU16(static_cast<uint16_t>(picture.height()));
  const std::vector<uint8_t> block = ImageToPixelBlock(picture);
  w.out.WriteBytes(block.data(), block.size());
  w.out.WriteU8(transparency);
  w.out.WriteU8(fill ? 1 : 0);
  uint8_t maskFlag = 0;
  std::string mask;
  GetRasterMaskStream(i, maskFlag, mask);
  if (!mask.empty()) {
    WriteSeparatorBytes(w);
    w.out.WriteU8(0xDC);
    w.out.WriteU32(static_cast<uint32_t>(mask.size()));
    w.out.WriteBytes(mask.data(), mask.size());
  }
}

void WriteMetafile(TSymbolWriter& w, int32_t i) {
  double p1x = 0, p1y = 0, p2x = 0, p2y = 0, p3x = 0, p3y = 0;
  std::string bytes;
  GetMetafile(i, p1x, p1y, p2x, p2y, p3x, p3y, bytes);
  const bool axis = AxisParallel(p1x, p1y, p2y, p3x);
  w.out.WriteU8(axis ? 'J' : 'j');
  WriteCorners(w, axis, p1x, p1y, p2x, p2y, p3x, p3y);
  w.out.WriteU32(static_cast<uint32_t>(bytes.size()));
  w.out.WriteBytes(bytes.data(), bytes.size());
}

void WriteObject(TSymbolWriter& w, int32_t i) {
  const TObjectKind kind = GetObjectKind(i);
  const bool shape = kind == kKindArc || kind == kKindPolygon || kind == kKindSpline || kind == kKindBezier;
  int32_t colour = 0;
  GetObjectColour(i, colour);
  // Groups carry no colour; kinds without a pen or line style of their own
  // give 1 for both.
  const bool coloured = kind != kKindGroupBegin && kind != kKindGroupEnd;
  if (coloured && colour != w.colour) {
    w.out.WriteU8('C');
    w.out.WriteI32(colour);
    w.colour = colour;
  }
  if (GetPen(i) != w.pen) {
    w.out.WriteU8('P');
    w.out.WriteU8(GetPen(i));
    w.pen = GetPen(i);
  }
  if (GetLineStyle(i) != w.style) {
    w.out.WriteU8('S');
    w.out.WriteI16(GetLineStyle(i));
    w.style = GetLineStyle(i);
  }
  const bool filled = shape && (kind == kKindPolygon || GetLineStyle(i) < 0) && HasFill(i);
  if (filled) {
    WriteHatchAngle(w, i);
    WriteTextureRecords(w, i);
  }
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
        // The hatch background, as WritePoints found it.
        w.out.WriteI32(gObjBackgroundColour);
        w.out.WriteU8(gObjBackground);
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
    case kKindText: WriteText(w, i); break;
    case kKindFlowText: WriteFlowText(w, i); break;
    case kKindDimension: WriteDimension(w, i); break;
    case kKindGradient: WriteGradient(w, i); break;
    case kKindRaster: WriteRaster(w, i, false); break;
    case kKindFill: WriteRaster(w, i, true); break;
    case kKindMetafile: WriteMetafile(w, i); break;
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

  const uint8_t keptSaving = gSavingSymbol;
  gSavingSymbol = 1;  // selected objects in their own colours
  const QByteArray preview = PreviewBitmap(gSelectionMinX, gSelectionMinY, gSelectionMaxX, gSelectionMaxY);
  gSavingSymbol = keptSaving;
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

bool SaveSymbolFile(std::string* reason) {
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
  const bool ok = platform::WriteFileSafely(gSymbolSaveFileName, bytes, reason);
  gSavingSymbol = 0;
  gFileTransferActive = 0;
  return ok;
}
