// Symbol information files, data masks and the dialog "Symbolinformationen",
// in an information folder of a temporary directory.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <fstream>
#include <string>
#include <vector>

#include "files/symbolinfo.h"
#include "files/symbolinfodialog.h"
#include "platform/codepage.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "state/folders.h"

namespace {

// Fixture that points the global folder at a fresh temporary directory for each test and replaces
// the opener of web addresses by a recorder. The tests call the dialog's handlers directly and
// then read the ini files back, so they check what reached the disk as well as what the widgets
// show.
class SymbolInfoTest : public ::testing::Test {
 protected:
  // The folder must end in a slash, because WriteInfoFile and Read append the file name by plain
  // concatenation.
  void SetUp() override {
    gSymbolInfoFolder = dir_.path().toStdString() + "/Symbolinformationen/";
    QDir().mkpath(QString::fromStdString(gSymbolInfoFolder));
    gSymbolInfoFile.clear();
    gSymbolInfoMaskOnly = false;
    // No browser starts; the address is only recorded and reported as opened. The lambda captures
    // this, so TearDown has to reset the global before the fixture is destroyed.
    gOpenWebAddress = [this](const std::string& url) {
      opened_.push_back(url);
      return true;
    };
  }
  void TearDown() override {
    gOpenWebAddress = nullptr;
    gSymbolInfoFolder.clear();
    gSymbolInfoFile.clear();
    gSymbolInfoMaskOnly = false;
  }
  // Writes a file of the information folder as Windows-1252 with CR LF.
  void WriteInfoFile(const std::string& name, const std::string& utf8) {
    // Binary mode keeps the "\r\n" of the test texts as they are; text mode on Windows would write
    // "\r\r\n".
    std::ofstream out(gSymbolInfoFolder + name, std::ios::binary);
    out << platform::Utf8ToCp1252(utf8);
  }
  std::string Read(const std::string& file, const std::string& section, const std::string& key) {
    return platform::IniFile(gSymbolInfoFolder + file).ReadString(section, key, "<none>");
  }
  static std::string T(const QLineEdit* e) { return e->text().toStdString(); }
  static std::string T(const QLabel* l) { return l->text().toStdString(); }

  QTemporaryDir dir_;
  std::vector<std::string> opened_;
};

TEST_F(SymbolInfoTest, SymbolWithoutFileShowsTheFiveDefaultLinesAndSelectsStandard) {
  // Standard is the second entry here, so merely selecting the first one would not pass.
  WriteInfoFile("Mask_List.ini", "[Eingabemasken]\r\nAnzahl=2\r\n1=Sanitär\r\n2=Standard\r\n");
  gSymbolInfoFile = "/daten/Symbole/Wanne.KRS";
  TSymbolinfo dialog;
  dialog.FormShow();
  const char* labels[5] = {"Bezeichnung", "Beschreibung", "Material", "Gewicht", "Preis"};
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(T(dialog.Label[n]), n <= 5 ? labels[n - 1] : "");
    EXPECT_EQ(T(dialog.Edit[n]), "");
    // isHidden() is used because the dialog itself is never shown; isVisible() would be false for
    // all its children.
    EXPECT_EQ(dialog.Edit[n]->isHidden(), n > 5);
  }
  EXPECT_EQ(dialog.ComboBox3->currentText().toStdString(), "Standard");
  EXPECT_EQ(dialog.Panel1->text().toStdString(), "/daten/Symbole/Wanne.KRS");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Symbolinformationen");
}

