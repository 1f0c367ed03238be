// The drawing options dialog and the multi-line dialog: values shown in the
// drawing's unit, limits, and what OK and Cancel leave behind (the program
// values, the settings file and the multi-line style files).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QTimer>

#include "kernel/geometry.h"
#include "kernel/lengthunits.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "settings/parallelinfos.h"
#include "settings/pathdialog.h"
#include "settings/projektoptionen_unit.h"
#include "settings/settingsfile.h"
#include "settings/spinfield.h"
#include "state/display.h"
#include "state/folders.h"
#include "state/settings.h"
#include "state/sheets.h"
#include "state/view.h"

namespace {

// Expects rather than asserts, because ASSERT_NE only compiles in functions that return void. A
// missing child is reported by name before the null pointer goes back to the caller.
template <class W>
W* FindIn(QWidget* dialog, const char* name) {
  W* w = dialog->findChild<W*>(QString::fromUtf8(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// setText alone does not count as user input, so the entry is committed by a focus-out event.
// sendEvent delivers it synchronously, which lets the event live on the stack and makes the result
// readable on the next line.
void TypeIntoAndLeave(QLineEdit* field, const QString& text) {
  field->setText(text);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(field, &out);
}

// click() runs the connected slots before it returns, but does nothing on a disabled button.
// QAbstractButton covers push buttons and radio buttons alike.
void ClickIn(QWidget* dialog, const char* name) { FindIn<QAbstractButton>(dialog, name)->click(); }

// Index, factor and name describe one unit and must change together.
void SetUnit(TLengthUnit unit) {
  gUnitIndex = unit;
  gUnitFactor = LengthUnitFactor(unit);
  gUnitName = LengthUnitName(unit);
}

// The dialogs work on program-wide variables, so each test starts from one known state:
// millimetres, 1:100, a 297 x 210 sheet with border, and settings files in a temporary folder.
// Tests change the globals before they build a dialog, and TearDown clears up for whatever runs
// next in the same process.
class StyleDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The closing slash matters: file names are appended to folder_ directly.
    folder_ = dir_.path().toStdString() + "/";
    gProgramFile = folder_ + "zeichnen";
    gProgramFolder = folder_;
    gMultiLineFolder.clear();
    ResetSettingsStore();
    ResetSettingsValues();
    gSettingsUserNameOverridden = true;
    gSettingsUserNameOverride = "meier";
    gSettingsConfigFolderOverride = folder_;
    // Fixes the separator, so that texts such as "29.7" do not depend on the machine.
    platform::SetDecimalSeparator('.');
    SetUnit(kUnitMM);
    gDrawingScale = 100;
    gSheetWidth = 297;
    gSheetHeight = 210;
    gSheetBorderShown = 1;
    // Stands in for a real printer with a 195 x 283 page, so format recognition gives the same
    // answer on every machine.
    SetPrinterPageSource([](int32_t& w, int32_t& h) {
      w = 195;
      h = 283;
      return true;
    });
  }
  void TearDown() override {
    ResetSettingsStore();
    ResetSettingsValues();
    gProgramFile.clear();
    gProgramFolder.clear();
    platform::ResetNumbers();
    SetPrinterPageSource({});
    SetUnit(kUnitM);
    gDrawingScale = 1;
    gSheetWidth = 297;
    gSheetHeight = 210;
  }
  // Opens the file anew on each call. The "<missing>" default tells an absent key from one with an
  // empty value.
  std::string IniValue(const char* section, const char* key) const {
    return platform::IniFile(folder_ + "zeichnen_meier.ini").ReadString(section, key, "<missing>");
  }

  // gtest builds a new fixture for each test, so each gets an empty folder, deleted with the
  // fixture.
  QTemporaryDir dir_;
  std::string folder_;
};

// ---------------------------------------------------------------------------
// Drawing options

TEST_F(StyleDialogs, SheetShownInTheUnitWithItsFormat) {
  // The globals stay in millimetres and only the display is converted: 210 mm appears as 21 and
  // 297 mm as 29.7.
  SetUnit(kUnitCM);
  gSheetWidth = 210;
  gSheetHeight = 297;
  TProjektoptionen d;
  d.show();
  EXPECT_EQ(d.windowTitle(), "Zeichnungsoptionen");
  EXPECT_EQ(d.edit2->text(), "21");
  EXPECT_EQ(d.edit3->text(), "29.7");
  EXPECT_TRUE(FindIn<QRadioButton>(&d, "RadioButton5")->isChecked());  // "A4 Hochformat"
  EXPECT_TRUE(FindIn<QRadioButton>(&d, "RadioButton3")->isChecked());  // "Maßstab 1:100"
  // A preset scale and a named format lock their entry fields; a free scale or free size opens
  // them, as later tests check.
  EXPECT_FALSE(d.edit1->isEnabled());
  EXPECT_FALSE(d.edit2->isEnabled());
  EXPECT_EQ(FindIn<QLabel>(&d, "Label1")->text(), "cm");
  // isVisibleTo asks whether the group itself is hidden, independent of whether the dialog is on
  // screen.
  EXPECT_FALSE(d.GroupBox3->isVisibleTo(&d));
  d.reject();
}

TEST_F(StyleDialogs, FormatRecognition) {
  struct Case {
    int32_t w, h;
    uint8_t border;
    const char* checked;
  };
  // RadioButton14 is the free format, chosen when nothing else fits. The first two rows share one
  // size and differ only in the border flag, so the border alone decides between them.
  const Case cases[] = {
      {148, 210, 1, "RadioButton19"},  // A5 only with the sheet border
      {148, 210, 0, "RadioButton14"},
      {195, 283, 1, "RadioButton13"},  // the printer's page
      {1189, 841, 1, "RadioButton15"},
      {300, 300, 1, "RadioButton14"},
  };
  for (const Case& c : cases) {
    gSheetWidth = c.w;
    gSheetHeight = c.h;
    gSheetBorderShown = c.border;
    TProjektoptionen d;
    d.show();
    EXPECT_TRUE(FindIn<QRadioButton>(&d, c.checked)->isChecked()) << c.w << "x" << c.h;
    EXPECT_EQ(gSheetWidth, c.w);  // showing changes nothing
    d.reject();
  }
}

TEST_F(StyleDialogs, SizeFieldsKeep50To3000Millimetres) {
  // 300 x 300 matches no named format, which is what enables the size fields.
  gSheetWidth = gSheetHeight = 300;
  TProjektoptionen d;
  d.show();
  ASSERT_TRUE(d.edit2->isEnabled());
  // Leaving the field clamps the entry and writes it to the global at once, before OK: 5000
  // becomes 3000, and 20 below becomes 50.
  TypeIntoAndLeave(d.edit2, "5000");
  EXPECT_EQ(d.edit2->text().toDouble(), 3000);
  EXPECT_EQ(gSheetWidth, 3000);
  TypeIntoAndLeave(d.edit3, "20");
  EXPECT_EQ(d.edit3->text().toDouble(), 50);
  EXPECT_EQ(gSheetHeight, 50);
  ClickIn(&d, "Button1");
  TProjektopt saved;
  ASSERT_TRUE(LoadDrawingOptions(saved));
  EXPECT_EQ(saved.SheetWidth, 3000);
  EXPECT_EQ(saved.SheetHeight, 50);
}

TEST_F(StyleDialogs, FreeScaleAndUnitNames) {
  // 80 is no preset scale, so the free-scale button is checked and its field opens.
  gDrawingScale = 80;
  TProjektoptionen d;
  d.show();
  EXPECT_TRUE(FindIn<QRadioButton>(&d, "RadioButton4")->isChecked());
  EXPECT_TRUE(d.edit1->isEnabled());
  // The field evaluates arithmetic: 80*2 gives 160.
  TypeIntoAndLeave(d.edit1, "80*2");
  EXPECT_DOUBLE_EQ(gDrawingScale, 160);
  TypeIntoAndLeave(d.edit1, "0");  // the scale never becomes 0
  EXPECT_GT(gDrawingScale, 0);
  ClickIn(&d, "RadioGroup1Item4");  // "Inch"
  EXPECT_EQ(gUnitName, "in");
  EXPECT_EQ(FindIn<QLabel>(&d, "Label1")->text(), "Inch");
  // The size texts follow the unit at once: 297 mm reads 0.297 in metres.
  ClickIn(&d, "RadioGroup1Item2");  // "m"
  EXPECT_EQ(gUnitName, "m");
  EXPECT_EQ(d.edit2->text(), "0.297");
  d.reject();
}

TEST_F(StyleDialogs, CancelRestoresUnitScaleAndFormat) {
  TProjektoptionen d;
  bool stored = false;
  d.OnStoreSheet = [&] { stored = true; };
  d.show();
  ClickIn(&d, "RadioGroup1Item5");  // "Yard"
  ClickIn(&d, "RadioButton24");     // 1:500
  ClickIn(&d, "RadioButton8");      // A3 quer
  // The choices already act on the globals while the dialog is open, so Cancel has to put the old
  // values back rather than merely skip a store.
  EXPECT_EQ(gSheetWidth, 420);
  ClickIn(&d, "Button2");
  EXPECT_EQ(gUnitIndex, kUnitMM);
  EXPECT_EQ(gUnitName, "mm");
  EXPECT_DOUBLE_EQ(gUnitFactor, 1.0);
  EXPECT_DOUBLE_EQ(gDrawingScale, 100);
  EXPECT_EQ(gSheetWidth, 297);
  EXPECT_EQ(gSheetHeight, 210);
  // Cancel must neither call the sheet callback nor write the key to the settings file.
  EXPECT_FALSE(stored);
  EXPECT_EQ(IniValue("Projektoptionen", "Maßstab"), "<missing>");
}

TEST_F(StyleDialogs, OkCentresTheSheetAndReportsTheScaleChange) {
  TProjektoptionen d;
  bool stored = false;
  // Zero is neither the old nor the new scale, so a callback that never ran shows up below.
  double from = 0, to = 0;
  d.OnStoreSheet = [&] { stored = true; };
  d.OnScaleChanged = [&](double o, double n) {
    from = o;
    to = n;
  };
  d.show();
  ClickIn(&d, "RadioButton2");  // 1:50
  ClickIn(&d, "RadioButton6");  // A4 quer
  ClickIn(&d, "Button1");
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(stored);
  EXPECT_DOUBLE_EQ(from, 100);
  EXPECT_DOUBLE_EQ(to, 50);
  // The sheet is centred in the workspace. Half of 297 is 148.5, so a workspace 1000 wide would
  // give 351.5; the expectation uses the program's own Round because such halves depend on the
  // rounding rule.
  EXPECT_EQ(gSheetLeft, static_cast<int32_t>(platform::Round(gWorkspaceWidth / 2.0 - 297 / 2.0)));
  TProjektopt saved;
  ASSERT_TRUE(LoadDrawingOptions(saved));
  EXPECT_DOUBLE_EQ(saved.DrawingScale, 50);
}

TEST_F(StyleDialogs, SheetModeShowsFormatAndNameOnly) {
  TProjektoptionen d;
  // Set before show(), since the constructor has already run and the layout must follow from this
  // flag.
  d.SheetMode = true;
  bool stored = false;
  d.OnStoreSheet = [&] { stored = true; };
  d.show();
  EXPECT_EQ(d.windowTitle(), "Blattoptionen");
  EXPECT_FALSE(d.GroupBox2->isVisibleTo(&d));
  EXPECT_FALSE(d.RadioGroup1->isVisibleTo(&d));
  EXPECT_TRUE(d.GroupBox3->isVisibleTo(&d));
  ClickIn(&d, "Button1");
  EXPECT_FALSE(stored);  // the sheet command stores the sheet itself
}

// ---------------------------------------------------------------------------
// Multi-line styles

class MultiLines : public StyleDialogs {
 protected:
  // Entry 0 is the base line, and entries 1 to 5 are distances measured from it, not from the
  // neighbouring line. The base SetUp runs first, so these values are not overwritten by its
  // reset.
  void SetUp() override {
    StyleDialogs::SetUp();
    const double d[6] = {0, 5, 10, 15, 20, 25};
    for (int i = 0; i < 6; ++i) gMultiLineDistance[i] = d[i];
    gMultiLineFromNeighbour = false;
  }
  void TearDown() override {
    const double d[6] = {0, 5, 10, 15, 20, 25};
    for (int i = 0; i < 6; ++i) gMultiLineDistance[i] = d[i];
    gMultiLineFromNeighbour = false;
    StyleDialogs::TearDown();
  }
  // Reads fields 1 to 5 as numbers in the shown unit. The whole numbers used here are exact as
  // float, so the vectors can be compared with ==.
  static std::vector<float> Fields(const TParallelInfos& d) {
    std::vector<float> v;
    for (int i = 1; i <= 5; ++i) v.push_back(d.FSpinEdit[i]->Value());
    return v;
  }
};

// The stored 5, 10, 15, 20, 25 appear as five steps of 5 in neighbour mode. Switching to base mode
// adds them up again, and OK stores base distances whichever mode is shown.
TEST_F(MultiLines, NeighbourModeShowsDifferencesAndStoresFromTheBase) {
  gMultiLineFromNeighbour = true;
  TParallelInfos d;
  d.show();
  EXPECT_TRUE(d.RadioButton2->isChecked());
  EXPECT_EQ(Fields(d), (std::vector<float>{5, 5, 5, 5, 5}));
  ClickIn(&d, "RadioButton1");
  EXPECT_EQ(Fields(d), (std::vector<float>{5, 10, 15, 20, 25}));
  ClickIn(&d, "RadioButton2");
  ClickIn(&d, "OKButton");
  for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(gMultiLineDistance[i], 5.0 * i);
  EXPECT_TRUE(gMultiLineFromNeighbour);
  EXPECT_EQ(IniValue("Mehrfachlinien", "Flag"), "1");
}

TEST_F(MultiLines, OkWithoutChangesKeepsDistancesTheFieldRounds) {
  SetUnit(kUnitM);
  // 12.5 mm is 0.0125 m, which the field shows as 0.01. Reading that text back would store 10 mm,
  // so an untouched field must leave the exact distance alone.
  gMultiLineDistance[1] = 12.5;
  TParallelInfos d;
  d.show();
  EXPECT_EQ(d.FSpinEdit[1]->text(), "0.01");
  EXPECT_EQ(d.UnitLabel[1]->text(), "m");
  ClickIn(&d, "OKButton");
  EXPECT_DOUBLE_EQ(gMultiLineDistance[1], 12.5);
}

TEST_F(MultiLines, EditsAndCancel) {
  // Set to true first, so that unchecking the box is a real change for Cancel to discard.
  gMultiLineVisible[3] = true;
  TParallelInfos d;
  d.show();
  // The entry is limited to 100 on leaving the field.
  TypeIntoAndLeave(d.FSpinEdit[2], "150");
  EXPECT_FLOAT_EQ(d.FSpinEdit[2]->Value(), 100.0f);
  d.CheckBox[3]->setChecked(false);
  d.Art[1]->setCurrentIndex(4);
  ClickIn(&d, "CancelButton");
  EXPECT_DOUBLE_EQ(gMultiLineDistance[2], 10.0);
  EXPECT_TRUE(gMultiLineVisible[3]);

  // The same edits in a second dialog, now confirmed with OK, show that they do reach the globals.
  TParallelInfos again;
  again.show();
  TypeIntoAndLeave(again.FSpinEdit[2], "150");
  again.Art[1]->setCurrentIndex(4);
  again.Stiftdicke[0]->setCurrentIndex(0);
  ClickIn(&again, "OKButton");
  EXPECT_DOUBLE_EQ(gMultiLineDistance[2], 100.0);
  // The style is stored as list index plus one, 4 becoming 5, while pen index 0 is stored as 0.
  EXPECT_EQ(gMultiLineStyle[1], 5);
  EXPECT_EQ(gMultiLinePen[0], 0);
}

TEST_F(MultiLines, StyleFilesKeepMillimetresAcrossUnits) {
  SetUnit(kUnitCM);
  gMultiLineDistance[1] = 12.5;
  gMultiLineColour[2] = 0x00FF00;
  {
    TParallelInfos d;
    d.show();
    // Saving needs a name, so the button stays disabled until one is entered.
    EXPECT_FALSE(d.Speicherbutton->isEnabled());
    d.ComboBox1->setEditText("Mauer");
    EXPECT_TRUE(d.Speicherbutton->isEnabled());
    ClickIn(&d, "Speicherbutton");
    EXPECT_EQ(d.ComboBox1->count(), 1);
    d.reject();
  }
  QFile file(QString::fromStdString(folder_ + "Mehrfachlinien/Mauer.MLK"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Splitting at '\n' leaves the '\r' of each line end in place, hence the "\r" in the expected
  // texts.
  const QList<QByteArray> lines = file.readAll().split('\n');
  ASSERT_GE(lines.size(), 31);
  EXPECT_EQ(lines[7], "12.5\r");  // millimetres, whatever the unit shown
  EXPECT_EQ(lines[26], "65280\r");
  EXPECT_EQ(lines[30], "mm\r");

  SetUnit(kUnitMM);
  // A different distance first, so the 12.5 below can only come from the file.
  gMultiLineDistance[1] = 1;
  TParallelInfos d;
  d.show();
  ASSERT_EQ(d.ComboBox1->count(), 1);
  d.ComboBox1->setCurrentIndex(0);
  // Called directly because setCurrentIndex does not emit the signal for a choice made by the
  // user.
  d.ComboBox1Select();
  EXPECT_FLOAT_EQ(d.FSpinEdit[1]->Value(), 12.5f);
  ClickIn(&d, "OKButton");
  EXPECT_DOUBLE_EQ(gMultiLineDistance[1], 12.5);
  EXPECT_EQ(gMultiLineColour[2], 0x00FF00);
}

TEST_F(MultiLines, OlderFilesAndDamagedFiles) {
  QDir().mkpath(QString::fromStdString(folder_ + "Mehrfachlinien"));
  // Opened without the Text flag, so the "\r\n" pairs are written exactly as given. A failed
  // ASSERT leaves only this lambda, not the test.
  auto write = [&](const char* name, const std::string& text) {
    QFile f(QString::fromStdString(folder_ + "Mehrfachlinien/" + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  };
  // An older file: the numbers as shown, without the unit line.
  std::string old = "-1\r\n0\r\n-1\r\n-1\r\n-1\r\n-1\r\n0\r\n";
  old += "2\r\n2\r\n2\r\n2\r\n2\r\n";
  for (int i = 0; i < 18; ++i) old += "1\r\n";
  write("Alt.mlk", old);
  // Cut short after the distances.
  write("Kurz.MLK", "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n-1\r\n7\r\n7\r\n7\r\nx\r\n");
  SetUnit(kUnitCM);
  TParallelInfos d;
  d.show();
  // Both ".mlk" and ".MLK" are listed, so the extension's letter case does not matter.
  ASSERT_EQ(d.ComboBox1->count(), 2);
  EXPECT_TRUE(d.LoadStyleFile(folder_ + "Mehrfachlinien/Alt.mlk"));
  EXPECT_FALSE(d.CheckBox[1]->isChecked());
  // The seventh line selects the mode: 0 means distances from the neighbour, and the -1 in the
  // second file means from the base.
  EXPECT_TRUE(d.RadioButton2->isChecked());
  // Without a unit line the 2 counts in the shown unit, so it stays 2 in centimetres.
  EXPECT_FLOAT_EQ(d.FSpinEdit[1]->Value(), 2.0f);
  // The file holds the list index itself here: 1 selects entry 1.
  EXPECT_EQ(d.Art[0]->currentIndex(), 1);
  // Loaded second on purpose: values are applied as they are read, so fields 1 to 3 become 7, the
  // "x" stops the load, and field 4 still shows the 2 from the first file.
  EXPECT_FALSE(d.LoadStyleFile(folder_ + "Mehrfachlinien/Kurz.MLK"));
  EXPECT_TRUE(d.RadioButton1->isChecked());     // read before the damage
  EXPECT_FLOAT_EQ(d.FSpinEdit[3]->Value(), 7.0f);
  EXPECT_FLOAT_EQ(d.FSpinEdit[4]->Value(), 2.0f);  // not reached
  EXPECT_FALSE(d.LoadStyleFile(folder_ + "Mehrfachlinien/Fehlt.MLK"));
  d.reject();
}

TEST_F(MultiLines, SavingInAnotherLetterCaseOverwrites) {
  QDir().mkpath(QString::fromStdString(folder_ + "Mehrfachlinien"));
  {
    // The inner block closes the file, so its content is on disk before the dialog lists the
    // folder.
    QFile f(QString::fromStdString(folder_ + "Mehrfachlinien/Mauer.MLK"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0\r\n");
  }
  TParallelInfos d;
  d.show();
  d.ComboBox1->setEditText("MAUER");
  ClickIn(&d, "Speicherbutton");
  EXPECT_EQ(d.ComboBox1->count(), 1);
  // On a case-sensitive file system a plain write would add a second file, so the save must find
  // the existing name and keep its spelling.
  EXPECT_EQ(QDir(QString::fromStdString(folder_ + "Mehrfachlinien")).entryList(QDir::Files),
            QStringList{"Mauer.MLK"});
  // The file began as a single line without distances; a complete load shows that its content was
  // replaced.
  EXPECT_TRUE(d.LoadStyleFile(folder_ + "Mehrfachlinien/Mauer.MLK"));
  d.reject();
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Folder chooser

TEST_F(StyleDialogs, FolderChooserKeepsThePathUnlessConfirmed) {
  QDir().mkpath(QString::fromStdString(folder_ + "Texturen/Holz"));
  TPathDialog d;
  d.Title = "Ordner für Texturen auswählen";
  d.Options = {TPathOption::poReturnOnlyFsDirs, TPathOption::poStatusText};
  d.SetPathName(folder_ + "Texturen");
  std::string seenTitle, seenStatus;
  // The chooser is modal: answer it once it is shown.
  auto answer = [&](bool accept) {
    // Must be queued before Execute() blocks: the timer fires inside the chooser's own event loop.
    // accept is captured by value because the outer call has returned by then, while the other
    // captures outlive Execute().
    QTimer::singleShot(0, [&, accept] {
      auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(chooser, nullptr);
      seenTitle = chooser->windowTitle().toStdString();
      if (chooser->findChild<QLabel*>("StatusText")) seenStatus = "shown";
      if (accept) {
        chooser->selectFile(QString::fromStdString(folder_ + "Texturen/Holz"));
        // QFileDialog declares accept() protected, so it is called through the public QDialog one;
        // being virtual, the chooser's version still runs.
        static_cast<QDialog*>(chooser)->accept();
      } else {
        static_cast<QDialog*>(chooser)->reject();
      }
    });
  };
  // Cancelling comes first, while the path is still the one set above, so an unwanted change would
  // show.
  answer(false);
  EXPECT_FALSE(d.Execute());
  EXPECT_EQ(d.PathName(), folder_ + "Texturen");
  EXPECT_EQ(seenTitle, "Ordner für Texturen auswählen");
  EXPECT_EQ(seenStatus, "shown");
  answer(true);
  EXPECT_TRUE(d.Execute());
  // Compares only the last folder name, so the form of the rest of the path does not matter.
  EXPECT_EQ(QDir(QString::fromStdString(d.PathName())).dirName(), "Holz");
}

TEST_F(StyleDialogs, ImportFormatVariantShowsTheFormatOnly) {
  TProjektoptionen d;
  // This mode hides the scale group but only requires the unit group to be disabled, and the
  // format group stays visible.
  d.RestrictionMode = 1;
  d.show();
  EXPECT_EQ(d.windowTitle(), "Zeichnungsoptionen");
  EXPECT_FALSE(d.GroupBox2->isVisibleTo(&d));
  EXPECT_FALSE(d.RadioGroup1->isEnabled());
  EXPECT_TRUE(d.GroupBox1->isVisibleTo(&d));
  d.reject();
}

}  // namespace
