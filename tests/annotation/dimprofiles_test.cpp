// Dimension profile files: the dimension style dialog's controls written as
// 56 lines and read back, shorter and damaged files, the decimal separator,
// and the profile box.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "annotation/dimstyledialog.h"
#include "annotation/measurestate.h"
#include "annotation/modal.h"
#include "kernel/dimensions_store.h"
#include "kernel/selectionstate.h"
#include "mainwindow/mainwindow_fixture.h"
#include "platform/filedialog.h"
#include "platform/messages.h"
#include "state/folders.h"
#include "platform/numbers.h"

namespace {

// Checks that dimension profiles survive the way from the dialog's controls to a file and back.
// Most tests change one dialog, save it with speichern, and load the file into a second, freshly
// prepared dialog whose controls are then compared as text. Lines and Write take files apart and
// rebuild them, so that shortened or altered copies can be fed to laden. The profile folder, the
// decimal separator and the dimension settings are program-wide, so the fixture sets them before
// each test. The last test leaves files aside and opens the dialog from the main window's menu.
class DimProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestFolders();
    ASSERT_TRUE(folder.isValid());
    // File() puts this in front of every name, so the trailing slash is needed. It must be set
    // before a dialog is prepared, because the profile box lists this folder.
    gProgramFolder = folder.path().toStdString() + "/";
    ResetDimensionState();
    ResetMeasureState();
    gSelectionPresent = 0;
    // The tests type and expect numbers such as "2,5", so the separator is fixed here and does not
    // depend on the machine's locale.
    platform::SetDecimalSeparator(',');
  }
  void TearDown() override {
    platform::ResetNumbers();
    ResetDimensionState();
  }
  std::string File(const std::string& name) { return gProgramFolder + name; }
  // Binary mode keeps CR LF as two characters on every platform. A file that cannot be opened
  // gives an empty string.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Text after the last CR LF is dropped: "a\r\nb" gives the single entry "a". A last line without
  // its line end therefore shows up as a line too few.
  static std::vector<std::string> Lines(const std::string& data) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at = data.find("\r\n"); at != std::string::npos; at = data.find("\r\n", from)) {
      out.push_back(data.substr(from, at - from));
      from = at + 2;
    }
    return out;
  }
  // Ends every line, the last included, in CR LF; an empty list makes an empty file.
  static void Write(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& l : lines) out << l << "\r\n";
  }
  // Every control a profile holds, as text.
  static std::string Controls(TVermassung& d) {
    std::string s;
    for (QRadioButton* r : d.findChildren<QRadioButton*>())
      s += r->objectName().toStdString() + "=" + (r->isChecked() ? "1" : "0") + " ";
    // The state is written as a number (0, 1 or 2), so a partially checked box differs from a
    // checked one.
    for (QCheckBox* c : d.findChildren<QCheckBox*>())
      if (c->objectName() != "CheckBox15")
        s += c->objectName().toStdString() + "=" + std::to_string(c->checkState()) + " ";
    for (const char* e : {"edit1", "FSpinEdit2", "edit2", "edit3", "edit4", "edit5",
                          "mastexthoehe", "toleranztexthoehe", "Edit7", "Edit8", "Edit9",
                          "Edit10", "FSpinEdit3", "FSpinEdit4"})
      s += std::string(e) + "=" + d.Edit(e)->text().toStdString() + " ";
    for (const char* c : {"ComboBox1", "ComboBox3", "Combobox4", "ComboBox7"})
      s += std::string(c) + "=" + d.Combo(c)->currentText().toStdString() + " ";
    return s + "Shape2=" + std::to_string(d.Shape2Colour());
  }
  // A dialog with every control away from its start value.
  static void ChangeEverything(TVermassung& d) {
    d.Radio("RadioButton3")->setChecked(true);
    d.Radio("RadioButton7")->setChecked(true);
    d.Radio("RadioButton12")->setChecked(true);
    // Flipping each box, instead of setting a fixed value, moves it away from its start value
    // whatever that was.
    for (const char* c : {"CheckBox1", "CheckBox4", "CheckBox6", "CheckBox8", "CheckBox12",
                          "CheckBox13", "CheckBox14", "CheckBox16", "CheckBox18", "CheckBox19",
                          "CheckBox21", "CheckBox23"})
      d.Check(c)->setChecked(!d.Check(c)->isChecked());
    const std::pair<const char*, const char*> edits[] = {
        {"edit1", "2,5"},   {"FSpinEdit2", "9"},         {"edit2", "1,123"}, {"edit3", "4"},
        {"edit4", "3"},     {"edit5", "6"},              {"mastexthoehe", "7"},
        {"toleranztexthoehe", "2"}, {"Edit7", "+0,1"},   {"Edit8", "-0,2"},
        {"Edit9", "ca. "},  {"Edit10", " m"},            {"FSpinEdit3", "12,5"},
        {"FSpinEdit4", "5"}};
    for (const auto& [name, text] : edits) d.Edit(name)->setText(QString::fromUtf8(text));
    d.Combo("ComboBox1")->setCurrentIndex(5);
    d.Combo("Combobox4")->setCurrentIndex(7);
    d.Combo("ComboBox7")->setCurrentIndex(0);
    // The number of entries can differ between machines. With more than one, the second is taken;
    // otherwise -1 clears the selection.
    d.Combo("ComboBox3")->setCurrentIndex(d.Combo("ComboBox3")->count() > 1 ? 1 : -1);
    d.Radio("RadioGroup2Item1")->setChecked(true);
  }
  QTemporaryDir folder;
};

