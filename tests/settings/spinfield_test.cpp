// The numeric spin field: reading and writing the value with either decimal
// separator, clamping, stepping, the key filter, Enter and Escape on a form,
// and the range check when the field is left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/numbers.h"
#include "settings/spinfield.h"

namespace {

// Fixture for the field's tests. Keys are sent straight to the widget with sendEvent(), which
// returns after the event has been handled, so no window or keyboard focus is needed. The decimal
// separator is global and is put back after each test.
class SpinField : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetDecimalSeparator('.'); }
  void TearDown() override { platform::ResetNumbers(); }

  static void Type(QWidget* w, Qt::Key key, const QString& text = QString(),
                   Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent ev(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &ev);
  }
  static void TypeText(QWidget* w, const QString& text) {
    // Key_unknown carries no meaning of its own, so the field has to judge these presses by their
    // text.
    for (QChar c : text) Type(w, Qt::Key_unknown, QString(c));
  }
};

TEST_F(SpinField, NewFieldShowsZeroAndKeepsAnyValue) {
  TFSpinEdit f;
  EXPECT_EQ(f.text(), "0");
  f.SetValue(-12345.5f);
  // No range was set, and this value is not clamped: a new field is unlimited until MinValue and
  // MaxValue are given.
  EXPECT_EQ(f.text(), "-12345.50");
  EXPECT_FLOAT_EQ(f.Value(), -12345.5f);
}

TEST_F(SpinField, ReadsEitherSeparator) {
  struct Case { char sep; const char* text; float value; } cases[] = {
      {',', "2.5", 2.5f}, {',', "2,5", 2.5f}, {'.', "2,5", 2.5f}, {'.', "2.5", 2.5f},
      {'.', "1,234.5", -7.0f},  // only the first "," is replaced: no number, MinValue
      {'.', "", 0.0f},          // empty is 0 even below MinValue
      {'.', "3+4", -7.0f},      {'.', "1e60", -7.0f},  // beyond a single: MinValue
  };
  for (const auto& c : cases) {
    platform::SetDecimalSeparator(c.sep);
    TFSpinEdit f;
    // -7 serves as a marker: none of the valid texts has this value, so a result of -7 means the
    // text could not be read.
    f.MinValue = -7;
    f.MaxValue = 100;
    f.setText(c.text);
    EXPECT_FLOAT_EQ(f.Value(), c.value) << c.sep << " " << c.text;
  }
}

TEST_F(SpinField, WritesClampedWithPrecisionAndSeparator) {
  TFSpinEdit f;
  f.Precision = 0;
  f.SetValue(2.6f);
  // Precision 0 rounds, it does not cut: 2.6 becomes 3.
  EXPECT_EQ(f.text(), "3");
  f.Precision = 2;
  f.SetValue(1.5f);
  EXPECT_EQ(f.text(), "1.50");
  platform::SetDecimalSeparator(',');
  f.SetValue(1.5f);
  EXPECT_EQ(f.text(), "1,50");
  f.MinValue = 50;
  f.MaxValue = 3000;
  f.SetValue(5000);
  EXPECT_EQ(f.text(), "3000,00");
  f.SetValue(20);
  EXPECT_EQ(f.text(), "50,00");
  // Reading never clamps.
  f.setText("7");
  EXPECT_FLOAT_EQ(f.Value(), 7.0f);
}

TEST_F(SpinField, StepsClampAndReadOnlyOnlyBeeps) {
  TFSpinEdit f;
  f.MinValue = 0;
  f.MaxValue = 10;
  f.Increment = 0.5f;
  int steps = 0;
  f.OnUpDownClick = [&](TFSpinEdit* sender) {
    EXPECT_EQ(sender, &f);
    ++steps;
  };
  f.SetValue(9.75f);
  f.UpClick(&f);
  // 9.75 + 0.5 would be 10.25 and is held at 10. The next step changes nothing but still calls
  // OnUpDownClick, which is why three steps are counted below.
  EXPECT_EQ(f.text(), "10.00");
  f.UpClick(&f);
  EXPECT_EQ(f.text(), "10.00");
  Type(&f, Qt::Key_Down);
  EXPECT_EQ(f.text(), "9.50");
  EXPECT_EQ(steps, 3);

  f.setReadOnly(true);
  // BeepCount belongs to the class and goes on counting across fields and tests, so checks compare
  // it with a value taken beforehand.
  const int beeps = TFSpinEdit::BeepCount;
  f.UpClick(&f);
  Type(&f, Qt::Key_Down);
  EXPECT_EQ(f.text(), "9.50");
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(TFSpinEdit::BeepCount, beeps + 2);
}

