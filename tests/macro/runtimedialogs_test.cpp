// Run-time dialogs: the values a dialog hands back, the input window, the
// file search and the style character.
#include "macro_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>

#include "macro/runtimedialogs.h"

namespace {

// Fixture for the run-time dialogs. The dialog under test sits in the global gMacroDialog, so
// TearDown destroys whatever a test left there before the base fixture cleans up.
class MacroDialogTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    Run("1");  // a run leaves the predefined variables
  }
  void TearDown() override {
    DestroyMacroDialog();
    MacroTest::TearDown();
  }
  // Overwrites gMacroDialog without destroying an earlier dialog, so a test that needs a second
  // one calls DestroyMacroDialog first.
  TMacroDialog* NewDialog() {
    gMacroDialog = new TMacroDialog();
    return gMacroDialog;
  }
};

TEST_F(MacroDialogTest, PressedButtonWritesTheResultVariables) {
  TMacroDialog* d = NewDialog();
  d->Buttons = {new QPushButton("a", d), new QPushButton("b", d)};
  d->Edits = {new QLineEdit("Text", d)};
  d->CheckBoxes = {new QCheckBox(d), new QCheckBox(d)};
  d->CheckBoxes[0]->setChecked(true);
  d->ComboBoxes = {new QComboBox(d)};
  // A value the click would not write by itself, so the check below can tell "left alone" from
  // "set to 0".
  MacroSetVariable("psradiobutton", "7");
  MacroDialogButtonClick(d->Buttons[1]);
  // Results count from 1: Buttons[1] gives 2. A ticked check box gives -1, an unticked one 0, and
  // the empty combo box, whose Qt index is -1, gives 0.
  EXPECT_EQ(Var("psbutton"), "2");
  EXPECT_EQ(Var("psimagebutton"), "0");
  EXPECT_EQ(Var("psedit1"), "Text");
  EXPECT_EQ(Var("pscheck1"), "-1");
  EXPECT_EQ(Var("pscheck2"), "0");
  EXPECT_EQ(Var("pscombobox1"), "0");
  EXPECT_EQ(Var("psradiobutton"), "7");  // no radio buttons: unchanged
  // Taken after the first click, so the comparison at the end fails if a second dialog appends
  // rows instead of reusing these.
  const size_t rows = gMacroVariables.size();

  // A later dialog overwrites the same rows.
  DestroyMacroDialog();
  d = NewDialog();
  d->Buttons = {new QPushButton("a", d)};
  d->Edits = {new QLineEdit("Neu", d)};
  d->RadioButtons = {new QRadioButton(d), new QRadioButton(d)};
  d->RadioButtons[1]->setChecked(true);
  MacroDialogButtonClick(d->Buttons[0]);
  EXPECT_EQ(Var("psbutton"), "1");
  EXPECT_EQ(Var("psedit1"), "Neu");
  EXPECT_EQ(Var("psradiobutton"), "2");
  EXPECT_EQ(gMacroVariables.size(), rows);
}

TEST_F(MacroDialogTest, ErrorDestroysTheDialogBeingDefined) {
  NewDialog();
  MacroError(1, "EDIT");
  EXPECT_EQ(gMacroDialog, nullptr);
  EXPECT_TRUE(gMacroAbort);
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Zuwenig Parameter für EDIT"});
}

TEST_F(MacroDialogTest, InputReplacesTheQuestionByTheAnswer) {
  // INPUT blocks in a modal window, so the answer is queued beforehand and runs once that window's
  // event loop starts.
  QTimer::singleShot(0, [] {
    auto* window = dynamic_cast<TDateneingabe*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Dateneingabe");
    EXPECT_EQ(window->Frage->text(), "Breite?");
    EXPECT_TRUE(window->Antwort->text().isEmpty());
    window->Antwort->setText("12");
    window->Button1->click();
  });
  // Only the question on top of the stack is consumed; "a" below it stays.
  EXPECT_EQ(Run("a Breite? INPUT"), (Stack{"a", "12"}));
}

TEST_F(MacroDialogTest, FileSearchListsTheFolderBeforeItsSubfolders) {
  namespace fs = std::filesystem;
  fs::create_directories(folder_ + "b/c");
  fs::create_directories(folder_ + ".versteckt");
  for (const char* name : {"x.txt", "b/x.txt", "b/c/x.txt", ".versteckt/x.txt", "b/y.dat"})
    WriteFile(name, "");
  std::vector<std::string> list;
  MacroFindAllFiles(folder_ + "*.txt", list);
  // The hidden folder is skipped although its file matches, and y.dat fails the pattern.
  EXPECT_EQ(list, (std::vector<std::string>{folder_ + "x.txt", folder_ + "b/x.txt",
                                            folder_ + "b/c/x.txt"}));
}

TEST_F(MacroDialogTest, StyleCharacter) {
  // The result is a single digit, so style 12 falls back to "0".
  const std::pair<int, std::string> cases[] = {{0, "0"}, {3, "3"}, {9, "9"}, {12, "0"}};
  for (const auto& [style, text] : cases) {
    gMacroTextStyle = style;
    EXPECT_EQ(MacroStyleChar(), text) << style;
  }
  gMacroTextStyle = 0;
}

}  // namespace
