// Duplicating the selection and the linear and matrix multiple copies.
#include <algorithm>
#include <set>
#include <utility>

#include "editing_transform_fixture.h"
#include "kernel/texts.h"

using CopyTest = TransformTest;

namespace {

// The x and y of the first point of every existing line, in table order.
std::vector<std::pair<double, double>> LineStarts() {
  // Deleted objects keep their table entry, so they are filtered out here. The order of the result
  // shows in which order copies were made.
  std::vector<std::pair<double, double>> out;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && gObjectKind[i] == kKindLine)
      out.emplace_back(gLinePool[gRecordIndex[i]].X1, gLinePool[gRecordIndex[i]].Y1);
  return out;
}

}  // namespace

TEST_F(CopyTest, DuplicatingNothingChangesNothing) {
  AddLineW(0, 0, 1, 1);
  DuplicateSelection();
  // The line exists but is not selected, so there is nothing to copy.
  EXPECT_EQ(gObjectCount, 1);
}

TEST_F(CopyTest, CopiesAreExactSelectedAndStampedOnTheSourceLayer) {
  // Coordinates that a trip through screen pixels would change.
  gZoom = 0.3;
  gViewOriginX = 0.1;
  // The source gets its layer, pen and colour from these settings. They are changed again before
  // the copying, so a copy that took the current values instead of the source's would be noticed.
  gCurrentLayer = 3;
  gCurrentSubLayer = 2;
  gCurrentPen = 5;
  gCurrentColour = 0xFF;
  Points({{1.1, 2.2}, {7.7, 2.3}, {5.5, 9.9}});
  gCurrentLineStyle = -1;
  ASSERT_TRUE(AddPolygon(gCurrentColour));
  gCurrentLineStyle = 1;
  const int32_t poly = gObjectCount;
  StampNewObject(poly);
  SetHatchName(poly, "ANSI31");
  SetHatchAngle(poly, 15);
  SetFillColour(poly, 0x00FF00);
  SetTransparency(poly, 40);
  Select(poly);
  const int32_t text = Select(AddTextW(1, 2, 3, 4));

  gCurrentLayer = 1;
  gCurrentPen = 1;
  gCurrentColour = 0;
  // The copies must carry the step that is current now, 2, and not the step of their sources.
  gCurrentUndoStep = 2;
  gRedoTop = 2;
  DuplicateSelection();
  ASSERT_EQ(gObjectCount, 4);
  // Copies are appended in the order of the table: the polygon first as object 3, then the text as
  // object 4.
  const int32_t copy = 3;
  EXPECT_EQ(gObjectKind[copy], kKindPolygon);
  EXPECT_EQ(gSelected[poly], 0);
  EXPECT_EQ(gSelected[text], 0);
  EXPECT_EQ(gSelected[copy], 1);
  EXPECT_EQ(gSelected[4], 1);
  EXPECT_EQ(GetCreatedStep(copy), 2);
  EXPECT_EQ(GetDeletedStep(copy), 0);
  const Tpolygondaten& a = PolyRec(poly);
  const Tpolygondaten& b = PolyRec(copy);
  ASSERT_EQ(b.PointCount, a.PointCount);
  for (std::size_t k = 0; k < a.PointCount; ++k) {
    EXPECT_EQ(b.X[k], a.X[k]);
    EXPECT_EQ(b.Y[k], a.Y[k]);
  }
  // Compared exactly: closed means that the first and last points are equal to the last bit.
  EXPECT_EQ(b.X[b.PointCount - 1], b.X[0]);  // still closed
  EXPECT_EQ(b.Layer, 3);
  EXPECT_EQ(b.SubLayer, 2);
  EXPECT_EQ(b.Pen, 5);
  EXPECT_EQ(b.Colour, 0xFF);
  EXPECT_EQ(b.LineStyle, -1);
  EXPECT_EQ(b.Fill.HatchName, "ANSI31");
  EXPECT_EQ(b.Fill.HatchAngle, 15);
  EXPECT_EQ(b.Fill.FillColour, 0x00FF00);
  EXPECT_EQ(b.Fill.Alpha, 40);
  EXPECT_EQ(TextRec(4).Text, "Kelvora");
  EXPECT_EQ(TextRec(4).X, TextRec(text).X);
}

