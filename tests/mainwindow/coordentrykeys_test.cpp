// The coordinate entry panel worked from the keyboard and the mouse of the
// real window: points, radii and angles typed with Tab and Enter in either
// decimal notation, the live preview of typed angles, proposals of the
// cursor that Enter confirms where the cursor is, the angle box of the
// coordinate rotation, Enter on an option field, and cancelling.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "kernel/geometry.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "mainwindow_fixture.h"
#include "settings/spinfield.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/drawingmodes.h"
#include "state/settings.h"
#include "state/snap.h"

namespace {

class CoordinateKeysTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    gUnitName = "m";
    gUnitFactor = 0.001;
    gDrawingScale = 100;
    gLayerScale[gCurrentLayer] = 0;
    gCoordinateRotation = 0;
    gShowSizes = 1;
    gCoordinateDisplayMode = 1;
    gSnapEnabled = 0;
    originX = gUserOriginX;
    originY = gUserOriginY;
  }
  void TearDown() override {
    gUnitFactor = 1;
    gDrawingScale = 1;
    gCoordinateRotation = 0;
    gSnapEnabled = 1;
    MainWindowTest::TearDown();
  }
  QLineEdit* EntryField(const char* name) { return qobject_cast<QLineEdit*>(window->Control(name)); }
  // Arms a tool by its button; F2 shows the panel the first time.
  void Arm(const char* button, bool showPanel = true) {
    window->Button(button)->click();
    if (showPanel && window->Control("Koordinateneingabe")->isHidden()) {
      QTest::keyClick(window->dummy, Qt::Key_F2);
      // The full redraw the panel asks for, as the redraw timer does it.
      window->Figurzeichnen();
      gRedrawPending = 0;
    }
  }
  // Types text into the focused field over what it holds, then one key.
  static void TypeThen(const char* text, Qt::Key key) {
    QWidget* field = QApplication::focusWidget();
    ASSERT_NE(field, nullptr);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(QApplication::focusWidget(), key);
  }
  static std::string FocusedName() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName().toStdString() : std::string();
  }
  void MoveOnArea(int x, int y) { QTest::mouseMove(window->Zeichenflaeche(), QPoint(x, y)); }
  void ClickOnArea(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    MoveOnArea(x, y);
    QTest::mouseClick(window->Zeichenflaeche(), button, Qt::NoModifier, QPoint(x, y));
  }
  double originX = 0, originY = 0;
};

}  // namespace

// 5, Tab, 7, Enter sets the start point from the origin (5 m and 7 m at
// 1:100 are 50 and 70 sheet millimetres); the end point is typed relative,
// with a decimal comma or point or as an expression, and the field then
// shows the number with the system's separator.
TEST_F(CoordinateKeysTest, LineTypedWithTabAndEnterInEitherNotation) {
  struct Case {
    char separator;
    const char* dx;
    const char* dy;
    const char* shownDx;
    const char* shownDy;
  } cases[] = {{',', "1,5", "-2.5", "1,5", "-2,5"},
               {'.', "1,5", "-2.5", "1.5", "-2.5"},
               {',', "3/2", ",5-3", "1,5", "-2,5"},
               {'.', "3/2", ".5-3", "1.5", "-2.5"}};
  for (const Case& c : cases) {
    platform::SetDecimalSeparator(c.separator);
    const int32_t before = gObjectCount;
    Arm("ToolButton119");
    QTest::mouseClick(EntryField("x1eingabe"), Qt::LeftButton);
    TypeThen("5", Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), "y1eingabe");
    TypeThen("7", Qt::Key_Return);
    EXPECT_EQ(FocusedName(), "x2eingabe") << c.dx;
    TypeThen(c.dx, Qt::Key_Tab);
    TypeThen(c.dy, Qt::Key_Enter);  // the numeric pad's Enter
    ASSERT_EQ(gObjectCount, before + 1) << c.dx;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    GetLinePoints(gObjectCount, x1, y1, x2, y2);
    EXPECT_NEAR(x1, originX + 50, 1e-6) << c.dx;
    EXPECT_NEAR(y1, originY - 70, 1e-6) << c.dx;
    EXPECT_NEAR(x2, originX + 65, 1e-6) << c.dx;
    EXPECT_NEAR(y2, originY - 45, 1e-6) << c.dx;
    EXPECT_EQ(EntryField("x2eingabe")->text().toStdString(), c.shownDx);
    EXPECT_EQ(EntryField("y2eingabe")->text().toStdString(), c.shownDy);
    EXPECT_EQ(FocusedName(), "x1eingabe");
  }
}

