// Failures of saving, adding a drawing to the current one, stopping a load,
// hatch definitions and textures that travel with the drawing.
#include <QBuffer>

#include "drawingfile_fixture.h"
#include "platform/printer.h"

namespace {

class SaveFailureTest : public DrawingFileTest {};

const char* const kIncomplete =
    "Speichern unvollständig: 1 Objekte konnten nicht gespeichert werden!\r\n\r\n"
    "Eventuell ist der Datenträger voll oder es liegt ein anderes Problem vor.\r\n\r\n"
    "Versuchen Sie die Zeichnung auf einem anderen Speichermedium zu sichern.";

TEST_F(SaveFailureTest, AFolderThatDoesNotExistIsReportedAndNoSuccess) {
  AddLine(0, 0, 0, 1, 1), StampNewObject(gObjectCount);
  gDrawingChanged = 1;
  gSaveDialogFileName = Path("fehlt/z.krz");
  EXPECT_FALSE(SaveDrawingFile());
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{
                                  "Die Zeichnung konnte nicht als \"" + Path("fehlt/z.krz") +
                                  "\" gespeichert werden: Der Ordner existiert nicht.\n\nDie Datei und ihre "
                                  "Sicherheitskopie auf dem Datenträger sind unverändert."});
  // The autosave names its folder setting.
  messages.Clear();
  gAutosaveRunning = 1;
  EXPECT_FALSE(SaveDrawingFile());
  gAutosaveRunning = 0;
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{
                                  "Das Erstellen der Autosave-Datei \"" + Path("fehlt/z.krz") +
                                  "\" ist fehlgeschlagen: Der Ordner existiert nicht.\n\nBitte prüfen Sie das "
                                  "Speicherverzeichnis für die Autosave-Dateien."});
  EXPECT_EQ(gDrawingChanged, 1);
  EXPECT_EQ(gFileTransferActive, 0);
}

TEST_F(SaveFailureTest, ABuildFailureLeavesTheOldFileWhole) {
  AddLine(0, 0, 0, 1, 1), StampNewObject(gObjectCount);
  const auto before = Save();
  bildtexturnamen = {"leer.png"};
  gTexturePictures = {QImage()};  // a texture that cannot be converted
  gTextureCount = 1;
  gSaveDialogFileName = Path("z.krz");
  EXPECT_FALSE(SaveDrawingFile());
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Fehler beim Speichern aufgetreten!"});
  EXPECT_EQ(ReadAll(Path("z.krz")), before);
}

TEST_F(SaveFailureTest, AFailingObjectLeavesNoPartialRecord) {
  gEmergencySave = 1;  // no preview, so that the two files can be compared
  gCurrentColour = 1;
  AddLine(1, 0, 0, 1, 1), StampNewObject(gObjectCount);
  gCurrentColour = 2;
  gCurrentLineStyle = 5;
  AddLine(2, 5, 5, 6, 6), StampNewObject(gObjectCount);
  gCurrentColour = 1;
  gCurrentLineStyle = 1;
  AddLine(1, 2, 2, 3, 3), StampNewObject(gObjectCount);
  FreeObjectRecord(2);  // an entry whose record is gone

  gSaveDialogFileName = Path("a.krz");
  EXPECT_FALSE(SaveDrawingFile());
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{kIncomplete});
  const auto withFailure = ReadAll(Path("a.krz"));

  gObjectKind[2] = kKindGroupEnd;  // an entry without record that RemoveObject may drop
  RemoveObject(2);
  messages.Clear();
  const auto without = Save("b.krz");
  EXPECT_EQ(withFailure, without);
}

// The printer selected for printing follows "Z", else the system's default
// printer (tests fix the system's answer, so the bytes never depend on the
// machine's printers).
TEST_F(SaveFailureTest, ThePrinterNameTravelsWithTheDrawing) {
  const struct {
    const char* selected;
    const char* systemDefault;
    const char* written;
  } cases[] = {
      {"", "", ""},
      {"", "Drucker am Empfang", "Drucker am Empfang"},
      {"Plotter im Keller", "Drucker am Empfang", "Plotter im Keller"},
  };
  for (const auto& c : cases) {
    gActivePrinterName = c.selected;
    platform::SetDefaultPrinterNameQuery([&c] { return std::string(c.systemDefault); });
    const auto bytes = Save();
    FileBuilder tail;
    tail.U8('Z');
    tail.Str(c.written);
    EXPECT_TRUE(EndsWith(bytes, tail.Bytes())) << c.written;
  }
  platform::SetDefaultPrinterNameQuery([] { return std::string(); });
  // Not installed here: the selected printer stays.
  gActivePrinterName.clear();
  Load(Path("z.krz"));
  EXPECT_EQ(gActivePrinterName, "");
  EXPECT_EQ(gLoadFailed, 0);
}

