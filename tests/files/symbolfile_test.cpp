// Symbol files: every header version, the pen and style translation, cut-off
// and damaged files, and writing the selection as a group.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "files/symbolfile.h"
#include "kernel/objectstore_insert.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "kernel/images_store.h"
#include "platform/maskbitmap.h"
#include "tests/files/drawingfile_fixture.h"

namespace {

class SymbolHost : public FileTestHost {
 public:
  void DrawCanvasText(int x, int y, const std::string& text) override {
    canvasText = text;
    canvasX = x;
    canvasY = y;
  }
  std::string canvasText;
  int canvasX = -1, canvasY = -1;
};

// Builds a symbol file of a given header by hand.
struct TSymbolBytes {
  platform::BinaryWriter w;
  int rank;
  TSymbolBytes(const std::string& header, int headerField = 14) {
    rank = SymbolHeaderRank(header);
    const size_t start = w.Position();
    w.WriteShortString(header);
    w.Seek(start + static_cast<size_t>(headerField));
    if (SymbolHeaderHasPreview(header)) {
      w.WriteU32(3);
      w.WriteBytes("BMP", 3);
      w.WriteU8(0);  // content flags
    }
  }
  void Pens(const std::vector<double>& widths) {
    w.WriteU8(static_cast<uint8_t>(widths.size()));
    for (double d : widths) w.WriteDouble(d);
    if (rank >= 3)
      for (int k = 0; k < 20; ++k)
        for (int m = 0; m < 12; ++m) w.WriteU8(gSimpleLinePatternDashes[k][m]);
  }
  void Scale(double s) { w.WriteDouble(s); }
  void Line(char tag, double x1, double y1, double x2, double y2) {
    w.WriteU8(static_cast<uint8_t>(tag));
    w.WriteDouble(x1);
    w.WriteDouble(y1);
    w.WriteDouble(x2);
    w.WriteDouble(y2);
  }
  void Style(int16_t s) {
    w.WriteU8('S');
    if (rank >= 4) w.WriteI16(s);
    else w.WriteI8(static_cast<int8_t>(s));
  }
  std::vector<uint8_t> Bytes() { return std::vector<uint8_t>(w.Data().begin(), w.Data().end()); }
};

std::vector<double> DefaultWidths() {
  std::vector<double> v;
  for (int p = 1; p <= 24; ++p) v.push_back(p * 0.1);
  return v;
}

class SymbolFileTest : public DrawingFileTest {
 protected:
  void SetUp() override {
    DrawingFileTest::SetUp();
    SetKernelHost(&symbolHost);
    gClipboardCopyActive = 0;
  }
  int32_t Insert(const std::vector<uint8_t>& bytes, const std::string& ext = ".KRS") {
    KeepForFuzzing(bytes);
    return LoadSymbolBytes({bytes.data(), bytes.size()}, ext);
  }
  // Opens the bytes as the symbol file lesen.krs into an empty drawing, as
  // "Symbole › Laden" does; the objects read.
  int32_t LoadAsSymbolFile(const std::vector<uint8_t>& bytes) {
    ClearDrawing();
    ClearUndoHistory();
    WriteAll(Path("lesen.krs"), bytes);
    gSymbolOpenFileName = Path("lesen.krs");
    messages.Clear();
    return LoadSymbolFile();
  }
  int Existing(TObjectKind kind) const {
    int n = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kind) ++n;
    return n;
  }
  // Three selected lines saved as the symbol "teil.krs": three line records
  // (33 bytes each) before its "Y" and "Z".
  void SaveThreeLines() {
    for (int k = 0; k < 3; ++k) {
      ASSERT_TRUE(AddLine(0, k, 0, k + 5, 5));
      StampNewObject(gObjectCount);
      SetSelected(gObjectCount, 1);
    }
    gSymbolSaveFileName = Path("teil.krs");
    ASSERT_TRUE(SaveSymbolFile());
  }
  // The selected objects saved as the symbol file of the name as they are,
  // not grouped; the file's bytes.
  std::vector<uint8_t> SaveSelectionAsItIs(const std::string& name) {
    gSelectionPresent = 1;
    gClipboardCopyActive = 1;
    gSymbolSaveFileName = Path(name);
    EXPECT_TRUE(SaveSymbolFile());
    gClipboardCopyActive = 0;
    auto bytes = ReadAll(Path(name));
    KeepForFuzzing(bytes);
    return bytes;
  }
  SymbolHost symbolHost;
};

// Every one of the eleven headers reads its layout and inserts one undo step.
TEST_F(SymbolFileTest, EveryHeaderVersionInsertsAsOneUndoStep) {
  const std::vector<std::pair<std::string, int>> headers = {
      {"Dorvik Detail", 14},  {"KMT97 2D SYMBOL", 16}, {"varnex Detail", 14}, {"KelvoraSymbol", 14},
      {"Kelvora300Sym", 14},  {"Kelvora400Sym", 14},   {"Kelvora450Sym", 14}, {"Kelvora500Sym", 14},
      {"Kelvora550Sym", 14},  {"Kelvora600Sym", 14},   {"Kelvora650Sym", 14}};
  for (const auto& [header, field] : headers) {
    SCOPED_TRACE(header);
    ClearDrawing();
    ClearUndoHistory();
    TSymbolBytes f(header, field);
    f.Pens(DefaultWidths());
    f.Scale(0);
    f.Line('L', 0, 0, 10, 0);
    f.Line('L', 0, 0, 0, 10);
    f.w.WriteU8('Z');
    const int32_t n = Insert(f.Bytes(), field == 16 ? ".SY2" : ".KRS");
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Existing(kKindLine), 2);
    EXPECT_EQ(gSymbolScale, 100.0);  // 0 reads as 100
    EXPECT_EQ(gCurrentObject, 1);
    UndoStep();
    EXPECT_EQ(Existing(kKindLine), 0);
  }
}

