// The bill of materials: counting symbols, named groups and the symbols of a
// data mask in a small drawing of group markers, the export texts and file
// names, and the window "Stückliste".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/billofmaterials.h"
#include "files/stueckliste.h"
#include "files/symbolinfo.h"
#include "kernel/objectstore.h"
#include "kernel/selection.h"
#include "kernel/undo.h"
#include "kernel/objectstore_test_fixture.h"
#include "platform/codepage.h"
#include "platform/filedialog.h"
#include "platform/messages.h"
#include "state/files.h"
#include "state/folders.h"

namespace {

// Drawings here consist only of group markers: a symbol is a begin marker directly followed by its
// end marker, and nesting comes from the order of the Begin and End calls. The group name, the
// information folder and the object count are globals, so tests build on that shared state and
// TearDown has to clear what a test sets.
class BillOfMaterialsTest : public ObjectStoreTest {
 protected:
  void SetUp() override {
    ObjectStoreTest::SetUp();
    // The trailing slash is needed because WriteInfoFile appends the bare file name to this
    // string.
    gSymbolInfoFolder = dir_.path().toStdString() + "/Symbolinformationen/";
    QDir().mkpath(QString::fromStdString(gSymbolInfoFolder));
  }
  void TearDown() override {
    // The responders installed by the tests are lambdas holding references to locals of the test
    // body. Those locals are gone by now, so the responder must not stay installed for a later
    // test.
    platform::SetFileDialogResponder(nullptr);
    gSymbolInfoFolder.clear();
    gSaveDialogFileName.clear();
    gNewGroupName.clear();
    ObjectStoreTest::TearDown();
  }
  // The name travels through the global gNewGroupName, not through an argument, so it must be set
  // before AddGroupBegin. The returned index of the new marker lets a test alter that marker
  // later.
  static int32_t Begin(const std::string& name) {
    gNewGroupName = name;
    EXPECT_TRUE(AddGroupBegin());
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  static int32_t End() {
    EXPECT_TRUE(AddGroupEnd());
    StampNewObject(gObjectCount);
    return gObjectCount;
  }
  static void Symbol(const std::string& name) {
    Begin(name);
    End();
  }
  // The literals in this source are UTF-8 while the information files are stored as Windows-1252,
  // hence the conversion, which matters for names such as "Sanitär". Binary mode keeps the \r\n of
  // the literals as written on every platform.
  void WriteInfoFile(const std::string& name, const std::string& utf8) {
    std::ofstream out(gSymbolInfoFolder + name, std::ios::binary);
    out << platform::Utf8ToCp1252(utf8);
  }
  // Count and key of every row below the headings.
  static std::vector<std::string> Entries(const TBillOfMaterials& list) {
    std::vector<std::string> out;
    for (size_t r = 1; r < list.Rows.size(); ++r) out.push_back(list.Rows[r][0] + " " + list.Rows[r][1]);
    return out;
  }
  // Reads the export back byte for byte, so line ends are compared too, and converts it to UTF-8
  // for the literals. A file that cannot be opened gives an empty string, which then fails the
  // comparison.
  static std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return platform::Cp1252ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  // A drawing with three kinds of symbol in several counts, a plain named
  // group and a nameless one.
  static void ThreeKinds() {
    // The order matters: the first TUER.KRS precedes FENSTER.DET and Wanne.krs, so the expected
    // rows are 3, 1 and 2 in that order. "Haus" has no file extension and the last but two has no
    // name, so neither counts as a symbol.
    Symbol("TUER.KRS");
    Symbol("FENSTER.DET");
    Symbol("TUER.KRS");
    Symbol("Wanne.krs");
    Symbol("Haus");
    Symbol("");
    Symbol("TUER.KRS");
    Symbol("Wanne.krs");
  }

  QTemporaryDir dir_;
};

TEST_F(BillOfMaterialsTest, AllSymbolsCountsEachKindInTheOrderOfItsFirstGroup) {
  ThreeKinds();
  const TBillOfMaterials list = BuildBillOfMaterials(TBomSource::AllSymbols, "");
  EXPECT_EQ(list.Rows[0][0], "Anzahl");
  EXPECT_EQ(list.Rows[0][1], "Dateiname");
  EXPECT_EQ(list.Rows[0][2], "");
  EXPECT_EQ(list.VisibleColumns, 2);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"3 TUER.KRS", "1 FENSTER.DET", "2 Wanne.krs"}));
}