TEST_F(SymbolInfoTest, OldKeysFillTheFirstFiveLinesAndOkWritesThemAsEKeysLeavingTheOldOnes) {
  // Written by the catalogue as "Tuer.krs", asked for by a drawing's "TUER.KRS".
  WriteInfoFile("Tuer.krs.ini",
                "[tuer.krs]\r\nN=4711\r\nB=Innentür\r\nM=Eiche\r\nG=20 kg\r\nP=199,00\r\nMask=Standard\r\n");
  gSymbolInfoFile = "TUER.KRS";
  TSymbolinfo dialog;
  dialog.FormShow();
  EXPECT_EQ(T(dialog.Edit[1]), "4711");
  EXPECT_EQ(T(dialog.Edit[2]), "Innentür");
  EXPECT_EQ(T(dialog.Edit[5]), "199,00");
  ASSERT_TRUE(dialog.Button1Click());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The group is asked for as "TUER.KRS" although the file was written with "[tuer.krs]", so the
  // spelling of the symbol must not matter within the file either.
  EXPECT_EQ(Read("Tuer.krs.ini", "TUER.KRS", "e1"), "4711");
  EXPECT_EQ(Read("Tuer.krs.ini", "TUER.KRS", "e3"), "Eiche");
  // The prepared file holds no label keys and there is no mask file, so "Gewicht" can only come
  // from the built-in default labels.
  EXPECT_EQ(Read("Tuer.krs.ini", "TUER.KRS", "l4"), "Gewicht");
  EXPECT_EQ(Read("Tuer.krs.ini", "TUER.KRS", "N"), "4711");
  EXPECT_EQ(Read("Tuer.krs.ini", "TUER.KRS", "Mask"), "Standard");
  // No second file was made for the other spelling.
  EXPECT_EQ(QDir(QString::fromStdString(gSymbolInfoFolder)).entryList(QDir::Files).size(), 1);
}

TEST_F(SymbolInfoTest, AnotherMaskChangesTheLabelsAndKeepsTheValuesOfTheLinesThatStay) {
  WriteInfoFile("Mask_List.ini", "[Eingabemasken]\r\nAnzahl=2\r\n1=Elektro\r\n2=Standard\r\n");
  WriteInfoFile("MASK_Elektro.ini", "[Eingabemaske]\r\nl1=Typ\r\nl2=Leistung\r\nl7=Hersteller\r\n");
  WriteInfoFile("Lampe.KRS.ini", "[Lampe.KRS]\r\ne1=Deckenleuchte\r\ne2=60 W\r\ne3=Glas\r\n");
  gSymbolInfoFile = "Lampe.KRS";
  TSymbolinfo dialog;
  dialog.FormShow();
  dialog.ComboBox3->setCurrentIndex(dialog.ComboBox3->findText("Elektro"));
  // The handler is called after the index is set, so that it finds Elektro as the current
  // selection.
  dialog.ComboBox3Change();
  EXPECT_EQ(T(dialog.Label[1]), "Typ");
  EXPECT_EQ(T(dialog.Label[3]), "");
  EXPECT_TRUE(dialog.Edit[3]->isHidden());
  EXPECT_FALSE(dialog.Edit[7]->isHidden());
  EXPECT_EQ(T(dialog.Edit[2]), "60 W");
  ASSERT_TRUE(dialog.Button1Click());
  EXPECT_EQ(Read("Lampe.KRS.ini", "Lampe.KRS", "l2"), "Leistung");
  EXPECT_EQ(Read("Lampe.KRS.ini", "Lampe.KRS", "e2"), "60 W");
  EXPECT_EQ(Read("Lampe.KRS.ini", "Lampe.KRS", "e3"), "Glas");
  EXPECT_EQ(Read("Lampe.KRS.ini", "Lampe.KRS", "Mask"), "Elektro");
}

TEST_F(SymbolInfoTest, MaskOnlyStoresLabelsAndMaskAndKeepsTheStoredValues) {
  WriteInfoFile("Mask_List.ini", "[Eingabemasken]\r\nAnzahl=2\r\n1=Elektro\r\n2=Standard\r\n");
  WriteInfoFile("MASK_Elektro.ini", "[Eingabemaske]\r\nl1=Typ\r\n");
  WriteInfoFile("Lampe.KRS.ini", "[Lampe.KRS]\r\ne1=Deckenleuchte\r\n");
  gSymbolInfoFile = "Lampe.KRS";
  TSymbolinfo dialog;
  dialog.FormShow();
  // This edit must be lost: in mask-only mode OK leaves e1 on disk as it was.
  dialog.Edit[1]->setText("überschrieben");
  dialog.ComboBox3->setCurrentIndex(dialog.ComboBox3->findText("Elektro"));
  dialog.ComboBox3Change();
  gSymbolInfoMaskOnly = true;
  ASSERT_TRUE(dialog.Button1Click());
  EXPECT_EQ(Read("Lampe.KRS.ini", "Lampe.KRS", "e1"), "Deckenleuchte");
  EXPECT_EQ(Read("Lampe.KRS.ini", "Lampe.KRS", "l1"), "Typ");
  EXPECT_EQ(Read("Lampe.KRS.ini", "Lampe.KRS", "Mask"), "Elektro");
}

