// The option panels of the tools: the transform panels of the selection
// tool, the text panel, the values the guide-line, construction, modify,
// area and gradient panels give the tools, the architecture panel, the origin
// and snap controls, the object-store maintenance window and the about box.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <tuple>

#include "architecture/architecturetool.h"
#include "commands/opendrawing.h"
#include "commands/savedrawing.h"
#include "kernel/editing.h"
#include "kernel/geometry.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/texts_store.h"
#include "kernel/undo.h"
#include "mainwindow/Systemkerndebugger.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/helpwindow.h"
#include "mainwindow/info_Unit.h"
#include "mainwindow/optionpanels.h"
#include "render/hls.h"
#include "mainwindow_fixture.h"
#include "recorder.h"
#include "settings/spinfield.h"
#include "state/settings.h"
#include "state/attributes.h"
#include "state/display.h"
#include "state/export.h"
#include "state/editing.h"
#include "state/files.h"
#include "state/snap.h"
#include "state/walls.h"
#include "tools/areatool.h"
#include "tools/constructiontool.h"
#include "tools/gradienttool.h"
#include "tools/modifytool.h"
#include "tools/toolcontrols.h"

namespace {

class OptionPanelsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    gUnitFactor = 1.0;
    gUnitName = "mm";
    gDrawingScale = 1.0;
    for (double& s : gLayerScale) s = 0.0;
    gCoordinateRotation = 0.0f;
  }
  void TearDown() override {
    gCoordinateRotation = 0.0f;
    gUnitFactor = 1.0;
    MainWindowTest::TearDown();
  }

  TFSpinEdit& Field(const char* name) { return *qobject_cast<TFSpinEdit*>(&window->CheckedControl(name)); }
  QComboBox& Box(const char* name) { return *qobject_cast<QComboBox*>(&window->CheckedControl(name)); }
  QAbstractButton& Click(const char* name) {
    auto* b = qobject_cast<QAbstractButton*>(&window->CheckedControl(name));
    b->click();
    return *b;
  }
  bool Shown(const char* name) { return !window->CheckedControl(name).isHidden(); }
  // Leaving a field as the focus change does.
  void Leave(const char* name) {
    TFSpinEdit& f = Field(name);
    if (f.OnExit) f.OnExit(&f);
  }
  // A single-line text "Kelvora" (object 1) and a flow text "eins zwei" with
  // these style codes (object 2), both in the font, both selected.
  void SelectTwoTexts(const char* font, float height, uint8_t bold, uint8_t underline, const char* flowStyles) {
    BeginUndoStep();
    ASSERT_TRUE(AddText("Kelvora", font, 10, 10, height, 0, 0, bold, 0, underline, 0, 0, 0, 0));
    StampNewObject(gObjectCount);
    gFlowTextLines[1] = "eins zwei";
    gFlowTextStyles[1] = flowStyles;
    ASSERT_TRUE(AddFlowText(font, 1, 10, 50, 80, 5, 0, 0, 0, 0, 0, 0, 0, 100));
    StampNewObject(gObjectCount);
    SelectAllObjects();
    ComputeSelectionExtents();
  }
  // Types a height into the text panel's height box and leaves it.
  void TypeTextHeight(const char* height) {
    QLineEdit* edit = window->TexthoeheCL->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, height);
    TextHeightExit(*window);
  }
  void Choose(const char* box, int item) {
    Box(box).setCurrentIndex(item);
    emit Box(box).activated(item);
  }

  // A line in world units, in an undo step of its own, selected alone.
  int32_t SelectedLine(double x1, double y1, double x2, double y2) {
    BeginUndoStep();
    // The store takes drawing-area pixels.
    auto px = [](double x) { return (x - gViewOriginX) / gZoom; };
    auto py = [](double y) { return (y - gViewOriginY) / gZoom; };
    EXPECT_TRUE(AddLine(0, px(x1), py(y1), px(x2), py(y2)));
    StampNewObject(gObjectCount);
    SelectAllObjects();
    ComputeSelectionExtents();
    return gObjectCount;
  }
  static void ExpectLine(int32_t i, double x1, double y1, double x2, double y2) {
    const TLineRecord& r = gLinePool[gRecordIndex[i]];
    EXPECT_NEAR(r.X1, x1, 1e-6);
    EXPECT_NEAR(r.Y1, y1, 1e-6);
    EXPECT_NEAR(r.X2, x2, 1e-6);
    EXPECT_NEAR(r.Y2, y2, 1e-6);
  }
  void ExpectClosedAndUnlocked(const char* panel) {
    EXPECT_FALSE(Shown(panel));
    EXPECT_EQ(gDrawingMode, kModeSelect);
    EXPECT_TRUE(window->CheckedAction("Datei1").isEnabled());
    EXPECT_TRUE(window->CheckedButton("Toolbutton161").isEnabled());
  }
};

// ---------------------------------------------------------------------------
// Transform panels

TEST_F(OptionPanelsTest, RotatePanelTurnsAboutThePickedPivotInOneUndoStep) {
  const int32_t line = SelectedLine(100, 100, 200, 100);
  window->ToolButtonClick("Toolbutton77");
  EXPECT_TRUE(Shown("Drehpanel"));
  EXPECT_EQ(gDrawingMode, kModeRotatePanel);
  // The window is locked while the panel is open.
  EXPECT_FALSE(window->CheckedAction("Datei1").isEnabled());
  EXPECT_FALSE(window->CheckedButton("Toolbutton161").isEnabled());
  PickRotatePivot(*window, 2, 2);  // top left of the selection's box
  EXPECT_EQ(gRotatePivotChoice, 1);
  Field("FSpinEdit11").setText("90");
  EXPECT_FLOAT_EQ(gTransformAngle, -90.0f);  // the preview turns the other way round on the screen
  EXPECT_EQ(qobject_cast<QSlider*>(&window->CheckedControl("TrackBar4"))->value(), 90);
  const int8_t step = gCurrentUndoStep;
  Click("SpeedButton23");
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  // Counter-clockwise on the screen, whose y grows downwards.
  ExpectLine(line, 100, 100, 100, 0);
  ExpectClosedAndUnlocked("Drehpanel");
}

