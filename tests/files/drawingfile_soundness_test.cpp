// Damaged and unusual drawings as a user meets them: every case opens with
// the objects the rules keep, one message says how many records were lost,
// the group structure is balanced afterwards (so the structure check never
// ends the program), and opening and saving gives back what was read.
#include <cmath>

#include "drawingfile_fixture.h"
#include "commands/opendrawing.h"
#include "kernel/dimensions_store.h"
#include "kernel/texts.h"
#include "state/files.h"

namespace {

std::string Damaged(int n, const std::string& file = "d.krz") {
  const std::string count = n == 1 ? "1 Objekt konnte" : std::to_string(n) + " Objekte konnten";
  return "Die Zeichnung \"" + file + "\" ist beschädigt: " + count + " nicht gelesen werden.";
}
// After a file that ended early, having read `read` objects and lost one
// damaged record before the end when `lost`.
std::string Cut(int read, bool lost, const std::string& file = "d.krz") {
  return lost ? Damaged(1, file) + "\n" + TruncatedDrawingMessage("", read)
              : TruncatedDrawingMessage(file, read);
}
const std::string kGroups3 = "Es sind defekte Gruppen enthalten!\rAnzahl: 3";
const std::string kRepairing = "Es wird versucht, die Zeichnung zu reparieren!";

void GroupBegin(FileBuilder& b, double x1, double y1, double x2, double y2, const std::string& name) {
  b.U8('G');
  for (double v : {x1, y1, x2, y2}) b.F64(v);
  b.Str(name);
}

// A "dO1.02" file: no separators anywhere, so one record read wrongly would
// take every record behind it.
template <typename F>
std::vector<uint8_t> OldFile(F&& records, double freehandOverhang = 10.0) {
  FileBuilder b;
  b.Tag("dO1.02");
  b.U16(7);
  b.Section1(true);
  b.U8(1), b.I32(2), b.I32(4), b.F64(freehandOverhang), b.U8(0);  // section 3
  b.Section4();
  b.Section5(true, false);
  records(b);
  b.U8('Z');
  return b.Bytes();
}

// A polygon record of n points on a zigzag.
void Polygon(FileBuilder& b, int n) {
  b.U8('F');
  b.U16(static_cast<uint16_t>(n));
  for (int k = 0; k < n; ++k) b.F64(k * 0.01), b.F64(k % 2);
  b.U8(0);
}

class SoundnessTest : public DrawingFileTest {
 protected:
  int FirstLine() const {
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kKindLine) return i;
    return 0;
  }
};

