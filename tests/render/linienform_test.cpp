// The line-style dialog: the section rules of complex patterns, the dash
// lengths of simple patterns, renaming, loading and saving ".tlm" files,
// "als Standard", and that Cancel takes back whatever was changed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstring>

#include "kernel/objectstore.h"
#include "kernel/texts.h"
#include "platform/filedialog.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "render/schraffur_dlg.h"
#include "settings/linestyles.h"
#include "render/linien_form.h"
#include "settings/spinfield.h"
#include "state/folders.h"

namespace {

// Exercises the line-style dialog against the global pattern tables it edits. Clicks and edits
// write straight into those tables while the dialog is open, so the tests read the globals right
// after each action and again after OK, Cancel or the close box. The fixture gives each test an
// empty temporary program folder and freshly loaded patterns. Scripted responders, which must be
// installed before the click that triggers them, stand in for the file, name and message dialogs.
class LineStyleDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The trailing slash matters, because the tests form file paths by appending the bare file
    // name.
    folder_ = dir_.path().toStdString() + "/";
    gProgramFolder = folder_;
    platform::SetDecimalSeparator('.');
    LoadLinePatterns();
    ClearDrawing();
    gLastLinePatternFile.clear();
  }
  void TearDown() override {
    SetHatchNameResponder({});
    platform::SetFileDialogResponder({});
    // Cleared before the patterns are loaded again, so that this load no longer runs with the
    // test's temporary folder as program folder.
    gProgramFolder.clear();
    platform::ResetNumbers();
    LoadLinePatterns();
    ClearDrawing();
  }
  // Setting the text alone does not end the edit, so a focus-out event is sent too. sendEvent
  // delivers it synchronously, which lets the caller check the tables on the next line.
  static void Leave(TFSpinEdit* field, const QString& text) {
    field->setText(text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
  }
  // The path is captured by value because the responder outlives this call; it stays installed
  // until it is replaced or TearDown clears it.
  void AnswerFile(const std::string& path) {
    platform::SetFileDialogResponder([path](const platform::FileDialogRequest&, std::string& chosen) {
      chosen = path;
      return true;
    });
  }

  QTemporaryDir dir_;
  std::string folder_;
  platform::ScriptedResponder messages_;
};

TEST(SectionCodes, ClickRules) {
  struct Case {
    uint8_t code;
    int column;
    uint8_t want;
  };
  // Shape columns set one bit each, 7 to 9 giving 32, 64 and 128, and drop a dot or line from the
  // low two bits: 7 (4+2+1) with column 9 becomes 4+128 = 132. Switching off the last shape also
  // drops the filling, so 33 becomes 0, while 160 keeps its other shape as 128. Columns 1 to 3
  // replace the low two bits and leave bit 4 alone, so 5 becomes 6.
  const Case cases[] = {
      {0, 7, 32},  {32, 10, 33}, {33, 7, 0},   // square, filled, square off again
      {2, 2, 3},   {1, 2, 3},    {0, 2, 3},    {3, 2, 0},  {4, 2, 4},  // short line
      {1, 3, 2},   {3, 3, 2},    {2, 3, 0},    {5, 3, 6},              // long line
      {0, 1, 1},   {1, 1, 0},    {0, 4, 4},    {4, 4, 0},  {0, 6, 16},
      {1, 8, 64},  {7, 9, 132},  {160, 7, 128},                          // shapes
  };
  for (const Case& c : cases)
    EXPECT_EQ(SectionCodeAfterClick(c.code, c.column), c.want) << int(c.code) << " col " << c.column;
}

TEST_F(LineStyleDialog, SectionBoxesFollowTheCodes) {
  std::memset(SectionCodes[0], 0, 12);
  Tlinien_form d;
  d.show();
  d.PageControl1->setCurrentIndex(1);
  // Box indexes start at 0 and click columns at 1, so index 6 is column 7, code 32.
  d.Sections[0][6]->click();  // "Quadrat"
  EXPECT_EQ(SectionCodes[0][0], 32);
  EXPECT_TRUE(d.Sections[0][9]->isEnabled());   // "Füllung" needs a shape
  EXPECT_FALSE(d.Sections[0][0]->isEnabled());  // no dot beside a shape
  EXPECT_FALSE(d.Sections[0][1]->isEnabled());
  d.Sections[0][9]->click();
  EXPECT_EQ(SectionCodes[0][0], 33);
  EXPECT_TRUE(d.Sections[0][9]->isChecked());
  d.Sections[0][6]->click();
  EXPECT_EQ(SectionCodes[0][0], 0);
  EXPECT_FALSE(d.Sections[0][9]->isEnabled());
  EXPECT_FALSE(d.Sections[0][9]->isChecked());
  // Names run row by row with ten boxes each: 11 * 10 + 9 + 1 = 120.
  EXPECT_EQ(d.findChild<QCheckBox*>("CheckBox120"), d.Sections[11][9]);
  d.OkClick();
  EXPECT_EQ(SectionCodes[0][0], 0);
}

