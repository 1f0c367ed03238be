// The one-value input dialog: what "&OK" makes of the typed text, what Esc
// gives, and that a text that is no number is refused with a message.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/messages.h"
#include "platform/numbers.h"
#include "state/tools.h"
#include "tools/eingabefenster.h"

namespace {

class InputDialogTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so the dialog already exists when the limits are set. The
  // start value -1 differs from every result expected below, which makes an unwanted write
  // visible.
  void SetUp() override {
    platform::SetDecimalSeparator(',');
    gInputMin = -100.0;
    gInputMax = 100.0;
    gInputValue = -1.0;
  }
  void TearDown() override {
    // Separator and redraw flag are global and would otherwise carry over into the next test.
    platform::SetDecimalSeparator(0);
    gRedrawPending = 0;
  }
  platform::ScriptedResponder messages;
  TEingabefenster dialog;
};

// The value is rounded to four decimals while the field keeps the digits: 1.23456 gives 1.2346 but
// shows 1,23456. Clamping follows evaluation: -7-300 is -307 and becomes -100, in the field as
// well.
TEST_F(InputDialogTest, OkTakesNumbersAndExpressionsClampedAndRounded) {
  struct Case {
    const char* typed;
    double value;
    const char* shown;
  } cases[] = {{"2,5", 2.5, "2,5"},          {"3*4", 12.0, "12"},   {"1.23456", 1.2346, "1,23456"},
               {",5", 0.5, "0,5"},           {"250", 100.0, "100"}, {"-7-300", -100.0, "-100"}};
  for (const Case& c : cases) {
    dialog.Edit1->setText(c.typed);
    dialog.Button1Click();
    EXPECT_DOUBLE_EQ(gInputValue, c.value) << c.typed;
    EXPECT_EQ(dialog.result(), 1) << c.typed;
    EXPECT_EQ(dialog.Edit1->text().toStdString(), c.shown) << c.typed;
  }
  EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(InputDialogTest, TextThatIsNoNumberIsRefusedWithAMessage) {
  for (const char* typed : {"abc", "", "2,5x"}) {
    messages.Clear();
    // Result, value and messages are reset for each text, so a refusal is not judged by what the
    // previous one left.
    dialog.setResult(0);
    gInputValue = -1.0;
    dialog.Edit1->setText(typed);
    dialog.Button1Click();
    EXPECT_EQ(dialog.result(), 0) << typed;  // still open
    EXPECT_DOUBLE_EQ(gInputValue, -1.0) << typed;
    ASSERT_EQ(messages.Texts().size(), 1u) << typed;
    EXPECT_NE(messages.Texts()[0].find("keine gültige Zahl"), std::string::npos);
    EXPECT_EQ(dialog.Edit1->text().toStdString(), typed);
  }
}

TEST_F(InputDialogTest, EscapeGivesZeroAndKeepsTheText) {
  dialog.Edit1->setText("17");
  gInputValue = 5.0;
  // Queued before exec(), which blocks in its own event loop; the lambda runs there, once the
  // dialog is modal.
  QTimer::singleShot(0, [this] {
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    dialog.Edit1->setText("33");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog.Edit1, &press);
  });
  EXPECT_EQ(dialog.exec(), 2);
  EXPECT_DOUBLE_EQ(gInputValue, 0.0);
  EXPECT_EQ(dialog.Edit1->text().toStdString(), "33");
}

TEST_F(InputDialogTest, EnterAcceptsTheSelectedProposal) {
  dialog.Edit1->setText("4,25");
  QTimer::singleShot(0, [this] {
    // The proposal is selected on opening, so typing would replace it; Enter alone must still take
    // it as it stands.
    EXPECT_TRUE(dialog.Edit1->hasSelectedText());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.Edit1, &press);
  });
  EXPECT_EQ(dialog.exec(), 1);
  EXPECT_DOUBLE_EQ(gInputValue, 4.25);
}

}  // namespace