TEST_F(BillOfMaterialsTest, UndoneGroupsDoNotCountAndLetterCaseMakesRowsOfTheirOwn) {
  Symbol("TUER.KRS");
  Symbol("Tuer.krs");
  // A group whose creation was undone, with a nested symbol inside it.
  const int32_t begin = Begin("TUER.KRS");
  const int32_t inner = Begin("TUER.KRS");
  const int32_t innerEnd = End();
  const int32_t end = End();
  // Undoing is imitated by moving the creation step of all four markers, ends included, instead of
  // running an undo. Of the four TUER.KRS groups only the first and the last remain, which gives
  // the 2 expected below.
  for (int32_t i : {begin, inner, innerEnd, end}) gCreatedStep[i] = 2;
  Symbol("TUER.KRS");
  const TBillOfMaterials list = BuildBillOfMaterials(TBomSource::AllSymbols, "");
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"2 TUER.KRS", "1 Tuer.krs"}));
}

// The prefix carries one equals sign per level: "Tür" gives a plain row at the top, "=> Tür"
// inside Haus and "==> Tür" inside Etage. The nameless group adds no row.
TEST_F(BillOfMaterialsTest, NamedGroupsAreIndentedByTheirDepthAndSameNamesAtOtherDepthsAreOtherRows) {
  Begin("Haus");
  Symbol("Tür");
  Begin("Etage");
  Symbol("Tür");
  End();
  End();
  Symbol("Tür");
  Symbol("");
  const TBillOfMaterials list = BuildBillOfMaterials(TBomSource::NamedGroups, "");
  EXPECT_EQ(list.Rows[0][1], "Gruppenname");
  EXPECT_EQ(Entries(list),
            (std::vector<std::string>{"1 Haus", "1 => Tür", "1 => Etage", "1 ==> Tür", "1 Tür"}));
}

// Field n of a mask lands in column n + 1, after count and name: l1 in column 2, l2 in 3, l5 in 6.
// The unused l3 leaves column 4 with an empty heading, and VisibleColumns counts only headed
// columns, 2 + 3 = 5.
TEST_F(BillOfMaterialsTest, AMaskListsOnlyTheSymbolsAssignedToItWithTheirValues) {
  WriteInfoFile("MASK_Sanitär.ini", "[Eingabemaske]\r\nl1=Bezeichnung\r\nl2=Preis\r\nl5=Lieferant\r\n");
  // File name, section and the symbol placed below differ in letter case on purpose: the lookup of
  // a symbol's information must ignore case, unlike the comparison of mask names.
  WriteInfoFile("wanne.KRS.ini", "[WANNE.KRS]\r\nMask=Sanitär\r\ne1=Badewanne\r\ne2=450,00\r\ne5=Bad & Co\r\n");
  WriteInfoFile("Tuer.KRS.ini", "[Tuer.KRS]\r\nMask=Standard\r\ne1=Innentür\r\n");
  // No information file: never listed, not even under "Standard".
  Symbol("WC.KRS");
  Symbol("Wanne.KRS");
  Symbol("Tuer.KRS");
  Symbol("Wanne.KRS");
  const TBillOfMaterials sanitary = BuildBillOfMaterials(TBomSource::Mask, "Sanitär");
  EXPECT_EQ(sanitary.VisibleColumns, 5);
  EXPECT_EQ(sanitary.Rows[0][2], "Bezeichnung");
  EXPECT_EQ(sanitary.Rows[0][4], "");
  EXPECT_EQ(sanitary.Rows[0][6], "Lieferant");
  ASSERT_EQ(Entries(sanitary), std::vector<std::string>{"2 Wanne.KRS"});
  EXPECT_EQ(sanitary.Rows[1][2], "Badewanne");
  EXPECT_EQ(sanitary.Rows[1][3], "450,00");
  EXPECT_EQ(sanitary.Rows[1][6], "Bad & Co");
  EXPECT_EQ(Entries(BuildBillOfMaterials(TBomSource::Mask, "Standard")), std::vector<std::string>{"1 Tuer.KRS"});
  // The mask name is compared exactly.
  EXPECT_TRUE(Entries(BuildBillOfMaterials(TBomSource::Mask, "sanitär")).empty());
}

