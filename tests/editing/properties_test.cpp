// The pen table, replacing properties in the selection, the text properties
// of flow texts and the two group dialogs.
#include "objectinfo_fixture.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include "annotation/flowtextstyles.h"
#include "editing/groupdialogs.h"
#include "editing/pentable.h"
#include "editing/replaceproperties.h"
#include "editing/textproperties.h"
#include "kernel/selectionstate.h"
#include "kernel/texts_store.h"
#include "settings/settingsfile.h"
#include "settings/spinfield.h"
#include "state/pens.h"
#include "state/settings.h"
#include "state/window.h"

namespace {

// The pen table as the program starts with it.
void StandardPens() {
  // Entry 0 is left alone because it stands for the hairline; the numbered pens run from 1 to 24.
  for (int n = 1; n <= 24; ++n) {
    // Widths are whole ten-thousandths of a millimetre. Adding 0.5 before the cast rounds instead
    // of truncating, so 0.35 mm gives 3500 even if the product falls just below it. Pens 9 to 24
    // get 1 mm.
    gPenWidths[n] = n <= 8 ? static_cast<int32_t>(kNormPenWidths[n - 1] * 10000 + 0.5) : 10000;
    gPenColours[n] = 0;
  }
}

// Tests take this before and after an action and compare the difference, so the steps used to
// build the drawing do not matter.
int32_t StepNow() { return gCurrentUndoStep; }

}  // namespace

// ---------------------------------------------------------------------------
// Pen table

TEST_F(ObjectInfoTest, PenTableShowsTheWidthsAndOkStoresListsAndSavesThem) {
  StandardPens();
  gPenNormWidth = false;
  // Differs from the standard 3500 that StandardPens has just stored, so the "0.5" read below can
  // only come from the live table.
  gPenWidths[3] = 5000;
  gCurrentPen = 4;
  QString shown;
  // Set up before the action is triggered: the callback works on the dialog while it is open, and
  // the flag behind ran is checked as soon as trigger() returns.
  auto ran = WhenShown<TStifte>([&](TStifte& d) {
    shown = d.Edit[3]->text();
    d.Edit[3]->setText("0.35");
    d.Edit[12]->setText("1.4");
    d.BitBtn2->click();
  });
  window->CheckedAction("Zeichenstifte1").trigger();
  ASSERT_TRUE(*ran);
  EXPECT_EQ(shown, "0.5");
  EXPECT_EQ(gPenWidths[3], 3500);
  EXPECT_EQ(gPenWidths[12], 14000);
  // Every pen box lists the new widths and still shows the current pen.
  for (const char* name : {"ComboBox9", "ComboBox3", "ComboBox4", "ComboBox10"}) {
    auto* box = qobject_cast<QComboBox*>(window->Control(name));
    if (!box) continue;
    // Row 0 is the hairline, so a row index equals its pen number: pen 3 is row 3, and the current
    // pen 4 has to stay at index 4 after the list is refilled.
    EXPECT_EQ(box->itemText(3).toStdString(), "Stift 3   0.35 mm") << name;
    EXPECT_EQ(box->itemText(0).toStdString(), "Haarlinie") << name;
    EXPECT_EQ(box->currentIndex(), 4) << name;
  }
  // The settings file holds the table.
  int32_t widths[25] = {}, colours[25] = {};
  // Starts as the opposite of the expected value, so the check below passes only if loading really
  // wrote it.
  bool norm = true;
  // Kept and put back around the load, so that reading the file for this check cannot leave
  // another current pen behind.
  const uint8_t pen = gCurrentPen;
  ASSERT_TRUE(LoadPenSettings(widths, 24, norm, colours));
  gCurrentPen = pen;
  EXPECT_EQ(widths[3], 3500);
  EXPECT_EQ(widths[12], 14000);
  EXPECT_FALSE(norm);
}

