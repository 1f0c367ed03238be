// The modify tools driven through the main window's mouse handlers: trims,
// fillets and chamfers through the drawing model, dividing lines and cutting
// pieces out of lines and circles, each one undo step.
#include <algorithm>
#include <cmath>

#include "tools/modifytool.h"
#include "tools_fixture.h"

namespace {

// Gives the modify tests a known starting state and short ways to build lines and arcs and read
// them back. The helpers take drawing-area pixels, while GetLinePoints and GetArcData return world
// units. Under the fixture's view one pixel is 0.5 world units: pixel x 200 is world 200 and pixel
// x 218 is world 209, so a length of 18 pixels reads back as 9.
class ModifyToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // The tool state and options are globals that outlive a single test, so each test starts from
    // an empty collection, single trimming, no trimming at fillets or chamfers, and sizes of 5
    // world units.
    ResetModifyToolState();
    gTrimBoth = gModifyMultiple = 0;
    gFilletTrim = gChamferTrim = 0;
    gFilletRadius = gChamferLength = 5.0;
  }
  void TearDown() override {
    // SetUp clears this flag only for tests of this class, so it is cleared here too and tests of
    // other fixtures in the same run do not inherit multiple trimming.
    gModifyMultiple = 0;
    ToolTest::TearDown();
  }
  // Coordinates are pixels. Each call opens an undo step of its own, so a test has to read
  // gCurrentUndoStep after its last call to count only the steps of the tool. The returned number
  // is that of the newest object.
  static int32_t MakeLine(double x1, double y1, double x2, double y2) {
    BeginUndoStep();
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one. The odd colour differs from the current one, so
    // inherited attributes can be told from current ones.
    EXPECT_TRUE(AddLine(0x123456, x1, y1, x2, y2));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  // Makes a full ellipse, or a circle when both radii agree. The radii are pixels: 100 here comes
  // back from GetArcData as 50.
  static int32_t MakeArc(double cx, double cy, double r1, double r2) {
    BeginUndoStep();
    EXPECT_TRUE(AddArc(0x123456, cx, cy, r1, r2, 0.0f, 360.0f, 0.0f));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  struct TLine {
    double x1, y1, x2, y2;
  };
  // Converts back to pixels, so results compare directly with click positions and with the
  // arguments of MakeLine.
  static TLine Pixels(int32_t i) {
    TLine l{};
    LinePixels(i, l.x1, l.y1, l.x2, l.y2);
    return l;
  }
  static std::vector<int32_t> ExistingLines() {
    std::vector<int32_t> out;
    for (int32_t i : Existing())
      if (GetObjectKind(i) == kKindLine) out.push_back(i);
    return out;
  }
};

TEST_F(ModifyToolTest, ParallelLinesAreRefusedWithAMessageAndNoStep) {
  for (int mode : {kModeTrimLines, kModeFillet, kModeChamfer}) {
    ClearDrawing();
    messages.Clear();
    MakeLine(100, 100, 300, 100);
    MakeLine(100, 150, 300, 150);
    // Read after both lines are made, since each of them advanced the step.
    const int8_t step = gCurrentUndoStep;
    Arm(mode);
    Click(200, 100);
    Click(200, 150);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Die gewählte Funktion kann bei parallel verlaufenden "
                                       "Linien nicht angewendet werden."})
        << mode;
    EXPECT_EQ(gCurrentUndoStep, step) << mode;
    ASSERT_EQ(Existing().size(), 2u) << mode;
    EXPECT_DOUBLE_EQ(Pixels(Existing()[0]).x2, 300) << mode;
  }
}

