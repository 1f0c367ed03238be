// A clean drawing for every drawing-file test: a fresh object store and undo
// history, empty layer, sheet, view and texture tables, the current
// attributes at their start values, the hatch folders in a temporary folder,
// a host that records what the reader and writer ask of the main window, and
// the message boxes answered by a script.
#pragma once
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "state/walls.h"
#include "state/layers.h"
#include "commands/sheets.h"
#include "files/IO_Funktionen.h"
#include "state/drawing.h"
#include "files/drawingfile.h"
#include "files/penmatch.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/host.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selectionstate.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "state/attributes.h"
#include "mainwindow/programfolders.h"
#include "mainwindow/settingspass.h"
#include "state/view.h"
#include "state/display.h"
#include "state/window.h"
#include "platform/binstream.h"
#include "platform/messages.h"
#include "state/display.h"
#include "settings/linestyles.h"
#include "state/pens.h"
#include "state/settings.h"
#include "tools/snap.h"

// Records the main window's part of reading and writing.
// Flow texts of the shapes a text's lines take (one line, several, styled,
// empty, long), as lines with their style strings.
using TFlowTextShape = std::vector<std::pair<std::string, std::string>>;
inline std::vector<TFlowTextShape> FlowTextShapes() {
  return {
      {{"Raum 12", "0000000"}},
      {{"Erste Zeile", "00000000000"}, {"Zweite", "000000"}, {"Dritte", "000000"}},
      {{"Fett und kursiv", "111100000222222"}, {"Maße", "3300"}},
      {{"", ""}},
      {{std::string(200, 'w'), std::string(199, '0') + "1"}, {"Ende", "0000"}},
  };
}
// Puts a shape into the text tool's line buffers and returns its line count.
inline uint8_t BufferFlowTextShape(const TFlowTextShape& shape) {
  uint8_t n = 0;
  for (const auto& [line, style] : shape) {
    ++n;
    gFlowTextLines[n] = line;
    gFlowTextStyles[n] = style;
  }
  return n;
}

class FileTestHost : public KernelHost {
 public:
  bool EscapeKeyDown() override { return escapeAtCall > 0 && ++progressCalls == escapeAtCall; }
  void ShowFileProgress(int percent, int objects) override {
    if (onProgress) onProgress(percent);
  }
  int AskLoadAbort() override { return abortChoice; }
  void ShowMissingHatches(const std::string& label, const std::vector<std::string>& names) override {
    missingLabel = label;
    missingNames = names;
  }
  void DrawingFileLoaded(bool recreated) override {
    ++loadedCalls;
    hatchRecreated = recreated;
  }
  void SetWindowCaption(const std::string& text) override { caption = text; }
  void RequestProgramEnd() override { ++programEndRequests; }
  std::string caption;
  int programEndRequests = 0;
  std::function<void(int percent)> onProgress;
  int escapeAtCall = 0;
  int progressCalls = 0;
  int abortChoice = 0;
  std::string missingLabel;
  std::vector<std::string> missingNames;
  int loadedCalls = 0;
  bool hatchRecreated = false;
};

class DrawingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    InitObjectStore();
    ResetUndoState();
    ResetDimensionState();
    SetKernelHost(&host);
    gZoom = 1.0;
    gViewOriginX = gViewOriginY = 0.0;
    gDrawingMode = 0;
    gCurrentColour = 0;
    gCurrentLineStyle = 1;
    gCurrentPen = 1;
    gCurrentLayer = 1;
    gCurrentSubLayer = 1;
    gCurrentLineStart = gCurrentLineEnd = 0;
    gWallBackground = 0;
    gWallBackgroundColour = 0;
    gPointCount = 0;
    gGradientPathCount = 0;
    gDrawingChanged = 0;
    gEmergencySave = 0;
    gAddingDrawing = 0;
    gLoadFailed = gLoadStopRest = gLoadDiscardAll = 0;
    gAbortLoadOnError = 0;
    gFileTransferActive = 0;
    gActivePrinterName.clear();
    for (int l = 0; l <= 64; ++l) {
      gLayerNames[l].clear();
      gLayerShown[l] = 0;
      gLayerScale[l] = 0.0;
      gSubLayerDisplayMode[l] = 0;
      gActiveSubLayer[l] = 1;
      gLayerProtected[l] = 0;
      for (int s = 0; s <= 64; ++s) {
        gSubLayerNames[l][s].clear();
        gSubLayerShown[l][s] = 0;
        gSubLayerProtected[l][s] = 0;
      }
    }
    gLayerNames[1] = "Ebene 1";
    gSubLayerNames[1][1] = "Unterebene 1";
    gLayerDisplayMode = 0;
    for (int s = 0; s <= kSheetTableSize; ++s) {
      gSheets[s] = TSheetRecord{};
      gSheetNames[s].clear();
    }
    gSheetCount = 1;
    gCurrentSheet = 1;
    gSheetWidth = 297;
    gSheetHeight = 210;
    gSheetLeft = 4852;
    gSheetTop = 4895;
    gSheets[1] = {gSheetLeft, gSheetTop, gSheetWidth, gSheetHeight};
    gSheetNames[1] = "Blatt 1";
    for (int v = 0; v <= kViewSlots; ++v) {
      std::memset(&gViews[v], 0, sizeof(TViewRecord));
      gViewNames[v].clear();
    }
    for (auto& row : gTitleBlockTable) row[1].clear();
    ClearDrawingLists();
    for (int p = 1; p <= 24; ++p) gPenWidths[p] = 1000 * p;
    gDrawingScale = 100;
    gUnitIndex = 3;
    gUnitFactor = 0.001;
    gUnitName = "m";
    gUserOriginX = gUserOriginY = 0;
    gGridOriginX = gGridOriginY = 0;
    gGridAngle = 0;
    gCoordinateRotation = 0;
    gSheetFrameShown = 1;
    gFilingMarginLeft = 0;
    gHatchCode = "12345678";
    gHatchStandardFolder = dir.path().toStdString() + "/std/";
    gHatchDrawingFolder = dir.path().toStdString() + "/drw/";
    std::filesystem::create_directories(gHatchStandardFolder);
    std::filesystem::create_directories(gHatchDrawingFolder);
    BeginUndoStep();
  }
  void TearDown() override { SetKernelHost(nullptr); }

  std::string Path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
  // The messages shown, with the test's folder left out of the file names
  // they give, so that the expected texts can name "d.krz".
  std::vector<std::string> Said() const {
    std::vector<std::string> texts = messages.Texts();
    const std::string folder = Path("");
    for (std::string& t : texts)
      for (size_t at; (at = t.find(folder)) != std::string::npos;) t.erase(at, folder.size());
    return texts;
  }

  // Saves the drawing under the name and returns the file's bytes.
  std::vector<uint8_t> Save(const std::string& name = "z.krz") {
    gSaveDialogFileName = Path(name);
    EXPECT_TRUE(SaveDrawingFile());
    auto bytes = ReadAll(Path(name));
    KeepForFuzzing(bytes);
    return bytes;
  }
  // scripts/fuzz-reader collects every file the tests build as its seed
  // corpus in the folder KELVORA_FUZZ_CORPUS names.
  static void KeepForFuzzing(const std::vector<uint8_t>& bytes) {
    const char* corpus = std::getenv("KELVORA_FUZZ_CORPUS");
    if (!corpus || bytes.empty()) return;
    const std::string name = std::to_string(std::hash<std::string>{}(std::string(bytes.begin(), bytes.end())));
    std::ofstream f(std::string(corpus) + "/" + name + ".krz", std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    KeepForFuzzing(bytes);
  }
  // Clears the drawing as the file dispatch does before it opens a file.
  void ClearForOpen() {
    ClearDrawing();
    ClearUndoHistory();
    for (int v = 1; v <= kViewSlots; ++v) gViewNames[v].clear();
  }
  // Opens (or adds) the file.
  void Load(const std::string& path, bool adding = false) {
    if (!adding) ClearForOpen();
    gAddingDrawing = adding ? 1 : 0;
    LoadDrawingFile(nullptr, path);
    gAddingDrawing = 0;
  }
  // The objects that exist, by kind.
  int CountKind(TObjectKind kind) const {
    int n = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kind) ++n;
    return n;
  }

  QTemporaryDir dir;
  FileTestHost host;
  platform::ScriptedResponder messages;
};

