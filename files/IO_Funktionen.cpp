// The drawing file writer: the drawing is built in a memory stream (header,
// sheet and pens, preview picture, freehand options, layers, dimension
// settings, the drawing-level records, the objects, "Z" and the printer
// name) that goes to disk a megabyte at a time, into a temporary file that
// replaces the old file only once it is complete.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "annotation/texttool.h"
#include "state/layers.h"
#include "state/sheets.h"
#include "files/IO_Funktionen.h"
#include "state/drawing.h"
#include "files/drawingfile.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/spatialindex.h"
#include "kernel/texts.h"
#include "kernel/texts_store.h"
#include "kernel/undostate.h"
#include "state/attributes.h"
#include "state/folders.h"
#include "state/settings.h"
#include "state/tools.h"
#include "state/display.h"
#include "platform/canvas.h"
#include "platform/codepage.h"
#include "platform/safefile.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/printer.h"
#include "platform/system.h"
#include "render/renderer.h"
#include "state/display.h"
#include "settings/linestyles.h"
#include "state/pens.h"
#include "state/settings.h"
#include "tools/snap.h"

using platform::BinaryWriter;

std::string FileTagName(TFileTag tag) {
  switch (tag) {
    case TFileTag::Dorvik: return "Dorvik";
    case TFileTag::dOrvik: return "dOrvik";
    case TFileTag::dO101: return "dO1.01";
    case TFileTag::dO102: return "dO1.02";
    case TFileTag::VX100: return "VX1.00";
    case TFileTag::ZEI01: return "ZEI.01";
    default: return "";
  }
}

std::string StoredLayerName(const std::string& name, const std::string& prefix,
                            const char* fallbackPrefix, int number) {
  if (!name.empty()) return name;
  return (prefix.empty() ? std::string(fallbackPrefix) : prefix) + std::to_string(number);
}

