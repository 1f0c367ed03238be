// The option bars' controls as the user meets them: the corner count and
// "Erzeugen als" of the line bar, the running total of "Maße addieren", the
// right button on tool buttons, the coordinate entry panel after the origin
// buttons, and the outline controls of the area bar. Buttons, fields and
// radio buttons get real mouse and key events.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "annotation/dimstyledialog.h"
#include "editing/pentable.h"
#include "kernel/dimensions_store.h"
#include "kernel/editing_records.h"
#include "settings/dialogkit.h"
#include "annotation/measuretool.h"
#include "kernel/objectstore.h"
#include "kernel/queries.h"
#include "kernel/texts_store.h"
#include "settings/spinfield.h"
#include "state/drawingmodes.h"
#include "tests/annotation/measure_fixture.h"

namespace {

class ToolBarOptionsTest : public MeasureTest {
 protected:
  void SetUp() override {
    MeasureTest::SetUp();
    // Room for every option bar, so that no tool button moves into a bar's
    // overflow menu.
    window->resize(1600, 1000);
    ShowScreen();
  }
  void Press(const char* name) {
    QWidget* b = window->Control(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isVisible()) << name;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  bool Visible(const char* name) { return window->Control(name)->isVisible(); }
  // Types a whole new value into a numeric option field and leaves it.
  void Type(const char* name, const char* text) {
    auto* field = qobject_cast<QLineEdit*>(window->Control(name));
    ASSERT_NE(field, nullptr) << name;
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    window->setdummyfocus();
  }
};

}  // namespace

// "Vieleck mit n Ecken " draws as many corners as the line bar's field says,
// and the rectangle, the polyline and the regular polygon are made as
// "Erzeugen als" says.
TEST_F(ToolBarOptionsTest, CornerCountAndCreateAsOfTheLineBar) {
  Press("Toolbutton161");
  Press("ToolButton48");
  EXPECT_TRUE(Visible("Eckenpanel1"));
  EXPECT_TRUE(Visible("RadioGroup2"));
  Type("FSpinEdit16", "5");
  Press("RadioGroup2Item1");  // "Polygonzug"
  Click(100, 100);
  Click(160, 70);
  ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindPolygon});
  uint16_t n = 0;
  PolygonToPointBuffer(gObjectCount, n);
  EXPECT_EQ(n, 6) << "five corners and the first again";

  struct Case {
    const char* button;
    const char* createAs;
    bool corners;
    std::vector<TObjectKind> kinds;
  } cases[] = {
      {"ToolButton48", "RadioGroup2Item0", true,
       {kKindGroupBegin, kKindLine, kKindLine, kKindLine, kKindLine, kKindLine, kKindGroupEnd}},
      {"ToolButton125", "RadioGroup2Item2", false, {kKindLine, kKindLine, kKindLine, kKindLine}},
      {"ToolButton125", "RadioGroup2Item1", false, {kKindPolygon}},
      {"ToolButton122", "RadioGroup2Item1", false, {kKindPolygon}},
  };
  for (const Case& c : cases) {
    ClearDrawing();
    Press(c.button);
    EXPECT_EQ(Visible("Eckenpanel1"), c.corners) << c.button;
    Press(c.createAs);
    Click(100, 100);
    Click(160, 70);
    if (std::string(c.button) == "ToolButton122") {
      Click(200, 150);
      RightPress(200, 150);
    }
    EXPECT_EQ(ExistingKinds(), c.kinds) << c.button << " " << c.createAs;
  }

  // The other line buttons hide both.
  for (const char* other : {"ToolButton119", "ToolButton20", "ToolButton123", "ToolButton28"}) {
    Press("ToolButton48");
    Press(other);
    EXPECT_FALSE(Visible("Eckenpanel1")) << other;
    EXPECT_FALSE(Visible("RadioGroup2")) << other;
  }
}