TEST_F(OptionPanelsTest, PivotStripPicksOriginOrReferencePoint) {
  SelectedLine(100, 100, 200, 150);
  gUserOriginX = 7, gUserOriginY = 9;
  gReferencePointX = 30, gReferencePointY = 40;
  window->ToolButtonClick("Toolbutton77");
  PickRotatePivot(*window, 30, 20);
  EXPECT_EQ(gRotatePivotChoice, 10);
  EXPECT_DOUBLE_EQ(gTransformPivotX, gZoom * 30);
  EXPECT_DOUBLE_EQ(gTransformPivotY, gZoom * 40);
  PickRotatePivot(*window, 30, 5);
  EXPECT_EQ(gRotatePivotChoice, 9);
  EXPECT_DOUBLE_EQ(gTransformPivotX, 7);
  PickRotatePivot(*window, 14, 14);
  EXPECT_DOUBLE_EQ(gTransformPivotX, 150);
  EXPECT_DOUBLE_EQ(gTransformPivotY, 125);
  EXPECT_EQ(RotatePivotHint(24, 20), "Drehpunkt festlegen");
  EXPECT_EQ(RotatePivotHint(30, 20), "Drehen um den Referenzpunkt");
  EXPECT_EQ(RotatePivotHint(30, 13), "Drehen um den Nullpunkt");
  gUserOriginX = gUserOriginY = 0;
  gReferencePointX = gReferencePointY = 0;
}

TEST_F(OptionPanelsTest, ZeroRotationChangesNothingAndStillCloses) {
  const int32_t line = SelectedLine(100, 100, 200, 100);
  window->ToolButtonClick("Toolbutton77");
  const int8_t step = gCurrentUndoStep;
  Click("SpeedButton23");
  EXPECT_EQ(gCurrentUndoStep, step);
  ExpectLine(line, 100, 100, 200, 100);
  ExpectClosedAndUnlocked("Drehpanel");
}

TEST_F(OptionPanelsTest, MoveFollowsUnitScaleAndTurnedCoordinates) {
  struct Case {
    double unitFactor, scale;
    float rotation;
    const char *x, *y;
    double dx, dy;
  };
  const Case cases[] = {
      {1.0, 1.0, 0.0f, "10", "0", 10, 0},
      // metres at 1:100 with the factor 0.001: 10, 10 is 100 right and 100 up
      {0.001, 100.0, 0.0f, "10", "10", 100, -100},
      // a coordinate system turned by 90 degrees: X runs along the world y axis
      {1.0, 1.0, 90.0f, "10", "0", 0, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + "," + c.y);
    gUnitFactor = c.unitFactor;
    gDrawingScale = c.scale;
    gCoordinateRotation = c.rotation;
    ClearDrawing();
    const int32_t line = SelectedLine(100, 100, 200, 100);
    window->ToolButtonClick("Toolbutton36");
    EXPECT_EQ(gDrawingMode, kModeMovePanel);
    Field("FSpinEdit12").setText(c.x);
    Field("FSpinEdit13").setText(c.y);
    const int8_t step = gCurrentUndoStep;
    Click("SpeedButton25");
    EXPECT_EQ(gCurrentUndoStep, step + 1);
    ExpectLine(line, 100 + c.dx, 100 + c.dy, 200 + c.dx, 100 + c.dy);
    ExpectClosedAndUnlocked("Verschiebenpanel");
    DeselectAll();
  }
}

TEST_F(OptionPanelsTest, ScaleByTwoAboutTheFixedPointKeepingProportions) {
  const int32_t line = SelectedLine(100, 100, 200, 150);
  window->ToolButtonClick("Toolbutton72");
  EXPECT_EQ(gDrawingMode, kModeScalePanel);
  PickScaleAnchor(*window, 2, 2);  // top left
  EXPECT_DOUBLE_EQ(gScaleBaseX, 100);
  EXPECT_DOUBLE_EQ(gScaleBaseY, 100);
  Click("SpeedButton31");  // "Proportionen erhalten"
  TFSpinEdit& width = Field("FSpinEdit14");
  width.setText("200");
  emit width.textEdited("200");
  EXPECT_DOUBLE_EQ(gScaleFactorX, 2.0);
  EXPECT_DOUBLE_EQ(gScaleFactorY, 2.0);
  EXPECT_FLOAT_EQ(Field("FSpinEdit15").Value(), 200.0f);
  const int8_t step = gCurrentUndoStep;
  Click("SpeedButton27");
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  ExpectLine(line, 100, 100, 300, 200);
  ExpectClosedAndUnlocked("Skalierenpanel");
}

TEST_F(OptionPanelsTest, AbsoluteScaleDividesByTheSelectionSize) {
  SelectedLine(0, 0, 200, 100);
  window->ToolButtonClick("Toolbutton72");
  Click("RadioButton4");  // "absolut"
  EXPECT_EQ(qobject_cast<QLabel*>(&window->CheckedControl("Label46"))->text(), "mm");
  EXPECT_FLOAT_EQ(Field("FSpinEdit14").Value(), 200.0f);
  TFSpinEdit& width = Field("FSpinEdit14");
  width.setText("100");
  emit width.textEdited("100");
  EXPECT_DOUBLE_EQ(gScaleFactorX, 0.5);
  EXPECT_DOUBLE_EQ(gScaleFactorY, 1.0);
  Click("SpeedButton28");
  ExpectClosedAndUnlocked("Skalierenpanel");
  Click("RadioButton3");
}

// An axis on the world's y = 0 is an axis like any other.
TEST_F(OptionPanelsTest, MirrorAxisOnWorldYZeroMirrors) {
  const int32_t line = SelectedLine(100, 0, 200, 50);
  window->ToolButtonClick("Toolbutton146");
  EXPECT_EQ(gDrawingMode, kModeMirrorPanel);
  PickMirrorAxis(*window, 14, 2);  // the top edge of the box, y = 0
  EXPECT_EQ(gMirrorAxisSet, 1);
  EXPECT_DOUBLE_EQ(gMirrorLineY1, 0.0);
  EXPECT_DOUBLE_EQ(gMirrorLineY2, 0.0);
  const int8_t step = gCurrentUndoStep;
  Click("SpeedButton29");
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  ExpectLine(line, 100, 0, 200, -50);
  ExpectClosedAndUnlocked("Spiegelnpanel");
}

TEST_F(OptionPanelsTest, MirrorPictureRegionsAndTheEmptyCorner) {
  SelectedLine(100, 100, 200, 150);
  window->ToolButtonClick("Toolbutton146");
  PickMirrorAxis(*window, 1, 1);  // a corner: no axis
  EXPECT_EQ(gMirrorAxisSet, 0);
  PickMirrorAxis(*window, 14, 10);  // vertical through the centre
  EXPECT_DOUBLE_EQ(gMirrorLineX1, 150);
  EXPECT_DOUBLE_EQ(gMirrorLineY1, 99);
  EXPECT_DOUBLE_EQ(gMirrorLineY2, 151);
  PickMirrorAxis(*window, 25, 12);  // right edge
  EXPECT_DOUBLE_EQ(gMirrorLineX1, 200);
  // Without an axis nothing happens and no step is made.
  const int8_t step = gCurrentUndoStep;
  Click("SpeedButton30");
  EXPECT_EQ(gCurrentUndoStep, step);
}