class AddDrawingTest : public DrawingFileTest {};

TEST_F(AddDrawingTest, AddingAppendsLayersSheetsAndViewsAndMapsPens) {
  // The file: two sheets, two views, a line on its layer 1 with pen 3 of 0.25 mm.
  gLayerNames[1] = "Datei";
  gSheetCount = 2;
  gSheets[2] = {1, 2, 3, 4};
  gSheetNames[2] = "Zweites";
  gViewNames[1] = "Datei A";
  gViews[1].Sheet = 1;
  gViews[1].CurrentLayer = 1;
  gViews[1].LayerShown[0] = 1;
  gViewNames[2] = "Datei B";
  gViews[2].Sheet = 2;
  gPenWidths[3] = 2500;
  gCurrentPen = 3;
  AddLine(0, 10, 10, 20, 20), StampNewObject(gObjectCount);
  gCurrentLineStyle = -1;
  gPointCount = 3;
  gPointX[1] = 0, gPointY[1] = 0, gPointX[2] = 5, gPointY[2] = 0, gPointX[3] = 5, gPointY[3] = 5;
  AddPolygon(0), StampNewObject(gObjectCount);
  SetTexture(gObjectCount, 1, 100, 0);
  QImage wood(8, 8, QImage::Format_RGB32);
  wood.fill(Qt::darkYellow);
  bildtexturnamen = {"Holz.png"};
  gTexturePictures = {wood};
  gTextureCount = 1;
  Save("datei.krz");

  // The current drawing: layers 1 and 2, one sheet, views in slots 1 and 3,
  // a fixed object; its pen 7 is 0.25 mm.
  ClearForOpen();
  BeginUndoStep();
  gLayerNames[1] = "Eins";
  gLayerNames[2] = "Zwei";
  gSheetCount = 1;
  gSheetNames[1] = "Blatt 1";
  for (int v = 1; v <= kViewSlots; ++v) gViewNames[v].clear();
  gViewNames[1] = "Eigen A";
  gViewNames[3] = "Eigen C";
  for (int p = 1; p <= 24; ++p) gPenWidths[p] = 10000 * p;
  gPenWidths[7] = 2500;
  gTitleBlockTable[0][1] = "Eigenes Projekt";
  AddLine(0, 0, 0, 1, 1), StampNewObject(gObjectCount);
  SetFixed(1, 1);
  bildtexturnamen = {"Stein.png"};
  gTexturePictures = {wood};
  gTextureCount = 1;
  const int8_t stepBefore = gCurrentUndoStep;

  Load(Path("datei.krz"), /*adding=*/true);
  EXPECT_EQ(gLoadFailed, 0);
  ASSERT_EQ(gObjectCount, 3);
  // The added polygon's texture follows the current drawing's textures.
  EXPECT_EQ(bildtexturnamen, (std::vector<std::string>{"Stein.png", "Holz.PNG"}));
  int16_t texture = 0, value = 0;
  uint8_t size = 0;
  GetTexture(3, texture, size, value);
  EXPECT_EQ(texture, 2);
  // The current drawing's object is untouched.
  EXPECT_EQ(GetCreatedStep(1), stepBefore);
  EXPECT_EQ(GetFixed(1), 1);
  // The added line: one undo step of its own, on the layer behind the named
  // ones, with the nearest current pen.
  EXPECT_EQ(GetCreatedStep(2), stepBefore + 1);
  EXPECT_EQ(GetLayer(2), 3);
  EXPECT_EQ(gLayerNames[3], "Datei");
  EXPECT_EQ(GetPen(2), 7);
  // Sheets appended behind the current one.
  EXPECT_EQ(gSheetCount, 3);
  EXPECT_EQ(gSheetNames[1], "Blatt 1");
  EXPECT_EQ(gSheetNames[3], "Zweites");
  // Views into the free slots 2 and 4; their sheets and layers moved too.
  EXPECT_EQ(gViewNames[1], "Eigen A");
  EXPECT_EQ(gViewNames[2], "Datei A");
  EXPECT_EQ(gViewNames[3], "Eigen C");
  EXPECT_EQ(gViewNames[4], "Datei B");
  EXPECT_EQ(gViews[2].Sheet, 2);
  EXPECT_EQ(gViews[4].Sheet, 3);
  EXPECT_EQ(gViews[2].CurrentLayer, 3);
  EXPECT_EQ(gViews[2].LayerShown[2], 1);
  EXPECT_EQ(gViews[2].LayerShown[0], 0);
  // The title block stays; the current pens stay.
  EXPECT_EQ(gTitleBlockTable[0][1], "Eigenes Projekt");
  EXPECT_EQ(gPenWidths[3], 30000);
}