TEST_F(DimProfileTest, WrittenProfileHas56CrlfLinesAndReadsBackWhole) {
  TVermassung a;
  a.SetObjectMode(false, true);
  a.PrepareShow();
  ChangeEverything(a);
  ASSERT_TRUE(a.speichern(File("Bau.krb")));
  const std::vector<std::string> lines = Lines(Read(File("Bau.krb")));
  ASSERT_EQ(lines.size(), 56u);
  // The line count alone would not notice a tail after the last CR LF, since Lines drops it.
  // Adding 2 to each line's length must give the exact file size.
  EXPECT_EQ(Read(File("Bau.krb")).size(), [&] {
    size_t n = 0;
    for (const auto& l : lines) n += l.size() + 2;
    return n;
  }()) << "every line ends in CR LF";
  // The indices count from 0, so lines[25] is the 26th line of the file. A chosen radio button is
  // written as -1, one not chosen as 0.
  EXPECT_EQ(lines[2], "-1") << "Kreis";
  EXPECT_EQ(lines[0], "0");
  EXPECT_EQ(lines[25], "2,5");
  EXPECT_EQ(lines[27], "1,12300002574921") << "the box holds single precision";
  EXPECT_EQ(lines[37], "5");
  EXPECT_EQ(lines[45], "ca. ");
  EXPECT_EQ(lines[48], "1");

  TVermassung b;
  b.SetObjectMode(false, true);
  b.PrepareShow();
  // The two dialogs must differ before the load, or the comparison after it would prove nothing.
  ASSERT_NE(Controls(a), Controls(b));
  ASSERT_TRUE(b.laden(File("Bau.krb")));
  // The single-precision value reads back as written.
  b.Edit("edit2")->setText("1,123");
  // Dialog a still shows the typed "1,123", while the file holds the longer single-precision text;
  // hence edit2 of b was set by hand before the comparison.
  EXPECT_EQ(Controls(b), Controls(a));
  EXPECT_EQ(CurrentDimensionSettings.Terminator, 2) << "a marker button acts at once";
  EXPECT_EQ(int(CurrentDimensionSettings.TextRightWhenCramped), int(a.Check("CheckBox14")->isChecked()));
}