TEST_F(SoundnessTest, DamagedFilesKeepWhatTheRulesKeep) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int lines;
    int groups;  // group begins (each with its end)
    int layer, subLayer, pen;  // of the first line
    std::vector<std::string> texts;
  } cases[] = {
      {"layer 65, sub-layer 70 and pen 30 in an old file keep every line",
       OldFile([](FileBuilder& b) {
         b.U8('H'), b.U8(65), b.U8('E'), b.U8(70), b.U8('P'), b.U8(30);
         b.Line(1, 1, 2, 2);
         b.Line(3, 3, 4, 4);
         b.U8('H'), b.U8(0);
         b.Line(5, 5, 6, 6);
       }),
       3, 0, 1, 1, 24, {}},
      {"layer 0 in a current file keeps its line", ZeiFile([](FileBuilder& b) {
         b.U8('H'), b.U8(0), b.U8('P'), b.U8(127);
         b.Line(1, 1, 2, 2);
         b.Sep();
       }),
       1, 0, 1, 1, 24, {}},
      {"nested groups cut inside the third group begin", [] {
         auto bytes = ZeiFile([](FileBuilder& b) {
           GroupBegin(b, 0, 0, 1, 1, "Aussen");
           b.Sep();
           GroupBegin(b, 0, 0, 1, 1, "Innen");
           b.Sep();
           b.Line(1, 1, 2, 2);
           b.Sep();
           GroupBegin(b, 0, 0, 1, 1, "Kaputt");
         });
         bytes.resize(bytes.size() - 20);  // inside the third begin record
         return bytes;
       }(),
       1, 2, 1, 1, 1, {kGroups3, kRepairing, Cut(5, true)}},
      {"a group end whose begin was damaged closes nothing", ZeiFile([](FileBuilder& b) {
         GroupBegin(b, 0, 0, 1, 1, "Ganz");
         b.Sep();
         b.U8('G'), b.F64(std::nan("")), b.F64(0), b.F64(1), b.F64(1), b.Str("Kaputt");  // refused
         b.Sep();
         b.Line(1, 1, 2, 2);
         b.Sep();
         b.U8('Y');
         b.Sep();
         b.U8('Y');
         b.Sep();
         b.Line(3, 3, 4, 4);
         b.Sep();
       }),
       2, 1, 1, 1, 1, {Damaged(1)}},
      {"records skipped between lines", ZeiFile([](FileBuilder& b) {
         b.Line(1, 1, 2, 2);
         b.Sep();
         b.U8(0x01), b.U8(0x02);
         b.Sep();
         b.U8('L'), b.F64(1);  // cut short: the search finds the next separator
         b.Sep();
         b.Line(3, 3, 4, 4);
         b.Sep();
       }),
       2, 0, 1, 1, 1, {Damaged(2)}},
      {"data ending inside a line", [] {
         auto bytes = ZeiFile([](FileBuilder& b) {
           b.Line(1, 1, 2, 2);
           b.Sep();
           b.Line(3, 3, 4, 4);
           b.Sep();
         });
         bytes.resize(bytes.size() - 10);
         return bytes;
       }(),
       1, 0, 1, 1, 1, {Cut(1, true)}},
      {"data ending before the end record", [] {
         auto bytes = ZeiFile([](FileBuilder& b) {
           b.Line(1, 1, 2, 2);
           b.Sep();
         });
         bytes.pop_back();
         return bytes;
       }(),
       1, 0, 1, 1, 1, {Cut(1, false)}},
      {"a file whose only object is lost", ZeiFile([](FileBuilder& b) {
         b.Line(1, 1, 2, 2);
         b.U8('x'), b.U8('x'), b.U8('x');
       }),
       0, 0, 0, 0, 0, {Cut(0, true)}},
      {"coordinates beyond the limits refuse one record of an old file", OldFile([](FileBuilder& b) {
         b.Line(1, 1, 2, 2);
         b.U8('K');
         for (int k = 0; k < 8; ++k) b.F64(k == 3 ? 1e200 : 1.0);
         b.U8(0);  // alpha
         b.U8('T'), b.F64(0), b.F64(0), b.F32(std::nanf("")), b.F32(0), b.F32(0);
         for (int k = 0; k < 6; ++k) b.U8(0);
         b.Str("Text"), b.Str("Arial");
         b.Line(3, 3, 4, 4);
       }),
       2, 0, 1, 1, 1, {Damaged(2)}},
      {"a section beyond the limits keeps its defaults", OldFile([](FileBuilder& b) { b.Line(1, 1, 2, 2); }, 1e300),
       1, 0, 1, 1, 1, {}},
      {"a polygon of 40000 points", ZeiFile([](FileBuilder& b) {
         Polygon(b, 40000);
         b.Sep();
         b.Line(1, 1, 2, 2);
         b.Sep();
       }),
       1, 0, 1, 1, 1, {Damaged(1)}},
      {"a polygon of 40000 points in an old file", OldFile([](FileBuilder& b) {
         Polygon(b, 40000);
         b.Line(1, 1, 2, 2);
       }),
       1, 0, 1, 1, 1, {Damaged(1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.Clear();
    gFreehandOptions.relativeOverhang = 7.0;
    WriteAll(Path("d.krz"), c.bytes);
    Load(Path("d.krz"));
    EXPECT_EQ(gLoadFailed, 0);
    EXPECT_EQ(CountKind(kKindLine), c.lines);
    EXPECT_EQ(CountKind(kKindPolygon) + CountKind(kKindBezier) + CountKind(kKindText), 0);
    EXPECT_EQ(CountKind(kKindGroupBegin), c.groups);
    EXPECT_EQ(CountKind(kKindGroupEnd), c.groups);
    EXPECT_EQ(Said(), c.texts);
    EXPECT_EQ(gLoadDamaged, c.texts.empty() ? 0 : 1);
    if (const int32_t line = FirstLine()) {
      EXPECT_EQ(GetLayer(line), c.layer);
      EXPECT_EQ(GetSubLayer(line), c.subLayer);
      EXPECT_EQ(GetPen(line), c.pen);
    }
    // The sections were read whole: the freehand values came from section 3
    // unless they failed the limits.
    const bool sectionRefused = std::string(c.name).find("section") != std::string::npos;
    EXPECT_DOUBLE_EQ(gFreehandOptions.relativeOverhang, sectionRefused ? 7.0 : 10.0);
    // The program goes on: the structure check finds nothing to save and end for.
    EXPECT_EQ(GroupNestingBalance(), 0);
    CheckDrawingStructure();
    EXPECT_EQ(host.programEndRequests, 0);
    EXPECT_EQ(gEmergencySave, 0);
  }
}

// The dispatch: a damaged drawing keeps its name but counts as changed and
// must be saved under a new name; a file that fails leaves the new, empty
// drawing under the untitled name.
TEST_F(SoundnessTest, TheDispatchMarksDamagedDrawingsAndForgetsFailedNames) {
  const auto good = ZeiFile([](FileBuilder& b) {
    b.Line(1, 1, 2, 2);
    b.Sep();
  });
  auto damaged = good;
  damaged.resize(damaged.size() - 10);
  WriteAll(Path("gut.krz"), good);
  WriteAll(Path("kaputt.krz"), damaged);
  WriteAll(Path("keine.krz"), {'k', 'e', 'i', 'n', 'e'});

  EXPECT_TRUE(OpenDrawingByExtension(Path("kaputt.krz")));
  EXPECT_EQ(Said(), std::vector<std::string>{Cut(0, true, "kaputt.krz")});
  EXPECT_EQ(gDrawingChanged, 1);
  EXPECT_EQ(gSaveNeedsName, 1);
  EXPECT_EQ(gSaveDialogFileName, Path("kaputt.krz"));
  EXPECT_EQ(host.caption, gTitleProgram + " - " + Path("kaputt.krz"));

  messages.Clear();
  ASSERT_TRUE(OpenDrawingByExtension(Path("gut.krz")));
  EXPECT_TRUE(messages.Texts().empty());
  EXPECT_EQ(gDrawingChanged, 0);
  EXPECT_EQ(gSaveNeedsName, 0);

  EXPECT_FALSE(OpenDrawingByExtension(Path("keine.krz")));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Datei enthält keine gültige Zeichnung oder ist defekt!"});
  EXPECT_EQ(host.caption, gTitleUntitled);
  EXPECT_EQ(gSaveDialogFileName, "");
  EXPECT_EQ(CountKind(kKindLine), 0);
  EXPECT_FALSE(gLayerNames[1].empty());
}

// ---------------------------------------------------------------------------
// Round trips

// Stored group extents that do not fit their members are recomputed: the
// saved group records hold the true extents, nested groups included.
TEST_F(SoundnessTest, StaleGroupExtentsAreRecomputedOnOpening) {
  WriteAll(Path("g.krz"), ZeiFile([](FileBuilder& b) {
             GroupBegin(b, 0, 0, 1, 1, "Aussen");
             b.Sep();
             GroupBegin(b, 5, 5, 6, 6, "Innen");
             b.Sep();
             b.Line(10, 20, 30, 40);
             b.Sep();
             b.U8('Y');
             b.Sep();
             b.Line(-5, 25, 0, 50);
             b.Sep();
             b.U8('Y');
             b.Sep();
           }));
  Load(Path("g.krz"));
  EXPECT_TRUE(messages.Texts().empty());
  const auto saved = Save("s.krz");
  FileBuilder outer, inner;
  GroupBegin(outer, -5, 20, 30, 50, "Aussen");
  outer.Sep();
  GroupBegin(inner, 10, 20, 30, 40, "Innen");
  inner.Sep();
  const auto has = [&saved](const std::vector<uint8_t>& record) {
    return std::search(saved.begin(), saved.end(), record.begin(), record.end()) != saved.end();
  };
  EXPECT_TRUE(has(outer.Bytes()));
  EXPECT_TRUE(has(inner.Bytes()));
}

// A polygon of more points than a reader's buffers hold is refused on
// opening; saving then gives the bytes of the same drawing without it.
TEST_F(SoundnessTest, AFortyThousandPointPolygonIsLeftOutOfTheSavedDrawing) {
  const auto lineAfter = [](FileBuilder& b) {
    b.Line(1, 1, 2, 2);
    b.Sep();
  };
  WriteAll(Path("p.krz"), ZeiFile([&](FileBuilder& b) {
             Polygon(b, 40000);
             b.Sep();
             lineAfter(b);
           }));
  WriteAll(Path("l.krz"), ZeiFile(lineAfter));
  Load(Path("p.krz"));
  EXPECT_EQ(Said(), std::vector<std::string>{Damaged(1, "p.krz")});
  const auto fromPolygonFile = Save("p2.krz");
  Load(Path("l.krz"));
  const auto fromLineFile = Save("l2.krz");
  EXPECT_EQ(fromPolygonFile, fromLineFile);
}

// Dimension records change the current dimension settings; opening and
// saving a drawing gives its section 5 back unchanged all the same.
TEST_F(SoundnessTest, OpeningAndSavingKeepsTheDimensionSettingsOfTheDrawing) {
  TDimensionStyle& d = CurrentDimensionSettings;
  d.ApproxSign = 0;
  d.ShowUnit = 0;
  d.DimLinePen = 2;
  d.PlusMinusSign = 0;
  d.DegreeSign = 0;
  ASSERT_TRUE(AddDimension(2, 0, 0, 0, 100, 0, 0, -10, 100, -10, 50, -15));
  StampNewObject(gObjectCount);
  // The drawing's own settings differ from the dimension's.
  d.ApproxSign = 1;
  d.ShowUnit = 1;
  d.DimLinePen = 7;
  d.PlusMinusSign = 1;
  d.DegreeSign = 1;
  const auto first = Save("a.krz");
  d.ApproxSign = d.ShowUnit = d.PlusMinusSign = d.DegreeSign = 0;
  d.DimLinePen = 1;
  Load(Path("a.krz"));
  EXPECT_EQ(d.ApproxSign, 1);
  EXPECT_EQ(d.ShowUnit, 1);
  EXPECT_EQ(d.DimLinePen, 7);
  EXPECT_EQ(Save("b.krz"), first);
}

}  // namespace