TEST_F(ModifyToolTest, DivideLineGivesEqualPiecesWithTheLinesAttributes) {
  gCurrentPen = 7;
  gCurrentLineStyle = 4;
  // World (200, 150) to (209, 150): length 9.
  const int32_t line = MakeLine(200, 200, 218, 200);
  // The current attributes are changed after the line was made, so a piece that took them instead
  // of those of the divided line would fail the checks below.
  gCurrentPen = 1;
  gCurrentLineStyle = 1;
  gCurrentColour = 0xFF;
  gDividePieces = 3;
  Arm(kModeDivideLine);
  // Pixel 209 is the middle of the line, world 204.5. The click only picks the line; the pieces
  // start at 200, 203 and 206 wherever it is hit.
  Click(209, 200);
  EXPECT_FALSE(ObjectExists(line));
  const std::vector<int32_t> pieces = ExistingLines();
  ASSERT_EQ(pieces.size(), 3u);
  for (size_t k = 0; k < pieces.size(); ++k) {
    double x1, y1, x2, y2;
    GetLinePoints(pieces[k], x1, y1, x2, y2);
    EXPECT_NEAR(x1, 200 + 3.0 * k, 1e-9);
    EXPECT_NEAR(x2 - x1, 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(y1, 150);
    int32_t colour = 0;
    GetObjectColour(pieces[k], colour);
    EXPECT_EQ(colour, 0x123456);
    EXPECT_EQ(GetPen(pieces[k]), 7);
    EXPECT_EQ(GetLineStyle(pieces[k]), 4);
    // The divided line no longer exists, but its number still answers for its layer, and the undo
    // below brings it back under that same number.
    EXPECT_EQ(GetLayer(pieces[k]), GetLayer(line));
    EXPECT_EQ(GetSubLayer(pieces[k]), GetSubLayer(line));
    if (k + 1 == pieces.size()) {
      EXPECT_EQ(x2, 209.0);  // exactly on the end point
    }
  }
  // The current attributes and layer are those of before.
  EXPECT_EQ(gCurrentPen, 1);
  EXPECT_EQ(gCurrentLineStyle, 1);
  EXPECT_EQ(gCurrentColour, 0xFF);
  EXPECT_EQ(gCurrentSubLayer, 1);
  UndoStep();
  EXPECT_EQ(Existing(), std::vector<int32_t>{line});

  // Fewer than two pieces change nothing.
  gDividePieces = 1;
  // One piece would look just like the untouched line, so the unchanged step is what shows that
  // nothing was done.
  const int8_t step = gCurrentUndoStep;
  Click(209, 200);
  EXPECT_EQ(Existing(), std::vector<int32_t>{line});
  EXPECT_EQ(gCurrentUndoStep, step);
}

TEST_F(ModifyToolTest, FilletWithoutTrimAddsTheArcOnly) {
  struct Case {
    uint8_t trim;
    bool linesChange;
  } cases[] = {{0, false}, {2, true}};
  for (const Case& c : cases) {
    ClearDrawing();
    gFilletTrim = c.trim;
    const int32_t a = MakeLine(100, 300, 300, 300);
    const int32_t b = MakeLine(300, 100, 300, 300);
    Arm(kModeFillet);
    Click(200, 300);
    Click(300, 200);
    const std::vector<TObjectKind> kinds = ExistingKinds();
    // The cast makes the message print the option as a number; a uint8_t would be streamed as a
    // character.
    ASSERT_EQ(std::count(kinds.begin(), kinds.end(), kKindArc), 1) << int(c.trim);
    const std::vector<int32_t> lines = ExistingLines();
    ASSERT_EQ(lines.size(), 2u);
    const TLine first = Pixels(lines[0]), second = Pixels(lines[1]);
    EXPECT_EQ(first.x2 != 300.0, c.linesChange) << int(c.trim);
    EXPECT_EQ(second.y2 != 300.0, c.linesChange) << int(c.trim);
    if (c.linesChange) {
      // The lines meet at a right angle, where the arc touches each line one radius away from the
      // corner: 300 - 10 = 290.
      EXPECT_NEAR(first.x2, 290, 1e-6);  // radius 5 world units is 10 pixels
      EXPECT_NEAR(second.y2, 290, 1e-6);
    }
    (void)a;
    (void)b;
  }
}

TEST_F(ModifyToolTest, CutOutOfALineLeavesThePiecesBesideTheClicks) {
  struct Case {
    int x1, x2;
    // With 1, a new line takes the place of the part cut out. It comes after the remaining pieces,
    // which is why the last case lists 150 to 200 at the end.
    uint8_t change;
    std::vector<std::pair<double, double>> pieces;  // x ranges at y = 300
  } cases[] = {
      {150, 200, 0, {{100, 150}, {200, 300}}},
      {200, 150, 0, {{100, 150}, {200, 300}}},
      {100, 200, 0, {{200, 300}}},  // a piece shorter than 0.001 pixel is not made
      {150, 200, 1, {{100, 150}, {200, 300}, {150, 200}}},
  };
  for (const Case& c : cases) {
    ClearDrawing();
    gCutPieceChange = c.change;
    MakeLine(100, 300, 300, 300);
    const int8_t step = gCurrentUndoStep;
    Arm(kModeEditLinePiece);
    Click(c.x1, 300);
    Click(c.x2, 300);
    const std::vector<int32_t> lines = ExistingLines();
    ASSERT_EQ(lines.size(), c.pieces.size()) << c.x1 << " " << c.x2;
    for (size_t k = 0; k < lines.size(); ++k) {
      const TLine l = Pixels(lines[k]);
      EXPECT_NEAR(l.x1, c.pieces[k].first, 1e-6);
      EXPECT_NEAR(l.x2, c.pieces[k].second, 1e-6);
    }
    EXPECT_EQ(gCurrentUndoStep, step + 1);
    // A single undo has to remove every piece and bring the whole line back, whichever number of
    // pieces the cut made.
    UndoStep();
    EXPECT_EQ(ExistingLines().size(), 1u);
  }
}

TEST_F(ModifyToolTest, CutOutOfACircleRemovesFromClickOneToClickTwo) {
  const int32_t circle = MakeArc(300, 300, 100, 100);
  Arm(kModeEditArcPiece);
  // Angles grow counter-clockwise on the screen while pixel y grows downwards, so the point above
  // the centre is at 90 degrees. Cutting from 0 to 90 leaves the arc from 90 to 360.
  Click(400, 300);  // 0 degrees
  Click(300, 200);  // 90 degrees
  EXPECT_FALSE(ObjectExists(circle));
  ASSERT_EQ(Existing().size(), 1u);
  double cx, cy, r1, r2;
  float start, end, rotation;
  GetArcData(Existing()[0], cx, cy, r1, r2, start, end, rotation);
  EXPECT_FLOAT_EQ(start, 90.0f);
  EXPECT_FLOAT_EQ(end, 360.0f);
  EXPECT_DOUBLE_EQ(r1, 50.0);

  // Of a half circle the part between the clicks goes, in either click
  // order; with "Ändern" an arc in the current attributes takes its place.
  for (auto [first, change] : {std::pair{true, uint8_t{0}}, std::pair{false, uint8_t{1}}}) {
    ClearDrawing();
    gCutPieceChange = change;
    BeginUndoStep();
    ASSERT_TRUE(AddArc(0x123456, 300, 300, 100, 100, 0.0f, 180.0f, 0.0f));
    StampNewObject(gObjectCount);
    // On a radius of 100 the point at 45 degrees is 70.7 pixels off on each axis, rounded to 71:
    // (300 + 71, 300 - 71). Clicks are whole pixels, hence the wide tolerance of 0.5 degrees at
    // this end.
    const std::pair<int, int> at45{371, 229}, at90{300, 200};
    Click(first ? at45.first : at90.first, first ? at45.second : at90.second);
    Click(first ? at90.first : at45.first, first ? at90.second : at45.second);
    std::vector<std::pair<float, float>> spans;
    for (int32_t i : Existing()) {
      GetArcData(i, cx, cy, r1, r2, start, end, rotation);
      spans.push_back({start, end});
    }
    ASSERT_EQ(spans.size(), change ? 3u : 2u);
    EXPECT_NEAR(spans[0].first, 0.0f, 1e-3);
    EXPECT_NEAR(spans[0].second, 45.0f, 0.5);
    EXPECT_NEAR(spans[1].first, 90.0f, 1e-3);
    EXPECT_NEAR(spans[1].second, 180.0f, 1e-3);
    if (change) {
      EXPECT_NEAR(spans[2].first, 45.0f, 0.5);
      EXPECT_NEAR(spans[2].second, 90.0f, 1e-3);
      EXPECT_EQ(GetLineStyle(Existing()[2]), gCurrentLineStyle);
    }
  }
  gCutPieceChange = 0;

  // An ellipse is left alone.
  ClearDrawing();
  // Both clicks below lie on the outline, at its right and top ends, so the ellipse is refused for
  // its unequal radii and not for being missed.
  const int32_t ellipse = MakeArc(300, 300, 100, 60);
  const int8_t step = gCurrentUndoStep;
  Click(400, 300);
  Click(300, 240);
  EXPECT_EQ(Existing(), std::vector<int32_t>{ellipse});
  EXPECT_EQ(gCurrentUndoStep, step);
}

TEST_F(ModifyToolTest, MultiTrimCollectsDropsAndTrimsInOneStep) {
  gModifyMultiple = 1;
  MakeLine(150, 100, 150, 400);
  MakeLine(250, 100, 250, 400);
  MakeLine(100, 200, 300, 200);
  const int8_t step = gCurrentUndoStep;
  Arm(kModeTrimLines);
  Click(150, 300);
  EXPECT_EQ(gModifyObjectCount, 1);
  // Picking works as a toggle: the count goes from 1 back to 0, and the line has to be clicked
  // once more to be collected.
  Click(150, 320);  // the same line again: dropped
  EXPECT_EQ(gModifyObjectCount, 0);
  Click(150, 300);
  Click(250, 300);
  EXPECT_EQ(gModifyObjectCount, 2);
  EXPECT_EQ(gExpectPoint1, 1);
  // The right press lands on the horizontal line, which becomes the edge to trim at, and ends the
  // collecting. Both collected lines are cut in this one step.
  RightPress(200, 200);
  EXPECT_EQ(gModifyObjectCount, 0);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  std::vector<TLine> trimmed;
  for (int32_t i : ExistingLines()) trimmed.push_back(Pixels(i));
  ASSERT_EQ(trimmed.size(), 3u);
  int shortened = 0;
  for (const TLine& l : trimmed)
    if (l.x1 == l.x2) {
      // The lines were clicked at y = 300, below the edge at y = 200, and the clicked side stays:
      // 100 to 400 becomes 200 to 400.
      EXPECT_NEAR(std::min(l.y1, l.y2), 200, 1e-6);
      EXPECT_NEAR(std::max(l.y1, l.y2), 400, 1e-6);
      ++shortened;
    }
  EXPECT_EQ(shortened, 2);
  UndoStep();
  ASSERT_EQ(ExistingLines().size(), 3u);
  for (int32_t i : ExistingLines()) {
    const TLine l = Pixels(i);
    if (l.x1 == l.x2) {
      EXPECT_NEAR(std::min(l.y1, l.y2), 100, 1e-6);
    }
  }
}

}  // namespace