TEST_F(BillOfMaterialsTest, ExportTextsAreExactAndEscapeWhatTheFormatsReserve) {
  const std::vector<TBomRow> plain = {{"Anzahl", "Dateiname"}, {"3", "TUER.KRS"}, {"1", "FENSTER.DET"}};
  EXPECT_EQ(BillOfMaterialsText(plain, false, ""), "Anzahl;Dateiname\r\n3;TUER.KRS\r\n1;FENSTER.DET\r\n");
  EXPECT_EQ(BillOfMaterialsText(plain, true, "Plan.KRZ"),
            "<html>\r\n<head>\r\n<title>Stückliste Plan.KRZ</title>\r\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n</head>\r\n"
            "<body bgcolor=\"#FFFFFF\" text=\"#000000\">\r\n"
            "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"5\">\r\n"
            "  <tr>\r\n    <td>Anzahl&nbsp;</td>\r\n    <td>Dateiname&nbsp;</td>\r\n  </tr>\r\n"
            "  <tr>\r\n    <td>3&nbsp;</td>\r\n    <td>TUER.KRS&nbsp;</td>\r\n  </tr>\r\n"
            "  <tr>\r\n    <td>1&nbsp;</td>\r\n    <td>FENSTER.DET&nbsp;</td>\r\n  </tr>\r\n"
            "</table>\r\n</body>\r\n</html>\r\n");

  // Columns without a heading are left out; reserved characters are escaped
  // (HTML) or the cell is quoted (CSV).
  TBomRow head = {"Anzahl", "Gruppenname", "", "Preis"};
  // The third cell sits under an empty heading and must vanish from both formats. In CSV the
  // quotes force quoting and are doubled, and "1;5" is quoted because it contains the separator.
  TBomRow row = {"2", "=> <Tür> & \"Rahmen\"", "unsichtbar", "1;5"};
  EXPECT_EQ(BillOfMaterialsText({head, row}, false, ""),
            "Anzahl;Gruppenname;Preis\r\n2;\"=> <Tür> & \"\"Rahmen\"\"\";\"1;5\"\r\n");
  const std::string html = BillOfMaterialsText({head, row}, true, "a<b>.KRZ");
  EXPECT_NE(html.find("<title>Stückliste a&lt;b&gt;.KRZ</title>"), std::string::npos);
  EXPECT_NE(html.find("    <td>=&gt; &lt;Tür&gt; &amp; &quot;Rahmen&quot;&nbsp;</td>\r\n"), std::string::npos);
  EXPECT_EQ(html.find("unsichtbar"), std::string::npos);
}

// A dot counts only in the last path component, so the folder "v1.0" does not pass for an
// extension. A foreign extension such as .txt stays, while .html is shortened to .htm and a bare
// trailing dot is completed.
TEST_F(BillOfMaterialsTest, ExportFileNamesTakeTheirExtensionOnlyWhenTheyHaveNone) {
  struct Case {
    const char* chosen;
    bool html;
    const char* written;
  } cases[] = {
      {"/tmp/liste", true, "/tmp/liste.htm"},      {"/tmp/liste", false, "/tmp/liste.csv"},
      {"/tmp/liste.HTM", true, "/tmp/liste.HTM"},  {"/tmp/liste.Csv", false, "/tmp/liste.Csv"},
      {"/tmp/liste.html", true, "/tmp/liste.htm"}, {"/tmp/liste.txt", true, "/tmp/liste.txt"},
      {"/tmp/liste.txt", false, "/tmp/liste.txt"}, {"/tmp/v1.0/liste", true, "/tmp/v1.0/liste.htm"},
      {"/tmp/liste.", false, "/tmp/liste.csv"},
  };
  for (const Case& c : cases) EXPECT_EQ(BomExportFileName(c.chosen, c.html), c.written) << c.chosen;
}

