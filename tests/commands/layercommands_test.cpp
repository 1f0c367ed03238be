// Layer and sub-layer activation with and without a transfer of the
// selection, the display rule, display modes, protection, next and previous
// layer, the combo entries and the rescaling of a layer's objects.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "kernel/recordvisit.h"
#include "kernel/selection.h"
#include "layers_fixture.h"
#include "render/renderer.h"
#include "state/walls.h"

namespace {

using LayerActivationTest = LayerCommandsTest;

// The renderer's rule for one object on layer 2, sub-layer 2, with layer 1
// current, for every switch that decides it.
TEST_F(LayerActivationTest, DisplayRuleTruthTable) {
  gCurrentLayer = 1;
  gActiveSubLayer[2] = 1;
  const int32_t line = OnLayer(NewLine(0, 0, 10, 0), 2, 2);
  const int32_t guide = OnLayer(NewLine(0, 1, 10, 1, 55), 2, 2);
  struct Case {
    int32_t object;
    uint8_t current, all, guidesOnLayers, mode, shown, subMode, subShown, activeSub;
    bool drawn;
  };
  const Case cases[] = {
      // object current all guides mode shown subMode subShown activeSub  drawn
      {line, 1, 0, 0, 0, 0, 0, 0, 1, false},  // another layer in mode 0
      {line, 2, 0, 0, 0, 0, 0, 0, 1, false},  // current layer, inactive sub-layer
      {line, 2, 0, 0, 0, 0, 0, 0, 2, true},   // current layer, its active sub-layer
      {line, 1, 1, 0, 0, 0, 0, 0, 1, true},   // everything shown
      {line, 1, 0, 0, 1, 0, 0, 0, 2, true},   // all layers
      {line, 1, 0, 0, 1, 0, 0, 0, 1, false},  // all layers, inactive sub-layer
      {line, 1, 0, 0, 1, 0, 1, 0, 1, true},   // all layers and all sub-layers
      {line, 1, 0, 0, 2, 0, 1, 0, 1, false},  // selected layers, not chosen
      {line, 1, 0, 0, 2, 1, 1, 0, 1, true},   // selected layers, chosen
      {line, 1, 0, 0, 2, 1, 2, 0, 1, false},  // selected sub-layers, not chosen
      {line, 1, 0, 0, 2, 1, 2, 1, 1, true},   // selected sub-layers, chosen
      {guide, 1, 0, 0, 0, 0, 0, 0, 1, true},  // guides ignore the layers
      {guide, 1, 0, 1, 0, 0, 0, 0, 1, false}, // unless they obey them
      {guide, 1, 0, 1, 1, 0, 0, 0, 1, true},  // and then ignore only the sub-layers
  };
  for (const Case& c : cases) {
    gCurrentLayer = c.current;
    gShowAllLayers = c.all;
    gConstructionLinesOnLayers = c.guidesOnLayers;
    gLayerDisplayMode = c.mode;
    gLayerShown[2] = c.shown;
    gSubLayerDisplayMode[2] = c.subMode;
    gSubLayerShown[2][2] = c.subShown;
    gActiveSubLayer[2] = c.activeSub;
    uint8_t layer = 0;
    EXPECT_EQ(ShouldDrawObject(c.object, nullptr, layer), c.drawn)
        << "row current " << int(c.current) << " all " << int(c.all) << " mode " << int(c.mode)
        << " shown " << int(c.shown) << " subMode " << int(c.subMode) << " active "
        << int(c.activeSub) << (c.object == guide ? " guide" : " line");
  }
}

TEST_F(LayerActivationTest, DisplayModeCommandsSetTheModesAndRedraw) {
  gCurrentLayer = 2;
  SetLayerDisplayMode(2);
  Sichtbarkeitwechseln2Click();
  EXPECT_EQ(gLayerDisplayMode, 0);
  Sichtbarkeitwechseln1Click();
  Sichtbarkeitwechseln1Click();
  EXPECT_EQ(gSubLayerDisplayMode[2], 2);
  EXPECT_EQ(gSubLayerDisplayMode[1], 0);
  EXPECT_EQ(host.fullRedraws, 4);

  AllesichtbarClick();
  EXPECT_EQ(gShowAllLayers, 1);
  EXPECT_FALSE(Item("SichtbarePlanteile1")->isEnabled());
  EXPECT_FALSE(Item("SichtbareFolien1")->isEnabled());
  AllesichtbarClick();
  EXPECT_EQ(gShowAllLayers, 0);
  EXPECT_TRUE(Item("SichtbarePlanteile1")->isEnabled());
}

TEST_F(LayerActivationTest, PlainActivationTakesTheLayersActiveSubLayer) {
  gCurrentLayer = 1;
  gCurrentSubLayer = 2;
  gActiveSubLayer[3] = 0;  // never set
  LayerMenuItem(3)->trigger();
  EXPECT_EQ(gCurrentLayer, 3);
  EXPECT_EQ(gCurrentSubLayer, 1);
  EXPECT_EQ(gActiveSubLayer[1], 2) << "the old layer keeps its sub-layer";
  EXPECT_EQ(gActiveSubLayer[3], 1);
  EXPECT_TRUE(LayerMenuItem(3)->isChecked());
  EXPECT_FALSE(LayerMenuItem(1)->isChecked());
  EXPECT_EQ(SubLayerMenuItem(1)->text(), "Unterebene 1");
  EXPECT_FALSE(SubLayerMenuItem(2)->isVisible());
  EXPECT_EQ(host.fullRedraws, 1);
  EXPECT_TRUE(responder.Messages().empty());

  PlanteilaktivierenClick(5);  // no such layer
  EXPECT_EQ(gCurrentLayer, 3);
}

TEST_F(LayerActivationTest, DuplicateTransferIsOneUndoStepWithTheCopiesSelectedThere) {
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  const int32_t a = OnLayer(NewLine(0, 0, 10, 0), 1);
  const int32_t b = OnLayer(NewSquare(20, 0, 5), 1);
  Select({a, b});
  const int8_t stepBefore = gCurrentUndoStep;
  WhenShown<TPlanteilaktivieren>([](TPlanteilaktivieren& d) {
    d.RadioButtons[0]->setChecked(true);
    d.CheckBox2->setChecked(true);
    d.CheckBox1->setChecked(false);
    d.Button2->click();
  });
  PlanteilaktivierenClick(2);

  EXPECT_EQ(gCurrentLayer, 2);
  EXPECT_EQ(gCurrentUndoStep, stepBefore + 1);
  int originals = 0, copies = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i)) continue;
    if (GetLayer(i) == 1) {
      ++originals;
      EXPECT_EQ(gSelected[i], 0);
    } else {
      ++copies;
      EXPECT_EQ(GetLayer(i), 2);
      EXPECT_EQ(gSelected[i], 1) << "the copies stay selected on the new layer";
    }
  }
  EXPECT_EQ(originals, 2);
  EXPECT_EQ(copies, 2);
  EXPECT_EQ(gSelectionPresent, 1);

  UndoStep();
  EXPECT_EQ(ExistingCount(), 2);
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i)) continue;
    EXPECT_EQ(GetLayer(i), 1);
  }
}

