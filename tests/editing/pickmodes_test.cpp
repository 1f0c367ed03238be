// The one-click and collecting modes of the selection tool as the user
// reaches them through their buttons and menu items: the polygonal marking
// (new and extending), the attribute pipette, taking over a colour or the
// properties of an object, the origin and the reference point, the rotation
// parallel to a reference line; and a move or vertex drag whose end point is
// typed into the coordinate entry.
#include <QCheckBox>
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "kernel/queries.h"
#include "platform/canvas.h"
#include "kernel/texts_store.h"
#include "mainwindow/commandicons.h"
#include "selection_fixture.h"
#include "tools/linetool_internal.h"
#include "state/settings.h"

namespace {

class PickModesTest : public SelectionToolTest {
 protected:
  void Arm(const char* button) { window->Button(button)->click(); }
  void Menu(const char* item) { window->Action(item)->trigger(); }
  static int32_t Colour(int32_t i) {
    int32_t c = 0;
    GetObjectColour(i, c);
    return c;
  }
  // A line in its own colour, pen and style, in its own undo step, made as
  // the line tool makes it.
  static int32_t ColouredLine(double x1, double y1, double x2, double y2, int32_t colour, uint8_t pen,
                              int16_t style = 2) {
    BeginUndoStep();
    return linetool::NewLine(pen, style, colour, x1, y1, x2, y2);
  }
  // Clicks the fence's corners and ends it with the right button.
  void Fence(std::initializer_list<std::pair<int, int>> corners) {
    int x = 0, y = 0;
    for (const auto& [cx, cy] : corners) {
      ClickAt(cx, cy);
      x = cx, y = cy;
    }
    RightPress(x, y);
    ShowScreen();
  }
  // The existing line at the height y (pixels): an edit's undo copy gives
  // the edited object a new number.
  static int32_t LineAtHeight(double y) {
    for (int32_t i : Existing()) {
      double x1, y1, x2, y2;
      LinePixels(i, x1, y1, x2, y2);
      if (std::abs(y1 - y) < 1e-6) return i;
    }
    return 0;
  }
  qint64 PipetteIcon() const { return window->Button("SpeedButton45")->icon().cacheKey(); }
};

}  // namespace

TEST_F(PickModesTest, FenceSelectsWhatItEnclosesAndTheExtendingFenceKeepsTheSelection) {
  const int32_t first = NewLine(100, 100, 140, 100);
  const int32_t second = NewLine(100, 300, 140, 300);
  const int32_t far = NewLine(400, 300, 440, 300);
  Redraw();

  Arm("SpeedButton44");  // "Polygonförmig markieren"
  ASSERT_EQ(gDrawingMode, kModeFenceSelect);
  Fence({{80, 80}, {200, 80}, {200, 150}, {80, 150}});
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{first});
  EXPECT_EQ(gDrawingMode, kModeSelect);
  EXPECT_EQ(gExpectPoint1, 1);

  Arm("SpeedButton57");  // "Auswahl polygonförmig erweitern"
  Fence({{80, 280}, {200, 280}, {200, 340}, {80, 340}});
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{first, second}));

  Arm("SpeedButton44");  // a new fence replaces the selection
  Fence({{380, 280}, {460, 280}, {460, 320}, {380, 320}});
  EXPECT_EQ(SelectedObjects(), std::vector<int32_t>{far});

  // One line picked with a click, its grips shown: the extending fence
  // keeps it and adds what it encloses.
  window->pfeilaktiv();
  ClickAt(300, 200);  // on nothing: the selection goes
  ClickAt(120, 100);
  ASSERT_EQ(gSingleObjectMode, 1);
  Arm("SpeedButton57");
  Fence({{80, 280}, {200, 280}, {200, 340}, {80, 340}});
  EXPECT_EQ(SelectedObjects(), (std::vector<int32_t>{first, second}));

  // Two points enclose nothing: the marking stays armed for another fence.
  Arm("SpeedButton44");
  Fence({{80, 80}, {200, 80}});
  EXPECT_TRUE(SelectedObjects().empty());
  EXPECT_EQ(gDrawingMode, kModeFenceSelect);
  EXPECT_EQ(gExpectPoint1, 1);
}