TEST_F(SymbolFileTest, PensMapByNearestWidthAndUnknownPensAreNotPassedThrough) {
  TSymbolBytes f("KelvoraSymbol");
  std::vector<double> widths = DefaultWidths();
  widths[2] = 0.71;  // file pen 3 is nearest to program pen 7 (0.7 mm)
  f.Pens(widths);
  f.Scale(50);
  f.w.WriteU8('P');
  f.w.WriteU8(3);
  f.Line('L', 0, 0, 1, 0);
  f.w.WriteU8('P');
  f.w.WriteU8(200);  // beyond the file's pen table
  f.Line('L', 0, 0, 2, 0);
  f.w.WriteU8('Z');
  ASSERT_EQ(Insert(f.Bytes()), 2);
  EXPECT_EQ(GetPen(1), 7);
  EXPECT_EQ(GetPen(2), 7);
  EXPECT_EQ(gSymbolScale, 50.0);
}

TEST_F(SymbolFileTest, UserLineStylesAreTranslated) {
  {
    TSymbolBytes f("Kelvora300Sym");
    f.Pens(DefaultWidths());
    f.Scale(100);
    f.Style(15);
    f.Line('L', 0, 0, 1, 0);
    f.w.WriteU8('Z');
    ASSERT_EQ(Insert(f.Bytes()), 1);
    EXPECT_EQ(GetLineStyle(gObjectCount), 74);
  }
  {
    // The file's patterns are the drawing's own: pattern 4 maps to itself.
    for (int k = 0; k < 20; ++k)
      for (int m = 0; m < 12; ++m) gSimpleLinePatternDashes[k][m] = static_cast<uint8_t>(k * 12 + m + 1);
    TSymbolBytes f("Kelvora400Sym");
    f.Pens(DefaultWidths());
    f.Scale(100);
    f.Style(15);
    f.Line('L', 0, 0, 1, 0);
    f.w.WriteU8('Z');
    ASSERT_EQ(Insert(f.Bytes()), 1);
    EXPECT_EQ(GetLineStyle(gObjectCount), 15);
  }
}

TEST_F(SymbolFileTest, LineTagsGiveTheirKinds) {
  TSymbolBytes f("Kelvora650Sym");
  f.Pens(DefaultWidths());
  f.Scale(100);
  f.w.WriteU8('q');
  f.w.WriteU8(2);
  f.w.WriteU8(3);
  f.Line('L', 1, 2, 3, 4);
  f.Line('R', 1, 2, 3, 4);
  f.Line('W', 1, 2, 3, 4);
  f.Line('O', 1, 2, 3, 4);
  f.w.WriteU8('Z');
  ASSERT_EQ(Insert(f.Bytes()), 4);
  EXPECT_EQ(GetObjectKind(1), kKindLine);
  EXPECT_EQ(GetObjectKind(2), kKindLine);
  EXPECT_EQ(GetObjectKind(3), kKindWallLine);
  EXPECT_EQ(GetObjectKind(4), kKindWallOutline);
  double x1, y1, x2, y2;
  GetLinePoints(1, x1, y1, x2, y2);
  EXPECT_EQ(gObjLineStart, 2);
  EXPECT_EQ(gObjLineEnd, 3);
  GetLinePoints(4, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, 1);
  EXPECT_DOUBLE_EQ(y2, 4);
}

TEST_F(SymbolFileTest, FileCutAfterGroupBeginGivesAClosedGroupAndStrayEndIsIgnored) {
  TSymbolBytes f("Kelvora650Sym");
  f.Pens(DefaultWidths());
  f.Scale(100);
  f.w.WriteU8('Y');  // no open group: ignored
  f.w.WriteU8('G');
  for (int k = 0; k < 4; ++k) f.w.WriteDouble(k);
  f.w.WriteShortString("TUER.KRS");
  f.Line('L', 0, 0, 5, 5);
  f.w.WriteU8('L');  // cut in the middle of a record
  f.w.WriteDouble(1);
  ASSERT_EQ(Insert(f.Bytes()), 3);
  EXPECT_EQ(GetObjectKind(1), kKindGroupBegin);
  EXPECT_EQ(GetGroupName(1), "TUER.KRS");
  EXPECT_EQ(GetObjectKind(2), kKindLine);
  EXPECT_EQ(GetObjectKind(3), kKindGroupEnd);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(GetSelected(i), 1);
}