TEST_F(LayerActivationTest, TransferBySameNameAndCancel) {
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  const int32_t a = OnLayer(NewLine(0, 0, 10, 0), 1, 1);
  Select({a});
  WhenShown<TPlanteilaktivieren>([](TPlanteilaktivieren& d) { d.Button1->click(); });
  PlanteilaktivierenClick(2);
  EXPECT_EQ(gCurrentLayer, 1) << "cancelled";
  EXPECT_TRUE(LayerMenuItem(1)->isChecked());
  EXPECT_FALSE(LayerMenuItem(2)->isChecked());
  EXPECT_EQ(gSelected[a], 1);
  EXPECT_EQ(GetLayer(a), 1);

  WhenShown<TPlanteilaktivieren>([](TPlanteilaktivieren& d) {
    d.RadioButtons[1]->setChecked(true);
    d.CheckBox2->setChecked(false);
    d.Button2->click();
  });
  PlanteilaktivierenClick(2);
  EXPECT_EQ(GetLayer(a), 2);
  EXPECT_EQ(GetSubLayer(a), 1);
  EXPECT_EQ(gSelected[a], 0) << "without duplicates the selection is cleared";
  EXPECT_EQ(gSelectionPresent, 0);
}

TEST_F(LayerActivationTest, ProtectedTargetWithProtectionAgainstDrawingTakesNothing) {
  gProtectedNoDrawing = 1;
  gLayerProtected[2] = 1;
  gCurrentLayer = 1;
  const int32_t a = OnLayer(NewLine(0, 0, 10, 0), 1);
  Select({a});
  PlanteilaktivierenClick(2);  // no dialog: none is answered
  EXPECT_EQ(gCurrentLayer, 2);
  EXPECT_EQ(GetLayer(a), 1);
  EXPECT_EQ(gSelected[a], 0);
  EXPECT_EQ(gSelectionPresent, 0);
}