// "Maße addieren" shows "Gesamtmaß:" with the running total of the picked
// dimensions; the other dimension buttons hide it.
TEST_F(ToolBarOptionsTest, AddingUpDimensionsShowsTheTotal) {
  StackedDimensions(2);
  Press("Toolbutton167");
  EXPECT_FALSE(Visible("Masanzeige"));
  Press("ToolButton198");
  ASSERT_TRUE(Visible("maslabel"));
  EXPECT_EQ(qobject_cast<QLabel*>(window->Control("maslabel"))->text().toStdString(), "Gesamtmaß:");
  auto* sum = qobject_cast<QLineEdit*>(window->Control("Masanzeige"));
  ASSERT_NE(sum, nullptr);
  EXPECT_TRUE(sum->isVisible());
  Move(500, 700);
  Click(200, 100);
  EXPECT_EQ(sum->text().toStdString(), "20");
  Click(200, 300);
  EXPECT_EQ(sum->text().toStdString(), "50");
  Press("ToolButton92");
  EXPECT_FALSE(Visible("maslabel"));
  EXPECT_FALSE(Visible("Masanzeige"));
}

// "Flächen messen" shows "Umfang angeben", "Mit Putzabzug " and "Putzstärke"
// with its unit; ticked and typed there they shape the area label and are
// kept for the settings file. The other dimension buttons hide them.
TEST_F(ToolBarOptionsTest, AreaMeasuringSwitchesShowForTheAreaToolAndShapeTheLabel) {
  gUnitName = "mm";
  CurrentDimensionSettings.Decimals = 2;
  const char* const controls[] = {"CheckBox17", "CheckBox26", "FSpinEdit21", "Label72"};
  Press("Toolbutton167");
  Press("ToolButton156");
  for (const char* name : controls) ASSERT_TRUE(Visible(name)) << name;
  Press("CheckBox17");
  Press("CheckBox26");
  Type("FSpinEdit21", "0,2");  // centimetres: 2 mm of plaster
  // A 40 x 30 mm rectangle, closed by the right button, placed at (600, 100).
  Click(100, 100);
  Click(500, 100);
  Click(500, 400);
  Click(100, 400);
  RightPress(100, 400);
  Click(600, 100);
  ASSERT_EQ(GetObjectKind(gObjectCount), kKindFlowText);
  double x = 0, y = 0;
  uint8_t count = 0;
  GetFlowTextLines(gObjectCount, x, y, count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(gFlowTextLines[1], "F: 1200 mm²");
  EXPECT_EQ(gFlowTextLines[2], "U: 140 mm");
  EXPECT_EQ(gFlowTextLines[3], "WFl: 936 mm²") << "1200 - 140 * 2 + 4 * 2 * 2";
  EXPECT_TRUE(gPerimeterOn);
  EXPECT_TRUE(gPlasterDeductionOn);
  EXPECT_FLOAT_EQ(static_cast<float>(gPlasterThickness), 0.2f);

  Press("ToolButton92");
  for (const char* name : controls) EXPECT_FALSE(Visible(name)) << name;
  gPerimeterOn = gPlasterDeductionOn = false;
  gPlasterThickness = 2;
}

// The right button on the grid, snap, selection and dimension buttons opens
// the settings of their menu items; on the multiple-line buttons the
// multiple-line settings. The left button's work is not done.
TEST_F(ToolBarOptionsTest, RightButtonOnToolButtonsOpensTheirSettings) {
  struct Case {
    const char* button;
    const char* group;  // the group button that shows it, or nullptr
  } cases[] = {{"ToolButton11", nullptr},  {"ToolButton185", nullptr},
               {"ToolButton24", nullptr},  {"ToolButton47", nullptr},
               {"Toolbutton158", nullptr}, {"Toolbutton9", "Toolbutton158"},
               {"Toolbutton167", nullptr}, {"ToolButton20", "Toolbutton161"},
               {"ToolButton49", "Toolbutton161"}};
  for (const Case& c : cases) {
    if (c.group) Press(c.group);
    const uint16_t mode = gDrawingMode;
    const uint8_t grid = gSnapToGrid, snap = gSnapEndPoints;
    QString opened;
    QTimer::singleShot(0, [&opened] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      opened = modal->objectName() + "|" + modal->windowTitle();
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      else modal->close();
    });
    QTest::mouseClick(window->Control(c.button), Qt::RightButton);
    QApplication::processEvents();
    EXPECT_FALSE(opened.isEmpty()) << c.button;
    EXPECT_EQ(gDrawingMode, mode) << c.button;
    EXPECT_EQ(gSnapToGrid, grid) << c.button;
    EXPECT_EQ(gSnapEndPoints, snap) << c.button;
    if (QWidget* left = QApplication::activeModalWidget()) left->close();
  }
}