// The group a symbol brings gets the extents of its members, and the
// selection afterwards is what it was before plus the new objects, whatever
// else carries flags in the drawing.
TEST_F(SymbolFileTest, AnInsertedGroupMeasuresItsMembersBesideOtherFlags) {
  TSymbolBytes f("Kelvora650Sym");
  f.Pens(DefaultWidths());
  f.Scale(100);
  f.w.WriteU8('G');
  for (int k = 0; k < 4; ++k) f.w.WriteDouble(0);
  f.w.WriteShortString("FENSTER.KRS");
  f.Line('L', 10, 20, 30, 5);
  f.Line('L', -4, 7, 12, 60);
  f.w.WriteU8('G');  // a nested group
  for (int k = 0; k < 4; ++k) f.w.WriteDouble(0);
  f.w.WriteShortString("GRIFF");
  f.Line('L', 2, 3, 4, 90);
  f.w.WriteU8('Y');
  f.w.WriteU8('Y');
  f.w.WriteU8('Z');
  const std::vector<uint8_t> symbol = f.Bytes();
  struct TCase {
    const char* name;
    bool shown;           // the selection shown before the insertion
    bool keptAfterwards;  // flags without a shown selection stay
  };
  for (const TCase c : {TCase{"nothing flagged", false, false}, TCase{"a selection shown, marks beside it", true, false},
                        TCase{"flags without a shown selection", false, true}}) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    ClearUndoHistory();
    BeginUndoStep();
    for (int k = 0; k < 40; ++k) {
      ASSERT_TRUE(AddLine(0, k, 0, k + 1, 1));
      StampNewObject(gObjectCount);
    }
    BeginUndoStep();
    MarkDeletedInStep(5);  // a hidden entry among the drawing
    std::vector<int32_t> flagged;
    if (c.name != std::string("nothing flagged")) {
      flagged = {3, 5, 40};
      for (int32_t i : flagged) gSelected[i] = 1;
      gMarked[7] = 1;
      gSelectionPresent = c.shown ? 1 : 0;
    }
    const int32_t before = gObjectCount;
    ASSERT_EQ(Insert(symbol), 7);
    std::vector<int32_t> selected, expected;
    for (int32_t i = 1; i <= gObjectCapacity; ++i)
      if (gSelected[i] != 0) selected.push_back(i);
    if (c.keptAfterwards) expected = flagged;
    for (int32_t i = before + 1; i <= gObjectCount; ++i) expected.push_back(i);
    EXPECT_EQ(selected, expected);
    // Each group's record against the extents of its members alone.
    for (const int32_t begin : {before + 1, before + 4}) {
      int32_t end = begin, depth = 0;
      do {
        depth += GetObjectKind(end) == kKindGroupBegin ? 1 : GetObjectKind(end) == kKindGroupEnd ? -1 : 0;
      } while (depth > 0 && ++end <= gObjectCount);
      double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GetGroupExtents(begin, x1, y1, x2, y2);
      std::vector<uint8_t> keep(gSelected.data(), gSelected.data() + gObjectCapacity + 1);
      std::fill(gSelected.data(), gSelected.data() + gObjectCapacity + 1, 0);
      for (int32_t i = begin + 1; i < end; ++i)
        if (GetObjectKind(i) == kKindLine) gSelected[i] = 1;
      ComputeSelectionExtentsQuiet();
      EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}),
                std::vector<double>({gSelectionMinX, gSelectionMinY, gSelectionMaxX, gSelectionMaxY}))
          << begin;
      std::copy(keep.begin(), keep.end(), gSelected.data());
    }
  }
}

TEST_F(SymbolFileTest, BadHeaderOrExtensionDrawsWrongFormatAndCreatesNothing) {
  const int32_t colour = gCurrentColour = 0x123456;
  gViewOriginX = 7;
  struct Case {
    std::vector<uint8_t> bytes;
    std::string ext;
  };
  TSymbolBytes good("Kelvora650Sym");
  good.Pens(DefaultWidths());
  good.Scale(100);
  good.Line('L', 0, 0, 1, 1);
  TSymbolBytes bad("Kelvora999Sym");
  const std::vector<Case> cases = {{bad.Bytes(), ".KRS"}, {good.Bytes(), ".DXF"}, {{}, ".KRS"}, {{200, 'K'}, ".KRS"}};
  for (const auto& c : cases) {
    symbolHost.canvasText.clear();
    EXPECT_EQ(Insert(c.bytes, c.ext), 0);
    EXPECT_EQ(symbolHost.canvasText, "Falsches Dateiformat");
    EXPECT_EQ(symbolHost.canvasX, 10);
    EXPECT_EQ(symbolHost.canvasY, 10);
  }
  EXPECT_EQ(gObjectCount, 0);
  EXPECT_EQ(gCurrentColour, colour);
  EXPECT_EQ(gViewOriginX, 7);
}

// Counts and sizes beyond the data end the read without overrunning.
TEST_F(SymbolFileTest, HugeCountsAndSizesAreRefused) {
  const std::vector<char> tags = {'F', 'A', 'V', 'I', 'J', char(0xD6)};
  for (char tag : tags) {
    SCOPED_TRACE(tag);
    TSymbolBytes f("Kelvora650Sym");
    f.Pens(DefaultWidths());
    f.Scale(100);
    f.Line('L', 0, 0, 1, 1);
    f.w.WriteU8(static_cast<uint8_t>(tag));
    for (int k = 0; k < 60; ++k) f.w.WriteU8(0xFF);
    const int32_t before = gObjectCount;
    EXPECT_EQ(Insert(f.Bytes()), 1);
    EXPECT_EQ(gObjectCount, before + 1);
  }
}

TEST_F(SymbolFileTest, SavingThreeLinesWritesOneGroupNamedLikeTheFile) {
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(AddLine(0, 100 + k, 200, 110 + k, 220));
    StampNewObject(gObjectCount);
    SetSelected(gObjectCount, 1);
  }
  gSymbolSaveFileName = Path("tuer.krs");
  ASSERT_TRUE(SaveSymbolFile());
  EXPECT_EQ(Existing(kKindGroupBegin), 1);
  int32_t begin = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && GetObjectKind(i) == kKindGroupBegin) begin = i;
  EXPECT_EQ(GetGroupName(begin), "TUER.KRS");
  // The drawing's own coordinates did not move.
  double x1, y1, x2, y2;
  GetLinePoints(begin + 1, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, 100);
  EXPECT_DOUBLE_EQ(y2, 220);

  const auto bytes = ReadAll(Path("tuer.krs"));
  KeepForFuzzing(bytes);
  ASSERT_GE(bytes.size(), 14u);
  EXPECT_EQ(bytes[0], 13);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 14), "Kelvora650Sym");
  EXPECT_EQ(bytes.back(), 'Z');

  // Read back into an empty drawing: a group of three lines at the corner.
  ClearDrawing();
  ClearUndoHistory();
  gSymbolOpenFileName = Path("tuer.krs");
  ASSERT_EQ(LoadSymbolFile(), 5);
  EXPECT_EQ(GetObjectKind(1), kKindGroupBegin);
  EXPECT_EQ(GetGroupName(1), "TUER.KRS");
  EXPECT_EQ(Existing(kKindLine), 3);
  EXPECT_EQ(GetObjectKind(5), kKindGroupEnd);
  GetLinePoints(2, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(x1, 0);
  EXPECT_DOUBLE_EQ(y1, 0);
  EXPECT_DOUBLE_EQ(x2, 10);
  EXPECT_DOUBLE_EQ(y2, 20);
  EXPECT_EQ(gSymbolScale, 100.0);
}