namespace {

inline constexpr int kPreviewSize = 168;
// How far ahead of the object being read the walks fetch records.
inline constexpr int32_t kRecordsAhead = 8;

// The objects the file holds: those that exist at the current undo step;
// during an emergency save at step 0 every entry.
bool ObjectIsSaved(int32_t i) {
  if (gEmergencySave == 1 && gCurrentUndoStep == 0) return true;
  const int8_t created = GetCreatedStep(i);
  return created >= 1 && created <= gCurrentUndoStep;
}

// The preview: the whole sheet on a white 168 x 168 picture, as a complete
// 24-bit Windows bitmap file. Empty when it cannot be made.
std::vector<uint8_t> RenderPreviewBitmap() {
  std::vector<uint8_t> bmp;
  try {
    QImage picture(kPreviewSize, kPreviewSize, QImage::Format_RGB32);
    if (picture.isNull()) return bmp;
    picture.fill(Qt::white);
    {
      platform::Canvas canvas(picture);
      platform::Canvas* const saved = gVorschauimageCanvas;
      gVorschauimageCanvas = &canvas;
      const double u = std::max(gSheetWidth, gSheetHeight) / double(kPreviewSize);
      try {
        if (gObjectCount > 0 && u > 0.0)
          DrawObjects(canvas, 1, gObjectCount, gSheetLeft, gSheetTop, kPreviewSize, kPreviewSize,
                      0, 0, kPreviewSize, kPreviewSize, u, gDrawingScale);
      } catch (...) {
        gVorschauimageCanvas = saved;
        throw;
      }
      gVorschauimageCanvas = saved;
    }
    const uint32_t rowBytes = kPreviewSize * 3;  // 504: already a multiple of 4
    const uint32_t imageBytes = rowBytes * kPreviewSize;
    const uint32_t fileBytes = 14 + 40 + imageBytes;
    BinaryWriter w(fileBytes);
    w.WriteU8('B');
    w.WriteU8('M');
    w.WriteU32(fileBytes);
    w.WriteU32(0);
    w.WriteU32(54);
    w.WriteU32(40);
    w.WriteI32(kPreviewSize);
    w.WriteI32(kPreviewSize);
    w.WriteU16(1);
    w.WriteU16(24);
    w.WriteU32(0);
    w.WriteU32(imageBytes);
    w.WriteI32(0);
    w.WriteI32(0);
    w.WriteU32(0);
    w.WriteU32(0);
    for (int y = kPreviewSize - 1; y >= 0; --y) {
      const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
      for (int x = 0; x < kPreviewSize; ++x) {
        w.WriteU8(static_cast<uint8_t>(qBlue(line[x])));
        w.WriteU8(static_cast<uint8_t>(qGreen(line[x])));
        w.WriteU8(static_cast<uint8_t>(qRed(line[x])));
      }
    }
    auto data = w.Data();
    bmp.assign(data.begin(), data.end());
  } catch (...) {
    bmp.clear();
  }
  return bmp;
}

// Runs one header section; a failure inside ends the section where it
// occurred, and writing goes on with the section's separator.
template <typename F>
void GuardedSection(F&& section) {
  try {
    section();
  } catch (...) {
  }
}

void WriteSection1(BinaryWriter& w) {
  w.WriteU8(gSheetFrameShown);
  w.WriteU16(static_cast<uint16_t>(gSheetWidth));
  w.WriteU16(static_cast<uint16_t>(gSheetHeight));
  w.WriteU8(24);
  for (int pen = 1; pen <= 24; ++pen) w.WriteDouble(gPenWidths[pen] / 10000.0);
}

void WriteSection3(BinaryWriter& w) {
  w.WriteU8(gFreehandOptions.relative ? 1 : 0);
  w.WriteI32(static_cast<int32_t>(platform::Round(gFreehandOptions.factor)));
  w.WriteI32(static_cast<int32_t>(platform::Round(gFreehandOptions.deflections)));
  w.WriteDouble(GetFreehandOverhang());
  w.WriteU8(gFreehandFastDisplay != 0 ? 1 : 0);
}

// What one pass over the objects to be written tells the sections: whether
// format 9 is needed, the highest layer and sub-layers in use, and the
// hatches the objects use, each once, in the order of their first use.
struct TSaveScan {
  bool highStyles = false;
  int highestLayer = 1;
  int highestSub[65] = {};
  std::vector<std::string> hatches;
};

TSaveScan ScanSavedObjects() {
  TSaveScan scan;
  std::string hatch;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (i + kRecordsAhead <= gObjectCount) PrefetchRecord(i + kRecordsAhead);
    if (!ObjectIsSaved(i)) continue;
    hatch.clear();
    GetHatchName(i, hatch);
    // Most shapes of a drawing share a hatch with the one before.
    if (!hatch.empty() && (scan.hatches.empty() || hatch != scan.hatches.back()) &&
        std::find(scan.hatches.begin(), scan.hatches.end(), hatch) == scan.hatches.end())
      scan.hatches.push_back(hatch);
    TObjectAttributes a;
    if (!GatherAttributes(i, a)) continue;
    if (a.hasLineStyle) {
      const int style = std::abs(a.lineStyle);
      scan.highStyles = scan.highStyles || (style >= 91 && style <= 124);
    }
    if (a.layer > 64) continue;
    scan.highestLayer = std::max<int>(scan.highestLayer, a.layer);
    if (a.subLayer <= 64) scan.highestSub[a.layer] = std::max<int>(scan.highestSub[a.layer], a.subLayer);
  }
  return scan;
}

