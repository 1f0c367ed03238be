// The information dialogs of arcs, polygons and splines, Bézier curves,
// groups and gradient areas.
#include "objectinfo_fixture.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QListWidget>

#include "editing/arcinfo.h"
#include "editing/bezierinfo.h"
#include "editing/gradientinfo.h"
#include "editing/groupinfo.h"
#include "editing/lineinfo.h"
#include "editing/polygoninfo.h"
#include "render/hls.h"
#include "render/renderer.h"
#include "render/texturendialog.h"
#include "settings/spinfield.h"
#include "state/drawing.h"
#include "state/folders.h"
#include "support/texture_folder.h"

using Arc = TBogeninformation;
using Poly = TPolygoninformation;

namespace {

// The outline of the next gradient area: a rectangle 100 by 50.
void GradientOutline() {
  // The point buffer counts from 1, so corner k goes to slot k + 1 and the last one, (0, 50),
  // lands in slot 4. The first corner is not repeated at the end. The buffer has to be filled
  // before AddGradient is called.
  gPointCount = 4;
  const double px[] = {0, 100, 100, 0}, py[] = {0, 0, 50, 50};
  for (int k = 0; k < 4; ++k) {
    gPointX[k + 1] = px[k];
    gPointY[k + 1] = py[k];
  }
}

// Reads a result label as the user sees it. isHidden() asks for the label's own hide flag, so the
// answer does not depend on whether the dialog is on the screen yet. A label that is not found
// reads the same as a hidden one.
QString Shown(QWidget& d, const char* label) {
  QLabel* l = d.findChild<QLabel*>(label);
  return l && !l->isHidden() ? l->text() : QString("(hidden)");
}

}  // namespace

// ---------------------------------------------------------------------------
// Arcs

TEST_F(ObjectInfoTest, ArcResultsFollowTheShape) {
  // A negative style means filled. With radius 2 the circle has π·2² = 12.566 and the quarter
  // 3.142. The filled quarter's perimeter adds its two radii to the arc: 3.142 + 2 + 2 = 7.142.
  // The filled ellipse has π·4·2 = 25.133. A full circle gives its round length as perimeter and
  // not as arc length, and the ellipses show neither length.
  struct Case {
    const char* what;
    double r1, r2;
    float a1, a2;
    int16_t style;
    const char *area, *perimeter, *arcLength;
  } cases[] = {
      {"circle", 2, 2, 0, 360, 2, "12.566 m²", "12.566 m", "(hidden)"},
      {"filled quarter", 2, 2, 0, 90, -2, "3.142 m²", "7.142 m", "3.142 m"},
      {"unfilled quarter", 2, 2, 0, 90, 2, "(hidden)", "(hidden)", "3.142 m"},
      {"ellipse", 4, 2, 0, 360, 2, "(hidden)", "(hidden)", "(hidden)"},
      {"filled ellipse", 4, 2, 0, 360, -2, "25.133 m²", "(hidden)", "(hidden)"},
      {"elliptic arc", 4, 2, 0, 90, 2, "(hidden)", "(hidden)", "(hidden)"},
  };
  for (const Case& c : cases) {
    const int32_t arc = WorldArc(200, 100, c.r1, c.r2, c.a1, c.a2, 0, c.style);
    QString areaText, perimeter, arcLength;
    // The script is registered before Information opens the dialog and runs while it is open. The
    // labels are therefore copied into locals, which outlive the dialog, and are checked once
    // Information has returned. *ran tells whether the script was reached at all.
    auto ran = WhenShown<Arc>([&](Arc& d) {
      areaText = Shown(d, "Label6");
      perimeter = Shown(d, "Label7");
      arcLength = Shown(d, "Label17");
      Cancel(d);
    });
    Information(arc);
    ASSERT_TRUE(*ran) << c.what;
    EXPECT_EQ(areaText, QString::fromUtf8(c.area)) << c.what;
    EXPECT_EQ(perimeter, QString::fromUtf8(c.perimeter)) << c.what;
    EXPECT_EQ(arcLength, QString::fromUtf8(c.arcLength)) << c.what;
    // The next case starts from an empty drawing, so the arcs, which share one centre, do not pile
    // up.
    ClearDrawing();
  }
}

// The radii 1.0004 and 0.3336 show as 1.000 and 0.334: with proportions
// kept a new XR gives YR by the radii's own ratio, and an unchanged OK
// keeps both radii exactly.
TEST_F(ObjectInfoTest, ArcProportionsFollowTheExactRadii) {
  // The expected YR is 3 · 0.3336 / 1.0004 = 1.0004, shown as 1.000. A ratio taken from the
  // rounded fields would give 3 · 0.334 / 1.000 = 1.002 instead.
  const int32_t arc = WorldArc(200, 100, 1.0004, 0.3336, 0, 360, 0);
  QString yr;
  auto typed = WhenShown<Arc>([&](Arc& d) {
    Type(d, "xr", "3");
    yr = Text(d, "yr");
    Cancel(d);
  });
  Information(arc);
  ASSERT_TRUE(*typed);
  EXPECT_EQ(yr, "1.000");
  // The first dialog was cancelled, so the arc still has its original radii when it is opened
  // again and confirmed without typing.
  auto unchanged = WhenShown<Arc>([](Arc& d) { Ok(d); });
  Information(arc);
  ASSERT_TRUE(*unchanged);
  double cx, cy, r1, r2;
  float a1, a2, rot;
  GetArcData(arc, cx, cy, r1, r2, a1, a2, rot);
  // Compared exactly, not with a tolerance: a radius read back from its field would be 1.000 and
  // lose the 0.0004.
  EXPECT_EQ(r1, 1.0004);
  EXPECT_EQ(r2, 0.3336);
}

