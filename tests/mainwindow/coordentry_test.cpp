// The coordinate entry panel: its labels by the check boxes, typed points
// in user units (relative, polar, absolute) handed to the tool as clicks,
// the keyboard way through the fields, and text that is no number.
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "kernel/geometry.h"
#include "mainwindow/coordentry.h"
#include "mainwindow_fixture.h"
#include "recorder.h"
#include "state/attributes.h"
#include "state/drawingmodes.h"
#include "state/settings.h"
#include "tools/constructiontool_internal.h"

namespace {

class CoordinateEntryTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    RecordToolRoutines();
    gZoom = 0.5;
    gViewOriginX = 1000;
    gViewOriginY = 2000;
    gUnitName = "m";
    gUnitFactor = 0.001;
    gDrawingScale = 100;
    gLayerScale[gCurrentLayer] = 0;
    gCoordinateRotation = 0;
    gUserOriginX = 1100;
    gUserOriginY = 2300;
    gReferencePointX = 1200 / gZoom;
    gReferencePointY = 2200 / gZoom;
    gDrawingMode = kModeLine;
    SetClickState(1);
    window->ToolButton83Click(nullptr);
  }
  void TearDown() override {
    gUnitFactor = 1;
    gDrawingScale = 1;
    gUserOriginX = gUserOriginY = 0;
    MainWindowTest::TearDown();
  }
  QLineEdit* Field(const char* name) { return qobject_cast<QLineEdit*>(window->Control(name)); }
  QCheckBox* Check(const char* name) { return qobject_cast<QCheckBox*>(window->Control(name)); }
  std::string Text(const char* name) {
    return qobject_cast<QLabel*>(window->Control(name))->text().toStdString();
  }
  // The world point of the last click the tool received.
  void LastClick(double& x, double& y) {
    ASSERT_FALSE(ToolLog().empty());
    x = gPoint1X * gZoom + gViewOriginX;
    y = gPoint1Y * gZoom + gViewOriginY;
  }
};

}  // namespace

TEST_F(CoordinateEntryTest, LabelsFollowTheRelativeAndPolarBoxes) {
  struct Case {
    bool relative, polar;
    const char* x;
    const char* y;
  } cases[] = {{false, false, "x:", "y:"}, {true, false, "dx: ", "dy: "},
               {false, true, "D:", "Phi:"}, {true, true, "d:", "phi:"}};
  for (const Case& c : cases) {
    Check("CheckBox1")->setChecked(c.relative);
    Check("CheckBox3")->setChecked(c.polar);
    window->CheckBox1Click(Check("CheckBox1"));
    EXPECT_EQ(Text("Label17"), c.x);
    EXPECT_EQ(Text("Label18"), c.y);
  }
  EXPECT_EQ(qobject_cast<QGroupBox*>(window->Control("GroupBox1"))->title().toStdString(),
            "1.) Startpunkt");
  // A circle offers only its radius in the second phase.
  gDrawingMode = kModeCircle;
  SetClickState(2);
  window->LayoutCoordinateInput();
  EXPECT_EQ(Text("Label19"), "r:");
  EXPECT_TRUE(Field("y2eingabe")->isHidden());
  EXPECT_TRUE(Field("x2eingabe")->isEnabled());
  EXPECT_FALSE(Field("x1eingabe")->isEnabled());
  // A mode without typed input: OK and cancel move beside the first group.
  gDrawingMode = kModeFreehand;
  SetClickState(1);
  window->LayoutCoordinateInput();
  EXPECT_EQ(qobject_cast<QGroupBox*>(window->Control("GroupBox1"))->title().toStdString(),
            "Funktion ausführen");
  EXPECT_EQ(window->Control("Button2")->x(), 168);
}

// Typed points: relative (1, 2) m at 1:100 lies 10 mm right and 20 mm above
// the reference point, which moves there; polar (1, 90) lies straight above.
TEST_F(CoordinateEntryTest, TypedPointsBecomeClicksAndTheNewReference) {
  struct Case {
    bool relative, polar;
    const char* x;
    const char* y;
    double dx, dy;  // world offset from the base
  } cases[] = {{true, false, "1", "2", 10, -20},
               {true, true, "1", "90", 0, -10},
               {false, false, "5", "7", 50, -70},
               {true, false, "0,5", "2*1", 5, -20}};
  for (const Case& c : cases) {
    ToolLog().clear();
    SetClickState(1);
    const double bx = c.relative ? gReferencePointX * gZoom : gUserOriginX;
    const double by = c.relative ? gReferencePointY * gZoom : gUserOriginY;
    Check("CheckBox1")->setChecked(c.relative);
    Check("CheckBox3")->setChecked(c.polar);
    Field("x1eingabe")->setText(c.x);
    Field("y1eingabe")->setText(c.y);
    window->Button2Click(nullptr);
    ASSERT_EQ(LoggedRoutines(), std::vector<std::string>{"LineToolMouseDown"}) << c.x;
    double x = 0, y = 0;
    LastClick(x, y);
    EXPECT_NEAR(x, bx + c.dx, 1e-6) << c.x << " " << c.y;
    EXPECT_NEAR(y, by + c.dy, 1e-6) << c.x << " " << c.y;
    EXPECT_NEAR(gReferencePointX * gZoom, x, 1e-6);
    EXPECT_NEAR(gReferencePointY * gZoom, y, 1e-6);
  }
}