TEST_F(SymbolInfoTest, EditingAMaskLocksTheDialogAndSavingAddsItToTheSortedList) {
  WriteInfoFile("Mask_List.ini", "[Eingabemasken]\r\nAnzahl=2\r\n1=Elektro\r\n2=Standard\r\n");
  gSymbolInfoFile = "Tisch.KRS";
  TSymbolinfo dialog;
  // A real show() is needed here, since the later close() and isVisible() checks mean nothing for
  // a dialog that was never visible.
  dialog.show();
  dialog.Button3Click();
  EXPECT_TRUE(dialog.EditingMask());
  EXPECT_FALSE(dialog.Button1->isEnabled());
  EXPECT_FALSE(dialog.Button2->isEnabled());
  EXPECT_TRUE(dialog.Label[1]->isHidden());
  EXPECT_FALSE(dialog.Edit[11]->isHidden());
  EXPECT_EQ(T(dialog.Edit[11]), "Bezeichnung");
  EXPECT_EQ(T(dialog.Edit[21]), "Standard");
  // Emptying a label editor hides its value; an empty name cannot be saved.
  dialog.Edit[12]->clear();
  // The label editor of line n is Edit[n + 10]: clearing Edit[12] hides Edit[2], and filling
  // Edit[16] shows Edit[6].
  EXPECT_TRUE(dialog.Edit[2]->isHidden());
  dialog.Edit[16]->setText("Hersteller");
  EXPECT_FALSE(dialog.Edit[6]->isHidden());
  dialog.Edit[21]->clear();
  EXPECT_FALSE(dialog.Button5->isEnabled());
  // Neither Cancel nor the close box end the editing.
  dialog.reject();
  EXPECT_FALSE(dialog.close());
  // This also covers reject(), which would normally have hidden the dialog.
  EXPECT_TRUE(dialog.isVisible());

  dialog.Edit[21]->setText("Büro");
  EXPECT_TRUE(dialog.Button5->isEnabled());
  dialog.Button5Click();
  EXPECT_FALSE(dialog.EditingMask());
  EXPECT_EQ(T(dialog.Label[6]), "Hersteller");
  EXPECT_EQ(T(dialog.Label[2]), "");
  EXPECT_EQ(dialog.ComboBox3->currentText().toStdString(), "Büro");
  EXPECT_EQ(Read("MASK_Büro.ini", "Eingabemaske", "l6"), "Hersteller");
  // The emptied label is stored as an empty key, not left out.
  EXPECT_EQ(Read("MASK_Büro.ini", "Eingabemaske", "l2"), "");
  // The new name is added last but sorts first, and Anzahl grows from 2 to 3 with it.
  EXPECT_EQ(ReadMaskList(), (std::vector<std::string>{"Büro", "Elektro", "Standard"}));
  EXPECT_EQ(Read("Mask_List.ini", "Eingabemasken", "Anzahl"), "3");
}

TEST_F(SymbolInfoTest, MaskListDefaultsToStandardAndEveryMissingEntryIsStandard) {
  EXPECT_EQ(ReadMaskList(), std::vector<std::string>{"Standard"});
  // Entry 2 is missing and is filled with Standard, so the positions of the others stay. The file
  // name is spelled differently on purpose.
  WriteInfoFile("mask_list.INI", "[Eingabemasken]\r\nAnzahl=3\r\n1=A\r\n3=C\r\n");
  EXPECT_EQ(ReadMaskList(), (std::vector<std::string>{"A", "Standard", "C"}));
  // Opening the stream truncates the file, so this replaces the previous list. A negative count
  // gives an empty list, unlike a missing file, which gives Standard.
  WriteInfoFile("mask_list.INI", "[Eingabemasken]\r\nAnzahl=-4\r\n");
  EXPECT_TRUE(ReadMaskList().empty());
}

