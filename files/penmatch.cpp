// Pen-width matching and the symbol reader's texture and line-pattern helpers.
#include "files/penmatch.h"

#include <QByteArray>
#include <QImage>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "state/drawing.h"
#include "kernel/dimensions_store.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "platform/binstream.h"
#include "platform/imagefiles.h"
#include "platform/maskbitmap.h"
#include "settings/linestyles.h"
#include "state/pens.h"

// Translates what an imported file holds into indexes of the current drawing: line widths into
// pens, embedded pictures into textures, complex line patterns into the drawing's patterns. The
// symbol helpers share the globals that ResetSymbolImportState clears before a new symbol.
// MapSymbolLinePatterns fills entries 1 to 20 of gSymbolImportMap and needs gSymbolPatternRows
// filled first, while ReadEmbeddedTexture adds one entry from 21 up for each picture it takes. The
// short record readers consume their bytes in stream order, and the raster mask goes to the object
// in gLastSymbolRaster.
uint8_t NearestPenIndex(double width) {
  if (width == 0.0) return 0;
  uint8_t result = 1;
  double best = 10000.0;
  for (int i = 1; i <= 24; ++i) {
    // The table is in 1/10000 mm, so a width of 0.25 is compared as 2500, and a pen stored as 3000
    // lies 0.05 away.
    const double distance = std::fabs(gPenWidths[i] - width * 10000.0) / 10000.0;
    if (distance < best) {
      best = distance;
      result = static_cast<uint8_t>(i);
    }
  }
  return result > 24 ? 1 : result;
}

void ResetSymbolImportState() {
  gSymbolImportMap.assign(21, 0);
  gSymbolTextureRecords = 0;
  for (auto& row : gSymbolPatternRows)
    for (uint8_t& b : row) b = 0;
  gLastSymbolRaster = 0;
  gSymbolFlowTextColour2 = 0;
  for (uint8_t& b : gSymbolFlowTextFormat) b = 0;
  gSymbolFlowTextSpacing = 0;
}

void ReadEmbeddedTexture(platform::BinaryReader& in, uint8_t tag) {
  std::string name = in.ReadShortString();
  const uint32_t size = in.ReadU32();
  auto bytes = in.ReadBytes(size);
  // One check covers all three reads, so a record cut short throws before any texture list has
  // changed.
  if (!in.ok()) throw std::runtime_error("texture record cut off");
  const QImage picture = platform::ReadPictureBytes(bytes, tag == 'x' ? "jpeg" : "png").picture;
  if (picture.isNull()) throw std::runtime_error("texture picture cannot be decoded");
  // Leaves before the counter moves: a dropped picture uses up no map entry, and the next one
  // taken gets its number.
  if (picture.width() < 8 || picture.width() > 1024) return;
  // A PNG is listed with its last four characters replaced, so "wood.bmp" becomes "wood.PNG"; the
  // search below compares this new name.
  if (tag != 'x') name = (name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string()) + ".PNG";

  const uint16_t k = ++gSymbolTextureRecords;
  // The first record, k = 1, needs entry 21 and so a size of 22. Resizing must come before the
  // reference is taken, as it may move the entries.
  if (gSymbolImportMap.size() < static_cast<size_t>(21 + k)) gSymbolImportMap.resize(21 + k, 0);
  uint16_t& entry = gSymbolImportMap[20 + k];
  entry = kTextureNotTaken;
  bool found = false;
  for (size_t i = 0; i < bildtexturnamen.size(); ++i) {
    if (bildtexturnamen[i] == name) {
      entry = static_cast<uint16_t>(i);
      found = true;
    }
  }
  if (found) return;  // the drawing keeps its own picture of that name
  bildtexturnamen.push_back(name);
  gTexturePictures.push_back(picture);
  // The old count is the index of the texture just appended, so the count must stay in step with
  // the two lists.
  entry = static_cast<uint16_t>(gTextureCount);
  ++gTextureCount;
}

namespace {

// Row m (1..12) of the drawing's complex pattern k (1..20).
uint8_t DrawingRow(int k, int m) { return SectionCodes[k - 1][m - 1]; }
uint8_t SymbolRow(int j, int m) { return gSymbolPatternRows[j - 1][m - 1]; }

}  // namespace

