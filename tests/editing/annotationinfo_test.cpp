// Texts and dimensions opened for editing as the user opens them, through
// events sent to the drawing area: the property dialog of a placed
// dimension (double click, the context menu's "Information..."), whose "&OK"
// writes into the one dimension as one undo step and leaves the settings for
// new dimensions, and the context menu's "Text editieren" on a flow text.
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTextEdit>

#include "annotation/dimstyledialog.h"
#include "annotation/modal.h"
#include "annotation/richtexteditor.h"
#include "kernel/texts_store.h"
#include "kernel/dimensions_store.h"
#include "kernel/editing_shared.h"
#include "objectinfo_fixture.h"
#include "settings/dialogkit.h"

namespace {

class AnnotationInfoTest : public ObjectInfoTest {
 protected:
  void SetUp() override {
    ObjectInfoTest::SetUp();
    ResetDimensionState();
    // Numbers as the system writes them, under either locale.
    platform::SetDecimalSeparator(0);
    gUnitFactor = 0.001;  // metres
    gUnitName = "m";
  }
  void TearDown() override {
    SetColourChooser(nullptr);
    SetModalRunner(nullptr);
    ResetDimensionState();
    ObjectInfoTest::TearDown();
  }
  // A dimension of a sub-kind from pixel points of the drawing area.
  int32_t Dim(uint8_t kind, std::initializer_list<double> px) {
    std::vector<double> p(px);
    p.resize(10, 0.0);
    BeginUndoStep();
    EXPECT_TRUE(AddDimension(kind, 0x0000FF, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]));
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  void Send(QEvent::Type type, Qt::MouseButton button, int x, int y) {
    const QPointF at(x, y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, at, area->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(area, &e);
  }
  // A double click of the left button, as the window gets it from the system.
  void DoubleClickEvents(int x, int y) {
    Send(QEvent::MouseMove, Qt::NoButton, x, y);
    Send(QEvent::MouseButtonPress, Qt::LeftButton, x, y);
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, x, y);
    Send(QEvent::MouseButtonDblClick, Qt::LeftButton, x, y);
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, x, y);
    ShowScreen();
  }
  // The context menu at a pixel, as a right click opens it.
  void OpenContextMenu(int x, int y) {
    Send(QEvent::MouseMove, Qt::NoButton, x, y);
    Send(QEvent::MouseButtonPress, Qt::RightButton, x, y);
    Send(QEvent::MouseButtonRelease, Qt::RightButton, x, y);
    // The selection tool holds a press until it knows it is no double click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->DoubleClickPending(); }, 2000));
    ASSERT_TRUE(window->Kontextmenu->isVisible());
  }
  // A click on an item of the open context menu.
  void ClickMenuItem(const char* name) {
    QMenu* menu = window->Kontextmenu;
    QAction* item = window->Action(name);
    ASSERT_TRUE(item->isVisible());
    ASSERT_TRUE(item->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    ShowScreen();
  }
  static TDimensionStyle Stored(int32_t i) {
    double x[4], y[4];
    uint8_t kind = 0;
    GetDimensionData(i, 0, 0, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], kind);
    return DimensionWorkingSet;
  }
  static int32_t OnlyDimension() {
    int32_t found = 0;
    for (int32_t i = 1; i <= gObjectCount; ++i)
      if (ObjectExists(i) && GetObjectKind(i) == kKindDimension) found = i;
    return found;
  }
  static bool Shown(QWidget& d, const char* name) { return !Find(d, name)->isHidden(); }
};

}  // namespace