TEST_F(LayerActivationTest, ScaleChangeKeepsRealLengths) {
  gLayerScale[1] = 100;
  gLayerScale[2] = 50;
  gCurrentLayer = 1;
  gFilletRadius = 5;
  gChamferLength = 3;
  gParallelDistance = 2;
  gParallelPanelDistance = 4;
  // The construction bars' distance fields hold real lengths already: the
  // copies kept for the settings file stay as they are.
  gConstructionLineSpacing = 2;
  gConstructionLineParallelSpacing = 4;
  PlanteilaktivierenClick(2);
  EXPECT_DOUBLE_EQ(gGridSpacingX, 20);
  EXPECT_DOUBLE_EQ(gGridSpacingY, 20);
  EXPECT_DOUBLE_EQ(gFilletRadius, 10);
  EXPECT_DOUBLE_EQ(gChamferLength, 6);
  EXPECT_DOUBLE_EQ(gParallelDistance, 4);
  EXPECT_DOUBLE_EQ(gParallelPanelDistance, 8);
  EXPECT_DOUBLE_EQ(gConstructionLineSpacing, 2);
  EXPECT_DOUBLE_EQ(gConstructionLineParallelSpacing, 4);

  gGridFixedSize = 1;  // sheet millimetres: the grid stays
  PlanteilaktivierenClick(3);  // drawing scale 100
  EXPECT_DOUBLE_EQ(gGridSpacingX, 20);
  EXPECT_DOUBLE_EQ(gFilletRadius, 5);
}

TEST_F(LayerActivationTest, SubLayerActivationAsksWhetherTheSelectionMoves) {
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  const int32_t a = OnLayer(NewLine(0, 0, 10, 0), 1, 1);
  Select({a});
  const int8_t stepBefore = gCurrentUndoStep;
  responder.Answer(platform::MsgResult::Yes);
  SubLayerMenuItem(2)->trigger();
  EXPECT_TRUE(responder.Saw(
      "Sollen die markierten Objekte auf die neu gewählte Unterebene verschoben werden?"));
  EXPECT_EQ(gCurrentSubLayer, 2);
  EXPECT_EQ(gActiveSubLayer[1], 2);
  EXPECT_EQ(GetSubLayer(a), 2);
  EXPECT_EQ(gSelected[a], 1);
  EXPECT_EQ(gCurrentUndoStep, stepBefore + 1) << "one step";

  responder.Answer(platform::MsgResult::No);
  SubLayerMenuItem(1)->trigger();
  EXPECT_EQ(gCurrentSubLayer, 1);
  EXPECT_EQ(GetSubLayer(a), 2);
  EXPECT_EQ(gSelected[a], 0);
}

TEST_F(LayerActivationTest, NextAndPreviousStopAtTheEnds) {
  gCurrentLayer = 3;
  NchsterPlanteil1Click();
  EXPECT_EQ(gCurrentLayer, 3);
  VorherigerPlanteil1Click();
  EXPECT_EQ(gCurrentLayer, 2);
  gCurrentLayer = 1;
  VorherigerPlanteil1Click();
  EXPECT_EQ(gCurrentLayer, 1);
  for (int l = 4; l <= 64; ++l) gLayerNames[l] = "E" + std::to_string(l);
  gCurrentLayer = 64;
  NchsterPlanteil1Click();
  EXPECT_EQ(gCurrentLayer, 64);
}