TEST_F(SymbolFileTest, FilledShapesKeepTheirFillAndOldAlphaNames) {
  TSymbolBytes f("Kelvora650Sym");
  f.Pens(DefaultWidths());
  f.Scale(100);
  f.Style(-1);
  f.w.WriteU8('f');
  f.w.WriteU16(3);
  for (double v : {0.0, 0.0, 10.0, 0.0, 10.0, 10.0}) f.w.WriteDouble(v);
  f.w.WriteShortString("Alpha40");
  f.w.WriteU8(1);
  f.w.WriteI32(0xFF);
  f.w.WriteU16(0);
  f.w.WriteU8(0);
  f.w.WriteI32(0);  // hatch background (rank 8)
  f.w.WriteU8(0);
  f.w.WriteU8(99);  // alpha byte: the name's value wins
  f.w.WriteU8('Z');
  ASSERT_EQ(Insert(f.Bytes()), 1);
  std::string hatch = "x";
  GetHatchName(1, hatch);
  EXPECT_EQ(hatch, "");
  EXPECT_EQ(GetTransparency(1), 40);
  EXPECT_EQ(GetOutlineFlag(1), 1);
  EXPECT_EQ(GetFillColour(1), 0xFF);
}

}  // namespace

namespace {

// Every prefix and every single flipped byte of a written symbol inserts
// without overrunning and leaves the groups balanced.
TEST_F(SymbolFileTest, CutAndFlippedFilesNeverOverrunOrUnbalanceGroups) {
  ASSERT_NO_FATAL_FAILURE(SaveThreeLines());
  const auto bytes = ReadAll(Path("teil.krs"));
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    ClearDrawing();
    ClearUndoHistory();
    Insert(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    ASSERT_EQ(GroupNestingBalance(), 0) << cut;
  }
  for (size_t at = 0; at < bytes.size(); at += 5) {
    auto flipped = bytes;
    flipped[at] ^= 0xA5;
    ClearDrawing();
    ClearUndoHistory();
    Insert(flipped);
    ASSERT_EQ(GroupNestingBalance(), 0) << at;
  }
}

// A damaged symbol keeps what was read and says so, with how much was read:
// a file cut off, one whose damage reads as an early end record, and one
// with bytes behind its end. A whole file says nothing.
TEST_F(SymbolFileTest, ADamagedSymbolSaysSoAndKeepsWhatWasRead) {
  ASSERT_NO_FATAL_FAILURE(SaveThreeLines());
  const auto whole = ReadAll(Path("teil.krs"));
  // The file ends with the three line records (33 bytes each), "Y" and "Z".
  const size_t thirdLine = whole.size() - 2 - 33;
  ASSERT_EQ(whole[thirdLine], 'L');
  auto earlyEnd = whole;
  earlyEnd[thirdLine] = 'Z';
  auto trailing = whole;
  trailing.push_back('L');
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool damaged;
  } cases[] = {
      {"whole", whole, false},
      {"cut in the third line", std::vector<uint8_t>(whole.begin(), whole.begin() + thirdLine + 10), true},
      {"early end record", earlyEnd, true},
      {"bytes behind the end", trailing, true},
  };
  for (const auto& c : cases) {
    const int32_t read = LoadAsSymbolFile(c.bytes);
    EXPECT_EQ(read, gObjectCount) << c.what;
    if (!c.damaged) {
      EXPECT_TRUE(messages.Texts().empty()) << c.what;
      EXPECT_EQ(Existing(kKindLine), 3) << c.what;
      continue;
    }
    EXPECT_EQ(Existing(kKindLine), c.bytes == trailing ? 3 : 2) << c.what;
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Die Symboldatei \"" + Path("lesen.krs") +
                                       "\" ist beschädigt: Die Datei endet vorzeitig oder ist ab einer Stelle "
                                       "unlesbar. Gelesen wurden " +
                                       std::to_string(read) + " Objekte, alle weiteren fehlen."})
        << c.what;
  }
}

// The preview picture is most of a symbol file, so most damage lands in it:
// a picture that lost or doubled a block, or whose stated length is
// damaged, costs no object; bytes where a record should begin are skipped.
// Each says that the file is damaged and how much was read.
TEST_F(SymbolFileTest, ADamagedPictureOrAStrayByteCostsNoObject) {
  ASSERT_NO_FATAL_FAILURE(SaveThreeLines());
  const auto whole = ReadAll(Path("teil.krs"));
  const size_t picture = 14 + 4;  // behind the header and the picture's length
  ASSERT_EQ(whole[picture], 'B');
  auto lost = whole;
  lost.erase(lost.begin() + 2000, lost.begin() + 2064);
  auto doubled = whole;
  doubled.insert(doubled.begin() + 5000, whole.begin() + 5000, whole.begin() + 5020);
  auto length = whole;
  length[17] ^= 0x40;  // the highest byte of the picture's length
  auto stray = whole;
  stray.insert(stray.end() - 2 - 33, 0x01);  // before the third line
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {{"64 bytes lost inside the picture", lost},
               {"20 bytes doubled inside the picture", doubled},
               {"the picture's length damaged", length},
               {"a stray byte between records", stray}};
  for (const auto& c : cases) {
    EXPECT_EQ(LoadAsSymbolFile(c.bytes), 5) << c.what;
    EXPECT_EQ(Existing(kKindLine), 3) << c.what;
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Die Symboldatei \"" + Path("lesen.krs") +
                                                         "\" ist beschädigt: Unlesbare Stellen wurden übersprungen. "
                                                         "Gelesen wurden 5 Objekte."})
        << c.what;
  }
}