TEST_F(DimProfileTest, ShortDamagedMissingAndOutOfRangeFiles) {
  TVermassung a;
  a.PrepareShow();
  ChangeEverything(a);
  ASSERT_TRUE(a.speichern(File("p.krb")));
  std::vector<std::string> lines = Lines(Read(File("p.krb")));

  TVermassung b;
  b.PrepareShow();
  // Edit9 is stored in lines[45], beyond the 43 lines kept below, so this text must survive the
  // load.
  b.Edit("Edit9")->setText("vorher");
  b.Check("CheckBox23")->setChecked(false);
  // 43 lines, indices 0 to 42, are the shortest file accepted here; 42 lines are refused further
  // down.
  Write(File("short.krb"), std::vector<std::string>(lines.begin(), lines.begin() + 43));
  ASSERT_TRUE(b.laden(File("short.krb")));
  EXPECT_EQ(b.Edit("edit1")->text(), "2,5");
  EXPECT_EQ(b.Edit("Edit9")->text(), "vorher") << "the later blocks keep their values";
  EXPECT_FALSE(b.Check("CheckBox23")->isChecked());

  // A damaged file and one that ends too early change nothing.
  TVermassung c;
  c.PrepareShow();
  const std::string before = Controls(c);
  std::vector<std::string> damaged = lines;
  // lines[25] with edit1's value comes before the bad line. Unchanged controls therefore show that
  // nothing is applied until the file has been read without error.
  damaged[30] = "abc";
  Write(File("damaged.krb"), damaged);
  EXPECT_FALSE(c.laden(File("damaged.krb")));
  Write(File("cut.krb"), std::vector<std::string>(lines.begin(), lines.begin() + 42));
  EXPECT_FALSE(c.laden(File("cut.krb")));
  // 45 lines go two past the accepted length of 43 and end inside the next block, so the whole
  // file is refused, not just that block.
  Write(File("halfblock.krb"), std::vector<std::string>(lines.begin(), lines.begin() + 45));
  EXPECT_FALSE(c.laden(File("halfblock.krb")));
  EXPECT_FALSE(c.laden(File("missing.krb")));
  // One comparison covers all four refused loads, since c was not touched in between.
  EXPECT_EQ(Controls(c), before);

  // Lines 9 to 13 all false: no decimals button; 30 for edit1 is its maximum.
  for (int k = 8; k <= 12; ++k) lines[k] = "0";
  lines[25] = "30";
  lines[38] = "0";  // a whole number is the font's item index
  Write(File("range.krb"), lines);
  ASSERT_TRUE(c.laden(File("range.krb")));
  for (const char* r : {"RadioButton9", "RadioButton10", "RadioButton11", "RadioButton12",
                        "RadioButton13"})
    EXPECT_FALSE(c.Radio(r)->isChecked()) << r;
  EXPECT_EQ(c.Edit("edit1")->text(), "25");
  EXPECT_EQ(c.Combo("ComboBox3")->currentIndex(), 0);
}

TEST_F(DimProfileTest, EitherDecimalSeparatorReads) {
  TVermassung a;
  a.PrepareShow();
  a.Edit("edit1")->setText("2,5");
  ASSERT_TRUE(a.speichern(File("komma.krb")));
  // The separator changes between writing and reading: the file holds "2,5" and the second dialog
  // must show "2.5". The way back, from a point file to a comma display, follows below.
  platform::SetDecimalSeparator('.');
  TVermassung b;
  b.PrepareShow();
  ASSERT_TRUE(b.laden(File("komma.krb")));
  EXPECT_EQ(b.Edit("edit1")->text(), "2.5");
  ASSERT_TRUE(b.speichern(File("punkt.krb")));
  EXPECT_EQ(Lines(Read(File("punkt.krb")))[25], "2.5");
  platform::SetDecimalSeparator(',');
  ASSERT_TRUE(a.laden(File("punkt.krb")));
  EXPECT_EQ(a.Edit("edit1")->text(), "2,5");
}

TEST_F(DimProfileTest, TheProfileBoxListsSavesOnceAndLoads) {
  // Empty files are enough, as only their names are listed. "BAU.krb" and "zeichnung.KRB" show
  // that the extension is matched in either case and cut off, while the .txt file is left out.
  Write(File("BAU.krb"), {});
  Write(File("zeichnung.KRB"), {});
  Write(File("andere.txt"), {});
  TVermassung d;
  d.PrepareShow();
  QComboBox* box = d.Combo("ComboBox2");
  ASSERT_EQ(box->count(), 2);
  EXPECT_EQ(box->itemText(0), "BAU");
  EXPECT_EQ(box->itemText(1), "zeichnung");

  d.Edit("edit1")->setText("7");
  // Differs from the listed "BAU" in case only, so saving must write to BAU.krb and add no third
  // entry.
  box->setEditText("Bau");
  EXPECT_TRUE(d.findChild<QPushButton*>("Speicherbutton")->isEnabled());
  d.SpeicherbuttonClick();
  EXPECT_EQ(box->count(), 2) << "Bau is BAU";
  EXPECT_EQ(Lines(Read(File("BAU.krb"))).size(), 56u) << "the listed file is written";

  // Moves edit1 away from the saved 7, so that the 7 expected below can only come from the file.
  d.Edit("edit1")->setText("1");
  box->setCurrentIndex(0);
  d.ComboBox2Click();
  EXPECT_EQ(d.Edit("edit1")->text(), "7");
  EXPECT_EQ(d.Check("CheckBox16")->checkState(), Qt::PartiallyChecked);

  box->setEditText("");
  EXPECT_FALSE(d.findChild<QPushButton*>("Speicherbutton")->isEnabled());
}