// Circles and ellipses typed as centre and radii: the circle's phase takes
// one radius (its y field is not offered), the ellipse's two; the object
// gets them in sheet millimetres (2 m at 1:100 are 20 mm), also the filled
// circle of the area tools.
TEST_F(CoordinateKeysTest, CirclesAndEllipsesTakeTheTypedRadii) {
  struct Case {
    const char* button;
    const char* rx;
    const char* ry;  // nullptr: one radius only
    double r1, r2;
  } cases[] = {{"ToolButton28", "2", nullptr, 20, 20},
               {"ToolButton52", "3", "1,5", 30, 15},
               {"ToolButton64", "2,5", nullptr, 25, 25}};
  platform::SetDecimalSeparator(',');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    const int32_t before = gObjectCount;
    Arm(c.button);
    QTest::mouseClick(EntryField("x1eingabe"), Qt::LeftButton);
    TypeThen("5", Qt::Key_Tab);
    TypeThen("7", Qt::Key_Return);
    ASSERT_EQ(FocusedName(), "x2eingabe");
    EXPECT_EQ(EntryField("y2eingabe")->isVisible(), c.ry != nullptr);
    if (c.ry) {
      TypeThen(c.rx, Qt::Key_Tab);
      TypeThen(c.ry, Qt::Key_Return);
    } else {
      TypeThen(c.rx, Qt::Key_Return);
    }
    int32_t arc = 0;
    for (int32_t i = before + 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kKindArc) arc = i;
    ASSERT_NE(arc, 0);
    double cx = 0, cy = 0, r1 = 0, r2 = 0;
    float start = 0, end = 0, rotation = 0;
    GetArcData(arc, cx, cy, r1, r2, start, end, rotation);
    EXPECT_NEAR(cx, originX + 50, 1e-6);
    EXPECT_NEAR(cy, originY - 70, 1e-6);
    EXPECT_NEAR(r1, c.r1, 1e-6);
    EXPECT_NEAR(r2, c.r2, 1e-6);
    EXPECT_EQ(FocusedName(), "x1eingabe");  // ready for the next centre
  }
}