// A picture's mask that does not fill its bitmap is named; the picture
// stays without it, opaque.
TEST_F(SymbolFileTest, AMaskThatDoesNotFillItsBitmapIsNamed) {
  QImage picture(8, 6, QImage::Format_RGB888), mask(20, 10, QImage::Format_Grayscale8);
  picture.fill(qRgb(10, 120, 200));
  mask.fill(128);
  ASSERT_TRUE(AddRasterImage(picture, 0, 10, 10, 18, 10, 10, 16));
  StampNewObject(gObjectCount);
  SetRasterMask(gObjectCount, &mask);
  SetSelected(gObjectCount, 1);
  const auto whole = SaveSelectionAsItIs("maske.krs");
  const std::string bitmap = platform::EncodeMaskBitmap(mask);
  const auto at = std::search(whole.begin(), whole.end(), bitmap.begin(), bitmap.end(),
                              [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
  ASSERT_NE(at, whole.end());
  auto taller = whole;
  ++taller[static_cast<size_t>(at - whole.begin()) + 22];  // one row more than the codes fill
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged);
    ASSERT_EQ(LoadAsSymbolFile(damaged ? taller : whole), 1);
    ASSERT_EQ(Existing(kKindRaster), 1);
    EXPECT_EQ(HasRasterMask(gObjectCount), !damaged);
    EXPECT_EQ(gRasterPool[gRecordIndex[gObjectCount]].Transparency, damaged ? 0 : 1);
    EXPECT_EQ(messages.Texts(), damaged ? std::vector<std::string>{"Die Symboldatei \"" + Path("lesen.krs") +
                                                                   "\" ist beschädigt: 1 Transparenzmaske konnte "
                                                                   "nicht gelesen werden. Gelesen wurde 1 Objekt."}
                                        : std::vector<std::string>{});
  }
}

}  // namespace

namespace {

// Texts, flow texts, dimensions, gradients, pictures and metafiles travel
// through a symbol file and come back where they were, relative to the corner.
TEST_F(SymbolFileTest, EveryKindOfObjectTravelsThroughASymbolFile) {
  ASSERT_TRUE(AddLine(0, 100, 200, 150, 260));
  ASSERT_TRUE(AddText("Tür", "Arial", 110, 210, 3.5f, 1.0f, 15.0f, 1, 0, 1, 0, 0, 0, 0x0000FF));
  gFlowTextLines[1] = "Hallo";
  gFlowTextStyles[1] = "01000";
  gFlowTextLines[2] = "Welt";
  gFlowTextStyles[2] = "0000";
  ASSERT_TRUE(AddFlowText("Arial", 2, 120, 220, 50, 3.5f, 0, 1, 0x00FF00, 0x123456, 2, 3, 4, 120));
  CurrentDimensionSettings.UpperTolerance = "+0,1";
  CurrentDimensionSettings.TextFlags = 2;
  CurrentDimensionSettings.PrefixM = 1;
  ASSERT_TRUE(AddDimension(0, 0x00FFFF, 100, 240, 140, 240, 140, 250, 100, 250, 0, 0));
  SetDimensionTexts(gObjectCount, "ca.", "mm", true, true);
  gPointCount = 3;
  gPointX[1] = 100, gPointY[1] = 200, gPointX[2] = 130, gPointY[2] = 200, gPointX[3] = 130, gPointY[3] = 230;
  ASSERT_TRUE(AddGradient(2, 0x0000FF, 0xFF0000, 1, 0));
  SetTransparency(gObjectCount, 77);
  QImage picture(4, 2, QImage::Format_RGB888);
  for (int x = 0; x < 4; ++x) {
    picture.setPixelColor(x, 0, QColor(10 * x, 20, 30));
    picture.setPixelColor(x, 1, QColor(40, 50 * x, 60));
  }
  ASSERT_TRUE(AddRasterImage(picture, 1, 100, 200, 110, 200, 100, 205));
  ASSERT_TRUE(AddMetafile(std::string("\xD7\xCD\xC6\x9A metafile", 13), 100, 200, 120, 210, 105, 220));
  const int32_t count = gObjectCount;
  for (int32_t i = 1; i <= count; ++i) {
    StampNewObject(i);
    SetSelected(i, 1);
  }
  const auto bytes = SaveSelectionAsItIs("alles.krs");

  // The preview shows the drawing, not an empty picture.
  platform::BinaryReader in(bytes.data(), bytes.size());
  in.Skip(14);
  const uint32_t previewSize = in.ReadU32();
  const auto previewBytes = in.ReadBytes(previewSize);
  QImage preview;
  ASSERT_TRUE(preview.loadFromData(previewBytes.data(), static_cast<int>(previewBytes.size()), "BMP"));
  EXPECT_EQ(preview.size(), QSize(64, 64));
  int inked = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) inked += preview.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
  EXPECT_GT(inked, 20);