// Builds a drawing file byte by byte.
class FileBuilder {
 public:
  platform::BinaryWriter w;
  void Tag(const char* tag) {
    w.WriteU8(6);
    w.WriteBytes(tag, 6);
    w.WriteU8(0);
    w.WriteU8(0);
  }
  void Sep() { w.WriteBytes(kSeparator, 3); }
  void U8(uint8_t v) { w.WriteU8(v); }
  void U16(uint16_t v) { w.WriteU16(v); }
  void I16(int16_t v) { w.WriteI16(v); }
  void I32(int32_t v) { w.WriteI32(v); }
  void U32(uint32_t v) { w.WriteU32(v); }
  void F32(float v) { w.WriteFloat(v); }
  void F64(double v) { w.WriteDouble(v); }
  void Str(const std::string& s) { w.WriteShortString(s); }
  // Section 1 without preview: sheet shown (unless Dorvik), size, 24 pens.
  void Section1(bool withShown, uint16_t width = 297, uint16_t height = 210) {
    if (withShown) U8(1);
    U16(width);
    U16(height);
    U8(24);
    for (int p = 1; p <= 24; ++p) F64(0.1 * p);
  }
  void Section3() {
    U8(1);
    I32(2);
    I32(4);
    F64(10.0);
    U8(0);
  }
  // One layer "Ebene 1" with sub-layer "Unterebene 1", current 1 / 1.
  void Section4() {
    U8(1);
    Str("Ebene 1");
    U8(1);
    F64(0.0);
    U8(1);
    U8(1);
    Str("Unterebene 1");
    U8(1);
    U8(0);
    U8(0);
    U8(1);
    U8(1);
  }
  // Section 5: with tail unless the two oldest tags; with the horizontal
  // angle byte from format 8 on.
  void Section5(bool withTail, bool withHorizontal) {
    U8(1);
    F64(1.0);
    U8(0), U8(0), U8(0);
    F64(50.0);
    U8(0), U8(0);
    for (int k = 0; k < 6; ++k) U8(0);
    if (!withTail) return;
    U8(3);
    F32(1.5f), F32(2.5f), F32(2.5f), F32(1.414f);
    F64(20.0);
    U8(3);
    F32(3.5f);
    Str("Arial");
    if (withHorizontal) U8(0);
  }
  void Line(double x1, double y1, double x2, double y2) {
    U8('L');
    F64(x1), F64(y1), F64(x2), F64(y2);
  }
  std::vector<uint8_t> Bytes() {
    auto d = w.Data();
    return std::vector<uint8_t>(d.begin(), d.end());
  }
};

// A "ZEI.01" file without preview: header, the sections, the records that
// `records` adds, then "Z".
template <typename F>
std::vector<uint8_t> ZeiFile(F&& records, uint16_t format = 8) {
  FileBuilder b;
  b.Tag("ZEI.01");
  b.U16(format);
  b.Section1(true);
  b.Sep();
  b.Section3();
  b.Sep();
  b.Section4();
  b.Sep();
  b.Section5(true, format >= 8);
  b.Sep();
  records(b);
  b.U8('Z');
  return b.Bytes();
}

// True when the bytes end with the tail.
inline bool EndsWith(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& tail) {
  return bytes.size() >= tail.size() && std::equal(tail.begin(), tail.end(), bytes.end() - tail.size());
}
