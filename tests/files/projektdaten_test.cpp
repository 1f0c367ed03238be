// The drawing information dialog and the title-block table.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include "files/projektdaten_unit.h"
#include "kernel/texts_store.h"
#include "render/titleblock.h"

namespace {

// Runs the dialog without showing a window: a test puts values into gTitleBlockTable, lets
// FormShow load them into the fields, edits fields by their object names, and confirms with
// Button1Click, which writes back to the table. Each table row holds a placeholder name, a value
// and a meaning, in that order. The table and the date override are global, so they are reset
// around each test.
class ProjektdatenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& row : gTitleBlockTable)
      for (auto& cell : row) cell.clear();
    // A fixed day makes the dates that the dialog enters predictable; the null date in TearDown
    // ends the override.
    gTitleBlockTodayOverride = QDate(2027, 3, 5);
    dialog_.init();
  }
  void TearDown() override {
    gTitleBlockTodayOverride = QDate();
    for (auto& row : gTitleBlockTable)
      for (auto& cell : row) cell.clear();
  }
  template <typename T>
  T* Find(const char* name) {
    T* w = dialog_.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  TProjektdaten dialog_;
};

TEST_F(ProjektdatenTest, InitAndClear) {
  EXPECT_EQ(gTitleBlockTable[0][0], "$BauhName");
  EXPECT_EQ(gTitleBlockTable[35][2], "Erste Anderung Name");
  EXPECT_EQ(gTitleBlockTable[51][0], "$Koor");
  EXPECT_EQ(gTitleBlockTable[32][1], "9.0");
  EXPECT_EQ(dialog_.windowTitle(), "Zeichnungsinformationen");
  // Filling every row first shows where clear() stops: rows 0 to 46 lose their value, 47 to 51
  // keep it.
  for (int row = 0; row < 52; ++row) gTitleBlockTable[row][1] = "v";
  dialog_.clear();
  for (int row = 0; row < 47; ++row) EXPECT_EQ(gTitleBlockTable[row][1], "") << row;
  for (int row = 47; row < 52; ++row) EXPECT_EQ(gTitleBlockTable[row][1], "v") << row;
  EXPECT_EQ(gTitleBlockTable[9][0], "$ProjName");  // names and meanings stay
  EXPECT_EQ(gTitleBlockTable[9][2], "Projekt Name");
}

TEST_F(ProjektdatenTest, FirstShowOfAnEmptyDrawing) {
  // Taken before FormShow, so that a change of the default locale's date format would show in the
  // comparison at the end.
  const QLocale locale;
  dialog_.FormShow();
  EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "");
  EXPECT_EQ(Find<QComboBox>("ComboBox1")->currentText(), "Frau");
  EXPECT_EQ(Find<QComboBox>("ComboBox2")->currentText(), "Frau");
  EXPECT_EQ(Find<QComboBox>("ComboBox3")->currentText(), "");
  EXPECT_TRUE(dialog_.ChangeGroups[1]->isHidden());
  EXPECT_EQ(gTitleBlockTable[34][1], "05.03.2027");
  EXPECT_EQ(QLocale().dateFormat(), locale.dateFormat());  // the locale is left alone
}

TEST_F(ProjektdatenTest, ConfirmingKeepsRowsTheUserCannotEdit) {
  // These rows are filled before FormShow, so the confirmation has to bring them through unchanged
  // while row 9 takes the edited text.
  gTitleBlockTable[31][1] = "$FreiText";
  gTitleBlockTable[33][1] = "Meier";
  gTitleBlockTable[10][1] = "01.02.2027";
  dialog_.FormShow();
  Find<QLineEdit>("Edit1")->setText("Neubau Ost");
  dialog_.Button1Click();
  EXPECT_EQ(gTitleBlockTable[9][1], "Neubau Ost");
  EXPECT_EQ(gTitleBlockTable[10][1], "01.02.2027");
  EXPECT_EQ(gTitleBlockTable[31][1], "$FreiText");
  EXPECT_EQ(gTitleBlockTable[32][1], "9.0");
  EXPECT_EQ(gTitleBlockTable[33][1], "Meier");
}

TEST_F(ProjektdatenTest, ChangeRecordsFillOneAfterAnother) {
  dialog_.FormShow();
  Find<QLineEdit>("Edit25")->setText("Schulz");
  Find<QComboBox>("ComboBox3")->setCurrentText("Herr");
  dialog_.Button1Click();
  EXPECT_EQ(gTitleBlockTable[35][1], "Schulz");
  EXPECT_EQ(gTitleBlockTable[36][1], "Herr");
  // The date was not typed: confirming a newly named record enters the current day beside it.
  EXPECT_EQ(gTitleBlockTable[37][1], "05.03.2027");

  dialog_.FormShow();
  EXPECT_FALSE(Find<QLineEdit>("Edit25")->isEnabled());
  // With one record filled, just the next group is offered; the one after it stays hidden.
  EXPECT_FALSE(dialog_.ChangeGroups[1]->isHidden());
  EXPECT_TRUE(dialog_.ChangeGroups[2]->isHidden());
  // A later salutation is taken; the name and date stay.
  Find<QComboBox>("ComboBox3")->setCurrentText("Firma");
  // setText also works on a disabled field, so this proves that confirming ignores the new name
  // rather than relying on the lock.
  Find<QLineEdit>("Edit25")->setText("Anders");
  // A later day shows that the second confirmation does not stamp the finished record again.
  gTitleBlockTodayOverride = QDate(2027, 4, 1);
  dialog_.Button1Click();
  EXPECT_EQ(gTitleBlockTable[35][1], "Schulz");
  EXPECT_EQ(gTitleBlockTable[36][1], "Firma");
  EXPECT_EQ(gTitleBlockTable[37][1], "05.03.2027");
}

}  // namespace