// Every kind of dimension opens the dialog under its own caption, with the
// value, position, colour and sub-layer controls of one dimension, the
// "Koten" group for level marks and the unit "Grad" for angles. "A&bbrechen"
// changes nothing and leaves nothing selected.
TEST_F(AnnotationInfoTest, DoubleClickOpensThePropertyDialogOfEveryKind) {
  const struct {
    uint8_t kind;
    std::initializer_list<double> points;
    int x, y;
    const char* caption;
    bool levelMark, angle;
  } cases[] = {
      {2, {100, 200, 300, 200, 100, 200, 300, 200}, 200, 200, "Streckenbemaßung", false, false},
      {7, {100, 300, 300, 300, 200, 350, 250, 400}, 225, 375, "Maßpfeil für Strecken", false, false},
      {12, {100, 450, 100, 450, 150, 450, 250, 460}, 200, 450, "Kotenbemaßung", true, false},
      // Point 4 of an angle dimension is the symbol's size; point 5 its vertex.
      {10, {400, 400, 500, 400, 400, 300, 40, 0, 400, 400}, 420, 400, "Winkelbemaßung", false, true},
  };
  for (const auto& c : cases) {
    ClearDrawing();
    const int32_t object = Dim(c.kind, c.points);
    window->Figurzeichnen();
    const int8_t step = gCurrentUndoStep;
    auto shown = WhenShown<TVermassung>([&](TVermassung& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
      EXPECT_TRUE(d.ObjectMode());
      for (const char* name : {"Wertpanel", "Verschiebungpanel", "Eigenschaftengroupbox", "Shape1"})
        EXPECT_TRUE(Shown(d, name)) << c.caption << " " << name;
      EXPECT_EQ(Shown(d, "Kotengroupbox"), c.levelMark) << c.caption;
      EXPECT_EQ(Find<QLabel>(d, "Werteinheit")->text(), c.angle ? "Grad" : "m") << c.caption;
      EXPECT_EQ(Find<QRadioButton>(d, "RadioButton5")->isEnabled(), !c.angle) << c.caption;
      EXPECT_FALSE(Shown(d, "Button5")) << "no transfer in object mode";
      Find<QPushButton>(d, "Button2")->click();
    });
    DoubleClickEvents(c.x, c.y);
    ASSERT_TRUE(*shown) << c.caption;
    EXPECT_EQ(gCurrentUndoStep, step) << c.caption;
    EXPECT_EQ(OnlyDimension(), object) << c.caption;
    EXPECT_EQ(SelectedCount(), 0) << c.caption;
    EXPECT_EQ(gUndoCopyMade, 0);
  }
}

// "&OK" writes the dialog into the dimension: its style, the value typed
// over the measured one, the texts before the value, the text style, the
// colour and a manual text position. The settings for new dimensions and
// the current colour stay; undo brings the dimension back in one step.
TEST_F(AnnotationInfoTest, OkWritesIntoTheDimensionAndKeepsTheSettings) {
  Dim(2, {100, 200, 300, 200, 100, 200, 300, 200});
  const TDimensionStyle settings = CurrentDimensionSettings;
  const int32_t colour = gCurrentColour;
  SetColourChooser([](int32_t& c) {
    c = 0x00FF00;
    return true;
  });
  const std::string two = platform::FloatToText(2.5);
  auto shown = WhenShown<TVermassung>([&](TVermassung& d) {
    EXPECT_EQ(Text(d, "Edit6"), "") << "a measured value";
    EXPECT_FALSE(Find<QLineEdit>(d, "HorVerschiebung_edit")->isEnabled()) << "no manual position";
    Find<QRadioButton>(d, "RadioButton12")->click();  // three decimals
    Find<QLineEdit>(d, "Edit6")->setText(QString::fromStdString(two));
    Find<QCheckBox>(d, "CheckBox16")->setChecked(true);
    Find<QLineEdit>(d, "Edit9")->setText("ca.");
    Find<QCheckBox>(d, "CheckBox20")->setChecked(true);  // "Fett"
    QTest::mouseClick(Find<QWidget>(d, "Shape1"), Qt::LeftButton);
    Find<QRadioButton>(d, "RadioButton8")->click();
    EXPECT_TRUE(Find<QLineEdit>(d, "HorVerschiebung_edit")->isEnabled());
    Type(d, "HorVerschiebung_edit", "1");
    Type(d, "VertVerschiebung_edit", "2");
    Find<QPushButton>(d, "Button1")->click();
  });
  const int8_t step = gCurrentUndoStep;
  DoubleClickEvents(200, 200);
  ASSERT_TRUE(*shown);
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  const int32_t now = OnlyDimension();
  const TDimensionStyle s = Stored(now);
  EXPECT_EQ(s.Decimals, 3);
  EXPECT_EQ(s.TextBefore, "ca.");
  EXPECT_EQ(s.TextFlags, 1);
  int32_t c = 0;
  GetObjectColour(now, c);
  EXPECT_EQ(c, 0x00FF00);
  EXPECT_EQ(gDimValueTextRaw, platform::FloatToText(2500.0)) << "2,5 m typed, millimetres stored";
  double x, y;
  ParsePointInput("1", "2", x, y);
  EXPECT_DOUBLE_EQ(gDimPendingTextX, x);
  EXPECT_DOUBLE_EQ(gDimPendingTextY, y);

  EXPECT_EQ(CurrentDimensionSettings.Decimals, settings.Decimals);
  EXPECT_EQ(CurrentDimensionSettings.TextBefore, settings.TextBefore);
  EXPECT_EQ(CurrentDimensionSettings.TextFlags, settings.TextFlags);
  EXPECT_EQ(CurrentDimensionSettings.TextPosition, settings.TextPosition);
  EXPECT_EQ(gCurrentColour, colour);
  EXPECT_EQ(SelectedCount(), 0);

  UndoStep();
  const int32_t back = OnlyDimension();
  ASSERT_GT(back, 0);
  EXPECT_EQ(Stored(back).Decimals, settings.Decimals);
  EXPECT_EQ(Stored(back).TextBefore, "");
  GetObjectColour(back, c);
  EXPECT_EQ(c, 0x0000FF);
}