TEST_F(OptionPanelsTest, OpeningAnotherPanelCancelsTheOpenOne) {
  SelectedLine(100, 100, 200, 100);
  window->ToolButtonClick("Toolbutton77");
  Field("FSpinEdit11").setText("45");
  window->ToolButtonClick("Toolbutton36");
  EXPECT_FALSE(Shown("Drehpanel"));
  EXPECT_TRUE(Shown("Verschiebenpanel"));
  EXPECT_EQ(gDrawingMode, kModeMovePanel);
  EXPECT_FLOAT_EQ(gTransformAngle, 360.0f);
  EXPECT_FALSE(window->CheckedAction("Datei1").isEnabled());
  // Esc cancels it and unlocks the window.
  window->EscapeKey();
  ExpectClosedAndUnlocked("Verschiebenpanel");
}

// An open transform panel locks the file and clipboard commands: their
// buttons, menu items and keys. What the selection, the clipboard or the
// drawing's name makes of them meanwhile takes effect when the panel closes.
TEST_F(OptionPanelsTest, TransformPanelsLockTheFileAndClipboardCommands) {
  static const char* const kButtons[] = {"ToolButton1",   "ToolButton2",   "toolbutton3",  "ToolButton4",
                                         "ToolButton138", "ToolButton139", "ToolButton140"};
  static const char* const kItems[] = {"Neu1",          "ffnen1",    "Sichern1", "Drucken1",
                                       "Ausschneiden1", "Kopieren1", "Einfgen1"};
  auto expectEnabled = [this](bool on) {
    for (const char* name : kButtons) EXPECT_EQ(window->CheckedButton(name).isEnabled(), on) << name;
    for (const char* name : kItems) EXPECT_EQ(window->CheckedAction(name).isEnabled(), on) << name;
  };
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QGuiApplication::clipboard()->setImage(picture);
  gSaveCommandEnabled = 1;
  window->RefreshFileCommands();
  for (const char* button : {"Toolbutton77", "Toolbutton36", "Toolbutton72", "Toolbutton146"}) {
    SCOPED_TRACE(button);
    ClearDrawing();
    SelectedLine(100, 100, 200, 100);
    window->bereichsfunktionen_aktiv();
    window->Timer6Timer();
    expectEnabled(true);
    window->ToolButtonClick(button);
    expectEnabled(false);
    window->bereichsfunktionen_aktiv();
    window->Timer6Timer();
    window->RefreshFileCommands();
    expectEnabled(false);
    // Ctrl+X cuts nothing away from under the panel.
    const int8_t step = gCurrentUndoStep;
    window->dummy->setFocus();
    QTest::keyClick(window->dummy, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(gCurrentUndoStep, step);
    EXPECT_NE(gDrawingMode, kModeSelect);
    window->EscapeKey();
    expectEnabled(true);
  }
  // The clipboard emptied while the panel was open: no paste after it.
  window->ToolButtonClick("Toolbutton36");
  QGuiApplication::clipboard()->clear();
  window->Timer6Timer();
  window->EscapeKey();
  EXPECT_FALSE(window->CheckedAction("Einfgen1").isEnabled());
  EXPECT_FALSE(window->CheckedButton("ToolButton140").isEnabled());
  EXPECT_TRUE(window->CheckedAction("Kopieren1").isEnabled());
}

// A button the panel locks answers the right button no more than the left:
// the settings it opens (drawing, saving, printer, clipboard, selection,
// dimensions) stay shut until the panel closes.
TEST_F(OptionPanelsTest, LockedButtonsOpenNoSettingsWithTheRightButton) {
  SelectedLine(100, 100, 200, 100);
  window->ToolButtonClick("Toolbutton36");
  int opened = 0;
  const auto rightClick = [&](const char* name) {
    QTimer::singleShot(0, [&opened] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        ++opened;
        dialog->close();
      }
    });
    QTest::mouseClick(&window->CheckedControl(name), Qt::RightButton);
    QApplication::processEvents();
  };
  for (const char* name : {"ToolButton1", "toolbutton3", "ToolButton4", "ToolButton138",
                           "ToolButton139", "ToolButton140", "Toolbutton158", "Toolbutton167"}) {
    ASSERT_FALSE(window->CheckedControl(name).isEnabled()) << name;
    rightClick(name);
    EXPECT_EQ(opened, 0) << name;
  }
  window->EscapeKey();
  rightClick("ToolButton139");
  EXPECT_EQ(opened, 1);
}

// The menus an open transform panel locks answer no key either: Del
// ("Löschen") and Ctrl+A ("Alles") leave the selection under the panel as
// it is. Closed, the panel gives the keys back.
TEST_F(OptionPanelsTest, LockedMenusAnswerNoKey) {
  const int32_t line = SelectedLine(100, 100, 200, 100);
  const int32_t other = SelectedLine(100, 300, 200, 300);
  DeselectAll();
  SetSelected(line, 1);
  ComputeSelectionExtents();
  window->bereichsfunktionen_aktiv();
  window->ToolButtonClick("Toolbutton36");
  ASSERT_TRUE(Shown("Verschiebenpanel"));
  window->dummy->setFocus();
  for (const auto& [key, modifier] :
       {std::pair{Qt::Key_Delete, Qt::NoModifier}, std::pair{Qt::Key_A, Qt::ControlModifier}}) {
    QTest::keyClick(window->dummy, key, modifier);
    EXPECT_TRUE(ObjectExists(line)) << key;
    EXPECT_EQ(GetSelected(other), 0) << key;
    EXPECT_TRUE(Shown("Verschiebenpanel")) << key;
  }
  window->EscapeKey();
  window->dummy->setFocus();
  QTest::keyClick(window->dummy, Qt::Key_Delete);
  EXPECT_FALSE(ObjectExists(line));
}

