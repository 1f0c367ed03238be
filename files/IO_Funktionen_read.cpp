// The drawing file reader: reads the file piece by piece (TFileWindow), the
// header sections one after the other, then the record stream, handing object
// records to their readers and reading the drawing-level records itself. It
// opens a drawing or adds it to the current one, lets the user stop with
// Escape, finds its way back after damage by the separators, repairs unclosed
// groups, recreates missing hatch definition files from the embedded copies
// and lists the hatch definitions that are still missing.
//
// Every size, count and index read from the file is checked before it is
// used; what fails the check is damage, never memory to write.
#include <QImage>
#include <QPrinterInfo>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "state/walls.h"
#include "state/replacelists.h"
#include "kernel/hatchnames.h"
#include "state/layers.h"
#include "state/sheets.h"
#include "files/IO_Funktionen.h"
#include "state/drawing.h"
#include "files/drawingfile.h"
#include "files/penmatch.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/images_store.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "state/folders.h"
#include "render/printerpage.h"
#include "state/settings.h"
#include "state/view.h"
#include "state/display.h"
#include "platform/safefile.h"
#include "platform/counts.h"
#include "platform/imagefiles.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/system.h"
#include "state/display.h"
#include "settings/linestyles.h"
#include "settings/options.h"
#include "state/pens.h"
#include "state/settings.h"
#include "tools/snap.h"

