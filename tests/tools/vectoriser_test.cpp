// The vectoriser: the runs the tracers record, the merge passes (indexed and
// pairwise alike), and the lines made on the image as it is placed.
#include <random>

#include "raster_fixture.h"
#include "commands/rastercommands.h"
#include "tools/pixelvectors.h"
#include "tools/vectoriser.h"

namespace {

// The tests compare these fields alone. Colour and the merged flag are left out, so a test that
// cares about colour has to check it in another way.
struct TRun {
  int32_t x1, y1, x2, y2;
  uint8_t direction;
  int32_t length;
};

// Takes the vectors no merge pass has marked as merged, in list order. The checks on runs[0] and
// runs[1] rely on that order.
std::vector<TRun> Runs() {
  std::vector<TRun> runs;
  for (const TPixelVector& v : gPixelVectors)
    if (!v.merged) runs.push_back({v.x1, v.y1, v.x2, v.y2, v.direction, v.length});
  return runs;
}

void ExpectRun(const TRun& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int direction, int length) {
  EXPECT_EQ(r.x1, x1);
  EXPECT_EQ(r.y1, y1);
  EXPECT_EQ(r.x2, x2);
  EXPECT_EQ(r.y2, y2);
  EXPECT_EQ(r.direction, direction);
  EXPECT_EQ(r.length, length);
}

}  // namespace

using VectoriserTest = RasterTest;

TEST_F(VectoriserTest, LineTracerRecordsRunsAsTheyLie) {
  // A 10-pixel line from (1, 1).
  QImage line = Picture(16, 8);
  // Ten pixels, x 1 to 10, give length 9: along a row the length counts the steps between pixels,
  // not the pixels.
  for (int x = 1; x <= 10; ++x) SetPixelColour(line, x, 1, 0);
  ASSERT_TRUE(TraceImageRuns(line));
  auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  ExpectRun(runs[0], 1, 1, 10, 1, 1, 9);

  // The diagonal (5, 1) to (1, 5): column 1 is left for a run of its own.
  QImage diagonal = Picture(8, 8);
  // Sets (5, 1), (4, 2), (3, 3), (2, 4) and (1, 5), one step left and down each time.
  for (int k = 0; k < 5; ++k) SetPixelColour(diagonal, 5 - k, 1 + k, 0);
  ASSERT_TRUE(TraceImageRuns(diagonal));
  runs = Runs();
  ASSERT_EQ(runs.size(), 2u);
  // The recorded ends lie three steps apart while the length is 4, so a diagonal's length cannot
  // be worked out from its ends. The pixel left over at (1, 5) becomes a run of length 0 with
  // direction 1.
  ExpectRun(runs[0], 5, 1, 2, 4, 4, 4);
  ExpectRun(runs[1], 1, 5, 1, 5, 1, 0);

  // A tie between right and down keeps the run to the right.
  QImage corner = Picture(8, 8);
  // Two arms of four pixels share (2, 2): one along row 2 to x 5, one down column 2 to y 5.
  for (int k = 0; k < 4; ++k) {
    SetPixelColour(corner, 2 + k, 2, 0);
    SetPixelColour(corner, 2, 2 + k, 0);
  }
  ASSERT_TRUE(TraceImageRuns(corner));
  runs = Runs();
  ASSERT_FALSE(runs.empty());
  // The first run alone is checked; how the downward arm is split up is left open.
  ExpectRun(runs[0], 2, 2, 5, 2, 1, 3);
  // The vector list is global, so it is emptied here to keep it out of the next test.
  ClearPixelVectors();
}

TEST_F(VectoriserTest, AreaTracerSmoothsAndRecordsOneRunPerRow) {
  QImage p = Picture(12, 10);
  for (int y = 3; y <= 6; ++y)
    for (int x = 3; x <= 8; ++x) SetPixelColour(p, x, y, 0x0000FF);
  // A lone pixel of another colour inside the area takes its neighbours' colour.
  SetPixelColour(p, 5, 4, 0x00FF00);
  ASSERT_TRUE(TraceImageAreas(p));
  const auto runs = Runs();
  ASSERT_EQ(runs.size(), 4u);
  // The area tracer leaves the length at 0 although the run spans x 3 to 8. Row 4 coming out as
  // one run shows that the odd pixel at (5, 4) did not split it.
  for (int k = 0; k < 4; ++k) ExpectRun(runs[static_cast<std::size_t>(k)], 3, 3 + k, 8, 3 + k, 1, 0);
  ClearPixelVectors();
}