TEST_F(AddDrawingTest, EveryLayerLandsOnLayer64WhenTheDrawingHas63) {
  gLayerNames[1] = "Datei";
  AddLine(0, 10, 10, 20, 20), StampNewObject(gObjectCount);
  Save("datei.krz");
  ClearForOpen();
  BeginUndoStep();
  for (int l = 1; l <= 63; ++l) gLayerNames[l] = "E" + std::to_string(l);
  Load(Path("datei.krz"), true);
  ASSERT_EQ(gObjectCount, 1);
  EXPECT_EQ(GetLayer(1), 64);
  EXPECT_EQ(gLayerNames[64], "Datei");
}

class LoadControlTest : public DrawingFileTest {
 protected:
  // A file of many lines and no preview, so that the progress passes many
  // steps while objects are read.
  void ManyLines() {
    for (int k = 0; k < 2000; ++k) AddLine(0, k, 0, k + 1, 1), StampNewObject(gObjectCount);
    gEmergencySave = 1;
    Save();
    gEmergencySave = 0;
  }
};

TEST_F(LoadControlTest, EscapeStopsTheRestOrDiscardsAll) {
  ManyLines();
  host.escapeAtCall = 50;
  host.abortChoice = 1;  // "Alles Folgende verwerfen"
  Load(Path("z.krz"));
  EXPECT_GT(gObjectCount, 0);
  EXPECT_LT(gObjectCount, 2000);
  EXPECT_EQ(gLoadStopRest, 1);
  EXPECT_EQ(gLoadFailed, 0);

  host.progressCalls = 0;
  host.abortChoice = 2;  // "Alles verwerfen"
  Load(Path("z.krz"));
  EXPECT_EQ(gLoadDiscardAll, 1);
  EXPECT_EQ(gLoadFailed, 1);
}

// A line beyond the workspace cannot be kept: it is left out, and the
// message counts it.
TEST_F(LoadControlTest, LinesFarOutsideAreLeftOutAndCounted) {
  const auto bytes = ZeiFile([](FileBuilder& b) {
    b.U8('q'), b.U8(3), b.U8(4);
    b.Sep();
    b.Line(1e9, 0, 1, 1);
    b.Sep();
    b.Line(0, 0, 0, 1e7);
    b.Sep();
    b.Line(5, 5, 6, 6);
    b.Sep();
  });
  WriteAll(Path("o.krz"), bytes);
  Load(Path("o.krz"));
  ASSERT_EQ(gObjectCount, 1);
  EXPECT_EQ(gLinePool[gRecordIndex[1]].LineEnd, 4);
  EXPECT_EQ(Said(), std::vector<std::string>{DamagedDrawingMessage("o.krz", 2)});
}

class HatchAndTextureTest : public DrawingFileTest {
 protected:
  void HatchedPolygon(const std::string& hatch) {
    gCurrentLineStyle = -1;
    gPointCount = 3;
    gPointX[1] = 0, gPointY[1] = 0, gPointX[2] = 5, gPointY[2] = 0, gPointX[3] = 5, gPointY[3] = 5;
    AddPolygon(0);
    StampNewObject(gObjectCount);
    SetHatchName(gObjectCount, hatch);
  }
};

TEST_F(HatchAndTextureTest, DefinitionsAreRecreatedAndMissingOnesListed) {
  HatchedPolygon("Beton()12345678");
  HatchedPolygon("Fremd()87654321");
  HatchedPolygon("Fehlt()12345678");
  std::ofstream(gHatchStandardFolder + "Beton()12345678.TSC") << "eigene Beton-Schraffur";
  std::ofstream(gHatchDrawingFolder + "Fremd()87654321.TSC") << "fremde Schraffur";
  Save();
  std::filesystem::remove(gHatchStandardFolder + "Beton()12345678.TSC");
  std::filesystem::remove(gHatchDrawingFolder + "Fremd()87654321.TSC");

  Load(Path("z.krz"));
  std::ifstream recreated(gHatchStandardFolder + "Beton()12345678.TSC");
  std::string text;
  std::getline(recreated, text);
  EXPECT_EQ(text, "eigene Beton-Schraffur");
  EXPECT_TRUE(std::filesystem::exists(gHatchDrawingFolder + "Fremd()87654321.TSC"));
  EXPECT_TRUE(host.hatchRecreated);
  EXPECT_EQ(host.missingLabel, "Zur fehlerfreien Darstellung dieser Zeichnung fehlen 1 Schraffurdefinitionen:");
  EXPECT_EQ(host.missingNames, std::vector<std::string>{"Fehlt"});
  EXPECT_EQ(bildschraffurnamen.size(), 3u);
}

