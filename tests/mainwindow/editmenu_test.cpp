// The sheet items, the frame cut-out with its switch, the duplicate search
// and the group choice as a user reaches them: through the menu items and
// their keys, the dialogs answered as they show.
#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>

#include "commands/sheets.h"
#include "files/newdrawing.h"
#include "files/symbolfile.h"
#include "kernel/dimensions_store.h"
#include "kernel/geometry.h"
#include "kernel/queries.h"
#include "kernel/selection.h"
#include "kernel/selectionstate.h"
#include "kernel/undo.h"
#include "kernel/viewcoords.h"
#include "mainwindow/dialogs.h"
#include "mainwindow_fixture.h"
#include "settings/smalldialogs.h"
#include "settings/spinfield.h"
#include "state/settings.h"
#include "state/attributes.h"
#include "state/commands.h"
#include "state/drawingmodes.h"
#include "state/sheets.h"
#include "tools/areatool.h"

namespace {

class EditMenuTest : public MainWindowTest {
 protected:
  void TearDown() override {
    gMovePartlyMarked = 0;
    gPartialMarking = 0;
    MainWindowTest::TearDown();
  }

  static int32_t Line(double x1, double y1, double x2, double y2) {
    BeginUndoStep();
    EXPECT_TRUE(AddLine(gCurrentColour, x1, y1, x2, y2));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  static int32_t Existing() {
    int32_t n = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i) n += ObjectExists(i) ? 1 : 0;
    return n;
  }
  // The picture a button shows holds red (the select button's red arrow).
  static bool ShowsRed(const QAbstractButton& b) {
    const QImage picture = b.icon().pixmap(20, 20).toImage();
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        if (c.alpha() > 128 && c.red() > 180 && c.green() < 100 && c.blue() < 100) return true;
      }
    return false;
  }
  // Runs `answer` on the modal dialog as soon as it shows.
  static void WhenShown(std::function<void(QWidget&)> answer) {
    QTimer::singleShot(0, [answer] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      answer(*dialog);
    });
  }
};

TEST_F(EditMenuTest, NewAndEditSheetOpenTheSheetOptionsAndFollowTheSheetCount) {
  TFenster& w = Start();
  EXPECT_EQ(w.Action("NeuesBlatt1")->text().toStdString(), "&Neues Blatt...");
  EXPECT_EQ(w.Action("AktuellesBlattbearbeiten1")->text().toStdString(), "Aktuelles Blatt &bearbeiten");
  EXPECT_TRUE(w.Action("NeuesBlatt1")->isEnabled());
  EXPECT_FALSE(w.Action("AktuellesBlattbearbeiten1")->isEnabled());

  std::string title, proposed;
  WhenShown([&](QWidget& d) {
    title = d.windowTitle().toStdString();
    proposed = d.findChild<QLineEdit*>("Edit4")->text().toStdString();
    d.findChild<QPushButton*>("Button1")->click();
  });
  w.Action("NeuesBlatt1")->trigger();
  EXPECT_EQ(title, "Blattoptionen");
  EXPECT_EQ(proposed, "Blatt 2");
  EXPECT_EQ(gSheetCount, 2);
  EXPECT_EQ(gCurrentSheet, 2);
  EXPECT_TRUE(w.Action("AktuellesBlattbearbeiten1")->isEnabled());

  WhenShown([](QWidget& d) {
    d.findChild<QLineEdit*>("Edit4")->setText("Ansichten");
    d.findChild<QPushButton*>("Button1")->click();
  });
  w.Action("AktuellesBlattbearbeiten1")->trigger();
  EXPECT_EQ(gSheetNames[2], "Ansichten");
  EXPECT_EQ(gSheetCount, 2);
  ResetSheets();
}