// The origin buttons that arm before they set their mode lay the shown
// coordinate entry panel out for their own mode.
TEST_F(ToolBarOptionsTest, OriginButtonsLayTheCoordinateEntryOutForTheirMode) {
  Press("ToolButton83");
  QWidget* panel = window->Control("Koordinateneingabe");
  ASSERT_FALSE(panel->isHidden());
  auto* first = qobject_cast<QGroupBox*>(window->Control("GroupBox1"));
  ASSERT_NE(first, nullptr);
  struct Case {
    const char* button;
    const char* caption;
  } cases[] = {{"ToolButton106", "Rasternullpunkt"},
               {"ToolButton108", "Nullpunkt"},
               {"ToolButton109", "Referenzpunkt"},
               {"ToolButton105", "Koordinatennullpunkt"}};
  for (const Case& c : cases) {
    Press("Toolbutton158");  // the selection tool lays the panel out for itself
    Press("Toolbutton159");
    Press(c.button);
    EXPECT_EQ(first->title().toStdString(), c.caption) << c.button;
  }
}

// The outline's pen and style controls of the area bar show only with "Rand".
TEST_F(ToolBarOptionsTest, AreaBarShowsOutlineControlsOnlyWithRand) {
  Press("Toolbutton163");
  const char* outline[] = {"ComboBox3", "SpeedButton64", "SpeedButton65"};
  for (const char* name : outline) EXPECT_FALSE(Visible(name)) << name;
  EXPECT_FALSE(Visible("ComboBox20"));
  Press("Randcheckbox");
  for (const char* name : outline) EXPECT_TRUE(Visible(name)) << name;
  EXPECT_TRUE(Visible("ComboBox20"));
  Press("Randcheckbox");
  for (const char* name : outline) EXPECT_FALSE(Visible(name)) << name;
  // The style-set switch of another bar does not show the area's style box.
  Press("Toolbutton161");
  Press("SpeedButton63");
  Press("SpeedButton62");
  Press("Toolbutton163");
  EXPECT_FALSE(Visible("ComboBox20"));
  EXPECT_FALSE(Visible("ComboBox23"));
}

// A profile chosen in "Bemaßungsprofile" of the measuring bar becomes the
// dimension settings; a profile whose file is gone changes nothing.
TEST_F(ToolBarOptionsTest, ChoosingADimensionProfileLoadsIt) {
  {
    TVermassung dialog;
    dialog.SetObjectMode(false, true);
    dialog.PrepareShow();
    dialog.Edit("Edit7")->setText("+0,5");
    ASSERT_TRUE(dialog.speichern(gProgramFolder + "Toleranz.krb"));
  }
  CurrentDimensionSettings.UpperTolerance = "";
  auto* profiles = qobject_cast<QComboBox*>(window->Control("ComboBox21"));
  ASSERT_NE(profiles, nullptr);
  profiles->clear();
  profiles->addItems({"Fehlt", "Toleranz"});
  profiles->setCurrentIndex(0);
  Press("Toolbutton167");
  profiles->setFocus();
  QTest::keyClick(profiles, Qt::Key_Down);
  EXPECT_EQ(CurrentDimensionSettings.UpperTolerance, "+0,5");
  EXPECT_EQ(profiles->currentText().toStdString(), "Toleranz");

  CurrentDimensionSettings.UpperTolerance = "x";
  QTest::keyClick(profiles, Qt::Key_Up);  // "Fehlt" has no file
  EXPECT_EQ(CurrentDimensionSettings.UpperTolerance, "x");
  EXPECT_TRUE(messages.Texts().empty());
  QFile::remove(QString::fromStdString(gProgramFolder + "Toleranz.krb"));
}

