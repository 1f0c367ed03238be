// The drawing dispatch around the native file: save names, backups,
// autosave copies, backups opened read-only and formats not readable yet.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/opendrawing.h"
#include "commands/savedrawing.h"
#include "files/newdrawing.h"
#include "exchange/converter.h"
#include "kernel/texts.h"
#include "tests/files/drawingfile_fixture.h"

namespace {

// A drawing's own extension stays in its case; another one is replaced.
TEST(SaveNames, ExtensionIsReplacedByNameNotByLength) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/d/Plan.dxf", "/d/Plan.krz"},  {"/d/Plan", "/d/Plan.krz"},
      {"/d/Plan.KRZ", "/d/Plan.KRZ"},  {"/d/Plan.krz", "/d/Plan.krz"},
      {"/d/Plan.Krz", "/d/Plan.Krz"},  {"/d/Plan.ab", "/d/Plan.krz"},
      {"/d.x/Plan", "/d.x/Plan.krz"},  {"/d/Plan.v1.zei", "/d/Plan.v1.krz"},
      {"/d/.hidden", "/d/.hidden.krz"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(DrawingSaveName(in), out) << in;
  EXPECT_EQ(SaveAsProposal("/d/Plan.dxf"), "/d/Plan.krz");
  EXPECT_EQ(BackupName("/d/Plan.KRZ"), "/d/Plan.BAK");
  EXPECT_EQ(AutosaveName("/z/Plan.KRZ", ""), "/z/Plan_autosave.KRZ");
  EXPECT_EQ(AutosaveName("/z/Plan.KRZ", "/a"), "/a/Plan_autosave.KRZ");
}

class DispatchTest : public DrawingFileTest {
 protected:
  void SetUp() override {
    DrawingFileTest::SetUp();
    gBackupOn = 1;
    gAutosaveRunning = 0;
    gAutosaveToFolder = 0;
    gAutosaveFolder.clear();
    gLastAutosaveFile.clear();
    gLastAutosaveBackup.clear();
  }
  void OneLine() {
    ASSERT_TRUE(AddLine(0, 1, 2, 3, 4));
    StampNewObject(gObjectCount);
  }
  platform::ScriptedResponder messages;
};

TEST_F(DispatchTest, SavingPlanDxfWritesKrzAndKeepsTheOldFileAsBackup) {
  OneLine();
  gSaveDialogFileName = Path("Plan.dxf");
  ASSERT_TRUE(SaveDrawing());
  EXPECT_EQ(gSaveDialogFileName, Path("Plan.krz"));
  EXPECT_TRUE(std::filesystem::exists(Path("Plan.krz")));
  EXPECT_FALSE(std::filesystem::exists(Path("Plan.BAK")));
  EXPECT_EQ(gSaveCommandEnabled, 1);
  const auto first = ReadAll(Path("Plan.krz"));

  OneLine();
  WriteAll(Path("Plan.BAK"), {'a', 'l', 't'});  // an older backup is replaced
  ASSERT_TRUE(SaveDrawing());
  EXPECT_EQ(ReadAll(Path("Plan.BAK")), first);
  EXPECT_NE(ReadAll(Path("Plan.krz")), first);

  // Without backups no .BAK is touched.
  gBackupOn = 0;
  std::filesystem::remove(Path("Plan.BAK"));
  ASSERT_TRUE(SaveDrawing());
  EXPECT_FALSE(std::filesystem::exists(Path("Plan.BAK")));
}

TEST_F(DispatchTest, AutosaveWritesACopyAndTheDrawingKeepsItsName) {
  OneLine();
  std::filesystem::create_directories(Path("auto"));
  gAutosaveToFolder = 1;
  gAutosaveFolder = Path("auto");
  gSaveDialogFileName = Path("Plan.KRZ");
  gDrawingChanged = 1;
  gAutosaveRunning = 1;
  ASSERT_TRUE(SaveDrawing());
  ASSERT_TRUE(SaveDrawing());
  gAutosaveRunning = 0;
  EXPECT_EQ(gSaveDialogFileName, Path("Plan.KRZ"));
  EXPECT_EQ(gLastAutosaveFile, Path("auto") + "/Plan_autosave.KRZ");
  EXPECT_TRUE(std::filesystem::exists(gLastAutosaveFile));
  EXPECT_EQ(gLastAutosaveBackup, Path("auto") + "/Plan_autosave.BAK");
  EXPECT_TRUE(std::filesystem::exists(gLastAutosaveBackup));
  EXPECT_FALSE(std::filesystem::exists(Path("Plan.KRZ")));
  // The drawing itself is still unsaved.
  EXPECT_EQ(gDrawingChanged, 1);
}

TEST_F(DispatchTest, BackupOpensWithSaveDisabledAndNewDrawingToo) {
  OneLine();
  gSaveDialogFileName = Path("Plan.KRZ");
  ASSERT_TRUE(SaveDrawing());
  std::filesystem::copy_file(Path("Plan.KRZ"), Path("Plan.BAK"));
  ASSERT_TRUE(OpenDrawingByExtension(Path("Plan.BAK")));
  EXPECT_EQ(gSaveCommandEnabled, 0);
  ASSERT_TRUE(OpenDrawingByExtension(Path("Plan.KRZ")));
  EXPECT_EQ(gSaveCommandEnabled, 1);
  NewDrawing();
  EXPECT_EQ(gSaveCommandEnabled, 0);
  EXPECT_EQ(gLayerNames[1], "Ebene 1");
  EXPECT_EQ(gSubLayerNames[1][1], "Unterebene 1");
}

TEST_F(DispatchTest, FormatsWithoutReaderGiveAMessageAndKeepTheDrawing) {
  OneLine();
  gSaveDialogFileName = Path("Mein.KRZ");
  host.caption = "vorher";
  for (const std::string ext : {"viz"}) {
    messages.Clear();
    WriteAll(Path("x." + ext), {'0'});
    EXPECT_FALSE(OpenDrawingByExtension(Path("x." + ext)));
    std::string upper = ext;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{FormatNotReadableMessage(upper)});
  }
  // RUD and HRX drawings are read; a file that is none keeps the drawing.
  for (const std::string ext : {"RUD", "hrx", "txt"}) {
    messages.Clear();
    WriteAll(Path("x." + ext), {'0'});
    EXPECT_FALSE(OpenDrawingByExtension(Path("x." + ext)));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Datei enthält keine gültige Zeichnung oder ist defekt!"});
  }
  messages.Clear();
  EXPECT_FALSE(OpenDrawingByExtension(Path("x.txt")));
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Datei enthält keine gültige Zeichnung oder ist defekt!"});
  EXPECT_EQ(CountKind(kKindLine), 1);
  EXPECT_EQ(gSaveDialogFileName, Path("Mein.KRZ"));
  EXPECT_EQ(host.caption, "vorher");
}