  // Into an empty drawing, with other dimension settings.
  ClearDrawing();
  ClearUndoHistory();
  CurrentDimensionSettings = TDimensionStyle{};
  CurrentDimensionSettings.TextHeight = 7.0f;
  ASSERT_EQ(Insert(bytes), count);
  EXPECT_EQ(CurrentDimensionSettings.TextHeight, 7.0f);  // the user's style is put back
  double lx1, ly1, lx2, ly2;
  GetLinePoints(1, lx1, ly1, lx2, ly2);
  const double dx = 100 - lx1, dy = 200 - ly1;

  const Ttextdaten& t = *RecordOfKind(gTextPool, 2, kKindText);
  EXPECT_EQ(t.Text, "Tür");
  EXPECT_DOUBLE_EQ(t.X + dx, 110);
  EXPECT_DOUBLE_EQ(t.Y + dy, 210);
  EXPECT_EQ(t.Angle, 15.0f);
  EXPECT_EQ(t.Underline, 1);
  EXPECT_EQ(t.Colour, 0x0000FF);

  const Tfliestextdaten& f = *RecordOfKind(gFlowTextPool, 3, kKindFlowText);
  ASSERT_EQ(f.LineCount, 2);
  EXPECT_EQ(f.Lines.Line(2), "Welt");
  EXPECT_EQ(f.Lines.Style(1), "01000");
  EXPECT_EQ(f.TextColour, 0x00FF00);
  EXPECT_EQ(f.SecondColour, 0x123456);
  EXPECT_EQ(f.Depth3D, 4);
  EXPECT_EQ(f.LineSpacing, 120);
  EXPECT_DOUBLE_EQ(f.X + dx, 120);

  const tmessdaten& d = *RecordOfKind(gDimensionPool, 4, kKindDimension);
  EXPECT_EQ(d.DimKind, 0);
  EXPECT_DOUBLE_EQ(d.X2 + dx, 140);
  EXPECT_DOUBLE_EQ(d.Y3 + dy, 250);
  EXPECT_EQ(d.Style.UpperTolerance, "+0,1");
  EXPECT_EQ(d.Style.TextFlags, 2);
  EXPECT_EQ(d.Style.PrefixM, 1);
  EXPECT_EQ(d.Style.TextBefore, "ca.");
  EXPECT_EQ(d.Style.TextAfter, "mm");

  const Tpolygondaten& g = *RecordOfKind(gPolygonPool, 5, kKindGradient);
  EXPECT_EQ(g.GradientType, 52);
  EXPECT_EQ(g.PointCount, 3);
  EXPECT_DOUBLE_EQ(g.X[2] + dx, 130);
  EXPECT_EQ(g.SecondColour, 0xFF0000);
  EXPECT_EQ(GetTransparency(5), 77);

  double p[6];
  uint8_t transparency = 0;
  QImage back;
  GetRasterImage(6, p[0], p[1], p[2], p[3], p[4], p[5], transparency, back);
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB888), picture);
  EXPECT_DOUBLE_EQ(p[2] + dx, 110);
  EXPECT_DOUBLE_EQ(p[5] + dy, 205);
  EXPECT_EQ(transparency, 1);

  std::string metafile;
  GetMetafile(7, p[0], p[1], p[2], p[3], p[4], p[5], metafile);
  EXPECT_EQ(metafile, std::string("\xD7\xCD\xC6\x9A metafile", 13));
  EXPECT_DOUBLE_EQ(p[3] + dy, 210);  // turned: all three corners kept
  EXPECT_DOUBLE_EQ(p[4] + dx, 105);

  UndoStep();
  EXPECT_EQ(Existing(kKindMetafile) + Existing(kKindRaster) + Existing(kKindText), 0);
}

// The pixel block is the run of w x 3 x h bytes of a bottom-up bitmap with
// rows padded to 4 bytes: 18 bytes for 3 x 2 pixels, whose bitmap rows hold
// 12 bytes each, so the top row's last pixel is not in the run.
TEST_F(SymbolFileTest, RasterPixelBlockKeepsTheBitmapMemoryLayout) {
  QImage picture(3, 2, QImage::Format_RGB888);
  picture.fill(QColor(200, 100, 50));
  ASSERT_TRUE(AddRasterImage(picture, 0, 0, 0, 3, 0, 0, 2));
  StampNewObject(gObjectCount);
  SetSelected(gObjectCount, 1);
  gSelectionPresent = 1;
  gClipboardCopyActive = 1;
  const std::vector<uint8_t> bytes = BuildSymbolBytes();
  gClipboardCopyActive = 0;
  // The file ends with "I", 4 coordinates, w, h, the block, the
  // transparency and fill bytes, and "Z".
  ASSERT_GT(bytes.size(), 58u);
  const size_t pos = bytes.size() - 58;
  ASSERT_EQ(bytes[pos], 'I');
  EXPECT_EQ(bytes[pos + 33], 3);
  EXPECT_EQ(bytes[pos + 35], 2);
  // Bottom row: blue, green, red of each pixel, then the row's padding.
  EXPECT_EQ(bytes[pos + 37], 50);
  EXPECT_EQ(bytes[pos + 38], 100);
  EXPECT_EQ(bytes[pos + 39], 200);
  EXPECT_EQ(bytes[pos + 37 + 9], 0);
  EXPECT_EQ(bytes.back(), 'Z');

  ClearDrawing();
  ClearUndoHistory();
  ASSERT_EQ(Insert(bytes), 1);
  double p[6];
  uint8_t transparency = 0;
  QImage back;
  GetRasterImage(1, p[0], p[1], p[2], p[3], p[4], p[5], transparency, back);
  ASSERT_EQ(back.size(), QSize(3, 2));
  EXPECT_EQ(back.pixelColor(0, 1), QColor(200, 100, 50));
  EXPECT_EQ(back.pixelColor(1, 0), QColor(200, 100, 50));
  EXPECT_EQ(back.pixelColor(2, 0), QColor(0, 0, 0));  // not in the run
}

}  // namespace