// With a hatched polygon among the selected objects the edit panel offers
// "Mit Hintergrund", undecided, and its colour field "X"; ticking the box
// and choosing a colour give the hatched polygon its background.
TEST_F(ToolBarOptionsTest, HatchBackgroundOfTheSelection) {
  auto* fill = qobject_cast<QComboBox*>(window->Control("ComboBox1"));
  fill->setCurrentIndex(1);  // "mit Schraffur"
  Press("Toolbutton163");
  Press("ToolButton63");
  Click(100, 100);
  Click(200, 160);
  ASSERT_EQ(ExistingKinds(), std::vector<TObjectKind>{kKindPolygon});
  const int32_t polygon = gObjectCount;
  SetHatchName(polygon, "Beton");  // as a hatch of the user's catalogue gives it
  Press("Toolbutton158");
  window->CheckedAction("Alles1").trigger();
  auto* box = qobject_cast<QCheckBox*>(window->Control("CheckBox24"));
  auto* colour = qobject_cast<QPushButton*>(window->Control("hfpanel2"));
  ASSERT_TRUE(box && colour);
  ASSERT_TRUE(box->isVisible());
  EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(colour->text().toStdString(), "X");
  EXPECT_EQ(box->toolTip().toStdString(), "Hintergrund bei schraffierten Polygonen ");

  QTest::mouseClick(box, Qt::LeftButton);
  EXPECT_EQ(box->checkState(), Qt::Checked);
  EXPECT_EQ(editing_records::Area(polygon)->Background, 1);
  SetColourChooser([](int32_t& c) {
    c = 0x00FF00;
    return true;
  });
  QTest::mouseClick(colour, Qt::LeftButton);
  SetColourChooser(nullptr);
  EXPECT_EQ(editing_records::Area(polygon)->BackgroundColour, 0x00FF00);
  EXPECT_TRUE(colour->text().isEmpty());

  // Without a selection both are hidden.
  window->CheckedAction("Auswahlaufheben1").trigger();
  EXPECT_FALSE(box->isVisible());
  EXPECT_FALSE(colour->isVisible());
}

// The edit panel's options for a selection ("Zeichenstift ändern",
// "Linienstil ändern", "Gruppen mit Namen") show only while something is
// selected; "Füllen mit doppelter Genauigkeit" only with the fill tool.
TEST_F(ToolBarOptionsTest, EditPanelOptionsFollowTheSelection) {
  Press("Toolbutton158");
  for (const char* name : {"Parameterpanel", "ComboBox12", "CheckBox18", "CheckBox16"})
    EXPECT_FALSE(Visible(name)) << name;
  Press("Toolbutton161");
  Press("ToolButton119");
  Click(100, 100);
  Click(200, 160);
  window->EscapeKey();
  Press("Toolbutton158");
  window->CheckedAction("Alles1").trigger();
  for (const char* name : {"Parameterpanel", "ComboBox12", "ComboBox13", "CheckBox18"})
    EXPECT_TRUE(Visible(name)) << name;
  EXPECT_FALSE(Visible("CheckBox16"));
  window->CheckedAction("Auswahlaufheben1").trigger();
  for (const char* name : {"Parameterpanel", "CheckBox18"}) EXPECT_FALSE(Visible(name)) << name;
}