// QZV text files are read directly, DXF files through the converter; each
// replaces the open drawing, and a damaged one leaves a new empty drawing.
TEST_F(DispatchTest, QzvAndDxfFilesOpenByNameInPlaceOfTheDrawing) {
  OneLine();
  ASSERT_TRUE(AddLine(0, 10, 20, 30, 40));
  StampNewObject(gObjectCount);
  ASSERT_TRUE(ExportQzv(Path("zwei.qzv")));
  ASSERT_TRUE(ExportDxf(Path("zwei.dxf")));
  for (const std::string name : {"zwei.qzv", "zwei.dxf"}) {
    NewDrawing();
    ASSERT_TRUE(AddLine(0, 5, 5, 6, 6));
    messages.Clear();
    EXPECT_TRUE(OpenDrawingByExtension(Path(name))) << name;
    EXPECT_TRUE(messages.Texts().empty()) << name;
    EXPECT_EQ(CountKind(kKindLine), 2) << name;
    EXPECT_EQ(host.caption, gTitleProgram + " - " + Path(name));
    EXPECT_EQ(gDrawingChanged, 0);
  }
  // A QZV file cut off after its header, and a DXF file that is none.
  const auto qzv = ReadAll(Path("zwei.qzv"));
  WriteAll(Path("kaputt.qzv"), std::vector<uint8_t>(qzv.begin(), qzv.begin() + qzv.size() / 2));
  WriteAll(Path("kaputt.dxf"), {'x', 'y', '\n'});
  for (const std::string name : {"kaputt.qzv", "kaputt.dxf"}) {
    ASSERT_TRUE(AddLine(0, 5, 5, 6, 6));
    messages.Clear();
    EXPECT_FALSE(OpenDrawingByExtension(Path(name))) << name;
    EXPECT_FALSE(messages.Texts().empty()) << name;
    EXPECT_EQ(CountKind(kKindLine), 0) << name;
    EXPECT_EQ(host.caption, gTitleUntitled);
  }
}

}  // namespace