// The right button on the drawing closes an open transform panel before its
// context menu opens: the menu's cut, copy, paste and delete never act under
// a panel left open over them. So for a press on a line picked alone (its
// grips shown), which picks it again, and for a press beside it.
TEST_F(OptionPanelsTest, ContextMenuClosesTheOpenTransformPanelFirst) {
  QWidget* area = window->Zeichenflaeche();
  // A line from pixel (200, 200) to (400, 200) of the drawing area, clicked.
  const auto wx = [](int x) { return x * gZoom + gViewOriginX; };
  const auto wy = [](int y) { return y * gZoom + gViewOriginY; };
  const int32_t line = SelectedLine(wx(200), wy(200), wx(400), wy(200));
  DeselectAll();
  window->ZeichenflaecheMouseDown(area, mbLeft, ssLeft, 300, 200);
  window->ZeichenflaecheMouseUp(area, mbLeft, 0, 300, 200);
  RunEventsUntil([&] { return !window->DoubleClickPending(); });
  for (const int x : {300, 500}) {
    SCOPED_TRACE(x);
    ASSERT_EQ(GetSelected(line), 1);
    ASSERT_EQ(gInputPointGripsShown, 1);
    window->ToolButtonClick("Toolbutton36");
    ASSERT_TRUE(Shown("Verschiebenpanel"));
    window->ZeichenflaecheMouseDown(area, mbRight, ssRight, x, 200);
    ExpectClosedAndUnlocked("Verschiebenpanel");
    window->Kontextmenu->hide();
    window->Kontextmenu2->hide();
    RunEventsFor(10);
    gAppReady = 1;  // the window has the focus back from the menu
  }
}

// ---------------------------------------------------------------------------
// Text panel

TEST_F(OptionPanelsTest, TextPanelAppliesToTheSelectedTextsInOneUndoStep) {
  // From the start the font box names the font new texts get, installed or not.
  EXPECT_FALSE(DefaultTextFontName.empty());
  EXPECT_EQ(window->FontlistCL->currentText().toStdString(), DefaultTextFontName);
  SelectTwoTexts("Arial", 3.5f, 0, 0, "000000000");
  const int32_t text = 1, flow = 2;

  // Height: 150 is clamped to 100 on leaving and reaches the texts.
  int8_t step = gCurrentUndoStep;
  TypeTextHeight("150");
  EXPECT_EQ(window->TexthoeheCL->currentText(), "100");
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  auto textHeight = [](int32_t i) {
    for (int32_t k = 1; k <= gObjectCount; ++k)
      if (GetObjectKind(k) == kKindText && GetCreatedStep(k) >= 1 && GetCreatedStep(k) <= gCurrentUndoStep && k == i)
        return gTextPool[gRecordIndex[k]].Height;
    return -1.0f;
  };
  EXPECT_FLOAT_EQ(textHeight(text), 100.0f);

  // Angle: a flow text turns.
  step = gCurrentUndoStep;
  QComboBox& angle = Box("TextwinkelCL");
  Choose("TextwinkelCL", angle.findText("90"));
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  EXPECT_FLOAT_EQ(gFlowTextPool[gRecordIndex[flow]].Angle, 90.0f);
  EXPECT_EQ(gApplyTextAngle, 0);

  // Font.
  QComboBox& fonts = *window->FontlistCL;
  ASSERT_GT(fonts.count(), 0);
  step = gCurrentUndoStep;
  Choose("FontlistCL", fonts.count() - 1);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  EXPECT_EQ(gTextPool[gRecordIndex[text]].FontName, fonts.itemText(fonts.count() - 1).toStdString());

  // Nothing selected: the panel gives only the format of the next text.
  DeselectAll();
  step = gCurrentUndoStep;
  Choose("FontlistCL", 0);
  EXPECT_EQ(gCurrentUndoStep, step);
}

// A user's change of one setting of the text panel reaches the selected
// texts alone: each keeps its style, font and height otherwise, also when
// its font is not installed and the font box is empty, and after saving
// and opening again.
TEST_F(OptionPanelsTest, TextPanelWritesOnlyWhatTheUserChanged) {
  SelectTwoTexts("Schrift ohne Datei", 7, 1, 1, "100000000");
  QComboBox& fonts = *window->FontlistCL;
  ASSERT_EQ(fonts.findText("Schrift ohne Datei"), -1);
  fonts.setCurrentIndex(-1);
  auto text = [] { return gTextPool[gRecordIndex[1]]; };
  auto flow = [] { return gFlowTextPool[gRecordIndex[2]]; };

  // Into the height box and out again, nothing typed: no text changes.
  int8_t step = gCurrentUndoStep;
  window->TexthoeheCL->setEditText("2,5");
  TextHeightExit(*window);
  EXPECT_EQ(gCurrentUndoStep, step);
  EXPECT_FLOAT_EQ(text().Height, 7.0f);

  // An angle with the font box empty: the flow text turns and keeps its font.
  Choose("TextwinkelCL", Box("TextwinkelCL").findText("90"));
  EXPECT_FLOAT_EQ(flow().Angle, 90.0f);
  EXPECT_EQ(flow().FontName, "Schrift ohne Datei");
  EXPECT_EQ(text().FontName, "Schrift ohne Datei");
  EXPECT_EQ(text().Bold, 1);

  // A typed height: only the height.
  TypeTextHeight("10");
  EXPECT_FLOAT_EQ(text().Height, 10.0f);
  EXPECT_FLOAT_EQ(flow().FontHeight, 10.0f);
  EXPECT_EQ(text().Bold, 1);
  EXPECT_EQ(text().Underline, 1);
  EXPECT_EQ(flow().Lines.Style(1).substr(0, 1), "1") << "the flow text keeps its character styles";

  // The style buttons: each writes its own switch, in one undo step.
  ASSERT_FALSE(qobject_cast<QAbstractButton*>(&window->CheckedControl("fettcl"))->isChecked());
  step = gCurrentUndoStep;
  Click("kursivcl");
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  EXPECT_EQ(text().Italic, 1);
  EXPECT_EQ(text().Bold, 1) << "bold was not touched";
  Click("underlinecl");
  Click("underlinecl");
  EXPECT_EQ(text().Underline, 0);
  EXPECT_EQ(gApplyTextStyle, 0);

  const std::string path = TestProgramFolder() + "textpanel.KRZ";
  gSaveDialogFileName = path;
  ASSERT_TRUE(SaveDrawing());
  ASSERT_TRUE(OpenDrawingByExtension(path));
  int32_t single = 0, flowing = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i)) continue;
    if (GetObjectKind(i) == kKindText) single = i;
    if (GetObjectKind(i) == kKindFlowText) flowing = i;
  }
  ASSERT_GT(single, 0);
  ASSERT_GT(flowing, 0);
  const Ttextdaten& t = gTextPool[gRecordIndex[single]];
  EXPECT_EQ(t.FontName, "Schrift ohne Datei");
  EXPECT_FLOAT_EQ(t.Height, 10.0f);
  EXPECT_EQ(std::tuple(t.Bold, t.Italic, t.Underline), std::tuple(1, 1, 0));
  const Tfliestextdaten& f = gFlowTextPool[gRecordIndex[flowing]];
  EXPECT_EQ(f.FontName, "Schrift ohne Datei");
  EXPECT_FLOAT_EQ(f.FontHeight, 10.0f);
  EXPECT_FLOAT_EQ(f.Angle, 90.0f);
}

