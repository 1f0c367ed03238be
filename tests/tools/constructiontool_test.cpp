// The construction tools driven through the main window's mouse handlers:
// what each mode builds from its picks and points, in one undo step, and
// what the previews compute and show.
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <cmath>

#include "tools/constructiontool.h"
#include "tools/constructiontool_internal.h"
#include "tools/eingabefenster.h"
#include "tools_fixture.h"

namespace {

class ConstructionToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    ResetConstructionToolState();
    gGuideLineKind = 0;
    gGuideStyle = 2;
    gGuideColour = 0x00AA00;
    gUnitFactor = 1.0;
  }
  void TearDown() override {
    gGuideLineKind = 1;
    ToolTest::TearDown();
  }

  // A line between two pixel positions, made as a drawing's own line.
  static int32_t MakeLine(double x1, double y1, double x2, double y2) {
    BeginUndoStep();
    EXPECT_TRUE(AddLine(0x123456, x1, y1, x2, y2));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  static int32_t MakeArc(double cx, double cy, double r1, double r2) {
    BeginUndoStep();
    EXPECT_TRUE(AddArc(0x123456, cx, cy, r1, r2, 0.0f, 360.0f, 0.0f));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  // The objects created after `before`, in table order.
  static std::vector<int32_t> NewSince(int32_t before) {
    std::vector<int32_t> out;
    for (int32_t i : Existing())
      if (i > before) out.push_back(i);
    return out;
  }
  // Answers the one-value dialog the next click opens.
  static void AnswerDialog(const char* text, bool ok, std::string* caption = nullptr) {
    QTimer::singleShot(0, [=] {
      auto* d = dynamic_cast<TEingabefenster*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      if (caption) *caption = d->windowTitle().toStdString();
      d->Edit1->setText(text);
      if (ok)
        d->Button1Click();
      else
        d->BitBtn2Click();
    });
  }
  // Moves there and presses with Ctrl held; the dialog that opens is answered.
  void CtrlPress(int x, int y, const char* typed, bool ok, std::string* caption) {
    Move(x, y);
    AnswerDialog(typed, ok, caption);
    window->ZeichenflaecheMouseDown(area, mbLeft, ssLeft | ssCtrl, x, y);
    window->ZeichenflaecheMouseUp(area, mbLeft, 0, x, y);
    DialogClosed();
  }
  // The main window is active again after the closed dialog and takes
  // clicks again after its redraw; the test's user waits for both.
  void DialogClosed() {
    ShowScreen();
    gAppReady = 1;
    gRedrawPending = 0;
  }
};

void ExpectLine(int32_t i, double x1, double y1, double x2, double y2, double tol = 1e-6) {
  double a, b, c, d;
  ToolTest::LinePixels(i, a, b, c, d);
  EXPECT_NEAR(a, x1, tol) << i;
  EXPECT_NEAR(b, y1, tol) << i;
  EXPECT_NEAR(c, x2, tol) << i;
  EXPECT_NEAR(d, y2, tol) << i;
}

TEST_F(ConstructionToolTest, ParallelogramMakesThreeLinesInOneUndoStep) {
  const int32_t ref = MakeLine(100, 100, 200, 100);
  Arm(kModeParallelogram);
  Click(150, 100);
  Click(160, 150);
  const std::vector<int32_t> made = NewSince(ref);
  ASSERT_EQ(made.size(), 3u);
  ExpectLine(made[0], 100, 100, 160, 150);
  ExpectLine(made[1], 160, 150, 260, 150);
  ExpectLine(made[2], 260, 150, 200, 100);
  for (int32_t i : made) {
    EXPECT_EQ(GetCreatedStep(i), gCurrentUndoStep);
    EXPECT_EQ(GetLineStyle(i), 2);  // the current attributes
    EXPECT_EQ(GetPen(i), 3);
  }
  UndoStep();
  EXPECT_EQ(Existing(), std::vector<int32_t>{ref});
}

TEST_F(ConstructionToolTest, PerpendicularEndsAtTheBasePointWhereverThePointerWent) {
  const int32_t ref = MakeLine(100, 100, 300, 100);
  Arm(kModePerpendicular);
  Click(150, 100);
  for (auto [x, y] : {std::pair{220, 170}, std::pair{60, 20}, std::pair{180, 40}}) Move(x, y);
  Press(180, 40);
  const std::vector<int32_t> made = NewSince(ref);
  ASSERT_EQ(made.size(), 1u);
  ExpectLine(made[0], 150, 40, 150, 100);
  EXPECT_EQ(gExpectPoint1, 1);
}

TEST_F(ConstructionToolTest, CentreLinesWithCountThreeDivideAtQuarters) {
  struct Case {
    int mode;
    uint8_t infinite;
  } cases[] = {{kModeCentreLines, 0}, {kModeGuideCentre, 0}, {kModeGuideCentre, 1}};
  for (const Case& c : cases) {
    ClearDrawing();
    gGuideLineKind = c.infinite;
    gConstructionCount = gGuideCount = 3;
    Arm(c.mode);
    Click(100, 200);
    Click(300, 200);
    if (!c.infinite) {
      EXPECT_EQ(gDrawingMode, c.mode == kModeCentreLines ? kModeCentreLinesStep2
                                                         : kModeGuideCentreSegments);
      Click(150, 120);  // the length of the lines
      EXPECT_EQ(gDrawingMode, c.mode);
    }
    const std::vector<int32_t> made = Existing();
    ASSERT_EQ(made.size(), 3u) << c.mode;
    for (int k = 0; k < 3; ++k) {
      double x1, y1, x2, y2;
      LinePixels(made[k], x1, y1, x2, y2);
      EXPECT_NEAR(x1, 150 + 50 * k, 1e-6) << c.mode;  // 25, 50 and 75 % of the segment
      EXPECT_NEAR(x2, 150 + 50 * k, 1e-6) << c.mode;
      EXPECT_EQ(GetCreatedStep(made[k]), gCurrentUndoStep);
      if (c.mode == kModeGuideCentre) {
        EXPECT_EQ(GetLineStyle(made[k]), c.infinite ? 62 : 52);
      }
      if (!c.infinite) {
        EXPECT_NEAR(y1, 120, 1e-6);
        EXPECT_NEAR(y2, 200, 1e-6);
      }
    }
  }
}

TEST_F(ConstructionToolTest, BisectorFollowsTheRaysFromTheCrossing) {
  // Two lines through world (0, 0), shown at pixel (300, 300); rays at 350
  // and 10 degrees. Picked in that order the bisector runs at 0 degrees, in
  // the other order at 180 degrees.
  gViewOriginX = gViewOriginY = -150.0;
  gGuideLineKind = 1;
  auto ray = [](double deg, double len) {
    const double a = deg * 3.14159265358979323846 / 180.0;
    return std::pair{300 + len * std::cos(a), 300 - len * std::sin(a)};
  };
  const auto [e350x, e350y] = ray(350, 200);
  const auto [e10x, e10y] = ray(10, 200);
  const auto [p350x, p350y] = ray(350, 120);
  const auto [p10x, p10y] = ray(10, 120);
  struct Case {
    bool order350First;
    double dx;
  } cases[] = {{true, 1.0}, {false, -1.0}};
  for (const Case& c : cases) {
    ClearDrawing();
    MakeLine(300, 300, e350x, e350y);
    MakeLine(300, 300, e10x, e10y);
    const int32_t before = gObjectCount;
    Arm(kModeGuideBisector);
    if (c.order350First) {
      Click(std::lround(p350x), std::lround(p350y));
      Click(std::lround(p10x), std::lround(p10y));
    } else {
      Click(std::lround(p10x), std::lround(p10y));
      Click(std::lround(p350x), std::lround(p350y));
    }
    const std::vector<int32_t> made = NewSince(before);
    ASSERT_EQ(made.size(), 1u);
    double x1, y1, x2, y2;
    GetLinePoints(made[0], x1, y1, x2, y2);
    EXPECT_NEAR(x1, 0.0, 1e-6);  // the crossing at the origin counts
    EXPECT_NEAR(y1, 0.0, 1e-6);
    EXPECT_NEAR((x2 - x1) * c.dx, 500.0, 1e-3);
    EXPECT_NEAR(y2, 0.0, 1e-3);
  }
}

TEST_F(ConstructionToolTest, BisectorSegmentTakesTwoMoreClicksAndParallelLinesGiveNone) {
  MakeLine(100, 300, 300, 300);
  MakeLine(300, 100, 300, 300);
  Arm(kModeBisector);
  Click(200, 300);
  Click(300, 200);
  EXPECT_EQ(gExpectPoint3, 1);
  Click(250, 250);  // on the bisector from (300, 300) at 135 degrees
  EXPECT_EQ(gExpectPoint4, 1);
  Click(200, 210);
  ASSERT_EQ(Existing().size(), 3u);
  double x1, y1, x2, y2;
  LinePixels(gObjectCount, x1, y1, x2, y2);
  EXPECT_NEAR(x1, 250, 1e-6);
  EXPECT_NEAR(y1, 250, 1e-6);
  EXPECT_NEAR(x2 - x1, y2 - y1, 1e-6);  // still on the 135-degree line
  EXPECT_GT(250 - x2, 40);

  ClearDrawing();
  MakeLine(100, 300, 300, 300);
  MakeLine(100, 350, 300, 350);
  Arm(kModeBisector);
  Click(200, 300);
  Click(200, 350);
  EXPECT_EQ(gExpectPoint1, 1);
  EXPECT_EQ(Existing().size(), 2u);
}

TEST_F(ConstructionToolTest, FixedParallelAsksWithCtrlAndZeroOrCancelMakesNothing) {
  struct Case {
    const char* typed;
    bool ok;
    size_t made;
  } cases[] = {{"5", true, 1}, {"0", true, 0}, {"5", false, 0}};
  for (const Case& c : cases) {
    ClearDrawing();
    gGuideDistance = 3.0;  // the panel holds a distance: Ctrl asks all the same
    gGuideLineKind = 1;
    const int32_t ref = MakeLine(100, 100, 300, 100);
    const int32_t step = gCurrentUndoStep;
    Arm(kModeGuideParallelAtDistance);
    Click(200, 100);
    std::string caption;
    CtrlPress(200, 150, c.typed, c.ok, &caption);
    EXPECT_EQ(caption, "Abstand paralleler Linien");
    EXPECT_EQ(gCtrlDown, 0);
    const std::vector<int32_t> made = NewSince(ref);
    ASSERT_EQ(made.size(), c.made) << c.typed << c.ok;
    if (c.made == 0) {
      EXPECT_EQ(gCurrentUndoStep, step);
      continue;
    }
    double x1, y1, x2, y2;
    GetLinePoints(made[0], x1, y1, x2, y2);
    EXPECT_NEAR(y1, 100 * 0.5 + 50 + 5, 1e-9);  // 5 world units below the reference line
    EXPECT_NEAR(y2, y1, 1e-9);
    EXPECT_EQ(GetLineStyle(made[0]), 62);
  }
  // Without Ctrl the panel's distance is taken and nothing is asked.
  ClearDrawing();
  const int32_t ref = MakeLine(100, 100, 300, 100);
  Arm(kModeGuideParallelAtDistance);
  Click(200, 100);
  Click(200, 150);
  const std::vector<int32_t> made = NewSince(ref);
  ASSERT_EQ(made.size(), 1u);
  double x1, y1, x2, y2;
  GetLinePoints(made[0], x1, y1, x2, y2);
  EXPECT_NEAR(y1, 103, 1e-9);
}

TEST_F(ConstructionToolTest, FixedConcentricArcGrowsOrShrinksByTheClickAndCancelBuildsNothing) {
  struct Case {
    double distance;  // panel value; 0 asks
    int x;            // second click on the row of the centre
    bool cancel;
    double radius;    // world radius of the result, 0 for none
  } cases[] = {{10, 350, false, 40}, {10, 420, false, 60}, {50, 350, false, 0},
               {0, 350, true, 0}};
  for (const Case& c : cases) {
    ClearDrawing();
    gConstructionDistance = c.distance;
    const int32_t circle = MakeArc(300, 300, 100, 100);  // world radius 50
    Arm(kModeConcentricAtDistance);
    Click(400, 300);
    Move(c.x, 300);
    if (c.cancel) AnswerDialog("10", false);
    Press(c.x, 300);
    DialogClosed();
    const std::vector<int32_t> made = NewSince(circle);
    ASSERT_EQ(made.size(), c.radius > 0 ? 1u : 0u) << c.x << " " << c.distance;
    if (made.empty()) continue;
    double cx, cy, r1, r2;
    float s, e, rot;
    GetArcData(made[0], cx, cy, r1, r2, s, e, rot);
    EXPECT_NEAR(r1, c.radius, 1e-9);
    EXPECT_NEAR(r2, c.radius, 1e-9);
  }
}

TEST_F(ConstructionToolTest, ConcentricPreviewKeepsTheEllipseRadiiApartAndNeverBelowZero) {
  MakeArc(300, 300, 20, 12);  // world radii 10 and 6
  Arm(kModeConcentric);
  Click(320, 300);
  Move(306, 300);  // world distance 3 from the centre
  EXPECT_DOUBLE_EQ(construction::gState.work1, 4.0);
  EXPECT_DOUBLE_EQ(construction::gState.work2, 0.0);
  Move(340, 300);  // world distance 20: both radii grow by 10
  EXPECT_DOUBLE_EQ(construction::gState.work1, 20.0);
  EXPECT_DOUBLE_EQ(construction::gState.work2, 16.0);
  Click(306, 300);  // a radius of 0 makes nothing
  EXPECT_EQ(Existing().size(), 1u);
}

TEST_F(ConstructionToolTest, NoResultFromStaleOrMissingPoints) {
  // A tangent from inside the circle, and an angle construction whose line
  // runs parallel to the reference line.
  MakeArc(300, 300, 100, 100);
  Arm(kModeTangentToCircle);
  Click(400, 300);
  Click(320, 310);
  EXPECT_EQ(Existing().size(), 1u);
  Click(400, 300);
  Click(500, 300);  // outside: the tangent is made
  EXPECT_EQ(Existing().size(), 2u);

  for (double angle : {0.0, 180.0}) {
    ClearDrawing();
    MakeLine(100, 100, 300, 100);
    // The angle stands in "Winkel zur Referenzlinie:" when the tool is armed.
    auto* field = qobject_cast<QLineEdit*>(window->Control("FSpinEdit6"));
    ASSERT_NE(field, nullptr);
    field->setText(QString::number(angle));
    Arm(kModeAngle);
    EXPECT_DOUBLE_EQ(gConstructionAngle, angle);
    Click(200, 100);
    Click(240, 160);
    EXPECT_EQ(Existing().size(), 1u) << angle;
  }
}

TEST_F(ConstructionToolTest, InfiniteGuidePreviewShowsInTheChosenObjectColour) {
  MakeLine(100, 200, 500, 200);
  window->Figurzeichnen();
  ShowScreen();
  gGuideLineKind = 1;
  gGuideAngle = 45.0;
  const QImage before = window->ScreenImage().copy();
  struct Case {
    int choice;
    uint32_t xorColour;  // Windows colour value 0x00BBGGRR
  } cases[] = {{0, 0xFFFF00}, {1, 0xFF00FF}, {2, 0x00FFFF}, {3, 0xFFFFFF}};
  for (const Case& c : cases) {
    gObjectColourChoice = c.choice;
    Arm(kModeGuideAngle);
    Move(300, 200);
    const QImage& now = window->ScreenImage();
    const QRgb xorRgb = qRgb(c.xorColour & 0xFF, (c.xorColour >> 8) & 0xFF, (c.xorColour >> 16) & 0xFF);
    bool found = false;
    for (int dx = -1; dx <= 1 && !found; ++dx)
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        const QRgb b = before.pixel(350 + dx, 150 + dy);
        found = (now.pixel(350 + dx, 150 + dy) & 0xFFFFFF) == ((b ^ xorRgb) & 0xFFFFFF);
      }
    EXPECT_TRUE(found) << c.choice;
    window->clr();  // erases the preview
    EXPECT_EQ(window->ScreenImage().pixel(350, 150), before.pixel(350, 150)) << c.choice;
  }
  gObjectColourChoice = 2;
  // One click on the line makes the infinite guide line at 45 degrees.
  Arm(kModeGuideAngle);
  Click(300, 200);
  ASSERT_EQ(Existing().size(), 2u);
  EXPECT_EQ(GetLineStyle(gObjectCount), 62);
  double x1, y1, x2, y2;
  LinePixels(gObjectCount, x1, y1, x2, y2);
  EXPECT_NEAR((x2 - x1) + (y2 - y1), 0.0, 1e-6);
  EXPECT_NEAR(x1 + y1, 500.0, 1e-6);  // through (300, 200)
}