// The "K" and "O" switches of a bar are a pair of their own: "K" is down
// from the start, pressing the other one releases it and shows the other
// style box, and the bar's radio buttons ("Erzeugen als", "Löschen" and
// "Ändern") neither release a switch nor are released by one.
TEST_F(ToolBarOptionsTest, StyleSetSwitchesAreAPairApartFromTheRadioButtons) {
  struct Bar {
    const char *group, *tool, *own, *orlek, *ownBox, *orlekBox, *radio;
  } bars[] = {
      {"Toolbutton161", "ToolButton48", "SpeedButton62", "SpeedButton63", "ComboBox6", "ComboBox22",
       "RadioGroup2Item2"},
      {"Toolbutton166", "ToolButton131", "SpeedButton68", "SpeedButton69", "ComboBox11", "ComboBox25",
       "RadioButton8"},
  };
  auto down = [this](const char* name) { return qobject_cast<QAbstractButton*>(window->Control(name))->isChecked(); };
  for (const Bar& b : bars) {
    Press(b.group);
    Press(b.tool);
    EXPECT_TRUE(down(b.own)) << b.own;
    EXPECT_FALSE(down(b.orlek)) << b.orlek;
    EXPECT_TRUE(Visible(b.ownBox)) << b.ownBox;
    EXPECT_FALSE(Visible(b.orlekBox)) << b.orlekBox;
    Press(b.radio);
    EXPECT_TRUE(down(b.own)) << b.own << " after " << b.radio;
    Press(b.orlek);
    EXPECT_FALSE(down(b.own)) << b.own;
    EXPECT_TRUE(down(b.orlek)) << b.orlek;
    EXPECT_TRUE(Visible(b.orlekBox)) << b.orlekBox;
    EXPECT_FALSE(Visible(b.ownBox)) << b.ownBox;
    EXPECT_TRUE(down(b.radio)) << b.radio << " after " << b.orlek;
    Press(b.own);
    EXPECT_FALSE(down(b.orlek)) << b.orlek;
  }
}

// The bars show every control they name, wide enough to use: the scale
// display of the status line from the start, "Zoomen über Mausrad" on the
// zoom bar, and in "Koordinatensystem drehen" the origin bar's six tools
// with the angle field and its quick angles beside them.
TEST_F(ToolBarOptionsTest, ScaleDisplayWheelSwitchAndOriginBarShowInFull) {
  EXPECT_TRUE(Visible("Panel1"));
  EXPECT_TRUE(qobject_cast<QLabel*>(window->Control("Panel1"))->text().startsWith("M 1:"));
  Press("Toolbutton23");
  Press("Mauszoom");
  EXPECT_FALSE(window->Mauszoom->isChecked());
  Press("Mauszoom");
  Press("Toolbutton159");
  Press("ToolButton107");
  auto* bar = qobject_cast<QToolBar*>(window->Control("ToolBar11_nullpunkt"));
  ASSERT_NE(bar, nullptr);
  for (QAction* tool : bar->actions()) {
    if (!tool->isVisible()) continue;
    EXPECT_TRUE(bar->widgetForAction(tool)->isVisible()) << tool->toolTip().toStdString();
  }
  QWidget* field = window->Control("FSpinEdit4");
  EXPECT_TRUE(field->isVisible());
  int left = field->x() + field->width();
  for (const char* name : {"SpeedButton8", "SpeedButton5", "SpeedButton6", "SpeedButton7", "SpeedButton13",
                           "SpeedButton9", "SpeedButton10", "SpeedButton11", "SpeedButton12"}) {
    QWidget* quick = window->Control(name);
    EXPECT_TRUE(quick->isVisible()) << name;
    EXPECT_GE(quick->x(), left) << name;
    EXPECT_GE(quick->width(), quick->sizeHint().width()) << name;
    left = quick->x() + quick->width();
  }
}

