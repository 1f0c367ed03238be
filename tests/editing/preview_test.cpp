// The live transform preview: XOR outlines that a second drawing erases, the
// identity of a full turn, the frame form for large selections, and the
// index of the selection that a drag walks instead of the whole table.
#include "selection_fixture.h"

namespace {

class PreviewTest : public SelectionToolTest {
 protected:
  void SetUp() override {
    SelectionToolTest::SetUp();
    line = NewLine(100, 100, 200, 100);
    polygon = NewPolygon({{120, 150}, {180, 150}, {150, 200}, {120, 150}}, -2);
    BeginUndoStep();
    AddArc(gCurrentColour, 260, 150, 30, 20, 10, 200, 0);
    StampNewObject(gObjectCount);
    BeginUndoStep();
    AddBezier(gCurrentColour, 300, 250, 320, 200, 360, 200, 380, 250);
    StampNewObject(gObjectCount);
    Redraw();
    for (int32_t i : Existing()) SetSelected(i, 1);
    ComputeSelectionExtents();
  }
  int32_t line = 0, polygon = 0;
};

}  // namespace

TEST_F(PreviewTest, DrawingThePreviewTwiceLeavesTheScreenAsItWas) {
  struct Case {
    int mode;
    double dx, dy;
  } cases[] = {{119, 0, 0}, {119, 17, -9}, {600, 0, 0}, {601, 0, 0}, {609, 0, 0}};
  gTransformAngle = 300;
  gTransformPivotX = gTransformPivotY = 150;
  gMirrorLineX1 = 100, gMirrorLineY1 = 80, gMirrorLineX2 = 250, gMirrorLineY2 = 120;
  gScaleBaseX = gScaleBaseY = 120;
  gScaleFactorX = 1.5, gScaleFactorY = 0.5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    gDrawingMode = static_cast<uint16_t>(c.mode);
    const QImage before = Screen();
    DrawTransformPreview(c.dx, c.dy);
    EXPECT_NE(Screen(), before);
    DrawTransformPreview(c.dx, c.dy);
    EXPECT_EQ(Screen(), before);
  }
}

TEST_F(PreviewTest, AFullTurnIsTheIdentityAndThreeQuartersTurnsUpwards) {
  gTransformPivotX = 100 * gZoom + gViewOriginX;
  gTransformPivotY = 100 * gZoom + gViewOriginY;
  const QImage clean = Screen();
  gDrawingMode = 119;
  DrawTransformPreview(0, 0);
  const QImage unturned = Screen();
  DrawTransformPreview(0, 0);
  gDrawingMode = 600;
  gTransformAngle = 360;
  DrawTransformPreview(0, 0);
  EXPECT_EQ(Screen(), unturned);
  DrawTransformPreview(0, 0);
  EXPECT_EQ(Screen(), clean);

  // 270: a point right of the pivot is shown above it.
  for (int32_t i : Existing()) SetSelected(i, i == line ? 1 : 0);
  gTransformAngle = 270;
  DrawTransformPreview(0, 0);
  EXPECT_NE(window->ScreenImage().pixel(100, 50), clean.pixel(100, 50));
  EXPECT_EQ(window->ScreenImage().pixel(100, 150), clean.pixel(100, 150));
  DrawTransformPreview(0, 0);
}

TEST_F(PreviewTest, AMoveDragShowsTheOutlinesAndWalksTheSelectionIndex) {
  window->pfeilaktiv();
  window->rahmenzeichnen();
  Down(150, 150);
  ASSERT_EQ(gDrawingMode, 119);
  EXPECT_TRUE(PreviewIndexActive());
  EXPECT_EQ(PreviewIndexSize(), Existing().size());
  const QImage pressed = Screen();
  Move(150, 180);
  ShowScreen();
  // The moved line is outlined 30 pixels lower.
  EXPECT_NE(window->ScreenImage().pixel(120, 130), pressed.pixel(120, 130));
  Up(150, 180);
  EXPECT_FALSE(PreviewIndexActive());
  EXPECT_LINE_AT(line, 100, 130, 200, 130);
}

TEST_F(PreviewTest, FiveThousandSelectedObjectsPreviewAsTheFrame) {
  SelectionChanged();
  for (int k = 0; k < 5000; ++k) NewLine(100 + k % 50, 200, 100 + k % 50, 240);
  for (int32_t i : Existing()) SetSelected(i, i > polygon + 2 ? 1 : 0);
  ComputeSelectionExtents();
  EXPECT_EQ(gSimplePreviewMove, 1);
  window->pfeilaktiv();
  Redraw();
  window->rahmenzeichnen();
  Down(120, 220);
  ASSERT_EQ(gDrawingMode, 119);
  const QImage pressed = Screen();
  Move(120, 280);
  ShowScreen();
  // The frame's top edge is drawn 60 pixels lower; the lines' inside is not.
  EXPECT_NE(window->ScreenImage().pixel(125, 260), pressed.pixel(125, 260));
  EXPECT_EQ(window->ScreenImage().pixel(125, 270), pressed.pixel(125, 270));
  EndSelectionTool();
}
