// The figures drawn with inverting pens onto the screen image: the selection
// frame and its grips, vertex grips, marker, crosshair and reference-point
// cross; the cursor hidden for the crosshair; the blinking of a tool's object.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "platform/canvas.h"
#include "redraw_fixture.h"
#include "state/commands.h"
#include "tools/modifytool.h"

namespace {

// How many pixels of two images differ.
int Differences(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

class OverlayTest : public RedrawTest {
 protected:
  void SetUp() override {
    RedrawTest::SetUp();
    gHideEdgeGrips = 0;
    gBoldSelectionFrame = 0;
    gPartialMarking = 0;
    gCrosshairOption = 1;
    gCrosshairColourChoice = 0;
    gDrawingMode = 100;
  }
  // Selection extents in world units (= pixels here).
  void Extents(double x1, double y1, double x2, double y2) {
    gSelectionMinX = x1;
    gSelectionMinY = y1;
    gSelectionMaxX = x2;
    gSelectionMaxY = y2;
  }
};

}  // namespace

// The frame drawn and erased leaves the screen image as it was, with and
// without double buffering; a second draw does not erase it.
TEST_F(OverlayTest, FrameDrawnAndErasedLeavesTheScreenAsItWas) {
  Extents(100, 100, 200, 180);
  for (uint8_t buffered : {0, 1}) {
    gDoubleBuffered = buffered;
    window->Figurzeichnen();
    const QImage before = ScreenCopy();
    window->rahmenzeichnen();
    const QImage framed = ScreenCopy();
    EXPECT_GT(Differences(before, framed), 0);
    EXPECT_EQ(gSelectionFrameShown, 1);
    window->rahmenzeichnen();
    EXPECT_EQ(ScreenCopy(), framed);
    window->rahmenloeschen();
    EXPECT_EQ(gSelectionFrameShown, 0);
    EXPECT_EQ(ScreenCopy(), before) << "double buffering " << int(buffered);
    // Without a frame on the screen erasing changes nothing.
    window->rahmenloeschen();
    EXPECT_EQ(ScreenCopy(), before);
  }
}

// 7 x 7 grips at the corners and the edge middles, dotted edges, a centre
// cross; the bold frame instead has none of them.
TEST_F(OverlayTest, FrameHasSevenPixelGripsEdgesAndCentreCross) {
  Extents(100, 100, 200, 180);
  window->rahmenzeichnen();
  for (auto [x, y] : {std::pair{97, 97}, {103, 97}, {97, 103}, {103, 103},  // corner grip
                      {197, 177}, {203, 183},                                // opposite corner
                      {97, 137}, {197, 143},                                 // left and right middles
                      {147, 97}, {153, 183},                                 // top and bottom middles
                      {145, 140}, {150, 135}})                               // centre cross
    EXPECT_EQ(Screen(x, y), kBlackPixel) << x << "," << y;
  for (auto [x, y] : {std::pair{98, 98}, {96, 96}, {104, 104}, {150, 160}})
    EXPECT_EQ(Screen(x, y), kWhitePixel) << x << "," << y;
  // The edges are dotted, along the outer sides of the grips: some pixels
  // of the top edge between the grips are inverted, some not; the edge of
  // the extents itself is left alone.
  int inverted = 0;
  for (int x = 104; x < 147; ++x) {
    inverted += Screen(x, 97) == kBlackPixel;
    EXPECT_EQ(Screen(x, 100), kWhitePixel) << x;
  }
  EXPECT_GT(inverted, 10);
  EXPECT_LT(inverted, 43);
  window->rahmenloeschen();

  gBoldSelectionFrame = 1;
  window->rahmenzeichnen();
  EXPECT_EQ(Screen(97, 140), kBlackPixel);
  EXPECT_EQ(Screen(100, 140), kWhitePixel);
  EXPECT_EQ(Screen(145, 140), kWhitePixel);  // no centre cross
  EXPECT_EQ(Screen(103, 103), kWhitePixel);  // no grips
  window->rahmenloeschen();
}

// Two perpendicular lines drawn with the line tool and selected with Ctrl+A
// lie on the edges of the selection's extents: under the frame they keep
// their pixels but where a grip crosses them, also while "Drehen" waits for
// its centre.
TEST_F(OverlayTest, LinesOnTheEdgesOfTheFrameStayVisible) {
  QWidget* area = window->Zeichenflaeche();
  for (auto [a, b] : {std::pair{QPoint(100, 100), QPoint(100, 180)}, {QPoint(100, 180), QPoint(220, 180)}}) {
    QTest::mouseClick(window->Button("ToolButton119"), Qt::LeftButton);
    for (const QPoint p : {a, b}) {
      QTest::mouseMove(area, p);
      QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, p);
    }
    QTest::keyClick(window->dummy, Qt::Key_Escape);
  }
  QTest::keyClick(window->dummy, Qt::Key_Escape);
  window->dummy->setFocus();
  QTest::keyClick(window->dummy, Qt::Key_A, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(gSelectionPresent, 1);
  ASSERT_EQ(gSelectionMinX, 100);
  ASSERT_EQ(gSelectionMaxY, 180);
  // Every pixel of both lines away from the grips shows as drawn.
  auto linesShown = [&](const char* when) {
    ASSERT_EQ(gSelectionFrameShown, 1) << when;
    int checked = 0;
    for (int y = 105; y <= 175; ++y) {
      if (std::abs(y - 140) <= 4) continue;  // the edge grip
      EXPECT_EQ(Screen(100, y), Offscreen(100, y)) << when << " 100," << y;
      ++checked;
    }
    for (int x = 105; x <= 215; ++x) {
      if (std::abs(x - 160) <= 4) continue;
      EXPECT_EQ(Screen(x, 180), Offscreen(x, 180)) << when << " " << x << ",180";
      ++checked;
    }
    EXPECT_GT(checked, 150);
    EXPECT_NE(Offscreen(100, 120), kWhitePixel) << "the line is drawn";
  };
  linesShown("selected");
  window->Button("Toolbutton77")->click();
  QApplication::processEvents();
  linesShown("Drehen");
}

// A horizontal line's selection gets only the grips at the middles of its
// ends: two 7 x 7 squares of 24 pixels, nothing else; none with the edge
// grips hidden.
TEST_F(OverlayTest, HorizontalLineSelectionGetsOnlyTheEndGrips) {
  Extents(100, 120, 200, 120);
  gDoubleBuffered = 0;
  const QImage before = ScreenCopy();
  window->rahmenzeichnen();
  EXPECT_EQ(Differences(before, ScreenCopy()), 48);
  EXPECT_EQ(Screen(97, 117), kBlackPixel);
  EXPECT_EQ(Screen(203, 123), kBlackPixel);
  window->rahmenloeschen();

  gHideEdgeGrips = 1;
  window->rahmenzeichnen();
  EXPECT_EQ(ScreenCopy(), before);
  EXPECT_EQ(gSelectionFrameShown, 1);
  window->rahmenloeschen();
}

TEST_F(OverlayTest, XorColoursTurnWhitePaperIntoTheChosenColour) {
  const QRgb named[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};  // "Rot", "Grün", "Blau", "Schwarz"
  const platform::ColourRef pens[4] = {platform::MakeColour(0, 255, 255),
                                       platform::MakeColour(255, 0, 255),
                                       platform::MakeColour(255, 255, 0),
                                       platform::MakeColour(255, 255, 255)};
  const QImage before = ScreenCopy();
  for (int choice = 0; choice < 4; ++choice) {
    EXPECT_EQ(XorPenColour(choice), pens[choice]);
    gCrosshairColourChoice = choice;
    DrawCrosshair(150, 150);
    EXPECT_EQ(Screen(100, 150), named[choice]);  // the full crosshair crosses the sheet
    EXPECT_EQ(Screen(150, 100), named[choice]);
    DrawCrosshair(150, 150);
    EXPECT_EQ(ScreenCopy(), before);
  }
  // The small cross: 11 pixels each way.
  gCrosshairOption = 0;
  gCrosshairColourChoice = 2;
  DrawCrosshair(150, 150);
  EXPECT_EQ(Screen(145, 150), named[2]);
  EXPECT_EQ(Screen(155, 150), named[2]);
  EXPECT_EQ(Screen(144, 150), kWhitePixel);
  EXPECT_EQ(Screen(156, 150), kWhitePixel);
  DrawCrosshair(150, 150);
  // The marker: an X of 11 pixels, removed by drawing it again.
  window->marker(150, 150);
  EXPECT_NE(Screen(145, 145), kWhitePixel);
  EXPECT_NE(Screen(156, 145), kWhitePixel);
  window->marker(150, 150);
  EXPECT_EQ(ScreenCopy(), before);

  // A redraw is pending: nothing is drawn and the position is forgotten.
  gRedrawPending = 1;
  gCrosshairX = gCrosshairY = 150;
  DrawCrosshair(150, 150);
  EXPECT_EQ(gCrosshairX, -1);
  EXPECT_EQ(gCrosshairY, -1);
  EXPECT_EQ(ScreenCopy(), before);
  gRedrawPending = 0;
}

// Erasing the frame by copying the off-screen bitmap also wipes out the
// crosshair and the vertex grips: they are forgotten, so that the tool's next
// move does not "erase" the crosshair at its old place, which would draw a ghost.
TEST_F(OverlayTest, CopyingTheBufferForgetsTheFiguresItWipedOut) {
  Extents(100, 100, 200, 180);
  gSelectionPresent = 1;
  gSingleObjectMode = 1;
  gInputPointCount = 1;
  gInputPointX[1] = gInputPointY[1] = 120;
  window->Figurzeichnen();  // frame and grips on the screen
  EXPECT_EQ(gSelectionFrameShown, 1);
  EXPECT_EQ(gInputPointGripsShown, 1);
  DrawCrosshair(150, 150);
  gCrosshairX = gCrosshairY = 150;

  window->rahmenloeschen();
  EXPECT_EQ(gCrosshairX, -1);
  EXPECT_EQ(gInputPointGripsShown, 0);
  EXPECT_EQ(gSelectionFrameShown, 0);
  // The tool's next move: erase the old crosshair when there is one, draw the new one.
  if (gCrosshairX != -1) DrawCrosshair(gCrosshairX, gCrosshairY);
  DrawCrosshair(160, 160);
  EXPECT_EQ(Screen(100, 150), kWhitePixel);  // no ghost
  EXPECT_EQ(Screen(100, 160), 0xFF0000u);
  gSelectionPresent = 0;
  gSingleObjectMode = 0;
  gInputPointCount = 0;
}

// A closed outline repeats its first vertex: that vertex shows one grip, not
// two squares that cancel. Hiding takes the grips away again.
TEST_F(OverlayTest, VertexGripsOfAClosedOutline) {
  gDoubleBuffered = 0;
  const double xs[] = {0, 100, 200, 150, 100}, ys[] = {0, 100, 100, 180, 100};
  std::copy(xs, xs + 5, gInputPointX);
  std::copy(ys, ys + 5, gInputPointY);
  gInputPointCount = 4;
  const QImage before = ScreenCopy();
  ShowVertexGrips();
  EXPECT_EQ(gInputPointGripsShown, 1);
  EXPECT_EQ(Differences(before, ScreenCopy()), 3 * 24);
  EXPECT_EQ(Screen(97, 97), kBlackPixel);
  ShowVertexGrips();  // shown already: nothing more
  EXPECT_EQ(Differences(before, ScreenCopy()), 3 * 24);
  HideVertexGrips();
  EXPECT_EQ(gInputPointGripsShown, 0);
  EXPECT_EQ(ScreenCopy(), before);
  gInputPointCount = 0;
}

// The reference-point cross stays on the screen across redraws, so that the
// pairs of calls around a change of the reference point move it.
TEST_F(OverlayTest, ReferencePointCrossMovesWithItsPairsOfCalls) {
  gShowReferencePoint = 1;
  gReferencePointX = gReferencePointY = 150;
  window->Figurzeichnen();
  EXPECT_EQ(Screen(146, 150), 0xFF0000u);
  EXPECT_EQ(Screen(150, 154), 0xFF0000u);
  ToggleReferencePointMarker();
  gReferencePointX = gReferencePointY = 170;
  ToggleReferencePointMarker();
  EXPECT_EQ(Screen(146, 150), kWhitePixel);
  EXPECT_EQ(Screen(166, 170), 0xFF0000u);
  window->objektzeichnen(Line(60, 80, 90, 80), 1);
  EXPECT_EQ(Screen(166, 170), 0xFF0000u);
  gShowReferencePoint = 0;
}

TEST_F(OverlayTest, CursorIsHiddenOnlyForTheCrosshair) {
  struct Case {
    uint8_t option;
    uint16_t mode;
    bool hidden;
  } cases[] = {{1, 1, true}, {1, 130, false}, {1, 131, false}, {1, 132, false},
               {1, 501, false}, {0, 1, false}, {1, 701, true}};
  const QPoint origin = window->Zeichenflaeche()->mapToGlobal(QPoint(0, 0));
  for (const Case& c : cases) {
    gCrosshairOption = c.option;
    gDrawingMode = c.mode;
    window->cursorclip(true);
    EXPECT_EQ(window->CursorHidden(), c.hidden) << c.mode;
    EXPECT_EQ(gCursorClipped, 1);
    EXPECT_EQ(gDrawingAreaScreenRect.Left, origin.x());
    EXPECT_EQ(gDrawingAreaScreenRect.Bottom, origin.y() + H());
    window->cursorclip(false);
    EXPECT_FALSE(window->CursorHidden());
    EXPECT_EQ(gCursorClipped, 0);
    EXPECT_EQ(gDrawingAreaScreenRect.Left, 0);
  }
  // A hidden cursor comes back even when the mode changed meanwhile.
  gCrosshairOption = 1;
  gDrawingMode = 1;
  window->cursorclip(true);
  gDrawingMode = 130;
  window->cursorclip(false);
  EXPECT_FALSE(window->CursorHidden());
  // A typed point: the whole screen.
  gPointTyped = 1;
  window->cursorclip(true);
  EXPECT_EQ(gDrawingAreaScreenRect.Left, 0);
  EXPECT_EQ(gDrawingAreaScreenRect.Top, 0);
  window->cursorclip(false);
  gPointTyped = 0;
}

// "blinkend": the object vanishes in white for 50 ms and shows for 350 ms;
// "farbig": it is drawn in the highlight colour on every tick; the stop
// draws it normally and ends the timer.
TEST_F(OverlayTest, BlinkTimerBlinksOrColoursTheToolsObject) {
  const int32_t line = Line(60, 80, 200, 80);
  window->objektzeichnen(line, 1);
  const QRgb normal = Screen(100, 80);
  ASSERT_NE(normal, kWhitePixel);
  gCurrentObject = line;
  gBlinkMode = 1;
  gBlinkPhase = 0;
  gBlinkStop = 0;
  window->Timer5->start();
  window->Timer5Timer();
  EXPECT_EQ(Screen(100, 80), kWhitePixel);
  EXPECT_EQ(window->Timer5->interval(), 50);
  EXPECT_EQ(gDoubleBuffered, 1);
  EXPECT_NE(Offscreen(100, 80), kWhitePixel);  // drawn on the screen only
  window->Timer5Timer();
  EXPECT_EQ(Screen(100, 80), normal);
  EXPECT_EQ(window->Timer5->interval(), 350);

  gBlinkMode = 0;
  gHighlightColour = platform::MakeColour(0, 255, 0);
  window->Timer5Timer();
  EXPECT_EQ(Screen(100, 80), 0x00FF00u);
  EXPECT_EQ(gToolHighlightActive, 0);

  gBlinkStop = 1;
  window->Timer5Timer();
  EXPECT_EQ(Screen(100, 80), normal);
  EXPECT_FALSE(window->Timer5->isActive());
  EXPECT_EQ(gBlinkStop, 0);

  // Several lines of the trim in mode 101 blink together.
  const int32_t other = Line(60, 120, 200, 120);
  window->objektzeichnen(other, 1);
  gDrawingMode = 101;
  gModifyMultiple = 1;
  gModifyObjectCount = 2;
  gModifyObjectList[1] = line;
  gModifyObjectList[2] = other;
  window->Timer5Timer();
  EXPECT_EQ(Screen(100, 80), 0x00FF00u);
  EXPECT_EQ(Screen(100, 120), 0x00FF00u);
  gModifyMultiple = 0;
  gModifyObjectCount = 0;
  gCurrentObject = 0;
}