// F9 walks through the objects under the pointer of the last press: three
// lines crossing there come in turn, each selected alone, and round again;
// under a single object F9 changes nothing.
TEST_F(EditMenuTest, F9WalksThroughTheObjectsUnderThePointer) {
  TFenster& w = Start();
  ASSERT_EQ(gDrawingMode, kModeSelect);
  const int32_t a = Line(100, 200, 300, 200);
  const int32_t b = Line(200, 100, 200, 300);
  const int32_t c = Line(100, 100, 300, 300);
  Line(450, 400, 550, 400);
  const auto pressAt = [&w](int x, int y) {
    QTest::mouseClick(w.Zeichenflaeche(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    ASSERT_TRUE(QTest::qWaitFor([&w] { return !w.DoubleClickPending(); }, 2000));
  };
  pressAt(200, 200);
  std::vector<int32_t> seen;
  for (int k = 0; k < 4; ++k) {
    QTest::keyClick(w.dummy, Qt::Key_F9);
    seen.push_back(gCurrentObject);
    for (int32_t i : {a, b, c}) EXPECT_EQ(gSelected[i], i == gCurrentObject ? 1 : 0) << k;
  }
  EXPECT_EQ(std::set<int32_t>(seen.begin(), seen.begin() + 3), (std::set<int32_t>{a, b, c}));
  EXPECT_EQ(seen[3], seen[0]);

  pressAt(500, 400);
  const int32_t current = gCurrentObject;
  QTest::keyClick(w.dummy, Qt::Key_F9);
  EXPECT_EQ(gCurrentObject, current);
}

// Ctrl+F4 shows the dragged frame, Ctrl+F5 cuts along it: the line is split
// at the frame's border in one undo step and the switch goes off again.
TEST_F(EditMenuTest, FrameCutOutSplitsAlongTheDraggedFrameAndEndsTheSwitch) {
  TFenster& w = Start();
  const int32_t line = Line(0, 10, 100, 10);
  QAction* frame = w.Action("Rahmenheraustrennen1");
  EXPECT_FALSE(frame->isEnabled());
  w.Action("Ausschneiden2")->trigger();  // no frame: nothing happens
  EXPECT_EQ(Existing(), 1);

  SetSelected(line, 1);
  gSelectionPresent = 1;
  QAction* toggle = w.Action("VerschiebenteilmarkierterObjekte1");
  EXPECT_EQ(toggle->shortcut().toString(QKeySequence::PortableText).toStdString(), "Ctrl+F4");
  toggle->trigger();
  EXPECT_EQ(gMovePartlyMarked, 1);
  EXPECT_EQ(gPartialMarking, 1);
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_EQ(w.Button("Toolbutton9")->property("glyph").toString(), "pfeilrot");
  EXPECT_TRUE(ShowsRed(*w.Button("Toolbutton9")));
  ASSERT_TRUE(frame->isEnabled());
  // The frame as the selection tool leaves it after a drag (world units),
  // across the middle of the line.
  const TLineRecord& r = gLinePool[gRecordIndex[line]];
  const double length = r.X2 - r.X1;
  gMarkRectX1 = r.X1 + 0.2 * length, gMarkRectX2 = r.X1 + 0.6 * length;
  gMarkRectY1 = r.Y1 - 10, gMarkRectY2 = r.Y1 + 10;

  const int8_t step = gCurrentUndoStep;
  QAction* cut = w.Action("Ausschneiden2");
  EXPECT_EQ(cut->shortcut().toString(QKeySequence::PortableText).toStdString(), "Ctrl+F5");
  EXPECT_EQ(w.Action("Kopieren2")->shortcut().toString(QKeySequence::PortableText).toStdString(), "Ctrl+F6");
  // In context-help mode the key shows the switch's page and cuts nothing.
  w.CheckedButton("ToolButton50").click();
  ASSERT_TRUE(IsContextHelpMode());
  cut->trigger();
  EXPECT_EQ(gLastHelpTopic, 30300);
  EXPECT_FALSE(IsContextHelpMode());
  EXPECT_EQ(Existing(), 1);
  cut->trigger();
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  EXPECT_FALSE(ObjectExists(line));
  EXPECT_EQ(Existing(), 3);  // left of, inside and right of the frame
  EXPECT_EQ(gMovePartlyMarked, 0);
  EXPECT_EQ(gPartialMarking, 0);
  EXPECT_FALSE(toggle->isChecked());
  EXPECT_EQ(w.Button("Toolbutton9")->property("glyph").toString(), "pfeilblau");
  EXPECT_FALSE(ShowsRed(*w.Button("Toolbutton9")));
  UndoStep();
  EXPECT_TRUE(ObjectExists(line));
  EXPECT_EQ(Existing(), 1);

  // The area popup offers the same two commands.
  std::vector<std::string> popup;
  for (QAction* a : w.bereichpopup->actions()) popup.push_back(a->objectName().toStdString());
  EXPECT_EQ(popup, (std::vector<std::string>{"Ausschneiden3", "Kopieren3"}));
}

// A right click while the dragged frame can be cut out opens the frame's own
// menu and nothing else: the ordinary context menu would cover it, and it
// came back by itself after a choice in the frame's menu.
TEST_F(EditMenuTest, ARightClickInTheFrameOpensOnlyTheFramesMenu) {
  TFenster& w = Start();
  const int32_t line = Line(0, 10, 100, 10);
  SetSelected(line, 1);
  gSelectionPresent = 1;
  w.Action("VerschiebenteilmarkierterObjekte1")->trigger();
  ASSERT_TRUE(w.Action("Rahmenheraustrennen1")->isEnabled());
  const TLineRecord& r = gLinePool[gRecordIndex[line]];
  gMarkRectX1 = r.X1 + 0.2 * (r.X2 - r.X1), gMarkRectX2 = r.X1 + 0.6 * (r.X2 - r.X1);
  gMarkRectY1 = r.Y1 - 10, gMarkRectY2 = r.Y1 + 10;

  QTest::mousePress(w.Zeichenflaeche(), Qt::RightButton, Qt::NoModifier, QPoint(40, 10));
  ASSERT_TRUE(QTest::qWaitFor([&w] { return w.bereichpopup->isVisible(); }, 2000));
  // The button comes up over the open menu, which stays open.
  QTest::mouseRelease(w.bereichpopup, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
  ASSERT_TRUE(w.bereichpopup->isVisible());
  // Longer than the selection tool waits for a second press.
  QTest::qWait(600);
  EXPECT_FALSE(w.Kontextmenu->isVisible());
  EXPECT_FALSE(w.Kontextmenu2->isVisible());
  auto* copy = w.bereichpopup->findChild<QAction*>("Kopieren3");
  ASSERT_NE(copy, nullptr);
  QTest::mouseClick(w.bereichpopup, Qt::LeftButton, Qt::NoModifier, w.bereichpopup->actionGeometry(copy).center());
  QTest::qWait(600);
  EXPECT_FALSE(w.bereichpopup->isVisible());
  EXPECT_FALSE(w.Kontextmenu->isVisible());
  EXPECT_FALSE(w.Kontextmenu2->isVisible());
  EXPECT_TRUE(ObjectExists(line));
  EXPECT_EQ(Existing(), 2);  // the line and the copy of its part inside the frame
  EXPECT_EQ(gMovePartlyMarked, 0);
}

// A symbol dragged in while "Verschieben teilmarkierter Objekte" is on is
// placed whole where the press puts it, framed where it lies, and one undo
// takes it away: the marking rectangle of an earlier drag plays no part.
TEST_F(EditMenuTest, ASymbolDraggedInWhilePartlyMarkedIsPlacedWholeAndFramed) {
  TFenster& w = Start();
  QTemporaryDir dir;
  SetSelected(Line(100, 100, 140, 100), 1);
  SetSelected(Line(100, 100, 100, 120), 1);
  gSelectionPresent = 1;
  gSymbolSaveFileName = dir.filePath("Winkel.KRS").toStdString();
  ASSERT_TRUE(SaveSymbolFile());
  SelectionChanged();
  const int32_t before = Existing();
  w.Action("VerschiebenteilmarkierterObjekte1")->trigger();
  ASSERT_EQ(gMovePartlyMarked, 1);
  gMarkRectX1 = gMarkRectY1 = 0;  // a frame left from an earlier drag
  gMarkRectX2 = gMarkRectY2 = 1;
  gSymbolInsertPoint = 1;  // the centre follows the pointer
  gDragSymbolFile = gSymbolSaveFileName;
  QWidget* area = w.Zeichenflaeche();
  w.ZeichenflaecheMouseMove(area, ssLeft, 300, 200);
  ASSERT_EQ(gDrawingMode, kModeMoveSelection);
  w.ZeichenflaecheMouseMove(area, 0, 350, 260);
  w.ZeichenflaecheMouseDown(area, mbLeft, ssLeft, 350, 260);
  w.ZeichenflaecheMouseUp(area, mbLeft, 0, 350, 260);
  ASSERT_GT(Existing(), before);
  // Its centre lies on the press point (as the snap put it).
  ComputeSelectionExtents();
  EXPECT_NEAR(WorldToPixelX((gSelectionMinX + gSelectionMaxX) / 2), gPoint2X, 0.5);
  EXPECT_NEAR(WorldToPixelY((gSelectionMinY + gSelectionMaxY) / 2), gPoint2Y, 0.5);
  EXPECT_NEAR(gPoint2X, 350, 30);
  EXPECT_NEAR(gSelectionMaxX - gSelectionMinX, 40 * gZoom, 0.01);  // whole, not stretched
  EXPECT_DOUBLE_EQ(gMarkRectX1, gSelectionMinX);
  EXPECT_DOUBLE_EQ(gMarkRectY2, gSelectionMaxY);
  UndoStep();
  EXPECT_EQ(Existing(), before);
  gSymbolSaveFileName.clear();
}

TEST_F(EditMenuTest, DuplicateLinesAreFoundAfterTheScopeDialogAndDeletedOnYes) {
  TFenster& w = Start();
  Line(0, 0, 50, 0);
  Line(50, 0, 0, 0);  // the same line the other way round
  Line(0, 20, 50, 20);
  // Cancel: no search.
  WhenShown([](QWidget& d) { d.findChild<QPushButton*>("Button2")->click(); });
  w.Action("DoppeltenLinien1")->trigger();
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(Existing(), 3);

  std::string caption;
  WhenShown([&](QWidget& d) {
    caption = d.windowTitle().toStdString();
    d.findChild<QPushButton*>("Button1")->click();
  });
  messages.Answer(platform::MsgResult::Yes);
  w.Action("DoppeltenLinien1")->trigger();
  EXPECT_EQ(caption, "Doppelte Linien löschen");
  EXPECT_TRUE(messages.Saw("Es wurde eine doppelte Linie gefunden. Soll diese Linie gelöscht werden?"));
  EXPECT_EQ(Existing(), 2);
}

TEST_F(EditMenuTest, GroupChoiceWandSelectsTheWallGroups) {
  TFenster& w = Start();
  auto group = [](const char* name, double y) {
    const int32_t a = Line(0, y, 10, y), b = Line(10, y, 10, y + 5);
    DeselectAll();
    SetSelected(a, 1);
    SetSelected(b, 1);
    gSelectionPresent = 1;
    gNewGroupName = name;
    CopySelectionForUndo();
    ComputeSelectionExtents();
    GroupSelection();
    DeselectAll();
  };
  group("Mauerlinien", 0);
  group("Tisch", 50);
  // The choice dialog lists the wall groups as "Wand".
  WhenShown([](QWidget& d) {
    auto* list = d.findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    const auto rows = list->findItems("Wand", Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    list->setCurrentItem(rows[0]);
    rows[0]->setSelected(true);
    d.findChild<QPushButton*>("BitBtn1")->click();
  });
  w.Action("Gruppe1")->trigger();
  std::vector<std::string> selected, all;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i) || gObjectKind[i] != kKindGroupBegin) continue;
    all.push_back(GetGroupName(i) + (gSelected[i] == 1 ? "*" : ""));
    if (gSelected[i] == 1) selected.push_back(GetGroupName(i));
  }
  EXPECT_EQ(selected, std::vector<std::string>{"Mauerlinien"}) << ::testing::PrintToString(all);
}

TEST_F(EditMenuTest, DrawingOptionsOkShowsThePanelLengthsInTheNewUnit) {
  TFenster& w = Start();
  const uint8_t unit = gUnitIndex;
  const double factor = gUnitFactor, scale = gDrawingScale, fillet = gFilletRadius;
  const std::string unitName = gUnitName;
  gFilletRadius = 5.0;
  auto* radius = qobject_cast<TFSpinEdit*>(w.Control("FSpinEdit9"));
  ASSERT_NE(radius, nullptr);
  radius->setText("999");
  WhenShown([](QWidget& d) {
    d.findChild<QRadioButton*>("RadioGroup1Item1")->click();  // cm
    d.findChild<QPushButton*>("Button1")->click();
  });
  w.Action("Projektoptionen1")->trigger();
  ASSERT_EQ(gUnitName, "cm");
  EXPECT_FLOAT_EQ(radius->Value(), static_cast<float>(5.0 * gUnitFactor * gDrawingScale));
  EXPECT_EQ(qobject_cast<QLabel*>(w.Control("FSpinEdit9Einheit"))->text().toStdString(), "cm");
  gUnitIndex = unit;
  gUnitFactor = factor;
  gUnitName = unitName;
  gDrawingScale = scale;
  gFilletRadius = fillet;
  gDrawingChanged = 0;
}

// The reference-size box of the level marks ("Bezugsgröße") names the
// drawing's unit when its tool is armed, and keeps its length when the
// drawing options change the unit.
TEST_F(EditMenuTest, TheReferenceSizeBoxKeepsItsLengthInTheNewUnit) {
  TFenster& w = Start();
  const uint8_t unit = gUnitIndex;
  const double factor = gUnitFactor, scale = gDrawingScale;
  const std::string unitName = gUnitName;
  gDrawingMode = kModeLevelFinished;
  w.startparameter();
  ASSERT_FALSE(w.Control("CheckBox20")->isHidden());
  EXPECT_FALSE(w.Control("FSpinEdit20")->isHidden());
  auto* label = qobject_cast<QLabel*>(w.Control("Label68"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().toStdString(), gUnitName);
  auto* reference = qobject_cast<TFSpinEdit*>(w.Control("FSpinEdit20"));
  ASSERT_NE(reference, nullptr);
  reference->SetValue(1.5f);
  const double millimetres = 1.5 / gUnitFactor;
  WhenShown([](QWidget& d) {
    d.findChild<QRadioButton*>("RadioGroup1Item1")->click();  // cm
    d.findChild<QPushButton*>("Button1")->click();
  });
  w.Action("Projektoptionen1")->trigger();
  ASSERT_EQ(gUnitName, "cm");
  EXPECT_FLOAT_EQ(reference->Value(), static_cast<float>(millimetres * gUnitFactor));
  EXPECT_EQ(label->text().toStdString(), "cm");

  // While another tool is armed the box is hidden and left as it is.
  gDrawingMode = kModeLine;
  w.startparameter();
  ASSERT_TRUE(w.Control("CheckBox20")->isHidden());
  reference->SetValue(2.0f);
  gUnitFactor = 1.0;  // the unit the dialog leaves is compared against the hidden box
  WhenShown([](QWidget& d) {
    d.findChild<QRadioButton*>("RadioGroup1Item1")->click();
    d.findChild<QPushButton*>("Button1")->click();
  });
  w.Action("Projektoptionen1")->trigger();
  EXPECT_FLOAT_EQ(reference->Value(), 2.0f);
  gUnitIndex = unit;
  gUnitFactor = factor;
  gUnitName = unitName;
  gDrawingScale = scale;
  gDrawingChanged = 0;
  gDrawingMode = kModeNone;
}

// The dimension settings show the measuring bar's reference while it shows,
// and OK with nothing selected gives it back to the bar and to new level marks.
TEST_F(EditMenuTest, DimensionSettingsTakeAndGiveTheReferenceOfTheMeasuringBar) {
  TFenster& w = Start();
  const double kept = CurrentDimensionSettings.LevelReference;
  gDrawingMode = kModeLevelFinished;
  w.startparameter();
  auto* reference = qobject_cast<TFSpinEdit*>(w.Control("FSpinEdit20"));
  ASSERT_NE(reference, nullptr);
  reference->setText("4");
  std::string shown;
  WhenShown([&shown](QWidget& d) {
    auto* field = d.findChild<QLineEdit*>("FSpinEdit3");
    shown = field->text().toStdString();
    field->setText("7");
    d.findChild<QPushButton*>("Button1")->click();
  });
  w.Action("Vermaung2")->trigger();
  EXPECT_EQ(shown, "4");
  EXPECT_EQ(reference->text().toStdString(), "7");
  EXPECT_DOUBLE_EQ(CurrentDimensionSettings.LevelReference, 7 / gUnitFactor);
  CurrentDimensionSettings.LevelReference = kept;
  gDrawingMode = kModeNone;
}

// "Drehen:" of the texture panel takes quarter turns, halves to the even one.
TEST_F(EditMenuTest, TextureTurnFieldTakesQuarterTurns) {
  TFenster& w = Start();
  auto* turn = qobject_cast<QSpinBox*>(w.Control("FSpinEdit18"));
  ASSERT_NE(turn, nullptr);
  const std::pair<int, int> cases[] = {{100, 90}, {135, 180}, {-200, -180}, {45, 0}};
  for (auto [typed, taken] : cases) {
    turn->setValue(typed);
    EXPECT_EQ(gTextureRotation, taken) << typed;
    emit turn->editingFinished();
    EXPECT_EQ(turn->value(), taken) << typed;
  }
  gTextureRotation = 0;
}

}  // namespace

// Moving the current layer as a whole ends the partly-marked switch: its
// check mark and the red arrow go with it, from the menu and the layer bar.
TEST_F(EditMenuTest, MovingTheLayerEndsThePartlyMarkedSwitchItShows) {
  TFenster& w = Start();
  Line(0, 10, 100, 10);
  QAction* toggle = w.Action("VerschiebenteilmarkierterObjekte1");
  for (const char* command : {"menu", "SpeedButton47"}) {
    toggle->trigger();
    ASSERT_TRUE(toggle->isChecked()) << command;
    if (std::string(command) == "menu")
      w.Action("AktuellenPlanteilverschieben1")->trigger();
    else
      w.Button(command)->click();
    EXPECT_EQ(gMovePartlyMarked, 0) << command;
    EXPECT_EQ(gPartialMarking, 0) << command;
    EXPECT_FALSE(toggle->isChecked()) << command;
    EXPECT_FALSE(ShowsRed(*w.Button("Toolbutton9"))) << command;
    w.EscapeKey();
  }
}