// In context-help mode every box and button of the text panel shows its
// help page and changes no text; the boxes end the mode, as the other bars'
// boxes do.
TEST_F(OptionPanelsTest, TextPanelShowsHelpInContextHelpMode) {
  BeginUndoStep();
  gFlowTextLines[1] = "eins";
  gFlowTextStyles[1] = "0000";
  ASSERT_TRUE(AddFlowText("Arial", 1, 10, 50, 80, 5, 0, 0, 0, 0, 0, 0, 0, 100));
  StampNewObject(gObjectCount);
  SelectAllObjects();
  ComputeSelectionExtents();
  const struct {
    const char* control;
    int topic;
    bool endsMode;
  } controls[] = {{"TextwinkelCL", 1600, true}, {"FontlistCL", 1600, true}, {"TexthoeheCL", 1600, true},
                  {"fettcl", 1600, false},      {"ComboBox29", 1604, true}, {"TrackBar6", 1604, true}};
  window->CheckedButton("Toolbutton162").click();
  window->CheckedButton("ToolButton199").click();  // "Hinweistext" shows the leader's boxes
  for (const auto& c : controls) {
    SCOPED_TRACE(c.control);
    QWidget* target = &window->CheckedControl(c.control);
    if (auto* box = qobject_cast<QComboBox*>(target); box && box->lineEdit()) target = box->lineEdit();
    ASSERT_TRUE(target->isVisible());
    window->CheckedButton("ToolButton50").setChecked(true);
    const int8_t step = gCurrentUndoStep;
    QTest::keyClick(target, Qt::Key_Down);
    QTest::mouseClick(target, Qt::LeftButton);
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->Topic(), c.topic);
    EXPECT_EQ(IsContextHelpMode(), !c.endsMode);
    EXPECT_EQ(gCurrentUndoStep, step);
    if (auto* box = qobject_cast<QComboBox*>(&window->CheckedControl(c.control))) {
      EXPECT_FALSE(box->view()->isVisible()) << "no list opened";
    }
    window->CheckedButton("ToolButton50").setChecked(false);
    HelpWindow()->ShowTopic(1);
  }
  EXPECT_FLOAT_EQ(gFlowTextPool[gRecordIndex[1]].Angle, 0.0f);
  EXPECT_EQ(gFlowTextPool[gRecordIndex[1]].FontName, "Arial");
  EXPECT_FALSE(qobject_cast<QAbstractButton*>(&window->CheckedControl("fettcl"))->isChecked());
}

TEST_F(OptionPanelsTest, NoteLeaderAttributes) {
  Choose("ComboBox29", 7);
  EXPECT_EQ(gNotePen, 7);
  Box("ComboBox32").addItem("x");
  while (Box("ComboBox32").count() < 40) Box("ComboBox32").addItem("x");
  Choose("ComboBox32", 36);
  EXPECT_EQ(gNoteStyle, 120);
  while (Box("ComboBox31").count() < 5) Box("ComboBox31").addItem("x");
  qobject_cast<QSlider*>(&window->CheckedControl("TrackBar6"))->setValue(-1);
  Choose("ComboBox31", 3);
  EXPECT_EQ(gNoteArrow, 67);
  EXPECT_EQ(window->CheckedControl("TrackBar6").toolTip(), "Größe des Endsymbols 75%");
}

// A box at index -1 names nothing: no pen, style or fill is written.
TEST_F(OptionPanelsTest, BoxWithoutChosenItemWritesNothing) {
  gNotePen = 5;
  gFreehandPen = 4;
  gFillMode = 3;
  gWallPen = 6;
  for (const char* name : {"ComboBox29", "ComboBox34", "ComboBox15", "ComboBox30"}) Choose(name, -1);
  window->ComboBox1->setCurrentIndex(-1);
  EXPECT_EQ(gNotePen, 5);
  EXPECT_EQ(gFreehandPen, 4);
  EXPECT_EQ(gFillMode, 3);
  EXPECT_EQ(gWallPen, 6);
}

// ---------------------------------------------------------------------------
// Panel fields and the values the tools read