// A fresh panel takes the first point absolute, from the origin marker, and
// the second relative to the first.
TEST_F(CoordinateEntryTest, FirstPointStartsAbsoluteFromTheOriginMarker) {
  EXPECT_FALSE(Check("CheckBox1")->isChecked());
  EXPECT_EQ(Text("Label17"), "x:");
  EXPECT_TRUE(Check("CheckBox4")->isChecked());
  Field("x1eingabe")->setText("5");
  Field("y1eingabe")->setText("7");
  window->Button2Click(nullptr);
  double x = 0, y = 0;
  LastClick(x, y);
  EXPECT_NEAR(x, gUserOriginX + 50, 1e-6);
  EXPECT_NEAR(y, gUserOriginY - 70, 1e-6);
}

// 5, Tab, 7, Enter in the first group gives the point (5, 7).
TEST_F(CoordinateEntryTest, TypedWithTabAndEnter) {
  Check("CheckBox1")->setChecked(false);
  window->LayoutCoordinateInput();
  QLineEdit* x = Field("x1eingabe");
  QLineEdit* y = Field("y1eingabe");
  x->setFocus();
  x->setText("5");
  y->setFocus();  // Tab
  y->setText("7");
  window->FormKeyDown(y, 13, 0);  // Enter
  ASSERT_EQ(LoggedRoutines(), std::vector<std::string>{"LineToolMouseDown"});
  double wx = 0, wy = 0;
  LastClick(wx, wy);
  EXPECT_NEAR(wx, gUserOriginX + 50, 1e-6);
  EXPECT_NEAR(wy, gUserOriginY - 70, 1e-6);
}

TEST_F(CoordinateEntryTest, TextThatIsNoNumberMovesNothing) {
  const double refX = gReferencePointX, refY = gReferencePointY;
  messages.Clear();
  Field("x1eingabe")->setText("abc");
  Field("y1eingabe")->setText("2");
  window->Button2Click(nullptr);
  EXPECT_TRUE(ToolLog().empty());
  EXPECT_EQ(gReferencePointX, refX);
  EXPECT_EQ(gReferencePointY, refY);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "\"abc\" ist keine gültige Zahl.");
  EXPECT_EQ(Field("x1eingabe")->text().toStdString(), "abc");
}

TEST(TypedNumbers, ExpressionsAndEitherSeparatorAreNumbers) {
  for (const char* good : {"", "5", "-2,5", ".5", "2*3,5", "(1+2)/4"}) EXPECT_TRUE(TypedNumberValid(good)) << good;
  for (const char* bad : {"abc", "-", "1+", "5m"}) EXPECT_FALSE(TypedNumberValid(bad)) << bad;
}

// Second points that are not a plain typed point: the far corner of a
// rectangle in a turned system, found side by side along the user's axes,
// and the typed distance of a parallel from its reference line.
TEST_F(CoordinateEntryTest, TurnedRectangleAndConstructionDistance) {
  // 1 m by 2 m at 1:100 is 10 by 20 world units, 20 by 40 pixels at zoom 0.5.
  gDrawingMode = kModeRectangle;
  gCoordinateRotation = 90;
  SetClickState(2);
  gPoint1X = 100;
  gPoint1Y = 200;
  Check("CheckBox4")->setChecked(true);   // relativ
  Check("CheckBox5")->setChecked(false);  // polar
  window->LayoutCoordinateInput();
  Field("x2eingabe")->setText("1");
  Field("y2eingabe")->setText("2");
  ToolLog().clear();
  window->Button2Click(nullptr);
  ASSERT_FALSE(ToolLog().empty());
  EXPECT_EQ(ToolLog().back().routine, "LineToolSecondClick");
  EXPECT_EQ(ToolLog().back().x, 140);
  EXPECT_EQ(ToolLog().back().y, 180);
  EXPECT_NEAR(gReferencePointX, 140 + gViewOriginX / gZoom, 1e-6);
  EXPECT_NEAR(gReferencePointY, 180 + gViewOriginY / gZoom, 1e-6);

  // A parallel 1 m (10 world units) from a horizontal reference line, on
  // the side the pointer showed; with the pointer on the line, nothing.
  gCoordinateRotation = 0;
  gDrawingMode = kModeParallel;
  struct Case {
    double pointerY;
    bool clicked;
    double y;
  } cases[] = {{2030, true, 2010}, {1950, true, 1990}, {2000, false, 0}};
  for (const Case& c : cases) {
    ToolLog().clear();
    SetClickState(2);
    construction::gState.ref1 = {1000, 2000};
    construction::gState.ref2 = {1100, 2000};
    construction::gState.click2 = {1050, c.pointerY};
    window->LayoutCoordinateInput();
    Field("x2eingabe")->setText("1");
    window->Button2Click(nullptr);
    const std::vector<std::string> routines = LoggedRoutines();
    const bool clicked = std::count(routines.begin(), routines.end(), "ConstructionToolSecondClick") == 1;
    ASSERT_EQ(clicked, c.clicked) << c.pointerY;
    if (!c.clicked) continue;
    EXPECT_EQ(ToolLog().back().routine, "ConstructionToolSecondClick");
    EXPECT_EQ(ToolLog().back().x, 100);  // (1050 - 1000) / 0.5
    EXPECT_EQ(ToolLog().back().y, static_cast<int>((c.y - 2000) / gZoom)) << c.pointerY;
  }
}