namespace {

// A textured shape carries its picture: written once before the first shape
// that uses it, and taken into the receiving drawing's texture list.
TEST_F(SymbolFileTest, TexturePicturesTravelWithTheShapesThatUseThem) {
  QImage wood(16, 16, QImage::Format_RGB32);
  wood.fill(QColor(160, 100, 40));
  bildtexturnamen = {"/texturen/Holz.JPG"};
  gTexturePictures = {wood};
  gTextureCount = 1;
  gCurrentLineStyle = -1;
  for (int k = 0; k < 2; ++k) {
    gPointCount = 3;
    gPointX[1] = 10 * k, gPointY[1] = 0, gPointX[2] = 10 * k + 5, gPointY[2] = 0, gPointX[3] = 10 * k,
    gPointY[3] = 5;
    ASSERT_TRUE(AddPolygon(0));
    SetTexture(gObjectCount, 1, 50, 30);
    StampNewObject(gObjectCount);
    SetSelected(gObjectCount, 1);
  }
  gCurrentLineStyle = 1;
  gSelectionPresent = 1;
  gClipboardCopyActive = 1;
  const std::vector<uint8_t> bytes = BuildSymbolBytes();
  gClipboardCopyActive = 0;
  // The picture once, as JPEG: tag "x" and the name without its folder.
  const std::string record = std::string("x\x08") + "Holz.JPG";
  const std::string text(bytes.begin(), bytes.end());
  const size_t first = text.find(record);
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(text.find(record, first + 1), std::string::npos);

  // A drawing with a texture of its own receives the symbol.
  ClearDrawing();
  ClearUndoHistory();
  QImage stone(16, 16, QImage::Format_RGB32);
  stone.fill(Qt::gray);
  bildtexturnamen = {"Stein.PNG"};
  gTexturePictures = {stone};
  gTextureCount = 1;
  ASSERT_EQ(Insert(bytes), 2);
  ASSERT_EQ(bildtexturnamen.size(), 2u);
  EXPECT_EQ(bildtexturnamen[1], "Holz.JPG");
  for (int32_t i = 1; i <= 2; ++i) {
    int16_t number = 0, value = 0;
    uint8_t size = 0;
    GetTexture(i, number, size, value);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(size, 50);
    EXPECT_EQ(value, 30);
  }
  bildtexturnamen.clear();
  gTexturePictures.clear();
  gTextureCount = 0;
}

}  // namespace

namespace {

// The records of a symbol file after its header block, one text each: an
// attribute record with its value ("C 255"), an object record by its tag
// with what the test looks at; the separator bytes are left out.
std::vector<std::string> SymbolRecords(const std::vector<uint8_t>& bytes) {
  platform::BinaryReader in(bytes.data(), bytes.size());
  in.Skip(14);
  in.Skip(in.ReadU32() + size_t{1});           // the preview and the content flags
  in.Skip(in.ReadU8() * size_t{8} + 240 + 8);  // pens, line patterns, scale
  std::vector<std::string> out;
  auto fillBlock = [&] {
    in.ReadShortString();
    in.Skip(1 + 4 + 2 + 1);
  };
  while (in.ok() && !in.AtEnd()) {
    const uint8_t tag = in.ReadU8();
    const std::string t(1, static_cast<char>(tag));
    switch (tag) {
      case 'C':
        out.push_back("C " + std::to_string(in.ReadI32()));
        break;
      case 'P':
        out.push_back("P " + std::to_string(in.ReadU8()));
        break;
      case 'S':
        out.push_back("S " + std::to_string(in.ReadI16()));
        break;
      case 'y':
        out.push_back("y " + std::to_string(in.ReadI16()));
        break;
      case '{':
      case '|':
      case '}':
        break;
      case 'L':
        in.Skip(32);
        out.push_back(t);
        break;
      case 'G':
        in.Skip(32);
        in.ReadShortString();
        out.push_back(t);
        break;
      case 'Y':
      case 'Z':
        out.push_back(t);
        break;
      case 'd':
        in.Skip(8);
        out.push_back(t);
        break;
      case 'f': {
        in.Skip(in.ReadU16() * size_t{16});
        fillBlock();
        const int32_t colour = in.ReadI32();
        const int flag = in.ReadU8();
        in.Skip(1);  // alpha
        out.push_back("f background " + std::to_string(colour) + "/" + std::to_string(flag));
        break;
      }
      case 'D': {
        in.Skip(16 + 4);
        const float width = in.ReadFloat();
        in.Skip(4 + 1);
        const int lines = in.ReadU8();
        in.ReadShortString();
        for (int k = 0; k < 2 * lines; ++k) in.ReadShortString();
        out.push_back("D width " + std::to_string(static_cast<int>(width)));
        break;
      }
      case 'I': {
        in.Skip(32);
        const size_t w = in.ReadU16(), h = in.ReadU16();
        in.Skip(w * 3 * h + 2);
        out.push_back(t);
        break;
      }
      default:
        ADD_FAILURE() << "no record " << int(tag);
        return out;
    }
  }
  return out;
}

// What the symbol file carries of each object, for comparing drawings.
std::vector<std::string> DescribeObjects() {
  std::vector<std::string> out;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i)) continue;
    int32_t colour = -1;
    GetObjectColour(i, colour);
    int16_t texture = 0, value = 0;
    uint8_t size = 0;
    GetTexture(i, texture, size, value);
    std::string s = std::to_string(static_cast<int>(GetObjectKind(i))) + " c" +
                    std::to_string(colour) + " p" + std::to_string(GetPen(i)) + " s" +
                    std::to_string(GetLineStyle(i)) + " t" + std::to_string(texture) + "/" +
                    std::to_string(size) + "/" + std::to_string(value) + " o" +
                    std::to_string(GetOutlineFlag(i)) + " f" + std::to_string(GetFillColour(i));
    if (const Tpolygondaten* p = RecordOfKind(gPolygonPool, i, kKindPolygon))
      s += " bg" + std::to_string(p->BackgroundColour) + "/" + std::to_string(p->Background);
    if (const Tfliestextdaten* f = RecordOfKind(gFlowTextPool, i, kKindFlowText))
      s += " w" + std::to_string(f->BoxWidth);
    out.push_back(s);
  }
  return out;
}