TEST_F(LayerActivationTest, ProtectionColoursCombosAndEnabling) {
  gCurrentLayer = 1;
  gCurrentSubLayer = 1;
  gLayerScale[2] = 50;
  gLayerScale[3] = 100;  // the drawing scale: no scale of its own
  EXPECT_EQ(LayerComboText(2), "Möbel   [M 1:50]");
  EXPECT_EQ(LayerComboText(3), "Elektro");
  gLayerScale[2] = 12.5;
  EXPECT_EQ(LayerComboText(2), "Möbel   [M 1:" + platform::FloatToText(12.5) + "]");

  const int32_t a = OnLayer(NewLine(0, 0, 10, 0), 1);
  Select({a});
  AktuelleEbeneschtzen1Click();
  EXPECT_EQ(gLayerProtected[1], 1);
  EXPECT_EQ(gSelectionPresent, 0) << "nothing stays selected on a protected layer";
  EXPECT_EQ(LayerComboColour(1), 255);
  EXPECT_EQ(LayerComboColour(2), 0);
  EXPECT_EQ(SubLayerComboColour(1), 0x0080FF);
  EXPECT_FALSE(Item("AktuellenPlanteilverschieben1")->isEnabled());
  EXPECT_FALSE(Item("N52")->isEnabled());

  AktuelleEbeneschtzen1Click();
  AktuelleUnterebeneschtzen1Click();
  EXPECT_EQ(SubLayerComboColour(1), 255);
  EXPECT_EQ(SubLayerComboColour(2), 0);
  EXPECT_TRUE(Item("AktuellenPlanteilverschieben1")->isEnabled());
  EXPECT_FALSE(Item("N52")->isEnabled());

  QComboBox box;
  FillLayerCombo(box);
  ASSERT_EQ(box.count(), 3);
  EXPECT_EQ(box.currentIndex(), 0);
  FillSubLayerCombo(box);
  EXPECT_EQ(box.count(), 2);
  EXPECT_EQ(box.itemText(1), "Wände");
}

TEST_F(LayerActivationTest, RescalingALayerTakesItsHiddenUndoCopiesAlong) {
  gUserOriginX = 10;
  gUserOriginY = 10;
  const int32_t other = OnLayer(NewLine(20, 20, 30, 20), 1);
  const int32_t a = OnLayer(NewLine(20, 10, 30, 10), 2);
  Select({a});
  CopySelectionForUndo();  // the old state stays as a hidden copy
  LineRec(a).Y2 = 15;
  DeselectAll();
  gSelectionPresent = 0;

  RescaleLayerObjects(2, 100, 50);

  EXPECT_DOUBLE_EQ(LineRec(a).X1, 30);
  EXPECT_DOUBLE_EQ(LineRec(a).X2, 50);
  EXPECT_DOUBLE_EQ(LineRec(a).Y2, 20);
  EXPECT_DOUBLE_EQ(LineRec(other).X2, 30) << "other layers stay";
  UndoStep();
  int restored = 0;
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (!ObjectExists(i) || GetLayer(i) != 2) continue;
    ++restored;
    EXPECT_DOUBLE_EQ(LineRec(i).X2, 50) << "the undone state is rescaled too";
    EXPECT_DOUBLE_EQ(LineRec(i).Y2, 10);
  }
  EXPECT_EQ(restored, 1);
}

}  // namespace