// Layers are stored in order and read back numbered 1, 2, 3 ...; so that no
// object changes its layer, every layer up to the highest one in use (by a
// name, by an object, or as the current layer) is stored, one without a name
// under its default name. Sub-layers likewise.
void WriteSection4(BinaryWriter& w, const TSaveScan& scan) {
  int highestLayer = std::max(scan.highestLayer, gCurrentLayer >= 1 && gCurrentLayer <= 64 ? int(gCurrentLayer) : 1);
  int highestSub[65] = {};
  for (int l = 1; l <= 64; ++l) {
    if (!gLayerNames[l].empty()) highestLayer = std::max(highestLayer, l);
    highestSub[l] = std::max<int>(scan.highestSub[l], gActiveSubLayer[l] <= 64 ? gActiveSubLayer[l] : 0);
    for (int s = 1; s <= 64; ++s)
      if (!gSubLayerNames[l][s].empty()) highestSub[l] = std::max(highestSub[l], s);
  }
  if (gCurrentLayer >= 1 && gCurrentLayer <= 64 && gCurrentSubLayer <= 64)
    highestSub[gCurrentLayer] = std::max<int>(highestSub[gCurrentLayer], gCurrentSubLayer);

  w.WriteU8(gLayerDisplayMode);
  for (int l = 1; l <= highestLayer; ++l) {
    WriteShortText(w, StoredLayerName(gLayerNames[l], gLabelLayerPrefix, "Ebene ", l));
    w.WriteU8(gLayerShown[l]);
    w.WriteDouble(gLayerScale[l]);
    w.WriteU8(gSubLayerDisplayMode[l]);
    w.WriteU8(gActiveSubLayer[l]);
    for (int s = 1; s <= highestSub[l]; ++s) {
      WriteShortText(w, StoredLayerName(gSubLayerNames[l][s], gLabelSubLayerPrefix, "Unterebene ", s));
      w.WriteU8(gSubLayerShown[l][s]);
    }
    w.WriteU8(0);
  }
  w.WriteU8(0);
  w.WriteU8(gCurrentLayer);
  w.WriteU8(gCurrentSubLayer);
}

void WriteSection5(BinaryWriter& w) {
  w.WriteU8(gUnitIndex);
  w.WriteDouble(gUnitFactor);
  WriteSection5DimensionHead(w);
  w.WriteDouble(gDrawingScale);
  w.WriteU8(0);
  w.WriteU8(0);
  WriteSection5DimensionTail(w);
}

void WriteViews(BinaryWriter& w) {
  for (int v = 1; v <= kViewSlots; ++v) {
    if (gViewNames[v].empty()) continue;
    w.WriteU8('Q');
    WriteShortText(w, gViewNames[v]);
    w.WriteU32(kViewRecordSize);
    w.WriteBytes(&gViews[v], kViewRecordSize);
    WriteSeparator(w);
  }
}

void WriteSheets(BinaryWriter& w) {
  const int32_t count = std::clamp(gSheetCount, 1, kSheetTableSize);
  w.WriteU8('u');
  w.WriteU32(static_cast<uint32_t>(count));
  for (int s = 1; s <= count; ++s) {
    WriteShortText(w, gSheetNames[s]);
    w.WriteI32(gSheets[s].Left);
    w.WriteI32(gSheets[s].Top);
    w.WriteI32(gSheets[s].Width);
    w.WriteI32(gSheets[s].Height);
  }
  w.WriteU32(static_cast<uint32_t>(gCurrentSheet));
  WriteSeparator(w);
}

void WriteTitleBlock(BinaryWriter& w) {
  w.WriteU8('p');
  for (int row = 0; row < 47; ++row) {
    // Long strings hold at most 32767 bytes.
    const std::string bytes = platform::Utf8ToShortString(gTitleBlockTable[row][1], 32767);
    w.WriteU16(static_cast<uint16_t>(bytes.size()));
    w.WriteBytes(bytes.data(), bytes.size());
  }
  WriteSeparator(w);
}

void WriteProtections(BinaryWriter& w) {
  w.WriteU8('U');
  for (int l = 1; l <= 64; ++l) {
    w.WriteU8(gLayerProtected[l]);
    w.WriteBytes(&gSubLayerProtected[l][1], 64);
  }
  WriteSeparator(w);
}

void WritePalette(BinaryWriter& w) {
  w.WriteU8('c');
  w.WriteU8(45);
  for (int c = 1; c <= 45; ++c) w.WriteI32(gPaletteColours[c]);
  WriteSeparator(w);
}