TEST_F(DimProfileTest, AFailedWriteIsReported) {
  platform::ScriptedResponder messages;
  // This subfolder is never created, so the profile cannot be written. The box also starts empty,
  // which lets the final count of 0 show that the failed name was not added.
  gProgramFolder = folder.path().toStdString() + "/fehlt/";
  TVermassung d;
  d.PrepareShow();
  d.Combo("ComboBox2")->setEditText("Neu");
  d.SpeicherbuttonClick();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].text.find("Neu"), std::string::npos);
  EXPECT_EQ(d.Combo("ComboBox2")->count(), 0);
}

// The hidden file buttons write and read a profile anywhere through the file
// dialogs, with the dialogs' titles, and a cancelled dialog does nothing.
TEST_F(DimProfileTest, FileButtonsSaveAndLoadThroughTheFileDialogs) {
  gDimensionProfileFile = gProgramFolder + "standard.krb";
  std::vector<platform::FileDialogRequest> asked;
  // Given without an extension; loading "Eigen.krb" later succeeds only if saving has added it.
  std::string answer = folder.path().toStdString() + "/Eigen";
  // The responder holds answer by reference, so later assignments steer the following dialogs. An
  // empty answer makes it return false, as a cancelled dialog does.
  platform::SetFileDialogResponder([&](const platform::FileDialogRequest& r, std::string& chosen) {
    asked.push_back(r);
    chosen = answer;
    return !answer.empty();
  });
  TVermassung a;
  a.PrepareShow();
  ChangeEverything(a);
  // The button is looked up by its caption, and click() runs its handler although it is hidden.
  for (QPushButton* b : a.findChildren<QPushButton*>())
    if (b->text() == "Speichern...") b->click();
  TVermassung b;
  b.PrepareShow();
  answer = folder.path().toStdString() + "/Eigen.krb";
  b.LoadProfileFileClick();
  // Read back, and marked as after choosing a profile in the box.
  for (const char* e : {"edit1", "edit3", "Edit9", "FSpinEdit3"})
    EXPECT_EQ(b.Edit(e)->text(), a.Edit(e)->text()) << e;
  EXPECT_TRUE(b.Radio("RadioButton12")->isChecked());
  EXPECT_EQ(b.Check("CheckBox17")->checkState(), Qt::PartiallyChecked);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].title, "Bemaßungseinstellungen speichern");
  EXPECT_TRUE(asked[0].save);
  EXPECT_EQ(asked[1].title, "Bemaßungseinstellungen laden");
  EXPECT_EQ(asked[1].folder, folder.path().toStdString());
  // From here on the file dialog counts as cancelled.
  answer.clear();
  TVermassung c;
  c.PrepareShow();
  const std::string before = Controls(c);
  c.LoadProfileFileClick();
  EXPECT_EQ(Controls(c), before);
  // The responder refers to local variables of this test, so it is removed before they go out of
  // scope.
  platform::SetFileDialogResponder(nullptr);
}

using DimensionMenuTest = MainWindowTest;

TEST_F(DimensionMenuTest, TheOptionsMenuOpensTheDimensionSettings) {
  Start();
  QAction* item = window->Action("Vermaung2");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), QString::fromUtf8("&Bemaßung..."));
  ASSERT_NE(window->Action("Optionen1")->menu(), nullptr);
  EXPECT_TRUE(window->Action("Optionen1")->menu()->actions().contains(item));
  QString shown;
  // Stands in for running the dialog, which would otherwise wait for a user. It notes the title
  // and answers as if the dialog had been cancelled; it must be in place before the menu item is
  // triggered.
  SetModalRunner([&shown](QDialog& dialog) {
    shown = dialog.windowTitle();
    return int(QDialog::Rejected);
  });
  item->trigger();
  SetModalRunner(nullptr);
  EXPECT_EQ(shown, QString::fromUtf8("Bemaßungseinstellungen"));
}

}  // namespace