TEST_F(BillOfMaterialsTest, WindowSharesTheWidthAmongTheMaskColumnsAndExportsWhatItShows) {
  WriteInfoFile("Mask_List.ini", "[Eingabemasken]\r\nAnzahl=1\r\n1=Sanitär\r\n");
  WriteInfoFile("MASK_Sanitär.ini", "[Eingabemaske]\r\nl1=Bezeichnung\r\nl2=Preis\r\nl5=Lieferant\r\n");
  WriteInfoFile("TUER.KRS.ini", "[TUER.KRS]\r\nMask=Sanitär\r\ne1=Tür\r\n");
  ThreeKinds();
  TStueckliste window;
  window.resize(700, 400);
  window.show();
  // Two fixed entries, all symbols and all named groups, come before the one mask listed in
  // Mask_List.ini, so the mask has index 2.
  ASSERT_EQ(window.ComboBox1->count(), 3);
  EXPECT_EQ(window.ComboBox1->itemText(1).toStdString(), "Alle benannten Gruppen");
  EXPECT_EQ(window.StringGrid1->rowCount(), 5);  // headings, three kinds, the empty last row
  window.ComboBox1->setCurrentIndex(2);
  window.ComboBox1Change();
  EXPECT_EQ(window.VisibleColumns(), 5);
  ASSERT_GT(window.StringGrid1->viewport()->width(), 500);
  // Five shown columns share the viewport equally, less one pixel each: a viewport of 690 would
  // give 138 - 1 = 137.
  const int width = static_cast<int>(std::nearbyint(window.StringGrid1->viewport()->width() / 5.0)) - 1;
  for (int c = 0; c < 13; ++c) {
    const bool shown = c == 0 || c == 1 || c == 2 || c == 3 || c == 6;
    EXPECT_EQ(window.StringGrid1->isColumnHidden(c), !shown) << c;
    if (shown) {
      EXPECT_EQ(window.StringGrid1->columnWidth(c), width) << c;
    }
  }

  // Back to "Alle Symbole": the mask's columns leave the view and the export.
  window.ComboBox1->setCurrentIndex(0);
  window.ComboBox1Change();
  EXPECT_TRUE(window.StringGrid1->isColumnHidden(2));
  std::string asked;
  // Stands in for the save dialog. The chosen path has no extension, so the second filter entry,
  // CSV, decides that the file becomes liste.csv.
  platform::SetFileDialogResponder([&](const platform::FileDialogRequest& r, std::string& chosen) {
    asked = r.title + "|" + r.filter;
    *r.chosenFilter = 2;
    chosen = dir_.path().toStdString() + "/liste";
    return true;
  });
  window.Speichern1Click();
  EXPECT_EQ(asked, "Stückliste Speichern|HTML-Datei (*.htm)|*.htm|CSV-Datei (*.csv)|*csv");
  EXPECT_EQ(FileText(dir_.path().toStdString() + "/liste.csv"),
            "Anzahl;Dateiname\r\n3;TUER.KRS\r\n1;FENSTER.DET\r\n2;Wanne.krs\r\n");
}

TEST_F(BillOfMaterialsTest, AFailedSaveIsReported) {
  Symbol("TUER.KRS");
  TStueckliste window;
  window.FormShow();
  platform::SetFileDialogResponder([&](const platform::FileDialogRequest& r, std::string& chosen) {
    *r.chosenFilter = 1;
    // The folder "fehlt" is never created, so the file cannot be opened for writing.
    chosen = dir_.path().toStdString() + "/fehlt/liste.htm";
    return true;
  });
  // Must exist before the click so that the error message is recorded here for the checks below.
  platform::ScriptedResponder messages;
  window.Speichern1Click();
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Texts()[0],
            "Die Stückliste konnte nicht gespeichert werden:\n" + dir_.path().toStdString() + "/fehlt/liste.htm");
}

}  // namespace