// A spline is filled only with a negative line style: the copy of an
// unfilled one carries no fill values, a filled one keeps its whole block.
TEST_F(CopyTest, OnlyFilledSplinesCarryTheirFillIntoTheCopy) {
  for (const int16_t style : {int16_t{3}, int16_t{-3}}) {
    SCOPED_TRACE(style);
    // Both styles run within one test, so the drawing is emptied to keep the object numbers and
    // counts of the second run independent of the first.
    ClearDrawing();
    Points({{0, 0}, {10, 5}, {20, 0}});
    gCurrentLineStyle = style;
    ASSERT_TRUE(AddSpline(0));
    gCurrentLineStyle = 1;
    const int32_t spline = gObjectCount;
    StampNewObject(spline);
    // Fill values as an unfilled spline keeps them from a time it was filled.
    TFillBlock& fill = gPolygonPool[gRecordIndex[spline]].Fill;
    fill.HatchName = "ANSI31";
    fill.HatchAngle = 15;
    fill.Outline = 1;
    fill.FillColour = 0x00FF00;
    fill.TextureNumber = 2;
    fill.TextureSize = 50;
    fill.Alpha = 40;
    SetSplineMode(spline, 1);
    Select(spline);
    DuplicateSelection();
    ASSERT_EQ(gObjectCount, spline + 1);
    const TFillBlock& source = PolyRec(spline).Fill;
    const Tpolygondaten& copy = PolyRec(gObjectCount);
    EXPECT_EQ(copy.LineStyle, style);
    EXPECT_EQ(copy.SplineMode, 1);
    // The transparency is copied in both cases, as is the spline mode. Only the hatch, outline,
    // colour and texture depend on the sign of the style.
    EXPECT_EQ(copy.Fill.Alpha, 40);
    if (style < 0) {
      EXPECT_EQ(copy.Fill.HatchName, source.HatchName);
      EXPECT_EQ(copy.Fill.Outline, 1);
      EXPECT_EQ(copy.Fill.FillColour, 0x00FF00);
      EXPECT_EQ(copy.Fill.TextureNumber, 2);
    } else {
      EXPECT_EQ(copy.Fill.HatchName, "");
      EXPECT_EQ(copy.Fill.Outline, 0);
      EXPECT_EQ(copy.Fill.FillColour, 0);
      EXPECT_EQ(copy.Fill.TextureNumber, 0);
      EXPECT_EQ(copy.Fill.TextureSize, 0);
    }
  }
}

TEST_F(CopyTest, AGroupIsCopiedWithItsMarkers) {
  const int32_t begin = BeginGroup("Tür");
  AddLineW(0, 0, 10, 0);
  const int32_t end = EndGroup();
  // The markers are selected along with the member, since the copy needs its own pair to form a
  // group.
  for (int32_t i = begin; i <= end; ++i) Select(i);
  DuplicateSelection();
  // Kinds 8 and 9 are the opening and closing markers around the line of kind 1. The copy has the
  // same order and lies behind the original as objects 4 to 6.
  EXPECT_EQ(ExistingKinds(), (std::vector<int>{8, 1, 9, 8, 1, 9}));
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(GroupRec(4).Name, "Tür");
  EXPECT_EQ(GroupRec(4).X2, GroupRec(begin).X2);
}

TEST_F(CopyTest, LinearCopiesLieAtMultiplesOfTheVector) {
  const int32_t a = Select(AddLineW(0, 0, 1, 0));
  AddLineW(0, 5, 1, 5);  // not selected
  const int32_t b = Select(AddLineW(0, 9, 1, 9));
  CopySelectionLinear(3, 10, 0);
  // The count is that of the copies, without the originals: three lines plus 3 * 2 copies make
  // nine. Each step copies all sources before the next begins, and the unselected line at y = 5
  // appears once.
  EXPECT_EQ(LineStarts(), (std::vector<std::pair<double, double>>{
                              {0, 0}, {0, 5}, {0, 9}, {10, 0}, {10, 9}, {20, 0}, {20, 9}, {30, 0}, {30, 9}}));
  // Afterwards the sources are selected again, and only they.
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{a, b}));
  EXPECT_EQ(host_.statusTexts, std::vector<std::string>{gStatusMultiCopyLinear});
  // One report at the start and one after each of the three steps, rounded: 1/3 gives 33 and 2/3
  // gives 67.
  EXPECT_EQ(host_.progress, (std::vector<int>{0, 33, 67, 100}));
  EXPECT_EQ(host_.progressHidden, 1);
}

