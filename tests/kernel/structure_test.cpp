// The structure check of the drawing (group nesting, unreadable records,
// objects on layers that do not exist) and the emergency save: what is
// reported, where the file goes, what it holds and that it runs once.
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/drawingfile.h"
#include "state/window.h"
#include "undo_test_fixture.h"

using Ids = std::vector<double>;

namespace {

const char* const kGroupFault = "Die Gruppenstruktur der Zeichnung ist defekt! Die Zeichnung wird unter ";
const char* const kDataFault = "Schwerer Fehler in der Datenstruktur! Der Plan wird unter ";

class StructureTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    // The emergency save writes through the drawing-file writer.
    InstallDrawingFileWriter();
    ASSERT_TRUE(folder.isValid());
    gSaveDialogFileName = Folder() + "plan.krz";
  }
  std::string Folder() const { return folder.path().toStdString() + "/"; }
  std::string EmergencyFile() const { return Folder() + "Notsicherung.krz"; }
  // Builds the table from a marker string: B group begin, E group end, L line.
  static void Build(const std::string& layout) {
    BeginUndoStep();
    double x = 1;
    for (char c : layout) {
      if (c == 'B') GroupBegin("Gruppe");
      if (c == 'E') GroupEnd();
      if (c == 'L') LineInStep(x++);
    }
  }

  QTemporaryDir folder;
};

}  // namespace

TEST_F(StructureTest, GroupNestingFaults) {
  struct Case {
    const char* layout;
    bool fault;
  };
  const Case cases[] = {
      {"LBLBLEEL", false},
      {"BLL", true},     // ends inside an open group
      {"ELBL", true},    // an end before any begin, even though the count ends at 0
      {"BLEE", true},
  };
  for (const Case& c : cases) {
    ClearDrawing();
    ResetUndoState();
    responder.Clear();
    host = UndoRecordingHost{};
    Build(c.layout);
    CheckDrawingStructure();
    if (!c.fault) {
      EXPECT_TRUE(responder.Messages().empty()) << c.layout;
      EXPECT_EQ(host.cornerHint, "") << c.layout;
      EXPECT_EQ(gStructureFaultReported, 0) << c.layout;
      EXPECT_EQ(host.programEndRequests, 0) << c.layout;
      continue;
    }
    // One message: the check's own; the emergency save adds none.
    ASSERT_EQ(responder.Messages().size(), 1u) << c.layout;
    EXPECT_EQ(responder.Messages()[0].text,
              kGroupFault + EmergencyFile() + " gespeichert und das Programm beendet")
        << c.layout;
    EXPECT_EQ(responder.Messages()[0].type, platform::MsgType::Warning);
    EXPECT_EQ(host.cornerHint, "Störung: Gruppenstruktur defekt") << c.layout;
    EXPECT_EQ(host.cornerColour, 255) << c.layout;
    EXPECT_EQ(gStructureFaultReported, 1) << c.layout;
    EXPECT_EQ(gEmergencySave, 1) << c.layout;
    EXPECT_GE(host.programEndRequests, 1) << c.layout;
    EXPECT_EQ(gSaveDialogFileName, EmergencyFile()) << c.layout;
    gSaveDialogFileName = Folder() + "plan.krz";
    std::filesystem::remove(EmergencyFile());
  }
}

TEST_F(StructureTest, HiddenUndoCopiesCountTheirMarkers) {
  Build("BLLE");
  Select({1, 2, 3, 4});
  CopySelectionForUndo();
  gSelected[1] = gSelected[2] = gSelected[3] = gSelected[4] = 0;
  Select({2});
  DeleteSelectedWithUndo();
  gStructureFaultReported = 1;  // a fault of an earlier run
  CheckDrawingStructure();
  EXPECT_TRUE(responder.Messages().empty());
  EXPECT_EQ(gStructureFaultReported, 0);
  EXPECT_EQ(host.cornerHint, "");
}

TEST_F(StructureTest, NothingIsCheckedWhileBusyOrEmpty) {
  for (int c = 0; c < 3; ++c) {
    ClearDrawing();
    if (c > 0) Build("BL");
    gBusy = c == 1;
    gFileTransferActive = c == 2;
    gStructureFaultReported = 1;
    CheckDrawingStructure();
    EXPECT_TRUE(responder.Messages().empty()) << c;
    EXPECT_EQ(gStructureFaultReported, 0) << c;
    EXPECT_EQ(host.cornerHint, "") << c;
    EXPECT_EQ(gEmergencySave, 0) << c;
  }
  gBusy = 0;
  gFileTransferActive = 0;
}