TEST_F(ObjectInfoTest, ArcKeepsProportionsAndRefusesEqualAngles) {
  // The rotation of -30 degrees is shown as its equivalent from the full turn, 330.
  const int32_t arc = WorldArc(200, 100, 4, 2, 0, 360, -30);
  // The responder has to exist before the dialog opens, because the message about equal angles
  // comes up while the script is typing.
  platform::ScriptedResponder responder;
  QString rotation, yr, xr, w1, w2;
  auto ran = WhenShown<Arc>([&](Arc& d) {
    rotation = Text(d, "dw");
    // The radii stand at 4 : 2, so XR 8 gives YR 4. Typing YR 1 afterwards works the other way and
    // gives XR 2.
    Type(d, "xr", "8");
    yr = Text(d, "yr");
    Type(d, "yr", "1");
    xr = Text(d, "xr");
    Type(d, "w1", "90");
    // After the first entry the arc runs from 90 to 360, which is accepted. This second entry
    // makes both angles 90, and the reset then takes back both fields, not just the one typed
    // last.
    Type(d, "w2", "90");
    w1 = Text(d, "w1");
    w2 = Text(d, "w2");
    Cancel(d);
  });
  Information(arc);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(rotation, "330");
  EXPECT_EQ(yr, "4.000");
  EXPECT_EQ(xr, "2.000");
  EXPECT_TRUE(responder.Saw("Die Werte für die Winkel sind identisch!\rDie Werte werden zurückgesetzt"));
  EXPECT_EQ(w1, "0");
  EXPECT_EQ(w2, "360");
}

TEST_F(ObjectInfoTest, ArcOkWritesGeometryAndTransparencyAsOneStepAndKeepsTheMode) {
  const int32_t arc = WorldArc(200, 100, 2, 2, 0, 360, 0, -2);
  const int8_t step = gCurrentUndoStep;
  auto ran = WhenShown<Arc>([&](Arc& d) {
    auto* mode = Find<QComboBox>(d, "ComboBox1");
    // The filled style -2 opens the dialog with fill mode 1. Choosing mode 4 brings up the percent
    // field used below.
    EXPECT_EQ(mode->currentIndex(), 1);
    mode->setCurrentIndex(4);
    EXPECT_FALSE(Find(d, "SpinEdit1")->isHidden());
    Find<QSpinBox>(d, "SpinEdit1")->setValue(50);
    Type(d, "xm", "210");
    Type(d, "xr", "3");
    Ok(d);
  });
  Information(arc);
  ASSERT_TRUE(*ran);
  // Centre, radius and transparency were all changed, yet a single undo must take them back
  // together.
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  EXPECT_EQ(gDrawingMode, kModeSelect);
  double cx, cy, r1, r2;
  float a1, a2, rot;
  GetArcData(arc, cx, cy, r1, r2, a1, a2, rot);
  EXPECT_DOUBLE_EQ(cx, 210);
  EXPECT_DOUBLE_EQ(cy, 100);
  EXPECT_DOUBLE_EQ(r1, 3);
  // YR was never typed. It follows XR from 2 to 3 because the proportions are kept.
  EXPECT_DOUBLE_EQ(r2, 3);
  // 50 % of 255 is 127.5, stored as 128. The style must stay negative, since a transparent area is
  // still a filled one.
  EXPECT_EQ(GetTransparency(arc), 128);
  EXPECT_LT(GetLineStyle(arc), 0);
  // Opening the arc again checks the way back: the byte 128 has to show as 50 and not as a
  // neighbouring percent.
  int percent = -1;
  auto again = WhenShown<Arc>([&](Arc& d) {
    percent = Find<QSpinBox>(d, "SpinEdit1")->value();
    Cancel(d);
  });
  Information(arc);
  ASSERT_TRUE(*again);
  EXPECT_EQ(percent, 50);
}

TEST_F(ObjectInfoTest, ConstructionCircleOpensWithoutFillAndKeepsItsStyle) {
  const int32_t arc = WorldArc(200, 100, 20, 20, 0, 360, 0, 53);
  const int8_t step = gCurrentUndoStep;
  QString title;
  int item = -1;
  bool fillHidden = false, penHidden = false;
  auto ran = WhenShown<Arc>([&](Arc& d) {
    title = d.windowTitle();
    // Style 53 appears as item 2 of the style list, so OK has to turn the item back into 53 and
    // must not store the item's own number.
    item = Find<QComboBox>(d, "LinienStilBox")->currentIndex();
    fillHidden = Find(d, "ComboBox1")->isHidden();
    penHidden = Find(d, "StiftBox")->isHidden();
    Ok(d);
  });
  DoubleClick(240, 100);  // the circle's right quadrant point
  ASSERT_TRUE(*ran);
  EXPECT_EQ(title, "Hilfsbogeninformation");
  EXPECT_EQ(item, 2);
  EXPECT_TRUE(fillHidden);
  EXPECT_TRUE(penHidden);
  EXPECT_EQ(GetLineStyle(arc), 53);
  // An OK without changes still takes an undo step for an arc, unlike the group dialog, where the
  // step stays the same.
  EXPECT_EQ(gCurrentUndoStep, step + 1);
}

// ---------------------------------------------------------------------------
// Polygons and splines