namespace {

// ---------------------------------------------------------------------------
// Finding the way back

// Reads byte by byte until the three bytes of a separator came in a row; a
// byte that breaks a partial match is not looked at again as a new start.
// At the end of the data the end flag is set.
bool SkipToSeparator(TDrawingReader& r) {
  int matched = 0;
  while (!r.in.AtEnd()) {
    const uint8_t b = r.in.ReadU8();
    if (b == kSeparator[matched]) {
      if (++matched == 3) return true;
    } else {
      matched = 0;
    }
  }
  r.end = true;
  return false;
}

// The section ends where a section went wrong: from its start to the next separator.
void ResyncSection(TDrawingReader& r) {
  r.ClearFailure();
  r.in.Seek(r.sectionStart);
  SkipToSeparator(r);
  r.error = false;
}

// After section 1: the first separator behind the preview picture, searched
// from the section's start (the picture itself is never parsed).
void ResyncAfterPreview(TDrawingReader& r) {
  r.ClearFailure();
  const size_t size = r.in.Size();
  r.in.Seek(r.sectionStart);
  auto all = r.in.ReadBytes(size - r.sectionStart);
  for (size_t k = 0; k + 3 <= all.size(); ++k) {
    const size_t after = r.sectionStart + k + 3;
    if (after > kPreviewEnd && std::memcmp(all.data() + k, kSeparator, 3) == 0) {
      r.in.Seek(after);
      r.error = false;
      return;
    }
  }
  r.in.Seek(size);
  r.end = true;
  r.error = false;
}

// ---------------------------------------------------------------------------
// Header and sections

TFileTag ReadHeaderTag(TDrawingReader& r) {
  uint8_t head[9];
  if (!r.in.ReadBytes(head, 9) || head[0] != 6) return TFileTag::None;
  const std::string name(reinterpret_cast<const char*>(head + 1), 6);
  for (TFileTag tag : {TFileTag::Dorvik, TFileTag::dOrvik, TFileTag::dO101, TFileTag::dO102,
                       TFileTag::VX100, TFileTag::ZEI01})
    if (name == FileTagName(tag)) return tag;
  return TFileTag::None;
}

// False when the sheet and the pens could not be read.
bool ReadSection1(TDrawingReader& r, QObject* Sender) {
  r.sectionStart = r.in.Position();
  if (r.tag != TFileTag::Dorvik) {
    const uint8_t shown = r.in.ReadU8();
    if (r.in.ok() && !r.adding && shown != gSheetFrameShown) {
      Host().Layoutansicht1Click(Sender);
      gSheetFrameShown = shown;
    }
  }
  const uint16_t width = r.in.ReadU16();
  const uint16_t height = r.in.ReadU16();
  if (r.in.ok() && !r.adding) {
    if (width != gSheetWidth || height != gSheetHeight) {
      gSheetWidth = width;
      gSheetHeight = height;
      ReadPrinterPageGeometry();
    }
    gSheetWidth = width;
    gSheetHeight = height;
    gSheetLeft = static_cast<int32_t>(platform::Round(gWorkspaceWidth / 2.0 - gSheetWidth / 2.0));
    gSheetTop = static_cast<int32_t>(platform::Round(gWorkspaceHeight / 2.0 - gSheetHeight / 2.0));
    gUserOriginX = gSheetLeft + 20;
    gUserOriginY = gSheetTop + gSheetHeight - 20;
    gGridOriginX = gUserOriginX;
    gGridOriginY = gUserOriginY;
  }
  gViewOriginX = 0;
  gViewOriginY = 0;

  const uint8_t pens = r.in.ReadU8();
  for (int i = 1; i <= pens && r.in.ok(); ++i) {
    const double penWidth = r.in.ReadDouble();
    if (!r.in.ok() || i > 24) continue;  // widths beyond the 24th are dropped
    if (r.adding) {
      r.penMap[i] = NearestPenIndex(penWidth);
    } else if (std::isfinite(penWidth) && penWidth >= 0.0 && penWidth < 100000.0) {
      gPenWidths[i] = static_cast<int32_t>(platform::Round(penWidth * 10000.0));
    }
  }
  if (!r.in.ok()) {
    r.error = true;
    return false;
  }
  if (!r.separators) return true;
  // The preview picture sits between the pens and the separator; it is
  // skipped by its stored length, and only when that does not lead to a
  // separator by a search.
  const size_t afterPens = r.in.Position();
  if (r.ReadSeparator()) return true;
  r.ClearFailure();
  r.in.Seek(afterPens);
  const uint32_t previewSize = r.in.ReadU32();
  if (r.in.ok() && r.in.Skip(previewSize) && r.ReadSeparator()) return true;
  r.error = true;  // the preview is made anew on saving: nothing is lost
  return true;
}

void ReadSection3(TDrawingReader& r) {
  r.sectionStart = r.in.Position();
  if (r.format <= 2) r.in.Skip(12 * 4 + 1);
  const uint8_t relative = r.in.ReadU8();
  const int32_t factor = r.in.ReadI32();
  const int32_t count = r.in.ReadI32();
  const double overhang = r.ReadSizeDouble();
  const uint8_t accelerated = r.in.ReadU8();
  if (!r.in.ok()) {
    r.error = true;
    return;
  }
  // Values beyond the limits leave the options as they were.
  if (!r.refused) {
    gFreehandOptions.relative = relative == 1;
    gFreehandOptions.relativeOverhang = overhang;
    gFreehandOptions.absoluteOverhang = overhang;
    gFreehandOptions.factor = factor;
    gFreehandOptions.deflections = count;
    gFreehandOptions.fastDisplay = accelerated != 0;
    gFreehandFastDisplay = accelerated != 0 ? 1 : 0;
  }
  if (r.format <= 2) {
    for (int k = 1; k <= 31; ++k) {
      r.refused = false;
      TDashEntry e;
      e.TotalLength = r.ReadSizeDouble();
      e.DashCount = r.ReadSizeDouble();
      for (int d = 0; d < 6; ++d) e.Dashes[d] = r.ReadSizeDouble();
      if (r.in.ok() && !r.refused) gDashTable[k] = e;
    }
  }
  if (!r.in.ok() || !r.CheckSeparator()) r.error = true;
}

void ReadSection3b(TDrawingReader& r) {
  r.sectionStart = r.in.Position();
  for (int k = 1; k <= 20; ++k) {
    const std::string name = r.in.ReadShortString();
    if (r.in.ok()) UserStyleNames[k] = name;
  }
  if (gRenderLinePatternPictures) gRenderLinePatternPictures();
  if (!r.in.ok() || !r.CheckSeparator()) r.error = true;
}

void ClearLayerNames() {
  for (int l = 1; l <= 64; ++l) {
    gLayerNames[l].clear();
    for (int s = 1; s <= 64; ++s) gSubLayerNames[l][s].clear();
  }
}

// An added layer whose name another layer of the drawing has already takes
// the name with the next free number in brackets ("Ebene 1 (2)"), so that
// the layer lists tell the two apart.
std::string AddedLayerName(const std::string& name, int layer) {
  auto taken = [layer](const std::string& candidate) {
    for (int l = 1; l <= 64; ++l)
      if (l != layer && gLayerNames[l] == candidate) return true;
    return false;
  };
  std::string result = name;
  for (int k = 2; taken(result); ++k) result = name + " (" + std::to_string(k) + ")";
  return result;
}

void ReadSection4(TDrawingReader& r) {
  r.sectionStart = r.in.Position();
  const uint8_t mode = r.in.ReadU8();
  if (!r.in.ok()) {
    r.error = true;
    return;
  }
  if (!r.adding) {
    ClearLayerNames();
    gLayerDisplayMode = mode <= 2 ? mode : 1;
  }
  for (int i = 1;; ++i) {
    const std::string name = r.in.ReadShortString();
    if (!r.in.ok()) break;
    if (name.empty()) break;
    if (i > 64) {  // more layers than the drawing can hold
      r.error = true;
      return;
    }
    const int layer = MovedLayer(r, i);
    gLayerNames[layer] = r.adding ? AddedLayerName(name, layer) : name;
    for (int j = 1; j <= 64; ++j) gSubLayerNames[layer][j].clear();
    gLayerShown[layer] = r.in.ReadU8();
    r.refused = false;
    gLayerScale[layer] = r.ReadSizeDouble();  // beyond the limits: 0, the drawing scale
    gSubLayerDisplayMode[layer] = r.in.ReadU8();
    const uint8_t active = r.in.ReadU8();
    gActiveSubLayer[layer] = active >= 1 && active <= 64 ? active : 1;
    for (int j = 1;; ++j) {
      const std::string subName = r.in.ReadShortString();
      if (!r.in.ok() || subName.empty()) break;
      if (j > 64) {
        r.error = true;
        return;
      }
      gSubLayerNames[layer][j] = subName;
      gSubLayerShown[layer][j] = r.in.ReadU8();
    }
    if (!r.in.ok()) break;
  }
  int current = r.in.ReadU8();
  int currentSub = r.in.ReadU8();
  if (!r.in.ok()) {
    r.error = true;
    return;
  }
  if (current >= 1) current = MovedLayer(r, current);
  if (current < 1 || current > 64 || gLayerNames[current].empty()) current = 1;
  if (currentSub < 1 || currentSub > 64 || gSubLayerNames[current][currentSub].empty()) currentSub = 1;
  gCurrentLayer = static_cast<uint8_t>(current);
  gCurrentSubLayer = static_cast<uint8_t>(currentSub);
  gActiveSubLayer[current] = static_cast<uint8_t>(currentSub);
  // The layer and sub-layer become current through their menu items.
  Host().ClickLayerMenuItem(current);
  Host().ClickSubLayerMenuItem(currentSub);
  if (!r.CheckSeparator()) r.error = true;
}

const char* const kUnitNames[9] = {"", "mm", "cm", "m", "km", "in", "ft", "yd", "mls"};

void ReadSection5(TDrawingReader& r) {
  r.sectionStart = r.in.Position();
  if (r.format == 1 || r.format == 2) r.in.Skip(18 * 4);
  const uint8_t unit = r.in.ReadU8();
  const double factor = r.in.ReadDouble();
  if (r.in.ok() && unit >= 1 && unit <= 8 && factor > 0.0 && factor < 1e9) {
    gUnitIndex = unit;
    gUnitFactor = factor;
    gUnitName = kUnitNames[unit];
  }
  ReadSection5DimensionHead(r);
  r.refused = false;
  double scale = r.ReadSizeDouble();
  r.in.Skip(2);
  if (r.in.ok() && !r.refused) {
    if (!(scale >= 0.0001)) scale = 100;
    if (r.adding) {
      if (scale != gDrawingScale)
        for (int l = r.namedLayers + 1; l <= 64; ++l)
          if (gLayerScale[l] == 0.0) gLayerScale[l] = scale;
    } else {
      gDrawingScale = scale;
    }
  }
  r.refused = false;
  ReadSection5DimensionTail(r);
  if (!r.in.ok() || !r.CheckSeparator()) r.error = true;
  NoteDimensionSettingsAfterSection5();
}

// A header section that could not be read whole is named in the load's
// message, unless nothing could be read behind it: the message that the
// file ends early then says what is lost.
void NoteDamagedSection(TDrawingReader& r, const char* name) {
  if (!r.end) r.damagedSections.push_back(name);
}

// Runs a header section and finds the way to the next one when it failed.
template <typename F>
void Section(TDrawingReader& r, const char* name, F&& read) {
  if (r.end) return;
  r.error = false;
  r.refused = false;
  read();
  if (!r.error && r.in.ok()) return;
  ResyncSection(r);
  NoteDamagedSection(r, name);
}

// ---------------------------------------------------------------------------
// Drawing-level records

TRecordResult ReadViewRecord(TDrawingReader& r) {
  const std::string description = r.in.ReadShortString();
  const uint32_t size = r.in.ReadU32();
  if (!r.in.ok() || size != kViewRecordSize) return TRecordResult::Damaged;
  TViewRecord view;
  if (!r.in.ReadBytes(&view, kViewRecordSize) || !r.CheckSeparator()) return TRecordResult::Damaged;

  // Opening: slots 1, 2, 3 ...; adding: the first free slot, so that no view
  // of the current drawing is overwritten. No slot left: the view is dropped.
  int slot = 0;
  if (!r.adding) {
    slot = r.viewSlotCounter + 1;
  } else {
    for (int v = 1; v <= kViewSlots && slot == 0; ++v)
      if (gViewNames[v].empty()) slot = v;
  }
  if (slot < 1 || slot > kViewSlots) return TRecordResult::Ok;
  if (!r.adding) r.viewSlotCounter = slot;

  if (r.adding) {
    // The view's layers move behind the current drawing's named layers.
    const int n = r.namedLayers;
    view.CurrentLayer = static_cast<uint8_t>(std::min(view.CurrentLayer + n, 64));
    for (int l = 64; l >= 1; --l) {
      const int from = l - n;
      if (from >= 1) {
        view.LayerShown[l - 1] = view.LayerShown[from - 1];
        std::memcpy(view.SubLayerShown[l - 1], view.SubLayerShown[from - 1], 64);
        view.SubLayerDisplayMode[l - 1] = view.SubLayerDisplayMode[from - 1];
        view.ActiveSubLayer[l - 1] = view.ActiveSubLayer[from - 1];
      } else {
        view.LayerShown[l - 1] = 0;
      }
    }
    view.Sheet = static_cast<uint8_t>(std::min(view.Sheet + r.sheetBase - 1, kSheetTableSize));
  } else {
    gCurrentSheet = std::clamp<int>(view.Sheet, 1, kSheetTableSize);
  }
  gViews[slot] = view;
  if (!description.empty()) gViewNames[slot] = description;
  return TRecordResult::Ok;
}

TRecordResult ReadSheetsRecord(TDrawingReader& r) {
  const uint32_t count = r.in.ReadU32();
  if (!r.in.ok() || count < 1 || count > static_cast<uint32_t>(kSheetTableSize - r.sheetBase + 1))
    return TRecordResult::Damaged;
  std::vector<std::string> names(count);
  std::vector<TSheetRecord> sheets(count);
  for (uint32_t s = 0; s < count; ++s) {
    names[s] = r.in.ReadShortString();
    sheets[s].Left = r.in.ReadI32();
    sheets[s].Top = r.in.ReadI32();
    sheets[s].Width = r.in.ReadI32();
    sheets[s].Height = r.in.ReadI32();
  }
  const uint32_t current = r.in.ReadU32();
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  if (!r.adding && (current < 1 || current > count)) return TRecordResult::Damaged;
  // The sheet that becomes the active one is saved in 16 bits a side: a size
  // beyond that is damage, limited here so that the next save keeps it.
  for (uint32_t s = 0; s < count; ++s) {
    TSheetRecord& sheet = sheets[s];
    const int32_t width = std::clamp(sheet.Width, 1, kLargestSheetMm);
    const int32_t height = std::clamp(sheet.Height, 1, kLargestSheetMm);
    if (width == sheet.Width && height == sheet.Height) continue;
    r.limitedSheets.push_back("Das Blatt \"" + names[s] + "\" war " + std::to_string(sheet.Width) +
                              " × " + std::to_string(sheet.Height) + " mm groß, ein Blatt misst 1 bis " +
                              std::to_string(kLargestSheetMm) + " mm je Seite: Es ist jetzt " +
                              std::to_string(width) + " × " + std::to_string(height) + " mm groß.");
    sheet.Width = width;
    sheet.Height = height;
  }
  for (uint32_t s = 0; s < count; ++s) {
    gSheetNames[r.sheetBase + s] = names[s];
    gSheets[r.sheetBase + s] = sheets[s];
  }
  if (!r.adding) {
    gSheetCount = static_cast<int32_t>(count);
    gCurrentSheet = static_cast<int32_t>(current);
  } else {
    gSheetCount = static_cast<int32_t>(count) + r.sheetBase - 1;
  }
  return TRecordResult::Ok;
}

TRecordResult ReadTitleBlockRecord(TDrawingReader& r) {
  const bool fewer = r.tag == TFileTag::VX100 || (r.tag == TFileTag::ZEI01 && r.format < 2);
  const int rows = fewer ? 35 : 47;
  std::vector<std::string> texts(static_cast<size_t>(rows));
  for (std::string& t : texts) t = r.in.ReadLongString();
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  // An added drawing keeps the current title block.
  if (!r.adding)
    for (int row = 0; row < rows; ++row) gTitleBlockTable[row][1] = texts[static_cast<size_t>(row)];
  return TRecordResult::Ok;
}

TRecordResult ReadProtectionsRecord(TDrawingReader& r) {
  auto bytes = r.in.ReadBytes(64 * 65);
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  for (int l = 1; l <= 64; ++l) {
    const uint8_t* p = bytes.data() + (l - 1) * 65;
    gLayerProtected[l] = p[0];
    std::memcpy(&gSubLayerProtected[l][1], p + 1, 64);
  }
  return TRecordResult::Ok;
}

TRecordResult ReadPaletteRecord(TDrawingReader& r) {
  const uint8_t count = r.in.ReadU8();
  int32_t colours[256] = {};
  for (int c = 1; c <= count; ++c) colours[c] = r.in.ReadI32();
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  if (count <= 45)
    for (int c = 1; c <= count; ++c) gPaletteColours[c] = colours[c];
  Host().pause(5);
  return TRecordResult::Ok;
}

TRecordResult ReadTextureRecord(TDrawingReader& r, uint8_t tag) {
  std::string name = r.in.ReadShortString();
  const uint32_t size = r.in.ReadU32();
  auto bytes = r.in.ReadBytes(size);
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  const QImage picture = platform::ReadPictureBytes(bytes, tag == 'x' ? "jpeg" : "png").picture;
  if (picture.isNull()) return TRecordResult::Damaged;
  if (tag == 'X') name = (name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string()) + ".PNG";
  bildtexturnamen.push_back(name);
  gTexturePictures.push_back(picture);
  ++gTextureCount;
  return TRecordResult::Ok;
}

TRecordResult ReadHatchRecord(TDrawingReader& r) {
  std::string name = clrschraffurbezeichnung(r.in.ReadShortString());
  const uint32_t size = r.in.ReadU32();
  if (!r.in.ok()) return TRecordResult::Damaged;
  if (name.find("()") == std::string::npos) name += "()" + gHatchCode;
  std::span<const uint8_t> definition;
  // Definitions of 32000 bytes or more are not taken: the record is then damaged.
  if (size > 0 && size < kHatchDefinitionLimit) definition = r.in.ReadBytes(size);
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  AddDrawingHatchName(name);
  if (definition.empty()) return TRecordResult::Ok;
  const std::string folder = !gHatchCode.empty() && name.find(gHatchCode) != std::string::npos
                                 ? gHatchStandardFolder
                                 : gHatchDrawingFolder;
  if (folder.empty()) return TRecordResult::Ok;
  const std::string path = folder + name + ".TSC";
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return TRecordResult::Ok;
  // Whole or not at all: a cut file would stand in the way of the next load.
  // A file that cannot be written is no failure of the load.
  if (platform::WriteFileSafely(path, definition)) r.hatchRecreated = true;
  return TRecordResult::Ok;
}

TRecordResult ReadCoordinatesRecord(TDrawingReader& r) {
  const double ux = r.ReadCoordinate(), uy = r.ReadCoordinate();
  const double gx = r.ReadCoordinate(), gy = r.ReadCoordinate();
  const float gridAngle = r.ReadSize(), rotation = r.ReadSize();
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  gUserOriginX = ux;
  gUserOriginY = uy;
  gGridOriginX = gx;
  gGridOriginY = gy;
  gGridAngle = gridAngle;
  gCoordinateRotation = rotation;
  return TRecordResult::Ok;
}

TRecordResult ReadComplexPatternsRecord(TDrawingReader& r) {
  std::string names[21];
  TComplexLinePattern patterns[21];
  uint8_t rows[20][12];
  for (int k = 1; k <= 20; ++k) {
    names[k] = r.in.ReadShortString();
    patterns[k].FixedSectionLength = r.in.ReadU8();
    patterns[k].SectionLength = r.ReadSize();
    r.in.ReadBytes(rows[k - 1], 12);
  }
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  for (int k = 1; k <= 20; ++k) {
    if (!names[k].empty()) LinePatternNames[k] = names[k];
    gComplexPatterns[k] = patterns[k];
    std::memcpy(SectionCodes[k - 1], rows[k - 1], 12);
  }
  if (gRenderLinePatternPictures) gRenderLinePatternPictures();
  return TRecordResult::Ok;
}

TRecordResult ReadSimplePatternsRecord(TDrawingReader& r) {
  std::string names[21];
  TDashEntry entries[21];
  for (int k = 1; k <= 20; ++k) {
    names[k] = r.in.ReadShortString();
    entries[k].TotalLength = r.ReadSizeDouble();
    entries[k].DashCount = r.ReadSizeDouble();
    for (double& d : entries[k].Dashes) d = r.ReadSizeDouble();
  }
  if (const TRecordResult e = r.Finish(); e != TRecordResult::Ok) return e;
  for (int k = 1; k <= 20; ++k) {
    if (!names[k].empty()) LinePatternNames[20 + k] = names[k];
    gDashTable[11 + k] = entries[k];
  }
  if (gRenderLinePatternPictures) gRenderLinePatternPictures();
  return TRecordResult::Ok;
}

TRecordResult ReadDrawingRecord(TDrawingReader& r, uint8_t tag) {
  switch (tag) {
    case '&':
      ReadDimensionSettingsRecord(r);
      if (!r.in.ok()) return TRecordResult::Damaged;
      return r.refused ? TRecordResult::Refused : TRecordResult::Ok;
    case 'Q': return ReadViewRecord(r);
    case 'u': return ReadSheetsRecord(r);
    case 'p': return ReadTitleBlockRecord(r);
    case 'U': return ReadProtectionsRecord(r);
    case 'c': return ReadPaletteRecord(r);
    case 'X':
    case 'x': return ReadTextureRecord(r, tag);
    case '=': return ReadHatchRecord(r);
    case 'n': return ReadCoordinatesRecord(r);
    case 'g': return ReadComplexPatternsRecord(r);
    case 'h': return ReadSimplePatternsRecord(r);
    default: return TRecordResult::Unknown;
  }
}

// ---------------------------------------------------------------------------
// The record loop

// New objects of this load get the current step and the fixed flag last read.
void StampNewObjects(TDrawingReader& r) {
  if (r.lastStamped > gObjectCount) r.lastStamped = gObjectCount;
  for (int32_t i = r.lastStamped + 1; i <= gObjectCount; ++i) {
    StampNewObject(i);
    gFixed[i] = r.fixed;
  }
  r.lastStamped = gObjectCount;
}

// The whole percent of the data read, looked at every half percent; the
// gauge, the pending messages and the Escape key only when it changed.
void ShowProgress(TDrawingReader& r, int& lastPercent, size_t& nextCheck) {
  const size_t position = r.in.Position();
  if (position < nextCheck) return;
  const size_t size = std::max<size_t>(r.in.Size(), 1);
  nextCheck = position + std::max<size_t>(size / 200, 1);
  const int percent = static_cast<int>((position * 200 + size) / (2 * size));
  if (percent == lastPercent || gLoadStopRest == 1 || gLoadDiscardAll == 1) return;
  lastPercent = percent;
  Host().ShowFileProgress(percent, gObjectCount - r.objectsBefore);
  Host().ProcessPendingMessages();
  if (Host().EscapeKeyDown()) {
    const int choice = Host().AskLoadAbort();
    if (choice == 1) gLoadStopRest = 1;
    if (choice == 2) gLoadDiscardAll = 1;
  }
}

// "Z" ends the records; nothing follows it but the printer name (a short
// string, which a cut file may end inside), if even that. Where a separator
// still follows, or more than a printer name, it is a damaged byte read as
// "Z" (a file of separators has no other): the records go on behind the
// next separator, and where none follows, the rest of the file is lost, and
// said to be. The position stays behind the "Z".
bool IsTrueEndRecord(TDrawingReader& r) {
  if (!r.separators || r.in.AtEnd()) return true;
  const size_t afterTag = r.in.Position();
  const size_t name = 1 + size_t{r.in.ReadU8()};  // the length byte and the text
  const size_t rest = r.in.Size() - afterTag;
  r.in.Seek(afterTag);
  if (rest >= name) return rest == name;
  // A cut name, unless a separator follows in what there is.
  const bool more = SkipToSeparator(r);
  r.end = false;
  r.in.Seek(afterTag);
  return !more;
}

// Returns the last tag read.
uint8_t RecordLoop(TDrawingReader& r) {
  int lastPercent = 0;
  size_t nextCheck = 0;
  uint8_t tag = 0;
  for (;;) {
    r.in.NextRecord();
    ShowProgress(r, lastPercent, nextCheck);
    if (r.in.AtEnd()) {
      r.end = true;
      r.stoppedEarly = true;  // the data ended before its end record
      break;
    }
    tag = r.in.ReadU8();
    const size_t afterTag = r.in.Position();
    r.error = false;
    r.refused = false;
    TRecordResult result = TRecordResult::Ok;
    try {
      if ((tag == 'L' || AttributeSize(tag) != 0) && gLoadStopRest != 1 && gLoadDiscardAll != 1) {
        // The run ends where the progress is next looked at.
        result = ReadPlainRun(r, tag, nextCheck);
      } else if (tag == '{') {
        r.in.Skip(2);
        result = r.in.ok() ? TRecordResult::Ok : TRecordResult::Damaged;
      } else if (tag == 'Z') {
        result = IsTrueEndRecord(r) ? TRecordResult::Ok : TRecordResult::Damaged;
      } else if (tag == 'Y') {
        // A group end without an open group is ignored (its separator, if
        // any, is read as a record of its own).
        result = r.openGroups > 0 ? ReadGroupEnd(r) : TRecordResult::Ok;
      } else {
        result = ReadDrawingRecord(r, tag);
        if (result == TRecordResult::Unknown) result = ReadObjectRecord(r, tag);
      }
    } catch (const std::bad_alloc&) {
      throw;
    } catch (...) {
      result = TRecordResult::Damaged;
    }
    if (result != TRecordResult::Ok) ++r.damagedRecords;
    // A refused record was read whole: reading goes on right behind it.
    if (result != TRecordResult::Ok && result != TRecordResult::Refused) r.error = true;

    if (!r.error) {
      StampNewObjects(r);
    } else {
      // The record is dropped; reading goes on behind the next separator.
      r.ClearFailure();
      r.in.Seek(afterTag);
      SkipToSeparator(r);
    }
    if (r.error && gAbortLoadOnError == 1) {
      r.stoppedEarly = true;
      break;
    }
    if (r.end) {
      r.stoppedEarly = true;  // the data ended before its end record
      break;
    }
    if (tag == 'Z' && !r.error) break;
    if ((gLoadStopRest == 1 || gLoadDiscardAll == 1) && r.openGroups == 0) break;
  }
  StampNewObjects(r);
  return tag;
}

// ---------------------------------------------------------------------------
// After the records

// Reports a group balance that is not 0 and leaves the groups of this load
// balanced: what is still open is closed. (Ends that closed nothing were
// dropped while reading.) The extents of every group read are recomputed in
// one pass, as the stored ones may be stale.
void CheckGroups(TDrawingReader& r) {
  const bool stopped = gLoadStopRest == 1 || gLoadDiscardAll == 1;
  if (!stopped && r.groupBalance != 0) {
    platform::ShowMessage(platform::MsgType::Error, std::string(kMsgDefectiveGroups) + "\r" + kMsgCount +
                                                        std::to_string(r.groupBalance));
    if (r.groupBalance > 0) {
      platform::ShowMessage(platform::MsgType::Error, kMsgRepairing);
      gLoadFailed = 0;
      gLoadDiscardAll = 0;
    } else {
      gLoadFailed = 1;
      gLoadDiscardAll = 1;
    }
  }
  for (const uint8_t added : r.openBegins) {
    if (added == 0) continue;
    AddGroupEnd();
    SetCreatedStep(gObjectCount, gCurrentUndoStep);
    SetDeletedStep(gObjectCount, 0);
    SetFixed(gObjectCount, 0);
  }
  r.openBegins.clear();
  r.lastStamped = gObjectCount;
  RecomputeGroupExtents(r.objectsBefore + 1);
}

// Keeps in the hatch list the names that objects use, and lists the ones
// whose definition file is missing. The objects of this load noted their
// names while they were read; only the objects around them (those of the
// drawing a file is added to) are looked at here.
void CheckHatchList(const TDrawingReader& r) {
  std::set<std::string> used = r.usedHatches;
  const auto note = [&used](int32_t i) {
    const TObjectKind kind = GetObjectKind(i);
    if (kind != kKindPolygon && kind != kKindSpline && kind != kKindArc && kind != kKindBezier)
      return;
    std::string name;
    GetHatchName(i, name);
    if (!name.empty()) used.insert(name);
  };
  for (int32_t i = 1; i <= r.objectsBefore; ++i) note(i);
  for (int32_t i = gObjectCount + 1; i <= gObjectTotal; ++i) note(i);
  std::vector<std::string> kept;
  std::vector<std::string> missing;
  for (const std::string& name : bildschraffurnamen) {
    if (!used.count(name)) continue;
    std::error_code ec;
    std::string entry = name;
    if (!std::filesystem::exists(HatchDefinitionPath(name), ec)) {
      const bool foreign = name.find("()") != std::string::npos &&
                           (gHatchCode.empty() || name.find(gHatchCode) == std::string::npos);
      bool replaced = false;
      if (foreign && name.size() >= 10) {
        const std::string base = name.substr(0, name.size() - 10);
        if (std::filesystem::exists(gHatchStandardFolder + base + "()" + gHatchCode + ".TSC", ec)) {
          entry = base + "()" + gHatchCode;
          replaced = true;
        }
      }
      if (!replaced) {
        const auto bracket = name.find("()");
        missing.push_back(bracket == std::string::npos ? name : name.substr(0, bracket));
      }
    }
    kept.push_back(entry);
  }
  bildschraffurnamen = kept;
  // The list of "Fehlende Schraffuren" belongs to the drawing read last.
  gMissingHatches = missing;
  if (!missing.empty())
    Host().ShowMissingHatches("Zur fehlerfreien Darstellung dieser Zeichnung fehlen " +
                                  std::to_string(missing.size()) + " Schraffurdefinitionen:",
                              missing);
}

// Objects whose layer or sub-layer the file does not name lie on layer 1,
// sub-layer 1. A file whose layer section was lost names none: layer 1
// then gets the name the writer gives it, and a current layer the file
// did not name gives way to it, so that the drawing has a layer to show
// its objects on and to draw on, as a new drawing has.
void KeepLayerOneNamed() {
  if (gLayerNames[1].empty()) {
    gLayerNames[1] = StoredLayerName("", gLabelLayerPrefix, "Ebene ", 1);
    gLayerShown[1] = 1;
  }
  if (gSubLayerNames[1][1].empty()) {
    gSubLayerNames[1][1] = StoredLayerName("", gLabelSubLayerPrefix, "Unterebene ", 1);
    gSubLayerShown[1][1] = 1;
  }
  const auto named = [](int layer, int sub) {
    return layer >= 1 && layer <= 64 && sub >= 1 && sub <= 64 && !gLayerNames[layer].empty() &&
           !gSubLayerNames[layer][sub].empty();
  };
  if (!named(1, gActiveSubLayer[1])) gActiveSubLayer[1] = 1;
  if (named(gCurrentLayer, gCurrentSubLayer)) return;
  gCurrentLayer = 1;
  gCurrentSubLayer = gActiveSubLayer[1];
  Host().ClickLayerMenuItem(gCurrentLayer);
  Host().ClickSubLayerMenuItem(gCurrentSubLayer);
}

// The printer the drawing was saved with, when it is installed here.
void SelectStoredPrinter(TDrawingReader& r) {
  const std::string name = r.in.ReadShortString();
  if (!r.in.ok() || name.empty()) return;
  for (const QString& printer : QPrinterInfo::availablePrinterNames())
    if (printer.toStdString() == name) gActivePrinterName = name;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define KELVORA_FILE_BYTES_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVORA_FILE_BYTES_HEAP 1
#endif
#endif

// The buffer can hold the whole file but is not cleared: only the pages
// that the pieces are read into are ever touched. It is a mapping of its own
// that starts on a 2 MiB boundary and asks for transparent huge pages, so
// that the pieces lie in one or two of them: a fault for every 4 KiB page
// of a piece would cost more than reading it. The pages go back to the
// system with the buffer. (Sanitizer builds take the heap, so that a read
// past the end is caught.)
bool TFileWindow::Open(const std::string& path) {
  Close();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat st {};
  if (fstat(fd_, &st) != 0 || st.st_size < 0) return false;
  const auto size = static_cast<size_t>(st.st_size);
#ifdef KELVORA_FILE_BYTES_HEAP
  mapped_ = std::max<size_t>(size, 1);
  buffer_ = new uint8_t[mapped_];
  mapping_ = buffer_;
#else
  constexpr size_t kHugePage = size_t{2} << 20;
  mapped_ = size + kHugePage;
  void* p = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    mapped_ = 0;
    throw std::bad_alloc();
  }
  mapping_ = static_cast<uint8_t*>(p);
  const auto address = reinterpret_cast<uintptr_t>(p);
  buffer_ = mapping_ + ((kHugePage - address % kHugePage) % kHugePage);
  madvise(p, mapped_, MADV_HUGEPAGE);  // a hint: without huge pages it reads as before
#endif
  Hold({buffer_, 0}, 0, size);
  return Extend(std::min(size, kPiece)) && !failed_;
}

void TFileWindow::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
#ifdef KELVORA_FILE_BYTES_HEAP
  delete[] mapping_;
#else
  if (mapping_) munmap(mapping_, mapped_);
#endif
  mapping_ = buffer_ = nullptr;
  mapped_ = 0;
  start_ = held_ = 0;
  failed_ = false;
  Hold({}, 0, 0);
  Reset();
}

