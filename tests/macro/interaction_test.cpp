// What a macro asks of the user: picks, the hint line, function keys and
// the dialogs it builds.
#include "drawing_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include "macro/macrohooks.h"
#include "macro/runtimedialogs.h"
#include "state/tools.h"

namespace {

// Test bed for macros that wait for the user. Callbacks and dialogs live in globals, so whatever a
// test installs is taken down here before the base fixture cleans up.
class MacroInteractionTest : public MacroDrawingTest {
 protected:
  void TearDown() override {
    // HintLine's callbacks hold a reference to a vector local to that test; left set, a later hint
    // would write to a destroyed object.
    gMacroShowHint = nullptr;
    gMacroHideHint = nullptr;
    DestroyMacroDialog();
    MacroDrawingTest::TearDown();
  }
  // Answers the next dialog a macro shows: looks at it, then presses its
  // button number `button` (1-based).
  void AnswerDialog(int button, std::function<void(TMacroDialog&)> look = {}) {
    // Must be called before Run: the zero timer fires only once an event loop turns, which happens
    // while the macro waits in its dialog. Both arguments are captured by value because
    // AnswerDialog has returned by then.
    QTimer::singleShot(0, [button, look] {
      TMacroDialog* d = gMacroDialog;
      ASSERT_NE(d, nullptr);
      if (look) look(*d);
      d->Buttons.at(button - 1)->click();
    });
  }
};

TEST_F(MacroInteractionTest, PickRestoresTheDrawingModeAndRubberBandFollowsGetCursorPlus) {
  // The mode in force before the pick; GETCURSORPLUS switches to 39, and both ways of ending the
  // pick must bring 100 back.
  gDrawingMode = 100;
  Run("3 4 MOVETO GETCURSORPLUS cursorx");
  EXPECT_EQ(gDrawingMode, 39);
  EXPECT_EQ(gMacroLineToReference, 1);
  EXPECT_DOUBLE_EQ(gReferencePointX, 3);
  // Macro y points up and drawing y down, so 3 4 MOVETO leaves the reference point at (3, -4).
  EXPECT_DOUBLE_EQ(gReferencePointY, -4);
  // Plays the user's click: the point and button are set by hand, then the timer handler resumes
  // the suspended run, which goes on to push cursorx as 10.
  gPoint1X = 10;
  gPoint1Y = -20;
  gMacroMouseButton = 1;
  MacroResumeTimerFired();
  EXPECT_EQ(gDrawingMode, 100);
  EXPECT_EQ(gMacroStack, std::vector<std::string>{"10"});
  Run("GETCURSOR");
  // Plain GETCURSOR has to clear the flag, which the GETCURSORPLUS before it left at 1.
  EXPECT_EQ(gMacroLineToReference, 0);
  MacroAbortClick();
  MacroResumeTimerFired();
  EXPECT_EQ(gDrawingMode, 100);
}

TEST_F(MacroInteractionTest, HintLine) {
  std::vector<std::string> shown;
  gMacroShowHint = [&shown](const std::string& text) { shown.push_back(text); };
  gMacroHideHint = [&shown] { shown.push_back("<weg>"); };
  EXPECT_EQ(Run("(Punkt wählen) SHOWHINT HIDEHINT"), Stack{});
  // Two commands give three entries: the hint is hidden by HIDEHINT and once more before Run
  // returns.
  EXPECT_EQ(shown, (std::vector<std::string>{"Punkt wählen", "<weg>", "<weg>"}));
  Run("SHOWHINT");
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Zuwenig Parameter für SHOWHINT"});
}

TEST_F(MacroInteractionTest, GetFKeyReportsTheFunctionKeyPressed) {
  Run("1");  // the key watch starts with the first run
  // A plain widget unknown to the macro, so the key has to be noticed for the whole application.
  QWidget target;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QApplication::sendEvent(&target, &press);
  EXPECT_EQ(Run("GETFKEY fkey"), Stack{"5"});
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
  QApplication::sendEvent(&target, &release);
  EXPECT_EQ(Run("GETFKEY fkey"), Stack{"0"});
  // A key pressed and let go between two queries still counts once.
  QApplication::sendEvent(&target, &press);
  QApplication::sendEvent(&target, &release);
  // The first query uses up the remembered press, so the second one yields 0.
  EXPECT_EQ(Run("GETFKEY fkey GETFKEY fkey"), (Stack{"5", "0"}));
}

TEST_F(MacroInteractionTest, DialogHandsItsControlsBack) {
  AnswerDialog(1, [](TMacroDialog& d) {
    ASSERT_EQ(d.RadioButtons.size(), 2u);
    EXPECT_FALSE(d.RadioButtons[0]->isChecked());
    EXPECT_TRUE(d.RadioButtons[1]->isChecked());
    EXPECT_EQ(d.windowTitle(), "Wahl");
    EXPECT_EQ(d.objectName(), "Makrodialog");
  });
  // SETDEFAULT and the results count from 1: 2 SETDEFAULT checks RadioButtons[1], and
  // psradiobutton returns 2.
  EXPECT_EQ(Run("Wahl 200 100 BEGINDIALOG A 10 10 RADIOBUTTON B 10 30 RADIOBUTTON "
                "2 SETDEFAULT OK 10 60 BUTTON ENDDIALOG psradiobutton psbutton"),
            (Stack{"2", "1"}));
  // The dialog is already gone here; the macro read its results from variables after ENDDIALOG.
  EXPECT_EQ(gMacroDialog, nullptr);

  // Lists take the item pushed last as their first item.
  AnswerDialog(2, [](TMacroDialog& d) {
    ASSERT_EQ(d.ComboBoxes.size(), 1u);
    EXPECT_EQ(d.ComboBoxes[0]->itemText(0), "z");
    EXPECT_EQ(d.ListBoxes[0]->count(), 2);
  });
  // The last number before COMBOBOX and LISTBOX is how many items to take from the stack, 3 and 2
  // here. With no radio button in this dialog psradiobutton is 0, although the run before gave 2.
  EXPECT_EQ(Run("Liste 300 200 BEGINDIALOG x y z 100 10 10 3 COMBOBOX 2 SETDEFAULT "
                "p q 100 50 10 40 2 LISTBOX 1 SETDEFAULT "
                "CHECKBOX1 10 100 CHECKBOX 100 10 130 (vorgabe) DEFAULTEDIT 1 SETDEFAULT "
                "Ja 10 160 BUTTON Nein 80 160 BUTTON ENDDIALOG "
                "pscombobox1 pslistbox1 pscheck1 psedit1 psbutton psradiobutton"),
            (Stack{"2", "1", "-1", "vorgabe", "2", "0"}));
}

TEST_F(MacroInteractionTest, DialogErrors) {
  Run("Text 10 10 LABEL");
  EXPECT_EQ(messages_.Texts().back(), "LABEL außerhalb von Dialogdefintionen nicht erlaubt");
  Run("A 100 100 BEGINDIALOG B 100 100 BEGINDIALOG");
  EXPECT_EQ(messages_.Texts().back(), "BEGINDIALOG innerhalb von Dialogdefintionen nicht erlaubt");
  // The error also discards the half-built dialog A, so the next run starts outside a definition.
  EXPECT_EQ(gMacroDialog, nullptr);
  Run("A 100 100 BEGINDIALOG fehlt.png 0 0 10 10 0 IMAGE");
  EXPECT_EQ(messages_.Texts().back(), "Fehlende Datei: " + folder_ + "fehlt.png");
  EXPECT_EQ(gMacroDialog, nullptr);
  Run("ENDDIALOG");
  EXPECT_EQ(messages_.Texts().back(), "ENDDIALOG außerhalb von Dialogdefintionen nicht erlaubt");
  // A picture of another kind than its name says stays out, with a word.
  WriteFile("logo.png", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>");
  Run("A 100 100 BEGINDIALOG logo.png 0 0 10 10 0 IMAGE");
  EXPECT_EQ(messages_.Texts().back(), "Die Datei logo.png ist keine PNG-Grafik.");
}

}  // namespace
