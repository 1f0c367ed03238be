// Creating and editing layers and sub-layers as their dialogs do on OK, the
// shown-layer choices, moving a layer and exporting one sub-layer.
#include <QFile>
#include <QTemporaryDir>

#include "commands/layermaintenance.h"
#include "kernel/queries.h"
#include "kernel/undo.h"
#include "layers_fixture.h"
#include "state/commands.h"

namespace {

using LayerMaintenanceTest = LayerCommandsTest;

// A slot counts as free while its name is empty. Layers 1 to 3 are taken by the fixture, so the
// new layer lands in slot 4 and becomes current together with its sub-layer 1.
TEST_F(LayerMaintenanceTest, ANewLayerTakesTheDrawingScaleAndSubLayerOneAndDefaultNames) {
  TNewLayerValues v;
  v.subLayerNames[1] = "";
  v.subLayerChecked[3] = true;  // a checked box with an empty name
  const int n = CreateLayer(v);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(gLayerNames[4], "Ebene 4");
  // Scale 0 stands for the drawing scale and is resolved on each read, which is why the later
  // change of gDrawingScale to 50 shows up without touching the layer.
  EXPECT_EQ(gLayerScale[4], 0.0);
  EXPECT_EQ(gSubLayerNames[4][1], "Unterebene 1");
  EXPECT_EQ(gSubLayerNames[4][2], "Unterebene 2");
  EXPECT_TRUE(gSubLayerNames[4][3].empty());
  EXPECT_EQ(gCurrentLayer, 4);
  EXPECT_EQ(gCurrentSubLayer, 1);
  EXPECT_EQ(gActiveSubLayer[4], 1);
  EXPECT_EQ(gDrawingChanged, 1);
  // Its scale follows the drawing scale.
  gDrawingScale = 50;
  EXPECT_EQ(EffectiveLayerScale(4), 50);

  v.name = "Dach";
  v.scale = 200;
  // With 1 to 4 in use, filling 5 to 64 leaves no free slot, and CreateLayer reports that with 0.
  // Emptying one name frees its slot again.
  for (int k = 5; k <= 64; ++k) gLayerNames[k] = "x";
  EXPECT_EQ(CreateLayer(v), 0);
  gLayerNames[64].clear();
  EXPECT_EQ(CreateLayer(v), 64);
  EXPECT_EQ(gLayerNames[64], "Dach");
  EXPECT_EQ(gLayerScale[64], 200);
}

TEST_F(LayerMaintenanceTest, ChangingTheScaleKeepsRealSizesAboutTheUserOrigin) {
  gCurrentLayer = 2;
  gLayerScale[2] = 100;
  gUserOriginX = 10;
  gUserOriginY = 20;
  const int32_t line = OnLayer(NewLine(20, 20, 30, 20), 2);
  const int32_t guide = OnLayer(NewLine(10, 30, 10, 40, 55), 2);
  const int32_t other = OnLayer(NewLine(20, 20, 30, 20), 1);
  TEditLayerValues v;
  v.name = "";
  v.scale = 50;
  // Going from 1:100 to 1:50 stretches by 100 / 50 = 2 about the origin (10, 20): X1 = 10 + (20 -
  // 10) * 2 = 30, X2 = 10 + (30 - 10) * 2 = 50, and the guide's Y2 = 20 + (40 - 20) * 2 = 60. The
  // line on layer 1 stays put.
  EditCurrentLayer(v);
  EXPECT_EQ(gLayerNames[2], "Ebene 2");
  EXPECT_EQ(gLayerScale[2], 50);
  EXPECT_NEAR(LineRec(line).X1, 30, 1e-9);
  EXPECT_NEAR(LineRec(line).X2, 50, 1e-9);
  EXPECT_NEAR(LineRec(guide).Y2, 60, 1e-9);
  EXPECT_NEAR(LineRec(other).X2, 30, 1e-9);

  // Back to the drawing scale (100 here): the objects shrink again, and a
  // layer already at the drawing scale keeps its objects.
  v.drawingScale = true;
  // The flag wins over the 50 still in v.scale. The factor is 50 / 100, so X2 = 10 + (50 - 10) *
  // 0.5 = 30.
  EditCurrentLayer(v);
  EXPECT_EQ(gLayerScale[2], 0);
  EXPECT_NEAR(LineRec(line).X2, 30, 1e-9);
  // The stored 0 has to be read as 100 here, giving the factor 1; taken as a plain number it would
  // spoil the ratio.
  EditCurrentLayer(v);
  EXPECT_NEAR(LineRec(line).X2, 30, 1e-9);
  gUserOriginX = gUserOriginY = 0;
}

TEST_F(LayerMaintenanceTest, SubLayersAreCreatedInTheFirstFreeSlotAndKeepTheirNameWhenLeftEmpty) {
  gCurrentLayer = 1;
  EXPECT_EQ(CreateSubLayer(""), 3);
  EXPECT_EQ(gSubLayerNames[1][3], "Unterebene 3");
  EXPECT_EQ(gCurrentSubLayer, 3);
  EXPECT_EQ(gActiveSubLayer[1], 3);
  EditCurrentSubLayer("", true);
  EXPECT_EQ(gSubLayerNames[1][3], "Unterebene 3");
  EXPECT_EQ(gSubLayerProtected[1][3], 1);
  EditCurrentSubLayer("Türen", false);
  EXPECT_EQ(gSubLayerNames[1][3], "Türen");
  EXPECT_EQ(gSubLayerProtected[1][3], 0);
}

TEST_F(LayerMaintenanceTest, ShownLayersFollowTheListPositions) {
  ApplyShownLayers(2, {false, true, true}, true);
  EXPECT_EQ(gLayerDisplayMode, 2);
  EXPECT_EQ(gLayerShown[1], 0);
  EXPECT_EQ(gLayerShown[2], 1);
  EXPECT_EQ(gLayerShown[3], 1);
  EXPECT_EQ(gGreyInactiveLayers, 1);
  gCurrentLayer = 1;
  // No layer is passed: the choice applies to gCurrentLayer, and the mode is kept per layer.
  ApplyShownSubLayers(1, {true, false}, false);
  EXPECT_EQ(gSubLayerDisplayMode[1], 1);
  EXPECT_EQ(gSubLayerShown[1][1], 1);
  EXPECT_EQ(gSubLayerShown[1][2], 0);
}

TEST_F(LayerMaintenanceTest, MovingALayerSelectsItsObjectsAndArmsTheLayerMove) {
  gCurrentLayer = 2;
  const int32_t a = OnLayer(NewLine(0, 0, 10, 0), 2);
  const int32_t b = OnLayer(NewLine(0, 0, 10, 0), 1);
  MoveCurrentLayerCommand(false);
  EXPECT_EQ(gSelected[a], 1);
  EXPECT_EQ(gSelected[b], 0);
  EXPECT_EQ(gMoveLayerMode, 1);
  EXPECT_EQ(gMoveSubLayerOnly, 0);
  // Disarmed by hand, since a 1 left from the first call would hide whether the second one armed
  // the move.
  gMoveLayerMode = 0;
  SelectionChanged();
  gCurrentLayer = 3;
  MoveCurrentLayerCommand(true);
  EXPECT_EQ(gMoveLayerMode, 0);  // nothing on it: no move
}

TEST_F(LayerMaintenanceTest, ASubLayerExportWritesOnlyThatSubLayer) {
  QTemporaryDir dir;
  gCurrentLayer = 1;
  gCurrentSubLayer = 2;
  // Each line carries its own X value as a mark to search for in the file. The first shares only
  // the layer with the export, the third only the sub-layer number, so both parts of the filter
  // are tested.
  OnLayer(NewLine(1234, 0, 1235, 0), 1, 1);
  OnLayer(NewLine(9876, 0, 9877, 0), 1, 2);
  OnLayer(NewLine(5555, 0, 5556, 0), 2, 2);
  const std::string path = dir.filePath("sub.qzv").toStdString();
  ASSERT_TRUE(ExportCurrentLayerCommand(true, path));
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_TRUE(text.contains("9876"));
  EXPECT_FALSE(text.contains("1234"));
  EXPECT_FALSE(text.contains("5555"));
}

}  // namespace