TEST_F(StructureTest, UnreadableRecordGivesOneMessage) {
  Build("ELL");
  gLinePool.Release(gRecordIndex[2]);  // the record of object 2 is gone
  CheckDrawingStructure();
  // The check's message comes first; neither the group fault nor the
  // emergency save adds one (the writer may still report the object it
  // could not save).
  ASSERT_GE(responder.Messages().size(), 1u);
  EXPECT_EQ(responder.Messages()[0].text,
            kDataFault + EmergencyFile() + " gespeichert und das Programm beendet");
  for (const std::string& text : responder.Texts()) {
    EXPECT_EQ(text.find(kGroupFault), std::string::npos);
    EXPECT_EQ(text.find("Schwerwiegender Systemfehler"), std::string::npos);
  }
  // The broken nesting before the failing record still counts.
  EXPECT_EQ(host.cornerHint, "Störung: Gruppenstruktur defekt");
  EXPECT_EQ(gStructureFaultReported, 1);
  EXPECT_GE(host.programEndRequests, 1);
}

TEST_F(StructureTest, ObjectOnMissingLayerIsAFault) {
  Build("LL");
  gLinePool[gRecordIndex[2]].Layer = 70;
  CheckDrawingStructure();
  ASSERT_EQ(responder.Messages().size(), 1u);
  EXPECT_EQ(responder.Messages()[0].text,
            "Es liegen Objekte auf nicht vorhandener Ebene! Die Zeichnung wird unter " + EmergencyFile() +
                " gespeichert und das Programm beendet");
  EXPECT_EQ(host.cornerHint, "Störung: Objekte auf nicht vorhandenem Planteil");
  EXPECT_EQ(host.programEndRequests, 1);
}

TEST_F(StructureTest, EmergencyFileNameFollowsTheDrawingsFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "Notsicherung.krz"},
      {"plan.krz", "Notsicherung.krz"},
      {"/home/anna/Pläne/Haus.krz", "/home/anna/Pläne/Notsicherung.krz"},
  };
  for (const auto& [name, expected] : cases) {
    gSaveDialogFileName = name;
    EXPECT_EQ(EmergencyFilePath(), expected) << name;
  }
  // A copy an earlier fault left stays: the next one takes a free number.
  gSaveDialogFileName = Folder() + "Haus.krz";
  for (const char* left : {"Notsicherung.krz", "Notsicherung2.krz"}) {
    EXPECT_EQ(EmergencyFilePath(), Folder() + left);
    std::ofstream(Folder() + left) << "kept";
  }
  EXPECT_EQ(EmergencyFilePath(), Folder() + "Notsicherung3.krz");
}

TEST_F(StructureTest, EmergencySaveKeepsTheVisibleDrawingAndTheEditedObject) {
  DrawLine(1);
  DrawLine(2);
  DrawLine(3);
  Select({1});
  DeleteSelectedWithUndo();  // step 4: line 1 hidden, kept for undo
  DrawLine(9);
  UndoStep();                // line 9 waits for a redo
  Select({2});
  CopySelectionForUndo();    // step 5, under way: line 2 edited in place
  SetLinePoints(2, 200, 200, 201, 201);
  ASSERT_EQ(Existing(), (Ids{200, 3}));

  EmergencySave();
  ASSERT_EQ(responder.Messages().size(), 1u);
  EXPECT_EQ(responder.Messages()[0].text, "Schwerwiegender Systemfehler! Der Plan wird unter " +
                                              EmergencyFile() + " gespeichert und das Programm beendet!");
  EXPECT_EQ(gSaveDialogFileName, EmergencyFile());
  EXPECT_EQ(gEmergencySave, 1);
  EXPECT_EQ(gRasterAbort, 1);
  EXPECT_EQ(host.programEndRequests, 1);
  // What the writer saw: the drawing as the user saw it, the edited object in
  // its present state, and none of the hidden versions.
  EXPECT_EQ(Existing(), (Ids{200, 3}));
  for (int32_t i = 1; i <= gObjectTotal; ++i) {
    if (!ObjectExists(i)) {
      EXPECT_LT(gCreatedStep[i], 0) << i;
    }
  }
  EXPECT_TRUE(std::filesystem::exists(EmergencyFile()));

  // It runs once.
  const int8_t step = gCurrentUndoStep;
  EmergencySave();
  EXPECT_EQ(responder.Messages().size(), 1u);
  EXPECT_EQ(gCurrentUndoStep, step);
  EXPECT_EQ(host.programEndRequests, 1);
}

TEST_F(StructureTest, EmergencySaveAtStepZeroSavesNoHiddenEntries) {
  DrawLine(1);
  DrawLine(2);
  UndoStep();
  UndoStep();
  ASSERT_EQ(gCurrentUndoStep, 0);
  gStructureFaultReported = 1;  // a check reported already: no second message
  EmergencySave();
  EXPECT_TRUE(responder.Messages().empty());
  EXPECT_EQ(Existing(), Ids{});
  EXPECT_GE(gCurrentUndoStep, 1);
  EXPECT_EQ(host.programEndRequests, 1);
}
