// Numbers typed into edit, spin and combo fields: either separator, a leading
// zero, expressions, clamping, and the system's separator when written back.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "settings/numberinput.h"
#include "platform/numbers.h"
#include "settings/spinfield.h"

namespace {

class NumberInputTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::SetDecimalSeparator(0); }
};

}  // namespace

TEST_F(NumberInputTest, EditFieldsInACommaLocale) {
  platform::SetDecimalSeparator(',');
  struct Case {
    const char* typed;
    double min, max;
    const char* shown;
  } cases[] = {
      {"1.5", -100, 100, "1,5"},
      {",5", -100, 100, "0,5"},
      {"2*3,5", -100, 100, "7"},
      {"(1+2)/4", -100, 100, "0,75"},
      {"250", 0, 100, "100"},        // over the maximum: the maximum
      {"-3", 0, 100, "0"},           // under the minimum: the minimum
      {"12,5.5", 0, 100, "0"},       // no expression and no number
      {"", 0, 100, "0"},
      {"0", 0, 100, "0"},
  };
  for (const Case& c : cases) {
    QLineEdit edit;
    edit.setText(c.typed);
    NormaliseEditNumber(&edit, c.min, c.max);
    EXPECT_EQ(edit.text().toStdString(), c.shown) << c.typed;
  }
}

TEST_F(NumberInputTest, PointLocaleWritesPoints) {
  platform::SetDecimalSeparator('.');
  QLineEdit edit;
  edit.setText("1,5");
  NormaliseEditNumber(&edit, 0, 10);
  EXPECT_EQ(edit.text().toStdString(), "1.5");
}

TEST_F(NumberInputTest, UnreadableTextBecomesZeroAndTakesTheFocus) {
  platform::SetDecimalSeparator(',');
  QWidget form;
  auto* other = new QLineEdit(&form);
  auto* edit = new QLineEdit(&form);
  form.show();
  other->setFocus();
  QApplication::processEvents();
  edit->setText("-");
  NormaliseEditNumber(edit, -10, 10);
  EXPECT_EQ(edit->text().toStdString(), "0");
  QApplication::processEvents();
  EXPECT_TRUE(edit->hasFocus());

  // An empty text is 0 without moving the focus.
  other->setFocus();
  QApplication::processEvents();
  edit->setText("");
  NormaliseEditNumber(edit, -10, 10);
  QApplication::processEvents();
  EXPECT_EQ(edit->text().toStdString(), "0");
  EXPECT_TRUE(other->hasFocus());
}

TEST_F(NumberInputTest, SpinFieldsEndWithFourDecimals) {
  platform::SetDecimalSeparator(',');
  TFSpinEdit spin;
  spin.Precision = 4;
  spin.MinValue = -1000;
  spin.MaxValue = 1000;
  spin.setText("1.23456");
  NormaliseNumberInput(&spin, -1000, 1000);
  EXPECT_NEAR(spin.Value(), 1.2346, 1e-6);
  EXPECT_EQ(spin.text().toStdString(), "1,2346");

  spin.setText("3*4");
  NormaliseNumberInput(&spin, 0, 10);
  EXPECT_NEAR(spin.Value(), 10, 1e-6);
}

// An expression the parser refuses never turns a spin field into 0: the
// field shows its value again, beeps and takes the focus.
TEST_F(NumberInputTest, ARefusedExpressionKeepsTheSpinFieldsValue) {
  platform::SetDecimalSeparator(',');
  QWidget form;
  auto* other = new QLineEdit(&form);
  auto* spin = new TFSpinEdit(&form);
  form.show();
  spin->SetValue(2.5f);
  for (const char* typed : {"1/0", "(-8)^0.5", "2*", "12,5.5"}) {
    SCOPED_TRACE(typed);
    other->setFocus();
    QApplication::processEvents();
    const int beeps = TFSpinEdit::BeepCount;
    spin->setText(typed);
    NormaliseNumberInput(spin, -100, 100);
    EXPECT_FLOAT_EQ(spin->Value(), 2.5f);
    EXPECT_EQ(TFSpinEdit::BeepCount, beeps + 1);
    QApplication::processEvents();
    EXPECT_TRUE(spin->hasFocus());
  }
  // Powers of negative numbers are no longer refused.
  spin->setText("(-2)^3");
  NormaliseNumberInput(spin, -100, 100);
  EXPECT_FLOAT_EQ(spin->Value(), -8.0f);
}

TEST_F(NumberInputTest, ComboBoxesTakeOnlyTheSeparator) {
  platform::SetDecimalSeparator(',');
  struct Case {
    const char* typed;
    double min, max;
    const char* shown;
  } cases[] = {
      {"12.5", 0, 100, "12,5"},
      {"2*3", 0, 100, "0"},   // no expressions in combo boxes
      {"2*3", 1, 100, "1"},   // ... the 0 is clamped like any value
      {"500", 0, 360, "360"},
  };
  for (const Case& c : cases) {
    QComboBox combo;
    combo.setEditable(true);
    combo.setCurrentText(c.typed);
    NormaliseComboNumber(&combo, c.min, c.max);
    EXPECT_EQ(combo.currentText().toStdString(), c.shown) << c.typed;
  }
}

TEST_F(NumberInputTest, ReadingLeavesTheEditAlone) {
  platform::SetDecimalSeparator(',');
  QLineEdit edit;
  edit.setText("2*3,5");
  EXPECT_DOUBLE_EQ(ReadEditNumber(&edit, -100, 100), 7);
  EXPECT_EQ(edit.text().toStdString(), "2*3,5");
  edit.setText("1e9");
  EXPECT_DOUBLE_EQ(ReadEditNumber(&edit, -100, 100), 100);
  edit.setText("-");
  EXPECT_DOUBLE_EQ(ReadEditNumber(&edit, -100, 100), 0);
}