// Every closed shape's hatch joins the drawing's list at the save, in the
// order of first use: arcs, splines and Bézier curves as well as polygons.
TEST_F(HatchAndTextureTest, TheHatchesOfEveryClosedShapeAreCarried) {
  gCurrentLineStyle = -1;
  AddArc(0, 10, 10, 5, 5, 0, 0, 0);
  StampNewObject(gObjectCount);
  SetHatchName(gObjectCount, "Kreis()12345678");
  HatchedPolygon("Beton()12345678");
  gCurrentLineStyle = -1;
  gPointCount = 4;
  for (int k = 1; k <= 4; ++k) gPointX[k] = 5.0 * k, gPointY[k] = k % 2 ? 0.0 : 5.0;
  AddSpline(0);
  StampNewObject(gObjectCount);
  SetHatchName(gObjectCount, "Holz()12345678");
  AddBezier(0, 0, 0, 1, 2, 3, 4, 5, 0);
  StampNewObject(gObjectCount);
  SetHatchName(gObjectCount, "Kies()12345678");
  // As after opening a drawing whose file lists no hatches.
  bildschraffurnamen.clear();
  Save();
  const std::vector<std::string> all{"Kreis()12345678", "Beton()12345678", "Holz()12345678", "Kies()12345678"};
  EXPECT_EQ(bildschraffurnamen, all);
  ClearForOpen();
  Load(Path("z.krz"));
  EXPECT_EQ(bildschraffurnamen, all);
}

TEST_F(HatchAndTextureTest, AForeignHatchFallsBackToTheUsersOwnPattern) {
  HatchedPolygon("Kies()87654321");
  Save();
  std::ofstream(gHatchStandardFolder + "Kies()12345678.TSC") << "eigene";
  Load(Path("z.krz"));
  EXPECT_EQ(bildschraffurnamen, std::vector<std::string>{"Kies()12345678"});
  EXPECT_TRUE(host.missingNames.empty());
}

// Adding a drawing: the hatch list keeps the names of both drawings'
// objects and drops the ones no object uses.
TEST_F(HatchAndTextureTest, AddingKeepsTheHatchesOfBothDrawings) {
  HatchedPolygon("Kies()12345678");
  Save("kies.krz");
  ClearForOpen();
  ClearDrawingLists();
  HatchedPolygon("Beton()12345678");
  AddDrawingHatchName("Unbenutzt()12345678");
  Load(Path("kies.krz"), true);
  EXPECT_EQ(bildschraffurnamen, (std::vector<std::string>{"Beton()12345678", "Kies()12345678"}));
  EXPECT_EQ(host.missingNames, (std::vector<std::string>{"Beton", "Kies"}));
}

TEST_F(HatchAndTextureTest, LongDefinitionsAreNotTaken) {
  const auto bytes = ZeiFile([](FileBuilder& b) {
    b.U8('='), b.Str("Lang"), b.U32(32000);
    for (int k = 0; k < 32000; ++k) b.U8('a');
    b.Sep();
    b.Line(1, 1, 2, 2);
    b.Sep();
  });
  WriteAll(Path("l.krz"), bytes);
  Load(Path("l.krz"));
  EXPECT_FALSE(std::filesystem::exists(gHatchStandardFolder + "Lang()12345678.TSC"));
  EXPECT_EQ(CountKind(kKindLine), 1);
}

TEST_F(HatchAndTextureTest, JpegNamesTravelAsJpegEverythingElseAsPng) {
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(qRgb(10, 200, 30));
  bildtexturnamen = {"Holz.JpG", "Stein.jpeg", "Gras.bmp"};
  gTexturePictures = {picture, picture, picture};
  gTextureCount = 3;
  const auto bytes = Save();
  auto find = [&](uint8_t tag, const std::string& name) {
    FileBuilder b;
    b.U8(tag);
    b.Str(name);
    const auto needle = b.Bytes();
    return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
  };
  EXPECT_TRUE(find('x', "Holz.JpG"));
  EXPECT_TRUE(find('X', "Stein.jpeg"));
  EXPECT_TRUE(find('X', "Gras.bmp"));

  Load(Path("z.krz"));
  EXPECT_EQ(bildtexturnamen, (std::vector<std::string>{"Holz.JpG", "Stein..PNG", "Gras.PNG"}));
  ASSERT_EQ(gTextureCount, 3);
  EXPECT_EQ(gTexturePictures[2].pixelColor(3, 3).green(), 200);
}

}  // namespace