TEST_F(OptionPanelsTest, PanelFieldsReachTheToolValues) {
  // cm at the layer scale 1:50.
  gUnitFactor = 0.1;
  gDrawingScale = 50;
  InitLengthPanels(*window);
  Field("FSpinEdit8").setText("2");
  Leave("FSpinEdit8");
  EXPECT_NEAR(gChamferLength, 0.4, 1e-9);
  initfasenpanel(*window);
  EXPECT_FLOAT_EQ(Field("FSpinEdit8").Value(), 2.0f);
  Field("FSpinEdit9").setText("5");
  Leave("FSpinEdit9");
  EXPECT_NEAR(gFilletRadius, 1.0, 1e-9);
  Field("FSpinEdit5").setText("3");
  EXPECT_DOUBLE_EQ(gConstructionDistance, 3);
  EXPECT_NEAR(gConstructionDistanceWorld, 0.6, 1e-9);

  struct Case {
    const char* field;
    const char* typed;
    double* value;
    double expected;
  };
  const Case cases[] = {
      {"FSpinEdit7", "500", &gConstructionDivision, 100},
      {"FSpinEdit2", "300", &gGuideDivision, 300},
      {"FSpinEdit10", "7.6", &gDividePieces, 8},
      {"FSpinEdit1", "400", &gGuideAngle, 360},
      {"FSpinEdit6", "-30", &gConstructionAngle, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Field(c.field).setText(c.typed);
    Leave(c.field);
    EXPECT_DOUBLE_EQ(*c.value, c.expected);
  }

  Click("RadioButton8");
  EXPECT_EQ(gCutPieceChange, 1);
  Click("RadioButton7");
  EXPECT_EQ(gCutPieceChange, 0);
  Click("RadioButton1");
  EXPECT_EQ(gGuideLineKind, 0);
  Choose("ComboBox2", 2);
  EXPECT_EQ(gGuideStyle, 3);
  // The tools read the fields themselves where they exist.
  Field("hlanzahl").setText("4");
  EXPECT_DOUBLE_EQ(OptionFieldValue("hlanzahl", 1), 4);
  // An angle typed and not yet left is the angle of "Winkel konstruieren"
  // when the user goes straight to its button; a lone minus changes nothing.
  Field("FSpinEdit6").setText("12,5");
  window->ToolButtonClick("ToolButton121");
  EXPECT_DOUBLE_EQ(gConstructionAngle, 12.5);
  Field("FSpinEdit6").setText("-");
  window->ToolButtonClick("ToolButton121");
  EXPECT_DOUBLE_EQ(gConstructionAngle, 12.5);
}

TEST_F(OptionPanelsTest, CopyCountGreysTheDivisionAndOneRestoresIt) {
  Field("FSpinEdit7").setText("30");
  Field("lanzahl").setText("3");
  EXPECT_FALSE(Field("FSpinEdit7").isEnabled());
  Field("FSpinEdit7").setText("70");
  EXPECT_DOUBLE_EQ(gConstructionDivision, 30);
  Field("lanzahl").setText("1");
  EXPECT_TRUE(Field("FSpinEdit7").isEnabled());
  EXPECT_DOUBLE_EQ(gConstructionDivision, 70);
}

TEST_F(OptionPanelsTest, EscRestoresTheAngleTheFieldHadOnEntering) {
  TFSpinEdit& angle = Field("FSpinEdit1");
  angle.SetValue(45);
  angle.setFocus();
  if (!angle.hasFocus()) OptionFieldEnter(*window, &angle);  // no focus without an active window
  EXPECT_EQ(gOptionFieldEditing, 1);
  EXPECT_DOUBLE_EQ(gOptionFieldSavedValues[0], 45.0);
  EXPECT_TRUE(window->CheckedAction("MarkiertenBereich1").shortcut().isEmpty());
  angle.setText("12");
  if (angle.hasFocus()) {
    window->EscapeKey();
    EXPECT_FLOAT_EQ(angle.Value(), 45.0f);
  }
  gOptionFieldEditing = 0;
  window->shortcutsein();
}

TEST_F(OptionPanelsTest, AreaAndGradientControlsGiveTheFillAndTransparency) {
  struct Case {
    int item;
    bool border;
    uint8_t mode;
  };
  const Case cases[] = {{0, false, 1}, {1, false, 3}, {1, true, 2}, {2, false, 5}, {2, true, 6}, {3, true, 4}};
  auto& border = *qobject_cast<QAbstractButton*>(&window->CheckedControl("Randcheckbox"));
  window->GroupButtonClick("Toolbutton163");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    border.setChecked(c.border);
    window->ComboBox1->setCurrentIndex(c.item);
    window->RandcheckboxClick();
    EXPECT_EQ(gFillMode, c.mode);
    EXPECT_EQ(Shown("Schraffurpanel"), c.item == 1);
    EXPECT_EQ(Shown("transparenzpanel"), c.item == 3);
    EXPECT_EQ(Shown("ComboBox3"), c.border);
  }
  // "mit Textur" while textures are hidden shows them again.
  window->ComboBox1->setCurrentIndex(0);
  gShowTextures = 0;
  window->ComboBox1->setCurrentIndex(2);
  EXPECT_EQ(gShowTextures, 1);
  window->ComboBox1->setCurrentIndex(3);
  auto* area = qobject_cast<QSlider*>(&window->CheckedControl("TrackBar1"));
  EXPECT_EQ(area->toolTip(), "Transparenz 50%");
  area->setValue(4);
  EXPECT_EQ(gAreaTransparencyPosition, 4);
  auto* gradient = qobject_cast<QSlider*>(&window->CheckedControl("TrackBar3"));
  gradient->setValue(10);
  EXPECT_EQ(gGradientTransparencyPosition, 10);
  EXPECT_EQ(TransparencyByteFor(10), 128);
  Click("vHLS");
  EXPECT_EQ(gNewGradientHls, 1);
  Click("CheckBox9");
  EXPECT_EQ(gNewGradientCounterClockwise, 1);
  Click("vRGB");
  EXPECT_EQ(gNewGradientHls, 0);
  window->ComboBox1->setCurrentIndex(0);
}

TEST_F(OptionPanelsTest, GradientPreviewRampsAndGoesRoundTheWheel) {
  const std::vector<int32_t> grey = GradientPreviewColumns(0x000000, 0xFFFFFF, false, false, 127);
  ASSERT_EQ(grey.size(), 127u);
  EXPECT_EQ(grey.front(), 0);
  EXPECT_EQ(grey.back(), 0xFDFDFD);  // one step short of white
  // Red to blue in HLS passes green one way and magenta the other.
  auto passes = [](const std::vector<int32_t>& columns, auto test) {
    for (int32_t c : columns)
      if (test(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)) return true;
    return false;
  };
  const auto green = [](int r, int g, int b) { return g > 200 && r < 60 && b < 60; };
  const auto magenta = [](int r, int g, int b) { return r > 200 && b > 200 && g < 60; };
  const std::vector<int32_t> one = GradientPreviewColumns(0x0000FF, 0xFF0000, true, false, 127);
  const std::vector<int32_t> other = GradientPreviewColumns(0x0000FF, 0xFF0000, true, true, 127);
  EXPECT_NE(passes(one, green), passes(other, green));
  EXPECT_NE(passes(one, magenta), passes(other, magenta));
}

// ---------------------------------------------------------------------------
// Panels follow the tool

TEST_F(OptionPanelsTest, PanelsSwitchWithTheTool) {
  window->GroupButtonClick("Toolbutton162");
  EXPECT_TRUE(Shown("Textpanel"));
  EXPECT_FALSE(Shown("pfeilpanel"));
  window->GroupButtonClick("Toolbutton165");
  EXPECT_TRUE(Shown("Konstruieren1panel"));
  EXPECT_FALSE(Shown("Textpanel"));
  window->GroupButtonClick("Toolbutton76");
  EXPECT_TRUE(Shown("Architekturpanel"));
  window->ToolButtonClick("ToolButton135");
  EXPECT_TRUE(Shown("ComboBox14"));
  EXPECT_FALSE(Shown("ComboBox17"));
  window->ToolButtonClick("ToolButton168");
  EXPECT_FALSE(Shown("ComboBox14"));
  EXPECT_TRUE(Shown("ComboBox17"));
  EXPECT_TRUE(Shown("ComboBox19"));
  EXPECT_EQ(window->CheckedControl("ComboBox19").toolTip(), "Zeichenstift für Brüstungslinien");
  EXPECT_EQ(gLastArchitectureTool, kModeWindow);
  window->ToolButtonClick("ToolButton147");
  EXPECT_EQ(gWallNiche, 1);
  window->ToolButtonClick("ToolButton157");
  EXPECT_EQ(gDoorHingeLeft, 1);
}