TEST_F(ObjectInfoTest, PolygonShowsAreaAndPerimeterMeasuredClosed) {
  // The same square is given with and without its first point repeated. Both must read 4 m² and 8
  // m; measured along the open points alone, the second would have a length of 6.
  const std::vector<std::vector<std::pair<double, double>>> shapes = {
      {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}};
  for (const auto& points : shapes) {
    const int32_t polygon = WorldPolygon(points);
    QString title, areaText, perimeter;
    bool groupEnabled = true;
    auto ran = WhenShown<Poly>([&](Poly& d) {
      title = d.windowTitle();
      areaText = Shown(d, "Label2");
      perimeter = Shown(d, "Label6");
      // The scaling choices stay disabled until a new target area has been entered.
      groupEnabled = Find(d, "RadioGroup1")->isEnabled();
      Cancel(d);
    });
    Information(polygon);
    ASSERT_TRUE(*ran);
    EXPECT_EQ(title, "Polygoninformation");
    EXPECT_EQ(areaText, QString::fromUtf8("4 m²"));
    EXPECT_EQ(perimeter, "8 m");
    EXPECT_FALSE(groupEnabled);
    ClearDrawing();
  }
}

TEST_F(ObjectInfoTest, TargetAreaScalesThePolygonAboutTheUserOriginInASecondStep) {
  // The user origin is put on the polygon's first corner, so that corner must stay in place while
  // the others move away from it.
  gUserOriginX = 10;
  gUserOriginY = 10;
  const int32_t polygon = WorldPolygon({{10, 10}, {12, 10}, {12, 12}, {10, 12}, {10, 10}});
  const int8_t step = gCurrentUndoStep;
  auto ran = WhenShown<Poly>([&](Poly& d) {
    // Going from area 4 to area 16 means a length factor of √(16 / 4) = 2. The corner (12, 12) is
    // 2 away from the origin (10, 10) on both axes and ends at (14, 14).
    Find<QDoubleSpinBox>(d, "FSpinEdit1")->setValue(16);
    EXPECT_TRUE(Find(d, "RadioGroup1")->isEnabled());
    d.SetScaleItem(0);
    Ok(d);
  });
  Information(polygon);
  ASSERT_TRUE(*ran);
  // One step is taken by OK itself and a second one by the scaling, so a user needs two undos to
  // get back to the start.
  EXPECT_EQ(gCurrentUndoStep, step + 2);
  // The polygon is looked up again instead of using its old number, because a change may leave the
  // object under a new one. Finding exactly one also shows that no second copy is left in the
  // drawing.
  std::vector<int32_t> polygons;
  for (int32_t i : Existing())
    if (GetObjectKind(i) == kKindPolygon) polygons.push_back(i);
  ASSERT_EQ(polygons.size(), 1u);
  uint16_t n = 0;
  PolygonToPointBuffer(polygons[0], n);
  // The buffer is filled from slot 1, and the count of 5 includes the repeated first point.
  ASSERT_EQ(n, 5);
  EXPECT_NEAR(gPointX[3], 14, 1e-9);
  EXPECT_NEAR(gPointY[3], 14, 1e-9);
  EXPECT_NEAR(gPointX[1], 10, 1e-9);
}

TEST_F(ObjectInfoTest, FactorButtonScalesAtOnceAsAnUndoStep) {
  const int32_t polygon = WorldPolygon({{10, 10}, {12, 10}, {12, 12}, {10, 12}, {10, 10}});
  const int8_t step = gCurrentUndoStep;
  QString areaText;
  auto ran = WhenShown<Poly>([&](Poly& d) {
    Find<QDoubleSpinBox>(d, "FSpinEdit1")->setValue(16);
    // The button scales while the dialog is still open, so the area label must already show the
    // new value. The Cancel that follows does not take the scaling back; that is left to undo.
    Find<QPushButton>(d, "Button1")->click();
    areaText = Shown(d, "Label2");
    Cancel(d);
  });
  Information(polygon);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(areaText, QString::fromUtf8("16 m²"));
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  UndoStep();
  // The step that was undone returns the corner to 12. The number is taken from Existing() again,
  // as the undo may bring back a different object entry.
  uint16_t n = 0;
  ASSERT_EQ(Existing().size(), 1u);
  PolygonToPointBuffer(Existing()[0], n);
  EXPECT_NEAR(gPointX[3], 12, 1e-9);
}