TEST_F(ConstructionToolTest, EscapeInTheSecondStepReturnsToTheCentreLineMode) {
  Arm(kModeCentreLines);
  Click(100, 200);
  Click(300, 200);
  EXPECT_EQ(gDrawingMode, kModeCentreLinesStep2);
  EndConstructionTool();
  EXPECT_EQ(gDrawingMode, kModeCentreLines);
  EXPECT_EQ(gExpectPoint1, 1);
  EXPECT_TRUE(Existing().empty());
}

}  // namespace

namespace {

TEST_F(ConstructionToolTest, LineConstructionsFromAPickedLine) {
  // Reference line (100, 100)-(300, 100); the pick at (200, 100), point 2 at (240, 160).
  struct Case {
    int mode;
    uint8_t infinite;
    int16_t style;  // of the result; 2 is the current style
    double x1, y1, x2, y2;
  } cases[] = {
      {kModeParallel, 0, 2, 100, 160, 300, 160},
      {kModeParallelAtDistance, 0, 2, 100, 110, 300, 110},  // the panel's 5 world units
      {kModeGuidePerpendicular, 0, 52, 200, 160, 200, 100},
      {kModeGuideParallel, 1, 62, 100, 160, 300, 160},
  };
  for (const Case& c : cases) {
    ClearDrawing();
    gGuideLineKind = c.infinite;
    gConstructionDistance = 5.0;
    const int32_t ref = MakeLine(100, 100, 300, 100);
    Arm(c.mode);
    Click(200, 100);
    Click(240, 160);
    const std::vector<int32_t> made = NewSince(ref);
    ASSERT_EQ(made.size(), 1u) << c.mode;
    ExpectLine(made[0], c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(GetLineStyle(made[0]), c.style) << c.mode;
  }
  // Parallel construction segment: its length from a third click.
  ClearDrawing();
  gGuideLineKind = 0;
  const int32_t ref = MakeLine(100, 100, 300, 100);
  Arm(kModeGuideParallel);
  Click(200, 100);
  Click(240, 160);
  EXPECT_EQ(gExpectPoint3, 1);
  Click(170, 150);  // 70 pixels back along the reference direction
  const std::vector<int32_t> made = NewSince(ref);
  ASSERT_EQ(made.size(), 1u);
  double x1, y1, x2, y2;
  LinePixels(made[0], x1, y1, x2, y2);
  EXPECT_NEAR(x1, 240, 1e-6);
  EXPECT_NEAR(y1, 160, 1e-6);
  EXPECT_NEAR(y2, 160, 1e-6);
  EXPECT_NEAR(x2, 240 - std::hypot(70, 10), 0.5);  // the press takes the whole pixel
  EXPECT_EQ(GetLineStyle(made[0]), 52);
}

}  // namespace

namespace {

TEST_F(ConstructionToolTest, ArcConstructionsFromPickedCircles) {
  // Two circles of world radius 25 with centres 100 world units apart.
  struct Case {
    int mode;
    TObjectKind kind;
    int16_t style;
  } cases[] = {{kModeTangentToTwoCircles, kKindLine, 2},
               {kModeTangentArc, kKindArc, 2},
               {kModeGuideConcentric, kKindArc, 52},
               {kModeGuideConcentricAtDistance, kKindArc, 52}};
  for (const Case& c : cases) {
    ClearDrawing();
    gGuideDistance = 5.0;
    const int32_t a = MakeArc(200, 300, 50, 50);
    MakeArc(400, 300, 50, 50);
    Arm(c.mode);
    Click(200, 250);  // the top of the first circle
    const bool two = c.mode == kModeTangentToTwoCircles || c.mode == kModeTangentArc;
    Click(two ? 400 : 200, two ? 250 : 240);
    const std::vector<int32_t> made = NewSince(a + 1);
    ASSERT_EQ(made.size(), 1u) << c.mode;
    EXPECT_EQ(GetObjectKind(made[0]), c.kind) << c.mode;
    EXPECT_EQ(GetLineStyle(made[0]), c.style) << c.mode;
    EXPECT_EQ(GetCreatedStep(made[0]), gCurrentUndoStep);
    if (c.mode == kModeGuideConcentric || c.mode == kModeGuideConcentricAtDistance) {
      double cx, cy, r1, r2;
      float s, e, rot;
      GetArcData(made[0], cx, cy, r1, r2, s, e, rot);
      EXPECT_NEAR(r1, 30.0, 1e-9) << c.mode;  // through the click, or 5 further out
      EXPECT_EQ(GetPen(made[0]), 0);
    }
  }
}

}  // namespace