TEST_F(OptionPanelsTest, ArchitectureSizesStylesAndReferenceSide) {
  gUnitFactor = 0.1;
  gWallWidthSetting = 365;
  archi_init(*window);
  QComboBox& wall = Box("ComboBox14");
  EXPECT_EQ(wall.itemText(0), "36,5");
  EXPECT_EQ(wall.toolTip(), "Wandstärke in mm");
  wall.setEditText("24");
  EXPECT_DOUBLE_EQ(gWallWidthSetting, 240);
  wall.setEditText("abc");
  EXPECT_DOUBLE_EQ(gWallWidthSetting, 365);

  window->GroupButtonClick("Toolbutton76");
  window->ToolButtonClick("ToolButton135");
  while (Box("ComboBox18").count() < 60) Box("ComboBox18").addItem("x");
  while (Box("ComboBox33").count() < 60) Box("ComboBox33").addItem("x");
  Choose("ComboBox18", 31);
  EXPECT_EQ(gWallStyle, 71);
  setarchstil(*window, 71);
  EXPECT_EQ(Box("ComboBox18").currentIndex(), 31);
  setarchstil(*window, 95);
  EXPECT_TRUE(Shown("ComboBox33"));
  EXPECT_FALSE(Shown("ComboBox18"));
  EXPECT_EQ(Box("ComboBox33").currentIndex(), 9);

  gWallReferenceSide = 0;
  for (int k = 0; k < 3; ++k) Mauerseitewechsell1Click(*window);
  EXPECT_EQ(gWallReferenceSide, 0);
  Mauerseitewechsell1Click(*window);
  EXPECT_EQ(gWallReferenceSide, 1);
  EXPECT_TRUE(qobject_cast<QAbstractButton*>(&window->CheckedControl("RadioButton16"))->isChecked());
  Click("RadioButton18");
  EXPECT_EQ(gWallReferenceSide, 2);
  // The background can be chosen only for hatched walls.
  Click("RadioButton5");
  EXPECT_FALSE(window->CheckedControl("CheckBox23").isEnabled());
  Click("RadioButton6");
  Click("CheckBox23");
  EXPECT_EQ(gWallBackground, 1);
  Click("CheckBox23");
  gUnitFactor = 1.0;
}

// The style-set switches of the architecture bar and of the note leader show
// the box of their set with the style in force, or with no choice when that
// style is not in their set; the switch alone changes no style.
TEST_F(OptionPanelsTest, StyleSetSwitchesShowTheStyleInForce) {
  window->GroupButtonClick("Toolbutton76");
  window->ToolButtonClick("ToolButton135");
  struct Bar {
    const char *own, *orlek, *ownSwitch, *orlekSwitch;
    const int16_t& style;
  } bars[] = {{"ComboBox18", "ComboBox33", "SpeedButton72", "SpeedButton73", gWallStyle},
              {"ComboBox30", "ComboBox32", "SpeedButton70", "SpeedButton71", gNoteStyle}};
  for (const Bar& bar : bars) {
    while (Box(bar.own).count() < 60) Box(bar.own).addItem("x");
    while (Box(bar.orlek).count() < 60) Box(bar.orlek).addItem("x");
    Click(bar.ownSwitch);
    Choose(bar.own, 1);
    ASSERT_EQ(bar.style, 2) << bar.own;
    struct Step {
      bool orlekSet;
      int item;
      int choose;  // -1: only the switch
      int16_t style;
    } steps[] = {
        {true, -1, -1, 2},   // the Orlek set has no style 2
        {false, 1, -1, 2},   // back: style 2 is item 1
        {true, -1, 5, 91},
        {false, -1, 2, 3},   // style 91 is no own style
        {true, 1, -1, 3},    // style 3 is in both sets
    };
    for (const Step& step : steps) {
      Click(step.orlekSet ? bar.orlekSwitch : bar.ownSwitch);
      const char* shown = step.orlekSet ? bar.orlek : bar.own;
      EXPECT_TRUE(Shown(shown)) << shown;
      EXPECT_FALSE(Shown(step.orlekSet ? bar.own : bar.orlek)) << shown;
      EXPECT_EQ(Box(shown).currentIndex(), step.item) << shown;
      if (step.choose >= 0) Choose(shown, step.choose);
      EXPECT_EQ(bar.style, step.style) << shown;
    }
  }
}

// "Wände berechnen" shows the drawing as the calculation left it: the whole
// drawing area is painted again, also what changed since the last picture.
TEST_F(OptionPanelsTest, WallCalculationRepaintsTheDrawing) {
  window->Figurzeichnen();
  const QImage& image = window->OffscreenBitmap();
  const int px = 150, py = 60;
  ASSERT_TRUE(image.rect().contains(px, py));
  BeginUndoStep();
  AddLine(255, 50, py, 250, py);  // red, added without a redraw
  StampNewObject(gObjectCount);
  const auto red = [&] {
    const QColor c = image.pixelColor(px, py);
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
  };
  EXPECT_FALSE(red());
  window->CheckedAction("Wndeberechnen1").trigger();
  EXPECT_TRUE(red());
}

// ---------------------------------------------------------------------------
// Origin rotation, snap switches, image slider

TEST_F(OptionPanelsTest, TurnedCoordinatesSwitchTheRulersOffUntilZero) {
  if (!gRulersShown) window->Lineal1Click(&window->CheckedAction("Lineal1"));
  ASSERT_EQ(gRulersShown, 1);
  Click("SpeedButton9");  // 30
  EXPECT_FLOAT_EQ(gCoordinateRotation, 30.0f);
  EXPECT_EQ(gRulersShown, 0);
  EXPECT_FALSE(window->CheckedAction("Lineal1").isEnabled());
  Click("SpeedButton13");  // 0
  EXPECT_TRUE(window->CheckedAction("Lineal1").isEnabled());
  // A value the program writes itself is not taken.
  gOriginRotationGuard = 1;
  Field("FSpinEdit4").setText("45");
  EXPECT_FLOAT_EQ(gCoordinateRotation, 0.0f);
  gOriginRotationGuard = 0;
}

TEST_F(OptionPanelsTest, SnapSwitchAndAngleGridFromTheMenu) {
  gSnapEnabled = 1;
  gSnapScopeActiveSubLayer = gSnapScopeActiveLayer = gSnapScopeAllLayers = 1;
  window->RunMenuItem("Fangeneinaus1");
  EXPECT_EQ(gSnapEnabled, 0);
  EXPECT_FALSE(window->CheckedButton("ToolButton24").isEnabled());
  window->RunMenuItem("Fangeneinaus1");
  EXPECT_TRUE(window->CheckedButton("ToolButton195").isEnabled());
  // Without a snap scope the buttons stay disabled in both states.
  gSnapScopeActiveSubLayer = gSnapScopeActiveLayer = gSnapScopeAllLayers = 0;
  for (int k = 0; k < 2; ++k) {
    window->RunMenuItem("Fangeneinaus1");
    EXPECT_FALSE(window->CheckedButton("ToolButton47").isEnabled());
  }
  gSnapScopeActiveSubLayer = gSnapScopeActiveLayer = gSnapScopeAllLayers = 1;
  gSnapEnabled = 1;
  gAngleGridOn = 0;
  window->RunMenuItem("Winkelraster1");
  EXPECT_EQ(gAngleGridOn, 1);
  EXPECT_TRUE(window->CheckedButton("ToolButton185").isChecked());
  window->RunMenuItem("Winkelraster1");
  EXPECT_EQ(gAngleGridOn, 0);
  EXPECT_EQ(ImageMaskHint(4), "Alphatransparenz 20%");
}