TEST_F(SpinField, KeyFilterAcceptsExpressionCharactersOnly) {
  TFSpinEdit f;
  // Removes the initial "0", which would otherwise stand in the text compared below.
  f.clear();
  const int beeps = TFSpinEdit::BeepCount;
  TypeText(&f, "sqrt(2)/2+1.5*3-x");
  EXPECT_EQ(f.text(), "sqrt(2)/2+1.5*3-x");
  EXPECT_EQ(TFSpinEdit::BeepCount, beeps);

  f.clear();
  TypeText(&f, "A^ ,ä=");
  EXPECT_EQ(f.text(), "");
  // One beep for each of the six refused characters. The comma is among them because "." is the
  // separator here; with "," set, it is accepted below.
  EXPECT_EQ(TFSpinEdit::BeepCount, beeps + 6);

  platform::SetDecimalSeparator(',');
  TypeText(&f, "1,5");
  EXPECT_EQ(f.text(), "1,5");
  // Backspace arrives with the control character "\b" as its text, which the filter has to let
  // through although it is no expression character.
  Type(&f, Qt::Key_Backspace, "\b");
  EXPECT_EQ(f.text(), "1,");
}

TEST_F(SpinField, DisabledEditorRefusesTypingButSteps) {
  TFSpinEdit f;
  f.EditorEnabled = false;
  f.SetValue(4);
  const int beeps = TFSpinEdit::BeepCount;
  // Puts the cursor behind the text, so that Backspace would have a character to delete if it were
  // not refused.
  f.end(false);
  TypeText(&f, "7");
  Type(&f, Qt::Key_Backspace, "\b");
  EXPECT_EQ(f.text(), "4.00");
  EXPECT_EQ(TFSpinEdit::BeepCount, beeps + 2);
  // Arrow keys are not typing: they step by the default increment of 1, from 4 to 5, even with the
  // editor disabled.
  Type(&f, Qt::Key_Up);
  EXPECT_EQ(f.text(), "5.00");
}

TEST_F(SpinField, EnterAndEscapeClickTheFormsButtons) {
  QDialog form;
  auto* field = new TFSpinEdit(&form);
  auto* ok = new QPushButton("&OK", &form);
  auto* cancel = new QPushButton("A&bbrechen", &form);
  ok->setDefault(true);
  // The Enter button is marked with Qt's setDefault(). Qt has no counterpart for Escape, so the
  // cancel button is marked with the dynamic property "Cancel".
  cancel->setProperty("Cancel", true);
  int okClicks = 0, cancelClicks = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
  QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancelClicks; });

  Type(field, Qt::Key_Return, "\r");
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(cancelClicks, 0);
  Type(field, Qt::Key_Escape, "\x1b");
  EXPECT_EQ(cancelClicks, 1);
  EXPECT_EQ(okClicks, 1);

  // In the flow-text editor Enter is an ordinary key, which the filter refuses.
  form.setObjectName("fTextEditor");
  const int beeps = TFSpinEdit::BeepCount;
  Type(field, Qt::Key_Return, "\r");
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(TFSpinEdit::BeepCount, beeps + 1);
}

TEST_F(SpinField, LeavingRunsTheFormsHandlerThenClamps) {
  TFSpinEdit f;
  f.MinValue = 0;
  f.MaxValue = 10;
  f.setText("3+4");
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&f, &out);
  EXPECT_EQ(f.text(), "3+4");  // reads as MinValue, inside the range: left as typed

  // The handler has to run before the range check: its 70 is then clamped to 10. In the other
  // order the 70 would stay in the field.
  f.OnExit = [](TFSpinEdit* field) { field->setText("70"); };
  QApplication::sendEvent(&f, &out);
  EXPECT_EQ(f.text(), "10.00");

  f.OnExit = nullptr;
  f.setText("2.345");
  QApplication::sendEvent(&f, &out);
  // Rewriting with two decimals would lose the third digit, so the text is replaced only when the
  // value is out of range.
  EXPECT_EQ(f.text(), "2.345");  // in range: the text stays exactly as typed
}

}  // namespace