// The writer puts the attribute records where the format has them and
// carries every field; read back and written again, a symbol gives the same
// objects and the same records.
TEST_F(SymbolFileTest, ASymbolReadBackGivesTheSameObjectsAndRecords) {
  gCurrentPen = 3;
  gCurrentLineStyle = 2;
  ASSERT_TRUE(AddLine(0x0000FF, 0, 0, 10, 0));
  gSelectionMinX = 0, gSelectionMinY = 5, gSelectionMaxX = 10, gSelectionMaxY = 5;
  gNewGroupName = "Gruppe";
  ASSERT_TRUE(AddGroupBegin());
  ASSERT_TRUE(AddLine(0x0000FF, 0, 5, 10, 5));
  ASSERT_TRUE(AddGroupEnd());
  gCurrentPen = 1;
  gCurrentLineStyle = -1;
  gPointCount = 3;
  gPointX[1] = 0, gPointY[1] = 10, gPointX[2] = 10, gPointY[2] = 10, gPointX[3] = 10,
  gPointY[3] = 20;
  ASSERT_TRUE(AddPolygon(0x00FF00));
  const int32_t polygon = gObjectCount;
  SetOutlineFlag(polygon, 1);
  SetFillColour(polygon, 0xFF);
  SetTexture(polygon, 0, 0, 45);  // a texture value without a texture
  Tpolygondaten& area = gPolygonPool[gRecordIndex[static_cast<size_t>(polygon)]];
  area.Background = 1;
  area.BackgroundColour = 0x123456;
  gCurrentLineStyle = 1;
  gFlowTextLines[1] = "Text";
  gFlowTextStyles[1] = "0000";
  ASSERT_TRUE(AddFlowText("Arial", 1, 0, 30, -80, 3.5f, 0, 1, 0x00FF00, 0, 0, 0, 0, 100));
  QImage picture(2, 2, QImage::Format_RGB888);
  picture.fill(Qt::blue);
  ASSERT_TRUE(AddRasterImage(picture, 0, 0, 40, 4, 40, 0, 44));
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    StampNewObject(i);
    SetSelected(i, 1);
  }
  gSelectionPresent = 1;
  gClipboardCopyActive = 1;  // written as it is, not grouped
  const std::vector<std::string> objects = DescribeObjects();
  const std::vector<uint8_t> bytes = BuildSymbolBytes();
  KeepForFuzzing(bytes);
  const std::vector<std::string> records = SymbolRecords(bytes);
  EXPECT_EQ(records, (std::vector<std::string>{"C 255",
                                               "P 3",
                                               "S 2",
                                               "L",  // line
                                               "P 1",
                                               "S 1",
                                               "G",  // group begin
                                               "P 3",
                                               "S 2",
                                               "L",  // its line
                                               "P 1",
                                               "S 1",
                                               "Y",  // group end
                                               "C 65280",
                                               "S -1",
                                               "y 45",                    // filled polygon
                                               "f background 1193046/1",  //
                                               "S 1",
                                               "d",
                                               "D width 80",  // flow text
                                               "C 0",
                                               "I",
                                               "Z"}));  // picture

  ClearDrawing();
  ClearUndoHistory();
  ASSERT_EQ(Insert(bytes), static_cast<int32_t>(objects.size()));
  EXPECT_EQ(DescribeObjects(), objects);
  EXPECT_EQ(SymbolRecords(BuildSymbolBytes()), records);
  gClipboardCopyActive = 0;
}

// A picture record the reader cannot take (rows longer than it reads) is
// dropped with its record; reading goes on with the next record.
TEST_F(SymbolFileTest, APictureTooWideIsDroppedAndReadingGoesOn) {
  const struct {
    uint8_t tag;
    uint16_t width;
  } cases[] = {{'I', 30000}, {0xD6, 12000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.tag));
    ClearDrawing();
    ClearUndoHistory();
    TSymbolBytes f("Kelvora650Sym");
    f.Pens(DefaultWidths());
    f.Scale(100);
    f.Line('L', 0, 0, 10, 0);
    f.w.WriteU8(c.tag);
    for (int k = 0; k < (c.tag == 'I' ? 4 : 6); ++k) f.w.WriteDouble(k);
    f.w.WriteU16(c.width);
    f.w.WriteU16(1);
    f.w.WriteBytes(std::vector<uint8_t>(c.width * size_t{3}, 0x7F).data(), c.width * size_t{3});
    f.w.WriteU8(0);  // transparency
    f.w.WriteU8(0);  // fill flag
    f.Line('L', 0, 5, 10, 5);
    f.w.WriteU8('Z');
    EXPECT_EQ(Insert(f.Bytes()), 2);
    EXPECT_EQ(Existing(kKindLine), 2);
    EXPECT_EQ(Existing(kKindRaster), 0);
  }
}

}  // namespace