TEST_F(SymbolInfoTest, NamesAreCleanedBeforeTheyBecomeFileNames) {
  // Each forbidden character becomes one underscore, so the seven after "x" give seven. Empty
  // names and names of dots alone become a single "_".
  struct Case {
    const char* name;
    const char* clean;
  } cases[] = {{"Tür.KRS", "Tür.KRS"}, {"..", "_"}, {".", "_"}, {"", "_"},
               {"a/b\\c", "a_b_c"},   {"x:*?\"<>|", "x_______"}, {"Zeile\nzwei", "Zeile_zwei"}};
  for (const Case& c : cases) EXPECT_EQ(CleanFileNamePart(c.name), c.clean) << c.name;
  // Both kinds of separator are cut off on every platform, because drawings may carry paths from
  // either.
  EXPECT_EQ(SymbolKey("C:\\Symbole\\Tür.KRS"), "Tür.KRS");
  EXPECT_EQ(SymbolKey("/home/u/Symbole/Tür.KRS"), "Tür.KRS");

  // A mask named to climb out of the folder stays inside it.
  TInfoLines labels;
  labels[0] = "Typ";
  ASSERT_TRUE(WriteMaskLabels("../../ausserhalb", labels));
  EXPECT_FALSE(QFile::exists(dir_.path() + "/ausserhalb.ini"));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(gSymbolInfoFolder) + "MASK_.._.._ausserhalb.ini"));
  // Reading cleans the name in the same way, so the uncleaned name finds the file again.
  EXPECT_EQ(ReadMaskLabels("../../ausserhalb")[0], "Typ");
  // So does a group name that is all dots.
  TSymbolInformation info;
  info.Values[0] = "x";
  ASSERT_TRUE(WriteSymbolInformation("..", info, true));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(gSymbolInfoFolder) + "_.ini"));
  EXPECT_EQ(ReadSymbolInformation("..").Values[0], "x");
}

TEST_F(SymbolInfoTest, WebButtonsFollowTheValueAndOpenOnlyCheckedAddresses) {
  gSymbolInfoFile = "Wanne.KRS";
  TSymbolinfo dialog;
  dialog.FormShow();
  struct Case {
    const char* value;
    bool button;
    bool opens;
  } cases[] = {
      {"http://www.hersteller.example/wanne", true, true},
      {"HTTPS://Hersteller.example/Wanne?id=4", true, true},
      {"Siehe http://www.hersteller.example", false, false},
      {"HTTP", true, false},
      {"http:// ; rm -rf ~", true, false},
      {"httpx://hersteller.example", true, false},
      {"http:///etc/passwd", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // A new responder for each case starts with no messages; opened_ belongs to the fixture and
    // has to be cleared by hand.
    platform::ScriptedResponder messages;
    opened_.clear();
    dialog.Edit[1]->setText(QString::fromUtf8(c.value));
    EXPECT_EQ(!dialog.SpeedButton[1]->isHidden(), c.button);
    // The handler is also called where the button is hidden, and must refuse the value by itself.
    dialog.SpeedButtonClick(1);
    EXPECT_EQ(opened_.size(), c.opens ? 1u : 0u);
    EXPECT_EQ(messages.Messages().size(), c.opens ? 0u : 1u);
    if (!c.opens) {
      EXPECT_EQ(messages.Texts()[0], "\"" + std::string(c.value) + "\" ist keine gültige Internetadresse.");
    }
  }
  // A hidden line shows no button whatever its value.
  dialog.Edit[8]->setText("http://www.hersteller.example");
  EXPECT_TRUE(dialog.SpeedButton[8]->isHidden());
}

TEST_F(SymbolInfoTest, AFailedWriteIsReportedAndTheDialogStaysOpenWithItsValues) {
  // The information folder is a file: nothing can be written into it.
  gSymbolInfoFolder = dir_.path().toStdString() + "/blockiert/";
  {
    // The inner block closes the stream, so the blocking file exists on disk before the dialog
    // runs.
    std::ofstream block(dir_.path().toStdString() + "/blockiert");
    block << "x";
  }
  gSymbolInfoFile = "Wanne.KRS";
  TSymbolinfo dialog;
  dialog.FormShow();
  dialog.Edit[1]->setText("4711");
  platform::ScriptedResponder messages;
  EXPECT_FALSE(dialog.Button1Click());
  // ASSERT stops the test here, because the next line indexes the first message.
  ASSERT_EQ(messages.Messages().size(), 1u);
  // rfind with position 0 tests for a prefix, leaving the rest of the message open.
  EXPECT_EQ(messages.Messages()[0].text.rfind("Die Symbolinformationen konnten nicht gespeichert werden:", 0), 0u);
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(T(dialog.Edit[1]), "4711");
  // Saving a mask there is reported too.
  dialog.Button3Click();
  dialog.Edit[21]->setText("Neu");
  // Clearing drops the message of the failed OK, so only the one from saving the mask is examined.
  messages.Clear();
  dialog.Button5Click();
  EXPECT_TRUE(messages.Saw("Die Eingabemaske \"Neu\" konnte nicht gespeichert werden."));
}

}  // namespace