std::string UpperExtension(const std::string& name) {
  const auto dot = name.find_last_of('.');
  if (dot == std::string::npos) return "";
  std::string ext = name.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

// Textures: ".JPG" names as JPEG pictures ("x", quality 90), every other as
// PNG pictures ("X", the highest compression). A picture that cannot be
// converted ends the building of the file.
void WriteTextures(BinaryWriter& w) {
  const size_t count = std::min({static_cast<size_t>(std::max(gTextureCount, 0)),
                                 bildtexturnamen.size(), gTexturePictures.size()});
  for (size_t i = 0; i < count; ++i) {
    const bool jpeg = UpperExtension(bildtexturnamen[i]) == ".JPG";
    const QImage& picture = gTexturePictures[i];
    if (picture.isNull()) throw std::runtime_error("texture without picture");
    const QImage flat = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!flat.save(&buffer, jpeg ? "JPG" : "PNG", jpeg ? 90 : 0))
      throw std::runtime_error("texture cannot be converted");
    w.WriteU8(jpeg ? 'x' : 'X');
    WriteShortText(w, bildtexturnamen[i]);
    w.WriteU32(static_cast<uint32_t>(bytes.size()));
    w.WriteBytes(bytes.constData(), static_cast<size_t>(bytes.size()));
    WriteSeparator(w);
  }
}

// Hatch definitions: the definition file of every hatch of the drawing's
// list, size 0 when it is not found here. Every hatch a saved object uses
// joins the list first, so the drawing carries its hatches from its first
// save on and shows them where their files are missing.
void WriteHatchDefinitions(BinaryWriter& w, const TSaveScan& scan) {
  for (const std::string& used : scan.hatches) AddDrawingHatchName(used);
  for (const std::string& name : bildschraffurnamen) {
    w.WriteU8('=');
    WriteShortText(w, name);
    std::vector<char> definition;
    std::ifstream file(HatchDefinitionPath(name), std::ios::binary);
    if (file) definition.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) definition.clear();
    w.WriteU32(static_cast<uint32_t>(definition.size()));
    w.WriteBytes(definition.data(), definition.size());
    WriteSeparator(w);
  }
}

void WriteCoordinates(BinaryWriter& w) {
  w.WriteU8('n');
  w.WriteDouble(gUserOriginX);
  w.WriteDouble(gUserOriginY);
  w.WriteDouble(gGridOriginX);
  w.WriteDouble(gGridOriginY);
  w.WriteFloat(gGridAngle);
  w.WriteFloat(gCoordinateRotation);
  WriteSeparator(w);
}

void WriteLinePatterns(BinaryWriter& w) {
  w.WriteU8('g');
  for (int k = 1; k <= 20; ++k) {
    WriteShortText(w, LinePatternNames[k]);
    w.WriteU8(gComplexPatterns[k].FixedSectionLength);
    w.WriteFloat(gComplexPatterns[k].SectionLength);
    w.WriteBytes(SectionCodes[k - 1], 12);
  }
  WriteSeparator(w);
  w.WriteU8('h');
  for (int k = 1; k <= 20; ++k) {
    WriteShortText(w, LinePatternNames[20 + k]);
    const TDashEntry& e = gDashTable[11 + k];
    w.WriteDouble(e.TotalLength);
    w.WriteDouble(e.DashCount);
    for (double d : e.Dashes) w.WriteDouble(d);
  }
  WriteSeparator(w);
}

// The printer selected for printing, "" when there is none.
std::string SelectedPrinterName() {
  if (!gActivePrinterName.empty()) return gActivePrinterName;
  return platform::DefaultPrinterName();
}

std::string IncompleteSaveText(int32_t failed) {
  return "Speichern unvollständig: " + std::to_string(failed) +
         " Objekte konnten nicht gespeichert werden!\r\n\r\n"
         "Eventuell ist der Datenträger voll oder es liegt ein anderes Problem vor.\r\n\r\n"
         "Versuchen Sie die Zeichnung auf einem anderen Speichermedium zu sichern.";
}