TEST_F(PickModesTest, PipetteCarriesTheAttributesToEveryTargetUntilItIsEnded) {
  ColouredLine(100, 100, 200, 100, 0x0000FF, 7, 3);
  ColouredLine(100, 200, 200, 200, 0x00FF00, 1);
  ColouredLine(100, 300, 200, 300, 0xFF0000, 2);
  Redraw();
  const qint64 empty = IconImage("transfer-properties").cacheKey();
  const qint64 loaded = IconImage("transfer-properties-loaded").cacheKey();

  Arm("SpeedButton45");  // "Eigenschaften übertragen"
  ASSERT_EQ(gDrawingMode, kModeTransferAttributes);
  EXPECT_EQ(PipetteIcon(), empty);
  ClickAt(400, 400);  // nothing there: the pipette stays empty
  EXPECT_EQ(gExpectPoint1, 1);
  EXPECT_EQ(PipetteIcon(), empty);

  ClickAt(150, 100);
  EXPECT_EQ(gExpectPoint2, 1);
  EXPECT_EQ(PipetteIcon(), loaded);
  EXPECT_TRUE(SelectedObjects().empty());  // the source is not left selected

  const int stepsBefore = UndoStepsAvailable();
  ClickAt(150, 200);
  ClickAt(400, 400);  // empty space applies nothing and keeps the pipette loaded
  ClickAt(150, 300);
  for (int32_t target : {LineAtHeight(200), LineAtHeight(300)}) {
    EXPECT_EQ(Colour(target), 0x0000FF);
    EXPECT_EQ(GetPen(target), 7);
    EXPECT_EQ(GetLineStyle(target), 3);
  }
  EXPECT_EQ(UndoStepsAvailable(), stepsBefore + 2);  // one step per target
  EXPECT_EQ(gDrawingMode, kModeTransferAttributes);
  EXPECT_EQ(PipetteIcon(), loaded);

  // The right button empties the pipette; the mode stays for a new source.
  RightPress(400, 400);
  EXPECT_EQ(gDrawingMode, kModeTransferAttributes);
  EXPECT_EQ(gExpectPoint1, 1);
  EXPECT_EQ(PipetteIcon(), empty);

  window->Undo1Click();
  EXPECT_EQ(Colour(LineAtHeight(300)), 0xFF0000);
  EXPECT_EQ(GetPen(LineAtHeight(300)), 2);
  EXPECT_EQ(Colour(LineAtHeight(200)), 0x0000FF);
  EXPECT_EQ(Colour(LineAtHeight(100)), 0x0000FF);

  // Loaded again, then another tool: the pipette is empty when it comes back.
  ClickAt(150, 100);
  ASSERT_EQ(PipetteIcon(), loaded);
  Arm("Toolbutton9");
  EXPECT_EQ(gDrawingMode, kModeSelect);
  Arm("SpeedButton45");
  EXPECT_EQ(gExpectPoint1, 1);
  EXPECT_EQ(PipetteIcon(), empty);
}

TEST_F(PickModesTest, TakingOverAColourSetsDrawingAndFillColourAndReturnsToSelecting) {
  ColouredLine(100, 100, 200, 100, 0x123456, 4);
  Redraw();
  gCurrentColour = 0;
  gFillColour = 0xFFFFFF;
  Menu("Farbesuchen1");
  ASSERT_EQ(gDrawingMode, kModePickColour);
  ClickAt(150, 100);
  EXPECT_EQ(gCurrentColour, 0x123456);
  EXPECT_EQ(gFillColour, 0x123456);
  EXPECT_EQ(gDrawingMode, kModeSelect);
  EXPECT_TRUE(SelectedObjects().empty());
  EXPECT_EQ(window->Control("Primaerfarbe")->palette().color(QPalette::Window),
            platform::ToQColor(0x123456));
}