TEST_F(LineStyleDialog, DashLengthsRoundToHundredthsAndCancelTakesThemBack) {
  const TDashEntry before = gDashTable[12];
  Tlinien_form d;
  d.show();
  // The comma is accepted although the decimal separator is set to a point.
  Leave(d.abstand[2], "2,3456");
  EXPECT_DOUBLE_EQ(gDashTable[12].Dashes[2], 2.35);
  EXPECT_EQ(gDashTable[12].DashCount, 12);
  // The stored total has to follow each edited length.
  double sum = 0;
  for (double v : gDashTable[12].Dashes) sum += v;
  EXPECT_DOUBLE_EQ(gDashTable[12].TotalLength, sum);
  d.Button2->click();  // "A&bbrechen"
  EXPECT_EQ(gDashTable[12].Dashes[2], before.Dashes[2]);
  EXPECT_EQ(gDashTable[12].DashCount, before.DashCount);
}

TEST_F(LineStyleDialog, CancelTakesBackRenameAndLoad) {
  const std::string oldName = LinePatternNames[1];
  // A file whose first complex pattern is named "Geladen".
  LinePatternNames[1] = "Geladen";
  ASSERT_TRUE(WriteLinePatternFile(folder_ + "andere.tlm"));
  // Put back before the dialog is built, so that the old name is what Cancel must return to.
  LinePatternNames[1] = oldName;

  Tlinien_form d;
  d.show();
  d.PageControl1->setCurrentIndex(1);
  SetHatchNameResponder([](std::string& name) {
    EXPECT_FALSE(name.empty());  // the current name is offered
    name = "Neu.er";
    return true;
  });
  d.rename_btn->click();
  EXPECT_EQ(LinePatternNames[1], "Neu_er");
  // Row 0 of the list shows pattern 1, and the point in the name has become an underscore.
  EXPECT_EQ(d.namen->itemText(0), "Neu_er");
  AnswerFile(folder_ + "andere.tlm");
  d.Button1->click();  // "&Laden..."
  EXPECT_TRUE(messages_.Messages().empty());  // an empty drawing asks nothing
  EXPECT_EQ(LinePatternNames[1], "Geladen");
  EXPECT_EQ(gLastLinePatternFile, folder_ + "andere.tlm");
  d.close();  // the close box cancels too
  EXPECT_EQ(LinePatternNames[1], oldName);
}

TEST_F(LineStyleDialog, LoadingIntoADrawingAsksFirst) {
  AddLine(0, 0, 0, 10, 10);
  Tlinien_form d;
  d.show();
  // Queued before the click, since the question is answered while the click is still being
  // handled.
  messages_.Answer(platform::MsgResult::No);
  bool asked = false;
  platform::SetFileDialogResponder([&](const platform::FileDialogRequest&, std::string&) {
    asked = true;
    return false;
  });
  d.Button1->click();
  EXPECT_TRUE(messages_.Saw("Laden neuer Linienmuster überschreibt die vorhandenen selbstdefinierten "
                            "Linienmuster in der Zeichnung! Fortfahren?"));
  EXPECT_FALSE(asked);
  d.reject();
}

TEST_F(LineStyleDialog, SaveAndStandard) {
  Tlinien_form d;
  d.show();
  d.StandardClick();  // no "standard.tlm": nothing happens
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folder_ + "standard.tlm")));
  AnswerFile(folder_ + "meine.tlm");
  d.Button4->click();
  EXPECT_TRUE(QFile::exists(QString::fromStdString(folder_ + "meine.tlm")));
  {
    // The inner block closes the file, so its bytes are on disk before StandardClick runs.
    QFile f(QString::fromStdString(folder_ + "standard.tlm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("TLM\r\n");
  }
  d.StandardClick();
  QFile f(QString::fromStdString(folder_ + "standard.tlm"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The stub had a single line break, so 601 shows that the existing file was replaced with a full
  // pattern set.
  EXPECT_EQ(f.readAll().count('\n'), 601);
  d.OkClick();
}

}  // namespace