namespace {

class LayerDeletionTest : public LayerCommandsTest {
 protected:
  void SetUp() override {
    LayerCommandsTest::SetUp();
    gLayerNames[4] = "Vier";
    gLayerNames[5] = "Fünf";
    gSubLayerNames[4][1] = "U1";
    gSubLayerNames[4][3] = "U3";
    gSubLayerNames[4][2] = "U2";
    gSubLayerNames[5][1] = "U1";
    gActiveSubLayer[4] = 3;
    gLayerScale[4] = 20;
    RefreshLayerMenuItems();
  }
};

TEST_F(LayerDeletionTest, DeletingALayerTakesItsHiddenCopiesAndMovesLaterNumbersDown) {
  const int32_t keep = OnLayer(NewLine(0, 0, 10, 0), 1);
  const int32_t later = OnLayer(NewLine(0, 4, 10, 4), 4, 2);
  const int32_t doomed = OnLayer(NewLine(0, 3, 10, 3), 3);
  Select({doomed});
  CopySelectionForUndo();  // a hidden copy on layer 3
  LineRec(doomed).X2 = 30;
  DeselectAll();
  gSelectionPresent = 0;
  gViews[1].LayerShown[3] = 1;  // the view showed layer 4
  gViews[1].ActiveSubLayer[3] = 2;
  gCurrentLayer = 3;

  responder.Answer(platform::MsgResult::No);
  AktuellenPlanteillschen1Click(true);
  EXPECT_EQ(responder.Texts(), std::vector<std::string>{"Wollen Sie die aktuelle Ebene wirklich löschen?\nDas Löschen kann nicht rückgängig gemacht werden."});
  EXPECT_EQ(gLayerNames[3], "Elektro");

  AktuellenPlanteillschen1Click(false);
  EXPECT_EQ(gLayerNames[3], "Vier");
  EXPECT_EQ(gLayerNames[4], "Fünf");
  EXPECT_TRUE(gLayerNames[5].empty());
  EXPECT_EQ(gCurrentLayer, 3);
  EXPECT_EQ(gCurrentSubLayer, 3) << "the former layer 4 keeps its active sub-layer";
  EXPECT_EQ(gLayerScale[3], 20);
  EXPECT_EQ(gViews[1].LayerShown[2], 1);
  EXPECT_EQ(gViews[1].ActiveSubLayer[2], 2);
  EXPECT_FALSE(LayerMenuItem(5)->isVisible());
  EXPECT_EQ(gObjectCount, 2) << "the layer's objects and their hidden copy are gone";
  EXPECT_EQ(GetLayer(keep), 1);
  EXPECT_EQ(GetLayer(later), 3);
  EXPECT_EQ(GetSubLayer(later), 2);
  UndoStep();  // nothing of the deleted layer comes back
  for (int32_t i = 1; i <= gObjectCount; ++i) EXPECT_NE(LineRec(i).Y1, 3);
}

// Entries of the deleted layer 2 lie between kept ones, so that the kept
// blocks move while their layers are lowered: a group begun on layer 2 keeps
// its member of layer 4, a construction line stays on 2, and the hidden copy
// of an edited object on layer 4 comes back by undo on the lowered number.
// Each line is known by its Y, which names the layer it must end on.
TEST_F(LayerDeletionTest, DeletingAMiddleLayerLowersEveryLaterLayerAlsoForUndo) {
  OnLayer(NewLine(0, 1, 10, 1), 1);
  OnLayer(NewLine(0, 90, 10, 90), 2);
  OnLayer(NewLine(0, 3, 10, 3), 3);
  OnLayer(NewLine(0, 91, 10, 91), 2);
  OnLayer(NewLine(0, 92, 10, 92), 2);
  const int32_t edited = OnLayer(NewLine(0, 4, 10, 4), 4);
  OnLayer(NewLine(0, 2, 10, 2, 55), 2);  // construction lines stay on their layer
  gCurrentLayer = 2;
  ASSERT_TRUE(AddGroupBegin());
  StampNewObject(gObjectCount);
  OnLayer(gObjectCount, 2);
  OnLayer(NewLine(0, 93, 10, 93), 2);
  OnLayer(NewLine(0, 4, 10, 4), 4);
  ASSERT_TRUE(AddGroupEnd());
  StampNewObject(gObjectCount);
  OnLayer(NewLine(0, 5, 10, 5), 5);
  Select({edited});
  CopySelectionForUndo();  // a hidden copy on layer 4
  LineRec(edited).X2 = 40;
  DeselectAll();
  gSelectionPresent = 0;
  gCurrentLayer = 2;

  // Every line of the table, hidden ones included; the count of those shown.
  const auto expectLayers = [](const char* when) {
    int32_t lines = 0, shown = 0;
    for (int32_t i = 1; i <= gObjectTotal; ++i) {
      EXPECT_NE(gObjectKind[i], kKindGroupBegin) << when;
      if (!IsLineKind(gObjectKind[i])) continue;
      ++lines;
      shown += ObjectExists(i) ? 1 : 0;
      const auto y = static_cast<int>(LineRec(i).Y1);
      EXPECT_LT(y, 90) << when << ": a line of the deleted layer is left";
      EXPECT_EQ(GetLayer(i), y <= 2 ? y : y - 1) << when << ", line at y " << y;
    }
    EXPECT_EQ(lines, 7) << when << ": six lines and the hidden copy";
    return shown;
  };
  AktuellenPlanteillschen1Click(false);
  EXPECT_EQ(expectLayers("after the deletion"), 6);
  EXPECT_EQ(gObjectTotal, 7) << "the group's begin and end went with it";
  UndoStep();
  EXPECT_EQ(expectLayers("after undo"), 6);
  for (int32_t i = 1; i <= gObjectCount; ++i) {
    if (ObjectExists(i)) {
      EXPECT_EQ(LineRec(i).X2, 10) << "the copy came back in place of the edit";
    }
  }
}

// The deletion flags its layer's entries in one pass of its own. Here it
// is compared with the three walks it follows (the layer's selection, the
// construction lines dropped from it, the hidden entries), each run on its
// own before the same removal: groups crossing layers, nested groups, a
// group left open, construction lines and arcs of both style ranges, fixed,
// deleted and future entries, a stored layer 0, hidden undo copies of
// objects and of a whole group, under the switches the walks read.
TEST_F(LayerDeletionTest, OnePassFlagsWhatTheSeparateWalksFlag) {
  double y = 0;
  const auto line = [&y](uint8_t layer, int16_t style = 1, uint8_t subLayer = 1) {
    ++y;
    return OnLayer(NewLine(0, y, 10, y, style), layer, subLayer);
  };
  const auto marker = [](bool begin, uint8_t layer, const char* name = "") {
    gNewGroupName = name;
    EXPECT_TRUE(begin ? AddGroupBegin() : AddGroupEnd());
    StampNewObject(gObjectCount);
    if (begin) OnLayer(gObjectCount, layer);
    return gObjectCount;
  };
  const auto build = [&] {
    y = 0;
    ClearDrawing();
    ResetUndoState();
    gCurrentUndoStep = 1;
    gRedoTop = 1;
    gCurrentLayer = 2;
    gSubLayerProtected[2][2] = 1;
    gLayerProtected[3] = 1;
    gWallRecalcPending = 0;
    for (uint8_t& changed : gWallsChanged) changed = 0;
    gObjectKind[line(2)] = kKindWallOutline;
    gObjectKind[line(4)] = kKindWallOutline;
    line(1);
    line(2);
    line(2, 1, 2);
    line(2, 55);
    line(2, 75);
    OnLayer(NewArc(5, 5, 2, 2, 0, 360, 60), 2);
    line(0);
    line(3);
    const int32_t group = marker(true, 2, "Tisch");
    line(2);
    line(4);
    line(2, 60);
    marker(true, 3, "innen");
    line(2);
    line(3);
    marker(false, 3);
    marker(false, 2);
    marker(true, 3, "fremd");
    line(2);
    const int32_t keptOnThree = line(3);
    marker(false, 3);
    const int32_t fixedLine = line(2);
    gFixed[fixedLine] = 1;
    MarkDeletedInStep(line(2));
    gCreatedStep[line(2)] = 2;
    const int32_t edited = line(4);
    const int32_t editedHere = line(2);
    const int32_t groupEnd = group + 8;
    Select({edited, editedHere, keptOnThree});
    for (int32_t i = group; i <= groupEnd; ++i) gSelected[i] = 1;
    CopySelectionForUndo();
    LineRec(edited).X2 = 40;
    LineRec(editedHere).X2 = 40;
    DeselectAll();
    gSelectionPresent = 0;
    line(5);
    marker(true, 2, "offen");
    line(2);
    line(4);
  };
  // Every entry of the table as it stands, hidden ones included.
  const auto table = [] {
    std::vector<std::string> rows;
    for (int32_t i = 1; i <= gObjectTotal; ++i) {
      std::string row = std::to_string(gObjectKind[i]) + " " + std::to_string(gCreatedStep[i]) +
                        " " + std::to_string(gDeletedStep[i]) + " " + std::to_string(gSelected[i]) +
                        " " + std::to_string(gFixed[i]);
      VisitRecord(i, [&](auto& r) {
        row += " L" + std::to_string(r.Layer) + "/" + std::to_string(r.SubLayer);
      });
      if (IsLineKind(gObjectKind[i]))
        row += " y" + std::to_string(LineRec(i).Y1) + " x" + std::to_string(LineRec(i).X2);
      if (gObjectKind[i] == kKindGroupBegin) row += " " + gGroupPool[gRecordIndex[i]].Name;
      rows.push_back(row);
    }
    rows.push_back("N " + std::to_string(gObjectCount) + " present " +
                   std::to_string(gSelectionPresent));
    // Each removed record freed once; the walls of the layers that lost a wall outline.
    rows.push_back("records " + std::to_string(gLinePool.UsedCount()) + " " +
                   std::to_string(gArcPool.UsedCount()) + " " +
                   std::to_string(gGroupPool.UsedCount()));
    std::string walls = "walls " + std::to_string(gWallRecalcPending);
    for (int l = 1; l <= 5; ++l) walls += " " + std::to_string(gWallsChanged[l]);
    rows.push_back(walls);
    return rows;
  };
  const auto separateWalks = [](uint8_t layer) {
    SelectionChanged();
    SelectLayerObjects(layer, 0);
    for (int32_t i = 1; i <= gObjectCount; ++i) {
      if (ObjectExists(i) || gObjectKind[i] == kKindGroupEnd || GetLayer(i) != layer) continue;
      if (gConstructionLinesOnLayers == 0 && IsConstructionLineStyle(i)) continue;
      if (gObjectKind[i] != kKindGroupBegin) {
        gSelected[i] = 1;
        continue;
      }
      int32_t depth = 0, end = 0;
      for (int32_t j = i; j <= gObjectCount && end == 0; ++j) {
        if (gObjectKind[j] == kKindGroupBegin) ++depth;
        if (gObjectKind[j] == kKindGroupEnd && --depth == 0) end = j;
      }
      if (end == 0) continue;
      for (int32_t j = i; j <= end; ++j) gSelected[j] = 1;
      i = end;
    }
    bool any = false;
    for (int32_t i = 1; i <= gObjectCount; ++i) any = any || gSelected[i] == 1;
    if (!any) {
      RenumberLayersAfterDeletion(layer);
      return;
    }
    gSelectionPresent = 1;
    ComputeSelectionExtents();
    DeleteSelected();
    RenumberLayersAfterDeletion(layer);
  };

  struct Case {
    uint8_t layer, guidesOnLayers, rescaling;
  } cases[] = {{2, 0, 0}, {2, 1, 0}, {2, 0, 1}, {3, 0, 0}, {4, 1, 0}};
  for (const Case& c : cases) {
    const std::string what = "layer " + std::to_string(c.layer) + ", guides on layers " +
                             std::to_string(c.guidesOnLayers) + ", rescaling " +
                             std::to_string(c.rescaling);
    gConstructionLinesOnLayers = c.guidesOnLayers;
    gRescalingForScaleChange = c.rescaling;
    build();
    const std::vector<std::string> before = table();
    gCurrentLayer = c.layer;
    separateWalks(c.layer);
    const std::vector<std::string> expected = table();
    UndoStep();
    const std::vector<std::string> expectedUndone = table();

    build();
    gCurrentLayer = c.layer;
    AktuellenPlanteillschen1Click(false);
    EXPECT_EQ(table(), expected) << what;
    EXPECT_LT(expected.size(), before.size()) << what;
    UndoStep();
    EXPECT_EQ(table(), expectedUndone) << what;
    RefreshLayerMenuItems();
    for (int l = 1; l <= 5; ++l) gLayerNames[l] = "Ebene " + std::to_string(l);
  }
  gConstructionLinesOnLayers = 0;
  gRescalingForScaleChange = 0;
}

// Entries that share one record: the first of them decides for the record,
// which is lowered once and never freed under an entry that stays. While a
// scale change rescales, an existing construction line goes with its layer
// and a hidden one stays, so its hidden twin follows the line's record.
TEST_F(LayerDeletionTest, EntriesSharingARecordAreDealtWithOnce) {
  gCurrentLayer = 2;
  const int32_t above = OnLayer(NewLine(0, 4, 10, 4), 4);
  const int32_t doomed = OnLayer(NewLine(0, 2, 10, 2), 2);
  const int32_t guide = OnLayer(NewLine(0, 5, 10, 5, 55), 2);
  const auto twin = [](int32_t i, bool hidden) {
    const int32_t t = InsertObjectEntry(gObjectKind[i], gRecordIndex[i]);
    StampNewObject(t);
    if (hidden) {
      gDeletedStep[t] = gCreatedStep[t];
      gCreatedStep[t] = -1;
    }
  };
  twin(above, false);
  twin(doomed, false);
  twin(guide, true);
  const int32_t records = gLinePool.UsedCount();

  gRescalingForScaleChange = 1;
  AktuellenPlanteillschen1Click(false);
  gRescalingForScaleChange = 0;
  ASSERT_EQ(gObjectTotal, 2) << "the line of layer 4 and its twin are left";
  EXPECT_EQ(gRecordIndex[1], gRecordIndex[2]);
  EXPECT_TRUE(gLinePool.Holds(gRecordIndex[1]));
  EXPECT_EQ(GetLayer(1), 3) << "the shared record is lowered once";
  EXPECT_EQ(gLinePool.UsedCount(), records - 2);
  gRecordIndex[2] = 0;  // the table keeps one owner of the record
}

TEST_F(LayerDeletionTest, DeletingTheLastLayerKeepsConstructionLinesOnALayerThatExists) {
  gCurrentLayer = 5;
  const int32_t guide = OnLayer(NewLine(0, 0, 10, 0, 55), 5);
  OnLayer(NewLine(0, 1, 10, 1), 5);
  AktuellenPlanteillschen1Click(false);
  EXPECT_EQ(gCurrentLayer, 4);
  ASSERT_EQ(gObjectCount, 1);
  EXPECT_EQ(gObjectKind[guide], kKindLine);
  EXPECT_EQ(GetLayer(guide), 4);
}

TEST_F(LayerDeletionTest, DeletingASubLayer) {
  gCurrentLayer = 4;
  gCurrentSubLayer = 2;
  const int32_t one = OnLayer(NewLine(0, 1, 10, 1), 4, 1);
  const int32_t three = OnLayer(NewLine(0, 3, 10, 3), 4, 3);
  const int32_t other = OnLayer(NewLine(0, 5, 10, 5), 5, 3);
  const int32_t doomed = OnLayer(NewLine(0, 2, 10, 2), 4, 2);
  Select({doomed});
  CopySelectionForUndo();
  DeselectAll();
  gSelectionPresent = 0;
  gViews[2].SubLayerShown[3][2] = 1;  // sub-layer 3 of layer 4

  responder.Answer(platform::MsgResult::Yes);
  AktuelleFolielschen1Click(true);
  EXPECT_TRUE(responder.Saw("Wollen Sie die aktuelle Unterebene wirklich löschen?\nDas Löschen kann nicht rückgängig gemacht werden."));
  EXPECT_EQ(gObjectCount, 3);
  EXPECT_EQ(GetSubLayer(one), 1);
  EXPECT_EQ(GetSubLayer(three), 2);
  EXPECT_EQ(GetSubLayer(other), 3);
  EXPECT_EQ(gSubLayerNames[4][2], "U3");
  EXPECT_TRUE(gSubLayerNames[4][3].empty());
  EXPECT_EQ(gCurrentSubLayer, 2);
  EXPECT_EQ(gActiveSubLayer[4], 2);
  EXPECT_EQ(gViews[2].SubLayerShown[3][1], 1);
}

}  // namespace