// A value that is no number is refused with a word: the dialog stays open
// with what was typed, and the dimension changes only with a number.
TEST_F(AnnotationInfoTest, AValueThatIsNoNumberIsRefusedAndTheDialogStays) {
  Dim(2, {100, 200, 300, 200, 100, 200, 300, 200});
  const int8_t step = gCurrentUndoStep;
  bool stayed = false;
  auto shown = WhenShown<TVermassung>([&](TVermassung& d) {
    Find<QLineEdit>(d, "Edit6")->setText("zwölf");
    Find<QPushButton>(d, "Button1")->click();
    stayed = d.isVisible();
    EXPECT_EQ(Text(d, "Edit6"), "zwölf");
    EXPECT_EQ(gCurrentUndoStep, step) << "nothing changed yet";
    Find<QLineEdit>(d, "Edit6")->setText("12");
    Find<QPushButton>(d, "Button1")->click();
  });
  DoubleClickEvents(200, 200);
  ASSERT_TRUE(*shown);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(messages.Saw("\"zwölf\" ist keine gültige Zahl."));
  EXPECT_EQ(gCurrentUndoStep, step + 1);
  Stored(OnlyDimension());
  EXPECT_EQ(gDimValueTextRaw, platform::FloatToText(12000.0)) << "12 m typed, millimetres stored";
}

// "Information..." of the context menu on a level mark: the "Koten" group
// shows the reference in the user's unit and "&OK" stores it back in
// millimetres. Opening and confirming a dimension with a manual text
// position keeps that position exactly.
TEST_F(AnnotationInfoTest, ContextMenuInformationEditsALevelMark) {
  const int32_t object = Dim(12, {100, 450, 100, 450, 150, 450, 250, 460, 203.3, 417.7});
  SetLevelMarkReference(object, 2500.0);
  double textX = 0, textY = 0;
  Stored(object);
  textX = gDimPendingTextX;
  textY = gDimPendingTextY;
  ASSERT_NE(textX, 0.0);
  window->Figurzeichnen();
  OpenContextMenu(200, 450);
  auto shown = WhenShown<TVermassung>([&](TVermassung& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Kotenbemaßung");
    EXPECT_TRUE(Shown(d, "Kotengroupbox"));
    EXPECT_EQ(Text(d, "FSpinEdit3"), QString::fromStdString(platform::FloatToText(2.5)));
    EXPECT_EQ(Find<QLabel>(d, "Label46")->text(), "m");
    EXPECT_TRUE(Find<QRadioButton>(d, "RadioButton8")->isChecked()) << "placed by hand";
    Find<QLineEdit>(d, "FSpinEdit3")->setText(QString::fromStdString(platform::FloatToText(3.25)));
    Find<QPushButton>(d, "Button1")->click();
  });
  ClickMenuItem("Information1");
  ASSERT_TRUE(*shown);
  const int32_t now = OnlyDimension();
  EXPECT_DOUBLE_EQ(Stored(now).LevelReference, 3250.0);
  EXPECT_EQ(gDimPendingTextX, textX);
  EXPECT_EQ(gDimPendingTextY, textY);
}