// Works in three passes from strict to loose. Each later pass skips patterns that already have an
// entry, so the order decides which kind of match wins.
void MapSymbolLinePatterns() {
  if (gSymbolImportMap.size() < 21) gSymbolImportMap.resize(21, 0);
  for (int j = 1; j <= 20; ++j) gSymbolImportMap[j] = 0;

  // Exact pass: the first drawing pattern with the same rows.
  for (int j = 1; j <= 20; ++j) {
    for (int k = 1; k <= 20; ++k) {
      bool equal = true;
      for (int m = 1; m <= 12 && equal; ++m) equal = SymbolRow(j, m) == DrawingRow(k, m);
      if (equal) {
        gSymbolImportMap[j] = static_cast<uint16_t>(k);
        break;
      }
    }
  }

  // Rotation pass: the rows shifted by 1..11; the last matching pattern wins,
  // and the pass ends with the first symbol pattern it could map.
  bool matched = false;
  for (int j = 1; j <= 20 && !matched; ++j) {
    if (gSymbolImportMap[j] != 0) continue;
    for (int k = 1; k <= 20; ++k) {
      for (int s = 1; s <= 11; ++s) {
        bool equal = true;
        // With s = 1, symbol row 1 meets drawing row 2 and row 12 wraps round to row 1.
        for (int m = 1; m <= 12 && equal; ++m)
          equal = SymbolRow(j, m) == DrawingRow(k, (m + s - 1) % 12 + 1);
        if (equal) {
          gSymbolImportMap[j] = static_cast<uint16_t>(k);
          matched = true;
        }
      }
    }
  }

  // Score pass: byte values both patterns hold count 3 when they occur
  // equally often, else 1; the first pattern with the best score above 0.
  for (int j = 1; j <= 20; ++j) {
    if (gSymbolImportMap[j] != 0) continue;
    int symbolCount[256] = {};
    for (int m = 1; m <= 12; ++m) ++symbolCount[SymbolRow(j, m)];
    int bestScore = 0;
    int bestK = 0;
    for (int k = 1; k <= 20; ++k) {
      int drawingCount[256] = {};
      for (int m = 1; m <= 12; ++m) ++drawingCount[DrawingRow(k, m)];
      int score = 0;
      // Only the frequency of each byte counts, not its position. Eight zeros and four 255s
      // against eight zeros and three 255s score 3 + 1 = 4.
      for (int v = 0; v < 256; ++v) {
        if (symbolCount[v] == 0 || drawingCount[v] == 0) continue;
        score += symbolCount[v] == drawingCount[v] ? 3 : 1;
      }
      if (score > bestScore) {
        bestScore = score;
        bestK = k;
      }
    }
    // Stays 0 when no drawing pattern shares a byte value with the symbol's.
    gSymbolImportMap[j] = static_cast<uint16_t>(bestK);
  }
}

void ReadSymbolFlowTextParameters(platform::BinaryReader& in) {
  gSymbolFlowTextColour2 = in.ReadI32();
  gSymbolFlowTextFormat[0] = in.ReadU8();
  gSymbolFlowTextFormat[1] = in.ReadU8();
  gSymbolFlowTextFormat[2] = in.ReadU8();
  gSymbolFlowTextSpacing = in.ReadU8();
}

void ReadSymbolDimensionPens(platform::BinaryReader& in) {
  const uint8_t dimPen = in.ReadU8();
  const uint8_t extPen = in.ReadU8();
  // Both bytes are read before either is stored, so half a record changes neither pen.
  if (!in.ok()) return;
  CurrentDimensionSettings.DimLinePen = dimPen;
  CurrentDimensionSettings.ExtLinePen = extPen;
}

void ReadSymbolDimensionMSign(platform::BinaryReader& in) {
  const uint8_t value = in.ReadU8();
  if (in.ok()) CurrentDimensionSettings.PrefixM = value;
}

bool ReadSymbolRasterMask(platform::BinaryReader& in) {
  const uint32_t size = in.ReadU32();
  auto bytes = in.ReadBytes(size);
  // A record cut short also returns true; false is kept for a bitmap that was read in full but
  // gave no mask.
  if (!in.ok()) return true;
  const QImage mask = platform::ReadMaskBitmap(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // The number is checked against 1..gObjectCount before the object's kind is asked for, so 0, the
  // reset value, selects nothing.
  const bool picture = gLastSymbolRaster >= 1 && gLastSymbolRaster <= gObjectCount &&
                       (GetObjectKind(gLastSymbolRaster) == kKindRaster || GetObjectKind(gLastSymbolRaster) == kKindFill);
  if (picture) SetRasterMask(gLastSymbolRaster, mask.isNull() ? nullptr : &mask);
  return !mask.isNull();
}