// A key pressed in a pen box while the right mouse button is held opens the
// pen table, in the freehand bar's box as in every other.
TEST_F(ToolBarOptionsTest, AKeyWithTheRightButtonHeldOpensThePenTable) {
  for (const char* name : {"ComboBox9", "ComboBox3", "ComboBox34"}) {
    QWidget* box = window->Control(name);
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
      if (auto* pens = dynamic_cast<TStifte*>(QApplication::activeModalWidget())) {
        opened = true;
        pens->reject();
      }
    });
    QTest::mousePress(box, Qt::RightButton);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::mouseRelease(box, Qt::RightButton);
    EXPECT_TRUE(opened) << name;
  }
}


// The closed style and marker boxes show the whole picture of their choice:
// an arrow at the end of a line end's picture is what tells it from a plain
// line.
TEST_F(ToolBarOptionsTest, PictureBoxesShowTheirWholePicture) {
  for (const char* name : {"ComboBox6", "ComboBox20", "ComboBox7", "ComboBox11", "ComboBox22",
                           "ComboBox23", "ComboBox24", "ComboBox25", "ComboBox13", "ComboBox18",
                           "ComboBox33", "ComboBox27", "ComboBox28", "ComboBox30", "ComboBox31",
                           "ComboBox32"}) {
    auto* box = qobject_cast<QComboBox*>(window->Control(name));
    ASSERT_NE(box, nullptr) << name;
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.rect = box->rect();
    option.editable = box->isEditable();
    option.subControls = QStyle::SC_All;
    const QRect field =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    EXPECT_GE(field.width(), box->iconSize().width()) << name;
  }
}

// A group opened shows the tool it arms pressed on its bar, the first time
// too; of the buttons that share a mode, the one pressed last, else the first
// of them; a door or a niche shows the variant in force.
TEST_F(ToolBarOptionsTest, AGroupShowsItsArmedToolPressed) {
  struct Case {
    const char* group;
    int32_t& lastTool;
    int32_t mode;
    const char* pressedBefore;  // on the group's bar before it is left ("": none)
    const char* pressed;
  } cases[] = {
      {"Toolbutton163", gLastAreaTool, kModeAreaPolygon, "", "ToolButton62"},
      {"Toolbutton164", gLastGradientTool, kModeGradientLinear, "", "ToolButton86"},
      {"Toolbutton76", gLastArchitectureTool, kModeWall, "", "ToolButton135"},
      {"Toolbutton76", gLastArchitectureTool, kModeDoor, "", "ToolButton157"},
      {"Toolbutton161", gLastDrawingTool, kModeLine, "", "ToolButton119"},
      {"Toolbutton161", gLastDrawingTool, kModeLine, "ToolButton20", "ToolButton20"},
      {"Toolbutton166", gLastModifyTool, kModeTrimLines, "", "ToolButton88"},
      {"Toolbutton166", gLastModifyTool, kModeFillet, "", "ToolButton95"},
      {"Toolbutton167", gLastMeasureTool, kModeMeasureLength, "", "ToolButton92"},
      {"Toolbutton159", gLastOriginTool, kModeSetOrigin, "", "ToolButton105"},
  };
  gDoorHingeLeft = 1;
  for (const Case& c : cases) {
    if (*c.pressedBefore) {
      Press(c.group);
      Press(c.pressedBefore);
    }
    Press("Toolbutton158");
    c.lastTool = c.mode;
    Press(c.group);
    EXPECT_EQ(gDrawingMode, c.mode) << c.group;
    EXPECT_TRUE(window->CheckedButton(c.pressed).isChecked()) << c.pressed;
  }
  // "Mehrfachlinie" shown pressed is what the line tool draws, also after a
  // wall tool switched multiple lines off in between.
  Press("Toolbutton161");
  Press("ToolButton20");
  Press("Toolbutton76");
  Press("ToolButton135");
  ASSERT_EQ(gMultiLine, 0);
  Press("Toolbutton161");
  EXPECT_TRUE(window->CheckedButton("ToolButton20").isChecked());
  EXPECT_EQ(gMultiLine, 1);
}