TEST_F(ObjectInfoTest, FillingClosesAnOpenPolygonAndSplittingMakesLines) {
  // "einfarbig gefüllt": the first point is appended, once; a polygon that
  // was filled already stays as it is.
  const struct {
    bool closed, filled;
    uint16_t count;
  } cases[] = {{false, false, 4}, {true, false, 4}, {false, true, 3}};
  // Three corners become four points when the polygon is closed by the filling. The one given
  // closed already has four, and the open one that was filled before keeps its three.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.closed << c.filled);
    std::vector<std::pair<double, double>> points = {{0, 0}, {20, 0}, {20, 20}};
    if (c.closed) points.push_back({0, 0});
    const int32_t polygon = WorldPolygon(points, c.filled ? -2 : 2);
    auto ran = WhenShown<Poly>([&](Poly& d) {
      Find<QComboBox>(d, "ComboBox1")->setCurrentIndex(1);
      // Splitting into lines is not offered once a fill is chosen, so its box must vanish as soon
      // as the fill mode changes.
      EXPECT_TRUE(Find(d, "CheckBox1")->isHidden());
      Ok(d);
    });
    Information(polygon);
    ASSERT_TRUE(*ran);
    uint16_t n = 0;
    PolygonToPointBuffer(polygon, n);
    EXPECT_EQ(n, c.count);
    EXPECT_LT(GetLineStyle(polygon), 0);
    ClearDrawing();
  }
  // The four points are left open, so splitting gives three lines: no line is added from the last
  // point back to the first.
  const int32_t polygon = WorldPolygon({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
  SetLayer(polygon, 2);  // not the current layer: the lines stay with the polygon
  const int8_t step = gCurrentUndoStep;
  auto ran = WhenShown<Poly>([&](Poly& d) {
    Find<QCheckBox>(d, "CheckBox1")->setChecked(true);
    Ok(d);
  });
  Information(polygon);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(ExistingKinds(), (std::vector<TObjectKind>{kKindLine, kKindLine, kKindLine}));
  for (int32_t i : Existing()) EXPECT_EQ(GetLayer(i), 2);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  // The split counts as one step: a single undo removes the three lines and brings back the
  // polygon.
  UndoStep();
  EXPECT_EQ(ExistingKinds(), (std::vector<TObjectKind>{kKindPolygon}));
}

TEST_F(ObjectInfoTest, SplineShowsAndSwitchesItsMode) {
  const int32_t spline = WorldPolygon({{0, 0}, {20, 0}, {20, 20}});
  // The spline is made from a polygon by changing its kind, as both keep their points in the same
  // way. Mode 1 belongs to RadioButton2 and mode 0 to RadioButton1.
  SetObjectKind(spline, kKindSpline);
  SetSplineMode(spline, 1);
  QString title;
  bool through = false, scalingHidden = false;
  auto ran = WhenShown<Poly>([&](Poly& d) {
    title = d.windowTitle();
    through = Find<QRadioButton>(d, "RadioButton2")->isChecked();
    scalingHidden = Find(d, "CheckBox1")->isHidden() && Find(d, "GroupBox2")->isHidden();
    Find<QRadioButton>(d, "RadioButton1")->setChecked(true);
    Ok(d);
  });
  Information(spline);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(title, "Splineinformation");
  EXPECT_TRUE(through);
  EXPECT_TRUE(scalingHidden);
  // The mode starts at 9, a value the dialog never writes here, so the expected 0 can only come
  // from GetSplineMode.
  uint8_t mode = 9;
  GetSplineMode(spline, mode);
  EXPECT_EQ(mode, 0);
}

// ---------------------------------------------------------------------------
// Bézier curves

TEST_F(ObjectInfoTest, BezierShowsItsFourPointsAndWritesThemBack) {
  BeginUndoStep();
  AddBezier(gCurrentColour, 0, 0, 1, 1, 2, 2, 3, 3);
  StampNewObject(gObjectCount);
  const int32_t curve = gObjectCount;
  // The coordinates given to AddBezier are just fillers. The real ones are set before the step
  // number is read, so the check at the end counts the dialog's step alone.
  SetBezierPoints(curve, 150, 100, 160, 80, 240, 80, 250, 100);
  const int8_t step = gCurrentUndoStep;
  QString fields[8];
  int styles = 0;
  auto ran = WhenShown<TBezierinformation>([&](TBezierinformation& d) {
    // The fields are listed in the order start, end, first control point, second control point,
    // while SetBezierPoints takes the end last. So dw is the x of the end point and w2 the y of
    // the second control point.
    const char* names[8] = {"xm", "ym", "dw", "y2", "xr", "yr", "w1", "w2"};
    for (int k = 0; k < 8; ++k) fields[k] = Text(d, names[k]);
    styles = Find<QComboBox>(d, "LinienStilBox")->count();
    Type(d, "dw", "500");
    Type(d, "w2", "-70.5");
    Ok(d);
  });
  Information(curve);
  ASSERT_TRUE(*ran);
  // The dialog shows y upwards while the world's y runs downwards, so a world y of 100 reads -100.
  const QString expected[8] = {"150", "-100", "250", "-100", "160", "-80", "240", "-80"};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(fields[k], expected[k]) << k;
  auto* mainStyles = qobject_cast<QComboBox*>(window->Control("ComboBox13"));
  ASSERT_NE(mainStyles, nullptr);
  // The dialog offers two styles fewer than the main window's list. Comparing with that list keeps
  // the check right when styles are added to it.
  EXPECT_EQ(styles, mainStyles->count() - 2);
  double p[8];
  GetBezierPoints(curve, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
  EXPECT_DOUBLE_EQ(p[2], 160);
  // The typed -70.5 is stored with its sign turned. The neighbouring values p[2] and p[7] were not
  // typed and must come back unchanged.
  EXPECT_DOUBLE_EQ(p[5], 70.5);
  EXPECT_DOUBLE_EQ(p[6], 500);
  EXPECT_DOUBLE_EQ(p[7], 100);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
}

// ---------------------------------------------------------------------------
// Groups

class GroupInfoTest : public ObjectInfoTest {
 protected:
  // Two lines 20 wide and 10 apart, grouped, their corner at (at, at);
  // returns the group begin.
  int32_t NewGroup(const std::string& name, double at = 0) {
    // Goes through the same calls as grouping by hand. The group begin's number is not known
    // beforehand, so it is searched for afterwards; the first one found is returned, and 0 if
    // there is none. A test that needs the new group should therefore have no other in its
    // drawing.
    const int32_t a = WorldLine(at, at, 20 + at, at);
    const int32_t b = WorldLine(at, 10 + at, 20 + at, 10 + at);
    SetSelected(a, 1);
    SetSelected(b, 1);
    // SetSelected marks single objects, so the flag that something is selected is set here by
    // hand. The name also travels through a global and must be set before GroupSelection.
    gSelectionPresent = 1;
    gNewGroupName = name;
    // The copy for undo comes before the grouping, so that it holds the lines as they were.
    CopySelectionForUndo();
    ComputeSelectionExtents();
    GroupSelection();
    SelectionChanged();
    for (int32_t i : Existing())
      if (GetObjectKind(i) == kKindGroupBegin) return i;
    return 0;
  }
  static void Extents(int32_t g, double& x1, double& y1, double& x2, double& y2) {
    // The extents stored with the group are recalculated from its begin first; otherwise the
    // values read could be those from before a change.
    UpdateGroupExtentsFromBegin(g);
    GetGroupExtents(g, x1, y1, x2, y2);
  }
};

TEST_F(GroupInfoTest, OkWithoutTypingChangesNothing) {
  const int32_t g = NewGroup("Tisch");
  const int8_t step = gCurrentUndoStep;
  QString name, width, height;
  auto ran = WhenShown<TGruppeninformation>([&](TGruppeninformation& d) {
    name = Text(d, "Name");
    width = Text(d, "breite");
    height = Text(d, "hoehe");
    Ok(d);
  });
  Information(g);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(name, "Tisch");
  EXPECT_EQ(width, "20");
  EXPECT_EQ(height, "10");
  // Nothing was typed, so OK must not start an undo step.
  EXPECT_EQ(gCurrentUndoStep, step);
  EXPECT_EQ(GetGroupName(g), "Tisch");
}

TEST_F(GroupInfoTest, WidthWithProportionsScalesAndPlacesTheCorner) {
  const int32_t g = NewGroup("Tisch");
  const int8_t step = gCurrentUndoStep;
  QString height;
  auto ran = WhenShown<TGruppeninformation>([&](TGruppeninformation& d) {
    Find<QCheckBox>(d, "CheckBox1")->setChecked(true);
    // The width goes from 20 to 40, a factor of 2, and with proportions kept the height follows
    // from 10 to 20.
    Type(d, "breite", "40");
    height = Text(d, "hoehe");
    Type(d, "x1", "5");
    // Typed y points upwards, so -3 puts the corner at world y 3. With the new size the opposite
    // corner lies at 5 + 40 = 45 and 3 + 20 = 23.
    Type(d, "y1", "-3");
    Type(d, "Name", "Bank");
    Ok(d);
  });
  Information(g);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(height, "20.000");
  // Name, size and position were all changed, but they make up one undo step.
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  int32_t begin = 0;
  for (int32_t i : Existing())
    if (GetObjectKind(i) == kKindGroupBegin) begin = i;
  double x1, y1, x2, y2;
  Extents(begin, x1, y1, x2, y2);
  EXPECT_NEAR(x1, 5, 1e-9);
  EXPECT_NEAR(y1, 3, 1e-9);
  EXPECT_NEAR(x2, 45, 1e-9);
  EXPECT_NEAR(y2, 23, 1e-9);
  EXPECT_EQ(GetGroupName(begin), "Bank");
}

// A field the user leaves alone stands for the exact value behind its three
// decimals: a new name moves nothing, and a new width without proportions
// leaves the corner and the height exactly as they were.
TEST_F(GroupInfoTest, UntouchedFieldsKeepTheExactCornerAndSize) {
  struct Case {
    const char* what;
    const char* field;
    const char* text;
    double width;
  } cases[] = {{"renamed", "Name", "Bank", 20}, {"wider", "breite", "40", 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearDrawing();
    // The corner at 0.0004 shows as 0 in a field of three decimals, so writing the field back
    // would move the group by that remainder.
    const int32_t g = NewGroup("Tisch", 0.0004);
    auto ran = WhenShown<TGruppeninformation>([&](TGruppeninformation& d) {
      Type(d, c.field, c.text);
      Ok(d);
    });
    Information(g);
    ASSERT_TRUE(*ran);
    int32_t begin = 0;
    for (int32_t i : Existing())
      if (GetObjectKind(i) == kKindGroupBegin) begin = i;
    double x1, y1, x2, y2;
    Extents(begin, x1, y1, x2, y2);
    // Corner and lower edge are compared exactly, since neither may pass through a rounded field.
    // The width alone gets a tolerance, because it may be the result of a scaling.
    EXPECT_EQ(x1, 0.0004);
    EXPECT_EQ(y1, 0.0004);
    EXPECT_NEAR(x2 - x1, c.width, 1e-9);
    EXPECT_EQ(y2, 10.0004);
  }
}

TEST_F(GroupInfoTest, WallGroupShowsWandAndKeepsItsName) {
  const int32_t g = NewGroup("Mauerlinien");
  QString name;
  bool enabled = true;
  auto ran = WhenShown<TGruppeninformation>([&](TGruppeninformation& d) {
    name = Text(d, "Name");
    enabled = Find(d, "Name")->isEnabled();
    // Typing a new x makes OK really write the group. Without a change the name would survive
    // anyway, and storing the displayed "Wand" would go unnoticed.
    Type(d, "x1", "1");
    Ok(d);
  });
  Information(g);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(name, "Wand");
  EXPECT_FALSE(enabled);
  for (int32_t i : Existing())
    if (GetObjectKind(i) == kKindGroupBegin) {
      EXPECT_EQ(GetGroupName(i), "Mauerlinien");
    }
}

// ---------------------------------------------------------------------------
// Gradient areas

TEST_F(ObjectInfoTest, GradientShowsAndChangesColoursModelAndTransparency) {
  GradientOutline();
  BeginUndoStep();
  // Colours hold red in the lowest byte, so 0x0000FF is red and 0xFF0000 blue. The last two
  // arguments switch on the colour wheel model and the anticlockwise direction.
  ASSERT_TRUE(AddGradient(1, 0x0000FF, 0xFF0000, 1, 1));
  StampNewObject(gObjectCount);
  const int32_t gradient = gObjectCount;
  // The tool settings are noted after the gradient has been added, so a difference at the end can
  // only come from the dialog.
  const int32_t colour = gCurrentColour, fill = gFillColour;
  const uint8_t hls = gGradientHls;
  const int8_t step = gCurrentUndoStep;
  const uint8_t subLayer = gCurrentSubLayer;
  int32_t start = 0, end = 0;
  bool hlsChecked = false, ccwShown = false, ccwHiddenAfterRgb = false;
  auto ran = WhenShown<TVerlaufinformation>([&](TVerlaufinformation& d) {
    start = ShapeColour(Find<QFrame>(d, "Shape1"));
    end = ShapeColour(Find<QFrame>(d, "Shape2"));
    hlsChecked = Find<QRadioButton>(d, "vHLS")->isChecked();
    ccwShown = !Find(d, "CheckBox9")->isHidden() && Find<QCheckBox>(d, "CheckBox9")->isChecked();
    // click() is used because it sends the clicked signal as the mouse does, while setChecked()
    // would not. The direction box must vanish in response, as a direction has no meaning in the
    // RGB model.
    Find<QRadioButton>(d, "vRGB")->click();
    ccwHiddenAfterRgb = Find(d, "CheckBox9")->isHidden();
    SetShapeColour(Find<QFrame>(d, "Shape2"), 0x00FF00);
    Find<QSpinBox>(d, "SpinEdit2")->setValue(50);
    Ok(d);
  });
  Information(gradient);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(start, 0x0000FF);
  EXPECT_EQ(end, 0xFF0000);
  EXPECT_TRUE(hlsChecked);
  EXPECT_TRUE(ccwShown);
  EXPECT_TRUE(ccwHiddenAfterRgb);
  int32_t c1 = 0, c2 = 0;
  GetGradientColours(gradient, c1, c2);
  EXPECT_EQ(c1, 0x0000FF);
  EXPECT_EQ(c2, 0x00FF00);
  // The values start at 9 so that the expected 0 for the model must come from the gradient.
  uint8_t type = 0, h = 9, ccw = 9;
  GetGradientType(gradient, type, h, ccw);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(GetTransparency(gradient), 128);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  // The tools' settings are the user's again.
  EXPECT_EQ(gCurrentColour, colour);
  EXPECT_EQ(gFillColour, fill);
  EXPECT_EQ(gGradientHls, hls);
  EXPECT_EQ(gCurrentSubLayer, subLayer);
  // Changing the gradient must not leave it selected.
  EXPECT_EQ(SelectedCount(), 0);
}

// The transparency shows as a whole percent: a percent left as it showed
// keeps the gradient's own byte (255 and 254 show as 0 and 1 %).
TEST_F(ObjectInfoTest, GradientUnchangedPercentKeepsItsTransparency) {
  // One percent is 2.55 steps of the byte. 100 lies between 39 % (99.45) and 40 % (102) of 255, so
  // no whole percent leads back to it and the byte itself has to be kept.
  for (const uint8_t alpha : {uint8_t{255}, uint8_t{254}, uint8_t{100}}) {
    SCOPED_TRACE(static_cast<int>(alpha));
    ClearDrawing();
    GradientOutline();
    BeginUndoStep();
    ASSERT_TRUE(AddGradient(1, 0x0000FF, 0xFF0000, 1, 1));
    StampNewObject(gObjectCount);
    const int32_t gradient = gObjectCount;
    SetTransparency(gradient, alpha);
    auto ran = WhenShown<TVerlaufinformation>([](TVerlaufinformation& d) { Ok(d); });
    Information(gradient);
    ASSERT_TRUE(*ran);
    EXPECT_EQ(GetTransparency(gradient), alpha);
  }
}

// The preview of the gradient information shows the colour run the area is
// drawn with, in both directions round the colour wheel: red to green runs
// through blue one way and through yellow the other.
TEST_F(ObjectInfoTest, GradientPreviewShowsTheRunOkDraws) {
  GradientOutline();
  const int32_t red = 0x0000FF, green = 0x00FF00;
  for (const uint8_t ccw : {uint8_t{0}, uint8_t{1}}) {
    BeginUndoStep();
    ASSERT_TRUE(AddGradient(1, red, green, 1, ccw));
    StampNewObject(gObjectCount);
    QImage shown;
    auto ran = WhenShown<TVerlaufinformation>([&](TVerlaufinformation& d) {
      // The preview is drawn into an image while the dialog is still open; the image is a copy and
      // can be examined after it has closed.
      shown = d.verlaufpaintbox->grab().toImage();
      Cancel(d);
    });
    Information(gObjectCount);
    ASSERT_TRUE(*ran);
    // The columns are calculated for the preview's own width, so column x of the list belongs to
    // pixel x of the image.
    const std::vector<int32_t> drawn = GradientPreviewColumns(red, green, true, ccw == 1, shown.width());
    // Start, quarter points and middle are enough to tell the two directions apart, which share
    // their end colours. The last position is three quarters of the width and so stays inside the
    // image.
    for (int x : {0, shown.width() / 4, shown.width() / 2, 3 * shown.width() / 4}) {
      const QRgb p = shown.pixel(x, shown.height() / 2);
      const int32_t c = drawn[static_cast<size_t>(x)];
      // Drawing colours have red in the lowest byte and QRgb has it in the third, so red and blue
      // change places: 0x0000FF becomes 0xFF0000. The mask removes the alpha byte of the pixel.
      EXPECT_EQ(p & 0xFFFFFF, static_cast<QRgb>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)))
          << "column " << x << (ccw ? " anticlockwise" : " clockwise");
    }
  }
}

// "Textur..." opens the texture dialog for the shape alone: its choice is
// what OK gives the shape, also in a drawing that had no texture before,
// where OK waits for that choice.
TEST_F(ObjectInfoTest, TextureButtonChoosesTheShapesTexture) {
  // The texture list is emptied first, so the drawing really has no texture and OK has to be
  // disabled when the texture mode is chosen.
  ClearDrawingLists();
  MakeTextureFolder({{"Kies.png", 20, 20, Qt::blue}});
  const int32_t arc = WorldArc(200, 100, 2, 2, 0, 360, 0, -2);
  bool okWithoutTexture = true, okWithTexture = false;
  auto ran = WhenShown<Arc>([&](Arc& d) {
    Find<QComboBox>(d, "ComboBox1")->setCurrentIndex(3);  // "mit Textur"
    okWithoutTexture = Find<QPushButton>(d, "BitBtn1")->isEnabled();
    // The timer is started before the click because the texture dialog is modal: click() returns
    // only after it has closed. The waiting call then runs inside that dialog's own event loop,
    // picks the first texture and closes it.
    QTimer::singleShot(0, [] {
      auto* textures = dynamic_cast<TTexturendialog*>(QApplication::activeModalWidget());
      if (!textures) return;
      textures->texturListBox->setCurrentRow(0);
      textures->SpinEdit2->setText("80");
      textures->Button1->click();
    });
    Find<QPushButton>(d, "auswahlbutton")->click();
    okWithTexture = Find<QPushButton>(d, "BitBtn1")->isEnabled();
    Ok(d);
  });
  Information(arc);
  ASSERT_TRUE(*ran);
  EXPECT_FALSE(okWithoutTexture);
  EXPECT_TRUE(okWithTexture);
  int16_t number = 0, rotation = 0;
  uint8_t size = 0;
  GetTexture(arc, number, size, rotation);
  // Texture numbers count from 1, so number 1 is entry 0 of bildtexturnamen.
  EXPECT_EQ(number, 1);
  EXPECT_EQ(size, 80);
  ASSERT_EQ(bildtexturnamen.size(), 1u);
  EXPECT_EQ(bildtexturnamen[0], "Kies.png");
  // These lists are global and outlive the test, so the texture made here is removed again.
  ClearDrawingLists();
  gTexturePictures.clear();
  gTextureFolder.clear();
  gTextureCatalogueNames.clear();
  gTextureCataloguePictures.clear();
}

// An unchanged OK keeps what the fields can show only rounded: coordinates
// and radii finer than their three decimals, a hatch angle with a fraction,
// and an alpha whose percent rounds to 0.
TEST_F(ObjectInfoTest, UnchangedOkKeepsWhatTheFieldsShowRounded) {
  // The shapes lie 100 apart and each has a value that its field cannot show in full, so a field
  // written back without need changes at least one of them.
  WorldLine(150.0004, 100.0004, 250.0004, 100.0004);
  const int32_t hatched = WorldArc(200.0004, 100, 2.0004, 2.0004, 0, 360, 0, -2);
  SetHatchName(hatched, "Fehlt()12345678");
  SetHatchAngle(hatched, 22.5f);
  const int32_t clear = WorldArc(300, 100, 2, 2, 0, 360, 0, -2);
  SetTransparency(clear, 255);
  // Transparent and hatched: the dialog shows it as transparent.
  const int32_t both = WorldArc(400, 100, 2, 2, 0, 360, 0, -2);
  // OK sees a transparent shape here, but the hatch name and angle behind it must survive as well.
  SetHatchName(both, "Fehlt()12345678");
  SetHatchAngle(both, 22.5f);
  SetTransparency(both, 128);
  // The undo copies may give the objects new numbers: they are found by
  // their places.
  auto arcAt = [](double x) {
    // The tolerance of 0.01 lets the arc at 200.0004 be found as 200, while the other arcs are 100
    // or more away.
    for (int32_t i : Existing()) {
      double cx, cy, r1, r2;
      float a1, a2, rot;
      GetArcData(i, cx, cy, r1, r2, a1, a2, rot);
      if (GetObjectKind(i) == kKindArc && std::abs(cx - x) < 0.01) return i;
    }
    return 0;
  };
  auto theLine = [] {
    for (int32_t i : Existing())
      if (GetObjectKind(i) == kKindLine) return i;
    return 0;
  };
  // The value 0.0 stands for the line, the others for the arcs' centres. The shape is searched for
  // in each pass, after the previous OK may have changed the numbers.
  for (const double at : {0.0, 200.0, 300.0, 400.0}) {
    SCOPED_TRACE(at);
    const int32_t shape = at == 0.0 ? theLine() : arcAt(at);
    ASSERT_GT(shape, 0);
    auto ran = at == 0.0 ? WhenShown<TLinieninformation>([](TLinieninformation& d) { Ok(d); })
                         : WhenShown<Arc>([](Arc& d) { Ok(d); });
    Information(shape);
    ASSERT_TRUE(*ran);
  }
  for (int32_t i : Existing()) {
    if (GetObjectKind(i) != kKindLine) continue;
    double ax, ay, bx, by;
    GetLinePoints(i, ax, ay, bx, by);
    EXPECT_DOUBLE_EQ(ax, 150.0004);
    EXPECT_DOUBLE_EQ(ay, 100.0004);
    EXPECT_DOUBLE_EQ(bx, 250.0004);
  }
  double cx, cy, r1, r2;
  float a1, a2, rot;
  GetArcData(arcAt(200), cx, cy, r1, r2, a1, a2, rot);
  EXPECT_DOUBLE_EQ(cx, 200.0004);
  EXPECT_DOUBLE_EQ(r1, 2.0004);
  std::string hatch;
  float angle = 0;
  GetHatchName(arcAt(200), hatch);
  GetHatchAngle(arcAt(200), angle);
  EXPECT_EQ(hatch, "Fehlt()12345678");
  EXPECT_FLOAT_EQ(angle, 22.5f);
  EXPECT_EQ(GetTransparency(arcAt(300)), 255);
  GetHatchName(arcAt(400), hatch);
  GetHatchAngle(arcAt(400), angle);
  EXPECT_EQ(hatch, "Fehlt()12345678");
  EXPECT_FLOAT_EQ(angle, 22.5f);
  EXPECT_EQ(GetTransparency(arcAt(400)), 128);
}

// ---------------------------------------------------------------------------
// Shared rules

// On a layer drawn at 1:100 the fields hold hundred times the world values;
// leaving a field clamps with that scale at both ends.
TEST_F(GroupInfoTest, LeavingAFieldClampsWithTheLayerScale) {
  // With the scale of 100 the upper limit of 2000000 stands for 20000 in the world. The entry
  // -500000 is -5000 there and must be left alone, though it would be far out of range if the
  // scale were ignored.
  gLayerScale[1] = 100.0;
  const int32_t arc = WorldArc(200, 100, 2, 2, 0, 360, 0);
  QString xm, xmBeyond;
  auto ran = WhenShown<Arc>([&](Arc& d) {
    Type(d, "xm", "-500000");
    xm = Text(d, "xm");
    Type(d, "xm", "3000000");
    xmBeyond = Text(d, "xm");
    Cancel(d);
  });
  Information(arc);
  ASSERT_TRUE(*ran);
  EXPECT_EQ(xm, "-500000");
  EXPECT_EQ(xmBeyond, "2000000");
  // The same entry is tried on a group, as its dialog has position fields of its own.
  const int32_t g = NewGroup("Tisch");
  QString x1;
  auto group = WhenShown<TGruppeninformation>([&](TGruppeninformation& d) {
    Type(d, "x1", "-500000");
    x1 = Text(d, "x1");
    Cancel(d);
  });
  Information(g);
  ASSERT_TRUE(*group);
  EXPECT_EQ(x1, "-500000");
  // The layer scale is global, so it is set back for whatever runs next.
  gLayerScale[1] = 0.0;
}

// With the user coordinates turned by 45 degrees a point of the workspace
// lies up to its diagonal away from the origin: typing such a point into a
// position field keeps it, and OK puts the group's corner or the arc's
// centre there.
TEST_F(GroupInfoTest, PositionFieldsReachTheWholeTurnedWorkspace) {
  gCoordinateRotation = 45.0f;
  // This is about 8485.28 on both axes, although the user coordinate itself is 12000. A limit
  // meant for unturned coordinates could cut the entry short.
  const double far = 12000.0 / std::sqrt(2.0);  // world x and y of user (0, -12000)
  struct Case {
    const char* dialog;
    const char* fieldX;
    const char* fieldY;
  } cases[] = {{"Gruppeninformation", "x1", "y1"}, {"Bogeninformation", "xm", "ym"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    ClearDrawing();
    const bool group = std::string(c.dialog) == "Gruppeninformation";
    const int32_t object = group ? NewGroup("Tisch", 100) : WorldArc(200, 100, 2, 2, 0, 360, 0);
    QString y;
    // QDialog is asked for because the two cases open different classes; the object name then
    // makes sure that it is the right one.
    auto ran = WhenShown<QDialog>([&](QDialog& d) {
      EXPECT_EQ(d.objectName(), c.dialog);
      // In turned coordinates each world axis depends on both fields, so x and y have to be typed
      // together to name the point.
      Type(d, c.fieldX, "0");
      Type(d, c.fieldY, "-12000");
      y = Text(d, c.fieldY);
      Ok(d);
    });
    Information(object);
    ASSERT_TRUE(*ran);
    EXPECT_EQ(y, "-12000");
    double x1 = 0, y1 = 0, x2, y2;
    for (int32_t i : Existing()) {
      if (group && GetObjectKind(i) == kKindGroupBegin) {
        Extents(i, x1, y1, x2, y2);
        // The group may only be moved: its width of 20 has to remain.
        EXPECT_NEAR(x2 - x1, 20, 1e-6);
      }
      if (!group && GetObjectKind(i) == kKindArc) {
        double r1, r2;
        float a1, a2, rot;
        GetArcData(i, x1, y1, r1, r2, a1, a2, rot);
      }
    }
    EXPECT_NEAR(x1, far, 1e-6);
    EXPECT_NEAR(y1, far, 1e-6);
  }
  gCoordinateRotation = 0.0f;
}

TEST_F(ObjectInfoTest, ClosedShapeOkWithTextThatIsNoNumberKeepsTheDialogOpen) {
  const int32_t arc = WorldArc(200, 100, 2, 2, 0, 360, 0);
  const int8_t step = gCurrentUndoStep;
  platform::ScriptedResponder responder;
  bool open = false;
  auto ran = WhenShown<Arc>([&](Arc& d) {
    // setText() does not send editingFinished, so the text is not checked on leaving the field and
    // reaches OK as it is.
    Find<QLineEdit>(d, "xr")->setText("2,5x");
    Ok(d);
    // Visibility is read before Cancel, which is still needed so that Information can return.
    open = d.isVisible();
    Cancel(d);
  });
  Information(arc);
  ASSERT_TRUE(*ran);
  EXPECT_TRUE(open);
  // The refused OK gives exactly one message and starts no undo step.
  EXPECT_EQ(responder.Messages().size(), 1u);
  EXPECT_EQ(gCurrentUndoStep, step);
}