TEST_F(PickModesTest, TakingOverPropertiesSetsTheCurrentOnesAndTheirBoxes) {
  ColouredLine(100, 100, 200, 100, 0x00AA00, 5, 4);
  // A filled polygon keeps its style negated; the current style is the style itself.
  gCurrentPen = 6;
  gCurrentColour = 0x0000AA;
  const int32_t filled = NewPolygon({{100, 300}, {200, 300}, {200, 360}, {100, 360}}, -3);
  gCurrentPen = 1;
  gCurrentColour = 0;
  gCurrentLineStyle = 1;
  Redraw();

  Menu("Eigenschaftenauswhlen1");
  ASSERT_EQ(gDrawingMode, kModePickProperties);
  ClickAt(150, 100);
  EXPECT_EQ(gCurrentColour, 0x00AA00);
  EXPECT_EQ(gCurrentPen, 5);
  EXPECT_EQ(gCurrentLineStyle, 4);
  EXPECT_EQ(gDrawingMode, kModePickProperties);  // ready for the next object
  EXPECT_EQ(qobject_cast<QComboBox*>(window->Control("ComboBox9"))->currentIndex(), 5);
  EXPECT_EQ(qobject_cast<QComboBox*>(window->Control("ComboBox6"))->currentIndex(), 3);

  ASSERT_EQ(GetLineStyle(filled), -3);
  ClickAt(150, 330);  // inside the filled polygon
  EXPECT_EQ(gCurrentColour, 0x0000AA);
  EXPECT_EQ(gCurrentPen, 6);
  EXPECT_EQ(gCurrentLineStyle, 3);

  // A new line takes what was picked up.
  Arm("ToolButton119");  // "Linie "
  ASSERT_EQ(gDrawingMode, kModeLine);
  Click(300, 200);
  Click(400, 200);
  const int32_t drawn = gObjectCount;
  ASSERT_EQ(GetObjectKind(drawn), kKindLine);
  EXPECT_EQ(GetLineStyle(drawn), 3);
  EXPECT_EQ(GetPen(drawn), 6);
}

TEST_F(PickModesTest, TakingOverATextsPropertiesFillsTheTextPanel) {
  BeginUndoStep();
  ASSERT_TRUE(AddText("Probe", "DejaVu Sans", 200, 200, 7.5f, 0.0f, 30.0f, 1, 0, 1, 0, 0, 0, 0));
  StampNewObject(gObjectCount);
  Redraw();
  std::string font;
  float height = 0, second = 0, angle = 0;
  uint8_t b = 0, it = 0, u = 0, s4 = 0, s5 = 0, s6 = 0;
  GetTextAttributes(gObjectCount, font, height, second, angle, b, it, u, s4, s5, s6);

  Menu("Eigenschaftenauswhlen1");
  double x1, y1, x2, y2, x3, y3, x4, y4;
  ComputeTextBox(gObjectCount, x1, y1, x2, y2, x3, y3, x4, y4);
  const int cx = static_cast<int>(((x1 + x3) / 2 - gViewOriginX) / gZoom);
  const int cy = static_cast<int>(((y1 + y3) / 2 - gViewOriginY) / gZoom);
  ClickAt(cx, cy);
  EXPECT_EQ(qobject_cast<QComboBox*>(window->Control("TexthoeheCL"))->currentText().toStdString(),
            platform::FloatToText(height));
  EXPECT_EQ(qobject_cast<QComboBox*>(window->Control("TextwinkelCL"))->currentText().toStdString(),
            platform::FloatToText(angle));
  // The text's style shows in the bold, italic and underline buttons.
  for (const auto& [button, down] : {std::pair{"fettcl", true}, std::pair{"kursivcl", false},
                                     std::pair{"underlinecl", true}})
    EXPECT_EQ(qobject_cast<QAbstractButton*>(window->Control(button))->isChecked(), down) << button;
}