// An arc typed as centre, radius, start and end angle: while an angle is
// typed the preview and the status follow it; 300 to 30 runs over 0. With
// the cursor the angles offered are the cursor's.
TEST_F(CoordinateKeysTest, ArcAnglesTypedOrTakenFromTheCursor) {
  Arm("ToolButton33");
  QTest::mouseClick(EntryField("x1eingabe"), Qt::LeftButton);
  TypeThen("5", Qt::Key_Tab);
  TypeThen("7", Qt::Key_Return);
  TypeThen("2", Qt::Key_Return);
  ASSERT_EQ(FocusedName(), "x3eingabe");
  EXPECT_FALSE(EntryField("y3eingabe")->isEnabled());
  EntryField("x3eingabe")->selectAll();
  QTest::keyClicks(EntryField("x3eingabe"), "300");
  EXPECT_FLOAT_EQ(gEntryArcStartAngle, 300);
  EXPECT_FLOAT_EQ(gEntryArcEndAngle, 360);
  EXPECT_EQ(gStatusField3, "Anfangswinkel: 300,0");  // cut after 20 characters
  QTest::keyClick(EntryField("x3eingabe"), Qt::Key_Return);
  ASSERT_EQ(FocusedName(), "y3eingabe");
  EntryField("y3eingabe")->selectAll();
  QTest::keyClicks(EntryField("y3eingabe"), "30");
  EXPECT_FLOAT_EQ(gEntryArcEndAngle, 30);
  const int32_t before = gObjectCount;
  QTest::keyClick(EntryField("y3eingabe"), Qt::Key_Return);
  ASSERT_EQ(gObjectCount, before + 1);
  ASSERT_EQ(GetObjectKind(gObjectCount), kKindArc);
  double cx = 0, cy = 0, r1 = 0, r2 = 0;
  float start = 0, end = 0, rotation = 0;
  GetArcData(gObjectCount, cx, cy, r1, r2, start, end, rotation);
  EXPECT_NEAR(cx, originX + 50, 1e-6);
  EXPECT_NEAR(cy, originY - 70, 1e-6);
  EXPECT_NEAR(r1, 20, 1e-6);
  EXPECT_NEAR(start, 300, 1e-3);
  EXPECT_NEAR(std::fmod(end, 360.0f), 30, 1e-3);

  // With the cursor instead: the angles offered are the cursor's, and Enter
  // takes them.
  TypeThen("5", Qt::Key_Tab);
  TypeThen("7", Qt::Key_Return);
  TypeThen("2", Qt::Key_Return);
  const int cx0 = static_cast<int>(std::lround(gPoint1X)), cy0 = static_cast<int>(std::lround(gPoint1Y));
  MoveOnArea(cx0 + 50, cy0 - 70);
  MoveOnArea(cx0 + 60, cy0 - 60);
  EXPECT_NE(FocusedName(), "x3eingabe");
  EXPECT_NEAR(EntryField("x3eingabe")->text().toDouble(), 45, 1);
  EXPECT_EQ(gStatusField3.rfind("Anfangswinkel: 4", 0), 0u) << gStatusField3;  // 44.x or 45.x
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  MoveOnArea(cx0 - 50, cy0 - 70);
  MoveOnArea(cx0 - 60, cy0 - 60);
  EXPECT_NEAR(EntryField("y3eingabe")->text().toDouble(), 135, 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_EQ(gObjectCount, before + 2);
  GetArcData(gObjectCount, cx, cy, r1, r2, start, end, rotation);
  EXPECT_NEAR(start, 45, 1);
  EXPECT_NEAR(end, 135, 1);
}

// With the cursor on the drawing area the panel proposes the cursor's point
// in the form of its group; Enter without typing confirms it, so the point
// lands where the cursor is: the far corner of a rectangle in a turned
// system, the distance of a parallel from its line, and the first point of
// a measurement.
TEST_F(CoordinateKeysTest, EnterConfirmsTheProposalWhereTheCursorIs) {
  // A rectangle in a system turned by 30 degrees, its second corner
  // above and to the right of the first on the sheet.
  gCoordinateRotation = 30;
  Arm("ToolButton125");
  QTest::mouseClick(EntryField("x1eingabe"), Qt::LeftButton);
  TypeThen("5", Qt::Key_Tab);
  TypeThen("7", Qt::Key_Return);
  MoveOnArea(300, 150);
  MoveOnArea(320, 140);
  ASSERT_NE(FocusedName(), "x2eingabe");
  const double cornerX = gPoint2X * gZoom + gViewOriginX, cornerY = gPoint2Y * gZoom + gViewOriginY;
  int32_t before = gObjectCount;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_GT(gObjectCount, before);
  EXPECT_NEAR(gReferencePointX * gZoom, cornerX, 0.02);
  EXPECT_NEAR(gReferencePointY * gZoom, cornerY, 0.02);
  gCoordinateRotation = 0;

  // A parallel: the line is picked with the mouse, the distance offered is
  // the cursor's, as the status line shows it.
  window->Button("ToolButton122")->click();  // another tool ends the rectangle's run
  Arm("ToolButton119");
  QTest::mouseClick(EntryField("x1eingabe"), Qt::LeftButton);
  TypeThen("5", Qt::Key_Tab);
  TypeThen("7", Qt::Key_Return);
  TypeThen("20", Qt::Key_Tab);
  TypeThen("0", Qt::Key_Return);
  const int32_t line = gObjectCount;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetLinePoints(line, x1, y1, x2, y2);
  Arm("ToolButton54");
  const int lineY = static_cast<int>(std::lround((y1 - gViewOriginY) / gZoom));
  const int midX = static_cast<int>(std::lround(((x1 + x2) / 2 - gViewOriginX) / gZoom));
  ClickOnArea(midX, lineY);
  ASSERT_EQ(gExpectPoint2, 1);
  EXPECT_FALSE(window->Control("GroupBox2")->isHidden());
  EXPECT_TRUE(EntryField("x2eingabe")->isEnabled());
  MoveOnArea(midX + 3, lineY - 40);
  MoveOnArea(midX + 5, lineY - 47);
  const double distance = std::fabs(gPoint2Y * gZoom + gViewOriginY - y1);  // sheet millimetres
  EXPECT_EQ(EntryField("x2eingabe")->text().toStdString(),
            platform::FloatToTextFixed(distance / 10, 3, '.'));  // metres at 1:100
  EXPECT_EQ(gStatusField3, "Abstand: " + platform::FloatToTextFixed(distance / 10, 2) + " m");
  before = gObjectCount;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_GT(gObjectCount, before);
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
  GetLinePoints(gObjectCount, px1, py1, px2, py2);
  EXPECT_NEAR(py1, y1 - distance, 0.02);
  EXPECT_NEAR(py2, y1 - distance, 0.02);

  // The first point of a measurement, absolute from the origin.
  Arm("ToolButton92");
  MoveOnArea(200, 220);
  MoveOnArea(210, 230);
  const double mx = gMeasurePoint1.X * gZoom + gViewOriginX, my = gMeasurePoint1.Y * gZoom + gViewOriginY;
  EXPECT_EQ(EntryField("x1eingabe")->text().toStdString(),
            platform::FloatToTextFixed((mx - originX) / 10, 3, '.'));
  EXPECT_EQ(EntryField("y1eingabe")->text().toStdString(),
            platform::FloatToTextFixed((originY - my) / 10, 3, '.'));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(gExpectPoint2, 1);
  EXPECT_NEAR(gReferencePointX * gZoom, mx, 0.02);
  EXPECT_NEAR(gReferencePointY * gZoom, my, 0.02);
}

// While the coordinate system is turned with the mouse, its angle box shows
// the rotation the second click gives, without turning anything yet; after
// the right button the box shows the rotation in force again.
TEST_F(CoordinateKeysTest, RotationBoxFollowsTheTurnBeingDrawn) {
  Arm("ToolButton107", false);
  auto* box = qobject_cast<TFSpinEdit*>(window->Control("FSpinEdit4"));
  ASSERT_NE(box, nullptr);
  struct Case {
    int dx, dy;  // second point from the first, in pixels
    float shown;
  } cases[] = {{100, -100, 45}, {-100, 0, 180}, {0, 100, -90}};
  for (const Case& c : cases) {
    ClickOnArea(300, 300);
    ASSERT_EQ(gExpectPoint2, 1);
    MoveOnArea(300 + c.dx / 2, 300 + c.dy / 2);
    MoveOnArea(300 + c.dx, 300 + c.dy);
    EXPECT_NEAR(box->Value(), c.shown, 0.01) << c.dx << " " << c.dy;
    EXPECT_EQ(gCoordinateRotation, 0.0f);
    ClickOnArea(300 + c.dx, 300 + c.dy, Qt::RightButton);
    MoveOnArea(250, 250);
    EXPECT_EQ(box->Value(), 0.0f);
  }
  // The second click turns the system; the box stays with it.
  ClickOnArea(300, 300);
  ClickOnArea(400, 200);
  EXPECT_NEAR(gCoordinateRotation, 45, 0.01);
  MoveOnArea(250, 250);
  EXPECT_NEAR(box->Value(), 45, 0.01);
}

// Enter applies an option field that has the focus and hands the keys back
// to the drawing area; without such a field it leaves the focus alone.
TEST_F(CoordinateKeysTest, EnterAppliesTheFocusedOptionField) {
  for (char separator : {',', '.'}) {
    platform::SetDecimalSeparator(separator);
    window->Button("Toolbutton160")->click();  // the guide-line functions
    Arm("ToolButton51", false);
    auto* field = qobject_cast<TFSpinEdit*>(window->Control("FSpinEdit1"));
    ASSERT_TRUE(field->isVisible());
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_EQ(FocusedName(), "FSpinEdit1");
    const std::string typed = std::string("30+3") + separator + "5";
    TypeThen(typed.c_str(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(gGuideAngle, 33.5) << separator;
    EXPECT_EQ(field->text().toStdString(), separator == ',' ? "33,50" : "33.50");
    EXPECT_EQ(QApplication::focusWidget(), window->dummy);
    QTest::keyClick(window->dummy, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window->dummy);
    EXPECT_DOUBLE_EQ(gGuideAngle, 33.5);
  }
  // In the rotate panel's angle field Enter runs "Drehung ausführen".
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0, 100, 100, 200, 100));
  const int32_t line = gObjectCount;
  StampNewObject(line);
  SelectAllObjects();
  ComputeSelectionExtents();
  window->ToolButtonClick("Toolbutton77");
  ASSERT_FALSE(window->Control("Drehpanel")->isHidden());
  QTest::mouseClick(window->Control("FSpinEdit11"), Qt::LeftButton);
  TypeThen("90", Qt::Key_Return);
  EXPECT_TRUE(window->Control("Drehpanel")->isHidden());
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetLinePoints(line, x1, y1, x2, y2);
  EXPECT_NEAR(x1, x2, 1e-6);  // the line stands upright now
}

// The cancel button ends a polyline typed so far as the right button does.
TEST_F(CoordinateKeysTest, CancelEndsThePolylineAsTheRightButton) {
  std::vector<int32_t> made;
  for (bool cancelButton : {true, false}) {
    Arm("ToolButton122");
    const int32_t before = gObjectCount;
    QTest::mouseClick(EntryField("x1eingabe"), Qt::LeftButton);
    TypeThen("5", Qt::Key_Tab);
    TypeThen("7", Qt::Key_Return);
    TypeThen("10", Qt::Key_Tab);
    TypeThen("0", Qt::Key_Return);
    TypeThen("0", Qt::Key_Tab);
    TypeThen("10", Qt::Key_Return);
    ASSERT_EQ(gExpectPoint2, 1);
    if (cancelButton)
      QTest::mouseClick(qobject_cast<QPushButton*>(window->Control("BitBtn2")), Qt::LeftButton);
    else
      ClickOnArea(100, 100, Qt::RightButton);
    made.push_back(gObjectCount - before);
    EXPECT_EQ(gExpectPoint1, 1) << cancelButton;
    EXPECT_EQ(gClickInProgress2, 0) << cancelButton;
  }
  EXPECT_GT(made[0], 0);
  EXPECT_EQ(made[0], made[1]);
}