// The file could not be written: which file, why, and that nothing on the
// disk changed. The autosave points to its folder setting.
std::string WriteFailedText(const std::string& path, const std::string& reason) {
  if (gAutosaveRunning == 1)
    return "Das Erstellen der Autosave-Datei \"" + path + "\" ist fehlgeschlagen: " + reason +
           "\n\nBitte prüfen Sie das Speicherverzeichnis für die Autosave-Dateien.";
  return "Die Zeichnung konnte nicht als \"" + path + "\" gespeichert werden: " + reason +
         "\n\nDie Datei und ihre Sicherheitskopie auf dem Datenträger sind unverändert.";
}

// The file is built in memory a stretch at a time and handed to the safe writer
// whenever a megabyte has gathered; the new file takes the target's name
// only when the whole drawing is in it and on the disk. So the file on disk
// is never left cut off, and saving needs no memory of the file's size.
// The stretch's memory is kept from one save to the next: fresh memory for
// it at every save cost more than writing the objects of a drawing of
// 100,000 into it (each page faulted in anew).
class TFileSink {
 public:
  TFileSink(const std::string& path, const std::string& backup)
      : kept_(!KeptStreamInUse()), w(kept_ ? KeptStream() : own_), file_(path, backup) {
    if (kept_) {
      KeptStreamInUse() = true;
      w.Clear();
    }
  }
  ~TFileSink() {
    if (kept_) KeptStreamInUse() = false;
  }
  TFileSink(const TFileSink&) = delete;
  TFileSink& operator=(const TFileSink&) = delete;

 private:
  // A save started while another is writing (an autosave from the pending
  // messages) takes a stream of its own.
  static BinaryWriter& KeptStream() {
    static BinaryWriter stream;
    return stream;
  }
  static bool& KeptStreamInUse() {
    static bool inUse = false;
    return inUse;
  }
  BinaryWriter own_;
  bool kept_;

 public:
  BinaryWriter& w;
  bool ok() const { return file_.ok(); }
  const std::string& Reason() const { return file_.Reason(); }
  // Between objects and sections: hands a full buffer to the file.
  void FlushWhenFull() {
    if (w.Position() >= kChunk) Flush();
  }
  void Flush() {
    // The content ends at the position: a failed object may have left bytes behind it.
    const auto bytes = w.Data().first(w.Position());
    file_.Write(bytes.data(), bytes.size());
    w.Clear();
  }
  bool Commit() {
    Flush();
    return file_.Commit();
  }
  void Cancel() { file_.Cancel(); }

 private:
  static constexpr size_t kChunk = 1 << 20;
  platform::SafeFileWriter file_;
};