// A dimension made with other settings than the current ones, its value
// typed over, its text placed by hand to fractions the fields round and a
// level mark's reference with more decimals than shown: "&OK" without a
// change keeps every value of the dimension.
TEST_F(AnnotationInfoTest, UnchangedOkKeepsTheDimensionAsItWas) {
  const struct {
    uint8_t kind;
    std::initializer_list<double> points;
  } cases[] = {{2, {100, 200, 300, 200, 100, 200, 300, 200}},
               {12, {100, 450, 100, 450, 150, 450, 250, 460, 203.3, 417.7}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    ClearDrawing();
    const int32_t object = Dim(c.kind, c.points);
    tmessdaten& r = *editing::DimensionOf(object);
    r.Style.TextHeight = 5.0f;
    r.Style.Decimals = 1;
    r.Style.Terminator = 2;
    r.Style.TextPosition = 2;
    r.Style.DimLinePen = 7;
    r.Style.TextBefore = "ca.";
    r.Style.TextFlags = 2;
    r.Style.LevelReference = 1234.56789;
    r.Style.LevelSymbolSize = 4.56789;
    r.Style.TerminatorSize = 1.23456f;
    r.Style.ExtLineLength = 2.71828f;
    r.TextX = 150.00041;
    r.TextY = 190.00037;
    r.ValueText = "2512.3456";
    r.SubLayer = 3;
    const tmessdaten before = r;
    window->Figurzeichnen();
    auto shown = WhenShown<TVermassung>([&](TVermassung& d) { Find<QPushButton>(d, "Button1")->click(); });
    Information(object);
    ASSERT_TRUE(*shown);
    const tmessdaten& a = *editing::DimensionOf(OnlyDimension());
    EXPECT_EQ(a.X1, before.X1);
    EXPECT_EQ(a.Y4, before.Y4);
    EXPECT_EQ(a.TextX, before.TextX);
    EXPECT_EQ(a.TextY, before.TextY);
    EXPECT_EQ(a.ValueText, before.ValueText);
    EXPECT_EQ(a.Colour, before.Colour);
    EXPECT_EQ(a.SubLayer, before.SubLayer);
    EXPECT_EQ(a.Style.TextHeight, before.Style.TextHeight);
    EXPECT_EQ(a.Style.Decimals, before.Style.Decimals);
    EXPECT_EQ(a.Style.Terminator, before.Style.Terminator);
    EXPECT_EQ(a.Style.TextPosition, before.Style.TextPosition);
    EXPECT_EQ(a.Style.DimLinePen, before.Style.DimLinePen);
    EXPECT_EQ(a.Style.TextBefore, before.Style.TextBefore);
    EXPECT_EQ(a.Style.TextFlags, before.Style.TextFlags);
    EXPECT_EQ(a.Style.LevelReference, before.Style.LevelReference);
    EXPECT_EQ(a.Style.LevelSymbolSize, before.Style.LevelSymbolSize);
    EXPECT_EQ(a.Style.TerminatorSize, before.Style.TerminatorSize);
    EXPECT_EQ(a.Style.ExtLineLength, before.Style.ExtLineLength);
  }
}

// "Text editieren" of the context menu on a flow text opens that text in the
// text editor; what the editor returns goes into it.
TEST_F(AnnotationInfoTest, ContextMenuTextEditingOpensTheFlowText) {
  gFlowTextLineCount = 1;
  gFlowTextLines[1] = "Alt";
  gFlowTextStyles[1] = "000";
  BeginUndoStep();
  ASSERT_TRUE(AddFlowText("Arial", 1, 200, 300, 60.0f, 5.0f, 0.0f, 0, 0, 0, 0, 0, 0, 100));
  StampNewObject(gObjectCount);
  window->Figurzeichnen();
  std::string opened;
  SetModalRunner([&](QDialog& dialog) {
    auto* editor = dynamic_cast<TfTextEditor*>(&dialog);
    if (!editor) return int(QDialog::Rejected);
    opened = editor->RichEdit1->toPlainText().toStdString();
    editor->RichEdit1->setPlainText("Neu");
    editor->OkClick();
    return int(QDialog::Accepted);
  });
  OpenContextMenu(215, 305);
  ClickMenuItem("Texteditieren1");
  EXPECT_EQ(opened, "Alt");
  int32_t flow = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i)
    if (ObjectExists(i) && GetObjectKind(i) == kKindFlowText) flow = i;
  ASSERT_GT(flow, 0);
  double x = 0, y = 0;
  uint8_t count = 0;
  GetFlowTextLines(flow, x, y, count);
  EXPECT_EQ(gFlowTextLines[1].substr(0, 3), "Neu");
}