// A key in any pen box opens the pen table only while the right mouse
// button is held down on it; the same key after the release does not.
TEST_F(ObjectInfoTest, AKeyInAPenBoxOpensThePenTableWhileTheRightButtonIsHeld) {
  StandardPens();
  for (const char* name : {"ComboBox9", "ComboBox4", "ComboBox10", "ComboBox12", "ComboBox15", "ComboBox19",
                           "ComboBox29"}) {
    QWidget* box = window->Control(name);
    ASSERT_NE(box, nullptr) << name;
    auto mouse = [box](QEvent::Type type) {
      // The button that caused the event is the right one both times, but the set of held buttons
      // is empty on release, as Qt reports it for a real mouse.
      QMouseEvent event(type, QPointF(2, 2), box->mapToGlobal(QPointF(2, 2)), Qt::RightButton,
                        type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(box, &event);
    };
    auto key = [box] {
      // Sent straight to the box, so the test needs neither keyboard focus nor an active window.
      QKeyEvent event(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
      QApplication::sendEvent(box, &event);
      QApplication::processEvents();  // a table not shown leaves the look-up with nothing to find
    };
    mouse(QEvent::MouseButtonPress);
    auto ran = WhenShown<TStifte>([](TStifte& d) { d.BitBtn3->click(); });
    key();
    EXPECT_TRUE(*ran) << name;
    mouse(QEvent::MouseButtonRelease);
    // The first flag is already true, so the second attempt needs a fresh one to show that no
    // table opened.
    ran = WhenShown<TStifte>([](TStifte& d) { d.BitBtn3->click(); });
    key();
    EXPECT_FALSE(*ran) << name;
  }
}

TEST_F(ObjectInfoTest, NormstifteShowsTheStandardWidthsAndTakesEffectOnlyOnOk) {
  StandardPens();
  // Unlike the standard 2500 for pen 2, so a cancelled dialog and a confirmed one leave different
  // values to check.
  gPenWidths[2] = 9000;
  gPenNormWidth = false;
  QStringList texts;
  bool greyed = false;
  auto ran = WhenShown<TStifte>([&](TStifte& d) {
    d.CheckBox1->click();
    for (int n = 1; n <= 8; ++n) texts << d.Edit[n]->text();
    // Field 9 is the boundary: only pens 1 to 8 have a standard width, so the fields from 9 on
    // must stay editable.
    greyed = !d.Edit[1]->isEnabled() && !d.Edit[8]->isEnabled() && d.Edit[9]->isEnabled();
    d.BitBtn3->click();
  });
  ShowPenTableDialog();
  ASSERT_TRUE(*ran);
  EXPECT_EQ(texts.join(" "), "0.18 0.25 0.35 0.5 0.7 1 1.4 2");
  EXPECT_TRUE(greyed);
  // Cancelled: neither the switch nor the table changed.
  EXPECT_FALSE(gPenNormWidth);
  EXPECT_EQ(gPenWidths[2], 9000);

  ran = WhenShown<TStifte>([&](TStifte& d) {
    // A click toggles, so this switches the standard widths on only because the cancelled run
    // above left them off.
    d.CheckBox1->click();
    d.BitBtn2->click();
  });
  ShowPenTableDialog();
  ASSERT_TRUE(*ran);
  EXPECT_TRUE(gPenNormWidth);
  // The standard 0.25 mm replaces the 9000 set above, and pen 8 gets 2 mm, which is 20000.
  EXPECT_EQ(gPenWidths[2], 2500);
  EXPECT_EQ(gPenWidths[8], 20000);
}

// The pen widths are kept in the drawing file: "OK" after a width was
// changed changes the drawing; "OK" with the same widths, "Abbrechen",
// Escape and the title bar leave it unchanged.
TEST_F(ObjectInfoTest, OnlyANewPenWidthConfirmedChangesTheDrawing) {
  // Each row gives a way to leave the dialog and the expected value of gDrawingChanged; leave runs
  // after the width has been typed.
  const struct {
    const char* what;
    const char* width;  // typed into pen 3, nullptr none
    std::function<void(TStifte&)> leave;
    int changed;
  } cases[] = {
      {"OK unchanged", nullptr, [](TStifte& d) { d.BitBtn2->click(); }, 0},
      {"Abbrechen", "0.7", [](TStifte& d) { d.BitBtn3->click(); }, 0},
      {"Escape", "0.7", [](TStifte& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
      {"title-bar close", "0.7", [](TStifte& d) { d.close(); }, 0},
      {"OK", "0.7", [](TStifte& d) { d.BitBtn2->click(); }, 1},
  };
  for (const auto& c : cases) {
    // Table and flag are reset for each row, otherwise the 0.7 mm confirmed in one row would be
    // the starting width of the next.
    StandardPens();
    gPenNormWidth = false;
    gDrawingChanged = 0;
    auto ran = WhenShown<TStifte>([&](TStifte& d) {
      if (c.width) d.Edit[3]->setText(c.width);
      c.leave(d);
    });
    ShowPenTableDialog();
    ASSERT_TRUE(*ran) << c.what;
    EXPECT_EQ(gDrawingChanged, c.changed) << c.what;
    // 0.7 mm is stored as 7000 when confirmed; in the other rows pen 3 keeps its standard 3500.
    EXPECT_EQ(gPenWidths[3], c.changed ? 7000 : 3500) << c.what;
  }
  gDrawingChanged = 0;
}

TEST_F(ObjectInfoTest, LeavingAPenWidthClampsItIntoZeroToTen) {
  StandardPens();
  TStifte d;
  d.FormShow();
  // One value above the range, one on its lower end, and a product, which shows that the field
  // evaluates arithmetic before the result is clamped.
  const std::pair<const char*, const char*> cases[] = {{"12", "10"}, {"0", "0"}, {"2*1.5", "3"}};
  for (const auto& [typed, shown] : cases) {
    d.Edit[10]->setText(typed);
    // The exit handler is called directly, since the dialog is never shown and no focus change
    // would trigger it.
    d.Edit[10]->OnExit(d.Edit[10]);
    EXPECT_EQ(d.Edit[10]->text().toStdString(), shown) << typed;
  }
}

// ---------------------------------------------------------------------------
// Replace properties

namespace {

void Choose(QComboBox* box, const char* text) {
  // findText gives -1 for a missing entry. The assertion then returns from this helper only, so
  // the calling test goes on with the box unchanged.
  const int k = box->findText(QString::fromUtf8(text));
  ASSERT_GE(k, 0) << text;
  box->setCurrentIndex(k);
}

}  // namespace

TEST_F(ObjectInfoTest, ReplacingWithoutAClassTakesNoUndoStep) {
  const int32_t line = NewLine(10, 10, 100, 10);
  SelectOnly({line});
  const int32_t before = StepNow();
  TEigenschaftendialog d;
  d.FormShow();
  // No class has been picked in any section, so the handler has nothing to replace and must leave
  // the step counter alone.
  d.BitBtn2Click();
  EXPECT_EQ(StepNow(), before);
}

TEST_F(ObjectInfoTest, ReplacingPensAndConstructionStylesIsOneUndoStep) {
  // New lines take the current pen, so each line below starts as a hairline, pen 0.
  gCurrentPen = 0;
  const int32_t hairline = NewLine(10, 10, 100, 10);
  const int32_t thick = NewLine(10, 20, 100, 20);
  // A control for the pen filter: it is a line like the first, but its pen 5 must not match
  // "Haarlinie".
  TransferPen(thick, 5);
  // Styles 52 and 62 both count as construction style "2"; 53 is the control that must not match.
  const int32_t guide52 = NewLine(10, 30, 100, 30, 52);
  const int32_t guide62 = NewLine(10, 40, 100, 40, 62);
  const int32_t guide53 = NewLine(10, 50, 100, 50, 53);
  SelectOnly({hairline, thick, guide52, guide62, guide53});
  const int32_t before = StepNow();

  TEigenschaftendialog d;
  d.FormShow();
  // "Haarlinie" by pen 3 in lines.
  d.ComboBox1->setCurrentIndex(0);
  d.ComboBox2->setCurrentIndex(3);
  Choose(d.ComboBox3, "Linien");
  // Construction style "2" by "4".
  Choose(d.ComboBox6, "Hilfslinien");
  // Guards the indexes below: the boxes must hold the five construction styles, where index 1 is
  // "2" and index 3 is "4".
  ASSERT_EQ(d.ComboBox4->count(), 5);
  d.ComboBox4->setCurrentIndex(1);
  d.ComboBox5->setCurrentIndex(3);
  d.BitBtn2Click();

  EXPECT_EQ(StepNow(), before + 1);
  // The undo copy may give the edited objects new numbers: find them by their place.
  std::map<int, std::pair<int, int>> byY;  // y -> (pen, style)
  for (int32_t i : Existing()) {
    double x1, y1, x2, y2;
    LinePixels(i, x1, y1, x2, y2);
    // The lines are horizontal and ten pixels apart, so the rounded y of one end identifies each
    // of them.
    byY[static_cast<int>(std::lround(y1))] = {GetPen(i), GetLineStyle(i)};
  }
  // The style read back for a plain line is 2, and it stays 2: replacing construction style "2"
  // concerns 52 and 62, not this value.
  EXPECT_EQ(byY[10], std::make_pair(3, 2));   // the hairline line got pen 3
  EXPECT_EQ(byY[20], std::make_pair(5, 2));   // another pen stays
  // The guides also have pen 0, so keeping it shows that the class "Linien" shuts them out. Only
  // the last digit of their style changes: 52 becomes 54 and 62 becomes 64.
  EXPECT_EQ(byY[30], std::make_pair(0, 54));  // construction lines keep their pen
  EXPECT_EQ(byY[40], std::make_pair(0, 64));
  EXPECT_EQ(byY[50], std::make_pair(0, 53));
}

TEST_F(ObjectInfoTest, ReplaceSectionsGreyTheirValueWithAlle) {
  TEigenschaftendialog d;
  d.FormShow();
  const std::pair<QCheckBox*, QComboBox*> sections[] = {{d.CheckBox4, d.ComboBox1}, {d.CheckBox5, d.ComboBox4},
                                                        {d.CheckBox2, d.ComboBox7}, {d.CheckBox3, d.ComboBox10},
                                                        {d.CheckBox6, d.ComboBox13}};
  // The first click ticks "Alle" and must grey the value box, the second unticks it and must free
  // the box again.
  for (const auto& [all, x] : sections) {
    all->click();
    EXPECT_FALSE(x->isEnabled()) << x->objectName().toStdString();
    all->click();
    EXPECT_TRUE(x->isEnabled()) << x->objectName().toStdString();
  }
  // The colour section's box leaves its swatch alone.
  d.CheckBox1->click();
  EXPECT_TRUE(d.Shape1->isEnabled());
  // Both font-size boxes start at the standard height.
  EXPECT_EQ(d.ComboBox7->currentText(), "3.5");
  EXPECT_EQ(d.ComboBox8->currentText(), "3.5");
}

// ---------------------------------------------------------------------------
// Text properties

namespace {

// A flow text of the given lines and style strings, in its own undo step.
int32_t NewFlowText(const std::vector<std::pair<std::string, std::string>>& lines) {
  // The lines and their styles are handed over in global arrays counted from 1, so slot 0 stays
  // unused. A style string holds one code for each character of its line.
  gFlowTextLineCount = static_cast<uint8_t>(lines.size());
  for (size_t k = 0; k < lines.size(); ++k) {
    gFlowTextLines[k + 1] = lines[k].first;
    gFlowTextStyles[k + 1] = lines[k].second;
  }
  BeginUndoStep();
  // The 40 is the width, 3.5 the text height and the final 100 the line spacing; later tests read
  // these values back to show that untouched properties survive.
  AddFlowText("Arial", gFlowTextLineCount, 50, 50, 40, 3.5f, 0, 0, 0, 0, 0, 0, 0, 100);
  StampNewObject(gObjectCount);
  return gObjectCount;
}

// Reading the lines fills the same global arrays that NewFlowText writes, so the result is copied
// out before another call can overwrite it.
std::vector<std::string> Styles(int32_t i) {
  double x, y;
  uint8_t count = 0;
  GetFlowTextLines(i, x, y, count);
  std::vector<std::string> out;
  for (int k = 1; k <= count; ++k) out.push_back(gFlowTextStyles[k]);
  return out;
}

// The flow text among the existing objects (the undo copy may give it a new number).
int32_t TheFlowText() {
  // Searches from the highest number down, so the newest flow text wins if there are several; 0
  // means there is none.
  for (int32_t i = gObjectCount; i >= 1; --i)
    if (ObjectExists(i) && GetObjectKind(i) == kKindFlowText) return i;
  return 0;
}

}  // namespace

TEST(TextPropertiesStyles, ChangedBitsAreSetOrClearedAndTheOthersKept) {
  const std::string b100 = EncodeStyleCodeChar(100);  // 64 + 32 + 4: beyond one byte of UTF-8
  // For each character the result is the old code without the changed bits, plus those of them
  // that are on. "0123" with bit 1 set becomes "1133"; 7 with bits 2 and 4 cleared becomes 1; 100
  // with 32 and 64 changed and only 32 on becomes 36.
  const struct {
    std::string styles;
    uint8_t changed, on;
    std::string expected;
  } cases[] = {
      {"0123", 1, 1, "1133"},
      {"0123", 1, 0, "0022"},
      {"7", 2 | 4, 0, "1"},
      {b100, 32 | 64, 32, EncodeStyleCodeChar(36)},
      {"05", 0, 0, "05"},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplyStyleBits(c.styles, c.changed, c.on), c.expected) << c.styles;
}

TEST_F(ObjectInfoTest, BoldGoesToEveryCharacterOfTheSelectedFlowTextsAsOneStep) {
  const int32_t text = NewFlowText({{"abcd", "0123"}, {"xy", "46"}});
  BeginUndoStep();
  // A control: it is selected along with the flow text but is of another kind, so the dialog must
  // pass over it.
  AddText("single", "Arial", 50, 150, 3.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  StampNewObject(gObjectCount);
  const int32_t single = gObjectCount;
  SelectOnly({text, single});
  const int32_t before = StepNow();
  auto ran = WhenShown<TTextEigenschaften>([](TTextEigenschaften& d) {
    d.CheckBox2->click();  // "Fett": greyed -> ticked
    d.OKButton->click();
  });
  window->CheckedAction("Texteigenschaften1").trigger();
  ASSERT_TRUE(*ran);
  EXPECT_EQ(StepNow(), before + 1);
  // Bold is bit 1, so 4 and 6 in the second line become 5 and 7 while their other bits stay.
  EXPECT_EQ(Styles(TheFlowText()), (std::vector<std::string>{"1133", "57"}));
  // The single-line text is no flow text and keeps its attributes.
  for (int32_t i : Existing())
    if (GetObjectKind(i) == kKindText) {
      std::string font;
      float h, s, a;
      // Starts at a value that is not expected, so a getter that wrote nothing could not pass as
      // "not bold".
      uint8_t bold = 9, it, ul, s4, s5, s6;
      GetTextAttributes(i, font, h, s, a, bold, it, ul, s4, s5, s6);
      EXPECT_EQ(bold, 0);
    }
}

TEST_F(ObjectInfoTest, SuperscriptClearsSubscriptAndOnlyTouchedPropertiesAreWritten) {
  // Subscript is 64 and bold is 1, so the first character has both and the second character none.
  const std::string sub = EncodeStyleCodeChar(64 + 1);
  NewFlowText({{"ab", sub + "0"}});
  SelectOnly({TheFlowText()});
  bool subscriptCleared = false;
  auto ran = WhenShown<TTextEigenschaften>([&](TTextEigenschaften& d) {
    d.CheckBox5->click();  // "Hochgestellt"
    // Read right after the click, while the dialog still exists.
    subscriptCleared = d.CheckBox6->checkState() == Qt::Unchecked;
    d.zentriert->click();
    d.OKButton->click();
  });
  EditSelectedTextProperties();
  ASSERT_TRUE(*ran);
  EXPECT_TRUE(subscriptCleared);
  const int32_t text = TheFlowText();
  // Superscript is 32. The first code goes from 65 to 33, losing subscript but keeping bold; the
  // second goes from 0 to 32.
  EXPECT_EQ(Styles(text), (std::vector<std::string>{EncodeStyleCodeChar(33) + EncodeStyleCodeChar(32)}));
  std::string font;
  float height = 0, width = 0, angle = 0;
  uint8_t alignment = 9, gradient, d3, depth, spacing = 0;
  GetFlowTextAttributes(text, font, height, width, angle, alignment, gradient, d3, depth, spacing);
  EXPECT_EQ(alignment, 1);
  EXPECT_EQ(font, "Arial");
  EXPECT_FLOAT_EQ(height, 3.5f);
  EXPECT_FLOAT_EQ(width, 40.0f);
  EXPECT_EQ(spacing, 100);
}

TEST_F(ObjectInfoTest, TextPropertiesOkUntouchedWritesNothingButTakesTheUndoCopy) {
  // The characters have different codes, so a box left untouched must not spread one state over
  // all of them.
  NewFlowText({{"abc", "012"}});
  SelectOnly({TheFlowText()});
  const int32_t before = StepNow();
  auto ran = WhenShown<TTextEigenschaften>([](TTextEigenschaften& d) { d.OKButton->click(); });
  EditSelectedTextProperties();
  ASSERT_TRUE(*ran);
  EXPECT_EQ(StepNow(), before + 1);
  EXPECT_EQ(Styles(TheFlowText()), std::vector<std::string>{"012"});
}

TEST_F(ObjectInfoTest, TextSizeIsClampedWhenLeftAndAgainWhenConfirmed) {
  {
    TTextEigenschaften d;
    d.FormShow();
    d.Texthoehe->setEditText("150");
    // The event goes to the inner line edit and stands in for the user tabbing away, which
    // triggers the narrower limit of 25.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(d.Texthoehe->lineEdit(), &leave);
    EXPECT_EQ(d.Texthoehe->currentText(), "25");
  }
  // Confirmed with the box still focused: the dialog's own range of 0.5 .. 100.
  const std::pair<const char*, float> cases[] = {{"150", 100.0f}, {"", 0.5f}, {"7", 7.0f}};
  for (const auto& [typed, height] : cases) {
    NewFlowText({{"abc", "000"}});
    SelectOnly({TheFlowText()});
    // typed is a structured binding, which a lambda cannot capture by plain name before C++20,
    // hence the copy by initialiser.
    auto ran = WhenShown<TTextEigenschaften>([typed = typed](TTextEigenschaften& d) {
      d.Texthoehe->setEditText(typed);
      // setEditText does not emit textEdited, which Qt keeps for typing by the user, so it is
      // emitted by hand to make the height count as edited.
      emit d.Texthoehe->lineEdit()->textEdited(typed);
      d.OKButton->click();
    });
    EditSelectedTextProperties();
    ASSERT_TRUE(*ran) << typed;
    std::string font;
    float h = 0, width = 0, angle = 0;
    uint8_t alignment, gradient, d3, depth, spacing;
    GetFlowTextAttributes(TheFlowText(), font, h, width, angle, alignment, gradient, d3, depth, spacing);
    EXPECT_FLOAT_EQ(h, height) << typed;
    // Leaves the next round with a single flow text, the one it creates itself.
    ClearDrawing();
  }
}

TEST_F(ObjectInfoTest, LineSpacingBeyondOneByteIsKeptAtItsLargestValue) {
  NewFlowText({{"abc", "000"}});
  SelectOnly({TheFlowText()});
  const int32_t before = StepNow();
  auto ran = WhenShown<TTextEigenschaften>([](TTextEigenschaften& d) {
    // The attribute is a single byte: an unchecked 300 would wrap round to 44 instead of stopping
    // at 255.
    d.SpinEdit1->setValue(300);
    d.OKButton->click();
  });
  EditSelectedTextProperties();
  ASSERT_TRUE(*ran);
  // The spacing is a second undo step after the copy of the texts.
  EXPECT_EQ(StepNow(), before + 2);
  std::string font;
  float h = 0, width = 0, angle = 0;
  uint8_t alignment, gradient, d3, depth, spacing = 0;
  GetFlowTextAttributes(TheFlowText(), font, h, width, angle, alignment, gradient, d3, depth, spacing);
  EXPECT_EQ(spacing, 255);
}

// ---------------------------------------------------------------------------
// Group dialogs

TEST_F(ObjectInfoTest, ReservedGroupNamesGreyOk) {
  TGruppendialog d;
  // The comparison is exact and case-sensitive: "Mauerwerk" and "mauer" pass although "Mauer" is
  // reserved, and an empty name is allowed.
  const std::pair<const char*, bool> cases[] = {
      {"Mauer", false}, {"Wand", false}, {"Tür", false}, {"Mauerdurchbruch", false},
      {"Mauerwerk", true}, {"mauer", true}, {"", true}, {"Treppe", true}};
  for (const auto& [name, enabled] : cases) {
    d.Edit1->setText(QString::fromUtf8(name));
    d.Edit1Change();
    EXPECT_EQ(d.BitBtn1->isEnabled(), enabled) << name;
  }
}

TEST_F(ObjectInfoTest, NamingANewGroupIsOneUndoStep) {
  const int32_t a = NewLine(10, 10, 100, 10);
  const int32_t b = NewLine(10, 20, 100, 20);
  SelectOnly({a, b});
  const int32_t before = StepNow();
  auto ran = WhenShown<TGruppendialog>([](TGruppendialog& d) {
    d.Edit1->setText("Treppe");
    d.BitBtn1->click();
  });
  GroupWithNameDialog();
  ASSERT_TRUE(*ran);
  EXPECT_EQ(StepNow(), before + 1);
  std::vector<std::string> names;
  // The name is read from the object that opens a group, so a single entry also proves that only
  // one group was made.
  for (int32_t i : Existing())
    if (GetObjectKind(i) == kKindGroupBegin) names.push_back(GetGroupName(i));
  EXPECT_EQ(names, std::vector<std::string>{"Treppe"});
}

class GroupChoiceTest : public ObjectInfoTest {
 protected:
  void SetUp() override {
    ObjectInfoTest::SetUp();
    // Fixes the layer scope and visibility, because the dialog lists only groups on layers that
    // are shown.
    gSelectScopeActiveLayer = gSelectScopeActiveSubLayer = 1;
    gSubLayerDisplayMode[1] = 0;
    gShowAllLayers = 0;
    // The chosen name is a global that outlives the dialog, so it is cleared before and after each
    // test.
    gChosenGroupName.clear();
  }
  void TearDown() override {
    gChosenGroupName.clear();
    ObjectInfoTest::TearDown();
  }
  // A group of one line at height y.
  int32_t Group(const char* name, double y) {
    const int32_t line = NewLine(10, y, 100, y);
    SelectOnly({line});
    gNewGroupName = name;
    // The undo copy comes before the grouping, so that the grouping can be taken back with
    // UndoStep. It works on the current selection, which is why the line is selected first.
    CopySelectionForUndo();
    GroupSelection();
    DeselectAll();
    return gObjectCount;  // the group end
  }
  // A group's begin and end are objects of their own and are selected with it. Counting only lines
  // gives one for each group made by Group.
  static std::vector<int32_t> SelectedLines() {
    std::vector<int32_t> v;
    for (int32_t i : SelectedObjects())
      if (GetObjectKind(i) == kKindLine) v.push_back(i);
    return v;
  }
  // "&Gruppe..." with act run on the dialog.
  std::vector<std::string> Choose(std::function<void(Tgruppenauswahl&)> act) {
    // The rows are copied before act runs, since act closes the dialog. This member hides the free
    // function of the same name that works on combo boxes.
    std::vector<std::string> listed;
    auto ran = WhenShown<Tgruppenauswahl>([&](Tgruppenauswahl& d) {
      for (int k = 0; k < d.ListBox1->count(); ++k) listed.push_back(d.ListBox1->item(k)->text().toStdString());
      act(d);
    });
    window->CheckedAction("Gruppe1").trigger();
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions can only be used in
    // functions returning void.
    EXPECT_TRUE(*ran);
    return listed;
  }
  static void Row(Tgruppenauswahl& d, const char* name) {
    const auto found = d.ListBox1->findItems(QString::fromUtf8(name), Qt::MatchExactly);
    // Exactly one match also proves that groups sharing a name appear once. On failure only this
    // helper returns, so the caller still clicks a button and closes the dialog.
    ASSERT_EQ(found.size(), 1) << name;
    d.ListBox1->setCurrentItem(found.front());
  }
};

TEST_F(GroupChoiceTest, ListsVisibleTopLevelNamesOnceAndSelectsTheChosenOnes) {
  Group("Mauerlinien", 10);
  Group("Treppe", 20);
  Group("Mauerlinien", 30);
  // A group nested inside another is not listed: "Innen" goes into a second "Treppe".
  Group("Innen", 40);
  // Taken before the next line is added, which raises gObjectCount. The inner group is then the
  // three objects up to here: begin, line and end.
  const int32_t innerEnd = gObjectCount;
  const int32_t outer = NewLine(10, 45, 100, 45);
  DeselectAll();
  for (int32_t i = innerEnd - 2; i <= innerEnd; ++i) SetSelected(i, 1);
  SetSelected(outer, 1);
  // The objects were marked one by one, so the selection flag and the extents are brought up to
  // date before grouping.
  gSelectionPresent = 1;
  ComputeSelectionExtents();
  gNewGroupName = "Treppe";
  CopySelectionForUndo();
  GroupSelection();
  DeselectAll();
  Group("Mauerlinien", 50);
  // Groups on a sub-layer not shown, and groups undone, are not listed.
  gCurrentSubLayer = 5;
  Group("Versteckt", 60);
  // Back to the visible sub-layer, so that "Alt" can be missing from the list only because its
  // grouping is undone.
  gCurrentSubLayer = 1;
  Group("Alt", 70);
  UndoStep();

  std::vector<std::string> listed = Choose([](Tgruppenauswahl& d) {
    Row(d, "Wand");
    d.BitBtn1->click();
  });
  // Groups stored as "Mauerlinien" are shown as "Wand", which is why the row is looked up by that
  // name. "Innen", "Versteckt" and "Alt" must not appear.
  EXPECT_EQ(listed, (std::vector<std::string>{"Wand", "Treppe"}));
  EXPECT_EQ(SelectedLines().size(), 3u);  // the three wall groups

  DeselectAll();
  // However the dialog closes, a click on the drawing waits for the redraw
  // (which follows at once and clears the wait).
  gRedrawPending = 0;
  uint8_t pendingAtClose = 0;
  Choose([&pendingAtClose](Tgruppenauswahl& d) {
    // Reads the flag at the moment the dialog finishes; after trigger() returns, the redraw would
    // already have cleared it.
    QObject::connect(&d, &QDialog::finished, [&pendingAtClose] { pendingAtClose = gRedrawPending; });
    Row(d, "Treppe");
    d.BitBtn2->click();
  });
  // A row was current when the dialog was cancelled, yet nothing may be selected.
  EXPECT_TRUE(SelectedLines().empty());
  EXPECT_EQ(pendingAtClose, 1);
}

TEST_F(GroupChoiceTest, OkWithoutARowChoosesNothingEvenAfterAnEarlierChoice) {
  Group("Treppe", 10);
  Group("Podest", 20);
  Choose([](Tgruppenauswahl& d) {
    Row(d, "Treppe");
    d.BitBtn1->click();
  });
  EXPECT_EQ(SelectedLines().size(), 1u);
  DeselectAll();
  gSelectionPresent = 0;
  // No row is picked this time, so a "Treppe" left over from the first choice would show up as a
  // selected line or a name that is not empty.
  Choose([](Tgruppenauswahl& d) { d.BitBtn1->click(); });
  EXPECT_TRUE(SelectedLines().empty());
  EXPECT_TRUE(gChosenGroupName.empty());
}