// ---------------------------------------------------------------------------
// Maintenance window of the object store

TEST_F(OptionPanelsTest, MaintenanceWindowListsEntriesCountersAndGroupBalance) {
  Tsysdebugger& d = SysDebugger();
  d.FormActivate();
  EXPECT_EQ(d.Objektliste->count(), 0);
  EXPECT_EQ(d.Label3->text(), "0");
  BeginUndoStep();
  ASSERT_TRUE(AddLine(0, 0, 0, 10, 10));
  StampNewObject(gObjectCount);
  ASSERT_TRUE(AddGroupBegin());
  StampNewObject(gObjectCount);
  ASSERT_TRUE(AddLine(0, 0, 0, 20, 20));
  StampNewObject(gObjectCount);
  SelectAllObjects();
  d.FormActivate();
  ASSERT_EQ(d.Objektliste->count(), 3);
  const std::string first = d.Objektliste->item(0)->text().toStdString();
  EXPECT_EQ(first.rfind("1    1    1    0     *", 0), 0u) << first;
  EXPECT_NE(first.find(" ST 1 E: "), std::string::npos) << first;
  EXPECT_EQ(d.Label1->text(), QString::number(gCurrentUndoStep));
  EXPECT_EQ(d.Label2->text(), QString::number(gRedoTop));
  EXPECT_EQ(d.Label3->text(), "1");  // the group is not closed
  d.Check("CheckBox11")->setChecked(true);  // "Nur Gruppen"
  ASSERT_EQ(d.Objektliste->count(), 1);
  EXPECT_EQ(d.Objektliste->item(0)->text().left(6), "2    8");
  d.Check("CheckBox11")->setChecked(false);
}

TEST_F(OptionPanelsTest, MaintenanceSwitchesReachTheirReaders) {
  Tsysdebugger& d = SysDebugger();
  gProtectedNoDrawing = true;
  window->RunMenuItem("Debugger1");
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.Check("CheckBox13")->isChecked());
  d.Check("CheckBox2")->setChecked(true);
  d.Check("CheckBox13")->setChecked(true);
  d.Check("CheckBox12")->click();
  EXPECT_TRUE(d.Check("CheckBox10")->isChecked());
  d.Check("CheckBox8")->setChecked(true);  // "Statuskontrolle aktivieren"
  d.close();
  EXPECT_FALSE(window->CheckedControl("Shape3").isHidden());
  EXPECT_TRUE(window->findChild<QTimer*>("Timer4")->isActive());
  d.Check("CheckBox8")->setChecked(false);
  d.FormClose();
  EXPECT_TRUE(window->CheckedControl("Shape1").isHidden());
  EXPECT_FALSE(window->findChild<QTimer*>("Timer4")->isActive());
  EXPECT_EQ(gAbortLoadOnError, 1);
  EXPECT_FALSE(gProtectedNoDrawing);
  EXPECT_EQ(gCadSwapYZ, 1);
  EXPECT_EQ(gCadKeepZ, 1);
  d.Edit1->setText("abc");
  gDrawingScale = 5;
  d.Button1Click();
  EXPECT_DOUBLE_EQ(gDrawingScale, 5);
  ASSERT_FALSE(messages.Messages().empty());
  d.Check("CheckBox2")->setChecked(false);
  gAbortLoadOnError = 0;
  gCadSwapYZ = gCadKeepZ = 0;
}

// The patch scans the text once; a file of odd length is copied whole.
TEST_F(OptionPanelsTest, PatchReplacesTheMinusBeforeASeven) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {{"a-7b", "a 7b"}, {"-7ab", "-7ab"}, {"a-7-7b", "a 7 7b"}, {"a-7b-7c", "a 7b-7c"}, {"x", "x"}, {"", ""}};
  const std::string from = TestProgramFolder() + "ccon.txt";
  const std::string to = TestProgramFolder() + "ccon2.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    QFile f(QString::fromStdString(from));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.in.data(), static_cast<qint64>(c.in.size()));
    f.close();
    ASSERT_TRUE(PatchTextFile(from, to));
    QFile g(QString::fromStdString(to));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll().toStdString(), c.out);
  }
  QFile::remove(QString::fromStdString(from));
  EXPECT_FALSE(PatchTextFile(from, to));
}

// ---------------------------------------------------------------------------
// About box and update check

TEST_F(OptionPanelsTest, AboutBoxShowsVersionAndStoresTheSwitchOnOk) {
  gUpdateCheckOn = false;
  window->Info1Click();
  auto* box = dynamic_cast<Tinfo*>(window->TransientDialog.data());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), "Info");
  EXPECT_EQ(box->version->text(), "Version 7.04");
  EXPECT_EQ(box->Label4->text(), "Build 23.02.2016");
  EXPECT_FALSE(box->subversion->text().isEmpty());
  box->CheckBox1->setChecked(true);
  box->Button1Click();
  EXPECT_TRUE(gUpdateCheckOn);
  EXPECT_EQ(gRedrawPending, 1);
  gRedrawPending = 0;
  gUpdateCheckOn = false;
}

TEST_F(OptionPanelsTest, UpdateCheckAsksOnlyForANewerVersion) {
  gLastUpdateRequest.clear();
  checkupdate();
  EXPECT_TRUE(gLastUpdateRequest.empty());  // switch off: no request
  EXPECT_EQ(UpdateRequestAddress("u.html", 2026, 3, 4, 5, 6, 7, 8), "u.html?timestamp=20260304050607008");
  struct Case {
    const char* page;
    int version;
    bool asks;
  };
  const Case cases[] = {{"<p>A70 7050</p>", 7050, true}, {"A70 7040", 7040, false}, {"A70 7030", 7030, false},
                        {"a70 7050", 0, false},          {"A70 x", 0, false},        {"", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const std::size_t before = messages.Messages().size();
    if (c.asks) messages.Answer(platform::MsgResult::No);
    EXPECT_EQ(UpdatePageLoaded(c.page), c.version);
    EXPECT_EQ(messages.Messages().size(), before + (c.asks ? 1 : 0));
    if (c.asks) {
      EXPECT_NE(messages.Messages().back().text.find("Version 7.05 zum Download"), std::string::npos);
    }
  }
}

}  // namespace