TEST_F(VectoriserTest, MergePassesJoinStaircasesTheLastVectorIncluded) {
  // An input row lists x1, y1, x2, y2, direction, length and colour, leaving the merged flag out;
  // an expected row ends at the length.
  struct TCase {
    const char* name;
    std::vector<TPixelVector> in;
    std::vector<TRun> out;
  };
  // In the first case the second step starts one pixel right of and one below the end of the
  // first, (4, 0) to (5, 1). They join to (0, 0)-(9, 1), which keeps the length 4 of a single
  // step. In the last case one start has two possible continuations and is joined with both, so
  // three vectors become two.
  const TCase cases[] = {
      {"two steps and one more",
       {{0, 0, 4, 0, 1, 4, 0}, {5, 1, 9, 1, 1, 4, 0}, {30, 30, 30, 30, 1, 0, 0}},
       {{0, 0, 9, 1, 1, 4}, {30, 30, 30, 30, 1, 0}}},
      // The last vector of the list is a candidate as well.
      {"only two steps", {{0, 0, 4, 0, 1, 4, 0}, {5, 1, 9, 1, 1, 4, 0}}, {{0, 0, 9, 1, 1, 4}}},
      {"lengths 4 and 7 stay apart",
       {{0, 0, 4, 0, 1, 4, 0}, {5, 1, 12, 1, 1, 7, 0}, {30, 30, 30, 30, 1, 0, 0}},
       {{0, 0, 4, 0, 1, 4}, {5, 1, 12, 1, 1, 7}, {30, 30, 30, 30, 1, 0}}},
      {"other colours stay apart",
       {{0, 0, 4, 0, 1, 4, 0}, {5, 1, 9, 1, 1, 4, 0xFF}},
       {{0, 0, 4, 0, 1, 4}, {5, 1, 9, 1, 1, 4}}},
      {"two continuations share the start",
       {{0, 0, 4, 0, 1, 4, 0}, {4, 1, 8, 1, 1, 4, 0}, {5, 1, 9, 1, 1, 4, 0}},
       {{0, 0, 8, 1, 1, 4}, {0, 0, 9, 1, 1, 4}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPixelVectors();
    for (const TPixelVector& v : c.in) AddPixelVector(v.x1, v.y1, v.x2, v.y2, v.direction, v.length, v.colour);
    MergePixelVectors();
    const auto runs = Runs();
    // Has to stop the test on a mismatch, because the loop below indexes c.out by the position in
    // runs.
    ASSERT_EQ(runs.size(), c.out.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
      const TRun& e = c.out[k];
      ExpectRun(runs[k], e.x1, e.y1, e.x2, e.y2, e.direction, e.length);
    }
  }
  ClearPixelVectors();
}

TEST_F(VectoriserTest, IndexedPassesGiveTheSameVectorsAsComparingEveryPair) {
  // The fixed seed repeats the same input on every run, so a mismatch can be reproduced.
  std::mt19937 random(38);
  // 600 vectors start on only 225 cells, so shared starts and competing partners are frequent,
  // which is where the order of comparing matters.
  std::uniform_int_distribution<int> cell(0, 14), dir(1, 4), len(0, 4), colour(0, 1);
  std::vector<TPixelVector> start;
  for (int k = 0; k < 600; ++k) {
    const int32_t x = cell(random), y = cell(random), l = len(random);
    // The end depends on the length alone, not on the direction: length 3 gives x + 3 and y + 1.
    // Directions that do not fit the geometry are therefore covered too.
    start.push_back({x, y, x + l, y + l / 2, static_cast<uint8_t>(dir(random)), l, colour(random), false});
  }
  for (int pass = 1; pass <= 8; ++pass) {
    gPixelVectors = start;
    RunMergePass(pass);
    const auto indexed = gPixelVectors;
    gPixelVectors = start;
    RunMergePassPairwise(pass);
    // Merged vectors are compared as well, position by position, so both ways must also agree on
    // the order of the list.
    ASSERT_EQ(indexed.size(), gPixelVectors.size());
    for (std::size_t k = 0; k < indexed.size(); ++k) {
      SCOPED_TRACE("pass " + std::to_string(pass) + " vector " + std::to_string(k));
      EXPECT_EQ(indexed[k].merged, gPixelVectors[k].merged);
      EXPECT_EQ(indexed[k].x1, gPixelVectors[k].x1);
      EXPECT_EQ(indexed[k].y1, gPixelVectors[k].y1);
      EXPECT_EQ(indexed[k].x2, gPixelVectors[k].x2);
      EXPECT_EQ(indexed[k].y2, gPixelVectors[k].y2);
    }
    start = gPixelVectors;  // the next pass starts from what this one left
  }
  ClearPixelVectors();
}

TEST_F(VectoriserTest, LinesLieOnTheImageAsItIsPlaced) {
  // The picture is 200 by 100 pixels. Upright, p1 to p2 spans 100 units, so a pixel is 0.5 wide
  // and pixel 10 lies at 10 + 5 = 15. Turned, the same 5 units go along y, from 20 to 25;
  // mirrored, they are taken off x, from 110 to 105.
  struct TPlacement {
    const char* name;
    double p1x, p1y, p2x, p2y, p3x, p3y;
    double x1, y1, x2, y2;  // the line of the pixels (0, 0) to (10, 0)
  } cases[] = {
      {"upright", 10, 20, 110, 20, 10, 70, 10, 20, 15, 20},
      {"turned 90 degrees", 10, 20, 10, 120, -40, 20, 10, 20, 10, 25},
      {"mirrored", 110, 20, 10, 20, 110, 70, 110, 20, 105, 20},
  };
  for (const TPlacement& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDrawing();
    ResetUndoState();
    const int32_t image = AddImage(Picture(200, 100));
    SetRasterPlacement(image, c.p1x, c.p1y, c.p2x, c.p2y, c.p3x, c.p3y);
    gCurrentRasterImage = image;
    ClearPixelVectors();
    AddPixelVector(0, 0, 10, 0, 1, 10, 0x0000FF);
    EXPECT_EQ(OptimiseAndTransferVectors(), 1);
    const auto lines = Existing(kKindLine);
    ASSERT_EQ(lines.size(), 1u);
    double x1, y1, x2, y2;
    GetLinePoints(lines[0], x1, y1, x2, y2);
    EXPECT_NEAR(x1, c.x1, 1e-9);
    EXPECT_NEAR(y1, c.y1, 1e-9);
    EXPECT_NEAR(x2, c.x2, 1e-9);
    EXPECT_NEAR(y2, c.y2, 1e-9);
    int32_t colour = 0;
    GetObjectColour(lines[0], colour);
    EXPECT_EQ(colour, 0x0000FF);
  }
}

TEST_F(VectoriserTest, TheCommandMakesOneUndoStepOfLinesAndNothingOnAbortOrWhite) {
  QImage p = Picture(40, 100);
  for (int x = 1; x <= 10; ++x) SetPixelColour(p, x, 1, 0);
  for (int y = 20; y <= 60; ++y) SetPixelColour(p, 30, y, 0);
  int32_t image = AddImage(p);
  SelectOnly(image);
  int32_t steps = gCurrentUndoStep;
  VectoriseCommand();
  EXPECT_EQ(Existing(kKindLine).size(), 2u);
  EXPECT_EQ(gCurrentUndoStep, steps + 1);
  EXPECT_EQ(gSelected[Existing(kKindRaster)[0]], 0);  // the selection is reset
  EXPECT_EQ(PixelColour(PictureOf(Existing(kKindRaster)[0]), 30, 30), 0);  // the picture stays
  // A single undo has to remove both lines, which shows that they were made in one step.
  UndoStep();
  EXPECT_TRUE(Existing(kKindLine).empty());

  // Aborted while the picture is measured: no lines, no step.
  ClearDrawing();
  ResetUndoState();
  image = AddImage(p);
  SelectOnly(image);
  steps = gCurrentUndoStep;
  AnswerAt(30, true);
  VectoriseCommand();
  EXPECT_TRUE(Existing(kKindLine).empty());
  EXPECT_EQ(gCurrentUndoStep, steps);
  EXPECT_TRUE(Fenster->Action("Bitmap1")->isEnabled());

  // A white picture makes nothing.
  ClearDrawing();
  ResetUndoState();
  image = AddImage(Picture(30, 30));
  SelectOnly(image);
  steps = gCurrentUndoStep;
  VectoriseCommand();
  EXPECT_TRUE(Existing(kKindLine).empty());
  EXPECT_EQ(gCurrentUndoStep, steps);
  EXPECT_FALSE(Bitmapstatus->isVisible());
}