TEST_F(PickModesTest, OriginAndReferencePointButtonsSetThePointsWhereClicked) {
  struct Case {
    const char* button;
    bool user, grid;
  } cases[] = {{"ToolButton105", true, false},
               {"ToolButton106", false, true},
               {"ToolButton108", true, true},
               {"ToolButton109", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    gUserOriginX = gUserOriginY = gGridOriginX = gGridOriginY = -7;
    gReferencePointX = gReferencePointY = -7;
    Arm(c.button);
    ClickAt(240, 160);
    const double wx = 240 * gZoom + gViewOriginX, wy = 160 * gZoom + gViewOriginY;
    EXPECT_DOUBLE_EQ(gUserOriginX, c.user ? wx : -7);
    EXPECT_DOUBLE_EQ(gGridOriginY, c.grid ? wy : -7);
    // Every click of these tools also puts the reference point there.
    EXPECT_DOUBLE_EQ(gReferencePointX, wx / gZoom);
    EXPECT_DOUBLE_EQ(gReferencePointY, wy / gZoom);
    EXPECT_EQ(gExpectPoint1, 1);  // armed for the next click
  }
}

TEST_F(PickModesTest, ParallelRotationBlinksTheFirstLineAndTurnsItOntoTheSecond) {
  const int32_t turned = NewLine(100, 100, 200, 150);
  const int32_t reference = NewLine(100, 300, 300, 300);
  Redraw();
  SelectOnly({turned});
  Arm("SpeedButton61");  // "Paralleldrehen zu Referenzlinie"
  ASSERT_EQ(gDrawingMode, kModeRotateParallel);
  ClickAt(150, 125);
  EXPECT_EQ(gCurrentObject, turned);
  EXPECT_TRUE(window->findChild<QTimer*>("Timer5")->isActive());
  ClickAt(200, 300);
  EXPECT_EQ(gSecondObject, reference);
  double x1, y1, x2, y2;
  LinePixels(turned, x1, y1, x2, y2);
  EXPECT_NEAR(y1, y2, 1e-4);  // parallel to the horizontal reference line
  EXPECT_NEAR(std::hypot(x2 - x1, y2 - y1), std::hypot(100, 50), 1e-4);
}

TEST_F(PickModesTest, WithTheCoordinateEntryShownADragWaitsForTheTypedEndPoint) {
  gUnitFactor = 1;
  gUserOriginX = gUserOriginY = 0;
  // The one line of the drawing (an edit's undo copy gives it a new number).
  const int32_t line = NewLine(100, 100, 140, 100);
  Redraw();
  Drag(90, 80, 200, 160);
  ASSERT_EQ(SelectedObjects(), std::vector<int32_t>{line});
  window->ToolButton83Click(nullptr);  // shows the coordinate entry
  Redraw();
  auto field = [this](const char* name) { return qobject_cast<QLineEdit*>(window->Control(name)); };
  qobject_cast<QCheckBox*>(window->Control("CheckBox4"))->setChecked(false);  // absolute
  qobject_cast<QCheckBox*>(window->Control("CheckBox5"))->setChecked(false);
  // The typed point of pixel (x, y), in user coordinates with y upwards.
  auto type = [&](double x, double y) {
    field("x2eingabe")->setText(QString::fromStdString(platform::FloatToText(x * gZoom + gViewOriginX)));
    field("y2eingabe")->setText(QString::fromStdString(platform::FloatToText(-(y * gZoom + gViewOriginY))));
    window->Button2Click(nullptr);
    ShowScreen();
  };

  // A move: the release only proposes the end; the typed point moves the
  // press point there, as one undo step.
  const int stepBefore = gCurrentUndoStep;
  Drag(120, 100, 160, 130);
  EXPECT_EQ(gDrawingMode, kModeMoveSelection);
  EXPECT_EQ(gExpectPoint2, 1);
  EXPECT_LINE_AT(Existing().front(), 100, 100, 140, 100);
  EXPECT_NEAR(gReferencePointX, 160 + gViewOriginX / gZoom, 1e-9);
  EXPECT_NEAR(gReferencePointY, 130 + gViewOriginY / gZoom, 1e-9);
  type(200, 150.5);
  EXPECT_LINE_AT(Existing().front(), 180, 150.5, 220, 150.5);
  EXPECT_EQ(gDrawingMode, kModeSelect);
  EXPECT_EQ(gCurrentUndoStep, stepBefore + 1);

  // A vertex drag of the single picked line: the typed point takes the vertex.
  SelectionChanged();
  ClickAt(200, 150);
  ASSERT_EQ(gSingleObjectMode, 1);
  Drag(180, 150, 170, 170);
  EXPECT_EQ(gDrawingMode, kModeVertexDrag);
  EXPECT_LINE_AT(Existing().front(), 180, 150.5, 220, 150.5);
  type(90, 130);
  EXPECT_LINE_AT(Existing().front(), 90, 130, 220, 150.5);
  EXPECT_EQ(gDrawingMode, kModeSelect);

  window->Undo1Click();
  EXPECT_LINE_AT(Existing().front(), 180, 150.5, 220, 150.5);
  window->Undo1Click();
  EXPECT_LINE_AT(Existing().front(), 100, 100, 140, 100);
  window->ToolButton83Click(nullptr);
}

// A press into the drawing ends the rotate panel as "Drehung abbrechen"
// does: the selection stays as it was and the window, locked while the
// panel was open, is free again.
TEST_F(PickModesTest, APressIntoTheDrawingEndsTheRotatePanel) {
  const int32_t line = ColouredLine(100, 100, 200, 100, 0x0000FF, 1);
  SelectAllObjects();
  ComputeSelectionExtents();
  Menu("Drehen1");
  ASSERT_EQ(gDrawingMode, kModeRotatePanel);
  ASSERT_FALSE(window->CheckedAction("Datei1").isEnabled());
  qobject_cast<QLineEdit*>(window->Control("FSpinEdit11"))->setText("45");
  const int steps = UndoStepsAvailable();
  ClickAt(400, 400);
  EXPECT_TRUE(window->Control("Drehpanel")->isHidden());
  EXPECT_EQ(gDrawingMode, kModeSelect);
  EXPECT_TRUE(window->CheckedAction("Datei1").isEnabled());
  EXPECT_TRUE(window->CheckedButton("Toolbutton161").isEnabled());
  EXPECT_EQ(UndoStepsAvailable(), steps);
  double x1, y1, x2, y2;
  LinePixels(line, x1, y1, x2, y2);
  EXPECT_DOUBLE_EQ(y1, 100);
  EXPECT_DOUBLE_EQ(y2, 100);
}

// "Farben bearbeiten" and "Eigenschaften ersetzen..." serve whatever is
// selected: one object picked with a click as well as a marked area; with
// nothing selected both are off.
TEST_F(PickModesTest, ColourEditingFollowsTheSelectionHoweverItWasMade) {
  ColouredLine(100, 100, 200, 100, 0x000000, 1);
  Redraw();
  auto offered = [this] {
    return window->CheckedAction("Farben1").isEnabled() &&
           window->CheckedAction("Eigenschaftenersetzen1").isEnabled();
  };
  auto refused = [this] {
    return !window->CheckedAction("Farben1").isEnabled() &&
           !window->CheckedAction("Eigenschaftenersetzen1").isEnabled();
  };
  EXPECT_TRUE(refused());
  ClickAt(150, 100);
  ASSERT_EQ(gSingleObjectMode, 1);
  EXPECT_TRUE(offered());
  Menu("N1012");  // "Blauanteil" "+10%"
  const int32_t changed = LineAtHeight(100);
  EXPECT_NE(Colour(changed), 0);
  EXPECT_EQ(Colour(changed) & 0x00FFFF, 0);  // only the blue share
  ClickAt(400, 400);
  EXPECT_TRUE(refused());
  Drag(80, 80, 220, 120);
  EXPECT_TRUE(offered());
  ClickAt(400, 400);
  EXPECT_TRUE(refused());
}

// The right button that ends a step renews the click prompt of the status
// line as Esc does: an emptied pipette and a fence that ended ask no more
// for a second point.
TEST_F(PickModesTest, TheRightButtonThatEndsAStepRenewsThePrompt) {
  const uint8_t display = gCoordinateDisplayMode;
  gCoordinateDisplayMode = 1;  // the coordinate line carries the prompt
  ColouredLine(100, 100, 200, 100, 0x0000FF, 1);
  Redraw();
  auto status = [this] { return window->statusanzeige->findChild<QLabel*>("Statustext")->text().toStdString(); };
  for (const char* button : {"SpeedButton45", "SpeedButton44"}) {  // pipette, fence
    Arm(button);
    ClickAt(150, 100);
    Move(160, 140);
    ASSERT_NE(status().find("Zweiten"), std::string::npos) << button << ": " << status();
    RightPress(160, 140);
    EXPECT_EQ(status().find("Zweiten"), std::string::npos) << button << ": " << status();
  }
  gCoordinateDisplayMode = display;
}