// Reads on up to `end` and a piece beyond. A file that ends sooner than it
// said (or a read that fails) ends the data there, so that every search
// for a separator ends too.
bool TFileWindow::Extend(size_t end) {
  if (fd_ < 0 || failed_) return false;
  const size_t want = std::min(Size(), std::max(end, start_ + held_ + kPiece)) - start_;
  while (held_ < want) {
    const ssize_t n = pread(fd_, buffer_ + held_, want - held_, static_cast<off_t>(start_ + held_));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      break;
    }
    held_ += static_cast<size_t>(n);
  }
  Hold({buffer_, held_}, start_, failed_ ? start_ + held_ : Size());
  return start_ + held_ >= end;
}

// The bytes from the position on move to the front of the buffer.
void TFileWindow::Slide() {
  const size_t from = Position() - start_;
  std::memmove(buffer_, buffer_ + from, held_ - from);
  held_ -= from;
  start_ += from;
  Hold({buffer_, held_}, start_, Size());
  Extend(std::min(Size(), start_ + kPiece));
}

namespace {

// The values a load changes and puts back.
struct TNotedValues {
  int32_t colour = 0;
  int16_t lineStyle = 0;
  uint8_t pen = 0;
  int32_t backgroundColour = 0;
  uint8_t background = 0;
  uint8_t layer = 1;
  uint8_t subLayer = 1;
  double zoom = 1.0;
  double viewOriginX = 0.0, viewOriginY = 0.0;
  std::string groupName;  // the name the next group of the user gets
};

// Room for the objects a file of this size can hold, made before the first
// record is read: the table grows once, and each pool reserves the chunks
// for as many records of its kind as the file could hold by the smallest
// such record (an address range whose pages are used only as records fill
// them). Growing object by object, a large drawing's first open spent most
// of its time growing and touching memory a piece at a time. Too little is
// no fault: beyond the room made the table and pools grow as before.
void ReserveForFile(size_t bytes) {
  const auto most = [bytes](size_t smallestRecord) {
    return static_cast<int32_t>(std::min<size_t>(bytes / smallestRecord, 1u << 30));
  };
  ReserveObjectTable(most(33));  // a line, the smallest object that stands alone
  gLinePool.Reserve(most(33));
  gArcPool.Reserve(most(45));
  gBezierPool.Reserve(most(65));
  gPolygonPool.Reserve(most(20));
  gTextPool.Reserve(most(20));
  gDimensionPool.Reserve(most(60));
  gGroupPool.Reserve(most(33));
  gFlowTextPool.Reserve(most(30));
  gRasterPool.Reserve(most(50));
  gMetafilePool.Reserve(most(50));
}

void ReadDrawing(TDrawingReader& r, QObject* Sender, TNotedValues& noted) {
  Host().SetStatusText(gStatusOpening);
  Host().ShowFileProgress(0, 0);
  Host().ProcessPendingMessages();

  r.tag = ReadHeaderTag(r);
  if (r.tag == TFileTag::None) {
    platform::ShowMessage(platform::MsgType::Error, kMsgNoDrawing);
    gLoadFailed = 1;
    gLoadDiscardAll = 1;
    return;
  }
  r.separators = r.tag == TFileTag::VX100 || r.tag == TFileTag::ZEI01;
  if (r.tag == TFileTag::dO102 || r.separators) {
    r.format = r.in.ReadU16();
    if (r.tag == TFileTag::VX100 && r.format == 2) {
      r.format = 1;
      r.oldFile = true;
    }
  }

  // Section 1 has its own way back: behind the preview picture.
  r.error = false;
  const bool sheetRead = ReadSection1(r, Sender);
  if (r.error || !r.in.ok()) ResyncAfterPreview(r);
  if (!sheetRead) NoteDamagedSection(r, "Blattgröße und Stiftbreiten");
  if (r.Older()) {
    // These files measure from the sheet's top-left corner.
    r.offsetX = gSheetLeft;
    r.offsetY = gSheetTop;
  }
  if (r.format >= 1) Section(r, "Freihandoptionen und Linienarten", [&] { ReadSection3(r); });
  if (r.format == 1 || r.format == 2)
    Section(r, "Namen der Linienarten", [&] { ReadSection3b(r); });
  Section(r, "Ebenen", [&] { ReadSection4(r); });
  Section(r, "Einheit, Maßstab und Bemaßung", [&] { ReadSection5(r); });

  noted.layer = gCurrentLayer;
  noted.subLayer = gCurrentSubLayer;
  if (!r.adding) {
    gCurrentUndoStep = 0;
    gRedoTop = 0;
  }
  BeginUndoStep();
  gLoadStopRest = 0;
  gLoadDiscardAll = 0;
  const int64_t start = platform::TickCount();

  // Sections that ran to the end of the data leave no record stream.
  if (r.end) r.stoppedEarly = true;
  const uint8_t lastTag = r.end ? 0 : RecordLoop(r);

  gLabel30Caption = std::to_string(platform::TickCount() - start) + "         ";
  if (lastTag == 'Z' && !r.in.AtEnd() && !r.adding) SelectStoredPrinter(r);
}

}  // namespace