// Builds the file into the stream. Returns false when a failure outside the
// guarded sections and objects ended the building; failed counts the objects
// that could not be written.
bool BuildDrawingFile(TFileSink& sink, const TSaveScan& scan, uint16_t format, int32_t& failed) {
  BinaryWriter& w = sink.w;
  // Header: the tag as a short string of capacity 8, then the format number.
  w.WriteU8(6);
  w.WriteBytes("ZEI.01", 6);
  w.WriteU8(0);
  w.WriteU8(0);
  w.WriteU16(format);

  GuardedSection([&] { WriteSection1(w); });
  if (gEmergencySave != 1) {
    const std::vector<uint8_t> preview = RenderPreviewBitmap();
    if (!preview.empty()) {
      w.WriteU32(static_cast<uint32_t>(preview.size()));
      w.WriteBytes(preview.data(), preview.size());
    }
  }
  WriteSeparator(w);
  GuardedSection([&] { WriteSection3(w); });
  WriteSeparator(w);
  GuardedSection([&] { WriteSection4(w, scan); });
  WriteSeparator(w);
  GuardedSection([&] { WriteSection5(w); });
  WriteSeparator(w);
  WriteDimensionSettingsRecord(w);
  WriteSeparator(w);

  Host().SetStatusText(gStatusSaving);
  Host().ShowFileProgress(0, -1);
  Host().ProcessPendingMessages();

  try {
    WriteViews(w);
    WriteSheets(w);
    WriteTitleBlock(w);
    WriteProtections(w);
    WritePalette(w);
    sink.FlushWhenFull();
    WriteTextures(w);
    sink.FlushWhenFull();
    WriteHatchDefinitions(w, scan);
    WriteCoordinates(w);
    WriteLinePatterns(w);

    TWriterState state;
    state.format = format;
    // The whole percent is looked at every half percent of the objects; the
    // gauge and the pending messages only when it changed.
    int lastPercent = 0;
    const int32_t count = gObjectCount;
    const int32_t progressStep = std::max(1, count / 200);
    int32_t nextProgress = 1;
    for (int32_t i = 1; i <= count; ++i) {
      if (i >= nextProgress || i == count) {
        nextProgress = i + progressStep;
        const int percent = static_cast<int>((int64_t{i} * 200 + count) / (int64_t{2} * count));
        if (percent != lastPercent) {
          lastPercent = percent;
          Host().ShowFileProgress(percent, -1);
          Host().ProcessPendingMessages();
        }
      }
      if (i + kRecordsAhead <= count) PrefetchRecord(i + kRecordsAhead);
      if (!ObjectIsSaved(i)) continue;
      // A failing object leaves nothing behind: the stream and the memory of
      // the attributes written go back to where the object began.
      const size_t start = w.Position();
      const TWriterState before = state;
      try {
        WriteObjectRecord(w, state, i);
      } catch (...) {
        w.Seek(start);
        state = before;
        ++failed;
      }
      sink.FlushWhenFull();
    }
    w.WriteU8('Z');
    WriteShortText(w, SelectedPrinterName());
  } catch (...) {
    platform::ShowMessage(platform::MsgType::Error, kMsgSaveError);
    return false;
  }
  return true;
}

}  // namespace

void InstallDrawingFileWriter() {
  SetDrawingWriter([] { return SaveDrawingFile(); });
}

namespace {
// Whoever links the writer also arms the emergency save with it.
const bool gWriterInstalled = (InstallDrawingFileWriter(), true);
}  // namespace

bool SaveDrawingFile(const std::string& backup) {
  // Format 9 when a written object has a line style 91..124 (as
  // UsesHighLineStyles, but over the objects this save writes: the emergency
  // save at step 0 writes every entry).
  const TSaveScan scan = ScanSavedObjects();
  const uint16_t format = scan.highStyles ? kFormatHighStyles : kFormatCurrent;
  const int64_t startTick = platform::TickCount();
  gFileTransferActive = 1;

  TFileSink sink(gSaveDialogFileName, backup);
  int32_t failed = 0;
  bool built = false;
  if (sink.ok()) {
    try {
      built = BuildDrawingFile(sink, scan, format, failed);
    } catch (...) {
      platform::ShowMessage(platform::MsgType::Error, kMsgSaveError);
      built = false;
    }
  }

  if (failed > 0)
    platform::ShowMessage(platform::MsgType::Warning, IncompleteSaveText(failed));
  if (gInputPointGripsShown == 0) ComputeSelectionExtents();
  Host().SetStatusText("");
  Host().HideFileProgress();
  if (gTypingText == 1) Host().DrawingFileSaved();

  bool written = false;
  if (built) {
    written = sink.Commit();
  } else {
    sink.Cancel();
  }
  if (!sink.ok())
    platform::ShowMessage(platform::MsgType::Warning, WriteFailedText(gSaveDialogFileName, sink.Reason()));
  gFileTransferActive = 0;
  gLabel30Caption = std::to_string(platform::TickCount() - startTick) + "      ";
  return built && written && failed == 0;
}

std::vector<uint8_t> DrawingPreviewBitmap() { return RenderPreviewBitmap(); }