namespace {

TEST_F(ModifyToolTest, MultiTrimRefusesALineBeyondItsCapacity) {
  gModifyMultiple = 1;
  const int32_t line = MakeLine(150, 100, 150, 400);
  Arm(kModeTrimLines);
  // The list counts from 1. The filler numbers differ from the real line, so the click cannot be
  // taken for a second pick that drops it from the list.
  for (int k = 1; k <= kTrimManyCapacity; ++k) gModifyObjectList[k] = line + 1000 + k;
  gModifyObjectCount = kTrimManyCapacity;  // the list is full
  Click(150, 300);
  EXPECT_EQ(gModifyObjectCount, kTrimManyCapacity);
  EXPECT_NE(gModifyObjectList[kTrimManyCapacity], line);
  EXPECT_EQ(messages.Texts().size(), 1u);
  // The filler numbers belong to no objects, so the list is emptied before anything later can work
  // on them.
  gModifyObjectCount = 0;
}

TEST_F(ModifyToolTest, TrimsAtArcsAndFullCircle) {
  // A line trimmed at a circle, a circle trimmed at a line, an arc made a full circle.
  const int32_t line = MakeLine(100, 300, 500, 300);
  const int32_t circle = MakeArc(300, 300, 100, 100);
  Arm(kModeTrimLineAtArc);
  Click(150, 300);
  Click(300, 200);
  TLine l = Pixels(line);
  // The circle crosses the line at x = 200 and x = 400. The click at 150 is nearer to 200, so the
  // piece from 100 to 200 remains.
  EXPECT_NEAR(std::max(l.x1, l.x2), 200, 0.5);  // cut at the nearer crossing of the click

  BeginUndoStep();
  ASSERT_TRUE(AddArc(0x123456, 300, 500, 50, 50, 0.0f, 90.0f, 0.0f));
  StampNewObject(gObjectCount);
  const int32_t arc = gObjectCount;
  Arm(kModeArcToCircle);
  Click(350, 500);
  double cx, cy, r1, r2;
  float start, end, rotation;
  int32_t found = 0;
  for (int32_t i : Existing())
    if (GetObjectKind(i) == kKindArc) {
      GetArcData(i, cx, cy, r1, r2, start, end, rotation);
      // The radius tells the two arcs apart: 50 pixels are 25 world units, while the circle made
      // first has 50. The comparison can be exact because halving is exact in binary.
      if (r1 == 25.0) found = i;
    }
  ASSERT_GT(found, 0);
  EXPECT_FLOAT_EQ(start, 0.0f);
  EXPECT_FLOAT_EQ(end, 360.0f);
  UndoStep();
  bool back = false;
  for (int32_t i : Existing())
    if (GetObjectKind(i) == kKindArc) {
      GetArcData(i, cx, cy, r1, r2, start, end, rotation);
      // A match is kept once found, so another arc read later in the loop cannot undo it.
      back = back || (r1 == 25.0 && end == 90.0f);
    }
  EXPECT_TRUE(back);
  (void)circle;
  (void)arc;
}

}  // namespace