std::string TruncatedDrawingMessage(const std::string& file, int32_t read) {
  return (file.empty() ? std::string("Sie") : "Die Zeichnung \"" + file + "\"") +
         " ist unvollständig: Die Datei endet vorzeitig. " +
         platform::ReadCount(read, "Objekt", "Objekte") + ", alle weiteren fehlen.";
}

std::string DamagedDrawingMessage(const std::string& file, int32_t records,
                                  const std::vector<std::string>& sections, int32_t pictures, int32_t masks) {
  std::string text = "Die Zeichnung \"" + file + "\" ist beschädigt";
  std::string unread;
  const auto count = [&unread](int32_t n, const char* singular, const char* plural) {
    if (n > 0) unread += (unread.empty() ? "" : "; ") + platform::UnreadCount(n, singular, plural);
  };
  count(records, "Objekt", "Objekte");
  count(pictures, "Bild", "Bilder");
  count(masks, "Transparenzmaske", "Transparenzmasken");
  text += unread.empty() ? "." : ": " + unread + ".";
  for (size_t k = 0; k < sections.size(); ++k)
    text += (k == 0 ? " Nicht vollständig gelesen: " : "; ") + sections[k];
  if (!sections.empty()) text += ".";
  return text;
}

void LoadDrawingFile(QObject* Sender, const std::string& path) {
  TDrawingReader r;
  r.path = path;
  r.adding = gAddingDrawing == 1;
  const auto slash = path.find_last_of('/');
  r.folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);

  TNotedValues noted;
  noted.colour = gCurrentColour;
  noted.lineStyle = gCurrentLineStyle;
  noted.pen = gCurrentPen;
  noted.backgroundColour = gWallBackgroundColour;
  noted.background = gWallBackground;
  noted.layer = gCurrentLayer;
  noted.subLayer = gCurrentSubLayer;
  noted.zoom = gZoom;
  const uint8_t openLayer = gCurrentLayer, openSubLayer = gCurrentSubLayer;
  noted.viewOriginX = gViewOriginX;
  noted.viewOriginY = gViewOriginY;
  noted.groupName = gNewGroupName;
  NoteDimensionSettingsAtStart();
  gWallBackgroundColour = 0;
  gWallBackground = 0;

  if (!r.adding) {
    ClearDrawingLists();
  } else {
    while (r.namedLayers < 63 && !gLayerNames[r.namedLayers + 1].empty()) ++r.namedLayers;
    // The added sheets follow the current drawing's.
    r.sheetBase = std::clamp(gSheetCount, 0, kSheetTableSize) + 1;
    for (int p = 1; p <= 24; ++p) r.penMap[p] = static_cast<uint8_t>(p);
    r.textureBase = gTextureCount;
  }
  r.objectsBefore = gObjectCount;
  r.lastStamped = gObjectCount;
  gLoadingDrawing = 1;
  gFileTransferActive = 1;
  gLoadFailed = 0;
  // Objects are created at zoom 1 and view origin 0, so that the stored
  // world coordinates come back exactly.
  gZoom = 1.0;

  // Pictures whose data cannot be decoded, found now rather than at a
  // redraw: they keep their data, so that nothing of them is lost.
  int32_t unreadablePictures = 0;
  try {
    if (!r.in.Open(path)) throw std::runtime_error("file cannot be read");
    ReserveForFile(r.in.Size());
    ReadDrawing(r, Sender, noted);
    CheckGroups(r);
    if (r.in.ReadFailed()) gLoadFailed = 1;
    if (gLoadFailed == 0) unreadablePictures = DecodeRasterPictures(r.objectsBefore + 1, gObjectCount);
  } catch (...) {
    gLoadFailed = 1;
  }
  // A load that lost records is never presented as a good one.
  gLoadDamaged = 0;
  const bool stopped = gLoadStopRest == 1 || gLoadDiscardAll == 1;
  const bool lost = r.damagedRecords > 0 || r.stoppedEarly || !r.damagedSections.empty() || r.lostMasks > 0;
  if (gLoadFailed == 0 && !stopped && (lost || !r.limitedSheets.empty() || unreadablePictures > 0)) {
    if (lost || !r.limitedSheets.empty()) gLoadDamaged = 1;
    // Damaged records are counted; a file cut off tells only how far it goes.
    const bool cut = r.stoppedEarly && r.end;
    const int32_t records =
        r.damagedRecords > 0 || (r.stoppedEarly && !r.end) ? std::max(r.damagedRecords, 1) : 0;
    std::string text =
        records > 0 || !r.damagedSections.empty() || unreadablePictures > 0 || r.lostMasks > 0
            ? DamagedDrawingMessage(path, records, r.damagedSections, unreadablePictures, r.lostMasks)
            : "";
    if (cut)
      platform::AddMessageLine(
          text, TruncatedDrawingMessage(text.empty() ? path : "", gObjectCount - r.objectsBefore));
    for (const std::string& sheet : r.limitedSheets) platform::AddMessageLine(text, sheet);
    platform::ShowMessage(platform::MsgType::Warning, text);
  }

  // Put back what the records changed.
  gCurrentColour = noted.colour;
  gCurrentLineStyle = noted.lineStyle;
  gCurrentPen = noted.pen;
  gCurrentLayer = noted.layer;
  gCurrentSubLayer = noted.subLayer;
  if (!r.adding) KeepLayerOneNamed();
  // An added drawing leaves the layer the user works on current: with only
  // the current layer shown, its own objects would vanish otherwise.
  if (r.adding && openLayer >= 1 && openLayer <= 64 && !gLayerNames[openLayer].empty()) {
    gCurrentLayer = openLayer;
    gCurrentSubLayer = openSubLayer;
    Host().ClickLayerMenuItem(openLayer);
    Host().ClickSubLayerMenuItem(openSubLayer);
    // What was added is seen beside it: showing only the current layer
    // becomes showing the chosen layers, this one and the added ones.
    if (gLayerDisplayMode == 0) {
      gLayerDisplayMode = 2;
      for (int l = 1; l <= 64; ++l) gLayerShown[l] = 0;
      gLayerShown[openLayer] = 1;
    }
    for (int l = r.namedLayers + 1; l <= 64; ++l)
      if (!gLayerNames[l].empty()) gLayerShown[l] = 1;
  }
  gWallBackgroundColour = noted.backgroundColour;
  gWallBackground = noted.background;
  RestoreDimensionSettings(r);
  gZoom = noted.zoom;
  // An added drawing leaves the view where it was; an opened one is shown
  // whole by the caller.
  gViewOriginX = noted.viewOriginX;
  gViewOriginY = noted.viewOriginY;
  gNewGroupName = noted.groupName;
  if (gObjectTotal > 0) std::memset(gSelected.data() + 1, 0, static_cast<size_t>(gObjectTotal));
  r.in.Close();

  gSelectionPresent = 0;
  Host().SetStatusText("");
  Host().HideFileProgress();
  if (gLoadDiscardAll == 1) gLoadFailed = 1;
  gLoadingDrawing = 0;
  Host().ProcessPendingMessages();
  gFileTransferActive = 0;
  try {
    CheckHatchList(r);
  } catch (...) {
  }
  Host().DrawingFileLoaded(r.hatchRecreated);
}