TEST_F(CopyTest, MatrixCopiesFillTheGrid) {
  const struct {
    int32_t columns, rows;
    float rotation;
    std::set<std::pair<double, double>> positions;
  } cases[] = {
      {2, 1, 0, {{0, 0}, {10, 0}, {20, 0}, {0, 5}, {10, 5}, {20, 5}}},
      {3, 0, 0, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
      {0, 2, 0, {{0, 0}, {0, 5}, {0, 10}}},
      // With the user axes turned by 90 the columns go up the screen.
      {2, 0, 90, {{0, 0}, {0, -10}, {0, -20}}},
  };
  for (const auto& c : cases) {
    ClearDrawing();
    host_.progress.clear();
    gCoordinateRotation = c.rotation;
    const int32_t source = Select(AddLineW(0, 0, 1, 0));
    CopySelectionMatrix(c.columns, c.rows, 10, 5);
    std::set<std::pair<double, double>> found;
    // The turned vector comes out of sine and cosine, which do not give an exact 0 at 90 degrees,
    // so the positions are rounded to nine decimals before they are compared.
    for (auto [x, y] : LineStarts()) found.emplace(std::round(x * 1e9) / 1e9, std::round(y * 1e9) / 1e9);
    EXPECT_EQ(found, c.positions) << c.columns << "x" << c.rows;
    // The set would swallow two copies at the same place, so the plain number of lines is checked
    // as well.
    EXPECT_EQ(LineStarts().size(), c.positions.size());
    EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{source});
    // The gauge climbs to 100 and never beyond, also for a single row.
    ASSERT_FALSE(host_.progress.empty());
    EXPECT_EQ(host_.progress.back(), 100);
    EXPECT_EQ(*std::max_element(host_.progress.begin(), host_.progress.end()), 100);
    EXPECT_TRUE(std::is_sorted(host_.progress.begin(), host_.progress.end()));
  }
}

TEST_F(CopyTest, TheAbortFlagStopsTheCopies) {
  Select(AddLineW(0, 0, 1, 0));
  host_.abortAt = 40;
  CopySelectionLinear(10, 1, 0);
  // Ten copies advance the gauge by 10 % each. The fourth reaches 40, and the source plus four
  // copies make five objects.
  EXPECT_EQ(gObjectCount, 5);  // the copy at 40 % is the last
  EXPECT_EQ(gRasterAbort, 1);
  ClearDrawing();
  // The flag is still 1 from the aborted run and has to be cleared before the next one.
  gRasterAbort = 0;
  host_.progress.clear();
  Select(AddLineW(0, 0, 1, 0));
  CopySelectionMatrix(4, 4, 1, 1);
  // A grid of 5 by 5 without its source needs 24 copies. Nine of them make 37.5 %, still below 40,
  // and the tenth is the first to pass it: 10 copies and the source make 11.
  EXPECT_EQ(gObjectCount, 11);  // 10 of 24 copies make 42 %
}

TEST_F(CopyTest, SaveAndRestoreTheSelection) {
  const int32_t a = Select(AddLineW(0, 0, 1, 0));
  const int32_t b = AddLineW(0, 0, 1, 0);
  // After this point the selection is turned round and an object is added that the saved state
  // does not know. Restoring has to deselect both of these as well as select the first line again.
  SaveSelection();
  gSelected[a] = 0;
  gSelected[b] = 1;
  gSelectionPresent = 0;
  AddLineW(0, 0, 1, 0);
  Select(gObjectCount);
  RestoreSelection();
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{a});
  EXPECT_EQ(gSelectionPresent, 1);
}
