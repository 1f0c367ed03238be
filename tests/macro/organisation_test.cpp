// Layers, the sheet, dimension profiles, symbols and bills of materials as a
// macro reaches them.
#include "drawing_fixture.h"

#include <QTemporaryDir>

#include "files/symbolfile.h"
#include "kernel/dimensions_store.h"
#include "kernel/selection.h"
#include "macro/executor.h"
#include "macro/symbolservices.h"
#include "state/folders.h"
#include "state/sheets.h"
#include "state/window.h"

namespace {

class MacroOrganisationTest : public MacroDrawingTest {
 protected:
  void TearDown() override {
    gMacroSymbolServices = {};
    gMacroBillOfMaterials.clear();
    for (int k = 1; k <= 64; ++k)
      for (int j = 2; j <= 64; ++j) gSubLayerNames[k][j].clear();
    MacroDrawingTest::TearDown();
  }
};

TEST_F(MacroOrganisationTest, CreateLayerMakesOrActivatesALayer) {
  Run("Möbel 50 CREATELAYER workb maßstab");
  EXPECT_EQ(gLayerNames[2], "Möbel");
  EXPECT_EQ(gCurrentLayer, 2);
  EXPECT_EQ(gCurrentSubLayer, 1);
  EXPECT_EQ(gSubLayerNames[2][1], "Unterebene 1");
  EXPECT_EQ(gLayerScale[2], 50);
  EXPECT_EQ(gMacroStack, (Stack{MacroNumberText(gSheetWidth * 50.0), "50"}));

  Run("(Ebene 1) 0 CREATELAYER Möbel 20 CREATELAYER maßstab");
  EXPECT_EQ(gCurrentLayer, 2);
  EXPECT_EQ(gLayerScale[2], 50);  // an existing layer keeps its scale
  EXPECT_EQ(gMacroStack, Stack{"50"});

  Run("() 0 CREATELAYER");
  EXPECT_EQ(gLayerNames[3], "Ebene 3");
  Run("Tische CREATESUBLAYER Stühle CREATESUBLAYER Tische CREATESUBLAYER");
  EXPECT_EQ(gSubLayerNames[3][2], "Tische");
  EXPECT_EQ(gSubLayerNames[3][3], "Stühle");
  EXPECT_EQ(gCurrentSubLayer, 2);

  for (int k = 4; k <= 64; ++k) gLayerNames[k] = "L" + std::to_string(k);
  Run("Neu 1 CREATELAYER");
  EXPECT_EQ(messages_.Texts().back(),
            "Die maximale Anzahl von Ebenen ist bereits erreicht, eine neue Ebene kann nicht "
            "angelegt werden.");
  EXPECT_EQ(gCurrentLayer, 3);
}

// A layer or sub-layer the macro makes and the sheet format it sets are kept
// in the drawing file, so the drawing has changed; activating a layer that
// exists or setting the format it has changes nothing to save.
TEST_F(MacroOrganisationTest, AMadeLayerOrSheetFormatChangesTheDrawing) {
  const struct {
    const char* program;
    int changed;
  } cases[] = {
      {"Möbel 50 CREATELAYER", 1},
      {"Möbel 20 CREATELAYER", 0},
      {"Tische CREATESUBLAYER", 1},
      {"Tische CREATESUBLAYER", 0},
      {"(Unterebene 1) CREATESUBLAYER", 0},
      {"420 297 SETFORMAT", 1},
      {"420 297 SETFORMAT", 0},
  };
  for (const auto& c : cases) {
    gDrawingChanged = 0;
    Run(c.program);
    EXPECT_EQ(gDrawingChanged, c.changed) << c.program;
  }
  gDrawingChanged = 0;
}

TEST_F(MacroOrganisationTest, SetFormatCentresTheSheet) {
  Run("297 210 SETFORMAT paperleft paperright papertop paperbottom");
  EXPECT_EQ(gSheetWidth, 297);
  EXPECT_EQ(gSheetHeight, 210);
  EXPECT_EQ(gSheetLeft, 4852);
  EXPECT_EQ(gSheetTop, 4895);
  EXPECT_EQ(gMacroStack, (Stack{"4852", "5149", "-4895", "-5105"}));
  Run("x 210 SETFORMAT");  // not a number: nothing changes, nothing is said
  EXPECT_EQ(gSheetWidth, 297);
  EXPECT_TRUE(messages_.Texts().empty());
  // A sheet the drawing file cannot keep (each side in 16 bits: 70000 would
  // come back as 4464) is refused with the error of a wrong parameter.
  for (const char* program : {"70000 30000 SETFORMAT", "420 65536 SETFORMAT", "0 210 SETFORMAT"}) {
    messages_.Clear();
    Run(program);
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Ungültiger Parameter bei SETFORMAT"})
        << program;
    EXPECT_EQ(gSheetWidth, 297) << program;
    EXPECT_EQ(gSheetHeight, 210) << program;
  }
  messages_.Clear();
  Run("65535 30000 SETFORMAT");
  EXPECT_TRUE(messages_.Texts().empty());
  EXPECT_EQ(gSheetWidth, 65535);
}

TEST_F(MacroOrganisationTest, MissingDimensionProfile) {
  Run("gibtsnicht SETMASPROFILE");
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{
                                   "Das Bemaßungsprofil gibtsnicht.KRB konnte nicht gefunden werden."});
}

// A profile file that is found but cannot be read (cut after its markers, as
// a copy broken off leaves it) stops the macro with a message naming the file,
// as the macro's other errors do; the dimension settings stay as they were.
TEST_F(MacroOrganisationTest, DamagedDimensionProfileIsReportedAndChangesNothing) {
  WriteFile("Kaputt.KRB", "-1\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n-1\r\n");
  const TDimensionStyle before = CurrentDimensionSettings;
  CurrentDimensionSettings.Terminator = 3;
  Run("kaputt SETMASPROFILE 1 2 ADD");
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Die Bemaßungseinstellungen \"" + folder_ +
                                                        "Kaputt.KRB\" konnten nicht gelesen werden."});
  EXPECT_TRUE(gMacroStack.empty()) << "the macro stops there";
  EXPECT_EQ(CurrentDimensionSettings.Terminator, 3);
  EXPECT_EQ(CurrentDimensionSettings.Decimals, before.Decimals);
  CurrentDimensionSettings = before;
}

TEST_F(MacroOrganisationTest, LoadSymPlacesTheSymbolAtTheCurrentPoint) {
  // A symbol of one line from (0, 0) to (10, 0) on the sheet.
  ASSERT_TRUE(AddLine(0, 0, 0, 10, 0));
  StampNewObject(gObjectCount);
  SetSelected(gObjectCount, 1);
  gSymbolScale = 1;
  gSymbolSaveFileName = folder_ + "stuhl.KRS";
  ASSERT_TRUE(SaveSymbolFile());
  ClearDrawing();

  gBusy = 0;
  // The current point at user (0, 20): a coordinate of 0 still counts.
  Run("0 20 MOVETO stuhl 0 LOADSYM");
  EXPECT_TRUE(messages_.Texts().empty());
  EXPECT_EQ(gBusy, 0);
  std::vector<Segment> lines;
  for (int32_t i : Objects())
    if (GetObjectKind(i) == kKindLine) lines.push_back(LineOf(i));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].x1, 0);
  EXPECT_DOUBLE_EQ(lines[0].y1, -20);
  EXPECT_DOUBLE_EQ(lines[0].x2, 10);
  for (int32_t i : Objects()) EXPECT_EQ(GetSelected(i), 0);

  Run("fehlt 0 LOADSYM");
  EXPECT_EQ(messages_.Texts().back(), "Das Symbol fehlt.KRS konnte nicht gefunden werden.");
}

TEST_F(MacroOrganisationTest, BillsOfMaterials) {
  Run("Preis 1 GETLISTINFO");
  EXPECT_EQ(messages_.Texts().back(), "Es wurde noch keine Stückliste erzeugt.");
  messages_.Clear();
  EXPECT_EQ(Run("Sonstiges SETMASK"), Stack{"0"});
  EXPECT_TRUE(messages_.Texts().empty());

  gMacroSymbolServices.MaskNames = [] { return std::vector<std::string>{"Möbel"}; };
  gMacroSymbolServices.MakeList = [](const std::string& kind) {
    EXPECT_EQ(kind, "Alle Symbole");
    return std::vector<std::vector<std::string>>{
        {"Nr", "Symbol", "Preis"}, {"1", "stuhl", "40"}, {"2", "tisch", "200"}, {}};
  };
  EXPECT_EQ(Run("(alle symbole) CREATESYMLIST symbolname 2 GETLISTINFO preis 1 GETLISTINFO"),
            (Stack{"2", "tisch", "40"}));
  EXPECT_EQ(Run("möbel SETMASK"), Stack{"1"});
  messages_.Clear();
  Run("(Alle Symbole) CREATESYMLIST Farbe 1 GETLISTINFO");
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{
                                   "Der Eintrag \"Farbe\" ist in der aktuellen Stückliste nicht vorhanden"});
  Run("Unbekannt CREATESYMLIST");
  EXPECT_EQ(messages_.Texts().back(), "Die Stückliste \"Unbekannt\" kann nicht erzeugt werden");
  // Without symbol information every field reads "-".
  EXPECT_EQ(Run("stuhl.KRS Preis GETSYMINFO"), Stack{"-"});
}

// With the services over the information files, a macro makes a data mask,
// gives a symbol that mask, writes and reads its fields, and lists symbols.
TEST_F(MacroOrganisationTest, MasksAndSymbolInformationGoThroughTheInformationFiles) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string savedFolder = gSymbolInfoFolder;
  gSymbolInfoFolder = folder.path().toStdString() + "/";
  InstallMacroSymbolServices();
  Run("Hersteller Preis Möbel 2 CREATEMASK");
  EXPECT_EQ(Run("möbel SETMASK"), Stack{"1"});
  Run("stuhl.KRS Möbel SETSYMMASK stuhl.KRS Preis 40 SETSYMINFO");
  EXPECT_EQ(Run("stuhl.KRS preis GETSYMINFO stuhl.KRS Farbe GETSYMINFO"), (Stack{"40", "-"}));
  // An empty drawing lists no symbol: the header row and the empty last row.
  EXPECT_EQ(Run("(Alle Symbole) CREATESYMLIST"), Stack{"0"});
  EXPECT_FALSE(gMacroBillOfMaterials.front().empty());
  gSymbolInfoFolder = savedFolder;
}

}  // namespace
